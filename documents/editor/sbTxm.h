// The editor view's companion form: its two popup menus (the text popup mnRtf and the object
// popup mnObj), whose choices only leave a job code for the view to run, and its settings
// dialog, one fixed window that shows one frame at a time and answers as one text.
#pragma once

#include "core/Variant.h"

#include <QDialog>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace platform::richtext {
class TxControl;
}

namespace documents {

// Why the item "OLEｵﾌﾞｼﾞｪｸﾄ" is off: embedded programs cannot run on this system.
inline const QString kNoOle = QStringLiteral("OLEｵﾌﾞｼﾞｪｸﾄはこのｼｽﾃﾑでは挿入できません（文書のOLEｵﾌﾞｼﾞｪｸﾄは画像で表示されます）");

class sbTxm : public QDialog {
    Q_OBJECT
public:
    explicit sbTxm(QWidget *parent = nullptr);
    ~sbTxm() override;

    // A menu whose entries stay addressable by their index; nullptr where the form has none.
    struct MenuArray {
        QMenu *menu = nullptr;
        std::vector<QAction *> items;
        QAction *at(int index) const;
    };

    // What a popup choice leaves for the view.
    std::int32_t iRJb = 0;
    core::Variant vOpt;
    std::int16_t iOndx = -1;

    void cTyp(int iTy);
    // sFmGrp: the view's settings group suffix, for the display frame's store.
    void cOn(platform::richtext::TxControl *vTx, const QString &sFmGrp = QString());
    void cOff();
    void RepertJb();
    // Shows frame sJb modally; sAns carries the frame's answer in and out ("" when cancelled).
    // "LK_OBJ" comes back as "LK", "RP" as "FD".
    void Act(QString &sJb, QString &sAns);
    // The same for a caller that needs neither back; returns the answer.
    virtual QString Act(const QString &sJb, const QString &sAns);
    void SetInsTmplt(const QString &sFd, const QString &sFlt);
    static QString sTwpsDlg(float gSz);
    static std::int32_t nDlgTwps(const QString &sDlg);

    // The caption mapper: the job code of a chosen entry's caption, and the repeat entry.
    void fnJbCap(QString sCap, const core::Variant &vArg = core::Variant());

    // The display menu's checks: entries 0 to 3 the tool, colour, format and status bars, 4 the ruler.
    void setBarChecked(int entry, bool on);
    bool barChecked(int entry) const;
    void setRulerChecked(bool on) { setBarChecked(4, on); }
    bool rulerChecked() const { return barChecked(4); }

    QMenu *mnRtf() const { return m_mnRtf; }
    QMenu *mnObj() const { return m_mnObj; }
    // The menus by their names ("mnEdit", "mnLocal", "mnTins", ...).
    const MenuArray &menu(const QString &name) const;
    const QString &frameCode() const { return m_sFrmCd; }
    const QString &templateFolder() const { return m_sTpFld; }

    // ---- table frame ----
    void fnTbLoad();
    void fnTbSave();
    // ---- user formats frame ----
    void fnUsLoad();
    bool fnUsSave();  // false: the line spacing is not a number, nothing changed
    void fnChkHdSz();
    void fnSlcSmp(int iSty);
    // ---- display and start-up frames ----
    void fnDpLoad();
    void fnDpSave();
    void fnImLoad(const QString &sAns);
    QString fnImSave() const;
    // ---- page frame ----
    void fnPgLoad();
    void fnPgMatch();
    void fnPgApply(bool keepBoxes);
    // False when OK is refused: the page has no room for text, or a box does not convert.
    bool fnPgChk();
    void fnPgSave();
    void cmPage_Click();
    // ---- picture-layout frame (sbTxmPicture.cpp) ----
    // sAns: the layout digit followed by the colour-reduction digit.
    void fnTfLoad(const QString &sAns);
    QString fnTfSave() const;

    // ---- link frame (sbTxmLink.cpp) ----
    void fnLkLoad(const QString &sAns);
    bool fnLkSave();  // false: target or caption missing, the frame stays open
    void chLnkHg_Click();
    void cmLnk_Click(int index);
    // ---- find and replace tabs (sbTxmFind.cpp) ----
    void fnFdLoad(bool bReplace);
    void srTab_Click();
    static void fnAddHst(QComboBox *box);
    void ssCom_Click(int index);
    void ssRep_Click(int index);
    void ssRpf_Click(int index);
    void fnRpFmt();
    void cmFmt_Click();
    void ssUndo_Click();
    void cmStrCnv_Click(int index);

    struct LinkFrame {
        QWidget *frame = nullptr;
        QLabel *lbLnkX0 = nullptr;
        QPlainTextEdit *txLnk0 = nullptr;  // target
        std::array<QToolButton *, 3> cmLnk{};
        QLabel *lbLnk1 = nullptr;
        QCheckBox *chLnkHg = nullptr;
        QLineEdit *txLnk1 = nullptr;  // caption
        QLabel *lbMsg = nullptr;
    };
    struct FindFrame {
        std::array<QWidget *, 3> frFnd{};
        std::array<QComboBox *, 4> cbFnd{};
        std::array<QCheckBox *, 3> chMatch{};
        std::array<QPushButton *, 3> ssCom{};
        std::array<QPushButton *, 3> ssRep{};
        std::array<QPushButton *, 3> ssRpf{};
        std::array<QPushButton *, 2> ssUndo{};
        platform::richtext::TxControl *txFndR = nullptr;
        QPushButton *cmFmt = nullptr;
        std::array<QPushButton *, 5> cmStrCnv{};
    };
    const LinkFrame &frLK() const { return m_frLK; }
    const FindFrame &frFD() const { return m_frFD; }
    // What the find and replace tabs remember between finds.
    int lastFindPosition() const { return m_fdPos; }
    const QString &lastFoundText() const { return m_fdText; }
    // Whether a replacement changed the document since the tabs last opened: the view marks
    // its document edited from it, however the dialog was opened.
    bool replacedSinceOpen() const { return m_fdReplaced; }

