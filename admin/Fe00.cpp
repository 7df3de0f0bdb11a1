// The settings editor's frame and set-up: its menus and keys, the grid beside the help text, the
// reading of the settings and the rows they become, and the fitting of the value column.
#include "admin/Fe00.h"

#include "admin/Fe00Rows.h"

#include "shell/FieldLookups.h"
#include "shell/CommonDialogs.h"
#include "shell/Layout.h"
#include "shell/Panes.h"
#include "shell/PaneSplitter.h"
#include "shell/uFky.h"

#include "services/StoredNotice.h"

#include "data/AppHooks.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/win/Twips.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/StepRunner.h"
#include "core/Sys.h"
#include "core/yIni.h"

#include <QFile>
#include <QSplitter>
#include <QTextBrowser>

#include <algorithm>

namespace admin {
namespace {

using platform::spread::Block;
using platform::spread::CellStyle;
using platform::spread::CellType;
using windows::MenuItemDesign;

// The indexes are what command() switches on and what the constructor names for exit, layout,
// window list and help, so renumbering an entry means changing those places and the key table too.
const MenuItemDesign kFe00Menus[] = {
    {u"jbMain", 0, u"業務(&S)", nullptr},
    {u"mnJb", 0, u"操作(&F)", nullptr},
    {u"mnFile", 0, u"編集取消(&U)", u"mnJb", 0, "F6"},
    {u"mnFile", 1, u"更新(&U)", u"mnJb", 0, "F8"},
    {u"mnFile", 2, u"-", u"mnJb", 0},
    {u"mnFile", 3, u"ﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞを開く", u"mnJb", 0},
    {u"mnFile", 4, u"-", u"mnJb", 0},
    {u"mnFile", 5, u"この画面を終了(&X)", u"mnJb", 0, "Ctrl+F9"},
    {u"mnWin", 0, u"表示(&V)", nullptr},
    {u"mnView", 4, u"画面設定保存(&S)", u"mnWin", 0, "Ctrl+F8"},
    {u"mnWin", 1, u"ｳｨﾝﾄﾞｳ(&W)", nullptr},
    {u"mnWin", 2, u"ﾍﾙﾌﾟ(&H)", nullptr},
};

// Ties menu names to group numbers: mnFile entry 1 arrives as command(2, 1), the save.
const windows::CommandGroup kFe00CommandGroups[] = {{u"mnFile", 2}, {u"mnView", 7}, {u"mnWin", 8}};

// Group and index must match the menu above: F8 leads to group 2, index 1, the same entry that
// shows F8 there.
const windows::KeyBinding kFe00Keys[] = {
    {u"F1", 8, 2, u"ﾍﾙﾌﾟ"}, {u"F6", 2, 0, u"取消"}, {u"F8", 2, 1, u"更新"}, {u"C9", 2, 5, u"終了"}};

// "0.1" names indexes 0 and 1 of group 2, undo and save, which switch together.
const windows::MenuStateCall kFe00Unchanged[] = {{2, u"0.1", false}};
const windows::MenuStateCall kFe00Edited[] = {{2, u"0.1", true}};

const QString kFe00GridPane = QStringLiteral("pSho");
// The caption column fits the longest caption; the grid pane's width while no layout is stored.
constexpr double kFe00CaptionWidth = 14;
constexpr double kFe00DesignGridWidth = 6000;


}  // namespace

// Builds the grid and the help text side by side in one horizontal splitter, with the key bar in
// the same splitter. The two dialog hooks get working defaults here; no settings are read until
// Form_Load.
Fe00::Fe00(QWidget *parent)
    : ListWindow(QStringLiteral("Fe00"), kFe00Menus, kFe00CommandGroups,
                 {.exit = 5, .windowList = 1, .help = 2, .saveLayout = 4}, parent)
{
    m_vSho = new platform::spread::SpreadGrid;
    m_vSho->setObjectName(QStringLiteral("vSho"));
    m_vSho->setEvents(this);
    m_help = new QTextBrowser;
    m_help->setObjectName(QStringLiteral("RichTextBox1"));
    m_help->setReadOnly(true);
    m_help->setOpenLinks(false);
    QSplitter *rows = m_splitter->addSplitter(Qt::Horizontal);
    m_splitter->addPane(kFe00GridPane, m_vSho, rows);
    m_splitter->addPane(QStringLiteral("pHlp"), m_help, rows);
    rows->setStretchFactor(1, 1);
    addKeyBarPane(rows);
    // Moves made during set-up are ignored, because jb初期 runs busy and fits the column itself as
    // its last step.
    connect(rows, &QSplitter::splitterMoved, this, [this] {
        if (Sys::bRun && !Sys::bBusy)
            spSize();
    });

    // The dialog answers through its argument; pickColour takes a negative result as cancelled.
    chooseColour = [](std::int32_t preset) {
        Sys::syClrDlg(preset);
        return preset;
    };
    // Works in two stages: syLkUp settles the kind of look-up for the key, and any result but 1
    // means there is nothing to pick from; syCnLkUp then shows the list at the cell's position.
    // The value taken is answer(0, 1), hence the check for at least one entry in the first
    // dimension and two in the second.
    chooseValue = [this](const QString &key, const QString &value, QString &sql) -> std::optional<QString> {
        shell::FieldLookups &lookups = shell::fieldLookups();
        QString entered = value;
        std::int16_t kind = 0;
        bool forceList = true, multiple = false;
        if (lookups.syLkUp(QString(), key, entered, kind, sql, forceList, multiple) != 1)
            return std::nullopt;
        int top = 0, left = 0, height = 0;
        m_spr.GtCllPs(top, left, height);
        std::int32_t y = top, x = left, h = height;
        data::Array2D answer;
        if (!lookups.syCnLkUp(y, x, h, kind, answer) || answer.count1() < 1 || answer.count2() < 2)
            return std::nullopt;
        return core::CStr(answer(0, 1));
    };
}

// Unloading belongs in this destructor: once the base destructor runs, Fe00's members are gone and
// virtual calls no longer reach its overrides.
Fe00::~Fe00()
{
    unload();
}

void Fe00::Form_Load()
{
    jb初期();
}

// Once the settings are cleared, rowOf answers 0 and settingAt null for whatever is asked. The
// controller goes last.
void Fe00::Form_Unload()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Unload"));
    step([&] { m_keyBar->cOff(); });
    // The settings as saved apply again, whatever was left unsaved.
    step([&] { zClt::instance().P_StDt(); });
    step([&] { shell::fieldLookups().syUnldLk(); });
    m_settings.clear();
    m_controller.release();
}

