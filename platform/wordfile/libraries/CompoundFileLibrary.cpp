// The compound file through libgsf, for the Word files' module.
#include "platform/wordfile/OutsideLibraries.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
using platform::wordfile::outside::Streams;

struct GObjectUnref {
    void operator()(void *object) const { if (object) g_object_unref(object); }
};
template <class T> using GPtr = std::unique_ptr<T, GObjectUnref>;

// An output that writes into the caller's array: the container goes there as the library writes
// it, with no buffer of its own that grows by copies and is then copied out.
struct ArrayOutput {
    GsfOutput output;
    QByteArray *bytes;
};

struct ArrayOutputClass {
    GsfOutputClass output;
};

gboolean arrayWrite(GsfOutput *output, size_t size, const guint8 *data)
{
    QByteArray &bytes = *reinterpret_cast<ArrayOutput *>(output)->bytes;
    const auto at = static_cast<qsizetype>(output->cur_offset);
    const auto count = static_cast<qsizetype>(size);
    if (at > bytes.size())
        bytes.append(at - bytes.size(), '\0');  // what a seek past the end skipped reads as zeros
    const qsizetype over = std::min(count, bytes.size() - at);
    std::memcpy(bytes.data() + at, data, static_cast<size_t>(over));
    bytes.append(reinterpret_cast<const char *>(data) + over, count - over);
    return TRUE;
}

// The position is the base class's; the array has nothing to move or flush.
gboolean arraySeek(GsfOutput *, gsf_off_t, GSeekType) { return TRUE; }
gboolean arrayClose(GsfOutput *) { return TRUE; }

void arrayOutputClassInit(gpointer typeClass, gpointer)
{
    auto *output = static_cast<GsfOutputClass *>(typeClass);
    output->Write = arrayWrite;
    output->Seek = arraySeek;
    output->Close = arrayClose;
}

// The module stays loaded once loaded, so its type may stay registered.
GsfOutput *arrayOutput(QByteArray &bytes)
{
    static const GType type = g_type_register_static_simple(GSF_OUTPUT_TYPE, "ZeltaArrayOutput", sizeof(ArrayOutputClass),
                                                            arrayOutputClassInit, sizeof(ArrayOutput), nullptr, GTypeFlags{});
    auto *output = static_cast<ArrayOutput *>(g_object_new(type, nullptr));
    output->bytes = &bytes;
    return &output->output;
}

}  // namespace

extern "C" Q_DECL_EXPORT bool zeltaReadCompound(const QByteArray &bytes, qsizetype maxStreamSize, Streams &streams,
                                                QString *reason)
{
    GPtr<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8 *>(bytes.constData()), bytes.size(), FALSE));
    GError *error = nullptr;
    GPtr<GsfInfile> root(gsf_infile_msole_new(input.get(), &error));
    if (!root) {
        if (reason)
            *reason = u"unreadable compound file: "_s + QString::fromUtf8(error ? error->message : "unknown error");
        if (error)
            g_error_free(error);
        return false;
    }
    const int count = gsf_infile_num_children(root.get());
    for (int i = 0; i < count; ++i) {
        GPtr<GsfInput> child(gsf_infile_child_by_index(root.get(), i));
        if (!child || gsf_infile_num_children(GSF_INFILE(child.get())) >= 0)
            continue;  // storages hold nothing a document reads here
        const gsf_off_t size = gsf_input_size(child.get());
        if (size < 0 || size > maxStreamSize) {
            if (reason)
                *reason = u"a stream is larger than its bound"_s;
            return false;
        }
        QByteArray data(static_cast<qsizetype>(size), Qt::Uninitialized);
        if (size > 0 && !gsf_input_read(child.get(), static_cast<size_t>(size), reinterpret_cast<guint8 *>(data.data()))) {
            if (reason)
                *reason = u"a stream cannot be read to its end"_s;
            return false;
        }
        streams.emplace_back(QString::fromUtf8(gsf_input_name(child.get())), data);
    }
    return true;
}
static_assert(std::is_same_v<decltype(zeltaReadCompound), platform::wordfile::outside::ReadCompound>);

extern "C" Q_DECL_EXPORT bool zeltaWriteCompound(const Streams &streams, QByteArray &bytes)
{
    // Room for the streams and the sectors the container adds: its header, each stream's last
    // sector, the mini stream, the directory and the allocation tables.
    qsizetype streamBytes = 0;
    for (const auto &stream : streams)
        streamBytes += stream.second.size();
    bytes.clear();
    bytes.reserve(streamBytes + streamBytes / 128 + 512 * (static_cast<qsizetype>(streams.size()) + 6));
    GPtr<GsfOutput> sink(arrayOutput(bytes));
    {
        GPtr<GsfOutfile> root(gsf_outfile_msole_new(sink.get()));
        for (const auto &[name, data] : streams) {
            GPtr<GsfOutput> child(gsf_outfile_new_child(root.get(), name.toUtf8().constData(), FALSE));
            gsf_output_write(child.get(), static_cast<size_t>(data.size()), reinterpret_cast<const guint8 *>(data.constData()));
            gsf_output_close(child.get());
        }
        gsf_output_close(GSF_OUTPUT(root.get()));
    }
    if (!gsf_output_is_closed(sink.get()))
        gsf_output_close(sink.get());
    return true;
}
static_assert(std::is_same_v<decltype(zeltaWriteCompound), platform::wordfile::outside::WriteCompound>);
