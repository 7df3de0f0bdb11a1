// Paths of the editor's document files: the extension of a name and the format it names, the
// folder of a path, the default name a save starts from, and where the work files and document
// copies lie. Every rule reads the file name alone, so a dot in a folder name never counts.
#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

namespace documents::DocumentPaths {

// The text after the last "." of the file name, in lower case, "html" as "htm"; "" when none.
QString extension(const QString &path);
// True when the file name holds a ".".
bool hasDot(const QString &path);
// The format code a file is loaded in: 1, 4, 5, 9 or 13; 0 for a name the editor cannot read.
int loadFormat(const QString &path);
// The format code a document is saved in by its file name: the loadable ones and 12 for PDF.
int saveFormat(const QString &path);
// The folder holding the path; "" for a bare name.
QString folderOf(const QString &path);
// The last name of the path without its extension ("a" for "/x/My.Docs/a.doc").
QString nameWithoutExtension(const QString &path);
// True when both name the same file.
bool samePath(const QString &a, const QString &b);

// Where a document's file dialog starts when the folder it knows is none or not there: the data
// folder's "Doc/".
QString documentFolder();
// A file of the work folder, which is made when missing.
QString workFile(const QString &name);
// The page the HTML preview writes.
QString previewPage();
// The copy of a host-held document: the work folder's "temp.doc" for 0, else the data folder's
// "Dbs/_doc/NNNN.doc" with at least four digits.
QString copyPath(std::int32_t number);
// The work folder's "temp.doc" in any case of its name when it was last changed in the month of
// `today`; "" otherwise.
QString recentWorkCopy(const QDate &today);

}  // namespace documents::DocumentPaths
