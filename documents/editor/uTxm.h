// The document editor view: one rich-text control with its cool bar (tool bar, status bar, format
// bar, colour lists), rulers, title box and status panel. Hosts place it on their form, drive it
// through the public members below and hear from it through its eight events; every command is a
// job code run by rtAct. Documents travel as Word 97-2003 bytes.
#pragma once

#include "core/Variant.h"
#include "documents/editor/DocumentFileDialog.h"
#include "documents/editor/sbTxm.h"
#include "documents/html/yHtm.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMimeData;
class QToolBar;
class QToolButton;

namespace platform::richtext {
class TxControl;
class TxFormatBar;
class TxFormatChange;
class TxRuler;
class TxStatusBar;
}  // namespace platform::richtext

namespace documents {

class uTxm : public QWidget {
    Q_OBJECT
public:
    explicit uTxm(QWidget *parent = nullptr);
    ~uTxm() override;

    // Public variables.
    std::int32_t nTmpNo = 0;
    bool bStrNo = false;

    void cOn(QWidget *nHnd, std::int16_t iTy, std::optional<bool> vShwTt = std::nullopt,
             std::optional<QString> vFmGrp = std::nullopt);
    void cOff();
    void cTyp(std::int16_t iTy);
    void rtAct(std::int32_t iJb, const core::Variant &vArg = {});
    void rtActTL(std::int16_t iJb);
    void ReadOnly(bool bReadOnly);
    QString SelTxt() const;
    void SelTxt(const QString &sTx);
    std::int32_t PageWdIn() const;
    void FndWd(QString sWd);
    void ChkUdt(bool &bCancel);
    void SetData(const QByteArray &yDt, bool &bOk, bool bCpyNw = false);
    void SetDcFL(const QString &sFL, bool &bOk, bool bCpyNw = false);
    void InsData(const QByteArray &yDt, bool &bOk);
    void ApndData(const QByteArray &yDt, bool *bOk = nullptr);
    bool bDcEdt() const { return m_bDcEdt; }
    void bDcEdt(bool bEd);
    QString Title() const;
    void Title(const QString &sTitle);
    void ChkJbMn0(bool &bExDoc, bool *bOvrw = nullptr) const;
    void ChkJbMn1(bool &bUndo, bool &bRedo, bool &bCopy, bool &bPaste, bool &bExDoc, bool &bOvrw, bool &bTx,
                  bool &bPc, bool &bMt, bool &bLk, std::int16_t &iRet) const;
    void ChkJbMn3(bool &bInHd, bool &bInTf, QString *vFdTyp = nullptr);
    void ChkJbMn5(bool &bShwGrd, bool &bInsTb, bool &bInsCL, bool &bInsRw, bool &bDelCL, bool &bDelRw, bool &bSlcTb,
                  bool &bSplTb, bool &bInHd, bool &bInTf, QString *vFdTyp = nullptr);
    void ChkJbMn6(bool &bInTf) const;
    void GetObj(platform::richtext::TxControl *&xTxt);
    // The document as bytes. While the view holds bytes it could not read (see bUnreadable),
    // yDt gets those bytes back unchanged, sTx and sTtl are emptied and bOk is false.
    void GetData(QByteArray &yDt, QString &sTx, QString &sTtl, bool &bOk);
    // GetData's bytes and flag alone, for a host that stores the document and needs no text.
    QByteArray documentBytes(bool &bOk);
    // What the last GetData or documentBytes that gave no bytes has to tell the user (a
    // document past what its format holds), once; empty when there is nothing to tell. The host
    // says it where its save gives up, and keeps the document on screen.
    QString takeSaveRefusal() { return std::exchange(m_saveRefusal, QString()); }
    // Some text other than blanks and line breaks, or an object; also true while the view
    // holds unreadable bytes, which stand for a stored document that is not empty.
    bool bHaveData() const;
    // True from a SetData whose bytes could not be read until another document replaces them
    // (SetData, SetText). The view then shows a notice in their place, takes no edits and keeps
    // its edited flag clear; GetData hands the bytes back as they came. A host that stores
    // the record's document with every save leaves the stored bytes as they are: it writes
    // these same bytes again, or skips the write when GetData answers bOk false.
    bool bUnreadable() const { return m_unreadable; }
    void SetInsTmplt(const QString &sFd, const QString &sFlt);
    void GetMTxt(QString &sTx, QString &sCp);
    void SetText(const QString &sTx);
    void HeadFtMn(bool &bHdP, bool &bHdF, bool &bFtp, bool &bFtF) const;
    void txIME(bool bIME);
    void EndObj() { m_bInUpd = false; }

