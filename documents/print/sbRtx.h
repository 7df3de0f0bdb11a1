// The document window "文書更新": one editor view filling a small modal window with a menu of its
// own (save as, printer setup, page view, print, the two close items, the window placement and
// zoom). It edits a document held as bytes (ActTxm), shows a document built from a template
// (ActDn1, ActDn2, then ActDn3 for every showing) or shows a tag document (ActTag).
#pragma once

#include "shell/HostWindow.h"

#include <QByteArray>
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

class QAction;
class QMenu;
class QMenuBar;

namespace documents {

class uTxm;

class sbRtx : public QDialog, public shell::HostWindow {
    Q_OBJECT
public:
    explicit sbRtx(QWidget *parent = nullptr);
    ~sbRtx() override;

    // Switches the window to viewing: one close item "閉じる(&X)", no taking the document back.
    void ActDn1(const QString &sPn = QString());
    // Attaches the editor and loads the template of the job; shows nothing.
    void ActDn2(const QString &sJb, const QString &sPrImg = QString());
    // Shows the window modally under the caption; returns once it is hidden.
    void ActDn3(const QString &sCp);
    // Edits the bytes in the window; bOk tells whether yDt now holds the edited document.
    void ActTxm(QByteArray &yDt, const QString &sPn, bool &bOk);
    // Shows a tag document for viewing; the caller's bytes are erased.
    void ActTag(QByteArray &yDt, const QString &sSz, const QString &sNo);

    // The window placement: 0 restores it, 1 stores it under the window's name + "_RT".
    void PnSL(int mode);

    // The stored placement text: left and top relative to the main window, width and height,
    // each in twips and followed by "|".
    static QString placementText(const QRect &window, const QPoint &mainTopLeft);
    // The window rectangle a stored text gives; a missing or unreadable number reads 0.
    static QRect placementFromText(QString text, const QPoint &mainTopLeft);

    uTxm *editor() const { return m_uTxm; }
    // File menu items 1 and 3 to 9, view menu items 0 to 3 (nullptr for the missing indexes).
    QAction *fileItem(int index) const { return m_mnFile.at(std::size_t(index)); }
    QAction *viewItem(int index) const { return m_mnView.at(std::size_t(index)); }
    QMenu *fileMenu() const { return m_fileMenu; }
    bool bUdt() const { return m_bUdt; }
    const QString &windowName() const { return m_sRtNm; }
    const QString &backgroundPicture() const { return m_sPrImg; }
    const QString &printSettingsFile() const { return m_sPrnFL; }
    const QString &tagNumber() const { return m_sTagNo; }

    // While the window edits a document for its caller: the document changed, or saved here,
    // and not taken back.
    bool holdsUnsavedText() override;
    QString unsavedTextQuestion() const override;

public slots:
    // Escape or the window manager's close: with a document not taken back the question of the
    // way out comes first, and No keeps the window with the text for the close items to decide;
    // then as the close item without taking the document back.
    void reject() override;

private:
    void buildMenus();
    void mnJb_Click();
    void mnFile_Click(int index);
    void mnView_Click(int index);
    void onLink(QString &sTyp, QString &sCpt, QString &sLnk);
    void showModal();
    // The window edits a document for its caller, who takes it back on closing.
    bool takesBack() const;
    // Takes the edited document for the caller; false, said, when the editor cannot store it.
    bool takeDocument();
    void Form_Unload();
    void ErrRpt(const QString &procedure, const QString &description) const;

    uTxm *m_uTxm = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_fileMenu = nullptr;
    std::array<QAction *, 10> m_mnFile{};
    std::array<QAction *, 4> m_mnView{};

    bool m_bUdt = false;
    QByteArray m_taken;  // the document taken back for the caller
    QString m_sRtNm;
    QString m_sPrImg;
    QString m_sPrnFL;
    QString m_sTagNo;
};

}  // namespace documents
