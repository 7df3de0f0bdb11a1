/*
 * Keeps one program-wide maker in a function-local static, which setAddressComponentMaker
 * replaces. makeAddressComponent calls it and falls back to the null component, so callers need no
 * null test.
 */
#include "platform/address/AddressComponent.h"

namespace platform::address {

namespace {

AddressComponentMaker &installedMaker()
{
    static AddressComponentMaker maker;
    return maker;
}

}  // namespace

void setAddressComponentMaker(AddressComponentMaker maker)
{
    installedMaker() = std::move(maker);
}

std::unique_ptr<AddressComponent> makeAddressComponent()
{
    std::unique_ptr<AddressComponent> made;
    if (installedMaker())
        made = installedMaker()();
    if (!made)
        made = std::make_unique<NullAddressComponent>();
    return made;
}

}  // namespace platform::address
