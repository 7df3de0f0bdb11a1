// The two tables behind the tables component: postcode areas (postcode, prefecture, city, town)
// and telephone area codes (area code, prefecture), read from CP932 comma-separated files.
#pragma once

#include <QHash>
#include <QString>

#include <cstddef>
#include <vector>

namespace platform::address {

struct PostcodeArea {
    QString postcode;  // seven half-width digits
    QString prefecture;
    QString city;
    QString town;

    QString address() const { return prefecture + city + town; }
};

class AddressTables {
public:
    // A missing or unreadable file leaves its table empty; a line that is not a row is skipped.
    static AddressTables read(const QString &postcodeFile, const QString &areaCodeFile);

    void addPostcodeRows(const QString &text);
    void addAreaCodeRows(const QString &text);

    bool isEmpty() const { return m_areas.empty() && m_prefectureByCode.isEmpty(); }
    std::size_t areaCount() const { return m_areas.size(); }

    // The areas of a postcode written in any width, with or without "〒" and "-".
    std::vector<PostcodeArea> byPostcode(const QString &postcode) const;
    // The areas whose address begins with the text, or with which the text begins (a house
    // number after the town), at most `limit`.
    std::vector<PostcodeArea> byAddress(const QString &address, std::size_t limit) const;
    // The prefecture of the longest area code the number begins with; empty when none.
    QString prefectureOfTelephone(const QString &telephone) const;

    // The half-width digits of a text, in order.
    static QString digitsOf(const QString &text);
    // Seven digits as "123-4567".
    static QString formatPostcode(const QString &digits);

private:
    std::vector<PostcodeArea> m_areas;
    QMultiHash<QString, std::size_t> m_byPostcode;
    QHash<QString, QString> m_prefectureByCode;
    int m_longestCode = 0;
};

}  // namespace platform::address
