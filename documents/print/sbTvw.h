// The page view "ﾍﾟｰｼﾞﾋﾞｭｰ": shows the document of an editor's text control page by page as it
// prints, prints it (each copy a job of its own) and keeps the printer settings of a document
// kind in a 146-byte record file. The window holds no document: each call works on the control
// it is given.
#pragma once

#include "documents/print/PrnMapping.h"
#include "documents/print/PrnRecord.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QFrame;
class QPrinter;

namespace platform::richtext {
class TxControl;
}

namespace documents {

class sbTvw : public QDialog {
    Q_OBJECT
public:
    explicit sbTvw(QWidget *parent = nullptr);
    ~sbTvw() override;

    // The program's one page view.
    static sbTvw &instance();

    void cAct(platform::richtext::TxControl *vTx, const QString &sImgFL = QString(), const QString &sFL = QString());
    void cPrint(platform::richtext::TxControl *vTx, bool bRet, const QString &sFL = QString());
    void cSetPrn(platform::richtext::TxControl *vTx, const QString &sFL = QString());

    // Steps 1 to 7 of the page view, without showing it modally; cAct runs them.
    void tvLoad(platform::richtext::TxControl *vTx, const QString &sImgFL, const QString &sFL);
    // Restores the control's view mode when the page view switched it.
    void tvRstMode();

    // Page menu: 0 first, 1 previous, 2 next, 3 last.
    void tvPgMnu(int index);
    // Zoom menu: 0 to 5 the percentages 50 to 300, 7 the whole page.
    void tvZoom(int index);
    void tvPrnDoc(bool bRet);

    static QString defaultSettingsFile();

    // What the window shows, for its tests.
    std::int32_t paperCode() const { return m_iPpCd; }
    int fitZoom() const { return m_iFtZm; }
    int currentPage() const { return m_iCurPg; }
    int pageCount() const { return m_iPgCnt; }
    const QString &settingsFile() const { return m_sStFL; }
    const PrnRecord &record() const { return m_record; }
    QRect pageBoxTwips() const;
    QSize areaTwips() const;
    bool backgroundLoaded() const { return m_bBkLd; }
    QAction *pageItem(int index) const { return m_pageItems[std::size_t(index)]; }
    QAction *zoomItem(int index) const { return m_zoomItems[std::size_t(index)]; }
    QAction *printItem() const { return m_printItem; }
    QWidget *pageBox() const;
    // The printer's zoom in percent (the record's scale once applied).
    int printerZoom() const { return m_printerZoom; }

private:
    class PageBox;

    void buildWindow();
    void tvStFile(const QString &sFL, bool direct);
    void tvPgMode(platform::richtext::TxControl *vTx, const QString &sFL);
    void workOutPaper();
    void placeWindow();
    void tvPlcPg(int left, int top, int width, int height);
    void tvPgState();
    // The print dialog (setup: the print-setup variant): copies 0 when cancelled.
    void tvPrnDlg(bool setup, int &copies, int &first, int &last);
    bool tvRdPrn(const QString &path);
    void tvSvPrn(bool confirmed);
    PrnPage page() const;
    void choosePrinter(const QString &deviceName, bool prefix);
    bool printCopy(int first, int last);
    void reportPrintFailure(const QString &why) const;

    QPointer<platform::richtext::TxControl> m_tx;
    QString m_sStFL;
    std::int32_t m_iPpCd = 0;
    int m_iFtZm = 100;
    int m_iCurPg = 1;
    int m_iPgCnt = 1;
    bool m_bPgMode = false;
    bool m_bBkLd = false;
    QRect m_fitted;  // twips, the page box at fit zoom
    QImage m_background;
    PrnRecord m_record;
    // The program's current printer with the settings last applied to it.
    std::unique_ptr<QPrinter> m_printer;
    int m_printerZoom = 100;
    // The print dialog chose a file of its own: print there, not through the printer list.
    bool m_toDialogFile = false;

    QWidget *m_area = nullptr;
    PageBox *m_pcTxt = nullptr;
    std::array<QFrame *, 2> m_shape1{};
    std::array<QAction *, 4> m_pageItems{};
    std::array<QAction *, 8> m_zoomItems{};
    QAction *m_printItem = nullptr;
};

}  // namespace documents
