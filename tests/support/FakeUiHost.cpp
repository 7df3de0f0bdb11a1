/*
 * Makes the object the UI host on construction, none afterwards.
 */
#include "tests/support/FakeUiHost.h"

namespace testing_support {

FakeUiHost::FakeUiHost()
{
    Sys::setUiHost(this);
}

FakeUiHost::~FakeUiHost()
{
    Sys::setUiHost(nullptr);
}

}  // namespace testing_support
