/*
 * Supplies the parts the key bar tests share: a registered control library, a host window with
 * menus, and readers for the state of the control. The library has to be registered before a bar
 * can create its control from it. The host records the commands the bar sends to fnMenu and the
 * keys that reach its edit field. The fixture fills the host with menus and then connects the bar,
 * after which keyItem and activeKeySet read the control through its COM interfaces.
 */
#include "tests/shell/KeyBarFixture.h"

#include "keybar/IFkey.h"
#include "platform/com/ClassRegistry.h"

#include "tests/support/TestPaths.h"
#include "tests/support/Waits.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>

namespace keybar_testing {

using namespace com;
using namespace keybar;

// The old value is taken in the initializer list, before the body overwrites it, and the folder is
// redirected before registering, so the registration does not use the user's own configuration. A
// constructor cannot hold an ASSERT, hence the EXPECT.
RegisteredLibrary::RegisteredLibrary() : m_savedConfigHome(qgetenv("XDG_CONFIG_HOME"))
{
    qputenv("XDG_CONFIG_HOME", m_configHome.path().toLocal8Bit());
    EXPECT_EQ(ClassRegistry::registerServer(testing_support::buildPath(QStringLiteral("bin/libPellor10.so"))), S_OK);
}

RegisteredLibrary::~RegisteredLibrary()
{
    qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
}

// The bar and the edit field are children of the host, so Qt deletes them with it. The event
// filter lets the host see keys on their way to the field.
FakeHost::FakeHost(const QString &name, QWidget *parent)
    : QWidget(parent), bar(new shell::uFky(this)), edit(new QLineEdit(this))
{
    setObjectName(name);
    edit->setGeometry(10, 10, 200, 24);
    edit->installEventFilter(this);
}

// A caption of "-" adds a separator, which takes an index like any other entry, so the indexes
// match the places in the list.
void FakeHost::addMenu(const QString &name, const QStringList &captions)
{
    auto *menu = new QMenu(name, this);
    auto *array = new shell::MenuArray(menu, this);
    for (const QString &caption : captions)
        array->append(caption == QStringLiteral("-") ? menu->addSeparator() : menu->addAction(caption));
    m_menus.insert(name, array);
}

// An unknown menu name gives nullptr, as the lookup returns a null pointer for it.
QAction *FakeHost::menuItem(const QString &name, int index) const
{
    const shell::MenuArray *array = m_menus.value(name);
    return array ? array->item(index) : nullptr;
}

// The command is recorded before the test's own function runs, so that function already finds it
// in the list.
void FakeHost::fnMenu(int group, int index)
{
    commands.emplace_back(group, index);
    if (during)
        during();
}

shell::MenuArray *FakeHost::menuArray(const QString &name) const
{
    return m_menus.value(name);
}

// Notes the key without its modifiers and passes the event on, so the field still gets it.
bool FakeHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit && event->type() == QEvent::KeyPress)
        keysSeen << QKeySequence(static_cast<QKeyEvent *>(event)->key()).toString();
    return QWidget::eventFilter(watched, event);
}

// The bar takes the foot: a strip of keys over a status panel.
void FakeHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    bar->setGeometry(0, height() - 36, width(), 36);
}

// Gives nullopt at the first step that fails: no control, an unknown key set or an unknown key.
// The order of the conditions matters, as each uses the interface fetched by the one before.
std::optional<KeyItem> keyItem(const shell::uFky &view, const QString &keySet, const QString &key)
{
    IFkey *control = view.control();
    ComPtr<IFkKeySets> sets;
    ComPtr<IFkKeySet> set;
    ComPtr<IFkKeyItem> item;
    if (!control || failed(control->get_KeySets(sets.put())) || failed(sets->get_Item(Variant::string(keySet), set.put()))
        || failed(set->get_FKeyItems(Variant::string(key), item.put())))
        return std::nullopt;
    KeyItem state;
    VariantBool enabled = VariantFalse;
    item->get_Caption(&state.caption);
    item->get_ToolTipText(&state.toolTip);
    item->get_Enabled(&enabled);
    // Compared with VariantFalse because COM's true is -1 and not 1.
    state.enabled = enabled != VariantFalse;
    return state;
}

// The active set arrives as an object in a variant and is asked for its key set interface. Without
// a control or an active set the result is an empty string.
QString activeKeySet(const shell::uFky &view)
{
    Variant active;
    QString key;
    if (view.control() && succeeded(view.control()->get_ActiveKeySet(&active))) {
        if (ComPtr<IFkKeySet> set = queryInterface<IFkKeySet>(active.unknownValue()))
            set->get_Key(&key);
    }
    return key;
}

// Both groups have entries 0 to 11. arg() fills both places of %1, so entry 3 of the first reads
// "ﾒﾆｭｰ3(&3)". Entries 2, 3 and 5 of the second are then replaced by one with a letter, one
// without a shortcut and a separator.
void addMenus(FakeHost &host)
{
    QStringList groupOne;
    QStringList groupTwo;
    for (int i = 0; i < 12; ++i) {
        groupOne << QStringLiteral("ﾒﾆｭｰ%1(&%1)").arg(i);
        groupTwo << QStringLiteral("項目%1(&%1)").arg(i);
    }
    groupTwo[2] = QStringLiteral("表を印刷(&P)");
    groupTwo[3] = QStringLiteral("終了");
    groupTwo[5] = QStringLiteral("-");
    host.addMenu(QStringLiteral("mnJb"), groupOne);
    host.addMenu(QStringLiteral("mnFile"), groupTwo);
    host.addMenu(QStringLiteral("mnWin"), {QStringLiteral("表示(&V)"), QStringLiteral("ｳｨﾝﾄﾞｳ(&W)"),
                                           QStringLiteral("ﾍﾙﾌﾟ(&H)"), QStringLiteral("閉じる(&C)")});
}

void showActive(QWidget &window, QWidget &focus)
{
    window.show();
    window.activateWindow();
    // Waits for the window to become active before setting the focus, as a widget in an inactive
    // window does not receive it yet.
    EXPECT_TRUE(testing_support::windowActive(&window));
    focus.setFocus();
}

// The menus are added and the size is set before cOn connects the bar, so it finds a complete
// host.
KeyBarTest::KeyBarTest()
{
    addMenus(host);
    host.resize(800, 300);
    host.bar->cOn(&host);
}

}  // namespace keybar_testing
