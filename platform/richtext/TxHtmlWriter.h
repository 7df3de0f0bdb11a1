// Format 4 on the way out: the document as the engine's own HTML page, in the dialect that the
// HTML export's clean-up expects (HtmlDialect.md beside this file). Pictures are written into
// "<stem>_images" beside the page and referred to by their file:// address.
#pragma once

#include "platform/wordfile/Document.h"

#include <QString>

namespace platform::richtext::TxHtmlWriter {

// The page's text (saved as UTF-8). The pictures go into the folder `pagePath` names with
// "_images" in place of its extension, or into `picturesFolder` when one is given (emptied
// before its first picture, left alone when there is none); "<stem>_images" is removed either
// way. `pictures`, when given, receives how many were written. False when a picture or its
// folder cannot be written.
bool write(const wordfile::Document &model, const QString &pagePath, QString &page,
           const QString &picturesFolder = QString(), int *pictures = nullptr);

// The page's absolute path without the part from the last "." of its name (a dot in a folder
// name stays); the pictures folders are named after it.
QString stemPath(const QString &pagePath);

}  // namespace platform::richtext::TxHtmlWriter
