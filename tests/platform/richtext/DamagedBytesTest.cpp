// The internal format also arrives from the clipboard, where any program may put bytes under
// its name: damaged bytes must be refused, never crash or exhaust memory.
#include "RichTextFixture.h"

#include <QRandomGenerator>

namespace richtext_test {
namespace {

TEST_F(RichTextTest, MutatedInternalBytesNeverCrashTheReader)
{
    type(QStringLiteral("本文\n"));
    control.insertTable(2, 2);
    control.setCellText(control.tableAtCaret(), 1, 1, QStringLiteral("セル"));
    caretToEnd();
    control.insertField(QStringLiteral("link"));
    control.setHeaderFooterFlags(1);
    control.setOption(112, 9, 0);
    const QByteArray good = control.saveBytes(3);
    QRandomGenerator random(32);
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = good;
        const int changes = 1 + int(random.bounded(4));
        for (int i = 0; i < changes; ++i) {
            const int at = int(random.bounded(int(bytes.size())));
            // Flip bits, or write a huge length where a count or size may stand.
            if (random.bounded(3) == 0 && at + 4 <= bytes.size())
                bytes.replace(at, 4, QByteArray("\x7f\xff\xff\xf0", 4));
            else
                bytes[at] = char(bytes[at] ^ char(1 << random.bounded(8)));
        }
        TxControl target;
        target.loadBytes(bytes, 3, false);
        target.loadBytes(bytes, 3, true);
    }
    SUCCEED();
}

}  // namespace
}  // namespace richtext_test
