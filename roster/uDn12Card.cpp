// The person card: the person shown, as the window shows it (unsaved changes included), written
// into the cells of the card template and shown in the document window, from which the user
// prints it. One card window per ledger window; its template is read once and refilled.
#include "roster/uDn12.h"

#include "windows/ledger/Dn12.h"

#include "documents/editor/uTxm.h"
#include "documents/print/sbRtx.h"
#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "core/Convert.h"
#include "core/Format.h"
#include "core/Sys.h"

#include <algorithm>

namespace roster {
namespace {

const QString kDn12CardJob = QStringLiteral("個人台帳");

// One header field written into a card cell as it stands.
struct Dn12CardCell {
    int table, row, column;
    const char16_t *field;
};

const Dn12CardCell kDn12CardCells[] = {
    {1, 2, 1, u"no個人"},  {1, 2, 3, u"sz勤務先"},  {1, 2, 4, u"sz事業所"},  {1, 2, 5, u"sz肩書"},
    {3, 1, 1, u"sz個人"},  {3, 1, 2, u"sa個人"},    {3, 1, 3, u"sk敬称"},    {3, 1, 4, u"sa電話"},
    {3, 1, 5, u"saFAX"},   {3, 1, 6, u"sk担当"},    {3, 1, 7, u"sz担当"},    {4, 1, 2, u"sb継承"},
    {4, 1, 3, u"sz継承"},  {4, 1, 5, u"sz登録補足"}, {5, 2, 1, u"sa郵便"},   {5, 3, 2, u"saMap"},
    {5, 4, 2, u"saMAIL"},  {5, 5, 2, u"sz住所補足"}, {6, 2, 1, u"sk区分1"},  {6, 2, 2, u"sk区分2"},
    {6, 2, 7, u"sz賀状補足"}, {7, 1, 4, u"saKwd"},
};

// The greetings of the card's columns 3 to 6 of table 6, by season.
const char16_t *const kDn12CardSeasons[] = {u"中元", u"歳暮", u"年賀", u"暑中"};

constexpr int kDn12CardContacts = 3;

// The sheet's rows less the blank entry rows at its end, which hold no contact.
std::int32_t dn12ContactRows(const slip::uDnr &sheet)
{
    static const char16_t *const texts[] = {u"sk連絡", u"sz勤務先", u"sz事業所", u"sz肩書",
                                            u"sa電話", u"sa郵便",   u"sz住所1",  u"sz住所2"};
    std::int32_t rows = sheet.MaxRows();
    const auto blank = [&sheet](std::int32_t row) {
        return std::all_of(std::begin(texts), std::end(texts), [&](const char16_t *field) {
            return core::CStr(sheet.GetText(QString::fromUtf16(field), row)).trimmed().isEmpty();
        });
    };
    while (rows > 0 && blank(rows - 1))
        --rows;
    return rows;
}

}  // namespace

void uDn12::fn文書準備()
{
    m_card = std::make_unique<documents::sbRtx>(&mFrm);
    m_card->ActDn1();
    m_cardState = QStringLiteral("*");
}

void uDn12::fn文書解放()
{
    m_card.reset();
    m_cardState.clear();
}

core::Variant uDn12::gtHdVL(const QString &field) const
{
    return mFrm.header().GetText(field);
}

QString uDn12::gtDrTx(const QString &field, std::int32_t row) const
{
    return core::CStr(mFrm.sheet(0).GetText(field, row));
}

void uDn12::fn台帳出力()
{
    if (m_cardState.isEmpty())
        fn文書準備();
    if (m_cardState != kDn12CardJob) {
        m_cardState = kDn12CardJob;
        m_card->ActDn2(kDn12CardJob, QString());
    }
    documents::uTxm &card = *m_card->editor();
    card.T_Start();

    const auto text = [this](const QString &field) { return core::CStr(gtHdVL(field)); };
    const auto flag = [this](const QString &field) { return core::CLng(gtHdVL(field)); };
    for (const Dn12CardCell &cell : kDn12CardCells)
        card.TvCelVL(cell.table, cell.row, cell.column, text(QString::fromUtf16(cell.field)));
    card.TvCelVL(1, 2, 2, flag(QStringLiteral("bo確認")) == 1 ? QStringLiteral("★") : QString());
    card.TvCelVL(5, 2, 2, text(QStringLiteral("sz住所1")) + u' ' + text(QStringLiteral("sz住所2")));
    for (int season = 0; season < 4; ++season) {
        const QString sent = QStringLiteral("bo") + QString::fromUtf16(kDn12CardSeasons[season]);
        const QString marks = QString(flag(sent) > 0 ? u'出' : u'・') + (flag(sent + u'U') > 0 ? u'受' : u'・');
        card.TvCelVL(6, 2, 3 + season, marks);
    }
    card.TvCelVL(7, 1, 2,
                 flag(QStringLiteral("bo喪中")) == 0 ? QString() : QStringLiteral("◆ ") + text(QStringLiteral("sa喪中")));
    card.TvCelVL(7, 1, 6, core::Format(gtHdVL(QStringLiteral("dy更新")), QStringLiteral("yyyy/mm/dd")));

    const std::int32_t contacts = std::min(dn12ContactRows(mFrm.sheet(0)), kDn12CardContacts);
    for (std::int32_t row = 0; row < contacts; ++row) {
        const auto contact = [&](const char16_t *field) { return gtDrTx(QString::fromUtf16(field), row); };
        const QString workplace =
            (contact(u"sz勤務先") + u' ' + contact(u"sz事業所") + u' ' + contact(u"sz肩書")).trimmed();
        const QString delivery = QString(contact(u"bo届先G") == u"1" ? u'G' : u'･') +
                                 (contact(u"bo届先L") == u"1" ? u'L' : u'･');
        const QString columns[] = {contact(u"sk連絡"), workplace, contact(u"sa電話"), delivery, contact(u"sa郵便"),
                                   contact(u"sz住所1") + u' ' + contact(u"sz住所2")};
        for (int column = 0; column < 6; ++column)
            card.TvCelVL(8, row + 2, column + 1, columns[column]);
    }
    for (std::int32_t row = contacts; row < kDn12CardContacts; ++row) {
        for (int column = 1; column <= 6; ++column)
            card.TvCelVL(8, row + 2, column, QString());
    }

    QByteArray document;
    QString plain, title;
    bool readable = false;
    mFrm.document().GetData(document, plain, title, readable);
    // A remark that cannot be stored or was not read is said; the card shows none in its place.
    if (const QString refusal = mFrm.document().takeSaveRefusal(); !refusal.isEmpty())
        Sys::syMsgBox(refusal + QStringLiteral("｡ 個人台帳には備考を載せません"));
    else if (!readable && !document.isEmpty())
        Sys::syMsgBox(QStringLiteral("保存されている備考を読み込めないため､個人台帳には備考を載せません"));
    card.T_TxFrDt(1, readable ? document : QByteArray());
    card.T_End();
    m_card->ActDn3(kDn12CardJob);
}

}  // namespace roster