// Handles group 2 only. Index 5, the exit, falls to the default because the constructor gave that
// entry to ListWindow.
void Fe00::command(int group, int index)
{
    if (group != 2)
        return;
    switch (index) {
    case 0: jb編集取消(); break;
    case 1: jb更新(); break;
    case 3: core::yIni::instance().W_ExpFd(Sys::sUsrFld); break;
    default: break;
    }
}

// Mode 4 is the edited state; any other mode gets the unchanged set.
std::span<const windows::MenuStateCall> Fe00::dataStateCalls(int iMode) const
{
    if (iMode == 4)
        return kFe00Edited;
    return kFe00Unchanged;
}

// 0 can stand for "not shown" because row 1 is the hidden design row and settings are placed from
// row 2 on. Case is ignored in the key.
int Fe00::rowOf(const QString &key) const
{
    for (const Setting &setting : m_settings) {
        if (setting.key.compare(key, Qt::CaseInsensitive) == 0)
            return setting.row;
    }
    return 0;
}

// Reads the keys and headings, then the settings, and lays out the rows before the stored pane
// width is applied and the value column fitted to it. m_loaded is set only after the rows exist,
// so earlier resize events do not fit the column.
void Fe00::jb初期()
{
    Sys::BusyScope busy;
    core::StepRunner step(m_reporter, QStringLiteral("jb初期"));
    m_installation = Sys::sActJob == u"運用設定";
    QString keys;
    // The controller fills both strings, but the installation mode uses only the headings; its
    // keys come from the table's columns.
    step([&] { controller().SetUsr(keys, m_headings); });
    step([&] {
        m_spr.cOn(m_vSho, 1);
        m_vSho->setMaxCols(2);
        m_vSho->setColWidth(1, kFe00CaptionWidth);
        // A setting's caption and its value: the grid's own letters mean nothing to a user.
        m_vSho->setColumnHeader(1, QStringLiteral("項目"));
        m_vSho->setColumnHeader(2, QStringLiteral("設定値"));
    });
    step([&] {
        QFile file(Sys::sApFld + (m_installation ? QStringLiteral("運用設定") : QStringLiteral("環境設定")) +
                   QStringLiteral(".html"));
        // A help file that cannot be opened leaves the help text blank.
        m_help->setHtml(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
    });
    std::vector<Setting> settings;
    if (m_installation) {
        if (!readSettings(settings))
            return;
    } else {
        step([&] {
            data::Array2D values;
            zClt::instance().P_GtAry(values, keys);
            // Each entry holds the key at 0 and the value at 1; the grid row and the shown text
            // are filled in when the rows are laid out.
            for (int i = 0; i < values.count2(); ++i)
                settings.push_back({core::CStr(values(0, i)), values(1, i), 0, QString()});
        });
    }

    step([&] {
        grids::zSpr::NoEvents quiet(m_spr);
        // Room for the worst case, a heading before every setting plus the design row: 10 settings
        // give 21 rows. The surplus is cut once the real count is known.
        m_spr.setMxRws(std::int32_t(settings.size() * 2 + 1));
        // Everything starts locked; addHeadingRow unlocks its own row so that the check box can be
        // used.
        m_vSho->setLocked(Block(), true);
        // Row 1 is the design the heading rows copy: a check box across both columns.
        m_vSho->addSpan(1, 1, 2, 1);
        CellStyle heading;
        heading.type = CellType::CheckBox;
        heading.bold = true;
        heading.back = 0xE0E0E0;
        m_vSho->setStyle({1, 1, 2, 1}, heading);
        m_vSho->setRowHidden(1, true);
    });
    m_settings = std::move(settings);
    m_colourRows.clear();
    // With a heading before the first of two settings, the heading takes row 2 and the settings
    // rows 3 and 4; row ends at 5, so the grid is cut to 4 rows.
    int row = 2;
    for (Setting &setting : m_settings) {
        if (const std::optional<QString> heading = fe00::headingBefore(m_headings, setting.key)) {
            step([&] { addHeadingRow(row, *heading); });
            ++row;
        }
        // The row must be set before addSettingRow, which reads it from the setting.
        setting.row = row++;
        step([&] { addSettingRow(setting); });
    }
    step([&] { m_spr.setMxRws(row - 1); });
    step([&] { Sys::syFmMove(*this); });
    step([&] { fn位置(0); });
    step([&] { setUpKeys(kFe00Keys); });
    m_loaded = true;
    // prEdtMode does nothing when the state is already the one asked for; forgetting the state
    // first makes the call below take effect.
    forgetDataState(-1);
    prEdtMode(1);
    step([&] { spSize(); });
}

// The installation row, less the columns the application keeps to itself and the system columns.
bool Fe00::readSettings(std::vector<Setting> &settings)
{
    // The hook answers through its argument: "a,b" makes the list start "a,b,no管理,upsize_ts,".
    Usr::HookArguments locked{core::Variant(QString())};
    Usr::usHook(QStringLiteral("GtUnyLckFd"), locked);
    const QString leaveOut = core::CStr(locked[0]) + QStringLiteral(",no管理,upsize_ts,") + Sys::sCol更新;
    data::Array2D values;
    bool ok = false;
    zSvr::instance().R_FdVL(QStringLiteral("Select * From ka管理"), values, ok, leaveOut);
    if (!ok)
        return false;
    for (int i = 0; i < values.count2(); ++i)
        settings.push_back({core::CStr(values(0, i)), values(1, i), 0, QString()});
    return true;
}

// Copies the look of design row 1 and then shows the row explicitly, since row 1 is hidden. The
// text "1" ticks the box, so a group starts unfolded, in line with foldGroup showing rows for a
// non-zero state.
void Fe00::addHeadingRow(int row, const QString &heading)
{
    grids::zSpr::NoEvents quiet(m_spr);
    m_vSho->addSpan(1, row, 2, 1);
    m_spr.DsgnCpy(1, 1, 2, 1, 1, row);
    m_vSho->setRowHidden(row, false);
    m_vSho->setText(1, row, QStringLiteral("1"));
    m_vSho->setLocked({1, row, 2, row}, false);
    m_spr.StChckTxt(1, row, heading);
}

void Fe00::addSettingRow(Setting &setting)
{
    grids::zSpr::NoEvents quiet(m_spr);
    // Colour rows are noted in m_colourRows, which isColourRow searches, and return early: their
    // shown text stays empty because the cell carries a colour and no editable value.
    if (fe00::colourKind(setting.key) != fe00::ColourKind::None) {
        m_colourRows.push_back(setting.row);
        m_vSho->setText(1, setting.row, fe00::colourCaption(setting.key));
        bStCllClr(setting.row, setting.key, setting.value);
        return;
    }
    fe00::RowRule rule = fe00::rowRule(setting.key, Sys::bPfx);
    // Label and format from usFdLbl replace those of the rule only when not empty, so the rule's
    // own remain as the fallback.
    if (rule.asked) {
        QString field = setting.key, label, format;
        Usr::usFdLbl(field, label, format, QStringLiteral("任意"));
        if (!label.isEmpty())
            rule.caption = label;
        if (!format.isEmpty())
            rule.format = format;
    }
    QString format = rule.format;
    m_spr.StRwTYp(setting.row, rule.caption, setting.key, format, QStringLiteral("任意"));
    // Keeps the first accepted text, which Change puts back when a typed value is refused.
    setting.shown = fe00::shownText(setting.value);
    m_vSho->setText(2, setting.row, setting.shown);
}

// A colour row shows its colour: as the background of a background key, as the text colour of
// "      " and the key's last two characters on white for a text key.
void Fe00::bStCllClr(int row, const QString &key, const core::Variant &value)
{
    grids::zSpr::NoEvents quiet(m_spr);
    // A missing value is kept apart from a stored 0: shownColour gets nullopt and decides, where
    // Val would have made it black.
    const std::optional<double> stored =
        value.isNull() || value.isEmpty() ? std::nullopt : std::optional<double>(core::Val(core::CStr(value)));
    const platform::spread::Color colour = fe00::shownColour(key, stored);
    m_vSho->setText(2, row, fe00::colourCellText(key));
    if (fe00::colourKind(key) == fe00::ColourKind::Background) {
        m_vSho->setBackColor(2, row, colour);
        m_vSho->setForeColor(2, row, 0);
    } else {
        m_vSho->setBackColor(2, row, fe00::kWhite);
        m_vSho->setForeColor(2, row, colour);
    }
}

// Reads the colour from the grid, so a colour picked but not yet saved counts. The 0 for a row
// without a setting is also black, so callers that must tell them apart check the row first, as
// pickColour does.
platform::spread::Color Fe00::colourOf(int row) const
{
    const Setting *setting = nullptr;
    for (const Setting &one : m_settings) {
        if (one.row == row)
            setting = &one;
    }
    if (!setting)
        return 0;
    return fe00::colourKind(setting->key) == fe00::ColourKind::Background ? m_vSho->backColor(2, row)
                                                                           : m_vSho->foreColor(2, row);
}

// The layout holds one number: the grid pane's width.
void Fe00::fn位置(int iJb)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn位置"));
    zClt &clt = zClt::instance();
    if (iJb == 1) {
        core::WriteFailure refused;
        bool stored = false;
        step([&] {
            // A width of 4500 is stored as "4500|"; the reading below takes the part before the
            // first bar.
            const QString text = QString::number(Sys::syPnGS(kFe00GridPane + QStringLiteral("/W"))) + u'|';
            stored = clt.M_StWd(text, QString(), &refused);
        });
        services::sayStored(services::kLayoutSetting, stored, refused);
        return;
    }
    step([&] { Sys::syPnIni(); });
    QString stored;
    step([&] { stored = clt.MsGtWd(); });
    const double width = stored.isEmpty() ? kFe00DesignGridWidth : core::Val(stored.section(u'|', 0, 0));
    step([&] { Sys::syPnSS(kFe00GridPane + QStringLiteral("/W"), width, false); });
}

void Fe00::resizeEvent(QResizeEvent *event)
{
    ListWindow::resizeEvent(event);
    // Before loading ends, or while busy, the resize is left to the spSize call that closes jb初期.
    if (m_loaded && Sys::bRun && !Sys::bBusy)
        spSize();
}

// The value column takes the grid pane's width less the caption column.
void Fe00::spSize()
{
    core::StepRunner step(m_reporter, QStringLiteral("spSize"));
    step([&] {
        const double pane = Sys::syPnGS(kFe00GridPane + QStringLiteral("/W"));
        // Turns twips into pixels and then into column-width units. At 15 twips a pixel, a pane of
        // 6000 gives 5680 / 15 / 8 = 47.3, less the caption's 14 leaves 33.3. A pane too narrow
        // for a positive result keeps the column as it was.
        const double width = (pane - 320) / platform::win::pixelsToTwips(1, this) / 8 - m_vSho->colWidth(1);
        if (width > 0)
            m_vSho->setColWidth(2, width);
    });
}

}  // namespace admin
