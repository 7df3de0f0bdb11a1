/*
 * Lists the label documents by name and leads a shortened menu caption back to the one name that
 * shortens to it.
 */
#include "roster/LabelTemplates.h"

#include "data/zClt.h"

#include "core/Messages.h"
#include "core/Sys.h"

namespace roster {

QString labelTemplateFolder()
{
    return Sys::sUsrFld + QStringLiteral("宛名印刷/");
}

QStringList labelTemplates()
{
    QString names;
    zClt::instance().F_GtFile(labelTemplateFolder(), QStringLiteral("*.doc"), names);
    // Splitting an empty list would otherwise yield one empty name.
    return names.split(u'\t', Qt::SkipEmptyParts);
}

QString labelTemplateOf(const QStringList &templates, const QString &caption)
{
    QStringList matching;
    for (const QString &name : templates) {
        if (zClt::instance().TsGtCpt(name) == caption)
            matching << name;
    }
    // "A(1).doc" and "A(2).doc" both shorten to "A", so neither is taken.
    if (matching.size() > 1)
        Sys::syMsgBox(QStringLiteral("注意:") + caption + QStringLiteral(" で始まる文書が複数あります\r") +
                      matching.join(QStringLiteral("\r")) + QStringLiteral("\r文書の名前を変えて下さい"));
    return matching.size() == 1 ? matching.first() : QString();
}

}  // namespace roster
