/*
 * Checks how objects are stored and read back: raw and typed streams, named streams in a storage,
 * property bags, and fonts and pictures saved as a class identifier followed by their own data.
 * The helpers saved() and loaded() carry an object through a memory stream and check the result
 * code on the way. Damaged input is made by changing single fields of validly saved bytes, and
 * each change has to end in an error. The last tests cover pictures and fonts as objects of their
 * own.
 */
#include "platform/com/BinaryStream.h"
#include "platform/com/Font.h"
#include "platform/com/MemoryPropertyBag.h"
#include "platform/com/MemoryStorage.h"
#include "platform/com/MemoryStream.h"
#include "platform/com/ObjectStream.h"
#include "platform/com/Picture.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImageWriter>

#include <gtest/gtest.h>

namespace {

using namespace com;
using namespace Qt::StringLiterals;

// The solid red fill lets a test recognise the image by any one pixel.
ComPtr<IPictureDisp> makePicture(PictureType type, QSize size = {16, 8})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ComPtr<IPictureDisp> picture;
    Picture::create(type, image, picture.put());
    return picture;
}

QByteArray saved(IUnknown *object)
{
    ComPtr<MemoryStream> stream = make<MemoryStream>();
    EXPECT_EQ(saveObject(object, *stream), S_OK);
    return stream->bytes();
}

// The result code is checked in here, so the tests with damaged data can call this for the check
// alone and drop the object.
ComPtr<IUnknown> loaded(const QByteArray &bytes, HRESULT expected = S_OK)
{
    ComPtr<MemoryStream> stream = make<MemoryStream>(bytes);
    ComPtr<IUnknown> object;
    EXPECT_EQ(loadObject(*stream, object), expected);
    return object;
}

TEST(MemoryStream, ReadsWhatIsThereAndSaysHowMuch)
{
    ComPtr<MemoryStream> stream = make<MemoryStream>(QByteArray("abc"));
    char buffer[8] = {};
    std::uint32_t read = 0;
    // Reading past the end is not an error for the stream: 8 bytes are asked for, 3 come, and the
    // result is still S_OK. The count has to be checked, which BinaryStream does when it turns the
    // short read of a number into E_FAIL.
    EXPECT_EQ(stream->Read(buffer, 8, &read), S_OK);
    EXPECT_EQ(read, 3u);
    BinaryStream in(*stream);
    std::uint32_t number = 0;
    EXPECT_EQ(in.read(number), E_FAIL);
}

TEST(BinaryStream, StringFieldsCountBytesWithATerminatorAndKeepNullApartFromEmpty)
{
    ComPtr<MemoryStream> stream = make<MemoryStream>();
    BinaryStream io(*stream);
    io.writeString(QString());
    io.writeString(u""_s);
    io.writeString(u"F1"_s);
    // The length counts bytes including the two-byte terminator. A null string is length 0 with
    // nothing after it, an empty one is length 2 with the terminator, and "F1" is 3 units of 2
    // bytes, so 6.
    EXPECT_EQ(stream->bytes().toHex(), QByteArray("00000000" "0200000000 00" "06000000460031000000").replace(' ', ""));
    stream->Seek(0, SeekOrigin::Begin, nullptr);
    // Starts with a value so that the null result must come from the read.
    QString text = u"x"_s;
    ASSERT_EQ(io.readString(text, 64), S_OK);
    EXPECT_TRUE(text.isNull());
    ASSERT_EQ(io.readString(text, 64), S_OK);
    EXPECT_TRUE(!text.isNull() && text.isEmpty());
    ASSERT_EQ(io.readString(text, 64), S_OK);
    EXPECT_EQ(text, u"F1"_s);
}

TEST(BinaryStream, RefusesOddOrOversizedOrShortStringFields)
{
    // The fields claim 3 bytes, which is no whole number of UTF-16 units, then 65536 bytes with
    // none following, then 10 bytes where 2 are left.
    for (const QByteArray &bytes : {QByteArray::fromHex("03000000414200"), QByteArray::fromHex("00000100"),
                                    QByteArray::fromHex("0a0000004100")}) {
        ComPtr<MemoryStream> stream = make<MemoryStream>(bytes);
        QString text;
        EXPECT_EQ(BinaryStream(*stream).readString(text, 64 * 1024), E_FAIL) << bytes.toHex().toStdString();
    }
}

