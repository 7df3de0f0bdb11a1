#include "roster/uFd10.h"

#include "roster/JoinMarks.h"
#include "roster/LabelFiles.h"
#include "roster/LabelRows.h"
#include "roster/Usr.h"

#include "windows/lists/Fd10.h"

#include "slip/uDnr.h"

#include "output/sbNSm.h"
#include "output/zAte.h"

#include "data/zSvr.h"

#include "platform/slipgrid/SlipGrid.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Sys.h"

#include <QApplication>

#include <unordered_map>

namespace roster {
namespace {

const QString kDeliveryCheckJob = QStringLiteral("届先確認");
const QString kNewYearCheckJob = QStringLiteral("年賀確認");
const QString kMarkIssued = QStringLiteral("抽出分を喪中を除いて発行済みにする");
const QString kMarkWaiting = QStringLiteral("抽出分を全て発行待ちにする");

// The columns both checks start with; every "_" joins two columns with a blank between them.
constexpr char16_t kCheckColumns[] = u"Select K.no個人"
                                     u", K.sz勤務先_K.sz事業所_K.sz肩書_K.sz個人 As sz登録名"
                                     u", K.bo確認, K.sz住所補足"
                                     u", '' As sk連絡, K.sa郵便, K.sz住所1, K.sz住所2"
                                     u", K.sz勤務先, K.sz事業所, K.sz肩書, K.sz個人, K.sk敬称";

struct GreetingKind {
    const char16_t *kind;
    const char16_t *condition;
};

const GreetingKind kGreetingKinds[] = {
    {u"中元", u"K.bo中元>0"},
    {u"歳暮", u"K.bo歳暮>0"},
    {u"中元･歳暮", u"K.bo中元>0 or K.bo歳暮>0"},
    {u"年賀", u"K.bo年賀>0"},
    {u"暑中", u"K.bo暑中>0"},
    {u"年賀･暑中", u"K.bo暑中>0 or K.bo年賀>0"},
};

// The row array's fields a delivery address replaces: the needs-checking mark, the address
// note, then the contact kind to the title, which the delivery row gives in its columns 1 to 7.
constexpr int kCheckMarkField = 2;
constexpr int kAddressNoteField = 3;
constexpr int kFirstAddressField = 4;
constexpr int kLastAddressField = 10;
// Their cells, and the needs-checking mark's value on a row that shows a delivery address.
constexpr char16_t kDeliveryCells[] = u"bo確認,sz住所補足,sk連絡,sa郵便,sz住所1,sz住所2,sz勤務先,sz事業所,sz肩書";
constexpr std::int32_t kShowsDelivery = 2;

// The cells of a row in mourning that take the colour: an active title bar's, the palette's
// highlight.
constexpr const char16_t *kMourningCells[] = {u"sz登録名", u"sa郵便", u"sz住所1", u"sz住所2", u"sz勤務先",
                                              u"sz事業所", u"sz肩書",  u"sz個人",  u"sk敬称"};
constexpr platform::slipgrid::Color kMourningColour = 0x80000002u;

QString checkQuery(const QString &tail)
{
    QString sql = QString::fromUtf16(kCheckColumns) + tail;
    return joinMarks(sql);
}

}  // namespace

uFd10::uFd10(windows::Fd10 *window) : m_window(window) {}

// Another job leaves the statement and the sort fields as they came. 届先確認 edits nothing, so
// its rows are read for reference; 年賀確認 edits its rows, whose delivery addresses are locked
// (eAftrSelect). Both show the delivery addresses, and a substituted address can never be
// written back over the person's own.
void uFd10::SetUsr(QString &sJk, QString &sSQ, QString &sJK1, QString &sJK2, QString &sFL, QString &sSrt,
                   bool &bVew)
{
    sJK1.clear();
    sJK2.clear();
    sFL = Sys::sActJob;
    sJk = Usr::usLstCols();
    bVew = false;
    if (Sys::sActJob == kDeliveryCheckJob) {
        sJK1 = QStringLiteral("中元|歳暮|中元･歳暮|年賀|暑中|年賀･暑中");
        sJK2 = QStringLiteral("?中元|?歳暮|?中元･歳暮|?年賀|?暑中|?年賀･暑中");
        sSQ = checkQuery(QStringLiteral(" From ms個人 K"));
        bVew = true;
    } else if (Sys::sActJob == kNewYearCheckJob) {
        sJK1 = QStringLiteral("全て|発行済|発行待|喪中|要確認");
        sJK2 = QStringLiteral("|K.bo年賀=2|K.bo年賀=1|K.bo喪中=1|K.bo確認=1");
        sSQ = checkQuery(QStringLiteral(", K.bo喪中, K.sa喪中, K.bo年賀 From ms個人 K Where bo年賀<>0"));
    } else {
        return;
    }
    sSrt = QStringLiteral("K.no個人,K.sz勤務先,K.sa個人");
    // The honorific list's settings columns are made on its first use.
    if (Sys::sActJob == kDeliveryCheckJob)
        zAte::instance().GetNoSama();
}

// An unknown kind leaves the text as it is; the kind is remembered all the same.
void uFd10::GetWhrE(QString &sWhr)
{
    if (sWhr.isEmpty())
        return;
    m_kind = sWhr.mid(1);
    for (const GreetingKind &kind : kGreetingKinds) {
        if (m_kind == QStringView(kind.kind)) {
            sWhr = QString::fromUtf16(kind.condition);
            return;
        }
    }
}

QString uFd10::deliveryFlag(const QString &kind)
{
    const bool gift = kind == u"中元" || kind == u"歳暮" || kind == u"中元･歳暮";
    return gift ? QStringLiteral("bo届先G") : QStringLiteral("bo届先L");
}

void uFd10::eAftSAry(data::FieldRowArray &vAry)
{
    putDeliveryAddresses(vAry, deliveryFlag(Sys::sActJob == kNewYearCheckJob ? QString() : m_kind));
}

void uFd10::putDeliveryAddresses(data::FieldRowArray &vAry, const QString &flag)
{
    if (vAry.rowCount() == 0 || vAry.fieldCount() <= kLastAddressField)
        return;
    // The numbers were read as whole numbers, so the list holds digits only.
    QStringList numbers;
    for (qsizetype row = 0; row < vAry.rowCount(); ++row)
        numbers << QString::number(core::CLng(vAry(0, row)));
    data::FieldRowArray delivery;
    std::int32_t count = 0;
    QString query = QStringLiteral("Select no個人, sk連絡, sa郵便, sz住所1,sz住所2, sz勤務先, sz事業所, sz肩書") +
                    QStringLiteral(" From tb連絡先 Where (no個人 in (") + numbers.join(u',') + QStringLiteral(")) And (") +
                    flag + QStringLiteral("=1)");
    zSvr::instance().R_Ary(query, delivery, count);
    std::unordered_map<std::int32_t, qsizetype> deliveryRowOf;
    for (qsizetype d = 0; d < delivery.rowCount(); ++d)
        deliveryRowOf[core::CLng(delivery(0, d))] = d;
    if (deliveryRowOf.empty())
        return;
    const platform::db::ResultSet &rows = vAry.result();
    platform::db::ResultSet changed(rows.columns());
    changed.reserveRows(rows.rowCount());
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        const auto found = deliveryRowOf.find(core::CLng(rows.value(row, 0)));
        for (int field = 0; field < rows.columnCount(); ++field) {
            if (found == deliveryRowOf.end() || field < kCheckMarkField || field > kLastAddressField)
                changed.appendFrom(rows, row, field);
            else if (field == kCheckMarkField)
                changed.appendValue(core::Variant(kShowsDelivery));
            else if (field == kAddressNoteField)
                changed.appendValue(core::Variant(QString()));
            else
                changed.appendValue(delivery(field - kFirstAddressField + 1, found->second));
        }
    }
    vAry = data::FieldRowArray(std::move(changed));
}