    // Document files. vFL given and not blank names the file, else the save dialog asks; it
    // receives the path written. bNoAct: no offer to open the written file.
    void txSaveAs(QString *vFL = nullptr, bool bNoAct = false);
    // The HTML page of the document; without vFL to the document's file, an empty vFL asks.
    void SaveHtm(std::int16_t iJb, bool &bOk, const std::optional<QString> &vFL = std::nullopt);
    // The tooltip fields as the HTML export takes them: text, TAB, tooltip, CR for each.
    QString txTipLst();

    // Template filling: numbers the tables, frames and fields, then fills them by number.
    void T_Start(const QString &sBmp = QString());
    void TvCelVL(int iNo, std::int32_t nRw, std::int32_t nCL, const QString &sVL);
    QString TvCelVL(int iNo, std::int32_t nRw, std::int32_t nCL);
    // False when the bytes could not be loaded into the frame, which is then left empty.
    bool T_TxFrDt(int iTf, const QByteArray &yDt);
    void T_TxFdTx(int iFd, const QString &sTxt);
    void T_TxFdPc(int iFd, const QString &sPcFL);
    void T_End();
    // The k-th id of a comma list: the last one when the list is shorter, 0 for k of 0 or less.
    static int txIdAt(const QString &sIds, int k);

    // ---- pictures (uTxmPictures.cpp) ----
    // The clipboard picture through the work bitmap; bLnk: read with the link format.
    void txPicClip(bool bLnk);
    // The picture file at the caret, inline or positioned by the picture layout.
    void txInsPic(const QString &sFL);
    // iKnd 0 the picture tool, 1 the graph tool, 2 the chart tool; bOk when one was delivered.
    void txToolPic(int iKnd, bool &bOk);
    void txRectOn();
    void txInsWmf(bool &bOk);
    // Replaces picture id by a new one from the picture tool.
    void txPicEdit(int id);

    // The editing popup and the object popup's entries (right button).
    void txPopRun(int nX = 0, int nY = 0);
    void txObjMenu(bool bPic, int &nPrvId, int &iPrvKind, const QString &sOwnKind, int &nNxtId, int &iNxtKind);
    int txObjKind() const;

    // ---- objects in the document (uTxmObjects.cpp) ----
    // The link or tag fields around the picture at the caret: the one carrying it and the nearest
    // ending one to three characters before and starting one to three after it (ids 0: none).
    void txNearLnk(int &nPrvId, QString &sPrvKnd, int &nOwnId, QString &sOwnKnd, int &nNxtId, QString &sNxtKnd);
    void txInsFrame();
    // OLE objects cannot be made on this system: says so, and bOk stays false.
    void txInsOle(bool &bOk);
    // The object the last right click picked up, kept here for moving it into a new field; the
    // system clipboard is left alone.
    const QMimeData *heldObject() const { return m_objCopy.get(); }
    // The colour dialog: the chosen colour, -1 when cancelled.
    int txColorDlg(const QString &sTitle);
    void txCelAtr(int nAtr, QVariant &vAtVl, bool &bInCell, int *vPos = nullptr) const;
    void txImeOpen(bool &bOpen) const;

