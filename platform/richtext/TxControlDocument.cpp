// Load, save and the text of the control (identifiers 127, 128, 99, 100, 147, 15).
#include "platform/richtext/TxControl.h"

#include "platform/richtext/TxFileFormat.h"
#include "platform/richtext/TxHtmlWriter.h"
#include "platform/richtext/TxInternalFormat.h"
#include "platform/richtext/TxPdf.h"
#include "platform/richtext/TxStoryText.h"
#include "platform/richtext/TxTextEdit.h"
#include "platform/richtext/TxTextFile.h"
#include "platform/richtext/TxTypes.h"
#include "platform/richtext/TxWordFormat.h"

#include "platform/richtext/TxLog.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::richtext {

namespace {

// Plain text as the story takes it: CR LF and CR end paragraphs, 11 breaks a line.
QString textForStory(QString text)
{
    // CR LF has to go first: if single CRs were replaced before it, "a\r\nb" would become two line
    // feeds and gain an empty paragraph.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    text.replace(QChar(kLineBreak), QChar(kQtLine));
    return text;
}

// Text for the plain text format. toPlainText leaves a placeholder character where an object sits,
// which would otherwise end up in the saved file; paragraph ends and line breaks both come out as
// line feeds.
QString plainText(const QTextDocument &story)
{
    QString text = story.toPlainText();
    text.remove(QChar(kQtObject));
    return text;
}

}  // namespace

bool TxControl::loadBytes(const QByteArray &bytes, int format, bool insert)
{
    return loadContent(bytes, format, insert, QString());
}

// Shared by loadBytes and loadFile. With insert set, the content goes in at the caret; without it,
// it replaces the header, footer or frame being edited, or else the whole document. The folder
// matters to the formats read through TxFileFormat and is ignored by the others.
bool TxControl::loadContent(const QByteArray &bytes, int format, bool insert, const QString &folder)
{
    QTextCursor cursor = textCursor();
    const bool mainText = m_headerFooter == 0 && m_frame == 0;
    switch (format) {
    case kFormatInternal:
    case kFormatWord: {
        // Both formats take the same path, but the internal one never fills notCarried, so its
        // report gets an empty list.
        const bool word = format == kFormatWord;
        QStringList notCarried;
        if (insert || !mainText) {
            if (!insert) {
                // A header, footer or frame takes the main text of the bytes in place of its own.
                cursor.select(QTextCursor::Document);
            }
            if (!(word ? TxWordFormat::insert(*m_document, cursor, bytes, &notCarried)
                       : TxInternalFormat::insert(*m_document, cursor, bytes)))
                return false;
            setCursor(cursor);
        } else if (!(word ? TxWordFormat::load(*m_document, bytes, &notCarried) : TxInternalFormat::load(*m_document, bytes))) {
            return false;
        }
        reportNotCarried(notCarried);
        return true;
    }
    case kFormatText: {
        const QString text = textForStory(TxTextFile::decode(bytes));
        if (!insert && mainText) {
            // The cursor is made anew from the main story after clear(), so that the insertion
            // does not rely on a position taken in the old content.
            m_document->clear();
            cursor = QTextCursor(m_document->mainStory());
        } else if (!insert) {
            // insertText replaces a selection, so selecting the whole story first turns the
            // insertion into a replacement.
            cursor.select(QTextCursor::Document);
        }
        cursor.insertText(text);
        setCursor(cursor);
        return true;
    }
    case kFormatHtml:
    case kFormatRtf:
    case kFormatDocx: {
        wordfile::Document model;
        // The bytes are parsed into a separate model before the document is touched, so unreadable
        // input leaves the existing text in place.
        if (!TxFileFormat::readModel(format, bytes, folder, model))
            return false;
        if (insert || !mainText) {
            if (!insert)
                cursor.select(QTextCursor::Document);
            if (!TxWordFormat::insert(*m_document, cursor, model))
                return false;
            setCursor(cursor);
        } else {
            TxWordFormat::load(*m_document, model);
        }
        reportNotCarried(model.notCarried);
        return true;
    }
    // PDF ends up here too, since it can be written but has no reading case.
    default:
        txLog(QStringLiteral("loadBytes"), QStringLiteral("format %1 cannot be read").arg(format));
        return false;
    }
}

// Clears the last failure, then writes the document in the given format. HTML has no case here and
// gets a failure reason, because saveFile writes it by its own route.
QByteArray TxControl::saveBytes(int format)
{
    m_saveFailure = {};
    QByteArray bytes;
    switch (format) {
    case kFormatInternal: bytes = TxInternalFormat::save(*m_document, &m_saveFailure.reason); break;
    // Plain text takes the main story alone, whichever story is being edited, and returns without
    // a failure reason.
    case kFormatText: return TxTextFile::encode(plainText(*m_document->mainStory()));
    case kFormatPdf: bytes = TxPdf::bytes(*m_document); break;
    case kFormatWord: bytes = TxWordFormat::save(*m_document, &m_saveFailure.reason); break;
    case kFormatRtf:
    case kFormatDocx:
        bytes = TxFileFormat::writeModel(format, TxWordFormat::toModel(*m_document), &m_saveFailure.reason);
        break;
    default: m_saveFailure.reason = QStringLiteral("format %1 cannot be written").arg(format); break;
    }
    if (!m_saveFailure.reason.isEmpty())
        txLog(QStringLiteral("saveBytes"), m_saveFailure.reason);
    return bytes;
}

bool TxControl::loadFile(const QString &path, int format, bool insert)
{
    if (format == kFormatInternal)
        return false;  // the internal form lives in memory only
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        txLog(QStringLiteral("loadFile"), file.errorString());
        return false;
    }
    // absolutePath() is the directory of the file without its name; loadBytes has no file and
    // passes an empty string instead.
    return loadContent(file.readAll(), format, insert, QFileInfo(path).absolutePath());
}

bool TxControl::saveFile(const QString &path, int format)
{
    m_saveFailure = {};
    if (format == kFormatInternal)
        return false;
    // A page's pictures go into a folder beside it, so only a file takes format 4.
    if (format == kFormatHtml) {
        TxHtmlWriter::Export page(path);
        QString text;
        // commit runs only when write has succeeded. The failure is fetched after both, so it
        // covers whichever step stopped.
        const bool saved = page.write(TxWordFormat::toModel(*m_document), text) && page.commit(text.toUtf8());
        m_saveFailure = page.failure();
        return saved;
    }
    // A document past its format's bound is refused before the file is touched.
    const QByteArray bytes = saveBytes(format);
    // Empty bytes count as a failure, except for plain text of an empty main story, where a file
    // of zero bytes is the right result. saveBytes knows no path, so the file name is added to its
    // reason here.
    if (bytes.isEmpty() && !(format == kFormatText && m_document->mainStory()->isEmpty())) {
        m_saveFailure.file = path;
        return false;
    }
    if (!core::writeWholeFile(path, bytes, m_saveFailure)) {
        txLog(QStringLiteral("saveFile"), m_saveFailure.file + QStringLiteral(": ") + m_saveFailure.reason);
        return false;
    }
    return true;
}

// While a header, footer or frame is being edited, just that story is emptied, as an edit through
// a cursor; otherwise the whole document is cleared.
void TxControl::clear()
{
    if (m_headerFooter || m_frame) {
        QTextCursor cursor(currentStory());
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        return;
    }
    m_document->clear();
    // Field and object ids refer to the content just removed, so both go back to 0, meaning none
    // is current.
    m_currentField = 0;
    m_currentObject = 0;
    updateView();
}

QString TxControl::text() const
{
    return storyText(*currentStory());
}

}  // namespace platform::richtext
