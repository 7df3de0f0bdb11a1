// The registry entries of the library: one script per creatable class, in the order of the
// object map, and the entry of its type library.
#pragma once

#include "platform/com/RegistrationScript.h"

#include <vector>

namespace keybar {

class FkRegistration {
public:
    static std::vector<com::RegistrationScript> classScripts(const QString &libraryPath);
    static com::RegistrationScript typeLibraryScript(const QString &libraryPath);
};

}  // namespace keybar
