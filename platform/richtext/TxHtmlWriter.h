// Format 4 on the way out: the document as the engine's own HTML page, in the dialect that the
// HTML export's clean-up expects (HtmlDialect.md beside this file). Pictures are written into
// "<stem>_images" beside the page and referred to by their file:// address; a folder of that
// name that the user keeps for something else is never emptied.
#pragma once

#include "platform/wordfile/Document.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

namespace platform::richtext::TxHtmlWriter {

// The marker a pictures folder gets from the export that made it: it lists the files that
// export wrote. Only such a folder is emptied, and only of those files, without asking.
inline constexpr QLatin1StringView kFolderMarker(".html-export");

// The page's text (saved as UTF-8). The pictures go into the folder `pagePath` names with
// "_images" in place of its extension, or into `picturesFolder` when one is given. A folder
// the page has pictures for must be missing or an export's own (see kFolderMarker): the files
// an earlier export wrote there are replaced, anything else in it stays; a folder of the
// user's own is never written into and the page fails. A page without pictures touches no
// folder. `pictures`, when given, receives how many were written. False when a picture or its
// folder cannot be written.
bool write(const wordfile::Document &model, const QString &pagePath, QString &page,
           const QString &picturesFolder = QString(), int *pictures = nullptr);

// The page's absolute path without the part from the last "." of its name (a dot in a folder
// name stays); the pictures folders are named after it.
QString stemPath(const QString &pagePath);

// The folder may take a page's pictures without asking: it is missing or an export made it.
bool isExportFolder(const QString &folder);
// Removes from an export's folder the files its marker lists and the marker; the folder goes
// too when nothing else is left in it.
void clearExportFolder(const QString &folder);
// Marks the folder as an export's, holding these files.
void markExportFolder(const QString &folder, const QStringList &files);

}  // namespace platform::richtext::TxHtmlWriter
