// The settings editor's editing: the grid's events, the edited state with its one message for
// lesson mode, the folding of a heading's rows, the colour dialog of a colour row and the look-up
// of a setting's value.
#include "admin/Fe00.h"

#include "admin/Fe00Rows.h"

#include "shell/Fld.h"
#include "shell/CommonDialogs.h"
#include "shell/uFky.h"

#include "platform/spread/SpreadGrid.h"

#include "core/Busy.h"
#include "core/Messages.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace admin {
namespace {

constexpr int kFe00EnterKey = 13;

// Each grid event handler asks this first, so that cell changes made by the program under a busy
// scope or NoEvents do not pass for the user's edits.
bool fe00Quiet(const grids::zSpr &helper)
{
    return Sys::bBusy || helper.bNEvn;
}

}  // namespace

// Null for heading rows and the design row. The pointer leads into m_settings and holds only until
// that vector is refilled or cleared.
Fe00::Setting *Fe00::settingAt(int row)
{
    for (Setting &setting : m_settings) {
        if (setting.row == row)
            return &setting;
    }
    return nullptr;
}

bool Fe00::isHeadingRow(int row) const
{
    // The design row is a check box as well, hence the test for rows above 1.
    return row > 1 && row <= m_vSho->maxRows() &&
           m_vSho->cellType(1, row) == int(platform::spread::CellType::CheckBox);
}

bool Fe00::isColourRow(int row) const
{
    return std::find(m_colourRows.begin(), m_colourRows.end(), row) != m_colourRows.end();
}

// The early return makes the notice appear once per edit: the first change enters state 4, and
// later ones find it already set and stay silent until the state has been left.
void Fe00::prEdtMode(int iMode)
{
    if (iMode == dataState())
        return;
    core::StepRunner step(m_reporter, QStringLiteral("prEdtMode"));
    ListWindow::prEdtMode(iMode);
    m_edited = iMode == 4;
    if (!m_edited)
        return;
    // The caption comes from the active row, not from the row of the event.
    QString caption = m_vSho->text(1, m_vSho->activeRow());
    if (caption == u"ﾚｯｽﾝﾓ-ﾄﾞ") {
        Sys::syMsgBox(QStringLiteral("情報:ﾚｯｽﾝﾓ-ﾄﾞが変更されました(ﾃﾞ-ﾀ-ﾍﾞ-ｽ変更)\r"
                                     "設定の更新を有効にするには､ﾌﾟﾛｸﾞﾗﾑの再起動が必要です"));
        return;
    }
    step([&] { controller().eUdtMsg(caption); });
}

void Fe00::Click(int col, int row)
{
    if (fe00Quiet(m_spr) || col != 2 || !isColourRow(row))
        return;
    runCommand(QStringLiteral("vSho_Click"), [&] { pickColour(row); });
    prEdtMode(4);
}

void Fe00::DblClick(int col, int row)
{
    (void)col, (void)row;
    if (fe00Quiet(m_spr))
        return;
    dt参照();
    prEdtMode(4);
}

void Fe00::RightClick(int kind, int col, int row, int x, int y)
{
    (void)kind, (void)x, (void)y;
    if (fe00Quiet(m_spr))
        return;
    // The clicked cell must become active first, since both calls below work on the active row.
    m_vSho->setActiveCell(col, row);
    dt参照();
    prEdtMode(4);
}

void Fe00::KeyDown(int &keyCode, int shift)
{
    (void)shift;
    if (keyCode != kFe00EnterKey || fe00Quiet(m_spr) || m_vSho->activeCol() == 1)
        return;
    // Enter is left to a multi-line cell; a style that says nothing about it counts as
    // single-line.
    if (m_vSho->style(2, m_vSho->activeRow()).multiLine.value_or(false))
        return;
    dt参照();
}

// A value the settings text cannot hold goes back to the text the cell held before.
void Fe00::Change(int col, int row)
{
    if (fe00Quiet(m_spr))
        return;
    // The shown text moves on only after a value is accepted. If "A" was accepted and a refused
    // text follows, "A" returns to the cell and the edited state is not entered by it.
    if (Setting *setting = settingAt(row); setting && col == 2 && !isColourRow(row)) {
        const QString text = m_vSho->text(2, row);
        if (const std::optional<QString> refused = fe00::refusedValue(text)) {
            {
                // Without this guard, putting the old text back could raise Change again.
                grids::zSpr::NoEvents quiet(m_spr);
                m_vSho->setText(2, row, setting->shown);
            }
            Sys::syMsgBox(*refused);
            return;
        }
        setting->shown = text;
    }
    prEdtMode(4);
}

