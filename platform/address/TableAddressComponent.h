// The address component over the postcode and area-code tables of the data folder: one fitting
// area fills the address at once, several are offered in a list below the cell.
#pragma once

#include "platform/address/AddressComponent.h"
#include "platform/address/AddressTables.h"

#include <QPoint>
#include <QStringList>

#include <functional>

namespace platform::address {

class TableAddressComponent final : public AddressComponent {
public:
    // The index of the chosen line, or -1; `at` in screen twips. The default shows the popup.
    using Chooser = std::function<int(const QStringList &lines, const QPoint &at)>;

    // The file names the component reads in the data folder.
    static constexpr char16_t kPostcodeFile[] = u"Postcode.csv";
    static constexpr char16_t kAreaCodeFile[] = u"TelArea.csv";

    explicit TableAddressComponent(AddressTables tables, Chooser chooser = {});
    // The tables of a data folder (ending in "/"); null when it holds neither file.
    static std::unique_ptr<AddressComponent> fromDataFolder(const QString &folder);

    void SetPos(int left, int top) override;
    void PutAd2(QString &postcode, QString &address1, QString &address2, QString &workplace, int nMode) override;
    QString GetKenByTelK(const QString &telephone) override;

    // Most areas offered for one address.
    static constexpr std::size_t kMostChoices = 200;

private:
    AddressTables m_tables;
    Chooser m_chooser;
    QPoint m_at;
};

}  // namespace platform::address
