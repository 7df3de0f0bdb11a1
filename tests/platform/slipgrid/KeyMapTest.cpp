/*
 * Pins the text form of keys and what is made of it: parsing a key string into a Qt key
 * combination, matching a key event to a cursor move, and giving the Windows code of a Qt key. The
 * matching test ties the first two together, since the map is filled with strings but asked with
 * events. No grid or window is created.
 */
#include "SlipFixtures.h"

#include "platform/slipgrid/KeyMap.h"

namespace slipgridtest {
namespace {

using namespace platform::slipgrid;

TEST(KeyMap, ParsesKeyStringsWithoutRegardToCase)
{
    struct Case {
        QString text;
        std::optional<QKeyCombination> key;
    };
    // A leading +, ^ or % means Shift, Ctrl or Alt, so "%+{tab}" is Alt+Shift+Tab, but a + with
    // nothing after it is the plus key itself.
    const std::vector<Case> cases = {
        {u"{ENTER}"_s, QKeyCombination(Qt::Key_Return)},
        {u"{enter}"_s, QKeyCombination(Qt::Key_Return)},
        {u"~"_s, QKeyCombination(Qt::Key_Return)},
        {u"+{ENTER}"_s, QKeyCombination(Qt::ShiftModifier, Qt::Key_Return)},
        {u"{Down}"_s, QKeyCombination(Qt::Key_Down)},
        {u"+{UP}"_s, QKeyCombination(Qt::ShiftModifier, Qt::Key_Up)},
        {u"+{Down}"_s, QKeyCombination(Qt::ShiftModifier, Qt::Key_Down)},
        {u"^{F12}"_s, QKeyCombination(Qt::ControlModifier, Qt::Key_F12)},
        {u"%+{tab}"_s, QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Tab)},
        {u"{PGDN}"_s, QKeyCombination(Qt::Key_PageDown)},
        {u"a"_s, QKeyCombination(Qt::Key_A)},
        {u"{+}"_s, QKeyCombination(Qt::Key_Plus)},
        {u"+"_s, QKeyCombination(Qt::Key_Plus)},
        {QString(), std::nullopt},
        {u"{NOSUCHKEY}"_s, std::nullopt},
        {u"{ENTER"_s, std::nullopt},
        {u"ab"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(parseKeyString(c.text), c.key) << c.text.toStdString();
        // Empty text gives no key and is still valid, because it switches a move off;
        // "{NOSUCHKEY}" gives no key and is invalid.
        EXPECT_EQ(validKeyString(c.text), c.text.isEmpty() || c.key.has_value()) << c.text.toStdString();
    }
}

TEST(KeyMap, MatchesEventsAsTheKeyboardSendsThem)
{
    KeyMap map;
    map.setNextCellKey(u"{ENTER}"_s);
    map.setPrevCellKey(u"+{ENTER}"_s);
    map.setNextRowKey(u"+{Down}"_s);
    map.setPrevRowKey(u""_s);
    const auto moveOf = [&map](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return map.moveOf(normalisedKey(QKeyEvent(QEvent::KeyPress, key, modifiers)));
    };
    EXPECT_EQ(moveOf(Qt::Key_Enter, Qt::KeypadModifier), KeyMap::NextCell);  // the keypad's Enter is Enter
    EXPECT_EQ(moveOf(Qt::Key_Return, Qt::ShiftModifier), KeyMap::PrevCell);
    EXPECT_EQ(moveOf(Qt::Key_Down, Qt::ShiftModifier), KeyMap::NextRow);
    // Modifiers must match too: the row key was set as Shift+Down, so plain Down finds no move.
    EXPECT_EQ(moveOf(Qt::Key_Down, Qt::NoModifier), std::nullopt);
    EXPECT_EQ(moveOf(Qt::Key_Up, Qt::ShiftModifier), std::nullopt);  // "" disables
    EXPECT_EQ(map.PrevRowKey(), QString());
}

TEST(KeyMap, ReportsWindowsKeyCodes)
{
    struct Case {
        Qt::Key key;
        int code;
    };
    // Zero is the answer for a key that has no code here, as with Key_yen.
    for (const Case &c : {Case{Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9}, {Qt::Key_F12, 123},
                          {Qt::Key_Home, 36}, {Qt::Key_Left, 37}, {Qt::Key_Down, 40}, {Qt::Key_A, 65}, {Qt::Key_Escape, 27}, {Qt::Key_yen, 0}})
        EXPECT_EQ(virtualKeyOf(c.key), c.code) << c.key;
}

}  // namespace
}  // namespace slipgridtest
