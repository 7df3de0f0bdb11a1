#include "platform/wordfile/PictureRecord.h"

#include "platform/wordfile/ByteWriter.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>
#include <map>

namespace platform::wordfile {

namespace {

using namespace Qt::StringLiterals;

constexpr int HeaderSize = 0x44;        // PICF
constexpr std::uint16_t MmShape = 0x64;  // the picture is an OfficeArt shape
constexpr std::uint16_t MmShapeFile = 0x66;  // the same, linked to a file named after the header
constexpr std::uint16_t MmAnisotropic = 8;   // an old-style metafile after the header
constexpr int RecordHeaderSize = 8;
constexpr std::uint16_t SpContainer = 0xF004;
constexpr std::uint16_t Fsp = 0xF00A;
constexpr std::uint16_t Fopt = 0xF00B;
constexpr std::uint16_t Fbse = 0xF007;
constexpr int FbseSize = 36;  // FBSE fields before the embedded blip
constexpr int MaxRecordDepth = 8;

// Blip kinds: the FBSE type, the record type and instance of the blip, and for PNG and JPEG
// where the image starts after the one UID and tag byte.
struct BlipKind {
    QString name;
    std::uint8_t fbseType;
    std::uint16_t recordType;
    std::uint16_t instance;
};

const std::vector<BlipKind> &blipKinds()
{
    static const std::vector<BlipKind> kinds = {
        {u"emf"_s, 2, 0xF01A, 0x3D4}, {u"wmf"_s, 3, 0xF01B, 0x216}, {u"pict"_s, 4, 0xF01C, 0x542},
        {u"jpeg"_s, 5, 0xF01D, 0x46A}, {u"png"_s, 6, 0xF01E, 0x6E0}, {u"dib"_s, 7, 0xF01F, 0x7A8},
    };
    return kinds;
}

const BlipKind *kindByRecord(std::uint16_t recordType)
{
    for (const BlipKind &k : blipKinds())
        if (k.recordType == recordType)
            return &k;
    return nullptr;
}

const BlipKind *kindByName(const QString &name)
{
    for (const BlipKind &k : blipKinds())
        if (k.name == name)
            return &k;
    return nullptr;
}

QByteArray record(int version, int instance, std::uint16_t type, const QByteArray &contents)
{
    QByteArray out;
    put<quint16>(out, static_cast<quint16>((version & 0xF) | (instance << 4)));
    put<quint16>(out, type);
    put<quint32>(out, static_cast<quint32>(contents.size()));
    return out + contents;
}

// A UID for the blip; Word uses an MD4 of the image, readers only compare UIDs.
QByteArray uid(const QByteArray &image)
{
    QByteArray out(16, '\0');
    for (qsizetype i = 0; i < image.size(); ++i)
        out[i % 16] = static_cast<char>(out[i % 16] * 31 + image[i]);
    return out;
}

QByteArray blipRecord(const Picture &picture)
{
    if (const BlipKind *kind = kindByName(picture.kind); kind && (picture.kind == u"png"_s || picture.kind == u"jpeg"_s))
        return record(0, kind->instance, kind->recordType, uid(picture.data) + QByteArray(1, '\xFF') + picture.data);
    return picture.data;  // a kept record, as read
}

// A linked picture's file name as Word 97 stores it after the header: one length byte and the
// name in the Japanese ANSI code page.
QByteArray linkedName(const QString &name)
{
    if (name.isEmpty())
        return {};
    QStringEncoder encoder("Shift_JIS");
    QByteArray bytes = encoder.isValid() ? QByteArray(encoder.encode(name)) : name.toLatin1();
    bytes.truncate(255);
    return char(bytes.size()) + bytes;
}

QString linkedName(const QByteArray &bytes)
{
    QStringDecoder decoder("Shift_JIS");
    return decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
}

// The picture's own size is its displayed size: the scale stays at 100 %.
QByteArray pictureHeader(const Picture &picture, std::uint16_t mm, qsizetype bodySize)
{
    auto twips = [](int value) { return static_cast<quint16>(std::clamp(value, 0, 31680)); };
    QByteArray header;
    put<quint32>(header, static_cast<quint32>(HeaderSize + bodySize));
    put<quint16>(header, HeaderSize);
    put<quint16>(header, mm);
    header += QByteArray(6 + 14, '\0');  // metafile extents, inner header
    put<quint16>(header, twips(picture.widthTwips));
    put<quint16>(header, twips(picture.heightTwips));
    put<quint16>(header, 1000);
    put<quint16>(header, 1000);
    header += QByteArray(HeaderSize - header.size(), '\0');  // crops, borders, no properties
    return header;
}

struct Record {
    int instance;
    std::uint16_t type;
    qsizetype contents;  // offset of the contents
    qsizetype length;
};

Record recordAt(const ByteReader &data, qsizetype at, qsizetype end)
{
    if (at + RecordHeaderSize > end)
        throw FormatError(u"a picture's drawing record is cut short"_s);
    const int versionAndInstance = data.u16(at);
    const Record r{versionAndInstance >> 4, data.u16(at + 2), at + RecordHeaderSize, data.u32(at + 4)};
    if (r.length > end - r.contents)
        throw FormatError(u"a picture's drawing record is longer than the picture"_s);
    return r;
}

// The blip record found in the picture's data: inside an FBSE, or a blip record standing alone.
std::optional<Record> findBlip(const ByteReader &data, qsizetype at, qsizetype end, int depth = 0)
{
    while (at + RecordHeaderSize <= end && depth < MaxRecordDepth) {
        const Record r = recordAt(data, at, end);
        if (r.type == Fbse && r.length > FbseSize)
            return findBlip(data, r.contents + FbseSize, r.contents + r.length, depth + 1);
        if (r.type >= 0xF018 && r.type <= 0xF117)
            return r;
        if (r.type == SpContainer)
            if (auto found = findBlip(data, r.contents, r.contents + r.length, depth + 1))
                return found;
        at = r.contents + r.length;
    }
    return std::nullopt;
}

}  // namespace

QByteArray PictureRecord::encode(const Picture &picture)
{
    // A picture not made out keeps what followed its header.
    if (picture.kind == u"metafile"_s)
        return pictureHeader(picture, MmAnisotropic, picture.data.size()) + picture.data;
    if (picture.kind == u"blip"_s) {
        const QByteArray name = linkedName(picture.linkedFile);
        return pictureHeader(picture, name.isEmpty() ? MmShape : MmShapeFile, name.size() + picture.data.size()) + name + picture.data;
    }
    const QByteArray blip = blipRecord(picture);
    const BlipKind *kind = kindByName(picture.kind);
    QByteArray fbse;
    put<quint8>(fbse, kind ? kind->fbseType : 0);
    put<quint8>(fbse, kind ? kind->fbseType : 0);
    fbse += uid(picture.data);
    put<quint16>(fbse, 0xFF);
    put<quint32>(fbse, static_cast<quint32>(blip.size()));
    put<quint32>(fbse, 1);  // one reference
    put<quint32>(fbse, 0);  // the blip is here, not in a delay stream
    fbse += QByteArray(4, '\0');
    const QByteArray bse = record(2, kind ? kind->fbseType : 0, Fbse, fbse + blip);
    const QByteArray name = linkedName(picture.linkedFile);

    QByteArray fsp;
    put<quint32>(fsp, 1025);    // shape id
    put<quint32>(fsp, 0x0A00);  // has an anchor and a shape type
    QByteArray options;
    put<quint16>(options, 0x4104);  // pib, a blip index
    put<quint32>(options, 1);
    const QByteArray shape = record(0xF, 0, SpContainer, record(2, 75, Fsp, fsp) + record(3, 1, Fopt, options));

    return pictureHeader(picture, name.isEmpty() ? MmShape : MmShapeFile, name.size() + shape.size() + bse.size()) + name + shape + bse;
}

Picture PictureRecord::decode(const ByteReader &data, std::uint32_t offset)
{
    const qsizetype at = offset;
    const std::uint32_t total = data.u32(at);
    const int headerSize = data.u16(at + 4);
    data.require(at, total, "a picture");
    if (headerSize != HeaderSize || total < static_cast<std::uint32_t>(HeaderSize))
        throw FormatError(u"a picture header has a wrong size"_s);
    const int mm = data.u16(at + 6);
    const qsizetype goal = at + 28;
    Picture picture;
    const int dxaGoal = data.u16(goal);
    const int dyaGoal = data.u16(goal + 2);
    const int mx = data.u16(goal + 4);
    const int my = data.u16(goal + 6);
    picture.widthTwips = static_cast<int>(static_cast<std::int64_t>(dxaGoal) * mx / 1000);
    picture.heightTwips = static_cast<int>(static_cast<std::int64_t>(dyaGoal) * my / 1000);
    qsizetype body = at + HeaderSize;
    const qsizetype end = at + total;
    if (mm == MmShapeFile && body < end) {
        const int length = data.u8(body);
        picture.linkedFile = linkedName(data.mid(body + 1, length, "a linked picture's file name"));
        body += 1 + length;
    }
    picture.kind = u"blip"_s;
    if (mm != MmShape && mm != MmShapeFile) {
        picture.kind = u"metafile"_s;
        picture.data = data.mid(body, end - body, "a picture");
        return picture;
    }
    std::optional<Record> blip;
    try {
        blip = findBlip(data, body, end);
    } catch (const FormatError &) {
        // A damaged drawing around the blip: the picture keeps its bytes and its place.
    }
    if (!blip) {
        picture.data = data.mid(body, end - body, "a picture");
        return picture;
    }
    const BlipKind *kind = kindByRecord(blip->type);
    const qsizetype uids = (blip->instance & 1) ? 32 : 16;
    if (kind && (kind->name == u"png"_s || kind->name == u"jpeg"_s) && blip->length > uids + 1) {
        picture.kind = kind->name;
        picture.data = data.mid(blip->contents + uids + 1, blip->length - uids - 1, "a picture's image");
        return picture;
    }
    picture.kind = kind ? kind->name : u"blip"_s;
    picture.data = data.mid(blip->contents - RecordHeaderSize, blip->length + RecordHeaderSize, "a picture's image");
    return picture;
}

QString PictureRecord::keptKind(const QByteArray &data)
{
    if (data.size() < RecordHeaderSize)
        return {};
    const std::uint16_t type = qFromLittleEndian<quint16>(data.constData() + 2);
    const std::uint32_t length = qFromLittleEndian<quint32>(data.constData() + 4);
    if (type < 0xF000 || type > 0xF117 || length > std::uint32_t(data.size() - RecordHeaderSize))
        return {};
    const BlipKind *kind = kindByRecord(type);
    if (kind && length == std::uint32_t(data.size() - RecordHeaderSize) && kind->name != u"png"_s && kind->name != u"jpeg"_s)
        return kind->name;
    return u"blip"_s;
}

}  // namespace platform::wordfile
