/*
 * Finds the format code for a path and passes bytes or a model to the codec of a given format.
 * Reading covers HTML, RTF and DOCX, writing only RTF and DOCX, so isModelFormat() does not
 * promise that a format can be written.
 */
#include "platform/richtext/TxFileFormat.h"

#include "platform/richtext/TxHtmlImport.h"
#include "platform/richtext/TxLog.h"
#include "platform/richtext/TxTypes.h"
#include "platform/wordfile/DocxReader.h"
#include "platform/wordfile/DocxWriter.h"
#include "platform/wordfile/RtfReader.h"
#include "platform/wordfile/RtfWriter.h"

#include <QFileInfo>
#include <QHash>

namespace platform::richtext::TxFileFormat {

namespace wf = platform::wordfile;

using namespace Qt::StringLiterals;

int ofPath(const QString &path)
{
    static const QHash<QString, int> formats = {{u"txt"_s, kFormatText}, {u"htm"_s, kFormatHtml},
                                                {u"html"_s, kFormatHtml}, {u"rtf"_s, kFormatRtf},
                                                {u"doc"_s, kFormatWord},  {u"docx"_s, kFormatDocx}};
    // The extension is what follows the last ".", also when the name has no other part.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // "Report.DOCX" looks up "docx" and ".rtf" looks up "rtf", while "notes" has no dot and
    // "notes." leaves an empty extension, so both give 0.
    return dot < 0 ? 0 : formats.value(name.mid(dot + 1).toLower(), 0);
}

bool isModelFormat(int format)
{
    return format == kFormatHtml || format == kFormatRtf || format == kFormatDocx;
}

bool readModel(int format, const QByteArray &bytes, const QString &folder, wf::Document &model)
{
    QString reason;
    bool read = false;
    switch (format) {
    case kFormatHtml:
        // The HTML import reports no failure, so this case returns without passing the check
        // below.
        model = TxHtmlImport::read(bytes, folder);
        return true;
    case kFormatRtf: read = wf::RtfReader::read(bytes, model, &reason); break;
    case kFormatDocx: read = wf::DocxReader::read(bytes, model, &reason); break;
    default: reason = u"format %1 is not read through the document model"_s.arg(format); break;
    }
    // The reason goes only to the log; the caller learns no more than false.
    if (!read)
        txLog(u"loadBytes"_s, u"format %1 not read: %2"_s.arg(format).arg(reason));
    return read;
}

QByteArray writeModel(int format, const wf::Document &model, QString *reason)
{
    switch (format) {
    case kFormatRtf: return wf::RtfWriter::write(model);  // its reader has no size bound
    case kFormatDocx: return wf::DocxWriter::write(model, reason);
    // HTML ends here too, with an empty result and `reason` untouched.
    default: return {};
    }
}

}  // namespace platform::richtext::TxFileFormat
