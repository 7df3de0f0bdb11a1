#include "platform/wordfile/WordFile.h"

#include "core/ErrorReport.h"
#include "platform/wordfile/WordReader.h"
#include "platform/wordfile/WordWriter.h"

namespace platform::wordfile {

bool WordFile::load(const QByteArray &bytes, Document &document, QString *reason)
{
    QString why;
    if (WordReader::read(bytes, document, &why))
        return true;
    core::ErrorReporter(QStringLiteral("WordFile")).report(QStringLiteral("load"), why);
    if (reason)
        *reason = why;
    return false;
}

QByteArray WordFile::save(const Document &document, QString *reason)
{
    return WordWriter::write(document, reason);
}

QByteArray WordFile::save(const Document &document, const std::function<void(BlockSink &)> &feedBody, QString *reason)
{
    return WordWriter::write(document, feedBody, reason);
}

}  // namespace platform::wordfile
