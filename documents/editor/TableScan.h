// The tables of the control's current text part in the order of their first character, each
// once, as template numbers count them.
#pragma once

#include <vector>

namespace platform::richtext {
class TxControl;
}

namespace documents {

std::vector<int> txTbScan(platform::richtext::TxControl &control);

}  // namespace documents
