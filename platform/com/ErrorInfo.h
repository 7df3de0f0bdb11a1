// The description that may accompany a failure: set by the object that failed, taken by the
// caller that wants to show it. Objects say for which interfaces they set it.
#pragma once

#include "platform/com/IUnknown.h"

#include <QString>

#include <optional>

namespace com {

struct ErrorInfo {
    QString description;
    QString source;  // the ProgID of the failing class
    Guid interfaceId;
};

// One record for the process: all objects live on the user-interface thread.
void setErrorInfo(const ErrorInfo &info);
// Hands the record over and clears it.
std::optional<ErrorInfo> takeErrorInfo();

class ISupportErrorInfo : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Guid iid = Guid::literal("{319B7635-3439-4036-BE99-837E575F3C04}");

    // S_OK when failures of that interface may come with an ErrorInfo, S_FALSE otherwise.
    virtual HRESULT InterfaceSupportsErrorInfo(const Guid &interfaceId) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

}  // namespace com
