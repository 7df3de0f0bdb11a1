/*
 * Converts the model's highlight indexes, language ids and RGB colours to the strings a Word
 * package holds and back, and lists the namespaces an XML reader numbers. Each pair of functions
 * shares one table or digit format, so both directions must change together. Text that cannot be
 * read gives 0 or an empty optional.
 */
#include "platform/wordfile/DocxNames.h"

#include <QStringList>

namespace platform::wordfile::docx {

namespace {

using namespace Qt::StringLiterals;

const QStringList &highlightNames()
{
    static const QStringList names = {u"black"_s,     u"blue"_s,      u"cyan"_s,        u"green"_s,
                                      u"magenta"_s,   u"red"_s,       u"yellow"_s,      u"white"_s,
                                      u"darkBlue"_s,  u"darkCyan"_s,  u"darkGreen"_s,   u"darkMagenta"_s,
                                      u"darkRed"_s,   u"darkYellow"_s, u"darkGray"_s,   u"lightGray"_s};
    return names;
}

struct Language {
    int lcid;
    const char *tag;
};

constexpr Language Languages[] = {{0x0411, "ja-JP"}, {0x0409, "en-US"}, {0x0809, "en-GB"}, {0x0804, "zh-CN"},
                                  {0x0404, "zh-TW"}, {0x0412, "ko-KR"}, {0x0407, "de-DE"}, {0x040C, "fr-FR"},
                                  {0x0410, "it-IT"}, {0x0C0A, "es-ES"}};

}  // namespace

const std::vector<QByteArray> &readNamespaces()
{
    // The order has to match the Namespace enum, whose values are positions in this list.
    static const std::vector<QByteArray> names = {W.toUtf8(), R.toUtf8(), WP.toUtf8(), A.toUtf8(), PIC.toUtf8(),
                                                  PackageRelationships.toUtf8()};
    return names;
}

QString highlightName(int index)
{
    // Index 7 reads entry 6, "yellow"; index 0 or 17 lies outside the list, and value() then gives
    // an empty string.
    return highlightNames().value(index - 1);
}

int highlightIndex(const QString &name)
{
    const qsizetype at = highlightNames().indexOf(name);
    return at < 0 ? 0 : int(at) + 1;
}

QString languageTag(int lcid)
{
    for (const Language &language : Languages)
        if (language.lcid == lcid)
            return QString::fromLatin1(language.tag);
    // An id without a row, such as 0x0419, becomes "0419"; the padding keeps the four digits
    // languageId() asks for.
    return QString::number(lcid & 0xFFFF, 16).rightJustified(4, u'0').toUpper();
}

std::optional<int> languageId(const QString &tag)
{
    for (const Language &language : Languages)
        if (tag.compare(QLatin1StringView(language.tag), Qt::CaseInsensitive) == 0)
            return language.lcid;
    bool ok = false;
    const int lcid = tag.toInt(&ok, 16);
    if (ok && tag.size() == 4)
        return lcid;
    return std::nullopt;
}

QString hexColor(std::uint32_t rgb)
{
    // The top byte is masked off and 0xFF is padded to "0000FF", the six characters parseColor()
    // requires.
    return QString::number(rgb & 0xFFFFFF, 16).rightJustified(6, u'0').toUpper();
}

std::optional<std::uint32_t> parseColor(const QString &text)
{
    if (text.size() != 6)
        return std::nullopt;  // "auto" among others
    bool ok = false;
    const uint rgb = text.toUInt(&ok, 16);
    return ok ? std::optional<std::uint32_t>(rgb) : std::nullopt;
}

}  // namespace platform::wordfile::docx
