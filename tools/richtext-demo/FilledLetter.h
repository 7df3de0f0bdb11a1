// The document window as the person card uses it: a job template (the sample letter with its
// table values left out) is written to the template folder, loaded by the window and filled by
// table number, ready to be shown.
#pragma once

class QString;

namespace documents {
class sbRtx;
}

// The job name of the letter template; also the window's caption.
QString filledLetterJob();

// Writes the template into Sys::sApFld and fills it in `window`; false when it cannot be written.
bool openFilledLetter(documents::sbRtx &window, const QString &workFolder);
