// What a host's query gets of its condition rows: the WHERE fragment (no leading "Where") and
// the readable summary. A condition that cannot be built safely makes the host give up its
// query, never run a wider one.
#pragma once

#include "search/ConditionText.h"

#include <QString>

#include <vector>

namespace search {

// The conditions of the rows joined by " And ". Rows are updated as the grid shows them: an
// empty operator becomes "=", a row without value loses its description. bEr is set, after the
// message, when a mandatory row has no value or a row's value does not fit its column.
QString conditionWhere(std::vector<ConditionRow> &rows, bool &bEr);

// One line per row with a value ("caption description"), or with `oneLine` the lines joined by
// " / " after "抽出条件 : ".
QString conditionSummary(const std::vector<ConditionRow> &rows, bool oneLine);

}  // namespace search
