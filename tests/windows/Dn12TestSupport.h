// What the tests of the slip entry window share: the practice database as the main database, the
// shipped layout templates, the function-key bar library registered in a registry of the tests'
// own, and a controller that answers the window's hooks from a script and writes down every hook
// and event it hears. The window is shown as its job's current window, as the shell shows it.
#pragma once

#include "windows/ledger/Dn12.h"
#include "windows/ledger/Dn12Controller.h"

#include "tests/data/DataTestSupport.h"
#include "tests/shell/KeyBarFixture.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace dn12test {

// Lists compared as one readable text.
inline std::string joined(const QStringList &list)
{
    return list.join(u'|').toStdString();
}

// A person with the staff member in charge, on the shipped person layout.
inline const QString kHeaderSql = QStringLiteral(
    "Select K.no個人, K.sz個人, K.sa個人, K.sz勤務先, K.sk担当, T.sz担当, K.no備考, K.dy更新 From ms個人 K, ms担当 T "
    "Where K.sk担当 = T.sk担当 And K.no個人=?");
inline const QString kRowsSql = QStringLiteral(
    "Select R.no連絡先, R.sk連絡, R.sz勤務先, R.sa電話, R.sa郵便, R.sz住所1, R.dy更新 From tb連絡先 R Where R.no個人=?");
inline const QString kCandidateSql = QStringLiteral("Select K.no個人, K.sz個人, K.sz勤務先 From ms個人 K");

// What the controller answers.
struct Script {
    QString headerTemplate = QStringLiteral("個人");
    QString sCrA;
    QString sMcl;
    bool bNdn = false;
    bool bRep = false;
    std::int16_t sheets = 1;
    // The layout template of each sheet; a sheet past the list, or an empty name, has none.
    QStringList sheetTemplates{QStringLiteral("連絡先")};
    QString candidateSql = kCandidateSql;
    QString localTools;
    bool protect = false;          // eFrmSlc answers bLck
    std::function<void(QString &)> extraKeys;  // run in SetFky
    std::function<void(const QString &)> onAction;  // run in SetAct
    std::function<void(QString &sQ)> onHeaderAsk;   // answers eDnpAsk
    std::function<void(QString &sQ)> onRowAsk;      // answers eDnrAsk
    std::optional<QString> sheetMcl;  // the memory columns of every sheet (unset: as inherited)
    // The statement of each detail sheet (unset: the contacts for every sheet).
    std::function<QString(int index)> rowSql;
    bool cancelSave = false;                        // eFrmPrUdt answers bNg
    std::function<void()> afterWrite;               // runs in eFrmAftUdt, inside the transaction
    std::function<void()> afterCommit;              // runs in eFrmAftCmt
    std::function<void(std::int16_t)> onEditMode;   // runs in EdtMode
};

class RecordingController : public windows::Dn12Controller {
public:
    RecordingController(windows::Dn12 &window, const Script &script, QStringList &calls)
        : m_window(window), m_script(script), m_calls(calls)
    {
    }
    ~RecordingController() override { m_calls << QStringLiteral("released"); }

    void SetUsrHd(QString &sSQ, QString &sTtl, QString &sEnb, QString &sFL, QString &sCrA, QString &sMcl, bool &bHG,
                  bool &bNdn, bool &bRep) override;
    void SetMsSuu(std::int16_t &iMsS) override;
    void SetUsrMs(std::int16_t iNdx, QString &sSQ, QString &sFL, QString &sEnb, QString &sMcl, QString &sCp, bool &bHG,
                  bool &bWky) override;
    void SetUsrSn(QString &sQ, QString &sJk, QString &sOcp, QString &sOWh, QString &sTx) override;
    void SetLcMnu(QString &sLc) override;
    void SetFky() override;
    void SetDef() override;
    void SetAct(const QString &sJb) override;
    void EdtMode(std::int16_t iMode) override;
    void RetLcMnu(QString &sCp) override;
    void eFrmPrUdt(QString &sEd, QString &sKy, bool &bNg) override;
    void eFrmAftUdt(QString &sEd, QString &sKy) override;
    void eFrmAftCmt(QString &sEd, QString &sKy) override;
    void eFrmSlc(QString &sNo, bool &bLck) override;
    void eDnpNewRow() override;
    void eDnpAsk(QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns, bool &bMs) override;
    void eDnpChng(core::Variant &vVL, QString &sCel, bool &bAsk) override;
    void eDnpPrUdt(QString &sEd, QString &vKy) override;
    void eDnpAftUdt(QString &sEd, QString &vKy) override;
    void eDnpEntCell(QString &sCel) override;
    void eDnrNewRow(std::int16_t iNdx) override;
    void eDnrAsk(std::int16_t iNdx, QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns, bool &bMs,
                 bool &bMlt) override;
    void eDnrChng(std::int16_t iNdx, core::Variant &vVL, QString &sCel, std::int32_t &nRw, QString &sNxt,
                  bool &bAsk) override;
    void eDnrPrUdt(std::int16_t iNdx, QString &sEd, core::Variant &vKy, std::int32_t &nRw) override;
    void eDnrAftUdt(std::int16_t iNdx, QString &sEd, core::Variant &vKy, std::int32_t &nRw) override;
    void eDnrEntCell(std::int16_t iNdx, QString &sCel, std::int32_t &nRw) override;

private:
    void note(const QString &call);

    windows::Dn12 &m_window;
    const Script &m_script;
    QStringList &m_calls;
};

class Dn12Test : public ::testing::Test {
protected:
    Dn12Test();
    ~Dn12Test() override;

    // Makes the window the current one of its job and shows it; it loads and activates.
    windows::Dn12 &open();
    // Closes the window as the job panel does: it unloads.
    void closeWindow();
    // The calls heard since the last look, and forgets them; hooks() only the hooks (no events).
    QStringList takeCalls();
    QStringList hooks();
    // Runs a query on the main database with sqlite3; rows joined by "\n", columns by "|".
    QString read(const QString &sql) const;
    // The status texts shown since the window opened.
    QStringList panelTexts() const;
    // The key's caption and enabled state on the bar; empty when the bar has no such key.
    std::optional<keybar_testing::KeyItem> key(const QString &id) const;

    keybar_testing::RegisteredLibrary library;
    data_test::DataFolder data;
    Script script;
    QStringList calls;
    QWidget mainArea;  // where the shell keeps its business windows
    QPointer<windows::Dn12> window;

private:
    std::vector<QString> m_saved;
};

}  // namespace dn12test
