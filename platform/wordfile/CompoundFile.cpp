/*
 * Reads and writes compound files in memory, and refuses a malformed one before the library walks
 * it. CompoundFile::read bounds the total size, runs Structure over the raw bytes and then has a
 * library function fill the stream list that contains, stream and names search. Structure works in
 * a fixed order: the header gives the sector size and count, the FAT is loaded next, and the
 * directory, mini FAT and stream chains are followed through it. The first check that fails sets
 * its reason and ends the reading.
 */
#include "platform/wordfile/CompoundFile.h"

#include "platform/wordfile/OutsideLibraries.h"
#include "platform/wordfile/SizeBounds.h"

#include <QStringList>
#include <QtEndian>

namespace platform::wordfile {

namespace {

using namespace Qt::StringLiterals;

// Either of these two values ends a chain. In the links between directory entries, 0xFFFFFFFF
// means that there is no entry.
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FreeSector = 0xFFFFFFFF;
constexpr std::uint32_t MaxRegularSector = 0xFFFFFFFA;
// The header's list of FAT sectors starts at byte 76, and 109 entries of 4 bytes fill it up to
// byte 512.
constexpr int HeaderDifatCount = 109;
constexpr int MaxDirectoryEntries = 4096;


// Checks of the container structure: every chain stays inside the file, visits each sector
// once and is no longer than its stream needs.
class Structure {
public:
    explicit Structure(const QByteArray &bytes) : m_bytes(bytes) {}

    bool check(QString *reason)
    {
        // u16 and u32 test no bounds and the header reads reach up to byte 512, so this test has
        // to come first.
        if (m_bytes.size() < 512)
            return fail(reason, u"too short for a compound file"_s);
        if (m_bytes.left(8) != QByteArray::fromHex("d0cf11e0a1b11ae1"))
            return fail(reason, u"not a compound file (wrong signature)"_s);
        const int major = u16(26);
        const int shift = u16(30);
        // Version 3 goes with 512-byte sectors (shift 9) and version 4 with 4096-byte ones (shift
        // 12); 0xFFFE marks little-endian order, and 6 means mini sectors of 64 bytes.
        if (!((major == 3 && shift == 9) || (major == 4 && shift == 12)) || u16(28) != 0xFFFE || u16(32) != 6)
            return fail(reason, u"unsupported compound-file version or sector size"_s);
        m_sectorSize = 1 << shift;
        // Whole sectors after the header; a partial last sector cannot be addressed.
        const qsizetype wholeSectors = m_bytes.size() / m_sectorSize - 1;
        if (wholeSectors < 1)
            return fail(reason, u"too short for a compound file"_s);
        // The header takes the place of one sector: a file of 1536 bytes with 512-byte sectors has
        // 3 - 1 = 2, numbered 0 and 1.
        m_sectorCount = static_cast<std::uint32_t>(wholeSectors);
        if (!readFat(reason))
            return false;
        std::vector<std::uint32_t> directory;
        if (!chain(u32(48), u"directory"_s, MaxDirectoryEntries * 128, directory, reason))
            return false;
        const std::uint32_t miniCutoff = u32(56);
        std::vector<std::uint32_t> miniFatSectors;
        if (!chain(u32(60), u"mini FAT"_s, sizeBounds().wordStream, miniFatSectors, reason))
            return false;
        for (std::uint32_t sector : directory) {
            for (int entry = 0; entry < m_sectorSize / 128; ++entry) {
                const qsizetype at = offset(sector) + entry * 128;
                const int type = static_cast<unsigned char>(m_bytes[at + 66]);
                // Type 2 is a stream and 5 the root, whose sectors hold the mini stream. The
                // root's chain is therefore checked through the FAT whatever its size.
                if (type != 2 && type != 5)
                    continue;
                // In version 3 only the low 32 bits of the size field count.
                const std::uint64_t size = major == 3 ? u32(at + 120) : qFromLittleEndian<quint64>(m_bytes.constData() + at + 120);
                if (size > static_cast<std::uint64_t>(sizeBounds().wordStream))
                    return fail(reason, u"a stream is larger than %1"_s.arg(sizeText(sizeBounds().wordStream)));
                if (type == 2 && size < miniCutoff)
                    continue;  // in the mini stream: checked below through the mini FAT
                std::vector<std::uint32_t> sectors;
                if (!chain(u32(at + 116), u"stream"_s, static_cast<qsizetype>(size), sectors, reason))
                    return false;
                // chain limits the length only from above. A stream of 1000 bytes needs two
                // sectors of 512, so a chain of one is refused here.
                if (size > 0 && static_cast<std::uint64_t>(sectors.size()) * static_cast<std::uint64_t>(m_sectorSize) < size)
                    return fail(reason, u"a stream's sector chain is shorter than the stream"_s);
            }
        }
        if (!checkTree(directory, reason))
            return false;
        return checkMiniFat(miniFatSectors, reason);
    }

private:
    static bool fail(QString *reason, const QString &text)
    {
        // The reason may be null. The result is false either way, so a check can return it
        // directly.
        if (reason)
            *reason = text;
        return false;
    }

