/*
 * Hands out the class objects of the library, tells whether it can be unloaded, and writes or
 * removes its registration. A single module object holds the lock count and the object map.
 * Registration starts from the path of the library's own file, which is looked up at run time and
 * passed to the scripts.
 */
#include "keybar/FkModule.h"

#include "keybar/FkRegistration.h"
#include "keybar/Fkey.h"
#include "keybar/pages/GenPg.h"
#include "keybar/pages/KeyPg.h"
#include "keybar/pages/StylePg.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/UiThread.h"

#include <QFileInfo>
#include <QFont>

#include <dlfcn.h>

namespace keybar {

using namespace com;
using namespace Qt::StringLiterals;

namespace {

// One instantiation per class gives the object map a plain function pointer, so an entry can name
// its class without making anything yet.
template <class T>
ComPtr<IClassFactory> makeClassObject(ModuleLock &lock)
{
    return ComPtr<IClassFactory>(make<ClassFactory<T>>(lock).get());
}

// Bars are designed with the Japanese system fonts of their home platform; here those names
// stand for the CJK fonts the system has.
void substituteJapaneseFonts()
{
    const QStringList gothic = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"), QStringLiteral("IPAPGothic")};
    const QStringList mincho = {QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Noto Serif JP"), QStringLiteral("IPAPMincho")};
    // Full-width and Latin spellings are separate family names to Qt, so each one needs its own
    // entry.
    for (const QString &name : {u"ＭＳ Ｐゴシック"_s, u"ＭＳ ゴシック"_s, u"MS PGothic"_s, u"MS Gothic"_s, u"MS UI Gothic"_s,
                                u"メイリオ"_s, u"Meiryo"_s, u"Meiryo UI"_s})
        QFont::insertSubstitutions(name, gothic);
    for (const QString &name : {u"ＭＳ Ｐ明朝"_s, u"ＭＳ 明朝"_s, u"MS PMincho"_s, u"MS Mincho"_s})
        QFont::insertSubstitutions(name, mincho);
}

}  // namespace

FkModule &FkModule::instance()
{
    // Made on the first call, which also puts the font substitutions in place before any class
    // object is handed out.
    static FkModule module;
    return module;
}

FkModule::FkModule()
    : m_objectMap{{CLSID_Fkey, makeClassObject<Fkey>, {}},
                  {CLSID_GenPg, makeClassObject<GenPg>, {}},
                  {CLSID_StylePg, makeClassObject<StylePg>, {}},
                  {CLSID_KeyPg, makeClassObject<KeyPg>, {}}}
{
    substituteJapaneseFonts();
}

HRESULT FkModule::getClassObject(const Guid &classId, const Guid &interfaceId, void **object)
{
    requireUiThread("Pellor10");
    if (!object)
        return E_POINTER;
    *object = nullptr;
    for (Entry &entry : m_objectMap) {
        if (entry.classId != classId)
            continue;
        // Later requests for the same class reuse this object; only the first one pays for making
        // it.
        if (!entry.classObject)
            entry.classObject = entry.makeClassObject(m_lock);
        return entry.classObject->QueryInterface(interfaceId, object);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT FkModule::canUnloadNow() const
{
    // S_FALSE is a success code too, so a caller has to compare with S_OK and not just test for
    // failure.
    return m_lock.count() == 0 ? S_OK : S_FALSE;
}

HRESULT FkModule::registerServer() const
{
    const QString path = filePath();
    // Stops at the first failure, and the scripts that ran before it stay registered. The type
    // library comes last.
    for (const RegistrationScript &script : FkRegistration::classScripts(path))
        if (const HRESULT hr = script.registerKeys(); failed(hr))
            return hr;
    return FkRegistration::typeLibraryScript(path).registerKeys();
}

// Every script runs; a registry that could not be written is the answer.
HRESULT FkModule::unregisterServer() const
{
    const QString path = filePath();
    HRESULT result = S_OK;
    for (const RegistrationScript &script : FkRegistration::classScripts(path))
        if (const HRESULT hr = script.unregisterKeys(); failed(hr))
            result = hr;
    // When several scripts fail, the last failure is the one returned.
    if (const HRESULT hr = FkRegistration::typeLibraryScript(path).unregisterKeys(); failed(hr))
        result = hr;
    return result;
}

QString FkModule::filePath()
{
    // Asking for the address of a function in this library finds the library's file, not the
    // program that loaded it.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void *>(&FkModule::filePath), &info) || !info.dli_fname)
        return {};
    // Symbolic links are resolved here, and a file that does not exist gives an empty path.
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
}

}  // namespace keybar
