/*
 * Parses two comma-separated texts into lookup tables and searches them. Postcode rows go into
 * m_areas, with m_byPostcode holding their indexes; area codes go into a hash, with m_longestCode
 * bounding the prefix search. digitsOf normalises both the stored keys and the searched text, so
 * the two sides compare equal whatever width or separators they were written with.
 */
#include "platform/address/AddressTables.h"

#include "core/Codepage.h"
#include "core/StrConv.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace platform::address {

namespace {

// The cells of each row of a table text: comment lines ("#") and blank lines are no rows.
std::vector<QStringList> tableRows(const QString &text)
{
    std::vector<QStringList> rows;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        // A plain split: quotes have no special meaning, so a cell cannot contain a comma.
        QStringList cells = line.split(u',');
        for (QString &cell : cells)
            cell = cell.trimmed();
        rows.push_back(cells);
    }
    return rows;
}

QString readTableFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    return core::cp932::decode(file.readAll());
}

}  // namespace

AddressTables AddressTables::read(const QString &postcodeFile, const QString &areaCodeFile)
{
    AddressTables tables;
    tables.addPostcodeRows(readTableFile(postcodeFile));
    tables.addAreaCodeRows(readTableFile(areaCodeFile));
    return tables;
}

void AddressTables::addPostcodeRows(const QString &text)
{
    for (const QStringList &cells : tableRows(text)) {
        // The town may be absent: cells.value(3) then gives an empty string.
        if (cells.size() < 3)
            continue;
        const QString postcode = digitsOf(cells[0]);
        if (postcode.size() != 7 || cells[1].isEmpty())
            continue;
        // The index is the size before the push, so the insert has to come first.
        m_byPostcode.insert(postcode, m_areas.size());
        m_areas.push_back({postcode, cells[1], cells[2], cells.value(3)});
    }
}

void AddressTables::addAreaCodeRows(const QString &text)
{
    for (const QStringList &cells : tableRows(text)) {
        const QString code = cells.size() < 2 ? QString() : digitsOf(cells[0]);
        if (code.size() < 2 || !code.startsWith(u'0') || cells[1].isEmpty())
            continue;
        // A code that occurs again replaces the earlier prefecture.
        m_prefectureByCode.insert(code, cells[1]);
        m_longestCode = std::max(m_longestCode, int(code.size()));
    }
}

std::vector<PostcodeArea> AddressTables::byPostcode(const QString &postcode) const
{
    std::vector<PostcodeArea> found;
    const QString digits = digitsOf(postcode);
    if (digits.size() != 7)
        return found;
    QList<std::size_t> at = m_byPostcode.values(digits);
    // QMultiHash does not return the values in insertion order; sorting the indexes restores it.
    std::sort(at.begin(), at.end());  // in the order of the file
    for (std::size_t i : at)
        found.push_back(m_areas[i]);
    return found;
}

std::vector<PostcodeArea> AddressTables::byAddress(const QString &address, std::size_t limit) const
{
    std::vector<PostcodeArea> found;
    const QString wanted = address.trimmed();
    if (wanted.isEmpty())
        return found;
    for (const PostcodeArea &area : m_areas) {
        if (found.size() >= limit)
            break;
        const QString full = area.address();
        // A typed "prefecture + city" finds each of its towns, and a full address with a house
        // number finds its town. An area without a town is left out of the second test, since its
        // address would begin every address in that city.
        if (full.startsWith(wanted) || (!area.town.isEmpty() && wanted.startsWith(full)))
            found.push_back(area);
    }
    return found;
}

QString AddressTables::prefectureOfTelephone(const QString &telephone) const
{
    const QString digits = digitsOf(telephone);
    // Longest prefix first: with m_longestCode 4, "0312345678" is tried as "0312", "031" and "03".
    // Codes have at least two digits, so the search stops there.
    for (int length = std::min<int>(m_longestCode, int(digits.size())); length >= 2; --length) {
        const auto it = m_prefectureByCode.constFind(digits.left(length));
        if (it != m_prefectureByCode.constEnd())
            return it.value();
    }
    return QString();
}

QString AddressTables::digitsOf(const QString &text)
{
    QString digits;
    // Narrowing first turns full-width digits into the half-width ones that the range test
    // accepts.
    for (const QChar c : core::StrConv(text, core::vbNarrow)) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

QString AddressTables::formatPostcode(const QString &digits)
{
    return digits.size() == 7 ? digits.left(3) + u'-' + digits.mid(3) : digits;
}

}  // namespace platform::address
