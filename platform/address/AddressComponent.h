// The postcode and address component: fills an address from a postcode (or a postcode from an
// address) and names the prefecture of a telephone number. The program works without one: the
// null component answers nothing, and the tables component answers from two table files that
// the user puts into the data folder (README.md).
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace platform::address {

class AddressComponent {
public:
    virtual ~AddressComponent() = default;

    // Where the next choice shows: its top-left corner, in screen twips.
    virtual void SetPos(int left, int top) = 0;
    // Fills the postcode, the address lines and the workplace from the postcode, or from the
    // first address line when the postcode is empty. An empty postcode afterwards is no answer
    // (nothing found, or the user chose nothing); the other texts are then as they were.
    // nMode 0 is the only mode.
    virtual void PutAd2(QString &postcode, QString &address1, QString &address2, QString &workplace,
                        int nMode) = 0;
    // The prefecture of the telephone number's area, or empty.
    virtual QString GetKenByTelK(const QString &telephone) = 0;
};

// No data: every postcode is unknown, every number outside any area.
class NullAddressComponent final : public AddressComponent {
public:
    void SetPos(int, int) override {}
    void PutAd2(QString &postcode, QString &, QString &, QString &, int) override { postcode.clear(); }
    QString GetKenByTelK(const QString &) override { return QString(); }
};

// The component the program creates on first use; an empty maker (the default) gives the null
// component.
using AddressComponentMaker = std::function<std::unique_ptr<AddressComponent>()>;
void setAddressComponentMaker(AddressComponentMaker maker);
std::unique_ptr<AddressComponent> makeAddressComponent();

}  // namespace platform::address
