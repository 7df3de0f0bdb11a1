// The view's one file dialog for opening and saving documents. Like a common dialog kept between
// uses, it remembers its file name, folder and filter from one use to the next. Filters are
// written as "label|pattern|label|pattern" with ";" between patterns, and shown in Qt's form.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace documents {

class DocumentFileDialog {
public:
    enum class Kind { Open, Save };

    // Qt's name filters of a "label|pattern|…" text: "HTML (*.htm;*.html)|*.htm;*.html" gives
    // "HTML (*.htm *.html)".
    static QStringList nameFilters(const QString &filter);

    // Shows the dialog modally; the chosen path, or "" when cancelled. A chosen file becomes
    // the dialog's file name, its folder the folder and the chosen filter the filter index.
    QString show(QWidget *parent, Kind kind, const QString &title, const QString &filter);

    QString fileName;     // the full path last chosen or set
    QString folder;       // where the dialog starts
    int filterIndex = 1;  // from 1; 0 or an index past the end shows the first filter
};

}  // namespace documents
