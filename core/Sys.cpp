/*
 * Sets the naming flag and the three system column names together, so they always agree.
 */
#include "core/Sys.h"

namespace Sys {

void syClNm(bool prefixed)
{
    bPfx = prefixed;
    sCol並順 = prefixed ? QStringLiteral("gs並順") : QStringLiteral("並順");
    sCol排他 = prefixed ? QStringLiteral("sa排他") : QStringLiteral("排他");
    sCol更新 = prefixed ? QStringLiteral("dy更新") : QStringLiteral("更新");
}

}  // namespace Sys