TEST(MemoryStorage, KeepsNamedStreamsAndReplacesOnCreate)
{
    ComPtr<MemoryStorage> storage = make<MemoryStorage>();
    ComPtr<IStream> stream;
    EXPECT_EQ(storage->OpenStream(u"Contents"_s, stream.put()), STG_E_FILENOTFOUND);
    ASSERT_EQ(storage->CreateStream(u"Contents"_s, stream.put()), S_OK);
    stream->Write("data", 4, nullptr);
    // Opening gives a stream that starts at the beginning, although the write above ended four
    // bytes further on.
    ASSERT_EQ(storage->OpenStream(u"Contents"_s, stream.put()), S_OK);
    char buffer[4] = {};
    std::uint32_t read = 0;
    stream->Read(buffer, 4, &read);
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("data"));
    // Creating under an existing name empties the stream and adds no second entry.
    ASSERT_EQ(storage->CreateStream(u"Contents"_s, stream.put()), S_OK);
    EXPECT_TRUE(storage->streamBytes(u"Contents"_s).isEmpty());
    EXPECT_EQ(storage->streamNames(), QStringList{u"Contents"_s});
}

TEST(MemoryPropertyBag, ConvertsToTheTypeAskedForAndReportsMissingEntries)
{
    ComPtr<MemoryPropertyBag> bag = make<MemoryPropertyBag>();
    bag->Write(u"Rows"_s, Variant::i2(2));
    bag->Write(u"Name"_s, Variant::string(u"abc"_s));
    // Names differ only in case, so this replaces the first entry, which keeps its original
    // spelling and place.
    bag->Write(u"ROWS"_s, Variant::i2(3));
    EXPECT_EQ(bag->names(), (QStringList{u"Rows"_s, u"Name"_s}));
    // The type that value has before the call is the type asked for, so the stored 16-bit 3 comes
    // back as a 32-bit 3.
    Variant value = Variant::i4(0);
    ASSERT_EQ(bag->Read(u"rows"_s, &value, nullptr), S_OK);
    EXPECT_TRUE(value == Variant::i4(3));
    value = Variant::i4(0);
    // An entry that cannot be converted and an entry that does not exist are told apart by their
    // errors.
    EXPECT_EQ(bag->Read(u"Name"_s, &value, nullptr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(bag->Read(u"Missing"_s, &value, nullptr), E_INVALIDARG);
}

TEST(MemoryPropertyBag, KeepsObjectsAsTheirBytesAndMakesThemAnew)
{
    ComPtr<MemoryPropertyBag> bag = make<MemoryPropertyBag>();
    ComPtr<Font> font = make<Font>(QFont(u"Serif"_s, 11));
    bag->Write(u"Font"_s, Variant::dispatch(static_cast<IFontDisp *>(font.get())));
    font->put_Bold(VariantTrue);  // after the write: not in the bag
    // An object-typed value, even with a null pointer, asks the bag for an object.
    Variant value = Variant::dispatch(nullptr);
    ASSERT_EQ(bag->Read(u"Font"_s, &value, nullptr), S_OK);
    ComPtr<IFont> read = queryInterface<IFont>(value.unknownValue());
    ASSERT_TRUE(read);
    EXPECT_NE(identity(read.get()), identity(static_cast<IFont *>(font.get())));
    // Set to the opposite of what is expected, so a getter that did nothing would be noticed.
    VariantBool bold = VariantTrue;
    read->get_Bold(&bold);
    EXPECT_EQ(bold, VariantFalse);
    QString name;
    read->get_Name(&name);
    EXPECT_EQ(name, u"Serif"_s);
}

TEST(ObjectStream, FontsAndPicturesRoundTripThroughTheirOwnData)
{
    ComPtr<Font> font = make<Font>(QFont(u"Sans"_s, 9), std::int16_t{128});
    font->put_Italic(VariantTrue);
    // Currency in ten-thousandths: 97500 is 9.75 points, a size that would not survive being
    // stored in whole points.
    font->put_Size(Currency{97500});
    ComPtr<IFont> fontCopy = queryInterface<IFont>(loaded(saved(static_cast<IFont *>(font.get()))).get());
    ASSERT_TRUE(fontCopy);
    EXPECT_EQ(fontCopy->IsEqual(font.get()), S_OK);

    ComPtr<IPictureDisp> icon = makePicture(PictureIcon);
    ComPtr<IPicture> iconCopy = queryInterface<IPicture>(loaded(saved(icon.get())).get());
    ASSERT_TRUE(iconCopy);
    std::int16_t type = 0;
    std::int32_t width = 0;
    QImage image;
    iconCopy->get_Type(&type);
    iconCopy->get_Width(&width);
    iconCopy->get_Handle(&image);
    EXPECT_EQ(type, PictureIcon);
    // Picture sizes are in hundredths of a millimetre: 16 * 2540 / 96 = 423.3, stored as 423.
    EXPECT_EQ(width, 423);  // 16 pixels at 96 to the inch
    EXPECT_EQ(image.size(), QSize(16, 8));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::red));
}

