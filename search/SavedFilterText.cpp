#include "search/SavedFilterText.h"

#include "services/SavedFilterRows.h"

#include "data/ColumnValues.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace search::savedfilter {

namespace {

constexpr int kMostFields = 99;
constexpr double kHighestOrder = 99.9;

const QString kRefusedExpression = QStringLiteral("｢/｣ ｢,｣ を含む項目はﾌｨﾙﾀ-に保存できません");
const QString kRefusedOrder = QStringLiteral("表示順は 0 から 99.9 の範囲で指定して下さい");
const QString kRefusedCount = QStringLiteral("ﾌｨﾙﾀ-に保存できる項目は 99 項目までです");

}  // namespace

QString conditionText(const std::vector<ConditionChoice> &rows)
{
    // Rows "A" not chosen, then two chosen rows without caption, give
    // "A,label,field/,label,field/": the first chosen row takes over the caption, the second
    // leaves it blank.
    QString text;
    QString seen;
    QString written;
    for (const ConditionChoice &row : rows) {
        // Comes before the test for chosen, so that a skipped row still passes on its caption.
        if (!row.caption.isEmpty())
            seen = row.caption;
        if (!row.chosen)
            continue;
        QString caption = row.caption;
        if (caption.isEmpty() && seen != written)
            caption = seen;
        text += caption + u',' + row.label + u',' + row.field + u'/';
        if (!caption.isEmpty())
            written = caption;
    }
    return text;
}

std::optional<QString> fieldText(const std::vector<FieldChoice> &rows, QString &refusal)
{
    refusal.clear();
    QStringList keyed;
    for (const FieldChoice &row : rows) {
        if (!row.chosen)
            continue;
        const QString field = data::trimBlanks(row.field);
        const double order = row.order.value_or(kEmptyOrder);
        // The first refused row ends the work, and no partial text is returned. The negated range
        // test also refuses an order that is not a number.
        if (field.contains(u'/') || field.contains(u','))
            refusal = kRefusedExpression;
        else if (!(order >= 0 && order <= kHighestOrder))
            refusal = kRefusedOrder;
        if (!refusal.isEmpty())
            return std::nullopt;
        // Ten times the order in three digits keeps one decimal place in the key.
        keyed << QStringLiteral("%1:").arg(int(std::lround(order * 10)), 3, 10, QChar(u'0')) + field;
    }
    // Only chosen rows count towards the limit.
    if (keyed.size() > kMostFields) {
        refusal = kRefusedCount;
        return std::nullopt;
    }
    // Character-code order: equal orders fall back to the order of the expressions.
    std::sort(keyed.begin(), keyed.end(), [](const QString &a, const QString &b) { return a < b; });
    QStringList fields;
    // Cuts off the key, three digits and a colon; the highest order, 99.9, gives "999:" and still
    // fits.
    for (const QString &piece : keyed)
        fields << piece.mid(4);
    QString text = fields.join(u',');
    // Chosen rows with a blank field that sort last would leave commas at the end.
    while (text.endsWith(u','))
        text.chop(1);
    return text.replace(u'\'', u'Ξ');
}

bool conditionSaved(const QString &smJkn, const QString &field)
{
    const QString wanted = data::trimBlanks(field);
    const QStringList rows = smJkn.split(u'/', Qt::SkipEmptyParts);
    // A piece with fewer than two commas has no field part and never matches.
    return std::any_of(rows.begin(), rows.end(), [&wanted](const QString &row) {
        return services::savedfilter::conditionField(row) == wanted && row.count(u',') >= 2;
    });
}

QHash<QString, int> fieldPositions(const QString &smFds)
{
    QHash<QString, int> positions;
    // An empty text splits into one empty field, which gets position 1.
    const QStringList fields = QString(smFds).replace(u'Ξ', u'\'').split(u',');
    for (int i = 0; i < fields.size(); ++i) {
        const QString field = data::trimBlanks(fields[i]);
        // A field listed twice keeps its first position.
        if (!positions.contains(field))
            positions.insert(field, i + 1);
    }
    return positions;
}

}  // namespace search::savedfilter
