// The size bounds of the document formats: what each reader takes, and so all that its writer
// may write. A document past a bound is refused before anything is written, so that nothing is
// stored that cannot be opened again; reader and writer both ask here, one value per format.
#pragma once

#include <QString>

namespace platform::wordfile {

struct SizeBounds {
    // One stream of a Word 97-2003 file (its text, its tables, all its pictures); a file holds
    // at most four streams' worth.
    qint64 wordStream = qint64(64) << 20;
    // What the parts of a Word 2007 package unpack to in all.
    qint64 packageUnpacked = qint64(256) << 20;
    // One picture read from a file (a page's, an inserted one) or written beside a page: no
    // larger than a Word 97-2003 document, the form remarks are stored in, can hold.
    qint64 picture = qint64(64) << 20;
};

const SizeBounds &sizeBounds();

// A size as the reasons of a refusal give it.
QString sizeText(qint64 bytes);

// Lowers the bounds while it lives, so that a test tries a bound with small documents.
class ScopedSizeBounds {
public:
    explicit ScopedSizeBounds(const SizeBounds &bounds);
    ~ScopedSizeBounds();
    ScopedSizeBounds(const ScopedSizeBounds &) = delete;
    ScopedSizeBounds &operator=(const ScopedSizeBounds &) = delete;

private:
    SizeBounds m_before;
};

}  // namespace platform::wordfile
