// Objects inside a persisted stream: the 16-byte class identifier followed by the object's own
// data. No object (or one that cannot save itself) is written as 16 zero bytes.
//
// Reading makes objects only of the classes listed here (fonts and pictures): a stream is
// outside input and must not choose which code runs. Any other class identifier reads as no
// object, without an error.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/com/IStream.h"

namespace com {

HRESULT saveObject(IUnknown *object, IStream &stream);
HRESULT loadObject(IStream &stream, ComPtr<IUnknown> &object);

// A copy made by saving the object and loading it back; null when it cannot save itself.
ComPtr<IUnknown> copyObject(IUnknown *object);

}  // namespace com
