// The demonstration's sample: the six paragraph styles and a link written through the editor
// view's jobs, then a header and footer, a heading, body text with a link, a table, an inline
// picture and a positioned one, written through the control's members as the editor writes its
// documents.
#pragma once

#include <QStringList>

namespace documents {
class uTxm;
}
namespace platform::richtext {
class TxControl;
}

void buildStyledSample(documents::uTxm &view, const QString &workFolder);

// A job template leaves the values of its table (column 2, rows 2 to 4) for the filling to write.
enum class TableValues { Written, LeftForFilling };

void buildSampleDocument(platform::richtext::TxControl &control, const QString &workFolder,
                         TableValues fill = TableValues::Written);

// The values of the sample's table, rows 2 to 4 of column 2.
QStringList sampleTableValues();
