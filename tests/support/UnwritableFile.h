// The ways a file the program replaces cannot be written, for the tables of the windows that
// write one: a folder in its place (no writer, root included, can replace it), a disk with no
// room and one with room for part of the file (FullDisk while the write runs).
#pragma once

#include <QString>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/resource.h>

namespace testing_support {

struct UnwritableFile {
    const char *name;
    bool folderInItsPlace;
    std::optional<rlim_t> room;  // the bytes a file may grow to while the write runs
    int errorNumber;             // what the system says of it

    QString reason() const { return QString::fromLocal8Bit(std::strerror(errorNumber)); }
};

inline const UnwritableFile kUnwritableFiles[] = {
    {"a folder in its place", true, std::nullopt, EISDIR},
    {"no room", false, 0, EFBIG},
    {"room for part", false, 64, EFBIG},
};

}  // namespace testing_support
