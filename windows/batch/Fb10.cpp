// The batch-run window: its menus and keys, the opening that reads every record of the job's
// statement, the dispatch, the log and the stored layout. The run is the controller's; the window
// only starts it inside the busy state that fnMenu holds.
#include "windows/batch/Fb10.h"

#include "windows/frame/LayoutText.h"

#include "grids/uKoh.h"

#include "shell/Layout.h"
#include "shell/PaneSplitter.h"
#include "shell/Panes.h"
#include "shell/uFky.h"

#include "services/StoredNotice.h"

#include "data/zClt.h"

#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>

namespace windows {
namespace {

const MenuItemDesign kFb10Menus[] = {
    {u"jbMain", 0, u"業務(&S)", nullptr},
    {u"mnJb", 0, u"操作(&F)", nullptr},
    {u"mnFile", 0, u"表を印刷(&P)", u"mnJb", 0, "F5"},
    {u"mnFile", 1, u"ｸﾘｯﾌﾟﾎﾞ-ﾄﾞ(&C)", u"mnJb", 0, "F2"},
    {u"mnFile", 3, u"-", u"mnJb", 0},
    {u"mnFile", 4, u"この画面を終了(&X)", u"mnJb", 0, "Ctrl+F9"},
    {u"mnJb", 3, u"ﾃﾞｰﾀｰ(&D)", nullptr},
    {u"mnSelc", 0, u"抽出(&S)", u"mnJb", 3},
    {u"mnSelc", 1, u"実行(&R)", u"mnJb", 3},
    {u"mnJb", 4, u"ﾂｰﾙ(&T)", nullptr},
    {u"mnLocal", 0, u"?", u"mnJb", 4},
    {u"mnWin", 0, u"表示(&V)", nullptr},
    {u"mnView", 4, u"候補表の固定列(&F)", u"mnWin", 0},
    {u"mnView", 5, u"画面設定保存(&S)", u"mnWin", 0, "Ctrl+F8"},
    {u"mnWin", 1, u"ｳｨﾝﾄﾞｳ(&W)", nullptr},
    {u"mnWin", 2, u"ﾍﾙﾌﾟ(&H)", nullptr},
};

const CommandGroup kFb10CommandGroups[] = {{u"mnJb", 1},    {u"mnFile", 2}, {u"mnSelc", 5},
                                           {u"mnLocal", 6}, {u"mnView", 7}, {u"mnWin", 8}};

const KeyBinding kFb10Keys[] = {
    {u"F1", 8, 2, u"ﾍﾙﾌﾟ"},   {u"F4", 5, 0, u"抽出"},   {u"F5", 2, 0, u"表印刷"}, {u"F6", 5, 1, u"実行"},
    {u"C4", 7, 4, u"固定列"}, {u"C8", 7, 5, u"位置保存"}, {u"C9", 2, 4, u"終了"},
};

const QString kFb10ListHeight = QStringLiteral("pKoh/H");
// The list's design height, in twips, while no layout is stored.
constexpr double kFb10DesignListHeight = 6945;
// Past this many lines the log starts again.
constexpr int kFb10LogLines = 100;

}  // namespace

Fb10::Fb10(QWidget *parent)
    : ListWindow(QStringLiteral("Fb10"), kFb10Menus, kFb10CommandGroups,
                 {.exit = 4, .windowList = 1, .help = 2, .saveLayout = 5}, parent)
{
    buildViews();
}

Fb10::~Fb10()
{
    unload();
}

void Fb10::buildViews()
{
    m_list = new grids::uKoh(this);
    // The run works through every record of the list, so the list shows every one.
    m_list->setReadsEveryRow(true);
    m_log = new QListWidget(this);
    m_log->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 10));
    // One line of one font each: a message of a hundred thousand lines is placed without
    // measuring every line.
    m_log->setUniformItemSizes(true);
    m_log->addItem(QStringLiteral(" "));
    m_splitter->addPane(QStringLiteral("pKoh"), m_list);
    m_splitter->addPane(QStringLiteral("pLst"), m_log);
    addKeyBarPane(m_list);
}

void Fb10::Form_Load()
{
    core::StepRunner step(m_reporter, QStringLiteral("fn初期"));
    step([&] { setUpKeys(kFb10Keys); });
    QString sSQ, sLc;
    step([&] { controller().SetUsr(sSQ, sLc); });
    step([&] { fillLocalTools(sLc, menuItem(QStringLiteral("mnJb"), 4)); });
    step([&] { m_list->cOn(sSQ); });
    step([&] { Sys::syFmMove(*this); });
    step([&] { fn位置(0); });
    step([&] { m_list->dbSLC(QString()); });
}

void Fb10::Form_Unload()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Unload"));
    step([&] { m_list->cOff(); });
    step([&] { m_keyBar->cOff(); });
    m_controller.release();
}

void Fb10::command(int group, int index)
{
    switch (group * 100 + index) {
    case 200: listCommand(QStringLiteral("印刷")); break;
    case 201: {
        QString code = QStringLiteral("Fb");
        listCommand(QStringLiteral("貼付"), &code);
        break;
    }
    case 500: m_list->dbSLC(QString()); break;
    case 501: controller().RetDt(); break;
    case 704: listCommand(QStringLiteral("固定列")); break;
    default: break;
    }
}

void Fb10::listCommand(const QString &word, QString *code)
{
    m_list->spAct(word, code);
}

// No data state enables anything here.
std::span<const MenuStateCall> Fb10::dataStateCalls(int) const
{
    return {};
}

void Fb10::LstMsg(const QString &sMsg)
{
    if (m_log->count() > kFb10LogLines)
        m_log->clear();
    // A message is shown whole, however many lines it holds; the next message starts the log again.
    m_log->addItems(sMsg.split(u'/'));
    m_log->setCurrentRow(m_log->count() - 1);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The stored fields, in order: the list's height, its column widths, its frozen columns. The
// re-size after the main window changed styles the splitter as the restore does.
void Fb10::fn位置(int iJb)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn位置"));
    if (iJb == 1) {
        LayoutWriter text;
        step([&] { text.add(Sys::syPnGS(kFb10ListHeight)); });
        step([&] { text.add(m_list->CoLsWd()); });
        step([&] { text.add(m_list->ColsFrzn()); });
        core::WriteFailure refused;
        bool stored = false;
        step([&] { stored = zClt::instance().M_StWd(text.text(), QString(), &refused); });
        services::sayStored(services::kLayoutSetting, stored, refused);
        return;
    }
    step([&] { Sys::syPnIni(); });
    if (iJb == 0) {
        QString stored;
        step([&] { stored = zClt::instance().MsGtWd(); });
        if (!stored.isEmpty()) {
            LayoutReader fields(stored);
            const float height = fields.number();
            step([&] { Sys::syPnSS(kFb10ListHeight, height, false); });
            step([&] { m_list->setCoLsWd(fields.field()); });
            step([&] { m_list->setColsFrzn(std::int32_t(fields.restAsNumber())); });
        } else {
            step([&] { Sys::syPnSS(kFb10ListHeight, kFb10DesignListHeight, false); });
        }
    }
    step([&] { m_list->StSize(); });
    step([&] { m_keyBar->StSize(); });
}

}  // namespace windows
