// The whole start, as the shell's and the roster's tests run it: their fixture, built into this
// test program as well.
#include "tests/shell/StartFixture.cpp"
#include "tests/shell/ShellFixture.cpp"
