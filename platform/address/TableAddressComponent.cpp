/*
 * Answers address queries from AddressTables and asks a chooser when several areas fit. SetPos
 * only stores the position in m_at, so it has to be called before PutAd2 for the list to appear
 * there. PutAd2 reports failure by clearing the postcode and leaves the address untouched in that
 * case.
 */
#include "platform/address/TableAddressComponent.h"

#include "platform/address/AddressChoicePopup.h"

#include <QFileInfo>

namespace platform::address {

TableAddressComponent::TableAddressComponent(AddressTables tables, Chooser chooser)
    : m_tables(std::move(tables)), m_chooser(chooser ? std::move(chooser) : Chooser(&chooseFromPopup))
{
}

std::unique_ptr<AddressComponent> TableAddressComponent::fromDataFolder(const QString &folder)
{
    const QString postcodes = folder + QString::fromUtf16(kPostcodeFile);
    const QString areaCodes = folder + QString::fromUtf16(kAreaCodeFile);
    // One file is enough; the table of the other then stays empty.
    if (!QFileInfo::exists(postcodes) && !QFileInfo::exists(areaCodes))
        return nullptr;
    return std::make_unique<TableAddressComponent>(AddressTables::read(postcodes, areaCodes));
}

void TableAddressComponent::SetPos(int left, int top)
{
    m_at = QPoint(left, top);
}

void TableAddressComponent::PutAd2(QString &postcode, QString &address1, QString &, QString &, int)
{
    const bool fromPostcode = !postcode.trimmed().isEmpty();
    const std::vector<PostcodeArea> areas =
        fromPostcode ? m_tables.byPostcode(postcode) : m_tables.byAddress(address1, kMostChoices);
    // A single area needs no question, and with none the -1 leads to the failure branch below.
    int chosen = areas.size() == 1 ? 0 : -1;
    if (areas.size() > 1) {
        QStringList lines;
        for (const PostcodeArea &area : areas)
            lines << u'〒' + AddressTables::formatPostcode(area.postcode) + u' ' + area.address();
        chosen = m_chooser(lines, m_at);
    }
    // The chooser is replaceable, so its index is range-checked before use.
    if (chosen < 0 || chosen >= int(areas.size())) {
        postcode.clear();
        return;
    }
    const PostcodeArea &area = areas[std::size_t(chosen)];
    postcode = AddressTables::formatPostcode(area.postcode);
    // A house number typed after the town stays.
    if (fromPostcode || !address1.trimmed().startsWith(area.address()))
        address1 = area.address();
}

QString TableAddressComponent::GetKenByTelK(const QString &telephone)
{
    return m_tables.prefectureOfTelephone(telephone);
}

}  // namespace platform::address
