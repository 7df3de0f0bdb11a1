// The editor view's picture commands: paste as picture, picture files, the companion tools'
// pictures, pictures of a drawn size, metafiles and replacing a picture. Every clipboard and
// metafile picture passes through the work bitmap "Wrk.bmp"; the control keeps a picture's bytes
// from the moment it is inserted, so the work files may change or go.
#include "documents/editor/uTxm.h"

#include "core/Sys.h"
#include "documents/pictures/WorkBitmap.h"
#include "documents/pictures/sbWmf.h"
#include "platform/richtext/TxControl.h"
#include "shell/CompanionTools.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

constexpr int kPictureDistance = 320;  // twips around a positioned picture
constexpr int kPositionedValue = 3;
constexpr int kCrossPointer = 2;

QString workBitmap()
{
    QDir().mkpath(Sys::sWrkFld);
    return Sys::sWrkFld + u"Wrk.bmp"_s;
}

// A picture read with the link format: 24 bits over white.
QImage overWhite(const QImage &image)
{
    QImage flat(image.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

}  // namespace

void uTxm::txPicClip(bool bLnk)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QImage image = QApplication::clipboard()->image();
    if (bLnk && !image.isNull())
        image = overWhite(image);
    const QString work = workBitmap();
    if (WorkBitmap::write(image, m_iPcClr, work)) {
        txInsPic(work);
        txSetStyle(3, std::nullopt, true);
    }
    QApplication::restoreOverrideCursor();
}

void uTxm::txInsPic(const QString &sFL)
{
    const int layout = m_iTxFlw >= 2 && m_iTxFlw <= 4 ? m_iTxFlw : 1;
    const int scale = WorkBitmap::scale(m_nDpiX);
    const bool inline_ = m_iTy == 3 || layout == 1;
    const int id = inline_ ? m_txt->insertPictureInline(sFL, -1, scale, scale)
                           : m_txt->insertPicturePositioned(sFL, -1, layout - 1, 0, 0, scale, scale, kPositionedValue,
                                                            kPictureDistance);
    // A picture the control refuses is left out without a word.
    if (id == 0 || !m_txt->setCurrentObject(id))
        return;
    if (m_iTy == 3) {
        m_txt->setObjectFileName(sFL);
        m_txt->setObjectStorage(0);
    } else {
        m_txt->setObjectStorage(1);
    }
}

void uTxm::txToolPic(int iKnd, bool &bOk)
{
    bOk = false;
    shell::CompanionTools *tools = shell::companionTools();
    if (!tools)
        return;
    QString folder = Sys::sWrkFld;
    QString file;
    if (iKnd == 0) {
        float width = 0;
        float height = 0;
        bool gif = false;
        tools->ActPic(m_iTy, folder, file, width, height, gif, bOk);
    } else if (iKnd == 1) {
        tools->ActGrph(folder, file, bOk);
    } else {
        tools->ActChrt(folder, file, bOk);
    }
    if (!bOk)
        return;
    // Graphs and charts come at the tool's resolution.
    if (iKnd != 0)
        bOk = WorkBitmap::rewrite(file);
    txInsPic(file);
}

void uTxm::txRectOn()
{
    m_txt->setMousePointer(kCrossPointer);
    startPictureRectangle();
}

void uTxm::txRectPic(int width, int height)
{
    shell::CompanionTools *tools = shell::companionTools();
    if (!tools)
        return;
    QString folder = Sys::sWrkFld;
    QString file;
    float gWd = float(width);
    float gHi = float(height);
    bool gif = false;
    bool ok = false;
    tools->ActPic(m_iTy, folder, file, gWd, gHi, gif, ok);
    if (ok)
        txInsPic(file);
}

void uTxm::txInsWmf(bool &bOk)
{
    bOk = false;
    const QString path = askMetafile(!m_sWmfPh.isEmpty() && QFileInfo(m_sWmfPh).isDir() ? m_sWmfPh : QString());
    if (path.isEmpty())
        return;
    m_sWmfPh = path.left(path.lastIndexOf(u'/') + 1);
    const QString work = workBitmap();
    bool sized = false;
    sbWmf::Act(path, work, m_txt->pageWidth() - m_txt->pageMargin(22) - m_txt->pageMargin(24), sized);
    if (!sized)
        return;
    txInsPic(work);
    bOk = true;
}

void uTxm::txPicEdit(int id)
{
    if (shell::CompanionTools *tools = shell::companionTools()) {
        QString folder = Sys::sWrkFld;
        QString file;
        float width = 0;
        float height = 0;
        bool gif = false;
        bool ok = false;
        tools->ActPic(m_iTy, folder, file, width, height, gif, ok);
        if (ok) {
            if (m_txt->setCurrentObject(id))
                m_txt->removeObject();
            txInsPic(file);
        }
    }
    setModified(true);
    txBarState();
}

QString uTxm::askMetafile(const QString &folder)
{
    QFileDialog dialog(this, QString(), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({u"WMF (*.wmf *.WMF)"_s, u"* (*)"_s});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace documents
