/*
 * Runs a target on its seeds and then on mutated copies until both a minimum number of rounds and
 * a time budget are reached. Each input is stored in a function-local static before the target
 * gets it, so that a failing fuzzRequire can print it without being handed it. The targets sit in
 * another such static, built on first use, so that static registrations in other files work in
 * whatever order they are initialised.
 */
#include "tests/support/FuzzLoop.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace testing_support {
namespace {

QByteArray &currentInput()
{
    static QByteArray input;
    return input;
}

}  // namespace

QByteArray Mutator::mutate(QByteArray bytes)
{
    const int steps = pick(1, 6);
    // Truncating at 0 or removing the last bytes can leave nothing; the loop then ends, as no
    // valid position remains to pick.
    for (int i = 0; i < steps && !bytes.isEmpty(); ++i) {
        const int at = pick(0, static_cast<int>(bytes.size()) - 1);
        switch (pick(0, 6)) {
        case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1 << pick(0, 7))); break;
        case 1: bytes[at] = static_cast<char>(std::array<int, 6>{0, 1, 0x7f, 0x80, 0xfe, 0xff}[static_cast<std::size_t>(pick(0, 5))]); break;
        case 2: {
            static constexpr std::array<std::uint32_t, 10> interesting = {0, 1, 2, 12, 1024, 1025, 4097, 0x10000, 0x7fffffff, 0xffffffff};
            const std::uint32_t value = interesting[static_cast<std::size_t>(pick(0, 9))];
            QByteArray word(4, '\0');
            qToLittleEndian(value, word.data());
            // Near the end this lengthens the input: with 10 bytes and `at` 8, the last two give
            // way to four, making 12.
            bytes.replace(at, 4, word);
            break;
        }
        case 3: bytes.truncate(at); break;
        case 4: bytes.insert(at, bytes.mid(pick(0, static_cast<int>(bytes.size()) - 1), pick(1, 64))); break;
        case 5: bytes.remove(at, pick(1, 16)); break;
        default: {
            QByteArray noise;
            for (int n = pick(1, 8); n > 0; --n)
                noise += static_cast<char>(pick(0, 255));
            bytes.insert(at, noise);
        }
        }
    }
    return bytes;
}

std::vector<FuzzTarget> &fuzzTargets()
{
    static std::vector<FuzzTarget> targets;
    return targets;
}

int runMutated(const FuzzTarget &target, int defaultSeconds, std::uint32_t seed)
{
    const int seconds = qEnvironmentVariableIsSet("ZELTA_FUZZ_SECONDS") ? qEnvironmentVariableIntValue("ZELTA_FUZZ_SECONDS")
                                                                         : defaultSeconds;
    const QList<QByteArray> seeds = target.seeds();
    Mutator mutator(seed);
    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    for (const QByteArray &input : seeds) {
        setCurrentFuzzInput(input);
        target.run(input);
        ++rounds;
    }
    // Each seed is mutated at least once however slow the machine; the time only bounds how much
    // more is tried.
    const int atLeast = 2 * int(seeds.size());
    // `rounds` carries on from the seeds: with 3 of them, rounds 3 to 5 mutate seeds 0 to 2 before
    // the clock counts. Without seeds the modulo would divide by zero, hence the first condition.
    for (; !seeds.isEmpty() && (rounds < atLeast || clock.elapsed() < seconds * 1000); ++rounds) {
        const QByteArray input = mutator.mutate(seeds[rounds % seeds.size()]);
        setCurrentFuzzInput(input);
        target.run(input);
    }
    return rounds;
}

void setCurrentFuzzInput(const QByteArray &input)
{
    currentInput() = input;
}

void fuzzRequire(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\ninput (hex): %s\n", what, currentInput().toHex().constData());
    std::abort();
}

}  // namespace testing_support
