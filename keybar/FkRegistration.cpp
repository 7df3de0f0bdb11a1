/*
 * Builds the registry entries of the control, its three property pages and the type library as
 * trees of key descriptions under HKEY_CLASSES_ROOT; the registry itself is not touched here.
 * classScripts makes one script for the control and one for each page, and both kinds take their
 * ProgIDs from progIdKeys and their server entry from inprocServer. typeLibraryScript stands apart
 * from the classes. The library path passed in ends up in the values, so a script holds for that
 * one location.
 */
#include "keybar/FkRegistration.h"

#include "keybar/FunctionKey.h"

#include <QStringList>

namespace keybar {

using namespace com;
using namespace Qt::StringLiterals;

namespace {

const QString classesRoot = u"HKEY_CLASSES_ROOT"_s;

// The named values, the fourth member, start out empty; a key that needs some gets them
// afterwards, as in inprocServer. An absent defaultValue is distinct from an empty text, so a key
// can go without a default value.
RegistryKeySpec key(const QString &name, KeyMode mode = KeyMode::Normal, std::optional<QString> defaultValue = {},
                    std::vector<RegistryKeySpec> subkeys = {})
{
    return RegistryKeySpec{name, mode, std::move(defaultValue), {}, std::move(subkeys)};
}

RegistryKeySpec inprocServer(const QString &libraryPath)
{
    RegistryKeySpec server = key(u"InprocServer32"_s, KeyMode::Normal, libraryPath);
    // COM keeps the calls to an Apartment object on the thread of the apartment it was created in.
    server.values = {{u"ThreadingModel"_s, u"Apartment"_s}};
    return server;
}

// The versioned and the version-independent ProgID of a class.
std::vector<RegistryKeySpec> progIdKeys(const QString &progId, const QString &versionedProgId, const QString &description,
                                        const Guid &classId)
{
    // Both ProgIDs lead straight to the class, and the version-independent one also names the
    // current version in CurVer. For the GenPg page the pair is Fk.GenPg.1 and Fk.GenPg.
    return {key(versionedProgId, KeyMode::Normal, description, {key(u"CLSID"_s, KeyMode::Normal, classId.toString())}),
            key(progId, KeyMode::Normal, description,
                {key(u"CLSID"_s, KeyMode::Normal, classId.toString()), key(u"CurVer"_s, KeyMode::Normal, versionedProgId)})};
}

RegistrationScript fkeyScript(const QString &libraryPath)
{
    const QString description = u"Qel Function Key Control 1.0"_s;
    // Written exactly so, with the lower-case "cf" of the first three.
    const QStringList categories = {u"{0DE86A52-2BAA-11cf-A229-00AA003D7352}"_s, u"{0DE86A53-2BAA-11cf-A229-00AA003D7352}"_s,
                                    u"{0DE86A57-2BAA-11cf-A229-00AA003D7352}"_s, u"{40FC6ED4-2438-11CF-A3DB-080036F12502}"_s,
                                    u"{40FC6ED5-2438-11CF-A3DB-080036F12502}"_s, u"{7DD95802-9882-11CF-9FA9-00AA006C42C4}"_s};
    std::vector<RegistryKeySpec> categoryKeys;
    // A category is declared by the mere presence of its key, so none gets a value.
    for (const QString &category : categories)
        categoryKeys.push_back(key(category, KeyMode::ForceRemove));

    // The 0 at MiscStatus serves the aspects without a subkey of their own; subkey 1 is the
    // content aspect. In the verb's text, the 0 after the label is the menu flags and the 2 puts
    // the verb on the container's menu.
    RegistryKeySpec classKey = key(CLSID_Fkey.toString(), KeyMode::ForceRemove, description,
        {key(u"ProgID"_s, KeyMode::Normal, QString::fromUtf16(ProgID_FunctionKeyVersioned)),
         key(u"VersionIndependentProgID"_s, KeyMode::Normal, QString::fromUtf16(ProgID_FunctionKey)),
         key(u"Programmable"_s, KeyMode::ForceRemove),
         inprocServer(libraryPath),
         key(u"Control"_s, KeyMode::ForceRemove),
         key(u"Insertable"_s, KeyMode::ForceRemove),
         key(u"ToolboxBitmap32"_s, KeyMode::ForceRemove, libraryPath + u", 202"_s),
         // 0x2A191: recompose on resize, can't link inside, inside-out, activate when visible,
         // acts like a label, alignable, set client site first.
         key(u"MiscStatus"_s, KeyMode::Normal, u"0"_s, {key(u"1"_s, KeyMode::Normal, u"172433"_s)}),
         key(u"TypeLib"_s, KeyMode::Normal, LIBID_FunctionKey.toString()),
         key(u"Version"_s, KeyMode::Normal, u"1.0"_s),
         key(u"Implemented Categories"_s, KeyMode::Normal, {}, std::move(categoryKeys)),
         key(u"Verb"_s, KeyMode::Normal, {}, {key(u"0"_s, KeyMode::Normal, u"ﾌﾟﾛﾊﾟﾃｨ(&R)...,0,2"_s)})});

    std::vector<RegistryKeySpec> keys = progIdKeys(QString::fromUtf16(ProgID_FunctionKey),
                                                   QString::fromUtf16(ProgID_FunctionKeyVersioned), description, CLSID_Fkey);
    // CLSID is shared with all other COM classes of the system, hence NoRemove: unregistering must
    // not take the parent key away with this class.
    keys.push_back(key(u"CLSID"_s, KeyMode::NoRemove, {}, {std::move(classKey)}));
    return RegistrationScript(classesRoot, std::move(keys));
}

RegistrationScript pageScript(const QString &libraryPath, const QString &name, const Guid &classId)
{
    const QString description = name + u" Class"_s;
    const QString progId = u"Fk."_s + name;
    std::vector<RegistryKeySpec> keys = progIdKeys(progId, progId + u".1"_s, description, classId);
    keys.push_back(key(u"CLSID"_s, KeyMode::NoRemove, {},
                       {key(classId.toString(), KeyMode::ForceRemove, description,
                            {key(u"Programmable"_s, KeyMode::ForceRemove), inprocServer(libraryPath)})}));
    return RegistrationScript(classesRoot, std::move(keys));
}

}  // namespace

std::vector<RegistrationScript> FkRegistration::classScripts(const QString &libraryPath)
{
    return {fkeyScript(libraryPath), pageScript(libraryPath, u"GenPg"_s, CLSID_GenPg),
            pageScript(libraryPath, u"StylePg"_s, CLSID_StylePg), pageScript(libraryPath, u"KeyPg"_s, CLSID_KeyPg)};
}

// The type library is compiled into the library; its entry records where it lives, for the
// version 1.0 and the locale 0x409 it carries.
RegistrationScript FkRegistration::typeLibraryScript(const QString &libraryPath)
{
    // Keeps the trailing slash: /opt/bar/lib.so gives /opt/bar/. Without a slash lastIndexOf
    // returns -1, so left(0) gives an empty folder.
    const QString folder = libraryPath.left(libraryPath.lastIndexOf(u'/') + 1);
    return RegistrationScript(classesRoot,
        {key(u"TypeLib"_s, KeyMode::NoRemove, {},
             {key(LIBID_FunctionKey.toString(), KeyMode::Normal, {},
                  {key(u"1.0"_s, KeyMode::ForceRemove, u"Qel Function Key Control 1.0"_s,
                       {key(u"409"_s, KeyMode::Normal, {}, {key(u"linux"_s, KeyMode::Normal, libraryPath)}),
                        key(u"FLAGS"_s, KeyMode::Normal, u"0"_s),
                        key(u"HELPDIR"_s, KeyMode::Normal, folder)})})})});
}

}  // namespace keybar