TEST(ObjectStream, NoObjectIsSixteenZeroBytesAndUnknownClassesLoadAsNone)
{
    EXPECT_EQ(saved(nullptr), QByteArray(16, '\0'));
    EXPECT_FALSE(loaded(QByteArray(16, '\0')));
    // A class identifier outside the fonts and pictures makes nothing.
    QByteArray foreign = Guid::literal("{0BE35204-8F91-11CE-9DE3-00AA004BB851}").toBytes() + QByteArray(40, '\x7f');
    // An unknown class is not an error: loaded() expects S_OK here, and the caller has to check
    // for a null object. Data shorter than the 16 bytes of an identifier does fail, as the next
    // line shows.
    EXPECT_FALSE(loaded(foreign));
    loaded(QByteArray(10, '\0'), E_FAIL);
}

TEST(ObjectStream, RefusesPictureAndFontDataOutsideItsBounds)
{
    QByteArray picture = saved(makePicture(PictureBitmap).get());
    // Overwrites as many bytes as it is given, in a copy, so the length stays right and each case
    // differs from valid data in one place.
    auto patched = [&](int offset, const QByteArray &bytes) { return QByteArray(picture).replace(offset, bytes.size(), bytes); };
    // The class identifier takes the first 16 bytes; the picture's own data follows it.
    const int dataStart = 16;
    // Within the data, the type is at 2, the width at 4, the image's byte count at 12 and the
    // image itself at 16. JUNK goes to 17 because a PNG begins with one byte before the letters
    // PNG.
    loaded(patched(dataStart + 2, QByteArray::fromHex("0200")), E_FAIL);      // metafile type
    loaded(patched(dataStart + 4, QByteArray::fromHex("ffffffff")), E_FAIL);  // negative width
    loaded(patched(dataStart + 12, QByteArray::fromHex("00000001")), E_FAIL); // 16 MiB of image
    loaded(patched(dataStart + 17, QByteArray("JUNK")), E_FAIL);              // no PNG
    // The byte count still names the full size, so three missing bytes make the read fall short.
    loaded(picture.left(picture.size() - 3), E_FAIL);

    // A 5000 x 1 image is larger than any button picture may be.
    QImage wide(5000, 1, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(wide);
    // Takes over the valid header up to the byte count and then sets the count to the new PNG's
    // size. The lengths agree, so the size of the image itself is left as the reason to refuse.
    QByteArray huge = picture.left(dataStart + 12);
    huge += QByteArray(4, '\0');
    // Writes into the four bytes just appended; without them it would write past the end of the
    // array.
    qToLittleEndian(static_cast<std::uint32_t>(png.size()), huge.data() + dataStart + 12);
    loaded(huge + png, E_FAIL);

    QByteArray font = saved(static_cast<IFont *>(make<Font>(QFont(u"Sans"_s, 9)).get()));
    // After the 16-byte class identifier come two bytes of version and four bytes of name length.
    loaded(QByteArray(font).replace(16, 2, QByteArray::fromHex("0200")), E_FAIL);  // unknown version
    loaded(QByteArray(font).replace(18, 4, QByteArray::fromHex("ffff0000")), E_FAIL);  // name of 64 KiB
}

TEST(Picture, RefusesMetafilesAsInvalidPictures)
{
    ComPtr<IPictureDisp> picture;
    EXPECT_EQ(Picture::create(PictureMetafile, QImage(4, 4, QImage::Format_RGB32), picture.put()), CTL_E_INVALIDPICTURE);
    EXPECT_EQ(Picture::create(PictureEnhancedMetafile, QImage(4, 4, QImage::Format_RGB32), picture.put()), CTL_E_INVALIDPICTURE);
    // An icon needs an image, while a picture of type none is valid without one.
    EXPECT_EQ(Picture::create(PictureIcon, QImage(), picture.put()), CTL_E_INVALIDPICTURE);
    EXPECT_EQ(Picture::create(PictureNone, QImage(), picture.put()), S_OK);
}

TEST(Font, ACloneIsIndependentAndLateBindingReachesItsAttributes)
{
    ComPtr<Font> font = make<Font>(QFont(u"Sans"_s, 10));
    ComPtr<IFont> clone;
    ASSERT_EQ(font->Clone(clone.put()), S_OK);
    EXPECT_EQ(clone->IsEqual(font.get()), S_OK);
    // Changing the clone must not reach the original; if they shared their state, the two would
    // still compare equal.
    clone->put_Underline(VariantTrue);
    EXPECT_EQ(clone->IsEqual(font.get()), S_FALSE);

    // The size is given as a real number and converted to the setter's currency type on the way,
    // so 12.5 must arrive unrounded in the handle.
    const Variant size = Variant::real(VT_R8, 12.5);
    DispId id = 0;
    ASSERT_EQ(font->GetIDsOfNames(u"Size"_s, &id), S_OK);
    ASSERT_EQ(font->Invoke(id, InvokeKind::PropertyPut, std::span(&size, 1), nullptr), S_OK);
    QFont handle;
    font->get_hFont(&handle);
    EXPECT_DOUBLE_EQ(handle.pointSizeF(), 12.5);
    // A size of zero is refused by the setter itself.
    EXPECT_EQ(font->put_Size(Currency{0}), E_INVALIDARG);
}

// A design names faces of its home platform: the handle draws with the substitute the system has,
// while the font keeps the name it was given.
TEST(Font, TheHandleNamesAnInstalledFamilyAndTheFontKeepsItsName)
{
    const QStringList installed = QFontDatabase::families();
    ASSERT_FALSE(installed.isEmpty());
    // Qt may list a family as "Name [Foundry]"; the part before the bracket is the family name.
    const QString present = installed.first().section(u" ["_s, 0, 0);
    // Qt keeps substitutes in lower case; a handle spelled otherwise than the font database
    // would be loaded as a font of its own.
    QFont::insertSubstitutions(u"Absent Face For Handles"_s, {u"Another Absent Face"_s, present});
    // In the first case the first substitute is not installed either, so it is passed over for the
    // second. An installed face is used as it is, and one with neither a match nor a substitute
    // keeps its own name in the handle.
    const struct {
        QString name;
        QString drawnWith;
    } cases[] = {
        {u"Absent Face For Handles"_s, present},
        {present, present},
        {u"Absent Face Without Substitute"_s, u"Absent Face Without Substitute"_s},
    };
    for (const auto &c : cases) {
        ComPtr<Font> font = make<Font>(QFont(c.name, 10));
        QFont handle;
        ASSERT_EQ(font->get_hFont(&handle), S_OK);
        EXPECT_EQ(handle.family(), c.drawnWith) << c.name.toStdString();
        EXPECT_DOUBLE_EQ(handle.pointSizeF(), 10);
        QString name;
        font->get_Name(&name);
        EXPECT_EQ(name, c.name);
    }
}

}  // namespace
