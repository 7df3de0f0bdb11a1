/*
 * Turns a COM object into bytes and back through its IPersistStream. saveObject asks the object
 * for its class and lets it write itself; loadObject uses that identifier to pick a fresh Font or
 * Picture and lets it read itself. copyObject joins the two over a MemoryStream.
 */
#include "platform/com/ObjectStream.h"

#include "platform/com/BinaryStream.h"
#include "platform/com/Font.h"
#include "platform/com/IPersist.h"
#include "platform/com/MemoryStream.h"
#include "platform/com/Picture.h"

namespace com {

namespace {

ComPtr<IPersistStream> makeLoadable(const Guid &classId)
{
    if (classId == Font::classId)
        return ComPtr<IPersistStream>(make<Font>(QFont()).get());
    if (classId == Picture::classId)
        return ComPtr<IPersistStream>(make<Picture>().get());
    return nullptr;
}

}  // namespace

HRESULT saveObject(IUnknown *object, IStream &stream)
{
    BinaryStream out(stream);
    ComPtr<IPersistStream> persist = queryInterface<IPersistStream>(object);
    Guid classId;
    if (!persist || failed(persist->GetClassID(&classId)))
        return out.writeBytes(QByteArray(16, '\0'));
    if (const HRESULT hr = out.writeBytes(classId.toBytes()); failed(hr))
        return hr;
    return persist->Save(&stream, false);
}

HRESULT loadObject(IStream &stream, ComPtr<IUnknown> &object)
{
    // Cleared first and set only after Load succeeds, so a failure leaves the caller with null,
    // not with an old or half-loaded object.
    object.reset();
    QByteArray bytes;
    if (const HRESULT hr = BinaryStream(stream).readBytes(16, bytes); failed(hr))
        return hr;
    ComPtr<IPersistStream> loadable = makeLoadable(Guid::fromBytes(bytes));
    if (!loadable)
        return S_OK;
    if (const HRESULT hr = loadable->Load(&stream); failed(hr))
        return hr;
    object = identity(loadable.get());
    return S_OK;
}

ComPtr<IUnknown> copyObject(IUnknown *object)
{
    if (!queryInterface<IPersistStream>(object))
        return nullptr;
    ComPtr<MemoryStream> buffer = make<MemoryStream>();
    ComPtr<IUnknown> copy;
    // Saving leaves the position after the data, so the buffer is rewound before loading. If a
    // step fails, copy is still null.
    if (succeeded(saveObject(object, *buffer)) && succeeded(buffer->Seek(0, SeekOrigin::Begin, nullptr)))
        loadObject(*buffer, copy);
    return copy;
}

}  // namespace com
