// A slip layout template as loaded: a record layout (one record area) or a rows layout (a
// title band over a row band repeated per row), with its printed-only cells. The file format
// is UTF-8 XML, described with its validation rules in README.md and slipLayout.xsd beside
// this file. The loader accepts a template only when every rule holds and otherwise names
// each broken rule with its line.
#pragma once

#include "platform/slipgrid/SlipCells.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::slipgrid {

class SlipLayout {
public:
    enum Type { Record, Rows };

    Type type = Record;
    bool standard = false;  // the standard row layout Row.tpl: columns are generated
    QString fontFamily;
    double fontPoints = 9;
    SlipCells titleCells;
    SlipCells cells;
    SlipCells printCells;
};

struct LoadedLayout {
    std::optional<SlipLayout> layout;
    QStringList reasons;  // "line N: ..." for every rule the text breaks
};

// fileName is the template's file name, used only for the rule that a file named Row.tpl
// must be the standard row layout.
LoadedLayout parseLayout(const QByteArray &text, const QString &fileName = QString());
LoadedLayout loadLayout(const QString &path);

// The template file of a template name: folder + name + ".tpl". A name that could leave the
// folder (holding "/", "\" or "..") or is empty gives no file.
std::optional<QString> templateFile(const QString &folder, const QString &name);

// A cell name the engine can keep in its delimited lists: not empty, and without
// , | : = < > TAB CR LF.
bool isValidCellName(const QString &name);

}  // namespace platform::slipgrid
