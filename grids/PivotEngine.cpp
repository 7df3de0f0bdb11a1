/*
 * Holds the one installed factory in a function-local static, created on first use and shared by
 * setter and maker.
 */
#include "grids/PivotEngine.h"

namespace grids {

namespace {
PivotEngineFactory &installed()
{
    static PivotEngineFactory factory;
    return factory;
}
}  // namespace

void setPivotEngineFactory(PivotEngineFactory factory) { installed() = std::move(factory); }

std::unique_ptr<PivotEngine> makePivotEngine()
{
    return installed() ? installed()() : nullptr;
}

}  // namespace grids
