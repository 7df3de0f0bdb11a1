/*
 * Keeps one process-wide error record: a later set replaces an untaken one, and taking it leaves
 * nothing behind.
 */
#include "platform/com/ErrorInfo.h"

namespace com {

namespace {

std::optional<ErrorInfo> &lastError()
{
    static std::optional<ErrorInfo> record;
    return record;
}

}  // namespace

void setErrorInfo(const ErrorInfo &info)
{
    lastError() = info;
}

std::optional<ErrorInfo> takeErrorInfo()
{
    return std::exchange(lastError(), std::nullopt);
}

}  // namespace com
