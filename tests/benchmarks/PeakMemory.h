// What a piece of work adds to the process's resident size at its peak, as the kernel counts
// it: freed heap is given back and the peak is reset first (Linux 4.0 and later), so only the
// work's own memory counts, not what earlier work left behind.
#pragma once

#include <QByteArray>
#include <QFile>

#include <malloc.h>

#include <functional>
#include <optional>

namespace bench {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"), or nullopt.
inline std::optional<qint64> statusKib(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').front().toLongLong();
    }
    return std::nullopt;
}

// The peak resident size during work less the resident size before it, in bytes; nullopt when
// the kernel does not tell.
inline std::optional<qint64> peakGrowth(const std::function<void()> &work)
{
    malloc_trim(0);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        return std::nullopt;
    reset.close();
    const std::optional<qint64> before = statusKib("VmRSS");
    work();
    const std::optional<qint64> peak = statusKib("VmHWM");
    if (!before || !peak)
        return std::nullopt;
    return (*peak - *before) * 1024;
}

}  // namespace bench
