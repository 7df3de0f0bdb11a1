// Where a test program finds the files of the source tree and the outputs of its build. The two
// folders are read at run time from the build folder's test-paths.ini, beside the folder of the
// program, so that no compiled object names the folder it was built in and a fresh clone reuses
// the compiler cache of another.
#pragma once

#include <QString>

namespace testing_support {

// The top of the source tree followed by relative ("tests/fixtures/User.golden.xml").
QString sourcePath(const QString &relative);
// The build folder followed by relative ("bin/libPellor10.so").
QString buildPath(const QString &relative);

}  // namespace testing_support
