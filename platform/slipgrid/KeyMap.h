// The grid's movement keys, set by the engine as key strings in the style the platform's
// key-sending used: "{ENTER}", "+{ENTER}" (Shift), "^" Ctrl, "%" Alt, "{Down}", "+{UP}", a
// single character, or "~" for Enter. Names ignore case; "" disables a key, and so does a
// string that names no key (validKey tells them apart).
#pragma once

#include <QKeyCombination>
#include <QString>

#include <optional>

class QKeyEvent;

namespace platform::slipgrid {

// Nullopt for "" and for a string that names no key.
std::optional<QKeyCombination> parseKeyString(const QString &text);
bool validKeyString(const QString &text);
// The key of an event as the map compares it: Enter and Return are one key, Backtab is
// Shift+Tab, and only Shift, Ctrl and Alt count.
QKeyCombination normalisedKey(const QKeyEvent &event);
// The Windows virtual-key code that KeyDown reports for a key; 0 when there is none.
int virtualKeyOf(Qt::Key key);

class KeyMap {
public:
    enum Move { NextCell, PrevCell, NextRow, PrevRow };

    QString NextCellKey() const { return m_text[NextCell]; }
    QString PrevCellKey() const { return m_text[PrevCell]; }
    QString NextRowKey() const { return m_text[NextRow]; }
    QString PrevRowKey() const { return m_text[PrevRow]; }
    void setNextCellKey(const QString &text) { set(NextCell, text); }
    void setPrevCellKey(const QString &text) { set(PrevCell, text); }
    void setNextRowKey(const QString &text) { set(NextRow, text); }
    void setPrevRowKey(const QString &text) { set(PrevRow, text); }

    // The move the key gives, if any; cell moves are tried before row moves.
    std::optional<Move> moveOf(QKeyCombination key) const;

private:
    void set(Move move, const QString &text);

    QString m_text[4];
    std::optional<QKeyCombination> m_key[4];
};

}  // namespace platform::slipgrid
