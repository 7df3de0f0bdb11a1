// The demonstration's sample: the six paragraph styles and a link written through the editor
// view's jobs, then a header and footer, a heading, body text with a link, a table, an inline
// picture and a positioned one, written through the control's members as the editor writes its
// documents.
#pragma once

class QString;

namespace documents {
class uTxm;
}
namespace platform::richtext {
class TxControl;
}

void buildStyledSample(documents::uTxm &view, const QString &workFolder);

void buildSampleDocument(platform::richtext::TxControl &control, const QString &workFolder);
