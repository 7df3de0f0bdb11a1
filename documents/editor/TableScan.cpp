/*
 * Steps the caret through every position, the end included, and notes each nonzero table id when
 * first met. The caret stays at the end, so callers must restore their selection.
 */
#include "documents/editor/TableScan.h"

#include "platform/richtext/TxControl.h"

#include <algorithm>

namespace documents {

std::vector<int> txTbScan(platform::richtext::TxControl &control)
{
    std::vector<int> tables;
    const int length = int(control.text().size());
    for (int position = 0; position <= length; ++position) {
        control.setSelStart(position);
        const int id = control.tableAtCaret();
        if (id != 0 && std::find(tables.begin(), tables.end(), id) == tables.end())
            tables.push_back(id);
    }
    return tables;
}

}  // namespace documents
