// Holds a slip's no-events flag up for the length of an operation, so that the views do not take
// the engine's own writes for the user's; lowered on every way out.
#pragma once

#include <QString>

namespace slip {

class NoEvents {
public:
    explicit NoEvents(bool &flag) : m_flag(flag) { m_flag = true; }
    ~NoEvents() { m_flag = false; }
    NoEvents(const NoEvents &) = delete;
    NoEvents &operator=(const NoEvents &) = delete;

private:
    bool &m_flag;
};

// The hidden cells every slip layout names: the row state and record key, and the terminal cell.
inline const QString kKeyCell = QStringLiteral("vKey");
inline const QString kEndCell = QStringLiteral("dEnd");

}  // namespace slip
