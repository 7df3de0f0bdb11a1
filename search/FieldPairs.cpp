/*
 * Tells whether two column names form a pair: a known prefix on each, and the same text after it.
 */
#include "search/FieldPairs.h"

#include <QStringList>

namespace search {

bool isPrefixPair(const QString &first, const QString &second)
{
    static const QStringList keys{QStringLiteral("yk"), QStringLiteral("ik"), QStringLiteral("nk"),
                                  QStringLiteral("no"), QStringLiteral("sk")};
    static const QStringList names{QStringLiteral("sa"), QStringLiteral("sz")};
    // A bare prefix such as "yk" never pairs, though two empty rests would be equal.
    return keys.contains(first.left(2)) && names.contains(second.left(2)) && first.size() > 2 &&
           first.mid(2) == second.mid(2);
}

}  // namespace search
