// The bulk-registration window: its menus and keys, the opening that asks the controller for the
// label, the run inside the busy state with the two commands off, and the placing of the
// controls. Whatever the run does, the commands come back on and the busy state ends.
#include "windows/batch/Fb00.h"

#include "shell/PaneSplitter.h"
#include "shell/TwipsGeometry.h"
#include "shell/Layout.h"
#include "shell/uFky.h"

#include "core/Busy.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace windows {
namespace {

const MenuItemDesign kFb00Menus[] = {
    {u"jbMain", 0, u"業務(&S)", nullptr},
    {u"mnJb", 0, u"操作(&F)", nullptr},
    {u"mnFile", 0, u"一括登録", u"mnJb", 0, "F8"},
    {u"mnFile", 1, u"-", u"mnJb", 0},
    {u"mnFile", 2, u"この画面を終了(&X)", u"mnJb", 0, "Ctrl+F9"},
    {u"mnWin", 1, u"ｳｨﾝﾄﾞｳ(&W)", nullptr},
    {u"mnWin", 2, u"ﾍﾙﾌﾟ(&H)", nullptr},
};

const CommandGroup kFb00CommandGroups[] = {{u"mnFile", 2}, {u"mnWin", 8}};

const KeyBinding kFb00Keys[] = {{u"F1", 8, 2, u"ﾍﾙﾌﾟ"}, {u"F8", 2, 0, u"一括"}, {u"C9", 2, 2, u"終了"}};

// The design sizes, in twips.
constexpr double kFb00ButtonWidth = 1560;
constexpr double kFb00ButtonHeight = 270;
constexpr double kFb00KeyBarHeight = 270;

}  // namespace

Fb00::Fb00(QWidget *parent)
    : ListWindow(QStringLiteral("Fb00"), kFb00Menus, kFb00CommandGroups,
                 {.exit = 2, .windowList = 1, .help = 2, .saveLayout = -1}, parent)
{
    // The window lays its controls out itself.
    m_splitter->hide();
    m_start = new QPushButton(QStringLiteral("Start"), this);
    m_label = new QLabel(this);
    m_label->setAutoFillBackground(true);
    m_label->setStyleSheet(QStringLiteral("background: white"));
    m_label->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 11));
    m_log = new QListWidget(this);
    connect(m_start, &QPushButton::clicked, this, [this] {
        if (!Sys::bBusy)
            fn実行();
    });
}

Fb00::~Fb00()
{
    unload();
}

void Fb00::Form_Load()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Load"));
    step([&] { setUpKeys(kFb00Keys); });
    step([&] { m_label->setText(QStringLiteral("  ■") + controller().sGtLbl()); });
    step([&] { Sys::syFmMove(*this); });
    Form_Resize();
}

void Fb00::Form_Unload()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Unload"));
    step([&] { m_keyBar->cOff(); });
    m_controller.release();
}

void Fb00::command(int group, int index)
{
    if (group == 2 && index == 0)
        fn実行();
}

std::span<const MenuStateCall> Fb00::dataStateCalls(int) const
{
    return {};
}

// "一括登録" and closing stay off while the run goes on; both come back whatever the run did.
void Fb00::fn実行()
{
    Sys::CommandBusyScope busy;
    struct CommandsOff {
        shell::uFky &bar;
        explicit CommandsOff(shell::uFky &keys) : bar(keys) { bar.SetEnb(2, QStringLiteral("0.2"), false); }
        ~CommandsOff() { bar.SetEnb(2, QStringLiteral("0.2"), true); }
    } off(*m_keyBar);
    core::StepRunner step(m_reporter, QStringLiteral("fn実行"));
    step([&] { controller().dtRet(); });
}

void Fb00::resizeEvent(QResizeEvent *event)
{
    ListWindow::resizeEvent(event);
    Form_Resize();
}

// The button at the top left, the label right of it, the log below and the key bar at the foot.
// A window too low for the log gives it no height.
void Fb00::Form_Resize()
{
    if (!Sys::bRun || isMinimized())
        return;
    const QRect inner = shell::geometryTwips(*this);
    const double width = inner.width();
    const double height = std::max(0.0, inner.height() - kFb00KeyBarHeight);
    shell::setGeometryTwips(*m_start, 0, 0, kFb00ButtonWidth, kFb00ButtonHeight);
    shell::setGeometryTwips(*m_label, kFb00ButtonWidth, 0, std::max(0.0, width - kFb00ButtonWidth), kFb00ButtonHeight);
    shell::setGeometryTwips(*m_log, 0, kFb00ButtonHeight, width, std::max(0.0, height - kFb00ButtonHeight));
    shell::setGeometryTwips(*m_keyBar, 0, height, width, kFb00KeyBarHeight);
    m_keyBar->StSize();
}

}  // namespace windows
