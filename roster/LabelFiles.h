// The address-label and mail-merge files of the roster, written from the rows a window shows
// (LabelRows): Atena.csv for the companion label tool, Label.csv laid out by zAte for a Word
// label template, Sasikomi.csv for mail merge with any document. One writer serves the person
// ledger, the label list, the label check table and the delivery and New Year card checks;
// what differs per window is the LabelJob. Every file goes through the program's CP932 encoder.
#pragma once

#include "roster/LabelRows.h"

#include <QString>
#include <QStringList>

namespace grids {
class uKoh;
}

namespace roster::labels {

// The window asking, which fixes the Atena.csv form, the rows written and the honorific that
// a label receives.
enum class LabelJob {
    PersonLedger,   // 個人台帳: the one person shown, 8 columns
    LabelList,      // 宛名印刷: every list row, 8 columns, labels with the row's honorific
    LabelCheck,     // 宛名ﾁｪｯｸﾘｽﾄ: every table row, 7 columns, labels with the default honorific
    DeliveryCheck,  // 届先確認: named rows in Atena.csv, every row as a label
    NewYearCheck,   // 年賀確認: named rows not in mourning, after the issued question
};

// The label tool's file: header, rows, CR LF after each. A "," inside a value becomes "，" and
// line breaks go, so that no value shifts a column. Rows the job leaves out are not written.
QString atenaText(const LabelRows &rows, LabelJob job);
// "ZAAOOENS" for the 8-column form, "ZAAOOEN" for the 7-column one.
QString atenaRole(LabelJob job);
// Writes Atena.csv and starts the label tool through the companion launcher. For the New Year
// card check, issued rows are asked about first; a refusal writes nothing.
void atAtena(const LabelRows &rows, LabelJob job);

// Label.csv: zAte's header, then one label per row, none left out.
QString labelText(const LabelRows &rows, LabelJob job);
// Writes Label.csv and opens the template of the caption (templatePath) with it as the
// merge data. False when the template is unknown or the file could not be written (the user
// is told).
bool atLabel(const LabelRows &rows, LabelJob job, const QString &caption);

// Sasikomi.csv: workplace, office, title, name and e-mail address of every row. For a word
// processor only, so a field holding ",", a quote or a line break is quoted.
QString sasikomiText(const LabelRows &rows);
// Asks for the document, writes Sasikomi.csv and opens the document with it; false when no
// document was chosen or the file could not be written.
bool atSasikomi(const LabelRows &rows);

// The template entries of the tools menu: the *.doc and *.odt files of the data folder's
// "宛名印刷" folder, by name; none when the folder is missing.
QStringList templateEntries();
// The listed template of that whole file name (the menu entry), so that names that differ only
// inside brackets open each its own file; empty when none is listed.
QString templatePath(const QString &name);

// 空行挿入: asks how many blank pieces of a partly used sheet to skip and puts as many empty
// rows at the top of the list, which the writers then write first. False when nothing was
// inserted (cancelled, 0, not a number or out of range).
bool atBlankRows(grids::uKoh &list);

}  // namespace roster::labels
