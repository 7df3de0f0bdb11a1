// The .dxml description a list window writes of its set-up: the program and job, then the
// window's own "Form" values, into a file the user confirms (proposed as data folder/Doc/job.dxml),
// and the message naming the file written.
#pragma once

#include "output/zDxm.h"

#include "core/ErrorReport.h"

#include <functional>

class QWidget;

namespace windows {

void writeScreenDescription(const QWidget &window, const core::ErrorReporter &reporter, const zDxm::FileAsk &askFile,
                            const std::function<void(zDxm &writer)> &formValues);

}  // namespace windows
