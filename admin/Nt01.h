// Nt01, the database and network settings window: a new main database from the template with
// the data link that points at it, the connection dialog, this terminal's name, time-out and
// three options (the one row of the local table ka共有, created when missing), the client
// synchronisation, the local compaction and the server's numbering procedure run at once, and a
// message list that shows and stores what they did. No controller and no function-key bar.
#pragma once

#include "windows/lists/ListWindow.h"

#include "data/ProgressLog.h"

#include "core/EntryRule.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <span>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;

namespace admin {

class Nt01 : public windows::ListWindow, public data::ProgressLog {
    Q_OBJECT
public:
    explicit Nt01(QWidget *parent = nullptr);
    ~Nt01() override;

    // Adds a line to the message list; unless bDspOnly, as a dated log line also stored in zLog.
    // A line that cannot be stored is reported and not shown.
    void LstMsg(const QString &sMg, bool bDspOnly);
    void LstMsg(const QString &sMsg) override { LstMsg(sMsg, false); }

    // The five buttons, by index: 0 synchronise, 1 compact, 2 connection, 3 procedure, 4 new database.
    void cmRet_Click(int index);
    // "更新(&U)": stores the terminal settings; false when they were refused or not stored.
    bool GetData();
    // The terminal settings as shown differ from those last read or stored.
    bool holdsUnsavedText() override;
    QString unsavedTextQuestion() const override;

    QLineEdit &terminalName() const { return *m_txSvr[0]; }
    QLineEdit &timeOut() const { return *m_txSvr[1]; }
    QCheckBox &option(int index) const { return *m_chUSR[size_t(index)]; }
    QPushButton &button(int index) const { return *m_cmRet[size_t(index)]; }
    QListWidget &messages() const { return *m_lsUSR[0]; }
    QListWidget &tables() const { return *m_lsUSR[1]; }
    QPlainTextEdit &report() const { return *m_txMDB; }
    QTextBrowser &help() const { return *m_Rtxt; }

    // The data link file of the program: Dbs/ of the data folder, named after the program.
    static QString dataLinkPath();

    // The dialogs the window opens, replaceable for tests: the save dialog of the new database
    // ("" when cancelled) and the connection dialog on the data link file.
    std::function<QString()> askNewDatabase;
    std::function<void(const QString &linkPath)> editConnection;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void command(int group, int index) override;
    void fn位置(int) override {}
    std::span<const windows::MenuStateCall> dataStateCalls(int) const override { return {}; }
    windows::ListController &listController() override { return m_noController; }
    void resizeEvent(QResizeEvent *event) override;

private:
    // Set-up and the terminal row (Nt01.cpp)
    void jb初期();
    void SetLst();
    void SetData();
    // The entry rule of the terminal's name: its column's.
    static core::EntryRule terminalNameRule();
    bool terminalNameAccepted(const QString &name);
    void Form_Resize();
    void buildControls();
    // The terminal settings as the controls show them: name, time-out and the three options.
    QStringList shownSettings() const;
    QLabel *sectionBar(QWidget *parent, const QString &caption);

    // The buttons' actions (Nt01Actions.cpp)
    void synchronise();
    void compactLocal();
    void renewProcedure();
    void newDatabase();

    windows::ListController m_noController;
    std::array<QFrame *, 2> m_frJob{};
    std::array<QLabel *, 9> m_lbTxt{};
    std::array<QPushButton *, 5> m_cmRet{};
    std::array<QLineEdit *, 2> m_txSvr{};
    std::array<QCheckBox *, 3> m_chUSR{};
    std::array<QListWidget *, 2> m_lsUSR{};
    QPlainTextEdit *m_txMDB = nullptr;
    QTextBrowser *m_Rtxt = nullptr;
    QStringList m_storedSettings;  // as last read or stored
};

}  // namespace admin
