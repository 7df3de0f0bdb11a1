// Address completion and the prefecture of a telephone number, through the address component,
// created on first use and kept until the end hook releases it.
#include "roster/Usr.h"

#include "platform/address/AddressComponent.h"

#include "core/Convert.h"

#include <memory>

namespace roster {

namespace {

std::unique_ptr<platform::address::AddressComponent> &addressComponentSlot()
{
    static std::unique_ptr<platform::address::AddressComponent> oAdd;
    return oAdd;
}

platform::address::AddressComponent &addressComponent()
{
    std::unique_ptr<platform::address::AddressComponent> &oAdd = addressComponentSlot();
    if (!oAdd)
        oAdd = platform::address::makeAddressComponent();
    return *oAdd;
}

// The last character of a prefecture's name: an address line that ends in one holds only the
// prefecture.
bool isPrefectureOnly(const QString &address)
{
    return !address.isEmpty() && QStringLiteral("道県府都").contains(address.back());
}

}  // namespace

// A component that fails answers nothing: the postcode comes back empty.
void Usr::usAdComp(QString &postcode, QString &address1, QString &address2, QString &workplace, std::int32_t left,
                   std::int32_t top, std::int32_t height)
{
    try {
        platform::address::AddressComponent &component = addressComponent();
        component.SetPos(left, top + height);
        component.PutAd2(postcode, address1, address2, workplace, 0);
    } catch (...) {
        postcode.clear();
    }
}

// Only an answer is written: an unknown number leaves the address line as it was.
void Usr::usKenByTel(const core::Variant &telephone, QString &address1, bool &done)
{
    done = false;
    const QString trimmed = address1.trimmed();
    if (!trimmed.isEmpty() && !isPrefectureOnly(trimmed))
        return;
    try {
        const QString prefecture = addressComponent().GetKenByTelK(core::CStr(telephone));
        if (prefecture.isEmpty())
            return;
        address1 = prefecture + u'　';
        done = true;
    } catch (...) {
        done = false;
    }
}

void Usr::releaseAddressComponent()
{
    addressComponentSlot().reset();
}

}  // namespace roster
