// The window a client synchronisation reports its progress lines to: the batch-job window and
// the database settings window implement it (they log each line and show it).
#pragma once

#include <QString>

namespace data {

class ProgressLog {
public:
    virtual ~ProgressLog() = default;
    virtual void LstMsg(const QString &sMsg) = 0;
};

}  // namespace data
