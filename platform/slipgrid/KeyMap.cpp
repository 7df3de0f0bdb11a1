/*
 * Brings key strings and Qt key events to one form, a QKeyCombination, so that moveOf() can match
 * them by plain equality. set() parses the string of a move; an event has to pass through
 * normalisedKey() before it is looked up. virtualKeyOf() separately leads from a Qt key back to a
 * Windows key code.
 */
#include "platform/slipgrid/KeyMap.h"

#include "platform/win/KeyStrokes.h"

#include <QHash>
#include <QKeyEvent>

namespace platform::slipgrid {

using namespace Qt::StringLiterals;

namespace {

// Names match in any case, and several spellings share a key, such as BS, BKSP and BACKSPACE. The
// table is built once, on the first call.
std::optional<Qt::Key> namedKey(const QString &name)
{
    static const QHash<QString, Qt::Key> names = [] {
        QHash<QString, Qt::Key> keys{
            {u"ENTER"_s, Qt::Key_Return}, {u"TAB"_s, Qt::Key_Tab}, {u"UP"_s, Qt::Key_Up}, {u"DOWN"_s, Qt::Key_Down},
            {u"LEFT"_s, Qt::Key_Left}, {u"RIGHT"_s, Qt::Key_Right}, {u"HOME"_s, Qt::Key_Home}, {u"END"_s, Qt::Key_End},
            {u"PGUP"_s, Qt::Key_PageUp}, {u"PGDN"_s, Qt::Key_PageDown}, {u"ESC"_s, Qt::Key_Escape},
            {u"ESCAPE"_s, Qt::Key_Escape}, {u"BS"_s, Qt::Key_Backspace}, {u"BKSP"_s, Qt::Key_Backspace},
            {u"BACKSPACE"_s, Qt::Key_Backspace}, {u"DEL"_s, Qt::Key_Delete}, {u"DELETE"_s, Qt::Key_Delete},
            {u"INS"_s, Qt::Key_Insert}, {u"INSERT"_s, Qt::Key_Insert}, {u"SPACE"_s, Qt::Key_Space}};
        for (int n = 1; n <= 12; ++n)
            keys.insert(u"F"_s + QString::number(n), Qt::Key(Qt::Key_F1 + n - 1));
        return keys;
    }();
    const auto found = names.constFind(name.toUpper());
    if (found == names.constEnd())
        return std::nullopt;
    return *found;
}

}  // namespace

// Reads modifier signs, then exactly one key: "+{TAB}" is Shift with Tab, "^a" Control with A,
// while "ab" is refused.
std::optional<QKeyCombination> parseKeyString(const QString &text)
{
    Qt::KeyboardModifiers modifiers;
    qsizetype at = 0;
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        // A sign counts as a modifier only when something follows it, so "+" alone is the plus key
        // and "^+" is Control with plus.
        if (c == u'+' && at + 1 < text.size())
            modifiers |= Qt::ShiftModifier;
        else if (c == u'^' && at + 1 < text.size())
            modifiers |= Qt::ControlModifier;
        else if (c == u'%' && at + 1 < text.size())
            modifiers |= Qt::AltModifier;
        else
            break;
    }
    const QString rest = text.mid(at);
    if (rest == u"~")
        return QKeyCombination(modifiers, Qt::Key_Return);
    if (rest.size() >= 3 && rest.startsWith(u'{') && rest.endsWith(u'}')) {
        if (const auto key = namedKey(rest.mid(1, rest.size() - 2)))
            return QKeyCombination(modifiers, *key);
        // "{+}" and the like name the character between the braces.
        if (rest.size() == 3)
            return QKeyCombination(modifiers, Qt::Key(rest[1].toUpper().unicode()));
        return std::nullopt;
    }
    // Letters are raised because Qt's key codes use the capitals. The blank is outside the range
    // and has to be written {SPACE}.
    if (rest.size() == 1 && rest[0].unicode() > 0x20 && rest[0].unicode() < 0x7F)
        return QKeyCombination(modifiers, Qt::Key(rest[0].toUpper().unicode()));
    return std::nullopt;
}

// The empty string is valid: it leaves a move without a key.
bool validKeyString(const QString &text) { return text.isEmpty() || parseKeyString(text).has_value(); }

QKeyCombination normalisedKey(const QKeyEvent &event)
{
    // Dropping the other modifiers, the keypad one among them, lets keypad keys equal the parsed
    // ones.
    Qt::KeyboardModifiers modifiers = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    Qt::Key key = Qt::Key(event.key());
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    // Qt reports Shift with Tab as Backtab; as Tab with Shift it matches "+{TAB}".
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        modifiers |= Qt::ShiftModifier;
    }
    return QKeyCombination(modifiers, key);
}

int virtualKeyOf(Qt::Key key)
{
    if (key == Qt::Key_Enter)
        return 0x0D;
    if (key == Qt::Key_Backtab)
        return 0x09;
    // Inverts keyOfVirtualKey() once. Where several codes give the same Qt key the lowest stays; a
    // key without a code yields 0.
    static const QHash<int, int> codes = [] {
        QHash<int, int> table;
        for (int code = 1; code < 256; ++code) {
            const Qt::Key qtKey = platform::win::keyOfVirtualKey(code);
            if (qtKey != Qt::Key_unknown && !table.contains(qtKey))
                table.insert(qtKey, code);
        }
        return table;
    }();
    return codes.value(key, 0);
}

std::optional<KeyMap::Move> KeyMap::moveOf(QKeyCombination key) const
{
    // When two moves share a key, the earlier in this list wins.
    for (const Move move : {NextCell, PrevCell, NextRow, PrevRow}) {
        if (m_key[move] && *m_key[move] == key)
            return move;
    }
    return std::nullopt;
}

void KeyMap::set(Move move, const QString &text)
{
    // The text is kept even when it does not parse; the move then has no key and moveOf() passes
    // over it.
    m_text[move] = text;
    m_key[move] = parseKeyString(text);
}

}  // namespace platform::slipgrid
