// Loads mutated control streams for a bounded time. A deterministic mutation loop: the same
// seed gives the same inputs on every run; ZELTA_FUZZ_SECONDS sets the time (default 15).
#include "keybar/FkModule.h"
#include "keybar/Fkey.h"
#include "platform/com/Font.h"
#include "platform/com/MemoryStream.h"
#include "platform/com/Picture.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

using namespace com;
using namespace keybar;
using namespace Qt::StringLiterals;

// The factory hands out an IFkey, and the cast back to Fkey is unchecked, so it holds only while
// the class behind CLSID_Fkey is Fkey itself.
ComPtr<Fkey> newControl()
{
    ComPtr<IClassFactory> factory;
    FkModule::instance().getClassObject(CLSID_Fkey, IClassFactory::iid, reinterpret_cast<void **>(factory.put()));
    ComPtr<IFkey> control;
    factory->CreateInstance(nullptr, IFkey::iid, reinterpret_cast<void **>(control.put()));
    return ComPtr<Fkey>(static_cast<Fkey *>(control.get()));
}

// A failed save is recorded but does not stop the caller, which still gets whatever bytes reached
// the stream.
QByteArray saved(Fkey &control)
{
    ComPtr<MemoryStream> stream = make<MemoryStream>();
    EXPECT_EQ(control.Save(stream.get(), false), S_OK);
    return stream->bytes();
}

// The result goes back unchecked, because refusing a mutated stream is a normal outcome; only the
// reload of the control's own stream must give S_OK.
HRESULT load(Fkey &control, const QByteArray &bytes)
{
    ComPtr<MemoryStream> stream = make<MemoryStream>(bytes);
    return control.Load(stream.get());
}

// Puts a font, a picture, a non-Latin text and an active style set into the stream, so that
// mutations also land in nested data. "Def" is added before it is made active, so the name has a
// set to refer to.
QByteArray richStream()
{
    ComPtr<Fkey> control = newControl();
    control->put_ColGroups(u"4|4|1"_s);
    ComPtr<IFkStyleSets> styles;
    control->get_StyleSets(styles.put());
    ComPtr<IFkStyleSet> style;
    styles->Add(-1, u"Def"_s, style.put());
    style->putref_Font(make<Font>(QFont(u"Serif"_s, 10)).get());
    ComPtr<IFkKeySets> keys;
    control->get_KeySets(keys.put());
    ComPtr<IFkKeySet> set;
    keys->Add(-1, u"C"_s, set.put());
    ComPtr<IFkKeyItem> item;
    set->get_FKeyItems(Variant::i4(2), item.put());
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::cyan);
    ComPtr<IPictureDisp> picture;
    Picture::create(PictureBitmap, image, picture.put());
    item->putref_Picture(picture.get());
    item->put_ToolTipText(u"ヘルプ"_s);
    control->put_ActiveStyleSet(Variant::string(u"Def"_s));
    return saved(*control);
}

// The inputs follow from the seed alone. The engine's sequence is fixed by the C++ standard but
// the distribution's is not, so a seed repeats its inputs only with the same standard library.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : m_random(seed) {}

    // Makes one to six changes to its own copy, each on the result of the one before. Empty bytes
    // end the loop early, since there is no position left to change.
    QByteArray mutate(QByteArray bytes)
    {
        const int steps = pick(1, 6);
        for (int i = 0; i < steps && !bytes.isEmpty(); ++i) {
            const int at = pick(0, static_cast<int>(bytes.size()) - 1);
            switch (pick(0, 6)) {
            case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1 << pick(0, 7))); break;
            case 1: bytes[at] = static_cast<char>(std::array<int, 6>{0, 1, 0x7f, 0x80, 0xfe, 0xff}[static_cast<std::size_t>(pick(0, 5))]); break;
            case 2: {
                // 1024 and 1025 lie on either side of the key set limit that the test asserts.
                static constexpr std::array<std::uint32_t, 10> interesting = {0, 1, 2, 12, 1024, 1025, 4097, 0x10000, 0x7fffffff, 0xffffffff};
                const std::uint32_t value = interesting[static_cast<std::size_t>(pick(0, 9))];
                QByteArray word(4, '\0');
                qToLittleEndian(value, word.data());
                // Fewer than four bytes may remain at the position, and then the array grows: at
                // the last byte, one is replaced and three are added.
                bytes.replace(at, 4, word);
                break;
            }
            // Position 0 leaves nothing, so the input may be an empty stream.
            case 3: bytes.truncate(at); break;
            // The copied piece is shorter than picked when it meets the end of the bytes.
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

    // Both ends are included. The distribution requires low <= high, so a high below low is raised
    // to low.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, std::max(low, high))(m_random); }

private:
    // Its state carries over from call to call, so an input depends on all the rounds before it.
    std::mt19937 m_random;
};

TEST(StreamFuzz, MutatedStreamsNeverBreakTheControlOrWhatItSavesNext)
{
    // A value that is not a number reads as 0; no round runs then, and the count check at the end
    // fails.
    const int seconds = qEnvironmentVariableIsSet("ZELTA_FUZZ_SECONDS") ? qEnvironmentVariableIntValue("ZELTA_FUZZ_SECONDS") : 15;
    const std::array<QByteArray, 2> seeds = {saved(*newControl()), richStream()};
    Mutator mutator(20260101);
    ComPtr<Fkey> reused = newControl();
    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    for (; clock.elapsed() < seconds * 1000; ++rounds) {
        // Each round starts again from an unchanged seed, the plain one and the rich one in turn,
        // so damage does not pile up over the rounds.
        const QByteArray input = mutator.mutate(seeds[static_cast<std::size_t>(rounds % 2)]);
        // One control sees every input in turn, so that state left by one load meets the next.
        ComPtr<Fkey> fresh = newControl();
        for (Fkey *control : {fresh.get(), reused.get()}) {
            load(*control, input);
            std::int32_t count = 0;
            ComPtr<IFkKeySets> keys;
            control->get_KeySets(keys.put());
            keys->get_Count(&count);
            ASSERT_LE(count, 1024);
            // Whatever a load left, the control saves it and reads its own stream back.
            const QByteArray again = saved(*control);
            ComPtr<Fkey> check = newControl();
            // The input is printed in hex because the round number alone would need all earlier
            // mutations to be replayed.
            ASSERT_EQ(load(*check, again), S_OK) << "round " << rounds << " input " << input.toHex().toStdString();
            ASSERT_EQ(saved(*check), again) << "round " << rounds;
        }
    }
    std::printf("%d mutated streams loaded\n", rounds);
    EXPECT_GT(rounds, 0);
}

}  // namespace