    struct TableFrame {
        QWidget *frame = nullptr;
        QListWidget *lstRw = nullptr;
        QListWidget *LstCL = nullptr;
    };
    struct UserFormatFrame {
        QWidget *frame = nullptr;
        platform::richtext::TxControl *tTxt = nullptr;
        platform::richtext::TxControl *tHead = nullptr;
        platform::richtext::TxControl *tFoot = nullptr;
        std::array<QPushButton *, 6> cmFont{};
        std::array<QPushButton *, 4> cmPrg{};
        QPushButton *cmHead = nullptr;
        QPushButton *cmFoot = nullptr;
        QComboBox *cbHead = nullptr;
        QComboBox *cbFoot = nullptr;
        std::array<QCheckBox *, 2> ckLF{};
        QComboBox *cbLine = nullptr;
    };
    struct DisplayFrame {
        QWidget *frame = nullptr;
        std::array<QRadioButton *, 2> opDP{};
        std::array<QRadioButton *, 8> opZoom{};
        QButtonGroup *zoomGroup = nullptr;
        QLineEdit *txZoom = nullptr;
    };
    struct StartFrame {
        QWidget *frame = nullptr;
        QCheckBox *chPage = nullptr;
        QCheckBox *chIME = nullptr;
        std::array<QRadioButton *, 3> opSave{};
    };
    struct PageFrame {
        QWidget *frame = nullptr;
        QComboBox *cbPage = nullptr;
        std::array<QRadioButton *, 2> OpVH{};
        QLineEdit *txPgWd = nullptr;
        QLineEdit *txPgHi = nullptr;
        QLineEdit *txLftMrg = nullptr;
        QLineEdit *txTopMrg = nullptr;
        QLineEdit *txRghMrg = nullptr;
        QLineEdit *txBtmMrg = nullptr;
        QWidget *Shape1 = nullptr;
        QPushButton *cmPage = nullptr;
        // The preview rectangle in twips of its group.
        QRect preview;
        bool bLand = false;
        bool bPgInit = false;
    };
    struct PictureLayoutFrame {
        QWidget *frame = nullptr;
        std::array<QRadioButton *, 4> opTxf{};
        std::array<QRadioButton *, 3> opImg{};
        QButtonGroup *imgGroup = nullptr;
    };
    const PictureLayoutFrame &frTF() const { return m_frTF; }
    const TableFrame &frTB() const { return m_frTB; }
    const PageFrame &frPG() const { return m_frPG; }
    const UserFormatFrame &frUS() const { return m_frUS; }
    const DisplayFrame &frDP() const { return m_frDP; }
    const StartFrame &frIM() const { return m_frIM; }
    QTabWidget *srTab() const { return m_srTab; }
    QPushButton *cmOk(int index) const { return m_cmOk.at(std::size_t(index)); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // ---- menus (sbTxmMenus.cpp) ----
    void buildMenus();
    MenuArray &addArray(const QString &name, QMenu *menu);
    QAction *addEntry(MenuArray &array, int index, const QString &caption);
    void mnEdit_Click(int index);
    void mnDisp_Click(int index);
    void mnLocal_Click(int index);
    void mnHdFt_Click(MenuArray &array, int index, int bit);
    void mnSelc_Click(int index);
    void mnUser_Click(int index);
    void mnInsDcTp_Click(int index);
    // ---- dialog (sbTxmDialog.cpp) ----
    void buildDialog();
    void showFrame(const QString &sJb, const QString &sAns, bool replaceTab);
    void cmOk_Click(int index);
    void placeOverBusinessWindow();
    // ---- frames ----
    void buildTableFrame();
    void buildUserFormatFrame();
    void buildDisplayFrame();
    void buildStartFrame();
    void buildLinkFrame();
    void buildFindFrames();
    // The open-file dialog of the link frame; "" when cancelled.
    QString askLinkFile(const QString &title, const QString &folder, const QString &filter);
    void lkFinish();
    int fdOptions(int tab) const;
    void fdReplace(int tab, int index);
    void buildPageFrame();
    void buildPictureFrame();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void applyHeadFootAlignment(platform::richtext::TxControl *sample, int listIndex);

    platform::richtext::TxControl *m_txCtl = nullptr;
    QString m_sFmGrp;
    std::int16_t m_iDocTy = 0;
    QString m_sFrmCd;
    QString m_sAnsBuf;
    QString m_sTpFld;
    // The repeat entry's caption after "繰り返し(&R)　".
    QString m_repeated;

    QMenu *m_mnRtf = nullptr;
    QMenu *m_mnObj = nullptr;
    std::vector<std::pair<QString, MenuArray>> m_arrays;

    QStackedWidget *m_frames = nullptr;
    QWidget *m_empty = nullptr;
    QTabWidget *m_srTab = nullptr;
    std::array<QPushButton *, 2> m_cmOk{};
    TableFrame m_frTB;
    UserFormatFrame m_frUS;
    DisplayFrame m_frDP;
    StartFrame m_frIM;
    LinkFrame m_frLK;
    FindFrame m_frFD;
    bool m_bLkObj = false;
    QString m_lkCaption;     // the incoming caption
    QString m_lkProposed;    // offered by the last file or favourite chosen
    QString m_lkLastFolder;  // of the last file browsed
    int m_fdPos = 0;
    QString m_fdText;
    bool m_fdReplaced = false;
    PageFrame m_frPG;
    PictureLayoutFrame m_frTF;
    QStringList m_sampleWords;
};

}  // namespace documents
