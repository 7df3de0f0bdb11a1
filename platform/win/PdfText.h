// The text of the PDF files the program writes. Qt names each glyph in a PDF's text map by the
// lowest code point the font gives that glyph, and the CJK fonts draw a Kangxi radical ("⼭",
// U+2F2D) or a supplement radical ("⻑", U+2ED1) with the glyph of its ideograph ("山", "長"):
// search and copy in a PDF reader then find the radical. The same befalls a few characters of
// the code page whose glyph a look-alike outside it shares ("・" read as U+2027). The maps are
// mended after the file is written, so that every character reads as typed.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform::win::PdfText {

// The PDF with each radical or look-alike of its text maps named as the character it stands
// for; the bytes as they were when there is nothing to mend or they are not such a file. Every
// printed PDF is mended so before it takes its name (PrintRun).
QByteArray withIdeographs(const QByteArray &pdf);

}  // namespace platform::win::PdfText
