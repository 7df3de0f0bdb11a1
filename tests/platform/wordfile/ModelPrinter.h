// Readable failure messages: the model printed as text instead of its bytes.
#pragma once

#include "tests/support/QtPrinters.h"

#include "platform/wordfile/Document.h"

#include <ostream>

namespace platform::wordfile {

// GoogleTest finds a PrintTo by argument-dependent lookup, so these overloads stand in the model's
// own namespace: a failed comparison of a document, a character format or a paragraph format then
// prints the text of describe(), and a page setup is formatted in place.
std::string describe(const CharFormat &f);
std::string describe(const ParaFormat &f);
std::string describe(const Document &d);

inline void PrintTo(const Document &d, std::ostream *os) { *os << describe(d); }
inline void PrintTo(const CharFormat &f, std::ostream *os) { *os << describe(f); }
inline void PrintTo(const ParaFormat &f, std::ostream *os) { *os << describe(f); }
inline void PrintTo(const PageSetup &p, std::ostream *os)
{
    *os << p.width << "x" << p.height << " margins " << p.left << "," << p.top << "," << p.right << "," << p.bottom
        << (p.landscape ? " landscape" : " portrait");
}

}  // namespace platform::wordfile
