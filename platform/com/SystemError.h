// System errors as result codes, 0x80070000 with the error number in the low 16 bits, and the
// system's text for such a code. The system errors here are the C library's error numbers.
#pragma once

#include "platform/com/HResult.h"

#include <QString>

#include <optional>

namespace com {

HRESULT hresultFromErrno(int error);

// The system's text for a system-error code; null for any other code.
std::optional<QString> systemMessage(HRESULT hr);

// A result code written as the platform writes it in messages: "0x80040154".
QString resultCodeText(HRESULT hr);

}  // namespace com