    // ---- links, tags, tooltips and template fields (uTxmFields.cpp) ----
    // The link and tag commands: iMode 0 inserts, 1 edits and 2 deletes the field at the caret;
    // bObj for the selected picture or object; iSrcFd a neighbouring field to copy (0: none).
    // They answer the mode, -1 when the dialog or the host gave no usable answer.
    int txLink(int iMode, bool bObj = false, int iSrcFd = 0);
    int txTag(int iMode, bool bObj = false, int iSrcFd = 0);
    // The tooltip at the caret: 1 edits its text and tip in the link frame, 2 deletes it and keeps
    // its text; inserting is not offered.
    int txTip(int iMode);
    // 1 inserts a template field at the caret; anything else turns the one at the caret into "@".
    void txFdMark(int iMd);
    // The field primitives: iFdKnd 6 a link, 7 a tag (8 gives the tooltip look).
    void txFldIns(int iFdKnd, const QString &sFdTx, const QString &sFdDt);
    void txFldDel(bool bAll);
    void txSelTrim();
    // Gives the fields their look again: all of them, or those overlapping start and length.
    void txFdColor(int start = 0, int length = -1);

    // The companion form; the view owns it from creation to cOff.
    sbTxm *companion() const { return m_sbTxm.get(); }
    void setCompanion(std::unique_ptr<sbTxm> form);

    // What a user sees of the view, for its hosts' tests and screenshots.
    platform::richtext::TxControl *control() const { return m_txt; }
    QMainWindow *coolBar() const { return m_clBar; }
    QToolBar *toolBar() const { return m_tlBar; }
    QComboBox *textColourList() const { return m_imFcr; }
    QComboBox *backColourList() const { return m_imBcr; }
    QToolButton *textColourButton() const { return m_cmFcr; }
    QToolButton *backColourButton() const { return m_cmBcr; }
    QLineEdit *titleBox() const { return m_txTitle; }
    QLabel *statusPanel() const { return m_pnStatus; }
    QFrame *pictureRectangle() const { return m_spPic; }
    platform::richtext::TxRuler *ruler() const { return m_vRuler; }
    bool isOn() const { return m_bOn; }
    bool inUpdate() const { return m_bInUpd; }
    bool bandShown(int band) const { return m_bBand.at(std::size_t(band)); }
    bool rulersShown() const { return m_bRule; }
    // The cool bar's layout text as cOff stores it.
    QString txGtBar() const;
    int currentStyle() const { return m_iCurSty; }
    int textFrame() const { return m_iTfNo; }
    bool pictureRectangleMode() const { return m_bPicRct; }
    void startPictureRectangle();  // the next left-button drag sizes a new picture
    const QString &imeMode() const { return m_sImeMd; }
    const QString &saveQuestion() const { return m_sUdtChk; }
    const QString &metafileFolder() const { return m_sWmfPh; }
    int pictureLayout() const { return m_iTxFlw; }
    int colourReduction() const { return m_iPcClr; }
    const QByteArray &undoSnapshot() const { return m_yUndo; }
    bool documentCopy() const { return m_bDocCpy; }
    bool snapshotIsUndo() const { return m_bUdSnap; }
    const QString &currentFile() const { return m_sCurFL; }
    const QString &savePath() const { return m_sSvPh; }
    const QString &pictureFile() const { return m_sBmp; }
    DocumentFileDialog &fileDialog() { return m_cDLg; }
    // Table k (from 1) of the last T_Start: its text part and table id.
    const std::vector<std::pair<int, int>> &templateTables() const { return m_aTbNo; }

    // The colour of a list key ("Bk" … "Wh"), -1 for an unknown key.
    static int colourOfKey(const QString &key);

signals:
    void eClckLink(QString &sTyp, QString &sCpt, QString &sLnk);
    void eSaveDB();
    void eAskSavePh(QString &sPh);
    void eUdtFld();
    void eEdtCng(bool &bEdit);
    void eRtAct(std::int32_t &iJb);
    void eSaveAs(QString &sFL);
    void eAskTag(QString &sNo, QString &sSz);

protected:
    enum class SaveAnswer { Yes, No, Cancel };
    // The save question of ChkUdt, with Yes, No and Cancel.
    virtual SaveAnswer askSave(const QString &question);

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class InternalUpdate;