void uFd10::eAftrSelect()
{
    if (!m_window)
        return;
    lockDeliveryRows();
    if (Sys::sActJob == kNewYearCheckJob)
        colourMourningRows();
}

// A row that shows a delivery address shows a contact's, not the person's: the row writes to
// the person, so none of those cells takes a value (the mark included, which stands for the
// person's own).
void uFd10::lockDeliveryRows()
{
    slip::uDnr &rows = m_window->rows();
    const QString cells = QString::fromUtf16(kDeliveryCells);
    for (std::int32_t row = 0; row < rows.MaxRows(); ++row) {
        if (core::CLng(rows.GetText(QStringLiteral("bo確認"), row)) == kShowsDelivery)
            rows.setCellLock(row, cells, true);
    }
}

void uFd10::colourMourningRows()
{
    platform::slipgrid::SlipGrid &grid = m_window->rows().grid();
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (core::CInt(grid.CellValue(QStringLiteral("bo喪中"), row)) != 1)
            continue;
        grid.setPickRow(row);
        for (const char16_t *cell : kMourningCells) {
            grid.setPickCellName(QString::fromUtf16(cell));
            grid.setPickForeColor(kMourningColour);
        }
    }
}

void uFd10::SetLcMnu(QString &sLc)
{
    if (Sys::sActJob == kDeliveryCheckJob)
        sLc = QStringLiteral("宛名印刷|") + labels::templateEntries().join(u'|') + QStringLiteral("|-|重複敬称|");
    else
        sLc = QStringLiteral("宛名印刷|-|") + kMarkIssued + u'|' + kMarkWaiting + u'|';
}

void uFd10::RetLcMnu(QString &sCp)
{
    const bool delivery = Sys::sActJob == kDeliveryCheckJob;
    const labels::LabelJob job = delivery ? labels::LabelJob::DeliveryCheck : labels::LabelJob::NewYearCheck;
    if (!m_window)
        return;
    if (sCp == u"宛名印刷") {
        labels::atAtena(RowViewRows(m_window->rows()), job);
    } else if (sCp == u"重複敬称") {
        sbNSm dialog(QApplication::activeWindow());
        dialog.Act();
    } else if (sCp == kMarkIssued) {
        stNenga(2);
    } else if (sCp == kMarkWaiting) {
        stNenga(1);
    } else if (delivery) {
        labels::atLabel(RowViewRows(m_window->rows()), job, sCp);
    }
}

void uFd10::stNenga(int target)
{
    Sys::BusyScope busy;
    slip::uDnr &rows = m_window->rows();
    const QString flag = QStringLiteral("bo年賀");
    for (std::int32_t row = 0; row < rows.MaxRows(); ++row) {
        if (core::CLng(rows.GetText(QStringLiteral("no個人"), row)) == 0 || core::CInt(rows.GetText(flag, row)) == target)
            continue;
        if (target == 2 && core::CInt(rows.GetText(QStringLiteral("bo喪中"), row)) != 0)
            continue;
        rows.SetText(flag, core::Variant(std::int32_t(target)), row);
        rows.spAct(QStringLiteral("修正"), QString::number(row));
    }
}

}  // namespace roster
