// What the tests of the search list window share: the practice database as the main database,
// the function-key bar library registered in a registry of the tests' own, and a controller that
// answers the window's hooks from a script and writes down every hook and event it hears. The
// window is shown as its job's current window, as the shell shows it.
#pragma once

#include "windows/lists/Fs10.h"
#include "windows/lists/Fs10Controller.h"

#include "tests/data/DataTestSupport.h"
#include "tests/shell/KeyBarFixture.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace fs10test {

inline std::string joined(const QStringList &list)
{
    return list.join(u'|').toStdString();
}

// A person list of the roster's kind: number, name, reading, workplace, honorific.
inline const QString kListSql =
    QStringLiteral("Select K.no個人, K.sz個人, K.sa個人, K.sz勤務先, K.sk敬称 From ms個人 K");
inline const QString kConditions = QStringLiteral("登録,No,K.no個人/お名前,,K.sz個人/,ｶﾅ,K.sa個人/勤務先,,K.sz勤務先");

// What the controller answers.
struct Script {
    QString sJk = kConditions;
    QString sSQ = kListSql;
    QString sJK1, sJK2, sSrt, sFmr, sGrp;
    QString localTools;
    bool keepPopupShut = false;  // eRightClick answers bRet
};

class RecordingController : public windows::Fs10Controller {
public:
    RecordingController(const Script &script, QStringList &calls) : m_script(script), m_calls(calls) {}
    ~RecordingController() override { m_calls << QStringLiteral("released"); }

    void SetUsr(QString &sJk, QString &sSQ, QString &sJK1, QString &sJK2, QString &sSrt, float &gRwHi, QString &sFmr,
                QString &sGrp) override;
    void SetLcMnu(QString &sLc) override;
    void RetLcMnu(QString &sCp) override;
    void SetDef(bool bAftAct) override;
    void eKohSlc(std::int32_t &nRw) override;
    void eBfrSelect() override;
    void eAftrSelect() override;
    void eRightClick(bool &bRet) override;

private:
    const Script &m_script;
    QStringList &m_calls;
};

class Fs10Test : public ::testing::Test {
protected:
    Fs10Test();
    ~Fs10Test() override;

    // Makes the window the current one of the job and shows it; it loads and activates.
    windows::Fs10 &open();
    // Closes the window as the job panel does: it unloads.
    void closeWindow();
    QStringList takeCalls();
    // Runs a query on a database file with sqlite3; rows joined by "\n", columns by "|".
    QString read(const QString &sql, const QString &file = QStringLiteral("Dbs/Zelta.mdb")) const;
    // The numbers in the list's first column, in list order.
    std::vector<int> listedNumbers() const;
    // The numbers a query on the main database gives, in its order (the program's connection).
    std::vector<int> numbersOf(const QString &sql) const;
    // Types a value into condition row `row` (1 the first), as the user does.
    void setCondition(int row, const QString &value, const QString &op = QString());
    QStringList panelTexts() const;
    std::optional<keybar_testing::KeyItem> key(const QString &id) const;
    // The key's binding on the bar, "5.0" for group 5 item 0.
    QString keyCommand(const QString &id) const;
    bool itemEnabled(const QString &array, int index) const;

    keybar_testing::RegisteredLibrary library;
    data_test::DataFolder data;
    Script script;
    QStringList calls;
    QWidget mainArea;
    QPointer<windows::Fs10> window;

private:
    std::vector<QString> m_saved;
    std::int32_t m_pageSize = 0;
    bool m_wasRunning = false;
};

}  // namespace fs10test
