// Zip packages through libzip, for the Word files' module.
#include "platform/wordfile/OutsideLibraries.h"

#include <zip.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using platform::wordfile::outside::Streams;

// Discarding closes an archive without writing its changes, so an early return while writing gives
// up the half-made package.
struct ArchiveCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using File = std::unique_ptr<zip_file_t, FileCloser>;

// Freeing drops one reference. The guard must let go of a source once an archive has taken that
// reference over, or it would be dropped twice.
struct SourceFreer {
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFreer>;

QString errorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

}  // namespace

// Checks each entry's stated size against the running total before unpacking it, so an oversized
// package is refused without its memory being claimed. Any failure goes through fail, which
// empties the parts: the caller gets all of them or none.
extern "C" Q_DECL_EXPORT bool zeltaReadZip(const QByteArray &bytes, qint64 limit, qint64 maxPartSize,
                                           std::map<QString, QByteArray> &parts, QString *reason)
{
    auto fail = [&](const QString &why) {
        if (reason)
            *reason = why;
        parts.clear();
        return false;
    };
    zip_error_t error;
    zip_error_init(&error);
    // The source points into the caller's bytes without copying them, so they must outlive the
    // archive.
    Source source(zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error));
    if (!source)
        return fail(errorText(&error));
    Archive archive(zip_open_from_source(source.get(), ZIP_RDONLY, &error));
    if (!archive) {
        // The text is taken before the error is cleared, as it may live inside the error.
        const QString why = u"not a readable zip package: "_s + errorText(&error);
        zip_error_fini(&error);
        return fail(why);
    }
    source.release();  // the archive owns it now
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || count > 10000)
        return fail(u"the package lists %1 parts"_s.arg(count));
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
            || !(stat.valid & ZIP_STAT_NAME))
            return fail(u"part %1 of the package cannot be read"_s.arg(i));
        // A stated size is any 64-bit number, so each one is capped before it is added, and the
        // sum cannot overflow. With both bounds at 100, a part claiming 5000 adds 101 and is
        // refused. This relies on the limit being no larger than maxPartSize, which
        // ZipPackage::open ensures.
        total += qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(maxPartSize) + 1));
        if (total > limit)
            return fail(u"the package unpacks to more than %1 bytes"_s.arg(limit));
        const QString name = QString::fromUtf8(stat.name);
        // A name ending in a slash is a directory entry, with no content to keep.
        if (name.endsWith(u'/'))
            continue;
        File file(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        if (!file)
            return fail(u"part %1 cannot be unpacked: %2"_s.arg(name, QString::fromUtf8(zip_strerror(archive.get()))));
        // One byte more than stated shows a part that lies about its size.
        QByteArray data(qsizetype(stat.size) + 1, Qt::Uninitialized);
        qint64 read = 0;
        // One call may return fewer bytes than asked for, so reading goes on until the buffer is
        // full or the part ends.
        while (read < data.size()) {
            const zip_int64_t n = zip_fread(file.get(), data.data() + read, zip_uint64_t(data.size() - read));
            if (n < 0)
                return fail(u"part %1 is damaged: %2"_s.arg(name, QString::fromUtf8(zip_file_strerror(file.get()))));
            if (n == 0)
                break;
            read += n;
        }
        // For a stated size of 10 the buffer holds 11: a longer part fills all 11, a shorter one
        // ends below 10, and both are refused. An empty part reads 0 and is kept as an empty
        // array.
        if (read != qint64(stat.size))
            return fail(u"part %1 does not unpack to its stated size"_s.arg(name));
        data.truncate(qsizetype(read));
        // Of two entries with the same name, the later one replaces the earlier.
        parts[name] = std::move(data);
    }
    return true;
}

// ZipPackage looks the function up by a name in a string, where no compiler checks the signature.
// This stops the build when the two part ways.
static_assert(std::is_same_v<decltype(zeltaReadZip), platform::wordfile::outside::ReadZip>);

extern "C" Q_DECL_EXPORT bool zeltaWriteZip(const Streams &written, QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    Source buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        return false;
    // The archive takes over one reference and the guard keeps the other, so the buffer is still
    // there after closing.
    zip_source_keep(buffer.get());  // kept past zip_close, to read the package from
    Archive archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!archive) {
        zip_source_free(buffer.get());
        zip_error_fini(&error);
        return false;
    }
    for (const auto &[name, data] : written) {
        // The data is not copied and is read only when the archive is closed, so the streams must
        // stay unchanged until then.
        zip_source_t *part = zip_source_buffer(archive.get(), data.constData(), zip_uint64_t(data.size()), 0);
        const QByteArray utf8 = name.toUtf8();
        // A successful add hands the part's source to the archive; a failed one leaves it to be
        // freed here. A name already added fails, and with it the whole package.
        const zip_int64_t index = part ? zip_file_add(archive.get(), utf8.constData(), part, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(part);
            return false;
        }
        // Pictures are packed already; XML packs well enough at the fastest level.
        const bool packed = name.endsWith(u".png"_s) || name.endsWith(u".jpeg"_s);
        zip_set_file_compression(archive.get(), zip_uint64_t(index), packed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, packed ? 0 : 1);
    }
    if (zip_close(archive.get()) != 0)
        return false;
    // A successful zip_close has already freed the archive, so the guard must not discard it
    // again. After a failed one the guard still has to.
    archive.release();
    zip_stat_t stat;
    if (zip_source_stat(buffer.get(), &stat) != 0 || zip_source_open(buffer.get()) != 0)
        return false;
    bytes.resize(qsizetype(stat.size));
    const zip_int64_t n = zip_source_read(buffer.get(), bytes.data(), stat.size);
    zip_source_close(buffer.get());
    return n == zip_int64_t(stat.size);
}
static_assert(std::is_same_v<decltype(zeltaWriteZip), platform::wordfile::outside::WriteZip>);
