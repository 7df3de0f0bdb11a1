// Text in the Windows Japanese code page (932), which the program's settings, label, map and
// export files use. It is wider than strict Shift_JIS: "①", "∥", "～", "－" and "髙" must
// round-trip, so the conversion goes through Qt's "windows-31j" codec.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace core::cp932 {

// The program's one CP932 encoder. A character the code page holds only as a look-alike (the
// wave dash "〜", the minus sign "−", the em dash "—", the yen sign "¥" …) takes that form, as
// Windows writes it; a character with no form at all becomes "?", as the platform writes it.
QByteArray encode(const QString &text);
// The same, with `missing` written for a character that has no form at all and `lacked` set
// when one was met.
QByteArray encode(const QString &text, const QByteArray &missing, bool *lacked);
// The text is written in bytes that strict Shift_JIS readers take too: JIS X 0201 and JIS X
// 0208 (a single character also through its look-alike). The code page's NEC and IBM
// extensions ("①", "髙", "﨑") and characters without a form are not.
bool isShiftJis(QStringView text);
// ok is false when the bytes are not valid CP932; the bad bytes decode to U+FFFD.
QString decode(const QByteArray &bytes, bool *ok = nullptr);
// The text can be written in CP932 without loss.
bool canEncode(const QString &text);
// The length in bytes (half-width characters count 1, full-width 2): the width that fixed
// columns and entry limits measure.
qsizetype byteLength(const QString &text);

}  // namespace core::cp932
