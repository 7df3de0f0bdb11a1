/*
 * Picks an entry rule by the field's dictionary group, then sizes it from the field's format. A
 * group matched by no branch gets the default rule.
 */
#include "services/FieldEntryRule.h"

#include "data/zClt.h"

namespace services {

core::EntryRule fieldEntryRule(const QString &field)
{
    zClt &clt = zClt::instance();
    const QString group = clt.KsFdGrp(field);
    QString name = field, label, format;
    clt.K_FdLFI(name, label, &format);
    if (group == u"文字" || group == u"区分")
        return core::textRule(format.contains(u'*') ? clt.TnFmtLn(format) : 0, false);
    if (group == u"備考")
        return core::textRule(0, true);
    if (group == u"整数") {
        // The bound comes from the format's character count alone and is applied to both signs.
        const double highest = core::integerFieldBound(int(format.size()));
        return core::numberRule(-highest, highest, 0, true);
    }
    if (group == u"実数") {
        const double highest = core::realFieldBound(format);
        // Decimals are the characters after the point: "0.00" has size 4 and point 1, giving 4 - 1
        // - 1 = 2.
        const qsizetype point = format.indexOf(u'.');
        return core::numberRule(-highest, highest, point < 0 ? 0 : int(format.size() - point - 1), false);
    }
    if (group == u"日付" || group == u"年月日" || group == u"時刻")
        return core::dateRule();
    return {};
}

}  // namespace services
