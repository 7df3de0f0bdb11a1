// Format 4 on the way out: the document as the engine's own HTML page, in the dialect that the
// HTML export's clean-up expects (HtmlDialect.md beside this file). Pictures are written into
// "<stem>_images" beside the page and referred to by their file:// address; a folder of that
// name that the user keeps for something else is never emptied. The page and its pictures are
// replaced as a set.
#pragma once

#include "platform/richtext/TxFileSet.h"
#include "platform/wordfile/Document.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

namespace platform::richtext::TxHtmlWriter {

// The marker a pictures folder gets from the export that made it: it lists the files that
// export wrote. Only such a folder is emptied, and only of those files, without asking.
inline constexpr QLatin1StringView kFolderMarker(".html-export");

// A page of the engine's HTML and its pictures, saved as one set (TxFileSet): a failure on the way
// leaves the earlier page and its pictures as they were.
class Export {
public:
    explicit Export(const QString &pagePath);

    // The page's text. The pictures go into the folder the page's path names with "_images" in
    // place of its extension, or into `picturesFolder` when one is given. A folder the page has
    // pictures for must be missing or an export's own (see kFolderMarker): the files an earlier
    // export wrote there are replaced, anything else in it stays; a folder of the user's own is
    // never written into and the page fails. A page without pictures touches no folder. False
    // when a picture cannot be written or its folder is the user's.
    bool write(const wordfile::Document &model, QString &page, const QString &picturesFolder = QString());
    // How many pictures the page has.
    int pictures() const { return m_pictures; }
    // Writes the page as these bytes and puts it in place with its pictures.
    bool commit(const QByteArray &pageBytes);
    // The file that could not be written, and why; empty when none failed.
    const TxFileSet::Failure &failure() const { return m_files.failure(); }

private:
    void report() const;

    QString m_pagePath;
    QString m_engineImages;
    TxFileSet m_files;
    int m_pictures = 0;
    bool m_clearsEngineImages = false;
};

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
