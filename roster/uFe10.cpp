#include "roster/uFe10.h"

#include "roster/LabelFiles.h"
#include "roster/MasterUse.h"
#include "roster/Usr.h"

#include "windows/frame/AddressCompletion.h"
#include "windows/tables/Fe10.h"

#include "output/zAte.h"

#include "services/QueryText.h"

#include "grids/uKhE.h"
#include "grids/uSho.h"

#include "data/zSvr.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Sys.h"

#include <QInputDialog>

#include <set>

namespace roster {
namespace {

// The category-style masters and the word that names their table and code.
struct Fe10Master {
    const char16_t *job;
    const char16_t *word;
};

const Fe10Master kFe10Masters[] = {
    {u"区分1", u"区分1"}, {u"区分2", u"区分2"}, {u"敬称", u"敬称"}, {u"連絡区分", u"連絡"}};

const QString kCheckJob = QStringLiteral("宛名ﾁｪｯｸﾘｽﾄ");
const QString kAddressJob = QStringLiteral("個人住所");

// The fields an honorific check searches, in the order searched.
QStringList honorificFields(const QString &check)
{
    if (check == u"?敬称1")
        return {QStringLiteral("sz勤務先"), QStringLiteral("sz事業所")};
    return {QStringLiteral("sz肩書"), QStringLiteral("sz個人")};
}

const QString kTypedHonorifics = QStringLiteral("様,殿,御中,各位,皆様");

// The list a check searches: the typed one (the default when nothing was typed) or the stored.
QString honorificList(const QString &check, const QString &typed)
{
    if (check == u"?敬称3")
        return typed.trimmed().isEmpty() ? kTypedHonorifics : typed;
    QString stored;
    zAte::instance().GetNoSama(&stored);
    return stored;
}

}  // namespace

// Each honorific is bound as a pattern with its wildcards set apart, so a list holding "%", "_"
// or an apostrophe finds only the text it names. An empty entry would match every person and
// is skipped. A statement that fails gives nothing for its entry and field, as a failed read of
// the data services does.
QString uFe10::chkSama(const QString &check, const QString &typed)
{
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    const QStringList fields = honorificFields(check);
    std::vector<std::int32_t> found;
    std::set<std::int32_t> seen;
    for (const QString &entry : honorificList(check, typed).split(u',')) {
        const QString honorific = entry.trimmed();
        if (honorific.isEmpty() || !connection)
            continue;
        const core::Variant pattern(u'%' + services::querytext::likePatternLiteral(honorific) + u'%');
        for (const QString &field : fields) {
            const std::unique_ptr<data::Cursor> read = connection->open(
                QStringLiteral("Select no個人 From ms個人 Where ") + field + QStringLiteral(" Like ?"), {pattern});
            platform::db::ResultSet rows;
            if (!read || !read->fetch(rows))
                continue;
            for (qsizetype row = 0; row < rows.rowCount(); ++row) {
                const std::int32_t number = core::CLng(rows.value(row, 0));
                if (seen.insert(number).second)
                    found.push_back(number);
            }
        }
    }
    if (found.empty())
        return QStringLiteral(" 1=0");
    QStringList numbers;
    numbers.reserve(qsizetype(found.size()));
    for (const std::int32_t number : found)
        numbers << QString::number(number);
    return QStringLiteral(" no個人 in (") + numbers.join(u',') + u')';
}

void uFe10::eKhEDelRw(std::int32_t &nRw, bool &bCn)
{
    if (!m_window)
        return;
    QString word;
    if (Sys::sActJob == u"担当者")
        word = QStringLiteral("担当");
    for (const Fe10Master &master : kFe10Masters) {
        if (Sys::sActJob == QString::fromUtf16(master.job))
            word = QString::fromUtf16(master.word);
    }
    if (word.isEmpty())
        return;
    const QString code = core::CStr(m_window->table().GetText(QStringLiteral("sk") + word, nRw)).trimmed();
    bCn = !mayDeleteCode(QStringLiteral("ms") + word, code);
}

void uFe10::SetUsr(QString &sJk, QString &sSQ, std::int16_t &iEd, QString &sJK1, QString &sJK2, QString &, QString &,
                   QString &)
{
    m_window = qobject_cast<windows::Fe10 *>(Sys::oActFrm);
    const QString &job = Sys::sActJob;
    if (job == kAddressJob) {
        iEd = 1;
        sJk = Usr::usLstCols();
        sSQ = QStringLiteral("Select K.no個人, K.sz個人, K.sa個人, K.sz勤務先, K.sz事業所, K.sz肩書") +
              QStringLiteral(",K.sa電話, K.saFAX, K.sa郵便, K.sz住所1, K.sz住所2") + QStringLiteral(" From ms個人 K");
        return;
    }
    if (job == kCheckJob) {
        iEd = 1;
        sJk = Usr::usLstCols();
        sSQ = QStringLiteral("Select K.no個人, K.sz勤務先, K.sz事業所, K.sz肩書") +
              QStringLiteral(", K.sz個人, K.sa個人, K.sa郵便, K.sz住所1, K.sz住所2") + QStringLiteral(" From ms個人 K");
        sJK1 = QStringLiteral("肩書有・名前無|肩書・名前無|郵便番号無|住所無|勤務先事業所に敬称|肩書名前に敬称|"
                              "肩書名前に敬称(指定)|");
        sJK2 = QStringLiteral("K.sz肩書<>'' And K.sz個人=''|K.sz肩書='' And K.sz個人=''|K.sa郵便=''|"
                              "K.sz住所1='' And K.sz住所2=''|") +
               QStringLiteral("?敬称1|?敬称2|?敬称3|");
        // Creates the settings columns of the honorific list on first use.
        zAte::instance().GetNoSama();
        return;
    }
    if (job == u"担当者") {
        iEd = 2;
        sJk = QStringLiteral("担当,ｺ-ﾄﾞ,N.sk担当/,名,N.sz担当/");
        sSQ = QStringLiteral("ms担当 N");
        return;
    }
    for (const Fe10Master &master : kFe10Masters) {
        if (job != QString::fromUtf16(master.job))
            continue;
        const QString word = QString::fromUtf16(master.word);
        iEd = 2;
        sJk = QStringLiteral("区分,,N.sk?").replace(u'?', word);
        sSQ = QStringLiteral("Select N.sk?, N.gs並順, N.sz補足, N.dy更新 From ms? N Order By N.gs並順").replace(u'?', word);
        return;
    }
}

// Only the label check has tools: the label data and the label documents.
void uFe10::SetLcMnu(QString &sLc)
{
    if (Sys::sActJob != kCheckJob)
        return;
    sLc = QStringLiteral("宛名印刷|");
    for (const QString &name : labels::templateEntries())
        sLc += name + u'|';
}

void uFe10::RetLcMnu(QString &sCp)
{
    if (Sys::sActJob != kCheckJob || !m_window)
        return;
    const TableRows rows(m_window->table());
    if (sCp.startsWith(u"?敬称"))
        sCp = chkSama(sCp, sCp == u"?敬称3" ? askHonorifics() : QString());
    else if (sCp == u"宛名印刷")
        labels::atAtena(rows, labels::LabelJob::LabelCheck);
    else
        labels::atLabel(rows, labels::LabelJob::LabelCheck, sCp);
}

// Cancel counts as an empty answer: the default list.
QString uFe10::askHonorifics()
{
    const QString prompt = QStringLiteral("名前に含まれる敬称を指定して下さい");
    grids::uKhE &table = m_window->table();
    if (table.askText)
        return table.askText(prompt, Sys::sActJob, kTypedHonorifics).value_or(QString());
    return QInputDialog::getText(m_window, Sys::sActJob, prompt, QLineEdit::Normal, kTypedHonorifics);
}

// Completion in 個人住所 only, on the postcode or the first address line of the table's current
// row or of the card, whichever asked. The answer goes into both and marks the row changed;
// it is stored with the table's next update.
void uFe10::eKhEAsk(QString &sFL, QString &, QString &, std::int16_t &iAns, bool &bSho, bool &, bool &)
{
    if (Sys::sActJob != kAddressJob || !m_window || (sFL != u"sa郵便" && sFL != u"sz住所1"))
        return;
    iAns = 0;
    grids::uKhE &table = m_window->table();
    grids::uSho &card = m_window->card();
    std::int32_t row = table.ActiveRow();
    std::int32_t top = 0, left = 0, height = 0;
    if (bSho)
        card.GtCllPs(top, left, height);
    else
        table.GtCllPs(top, left, height);
    const QPoint at = windows::screenTwips(bSho ? static_cast<QWidget &>(card) : table, left, top);
    const auto cell = [&](const QString &field) {
        return core::CStr(bSho ? card.GetText(field) : table.GetText(field, row));
    };
    windows::AddressTexts answer;
    if (!windows::completeAddress(sFL, cell, at.x(), at.y(), height, answer))
        return;
    {
        Sys::NestedBusyScope busy;
        const std::pair<QString, QString> values[] = {{QStringLiteral("sa郵便"), answer.postcode},
                                                      {QStringLiteral("sz住所1"), answer.address1},
                                                      {QStringLiteral("sz住所2"), answer.address2},
                                                      {QStringLiteral("sz勤務先"), answer.workplace}};
        for (const auto &[field, value] : values) {
            table.SetText(field, row, value);
            card.SetText(2, field, value);
        }
    }
    table.spEntCng(row);
}

}  // namespace roster
