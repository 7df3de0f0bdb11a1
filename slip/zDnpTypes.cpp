// Cell types: a field's metadata turned into the settings of its cell.
#include "slip/zDnp.h"

#include "slip/StepRunner.h"

#include "data/zClt.h"

#include "core/Convert.h"
#include "core/Messages.h"

namespace slip {

using platform::slipgrid::SlipCell;

namespace {

// The allowed-character code of a text cell by the first letter of its format.
QString characterClass(const QString &letter)
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("X"), QString()},          {QStringLiteral("F"), QStringLiteral("k")},
        {QStringLiteral("A"), QStringLiteral("Aa")}, {QStringLiteral("N"), QStringLiteral("Aa9")},
        {QStringLiteral("9"), QStringLiteral("9")}, {QStringLiteral("&"), QStringLiteral("Z")},
        {QStringLiteral("Z"), QString()},          {QStringLiteral("U"), QStringLiteral("A")},
        {QStringLiteral("L"), QStringLiteral("a")}};
    // A letter missing from the table gives an empty code, the same as "X" and "Z".
    return codes.value(letter);
}

// The display mask of a real-number cell: nines become "#", at most 13 characters, and the
// places after the point (or the last place) shown as "0".
QString realNumberMask(const QString &format)
{
    QString mask = format;
    mask.replace(u'9', u'#');
    // Cutting from the left keeps the end of the number. "99,999,999,999" has 14 characters and
    // ends up as "#,###,###,##0".
    if (mask.size() >= 14)
        mask = mask.right(13);
    // "999.99" becomes "###.00", and "9999", having no point, becomes "###0".
    const qsizetype point = mask.indexOf(u'.');
    if (point >= 0)
        return mask.left(point + 1) + QString(mask.size() - point - 1, u'0');
    if (!mask.isEmpty() && !mask.endsWith(u'0'))
        mask.back() = u'0';
    return mask;
}

int horizontalAlignment(const QString &letter, const SlipCell &cell)
{
    // Letter "B" depends on attribute 1, so StCllTyp calls this after the attributes are set. For
    // a check box that attribute is its caption: an empty one gives 2, a filled one 0.
    if (letter == u"B")
        return core::CStr(cell.Attribute(1)).isEmpty() ? 2 : 0;
    if (letter == u"C")
        return 2;
    if (letter == u"R")
        return 1;
    return 0;
}

}  // namespace

