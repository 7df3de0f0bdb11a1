// The control's persisted stream and property bag as a form file may hold them: whatever a load
// takes, the control saves it, and its own save loads back to the same state.
#include "keybar/FkModule.h"
#include "keybar/Fkey.h"
#include "platform/com/Font.h"
#include "platform/com/MemoryPropertyBag.h"
#include "platform/com/MemoryStream.h"
#include "platform/com/Picture.h"
#include "tests/support/FuzzLoop.h"

#include <QImage>
#include <QtEndian>

namespace {

using namespace com;
using namespace keybar;
using namespace Qt::StringLiterals;
using testing_support::fuzzRequire;

ComPtr<Fkey> newControl()
{
    ComPtr<IClassFactory> factory;
    FkModule::instance().getClassObject(CLSID_Fkey, IClassFactory::iid, reinterpret_cast<void **>(factory.put()));
    ComPtr<IFkey> control;
    factory->CreateInstance(nullptr, IFkey::iid, reinterpret_cast<void **>(control.put()));
    return ComPtr<Fkey>(static_cast<Fkey *>(control.get()));
}

QByteArray saved(Fkey &control)
{
    ComPtr<MemoryStream> stream = make<MemoryStream>();
    fuzzRequire(control.Save(stream.get(), false) == S_OK, "the control saves whatever it holds");
    return stream->bytes();
}

HRESULT load(Fkey &control, const QByteArray &bytes)
{
    ComPtr<MemoryStream> stream = make<MemoryStream>(bytes);
    return control.Load(stream.get());
}

ComPtr<Fkey> richControl()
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
    return control;
}

// Whatever a load left, the control's own save loads into a new control and saves the same.
void requireRoundTrip(Fkey &control)
{
    std::int32_t count = 0;
    ComPtr<IFkKeySets> keys;
    control.get_KeySets(keys.put());
    keys->get_Count(&count);
    fuzzRequire(count <= 1024, "at most 1024 key sets");
    const QByteArray again = saved(control);
    ComPtr<Fkey> check = newControl();
    fuzzRequire(load(*check, again) == S_OK, "the control's own stream loads");
    fuzzRequire(saved(*check) == again, "the control's own stream loads to the same state");

    ComPtr<MemoryPropertyBag> bag = make<MemoryPropertyBag>();
    fuzzRequire(control.Save(bag.get(), false, false) == S_OK, "the control saves to a bag");
    ComPtr<Fkey> fromBag = newControl();
    fuzzRequire(fromBag->Load(bag.get(), nullptr) == S_OK, "the control's own bag loads");
    fuzzRequire(saved(*fromBag) == again, "the control's own bag loads to the same state");
}

void runStream(const QByteArray &input)
{
    // One control sees every input in turn, so that state left by one load meets the next.
    static ComPtr<Fkey> reused = newControl();
    ComPtr<Fkey> fresh = newControl();
    for (Fkey *control : {fresh.get(), reused.get()}) {
        load(*control, input);
        requireRoundTrip(*control);
    }
}

// The bag input is a list of changes to a rich control's saved bag, six bytes each: the entry,
// the kind of value written over it (a number, a text, Empty, a byte, an object) and a number
// the value is made from.
void runBag(const QByteArray &input)
{
    static const ComPtr<Fkey> rich = richControl();
    ComPtr<MemoryPropertyBag> bag = make<MemoryPropertyBag>();
    rich->Save(bag.get(), false, false);
    const QStringList names = bag->names();
    for (qsizetype at = 0; at + 6 <= input.size(); at += 6) {
        const QString &name = names[static_cast<unsigned char>(input[at]) % names.size()];
        const std::int32_t number = qFromLittleEndian<std::int32_t>(input.constData() + at + 2);
        switch (static_cast<unsigned char>(input[at + 1]) % 7) {
        case 0: bag->Write(name, Variant::i4(number)); break;
        case 1: bag->Write(name, Variant::string(QString(qAbs(number % 40000), u'鍵'))); break;
        case 2: bag->Write(name, Variant()); break;
        case 3: bag->Write(name, Variant::integer(VT_UI1, number & 0xff)); break;
        case 4: bag->Write(name, Variant::string(QString::fromUtf8(input.mid(at + 2, 4)))); break;
        case 5: bag->Write(name, Variant::i4(number % 8)); break;
        default: bag->Write(name, Variant::dispatch(make<Font>(QFont(u"Serif"_s, 1 + qAbs(number % 100))).get())); break;
        }
    }
    ComPtr<Fkey> control = newControl();
    control->Load(bag.get(), nullptr);
    requireRoundTrip(*control);
}

QList<QByteArray> streamSeeds()
{
    return {saved(*newControl()), saved(*richControl())};
}

QList<QByteArray> bagSeeds()
{
    ComPtr<MemoryPropertyBag> bag = make<MemoryPropertyBag>();
    richControl()->Save(bag.get(), false, false);
    const QStringList names = bag->names();
    const auto change = [&names](const QString &entry, int kind, std::int32_t number) {
        QByteArray bytes(6, '\0');
        bytes[0] = char(names.indexOf(entry));
        bytes[1] = char(kind);
        qToLittleEndian<std::int32_t>(number, bytes.data() + 2);
        return bytes;
    };
    return {QByteArray(),
            change(u"fkssCount"_s, 5, 0) + change(u"fkksCount"_s, 5, 0),  // both collections saved empty
            change(u"fkks0.Key"_s, 1, 39000),                              // a key no stream holds
            change(u"fkks0.Key"_s, 6, 0) + change(u"fkks1.Key"_s, 6, 0),    // key sets without a readable key
            change(u"fkks1.FKeyItem2.Caption"_s, 1, 33000) + change(u"ColGroups"_s, 4, 0x7c317c31)};
}

const testing_support::FuzzRegistration stream({"control-stream", streamSeeds, runStream});
const testing_support::FuzzRegistration bag({"control-bag", bagSeeds, runBag});

}  // namespace
