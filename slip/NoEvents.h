// Holds a slip's no-events flag up for the length of an operation, so that the views do not take
// the engine's own writes for the user's. On every way out it goes back to what it was: an
// operation inside a command never lets the command's later events through.
#pragma once

#include <QString>

namespace slip {

class NoEvents {
public:
    explicit NoEvents(bool &flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~NoEvents() { m_flag = m_before; }
    NoEvents(const NoEvents &) = delete;
    NoEvents &operator=(const NoEvents &) = delete;

private:
    bool &m_flag;
    bool m_before;
};

// The hidden cells every slip layout names: the row state and record key, and the terminal cell.
inline const QString kKeyCell = QStringLiteral("vKey");
inline const QString kEndCell = QStringLiteral("dEnd");

}  // namespace slip
