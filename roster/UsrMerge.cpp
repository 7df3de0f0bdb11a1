// The mail merge: a document opened in the word processor with a data file attached, left open
// for the user, who merges and prints there. A failure passes to the window command that asked.
#include "roster/Usr.h"

#include "roster/WordProcessor.h"

#include "platform/win/Twips.h"

#include "core/Sys.h"

#include <QWidget>

namespace roster {

void Usr::usMrgDoc(const QString &document, const QString &dataFile)
{
    const std::unique_ptr<WordProcessor> word = makeWordProcessor();
    // Over the current window.
    if (const auto *window = qobject_cast<const QWidget *>(Sys::oActFrm.data()))
        word->place(platform::win::pixelsToTwips(QRect(window->mapToGlobal(QPoint()), window->size()), window));
    word->openDocument(document);
    word->openDataSource(dataFile);
    word->setViewMailMergeFieldCodes(kFieldCodesToggle);
    word->showCommandBar(QStringLiteral("Mail Merge"));
    word->show();
}

}  // namespace roster
