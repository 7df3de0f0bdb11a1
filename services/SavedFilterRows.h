// The condition rows of a saved filter against the list's own definition. A filter's rows end up
// as column expressions in the list's statement, so only rows the list itself offers are kept.
#pragma once

#include <QString>
#include <QStringList>

namespace services::savedfilter {

// The field of one definition row ("caption,label,field{preset}"): the text from its second ","
// up to a third one, blanks trimmed; empty when the row has fewer than two ",".
QString conditionField(const QString &row);

// The stored rows ("/"-ended) whose field is the field of a row of the definition, in their
// stored order; the others go to dropped.
QString keptConditionRows(const QString &stored, const QString &definition, QStringList &dropped);

}  // namespace services::savedfilter