    int u16(qsizetype at) const { return qFromLittleEndian<quint16>(m_bytes.constData() + at); }
    std::uint32_t u32(qsizetype at) const { return qFromLittleEndian<quint32>(m_bytes.constData() + at); }
    // Gives a place inside the file only for a sector below m_sectorCount; the number is tested
    // before it comes here.
    qsizetype offset(std::uint32_t sector) const { return (static_cast<qsizetype>(sector) + 1) * m_sectorSize; }

    bool readFat(QString *reason)
    {
        std::vector<std::uint32_t> fatSectors;
        const std::uint32_t fatCount = u32(44);
        // Bounds the list built below by the size of the file, since the count is just a number in
        // the header.
        if (fatCount > m_sectorCount)
            return fail(reason, u"more FAT sectors than the file holds"_s);
        for (int i = 0; i < HeaderDifatCount && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(u32(76 + 4 * i));
        std::uint32_t difat = u32(68);
        std::vector<bool> seen(m_sectorCount, false);
        // The last entry of a DIFAT sector links to the next one: 512 bytes hold 127 FAT sector
        // numbers and that link.
        const int perDifat = m_sectorSize / 4 - 1;
        // Runs only when the file has more FAT sectors than the 109 listed in the header.
        while (fatSectors.size() < fatCount) {
            if (difat >= m_sectorCount)
                return fail(reason, u"a DIFAT sector lies outside the file"_s);
            if (seen[difat])
                return fail(reason, u"the DIFAT chain loops"_s);
            seen[difat] = true;
            for (int i = 0; i < perDifat && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(u32(offset(difat) + 4 * i));
            difat = u32(offset(difat) + 4 * perDifat);
        }
        m_fat.clear();
        m_fat.reserve(fatSectors.size() * static_cast<std::size_t>(m_sectorSize / 4));
        for (std::uint32_t sector : fatSectors) {
            if (sector >= m_sectorCount)
                return fail(reason, u"a FAT sector lies outside the file"_s);
            // m_fat[n] holds the sector that follows sector n, so the FAT sectors must be added in
            // the order in which they are listed.
            for (int i = 0; i < m_sectorSize / 4; ++i)
                m_fat.push_back(u32(offset(sector) + 4 * i));
        }
        return true;
    }

    // Follows a chain from start; a chain may not loop, leave the file or the FAT, or run past
    // the number of sectors that limit bytes need.
    bool chain(std::uint32_t start, const QString &what, qsizetype limit, std::vector<std::uint32_t> &out, QString *reason) const
    {
        out.clear();
        // Leaves one sector to spare when the limit is an exact multiple: 1000 bytes allow 1 + 1 =
        // 2 sectors of 512, and 1024 bytes allow 3.
        const qsizetype maxSectors = limit / m_sectorSize + 1;
        std::vector<bool> seen(m_sectorCount, false);
        for (std::uint32_t sector = start; sector != EndOfChain && sector != FreeSector;) {
            // The FAT can describe fewer sectors than the file holds, or more, so both bounds are
            // tested before seen and m_fat are indexed.
            if (sector > MaxRegularSector || sector >= m_sectorCount || sector >= m_fat.size())
                return fail(reason, u"a %1 sector lies outside the file"_s.arg(what));
            if (seen[sector])
                return fail(reason, u"the %1 sector chain loops"_s.arg(what));
            if (static_cast<qsizetype>(out.size()) >= maxSectors)
                return fail(reason, u"the %1 sector chain is longer than its size"_s.arg(what));
            seen[sector] = true;
            out.push_back(sector);
            sector = m_fat[sector];
        }
        return true;
    }

    // The directory is a tree of entries linked by index: each entry may be reached once.
    bool checkTree(const std::vector<std::uint32_t> &directory, QString *reason) const
    {
        const int perSector = m_sectorSize / 128;
        const auto count = static_cast<std::uint32_t>(directory.size() * static_cast<std::size_t>(perSector));
        // With four entries to a 512-byte sector, entry 5 is the second one in the second
        // directory sector, wherever in the file that sector lies.
        auto entryAt = [&](std::uint32_t index) { return offset(directory[index / perSector]) + (index % perSector) * 128; };
        if (count == 0 || m_bytes[entryAt(0) + 66] != 5)
            return fail(reason, u"the directory has no root entry"_s);
        std::vector<bool> seen(count, false);
        std::vector<std::uint32_t> pending{0};
        while (!pending.empty()) {
            const std::uint32_t index = pending.back();
            pending.pop_back();
            if (index == FreeSector)
                continue;
            if (index >= count)
                return fail(reason, u"a directory entry lies outside the directory"_s);
            // An entry linked from two places is refused too, even where the links form no loop.
            if (seen[index])
                return fail(reason, u"the directory tree loops"_s);
            seen[index] = true;
            const qsizetype at = entryAt(index);
            // The links to the left sibling, the right sibling and the child.
            for (int link : {68, 72, 76})
                pending.push_back(u32(at + link));
        }
        return true;
    }

    bool checkMiniFat(const std::vector<std::uint32_t> &miniFatSectors, QString *reason) const
    {
        std::vector<std::uint32_t> miniFat;
        for (std::uint32_t sector : miniFatSectors)
            for (int i = 0; i < m_sectorSize / 4; ++i)
                miniFat.push_back(u32(offset(sector) + 4 * i));
        // A mini chain that loops would make the library read forever: every chain must end.
        std::vector<int> state(miniFat.size(), 0);  // 0 unvisited, 1 on the current walk, 2 ends
        for (std::size_t start = 0; start < miniFat.size(); ++start) {
            std::vector<std::size_t> walk;
            std::size_t at = start;
            // A value past the end of the table, as the end mark is, finishes the walk. Entries
            // walked before are not walked again, so the work grows only with the size of the
            // table.
            while (at < miniFat.size() && state[at] == 0) {
                state[at] = 1;
                walk.push_back(at);
                at = miniFat[at];
            }
            // State 1 means that the walk met itself: with the entries 1, 2, 1 it goes from 0 to 1
            // to 2 and back to 1. State 2 means that it joined a chain already known to end.
            if (at < miniFat.size() && state[at] == 1)
                return fail(reason, u"the mini-stream sector chain loops"_s);
            for (std::size_t visited : walk)
                state[visited] = 2;
        }
        return true;
    }

    // A reference to the caller's array, which must outlive this object.
    const QByteArray &m_bytes;
    int m_sectorSize = 512;
    std::uint32_t m_sectorCount = 0;
    std::vector<std::uint32_t> m_fat;
};

}  // namespace

std::optional<CompoundFile> CompoundFile::read(const QByteArray &bytes, QString *reason)
{
    const qint64 maxFileSize = 4 * sizeBounds().wordStream;
    if (bytes.size() > maxFileSize) {
        if (reason)
            *reason = u"the file is larger than %1"_s.arg(sizeText(maxFileSize));
        return std::nullopt;
    }
    if (!Structure(bytes).check(reason))
        return std::nullopt;
    // The function is looked up by name; a null result is treated like a failed read, and whatever
    // was put in m_streams by then is dropped.
    auto *const readCompound = outside::function<outside::ReadCompound>("zeltaReadCompound", reason);
    CompoundFile file;
    if (!readCompound || !readCompound(bytes, sizeBounds().wordStream, file.m_streams, reason))
        return std::nullopt;
    return file;
}

QByteArray CompoundFile::write(const std::vector<std::pair<QString, QByteArray>> &streams)
{
    // An empty result is a failure to every caller.
    auto *const writeCompound = outside::function<outside::WriteCompound>("zeltaWriteCompound");
    QByteArray bytes;
    if (!writeCompound || !writeCompound(streams, bytes))
        return {};
    return bytes;
}

bool CompoundFile::contains(const QString &name) const
{
    return names().contains(name);
}

QByteArray CompoundFile::stream(const QString &name) const
{
    // The first stream of that name wins. A missing stream and an empty one give the same result
    // here; contains tells them apart.
    for (const auto &[streamName, data] : m_streams)
        if (streamName == name)
            return data;
    return {};
}

QStringList CompoundFile::names() const
{
    QStringList list;
    for (const auto &entry : m_streams)
        list << entry.first;
    return list;
}

}  // namespace platform::wordfile