// Turns one field's format, label and input rule into the settings of its cell. A memory field has
// no cell: bMem is returned true and nothing else happens, so it uses up no column number either.
// Both iNo and sFm may come back changed.
void zDnp::StCllTyp(std::int16_t &iNo, const QString &sFd, const QString &sLb, QString &sFm, std::int16_t iIME,
                    QString sLnh, bool &bMem)
{
    StepRunner step(m_reporter, QStringLiteral("StCllTyp"));
    bMem = bMemCL(sFd);
    if (bMem)
        return;
    m_laidOut << sFd;

    zClt &clt = zClt::instance();
    const QString prefix = clt.ksPfx(sFd);
    const QString group = clt.KsFdGrp(sFd);
    if (clt.TbExWd(m_optional, sFd))
        sLnh = QStringLiteral("任意");
    // A leading backslash marks a currency format. It is removed first, so that the class letter,
    // the length and the mask below are taken from the bare format.
    const bool currency = sFm.startsWith(u'\\');
    if (currency)
        sFm.remove(0, 1);
    const QString classLetter = sFm.left(1).toUpper();
    std::int32_t length = clt.TnFmtLn(sFm);
    const bool protect = sLnh == u"保護";

    // For this kind the columns are taken by position and named here, which is what lets the
    // search by name below find the cell. iNo is raised before use, so a count starting at -1
    // begins with column 0.
    if (m_kind == 2) {
        ++iNo;
        step([&] {
            SlipCell *title = gridOrFail().TitleCells().Item(int(iNo));
            SlipCell *cell = gridOrFail().Cells().Item(int(iNo));
            if (!title || !cell)
                throw StepFailure(QStringLiteral("no column %1 for %2").arg(iNo).arg(sFd));
            title->Name = sFd;
            title->Value = sLb;
            cell->Name = sFd;
        });
    }

    SlipCell *cell = nullptr;
    step([&] { cell = &cellOrFail(gridOrFail().Cells(), sFd); });

    if (cell) {
        if (m_viewOnly) {
            cell->Locked = true;
            cell->TabStop = false;
        } else {
            // An input mode is noted by tab index, and only for a cell that can be typed in.
            if (!protect && iIME != 0)
                m_ime.emplace_back(cell->TabIndex, iIME);
            cell->Locked = protect;
            cell->TabStop = !protect;
        }
    }

    // This comes after the class letter and the length were read, so those two still reflect the
    // empty format. It comes before the test for a cell, so the caller gets the default format
    // even if no cell was found.
    if (sFm.isEmpty() && prefix.startsWith(u's'))
        sFm = QString(128, u'Z');
    if (!cell)
        return;

    // The field's group decides the cell's kind and what its attributes hold. A group that no
    // branch names leaves the kind as it was.
    if (group == u"年月日" || group == u"書式") {
        // Only the last eight characters count, in either case, so "yyyy/mm/dd" makes a date cell
        // as well.
        cell->Kind = sFm.right(8).toLower() == u"yy/mm/dd" ? platform::slipgrid::KindDate
                                                          : platform::slipgrid::KindFormatted;
        cell->setAttribute(0, sFm);
    } else if (group == u"文字" || group == u"区分" || group == u"備考") {
        cell->Kind = platform::slipgrid::KindText;
        if (group == u"備考")
            length = 1000;
        cell->setAttribute(2, length);
        cell->setAttribute(3, Sys::syInStr(QStringLiteral("sm.st"), prefix));
        cell->setAttribute(0, characterClass(classLetter));
        cell->setAttribute(4, std::int32_t(0));
    } else if (group == u"整数") {
        cell->Kind = platform::slipgrid::KindInteger;
        // The digits allowed are the length of the format: "99999" gives 5, and a currency mark no
        // longer counts.
        cell->setAttribute(0, std::int32_t(sFm.size()));
        cell->setAttribute(1, false);
    } else if (group == u"実数") {
        cell->Kind = platform::slipgrid::KindReal;
        cell->setAttribute(0, realNumberMask(sFm));
        cell->setAttribute(2, currency);
        if (currency) {
            cell->setAttribute(8, std::int32_t(6));
            cell->setAttribute(5, std::int32_t(0));
            cell->setAttribute(9, std::int32_t(6));
            cell->setAttribute(6, std::int32_t(kSilver));
            cell->setAttribute(10, std::int32_t(1));
            cell->setAttribute(7, std::int32_t(kSilver));
        }
        cell->setAttribute(1, true);
    } else if (group == u"論理") {
        cell->Kind = platform::slipgrid::KindCheckBox;
        cell->setAttribute(1, m_kind == 2 ? QString() : sLb);
        if (sFm == u"2") {
            // The grid leaves a three-state box to ChkBox3.
            cell->setAttribute(2, true);
            // The test keeps the name from being listed twice when the same field is set up again.
            if (!m_threeState.contains(sFd, Qt::CaseInsensitive))
                m_threeState << sFd;
        }
    } else if (group == u"日付") {
        cell->Kind = platform::slipgrid::KindDate;
        cell->setAttribute(0, sFm);
    } else if (group == u"時刻") {
        cell->Kind = platform::slipgrid::KindTime;
        cell->setAttribute(0, sFm);
    }

    cell->HAlign = horizontalAlignment(clt.KsFdAln(sFd), *cell);
    cell->VAlign = group == u"備考" ? 0 : 2;
    cell->ForeColor = nFreClr(sFd);
    if (!m_viewOnly)
        cell->BackColor = nBckClr(sLnh);

    // Done last because the "_R" companion takes over the background just set. A field in both
    // lists gets its "_L" caption but no "_R" colour.
    step([&] {
        auto &cells = gridOrFail().Cells();
        if (m_leftCaptions.contains(sFd, Qt::CaseInsensitive))
            cellOrFail(cells, sFd + QStringLiteral("_L")).Value = sLb;
        else if (m_rightCompanions.contains(sFd, Qt::CaseInsensitive) && !m_viewOnly)
            cellOrFail(cells, sFd + QStringLiteral("_R")).BackColor = cell->BackColor;
    });
}

}  // namespace slip
