/*
 * Prepares a slip grid for entry and answers questions about its cells: colours, entry order,
 * input modes and the columns kept in memory. cOn comes first, since it stores the grid pointer
 * that the other methods reach through gridOrFail, loads the layout and, for kind 2, generates the
 * columns. StNep then takes the field lists and derives the entry order from the layout's tab
 * indexes. GtCeInfo maps the cell positions from the field list StNep stored, so it has to follow
 * it. A missing grid or cell is raised as a StepFailure inside the steps that make up the work.
 */
#include "slip/zDnp.h"

#include "slip/StepRunner.h"

#include "data/RecordStamp.h"
#include "data/zClt.h"

#include "core/Convert.h"
#include "core/Format.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <cmath>
#include <limits>

namespace slip {

using platform::slipgrid::SlipCell;
using platform::slipgrid::SlipCells;
using platform::slipgrid::SlipGrid;

namespace {

// The high bit marks a system colour and the low byte is its Windows index: 0x0F is 15, the button
// face.
constexpr Color kActiveBorder = 0x8000000A;
constexpr Color kButtonFace = 0x8000000F;
constexpr Color k3DLight = 0x80000016;

// Splits a comma list already cleaned by T_DelRwd; an empty text is no item.
QStringList commaItems(const QString &text)
{
    if (text.isEmpty())
        return {};
    return text.split(u',');
}

// A width as the width text writes it: "##.#" without a trailing ".", so 0 is an empty item.
QString widthText(int width)
{
    QString text = core::Format(core::Variant(std::int32_t(width)), QStringLiteral("##.#"));
    // The format leaves its point after a whole number: 120 becomes "120." and then "120".
    zClt::instance().T_DelRwd(text, QStringLiteral("."));
    return text;
}

}  // namespace

zDnp::zDnp(Settings settings) : m_settings(std::move(settings)) {}

zDnp::~zDnp()
{
    // Release: every list and table goes, and the views' events stay off for good.
    sCryFd.clear();
    m_optional.clear();
    m_memoryNames.clear();
    m_memoryIndex.clear();
    m_memoryWritten.clear();
    m_leftCaptions.clear();
    m_rightCompanions.clear();
    m_cellMap.clear();
    m_ime.clear();
    m_kind = 0;
    m_required.clear();
    m_input.clear();
    m_memCurrent.clear();
    m_memStored.clear();
    // The grid belongs to the caller of cOn, so only the pointer is dropped.
    m_grid = nullptr;
    bNEvn = true;
}

// A Settings function given to the constructor takes precedence; without one the values come from
// zClt.
core::Variant zDnp::setting(const QString &key) const
{
    return m_settings ? m_settings(key) : zClt::instance().PvGtCL(key);
}

// Throws instead of returning null, so call it inside a step.
SlipGrid &zDnp::gridOrFail() const
{
    if (!m_grid)
        throw StepFailure(QStringLiteral("no grid"));
    return *m_grid;
}

SlipCell &zDnp::cellOrFail(SlipCells &cells, const QString &name) const
{
    SlipCell *cell = cells.Item(name);
    if (!cell)
        throw StepFailure(QStringLiteral("no cell ") + name);
    return *cell;
}

// Builds parallel lists under one index: "No,_Tmp" gives no = 0 and _tmp = 1, with the written
// flags true and false. An empty list returns before anything is cleared, so the columns kept so
// far remain.
void zDnp::keepMemoryColumns(QString sMcl)
{
    sMcl.remove(u' ');
    if (sMcl.isEmpty())
        return;
    sMcl.replace(QStringLiteral(",,"), QStringLiteral(","));
    m_memoryNames.clear();
    m_memoryIndex.clear();
    // The remembered lookup holds an index into the old list and must go with it.
    m_lastMemoryName.clear();
    m_memoryWritten.clear();
    for (const QString &name : sMcl.split(u',')) {
        // The key is folded to lower case exactly as memoryIndex folds its argument; m_memoryNames
        // keeps the spelling given.
        insertFirst(m_memoryIndex, name.toLower(), int(m_memoryNames.size()));
        m_memoryNames << name;
        // The stamp is compared by the save, never written as a value.
        m_memoryWritten.push_back(!name.startsWith(u'_') &&
                                  name.compare(data::RecordStamp::column(), Qt::CaseInsensitive) != 0);
    }
    // Both tables start with one row of empty values, as wide as the name list, so an index from
    // memoryIndex fits the row.
    m_memCurrent.assign(1, std::vector<core::Variant>(std::size_t(m_memoryNames.size())));
    m_memStored.assign(1, std::vector<core::Variant>(std::size_t(m_memoryNames.size())));
}

// Sets the grid up for its kind: 0 has no blank row at its end, a kind above 0 needs a cell vKey,
// and 2 gets its columns from MakeCols. If the layout does not load, the user is told and the
// method ends, with the field lists, colours, grid pointer and movement keys already set.
void zDnp::cOn(SlipGrid &xDnp, const QString &sFL, std::int16_t iTp, const QString &sEnb, const QString &sMcl,
               bool bVw, std::int32_t nCls, const QString &sCls)
{
    StepRunner step(m_reporter, QStringLiteral("cOn"));
    step([&] { m_enterMoves = core::CDbl(setting(QStringLiteral("bo改行移動"))) != 0; });
    m_threeState.clear();
    step([&] { keepMemoryColumns(sMcl); });
    m_kind = iTp;
    m_optional = sEnb;
    m_viewOnly = bVw;
    m_ime.clear();
    step([&] { GtClr(); });
    m_grid = &xDnp;

    auto &keys = xDnp.keyMap();
    // An empty key text leaves Enter without a cell movement; "+" stands for Shift.
    keys.setNextCellKey(m_enterMoves ? QStringLiteral("{ENTER}") : QString());
    keys.setPrevCellKey(m_enterMoves ? QStringLiteral("+{ENTER}") : QString());
    if (m_kind > 0) {
        step([&] {
            // Only the value 1 gives plain Down and Up to row movement; any other value asks for
            // Shift with them.
            const bool plain = core::CDbl(setting(QStringLiteral("bo明細行移動"))) == 1;
            keys.setNextRowKey(plain ? QStringLiteral("{Down}") : QStringLiteral("+{Down}"));
            keys.setPrevRowKey(plain ? QStringLiteral("{UP}") : QStringLiteral("+{UP}"));
        });
    }

    if (!xDnp.LoadLayout(sFL, false)) {
        Sys::syMsgBox(sFL + QStringLiteral(" Not Found"));
        return;
    }
    xDnp.setSetupOption('A', false);

    SlipCells &cells = xDnp.Cells();
    // Has to precede the dEnd step below, because for this kind MakeCols creates and names that
    // cell.
    if (m_kind == 2) {
        step([&] { MakeCols(sCls, nCls); });
        step([&] {
            // With nCls 3, items 0 to 3 get the right border; item 4 of the data cells is the end
            // cell and gets none.
            for (int i = 0; i <= nCls; ++i) {
                for (SlipCells *band : {&xDnp.TitleCells(), &cells}) {
                    SlipCell *cell = band->Item(i);
                    if (!cell)
                        throw StepFailure(QStringLiteral("no column %1").arg(i));
                    cell->setBorderStyle(platform::slipgrid::BorderRight, 6);
                    cell->setBorderColor(platform::slipgrid::BorderRight, k3DLight);
                }
            }
        });
    }
    step([&] {
        // Text and background share one colour, so nothing in the end cell can be read. StNep uses
        // its tab index as the limit of the entry order.
        SlipCell &end = cellOrFail(cells, QStringLiteral("dEnd"));
        end.CellOption = 3;
        end.BackColor = kSilver;
        end.ForeColor = kSilver;
        end.setBorderStyle(platform::slipgrid::BorderAll, 0);
    });
    if (m_kind > 0)
        step([&] { cellOrFail(cells, QStringLiteral("vKey")).BackColor = kActiveBorder; });

    xDnp.setBorderStyle(0);
    xDnp.setSetupOption('B', 3);
    xDnp.setAppearance(0);
    xDnp.ClearRows();
    xDnp.setSetupColor(kButtonFace);
    xDnp.setSetupOption('A', false);
    xDnp.setProtectLevel(m_viewOnly ? 3 : 0);
    // A view keeps its protection level of 3 and skips the blank row and the input settings.
    if (!m_viewOnly) {
        xDnp.setBlankRowAtEnd(m_kind != 0);
        xDnp.setAllowInput(true);
        xDnp.setSetupOption('C', true);
        xDnp.setSetupOption('D', 1);
        xDnp.setSetupOption('E', true);
        if (m_kind > 0)
            step([&] { cellOrFail(cells, QStringLiteral("vKey")).ForeColor = 0xFFFFFF; });
    }
    xDnp.setSetupOption('F', m_kind == 0 ? 0 : 2);
    xDnp.setSetupOption('G', false);
    xDnp.setSetupOption('H', m_kind == 0 ? (m_enterMoves ? 0 : 2) : 1);

    if (m_kind != 2) {
        for (int i = 0; i < cells.Count(); ++i) {
            // The lists hold the field's name without the suffix: a cell "Name_L" is kept as
            // "Name". Generated columns are not looked through.
            const QString &name = cells.Item(i)->Name;
            if (name.endsWith(QStringLiteral("_L")))
                m_leftCaptions << name.chopped(2);
            else if (name.endsWith(QStringLiteral("_R")))
                m_rightCompanions << name.chopped(2);
        }
    }
}

// The colours are copied here, so a changed setting shows only after the next call.
void zDnp::GtClr()
{
    const auto read = [this](const char16_t *key) { return Color(core::CLng(setting(QString::fromUtf16(key)))); };
    m_colors.required = read(u"ns背景必須");
    m_colors.input = read(u"ns背景入力");
    m_colors.protect = read(u"ns背景保護");
    m_colors.confirm = read(u"ns背景確認");
    m_colors.deletedRow = read(u"ns背景削除行");
    m_colors.lookupText = read(u"ns文字検索");
    m_colors.numberText = read(u"ns文字数値");
    m_colors.dateText = read(u"ns文字日付");
}

// Any text other than the two named ones, an empty one included, gives the input colour.
Color zDnp::nBckClr(const QString &sLnh) const
{
    if (sLnh == u"保護")
        return m_colors.protect;
    if (sLnh == u"必須")
        return m_colors.required;
    return m_colors.input;
}

// A field class other than D, N or K gives 0, which is black.
Color zDnp::nFreClr(const QString &sFd) const
{
    const QString colourClass = zClt::instance().KsFdClr(sFd);
    if (colourClass == u"D")
        return m_colors.dateText;
    if (colourClass == u"N")
        return m_colors.numberText;
    if (colourClass == u"K")
        return m_colors.lookupText;
    return 0;
}

// Codes other than 1 and 3, 2 among them, give the input colour.
Color zDnp::nLokClr(std::int16_t iCr) const
{
    switch (iCr) {
    case 1:
        return m_colors.required;
    case 3:
        return m_colors.protect;
    default:
        return m_colors.input;
    }
}

// Divides titles and data cells at the same places, evenly for an empty sCls. Otherwise sCls
// starts with the total width, followed by column widths. For "1000,200,300" with nCls 3 and a
// first cell of 100, the splits fall at 300 and 600, that is 30 and 60 percent, and the last
// column takes the rest.
void zDnp::MakeCols(QString sCls, std::int32_t nCls)
{
    SlipGrid &grid = gridOrFail();
    SlipCells &titles = grid.TitleCells();
    SlipCells &cells = grid.Cells();
    if (sCls.isEmpty()) {
        titles.SplitEven(1, nCls, 1);
        cells.SplitEven(1, nCls, 1);
    } else {
        zClt &clt = zClt::instance();
        const double total = core::Val(clt.TsLwd(sCls, QStringLiteral(",")));
        // The total is the divisor of the percentages below, so zero must not get past here.
        if (total <= 0)
            throw StepFailure(QStringLiteral("no total width in the width text"));
        titles.setWidth(int(total));
        cells.setWidth(int(total));
        const SlipCell *first = titles.Item(0);
        double x = first ? first->Width() : 0;
        for (int i = 1; i < nCls; ++i) {
            // When the width text runs out, a column gets a tenth of the total, 100 of 1000.
            const double width = sCls.size() >= 2 ? core::Val(clt.TsLwd(sCls, QStringLiteral(","))) : total * 0.1;
            x += width;
            const int percent = int(std::lround(x / total * 100));
            titles.SplitAt(0, percent);
            cells.SplitAt(0, percent);
        }
    }
    // The end cell is added to the data cells alone, after the splits, so that it lands at item
    // nCls + 1; the titles have no counterpart.
    cells.AddCell(nCls, 0, 0, 10);
    SlipCell *end = cells.Item(nCls + 1);
    if (!end)
        throw StepFailure(QStringLiteral("no cell after the generated columns"));
    end->Name = QStringLiteral("dEnd");
}

// Writes the text MakeCols reads: the total, then the column widths, with a comma after each. With
// titles numbered 0 to 3 it writes items 1 and 2; the first cell is not part of the text, and the
// last column takes what remains.
QString zDnp::CoLsWd()
{
    QString result;
    StepRunner step(m_reporter, QStringLiteral("CoLsWd"));
    step([&] {
        const SlipCells &titles = gridOrFail().TitleCells();
        result = widthText(titles.Width()) + u',';
        for (int k = 1; k <= titles.Count() - 2; ++k)
            result += widthText(titles.Item(k)->Width()) + u',';
    });
    return result;
}

// Maps the cell positions, then puts into sTp the name of the cell where entry starts. sTp keeps
// its value for kind 2 and when no cell qualifies.
void zDnp::GtCeInfo(QString &sTp)
{
    StepRunner step(m_reporter, QStringLiteral("GtCeInfo"));
    zClt::instance().T_DelRwd(m_optional);
    step([&] {
        SlipGrid &grid = gridOrFail();
        QStringList names = m_allFields;
        names << commaItems(m_optional) << QStringLiteral("dEnd");
        std::vector<CellMap::Edge> edges;
        QStringList missing;
        for (const QString &name : names) {
            int left = 0, top = 0, width = 0, height = 0;
            if (grid.CellRect(0, name, 0, left, top, width, height))
                edges.push_back({name, left, top});
            else if (!grid.Cells().Item(name))
                missing << name;  // a hidden cell, such as a kept update stamp, is simply not walked
        }
        m_cellMap.build(std::move(edges));
        // Thrown after the map is built, so the cells that were found stay usable and the missing
        // names are reported together.
        if (!missing.isEmpty())
            throw StepFailure(QStringLiteral("not in the layout: ") + missing.join(u','));
    });
    if (m_kind == 2)
        return;
    step([&] {
        const SlipCells &cells = gridOrFail().Cells();
        // The search starts from the last possible index: among 10 cells, one needs a tab index
        // below 9 to be chosen.
        int lowest = cells.Count() - 1;
        for (int i = 0; i < cells.Count(); ++i) {
            const SlipCell &cell = *cells.Item(i);
            if (!cell.isLabel() && cell.TabStop && !cell.Locked && cell.TabIndex < lowest) {
                lowest = cell.TabIndex;
                sTp = cell.Name;
            }
        }
    });
}

// Throws for an unknown name, unlike the lookup inside StNep, which sorts such a name last.
int zDnp::tabIndexOf(const QString &name) const
{
    const SlipCell *cell = gridOrFail().Cells().Item(name);
    if (!cell)
        throw StepFailure(QStringLiteral("no cell ") + name);
    return cell->TabIndex;
}

// Stores the required, input and complete field lists, then derives the entry order. The lists are
// cleaned first because commaItems keeps empty items inside a text.
void zDnp::StNep(QString sHs, QString sUs, QString sFs)
{
    StepRunner step(m_reporter, QStringLiteral("StNep"));
    zClt &clt = zClt::instance();
    clt.T_DelRwd(sHs);
    clt.T_DelRwd(sUs);
    clt.T_DelRwd(sFs);
    m_required = commaItems(sHs);
    m_input = commaItems(sUs);
    m_allFields = commaItems(sFs);
    step([&] {
        // A name the layout lacks sorts last and so never joins the entry order.
        constexpr int unknown = std::numeric_limits<int>::max();
        const SlipCells &cells = gridOrFail().Cells();
        const auto tabIndex = [&](const QString &name) {
            const SlipCell *cell = cells.Item(name);
            return cell ? cell->TabIndex : unknown;
        };
        // With tab indexes 5, 2 and 40 and dEnd at 30, the order becomes 2, 5 and the third field
        // stays out. Without a dEnd cell the step fails before m_input is sorted.
        const int end = tabIndexOf(QStringLiteral("dEnd"));
        // Sorts m_input itself, so that list is in tab order afterwards too. The loop below
        // depends on it: the first field beyond the end cell lets it stop.
        for (qsizetype i = 0; i + 1 < m_input.size(); ++i) {
            for (qsizetype j = i + 1; j < m_input.size(); ++j) {
                if (tabIndex(m_input[j]) < tabIndex(m_input[i]))
                    m_input.swapItemsAt(i, j);
            }
        }
        for (qsizetype i = 0; i < m_input.size(); ++i) {
            if (tabIndex(m_input[i]) > end)
                break;
            // The place is the size before the append, so it is the index the next line fills;
            // keep the two in this order.
            insertFirst(m_entryPlace, m_input[i].toLower(), int(m_entryOrder.size()));
            m_entryOrder.emplace_back(m_input[i], int(i));
        }
    });
}

// Writes name, tab, place in m_input and a carriage return for every entry.
QString zDnp::entryOrderText() const
{
    QString text;
    for (const auto &[name, place] : m_entryOrder)
        text += name + u'\t' + QString::number(place) + u'\r';
    return text;
}

// The column named by Sys::sCol並順 counts as a memory column even when the list lacks it, so true
// here does not promise an index from memoryIndex.
bool zDnp::bMemCL(const QString &sFd) const
{
    if (sFd.isEmpty())
        return false;
    if (!Sys::sCol並順.isEmpty() && sFd.compare(Sys::sCol並順, Qt::CaseInsensitive) == 0)
        return true;
    return memoryIndex(sFd) >= 0;
}

int zDnp::memoryIndex(const QString &sFd) const
{
    // Most layouts keep no memory columns: spare them the lower-casing.
    if (m_memoryIndex.isEmpty())
        return -1;
    // The same text as last time (shared, not only equal) is found without folding it again.
    if (!sFd.isEmpty() && sFd.constData() == m_lastMemoryName.constData() && sFd.size() == m_lastMemoryName.size())
        return m_lastMemoryIndex;
    // Gives -1 for a name that is not kept; such a miss is remembered like a hit.
    const int index = m_memoryIndex.value(sFd.toLower(), -1);
    if (!sFd.isEmpty()) {
        // The copy shares the caller's text and keeps its buffer alive, so an equal address and
        // size above cannot belong to a different text.
        m_lastMemoryName = sFd;
        m_lastMemoryIndex = index;
    }
    return index;
}

// Places are padded to two digits: the names No and Name give "|No=00|Name=01".
QString zDnp::memoryColumnMap() const
{
    QString text;
    for (int i = 0; i < m_memoryNames.size(); ++i)
        text += u'|' + m_memoryNames[i] + u'=' + QStringLiteral("%1").arg(i, 2, 10, QChar(u'0'));
    return text;
}

// The first entry for a tab index wins, and an index without an entry gives 0.
int zDnp::imeMode(int tabIndex) const
{
    for (const auto &[number, mode] : m_ime) {
        if (number == tabIndex)
            return mode;
    }
    return 0;
}

// Commas on both sides of every pair let ",3=" be found without hitting 13: the pairs 3, 1 and 13,
// 4 give ",3=1,13=4,". An empty map gives a single comma.
QString zDnp::imeMapText() const
{
    QString text = QStringLiteral(",");
    for (const auto &[number, mode] : m_ime)
        text += QString::number(number) + u'=' + QString::number(mode) + u',';
    return text;
}

}  // namespace slip
