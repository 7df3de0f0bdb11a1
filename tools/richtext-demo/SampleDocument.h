// The demonstration's sample: a header and footer, a heading, body text with a link, a table,
// an inline picture and a positioned one, written through the control's members as the editor
// writes its documents.
#pragma once

class QString;

namespace platform::richtext {
class TxControl;
}

void buildSampleDocument(platform::richtext::TxControl &control, const QString &workFolder);
