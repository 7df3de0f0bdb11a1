// The slip engine reports and goes on as the rest of the program does (core/StepRunner.h).
#pragma once

#include "core/StepRunner.h"

namespace slip {

using core::StepFailure;
using core::StepRunner;

}  // namespace slip
