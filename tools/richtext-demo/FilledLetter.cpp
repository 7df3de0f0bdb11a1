/*
 * Saves the sample letter under the job name that ActDn2() is then given, and fills its gaps
 * between T_Start() and T_End().
 */
#include "FilledLetter.h"

#include "SampleDocument.h"

#include "core/Sys.h"
#include "documents/editor/uTxm.h"
#include "documents/print/sbRtx.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTypes.h"

#include <QStringList>

QString filledLetterJob()
{
    return QStringLiteral("交流会案内");
}

bool openFilledLetter(documents::sbRtx &window, const QString &workFolder)
{
    platform::richtext::TxControl letter;
    buildSampleDocument(letter, workFolder, TableValues::LeftForFilling);
    if (!letter.saveFile(Sys::sApFld + filledLetterJob() + QStringLiteral(".doc"), platform::richtext::kFormatWord))
        return false;
    window.ActDn1();
    window.ActDn2(filledLetterJob());
    documents::uTxm &view = *window.editor();
    view.T_Start();
    const QStringList values = sampleTableValues();
    // Row 1 holds the headings, so value 0 goes to row 2 and value 2 to row 4, each in column 2.
    for (int row = 0; row < values.size(); ++row)
        view.TvCelVL(1, row + 2, 2, values.at(row));
    view.T_End();
    return true;
}
