/*
 * Creates the one process-wide relay when it is first asked for.
 */
#include "keybar/pages/FkPageMessages.h"

namespace keybar {

FkPageMessages &FkPageMessages::instance()
{
    static FkPageMessages messages;
    return messages;
}

}  // namespace keybar
