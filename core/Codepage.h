// Text in the Windows Japanese code page (932), which the program's settings, label, map and
// export files use. It is wider than strict Shift_JIS: "①", "∥", "～", "－" and "髙" must
// round-trip, so the conversion goes through Qt's "windows-31j" codec.
#pragma once

#include <QByteArray>
#include <QString>

namespace core::cp932 {

// Characters with no CP932 form become "?", as the platform writes them.
QByteArray encode(const QString &text);
// ok is false when the bytes are not valid CP932; the bad bytes decode to U+FFFD.
QString decode(const QByteArray &bytes, bool *ok = nullptr);
// The text can be written in CP932 without loss.
bool canEncode(const QString &text);
// The length in bytes (half-width characters count 1, full-width 2): the width that fixed
// columns and entry limits measure.
qsizetype byteLength(const QString &text);

}  // namespace core::cp932
