// The libFuzzer entry points for a program's registered targets: ZELTA_FUZZ_TARGET names the
// target (the first one when unset). Built only with -DZELTA_LIBFUZZER=ON and clang.
#include "tests/support/FuzzLoop.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Set by LLVMFuzzerInitialize, which exits rather than leave it null, so each input can use it
// unchecked. It points at an element of fuzzTargets(), which must outlive the run.
const testing_support::FuzzTarget *chosen = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Must come before the QApplication, which picks its platform plugin on construction;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, so that the application outlives this call and is there for every input.
    static std::unique_ptr<QApplication> application = std::make_unique<QApplication>(*argc, *argv);
    const QByteArray wanted = qgetenv("ZELTA_FUZZ_TARGET");
    for (const testing_support::FuzzTarget &target : testing_support::fuzzTargets()) {
        if (wanted.isEmpty() || wanted == target.name) {
            chosen = &target;
            break;
        }
    }
    if (!chosen) {
        std::fprintf(stderr, "no fuzz target named \"%s\"; this program has:\n", wanted.constData());
        for (const testing_support::FuzzTarget &target : testing_support::fuzzTargets())
            std::fprintf(stderr, "  %s\n", target.name);
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Copies the bytes, since libFuzzer's buffer is only lent for this call.
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    testing_support::setCurrentFuzzInput(input);
    chosen->run(input);
    return 0;
}
