// Documents going out: the save to the host or to the document's file, save as and export by
// extension, the HTML page and its preview, the clean-up before a save and the document copy.
// A save that did not happen never looks done: it says so and the modified mark stays.
#include "documents/editor/uTxm.h"

#include "core/Messages.h"
#include "core/yIni.h"
#include "data/zClt.h"
#include "documents/editor/DocumentPaths.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTypes.h"
#include "shell/Fld.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace platform::richtext;

namespace documents {

namespace {

const QString kSaveFilter = u"ﾜｰﾄﾞ文書 97-2003(*.doc)|*.doc"_s;
const QString kSaveAsFilter =
    u"ﾜｰﾄﾞ文書 97-2003(*.doc)|*.doc|ﾜｰﾄﾞ文書 (*.docx)|*.docx|ﾘｯﾁﾃｷｽﾄ (*.rtf)|*.rtf|HTML (*.htm;*.html)|*.htm;*.html|"
    u"ｱｸﾛﾊﾞｯﾄPDF(*.pdf)|*.pdf|ﾃｷｽﾄﾌｧｲﾙ (*.txt)|*.txt|"_s;
const QString kHtmlFilter = u"HTML Document(*.htm;*.html)|*.htm;*.html"_s;
const QString kSaveTitle = u"名前を付けて保存"_s;
constexpr int kHtmlPage = 4;
constexpr int kPageView = 2;

}  // namespace

void uTxm::txAskSavePh()
{
    QString folder = m_sSvPh;
    emit eAskSavePh(folder);
    m_sSvPh = folder.isEmpty() ? core::yIni::instance().FsGtSpFld(Fld::kDocumentsFolder) : folder;
}

void uTxm::txSave()
{
    txAskSavePh();
    txDelEmpFd();
    // The host stores a document it holds, and clears the edited mark once it is stored: a save
    // that failed leaves the mark, so that nothing looks stored that is not.
    if (m_iTy <= 0) {
        txDocCpy();
        emit eSaveDB();
        return;
    }
    QString path = m_sCurFL;
    if (path.isEmpty() && m_iTy == kHtmlPage)
        path = txAskHtmPath();
    if (path.isEmpty()) {
        m_cDLg.folder = m_sSvPh;
        txIME(false);
        path = m_cDLg.show(this, DocumentFileDialog::Kind::Save, kSaveTitle, kSaveFilter);
        if (path.isEmpty())
            return;
    }
    m_sSvPh = DocumentPaths::folderOf(path);
    // A file document keeps its file's own format; a name without one is written as .doc.
    int format = DocumentPaths::saveFormat(path);
    if (format == 0 || format == kFormatPdf)
        format = kFormatWord;
    const bool written = format == kFormatHtml ? txWriteHtm(path) : txWriteFile(path, format);
    if (!written) {
        txSaveFailed(path);
        return;
    }
    setModified(false);
}

void uTxm::txSaveAs(QString *vFL, bool bNoAct)
{
    QString path = vFL ? vFL->trimmed() : QString();
    if (!path.isEmpty()) {
        zClt::instance().F_CreateFld(DocumentPaths::folderOf(path));
    } else {
        txAskSavePh();
        txIME(false);
        m_cDLg.fileName = DocumentPaths::nameWithoutExtension(m_cDLg.fileName);
        m_cDLg.filterIndex = m_iTy == kHtmlPage ? 4 : 1;
        m_cDLg.folder = m_sSvPh;
        path = m_cDLg.show(this, DocumentFileDialog::Kind::Save, u"文書の保存"_s, kSaveAsFilter);
        if (path.isEmpty())
            return;
    }
    m_sSvPh = DocumentPaths::folderOf(path);
    if (!DocumentPaths::hasDot(path))
        path += u".doc"_s;
    const int format = DocumentPaths::saveFormat(path);
    if (format == 0) {
        Sys::syMsgBox(u"警告:ﾌｧｲﾙ: "_s + path + u" は保存できない形式です｡ 拡張子を確かめて下さい"_s);
        return;
    }
    bool written = false;
    if (format == kFormatPdf) {
        // PDF pages are the page view's pages.
        const int mode = m_txt->viewMode();
        if (mode != kPageView)
            m_txt->setViewMode(kPageView);
        written = txWriteFile(path, kFormatPdf);
        if (m_txt->viewMode() != mode)
            m_txt->setViewMode(mode);
        m_txt->refresh();
    } else if (format == kFormatHtml) {
        written = txWriteHtm(path);
    } else {
        written = txWriteFile(path, format);
    }
    if (!written) {
        txSaveFailed(path);
        return;
    }
    if (vFL)
        *vFL = path;
    QString reported = path;
    emit eSaveAs(reported);
    txSavedOwn(path);
    if (bNoAct)
        return;
    bool refused = true;
    Sys::syMsgBox(path + u" に出力しました　起動しますか"_s, &refused);
    if (!refused)
        core::yIni::instance().W_ExpFd(path, true);
}

void uTxm::SaveHtm(std::int16_t iJb, bool &bOk, const std::optional<QString> &vFL)
{
    Q_UNUSED(iJb);
    QString path = vFL ? *vFL : m_sCurFL;
    if (path.isEmpty()) {
        path = txAskHtmPath();
        if (path.isEmpty())
            return;
    }
    if (!txWriteHtm(path)) {
        txSaveFailed(path);
        return;
    }
    bOk = true;
    txSavedOwn(path);
}

QString uTxm::txAskHtmPath()
{
    txAskSavePh();
    txIME(false);
    m_cDLg.folder = m_sSvPh;
    return m_cDLg.show(this, DocumentFileDialog::Kind::Save, kSaveTitle, kHtmlFilter);
}

bool uTxm::txWriteHtm(const QString &path)
{
    const QString title = m_txTitle->text();
    const QString tips = txTipLst();
    if (!m_oHtm)
        m_oHtm = std::make_unique<yHtm>();
    const bool written = m_oHtm->cSaveHtm(*m_txt, false, path, tips, title);
    m_saveFailure = m_oHtm->failure();
    return written;
}

bool uTxm::txWriteFile(const QString &path, int format)
{
    const bool written = m_txt->saveFile(path, format);
    m_saveFailure = m_txt->saveFailure();
    return written;
}

// Names the file that failed (a page's export: the page or one of its pictures) and the
// system's reason.
void uTxm::txSaveFailed(const QString &path, const QString &outcome)
{
    const QString file = m_saveFailure.file.isEmpty() ? path : m_saveFailure.file;
    const QString reason = m_saveFailure.reason.isEmpty() ? QString() : u" ("_s + m_saveFailure.reason + u')';
    Sys::syMsgBox(u"警告:ﾌｧｲﾙ: "_s + file + u" に書き込めません"_s + reason + u"｡ "_s + outcome);
}

// A host-held document is stored only by its host, so an export leaves its mark; a file document
// is saved when its own file was written.
void uTxm::txSavedOwn(const QString &path)
{
    if (m_iTy > 0 && DocumentPaths::samePath(path, m_sCurFL))
        setModified(false);
}

void uTxm::txHtmVw()
{
    const QString page = DocumentPaths::previewPage();
    bool written = false;
    SaveHtm(0, written, page);
    if (written)
        zClt::instance().A_ViewIE(page);
}

// Marked fields left without text would only show as empty marks.
void uTxm::txDelEmpFd()
{
    std::vector<int> fields;
    for (int id = m_txt->nextField(0); id != 0; id = m_txt->nextField(id))
        fields.push_back(id);
    for (int id : fields) {
        if (!m_txt->setCurrentField(id))
            continue;
        const QString text = m_txt->fieldText();
        if (text.isEmpty() || text == QString(QChar(kParagraphEnd)) || text == QString(QChar(kLineBreak)))
            m_txt->removeField(true);
    }
}

void uTxm::txDocCpy()
{
    // The host stores the bytes alone, so pictures travel inside the document.
    for (int id = m_txt->nextObject(0, kEnumPictures); id != 0; id = m_txt->nextObject(id, kEnumPictures)) {
        if (m_txt->setCurrentObject(id))
            m_txt->setObjectStorage(1);
    }
    if (!m_bDocCpy)
        return;
    const QString copy = DocumentPaths::copyPath(nTmpNo);
    if (!txWriteFile(copy, kFormatWord))
        txSaveFailed(copy, u"文書の控えは作られていません"_s);
}

QString uTxm::txTipLst()
{
    QString list;
    for (int id = m_txt->nextField(0); id != 0; id = m_txt->nextField(id)) {
        if (!m_txt->setCurrentField(id) || m_txt->fieldType() != 2)
            continue;
        const QString tip = m_txt->fieldData();
        if (!tip.startsWith(u"TP_"_s))
            continue;
        list += m_txt->fieldText() + u'\t' + tip.mid(3) + u'\r';
    }
    return list;
}

}  // namespace documents
