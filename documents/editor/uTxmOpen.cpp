// Documents coming in as files: a file loaded by its extension into the main text, one text
// frame or every text frame, and the open-file dialog that offers the work copy of this month.
#include "documents/editor/uTxm.h"

#include "core/Messages.h"
#include "data/zClt.h"
#include "documents/editor/DocumentPaths.h"
#include "documents/editor/InternalUpdate.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTypes.h"

#include <QDate>

#include <vector>

using namespace Qt::StringLiterals;
using namespace platform::richtext;

namespace documents {

namespace {

const QString kOpenFilter =
    u"ﾜｰﾄﾞ文書 97-2003(*.doc)|*.doc|ﾜｰﾄﾞ文書 (*.docx)|*.docx|ﾘｯﾁﾃｷｽﾄ (*.rtf)|*.rtf|ﾃｷｽﾄﾌｧｲﾙ (*.txt)|*.txt|"
    u"HTML Document(*.htm;*.html)|*.htm;*.html"_s;

// The open dialog's filter for the file it starts on: 0 for a kind it does not list first.
int filterOfExtension(const QString &extension)
{
    const QStringList order{u"doc"_s, u"docx"_s, u"rtf"_s, u"txt"_s};
    return int(order.indexOf(extension)) + 1;
}

}  // namespace

void uTxm::txLdFile(const QString &sFL, bool bIns)
{
    if (sFL.isEmpty() || !zClt::instance().FbExFile(sFL))
        return;
    const int format = DocumentPaths::loadFormat(sFL);
    if (format == 0)
        return;
    InternalUpdate update(*this);
    const bool wasModified = m_bDcEdt;
    bool loaded = false;
    bool replaced = false;
    if (m_iTfNo == -1) {
        loaded = txLoadFrames(sFL, format, bIns);
    } else if (m_iTfNo > 0) {
        loaded = m_txt->enterFrame(m_iTfNo) && m_txt->loadFile(sFL, format, false);
    } else if (!bIns) {
        if (!txNewDoc(2))
            return;
        m_bInUpd = true;
        loaded = m_txt->loadFile(sFL, format, false);
        replaced = loaded;
    } else {
        // A file that cannot be read leaves the selection as it was.
        const QByteArray before = m_txt->saveBytes(kFormatInternal);
        const int start = m_txt->selStart();
        const int length = m_txt->selLength();
        m_txt->setSelText(QString(2, QChar(kParagraphEnd)));
        m_txt->setSelStart(start + 1);
        m_txt->setSelLength(0);
        loaded = m_txt->loadFile(sFL, format, true);
        if (loaded) {
            m_txt->setSelText(QString(QChar(kParagraphEnd)));
        } else {
            m_txt->loadBytes(before, kFormatInternal, false);
            m_txt->setSelStart(start);
            m_txt->setSelLength(length);
        }
    }
    if (!loaded) {
        Sys::syMsgBox(u"ﾌｧｲﾙ: "_s + sFL + u" を読み込めません｡"_s);
        // The document is still the one that was changed.
        if (wasModified && !m_bDcEdt)
            setModified(true);
        return;
    }
    // Only a document that is now the file as it stands belongs to that file; an insert or a
    // frame's new content is a change still to be saved.
    if (replaced)
        m_sCurFL = sFL;
    setModified(!replaced);
}

// The first frame reads the file; every further one gets the same content in the internal form.
bool uTxm::txLoadFrames(const QString &path, int format, bool bIns)
{
    if (!m_txt->enterFrame(0))
        return false;
    std::vector<int> frames;
    for (int id = m_txt->nextObject(0, kEnumFrames); id != 0; id = m_txt->nextObject(id, kEnumFrames))
        frames.push_back(id);
    bool first = true;
    QByteArray content;
    for (int id : frames) {
        if (!m_txt->enterFrame(id))
            continue;
        if (first) {
            if (!m_txt->loadFile(path, format, bIns))
                return false;
            first = false;
            continue;
        }
        if (content.isEmpty()) {
            TxControl copy;
            if (!copy.loadFile(path, format, false))
                return false;
            content = copy.saveBytes(kFormatInternal);
        }
        m_txt->loadBytes(content, kFormatInternal, false);
    }
    return !first;
}

void uTxm::txOpnDlg(bool bPlain, bool bIns)
{
    txIME(false);
    if (bPlain) {
        m_cDLg.filterIndex = 1;
    } else {
        const QString recent = DocumentPaths::recentWorkCopy(QDate::currentDate());
        if (!recent.isEmpty()) {
            m_cDLg.fileName = recent;
            m_cDLg.folder = DocumentPaths::folderOf(recent);
        }
        m_cDLg.filterIndex = filterOfExtension(DocumentPaths::extension(m_cDLg.fileName));
    }
    const QString path = m_cDLg.show(this, DocumentFileDialog::Kind::Open, u"文書の読み込み"_s, kOpenFilter);
    if (path.isEmpty())
        return;
    txLdFile(path, bIns);
}

}  // namespace documents