    // ---- surface (uTxmSurface.cpp) ----
    void buildSurface();
    void fillColourLists();
    void txLayout(bool applyVisibility = false);
    void txStBar(const QString &text);
    void applyBands();
    QToolBar *bandChild(const QString &name) const;
    void txBars(int n);

    // ---- settings (uTxmSettings.cpp) ----
    void txLdIni(int mode);
    void writeSettings();

    // ---- jobs (uTxmJobs.cpp) ----
    bool runJob(std::int32_t iJb, const core::Variant &vArg);
    void txSnap(bool bRestore = false);
    void txZoom(const core::Variant &vArg);
    void txHdFt(int bits);
    void txHdFtFmt(int preset, bool full);
    void txRedraw();
    void txBarState();
    int ChkJbMn4();
    bool inHeading() const;
    bool hasDocument() const;

    // ---- menu states, tool bar, page reset and numbering view (uTxmMenus.cpp) ----
    void txPopState();
    void txBarLink();
    void txPgReset(int n);
    void txNumView();
    void txNumTbl(platform::richtext::TxControl &control, int &iNo);

    // ---- editing commands (uTxmCommands.cpp) ----
    // False when the user asked for the modified document to be saved and it was not (a
    // cancelled dialog, a failed write): the document stays and the command goes no further.
    bool txNewDoc(int iMd);
    void txPaste(const QString &sKnd);
    void txJoinPara(bool selectionOnly);
    void txTrimEnd();
    void txReformat();
    void txIndent(const core::Variant &vArg, bool &bOk);
    void txFmtPaint(int iMd);
    bool txTblIns(const QString &sWh);
    bool txTblSplit(const QString &sWh);
    bool txTblDel(const QString &sWh);
    void txTblSel(const QString &sWh);
    void txInsText(bool &bOk);
    void txStartOpt();
    // Asks for the indent in characters; nullopt when cancelled.
    std::optional<QString> askIndent(const QString &prompt, const QString &title, const QString &value);
    // Asks for a file to insert as text; "" when cancelled.
    QString askTextFile();
    // Asks for a metafile, starting in folder; "" when cancelled.
    QString askMetafile(const QString &folder);

    // ---- events and keys (uTxmEvents.cpp) ----
    void connectControl();
    // What a load, insert or paste left out, said once it is over.
    void txSayNotCarried(const QStringList &what);
    // Ctrl+B and Ctrl+T paste as the paste menu's entries do (uTxmCommands.cpp).
    void connectPasteKeys();
    bool txBusy() const;
    void txChanged();
    bool txIsBody() const;
    void txStyNo(int &iSty) const;
    void txStsSty();
    void txInPos(std::int32_t &page, std::int32_t &line, std::int32_t &column) const;
    void txFdData(int id, QString &sTyp, QString &sLnk) const;
    void onKeyDown(int key, int shift);
    void onKeyUp(int key, int shift);
    void enterRule(int shift);
    void deleteRule();
    void onCaretMoved();
    void onFieldClicked(int id);
    void onObjectCreated(int id);
    void onObjectRightClicked(int id);
    void txObjAction(int item, int id, int b, int nPrvId, const QString &sPrvKnd, int nOwnId, int nNxtId,
                     const QString &sNxtKnd);
    void onMouseDown(int button, int shift, int x, int y);
    void onMouseMove(int button, int shift, int x, int y);
    void onMouseUp(int button, int shift, int x, int y);
    void txRectPic(int width, int height);
    void onTitleEnter();
    void onToolButton(const QString &key);
    void applyColour(bool background);

    // ---- styles (uTxmStyles.cpp) ----
    void txSetStyle(int iSty, std::optional<int> nCol = std::nullopt, bool bQuiet = false);
    // What style t sets in its paragraphs: out of any list, alignment and frame values, and
    // with `spacing` the indent, spacings and line spacing (and character attribute 47).
    static platform::richtext::TxFormatChange styleParagraph(int t, bool spacing);
    // What style iSty (0 to 8) sets in its characters.
    static void addStyleCharacters(platform::richtext::TxFormatChange &change, int iSty);
    void txParaSel(bool bHead, bool &bBreak);
    void txLinePara();
    QChar charAt(int position) const;
    int textLength() const;
    void replaceChar(int position, QChar with);
    void insertAt(int position, QChar what);

