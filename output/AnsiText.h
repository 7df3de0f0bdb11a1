// Text in the Japanese ANSI code page (CP932) as the companion programs exchange it: through the
// program's one encoder, so that "〜", "−", "—" and "¥" take the code page's forms as Windows
// writes them; a character with no form at all becomes "〓" (and the caller warns). Fixed
// fields are cut without splitting a double-byte character.
#pragma once

#include <QByteArray>
#include <QString>

namespace output::ansi {

// Trimmed as the platform trims: half-width blanks only, not tabs or full-width spaces.
QString trimBlanks(const QString &text);
// lacked is set when a character had no CP932 form at all.
QByteArray encode(const QString &text, bool *lacked = nullptr);
// The text in a field of `width` bytes: cut at the width, never inside a double-byte character,
// padded with blanks.
QByteArray field(const QString &text, int width, bool *lacked = nullptr);
// A field read back: decoded, trimmed of blanks, cut before its first NUL, trimmed again.
QString readField(const QByteArray &bytes);
// Writes the text as the whole file (core/WholeFile); false when that failed, the earlier file
// as it was and `error` the message naming the file and the reason. A character the code page
// lacks is written "〓" with a warning on the status panel.
bool writeFile(const QString &path, const QString &text, QString *error = nullptr);
// The whole file decoded; nullopt-like empty text with ok false when it cannot be read.
QString readFile(const QString &path, bool *ok = nullptr);
// Warns on the status panel that characters were replaced.
void warnLacked();

}  // namespace output::ansi
