// The key text of an editable table's row: the values of its key fields joined by "|". With one
// key field the text is the value itself, whatever it holds; with several, a "|" or "\" inside a
// value is written after a "\", so that the text splits back into exactly the values it joined.
#pragma once

#include <QString>
#include <QStringList>

namespace grids {

// One value of a key of several fields, ready to be joined with "|".
QString escapedKeyValue(const QString &value);
// The values of a key text of `fields` key fields; a text of one field is its one value.
QStringList keyValuesOf(const QString &keyText, qsizetype fields);
// The field named by each term of a key template ("no個人 = ? And skBrand = ?"), empty where a
// term names none. The template is split at the whole word "And" (any case), so that a field
// such as skBrand stays whole, and the names keep their case. A commit asks row after row for
// the same template: the last one's fields are kept.
const QStringList &keyFieldsOf(const QString &keyTemplate);

}  // namespace grids