    // ---- document files (uTxmOpen.cpp, uTxmSave.cpp) ----
    void txLdFile(const QString &sFL, bool bIns);
    void txOpnDlg(bool bPlain, bool bIns);
    void txSave();
    void txHtmVw();
    void txUndo();
    void txDelEmpFd();
    void txDocCpy();
    void txAskSavePh();
    QString txAskHtmPath();
    bool txWriteHtm(const QString &path);
    bool txWriteFile(const QString &path, int format);
    void txSaveFailed(const QString &path, const QString &outcome = QStringLiteral("文書は保存されていません"));
    bool txLoadFrames(const QString &path, int format, bool bIns);
    void txMainPart();
    // Clears the modified mark after a save that wrote the document's own file.
    void txSavedOwn(const QString &path);

    void setModified(bool value);
    void offerSaveBeforeReplace(bool bCpyNw);
    void setUnreadable(bool unreadable);

    std::unique_ptr<sbTxm> m_sbTxm;
    // The tool bar's last shown states: copy, paste, undo, redo, save, content, heading.
    std::optional<std::array<bool, 7>> m_barCache;
    platform::richtext::TxControl *m_txt = nullptr;
    QMainWindow *m_clBar = nullptr;
    QToolBar *m_tlBar = nullptr;
    QToolBar *m_vStatusBand = nullptr;
    platform::richtext::TxStatusBar *m_vStatus = nullptr;
    platform::richtext::TxFormatBar *m_vButton = nullptr;
    QToolBar *m_frFmt = nullptr;
    QComboBox *m_imFcr = nullptr;
    QComboBox *m_imBcr = nullptr;
    QToolButton *m_cmFcr = nullptr;
    QToolButton *m_cmBcr = nullptr;
    QToolButton *m_cmTfm = nullptr;
    platform::richtext::TxRuler *m_vRuler = nullptr;
    platform::richtext::TxRuler *m_vRulerV = nullptr;
    QLineEdit *m_txTitle = nullptr;
    QLabel *m_pnStatus = nullptr;
    QFrame *m_spPic = nullptr;

    QPointer<QWidget> m_nHnd;
    std::int16_t m_iTy = 0;
    bool m_bShwTt = false;
    QString m_sFmGrp;
    bool m_bOn = false;
    bool m_bDcEdt = false;
    bool m_bInUpd = false;
    bool m_bNoLay = true;
    std::array<bool, 5> m_bBand{true, true, true, true, true};
    bool m_bRule = false;
    QString m_sImeMd = QStringLiteral("OFF");
    QString m_sUdtChk = QStringLiteral("確認");
    QString m_sWmfPh;
    std::int16_t m_iTxFlw = 1;
    std::int16_t m_iPcClr = 0;
    QString m_sCurFL;
    QString m_sBmp;
    QByteArray m_yUndo;
    bool m_bUdSnap = false;
    QString m_sSvPh;
    DocumentFileDialog m_cDLg;
    std::unique_ptr<yHtm> m_oHtm;
    platform::richtext::TxFileSet::Failure m_saveFailure;  // of the last write, when it names a file
    std::vector<std::pair<int, int>> m_aTbNo;
    QString m_sTfIds;
    QString m_sFdIds;
    int m_iTfNo = 0;
    bool m_bDocCpy = false;
    int m_nDpiX = 96;
    int m_iCurSty = 3;
    bool m_bPicRct = false;
    std::shared_ptr<QMimeData> m_objCopy;
    bool m_unreadable = false;  // the last SetData could not read its bytes
    QByteArray m_unreadableBytes;
    QString m_saveRefusal;  // see takeSaveRefusal
    int m_editModeBeforeUnreadable = 0;

    // Band k (1 to 4) of the cool bar: its child's band number, width in twips, new-row flag.
    struct Band {
        int child;
        int width;
        bool newRow;
        bool visible = true;
    };
    std::array<Band, 4> m_bands;
};

}  // namespace documents