void Fe00::ButtonClicked(int col, int row, int state)
{
    // foldGroup switches redraw off while it works; button events arriving then are dropped.
    if (fe00Quiet(m_spr) || !m_vSho->redraw())
        return;
    if (col == 1 && isHeadingRow(row)) {
        // Folding is not an edit, so it returns without entering the edited state.
        foldGroup(row, state != 0);
        return;
    }
    if (col == 2) {
        // Button cells keep their shown text in step here, as Change does for typed ones.
        if (Setting *setting = settingAt(row))
            setting->shown = m_vSho->text(2, row);
        prEdtMode(4);
    }
}

// The rows after a heading up to the next heading.
void Fe00::foldGroup(int headingRow, bool shown)
{
    // With headings in rows 2 and 5, folding row 2 hides rows 3 and 4; the last group runs to the
    // end of the grid.
    m_vSho->setRedraw(false);
    for (int row = headingRow + 1; row <= m_vSho->maxRows() && !isHeadingRow(row); ++row)
        m_vSho->setRowHidden(row, !shown);
    m_vSho->setRedraw(true);
}

// A background of white is kept only for the required fields; any other background gets its
// standard colour with a word why.
void Fe00::pickColour(int row)
{
    const Setting *setting = settingAt(row);
    if (!setting)
        return;
    const std::int32_t chosen = chooseColour(std::int32_t(colourOf(row)));
    if (chosen < 0)
        return;
    grids::zSpr::NoEvents quiet(m_spr);
    // Keeps the low 24 bits, the colour itself, so that the comparison with white holds.
    const platform::spread::Color colour = platform::spread::Color(chosen) & 0xFFFFFF;
    if (fe00::colourKind(setting->key) == fe00::ColourKind::Text) {
        m_vSho->setForeColor(2, row, colour);
        return;
    }
    if (colour != fe00::kWhite || setting->key.compare(QStringLiteral("ns背景必須"), Qt::CaseInsensitive) == 0) {
        m_vSho->setBackColor(2, row, colour);
        return;
    }
    // The message names the key without its first two characters.
    Sys::syMsgBox(QStringLiteral("注意:") + setting->key.mid(2) + QStringLiteral("の背景色には白以外を指定して下さい"));
    m_vSho->setBackColor(2, row, fe00::standardBackground(setting->key));
}

// A cancelled dialog keeps the value: the cell is not emptied.
void Fe00::dt参照()
{
    // Refuses to start while something else is busy; the scope below then silences the grid's
    // events for as long as a dialog is open.
    if (Sys::bBusy)
        return;
    Sys::BusyScope busy;
    core::StepRunner step(m_reporter, QStringLiteral("dt参照"));
    const int row = m_vSho->activeRow();
    Setting *setting = settingAt(row);
    if (!setting || isColourRow(row))
        return;
    const QString key = setting->key;
    const QString value = m_vSho->text(2, row);
    std::optional<QString> chosen;
    step([&] {
        if (key.endsWith(QStringLiteral("Pth"))) {
            // The dialog starts in the present value only if that is an existing folder, otherwise
            // with no folder given.
            QString folder = QFileInfo(value).isDir() ? value : QString();
            QString title;
            Fld::fdFldDlg(folder, title);
            if (!folder.isEmpty())
                chosen = folder;
        } else if (key.endsWith(QStringLiteral("_DB"), Qt::CaseInsensitive)) {
            const QString file = Sys::syFlDlg(QString(), QString(),
                                              QStringLiteral("ｱｸｾｽﾃﾞ-ﾀ-ﾍﾞ-ｽ (*.mdb)|*.mdb|ﾃﾞ-ﾀ-ﾘﾝｸ(*.udl)|*.udl"),
                                              QString(), false);
            if (!file.isEmpty())
                chosen = file;
        } else if (key == u"saExRep") {
            const QString file = Sys::syFlDlg(QStringLiteral("ｴｸｾﾙﾚﾎﾟ-ﾄ"), QStringLiteral("ExRep*.exe"),
                                              QStringLiteral("ｱﾌﾟﾘｹ-ｼｮﾝ(*.exe)|*.exe"), QString(), false);
            if (!file.isEmpty())
                chosen = file;
        } else {
            QString field = key, entered = value, sql;
            // The controller gets copies of key and value, so only its changes to the SQL reach
            // chooseValue.
            controller().eAskSQ(field, entered, sql);
            chosen = chooseValue(key, value, sql);
        }
    });
    if (!chosen)
        return;
    // The same test as in Change is needed here, because the entry below is made with events off.
    if (const std::optional<QString> refused = fe00::refusedValue(*chosen)) {
        Sys::syMsgBox(*refused);
        return;
    }
    grids::zSpr::NoEvents quiet(m_spr);
    // The cell may refuse the text, and then the shown text stays; otherwise it is read back from
    // the cell, which has the final form.
    if (m_vSho->enterText(2, row, *chosen))
        setting->shown = m_vSho->text(2, row);
}

}  // namespace admin
