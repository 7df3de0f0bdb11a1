/*
 * Sets up the surroundings in which a windows::Fs10 window runs under test, and gives the tests
 * ways to drive it and read it back. The constructor opens the lesson database and installs a
 * maker of RecordingController objects, so it has to run before open() shows a window. Those
 * controllers hold the fixture's script and calls by reference: a test edits the script before
 * opening and collects the calls with takeCalls(). The destructor deletes the window first and
 * then puts back the process-wide settings, which the next test would otherwise inherit.
 */
#include "tests/windows/Fs10TestSupport.h"

#include "grids/uKoh.h"
#include "search/uJkn.h"

#include "services/CommonServicesImpl.h"

#include "shell/MenuCode.h"
#include "shell/uFky.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "platform/spread/SpreadGrid.h"

#include "tests/windows/WindowTestSupport.h"
#include "tests/support/Waits.h"

#include <QAction>
#include <QProcess>

namespace fs10test {

// The float parameter is unnamed and left untouched, so the window goes on with the value it
// passed in.
void RecordingController::SetUsr(QString &sJk, QString &sSQ, QString &sJK1, QString &sJK2, QString &sSrt, float &,
                                 QString &sFmr, QString &sGrp)
{
    m_calls << QStringLiteral("SetUsr");
    sJk = m_script.sJk;
    sSQ = m_script.sSQ;
    sJK1 = m_script.sJK1;
    sJK2 = m_script.sJK2;
    sSrt = m_script.sSrt;
    // An empty script value keeps what the caller passed in for sFmr, and likewise for sGrp, while
    // the fields above are overwritten even with an empty string.
    if (!m_script.sFmr.isEmpty())
        sFmr = m_script.sFmr;
    if (!m_script.sGrp.isEmpty())
        sGrp = m_script.sGrp;
}

void RecordingController::SetLcMnu(QString &sLc)
{
    m_calls << QStringLiteral("SetLcMnu");
    sLc = m_script.localTools;
}

void RecordingController::RetLcMnu(QString &sCp)
{
    m_calls << QStringLiteral("RetLcMnu ") + sCp;
}

void RecordingController::SetDef(bool bAftAct)
{
    // The flag is written as a digit, giving "SetDef 1" or "SetDef 0".
    m_calls << QStringLiteral("SetDef %1").arg(bAftAct);
}

void RecordingController::eKohSlc(std::int32_t &nRw)
{
    m_calls << QStringLiteral("eKohSlc %1").arg(nRw);
}

void RecordingController::eBfrSelect()
{
    m_calls << QStringLiteral("eBfrSelect");
}

void RecordingController::eAftrSelect()
{
    m_calls << QStringLiteral("eAftrSelect");
}

void RecordingController::eRightClick(bool &bRet)
{
    m_calls << QStringLiteral("eRightClick");
    bRet = m_script.keepPopupShut;
}

Fs10Test::Fs10Test()
{
    // The destructor restores these by position, 0 to 3, so both lists must keep the same order.
    m_saved = {Sys::sApFld, Sys::sTrmNm, Sys::sActJob, Sys::sUsrFld};
    m_pageSize = zClt::instance().nKmx;
    m_wasRunning = Sys::bRun;
    Sys::bRun = true;  // the pick list answers only in a running program
    services::installCommonServices();
    data.openLocal();
    data.install(data_test::Template::Lesson, QStringLiteral("Dbs/Zelta.mdb"));
    // Starts as true, so the expectation below holds only if D_Open clears it.
    bool failed = true;
    zSvr::instance().D_Open(failed);
    EXPECT_FALSE(failed);
    Sys::sApFld = qEnvironmentVariable("ZELTA_APDATA") + u'/';
    Sys::sTrmNm = QStringLiteral("PC-B");
    Sys::sActJob = QStringLiteral("住所一覧");
    zClt::instance().nHwnd = &mainArea;
    zClt::instance().nKmx = 500;
    // The lambda captures this fixture and hands out references to its members, so the destructor
    // has to uninstall it.
    windows::Fs10ControllerFactory::install(
        [this](windows::Fs10 &) { return std::make_unique<RecordingController>(script, calls); });
    mainArea.resize(1280, 860);
}

Fs10Test::~Fs10Test()
{
    // The QPointer is null if the window is already gone, and deleting null does nothing.
    delete window.data();
    windows::Fs10ControllerFactory::install({});
    zClt::instance().nHwnd = nullptr;
    zClt::instance().nKmx = m_pageSize;
    Sys::bRun = m_wasRunning;
    Sys::oActFrm = nullptr;
    Sys::bBusy = false;
    Sys::sApFld = m_saved[0];
    Sys::sTrmNm = m_saved[1];
    Sys::sActJob = m_saved[2];
    Sys::sUsrFld = m_saved[3];
}

windows::Fs10 &Fs10Test::open()
{
    return windowtest::showInMainArea(window, mainArea);
}

void Fs10Test::closeWindow()
{
    windowtest::closeShown(window);
}

QStringList Fs10Test::takeCalls()
{
    // The swap leaves calls empty, so the next takeCalls() returns only what was heard since this
    // one.
    QStringList heard;
    heard.swap(calls);
    return heard;
}

QString Fs10Test::read(const QString &sql, const QString &file) const
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"),
                  {QStringLiteral("-batch"), QStringLiteral("-separator"), QStringLiteral("|"), data.path(file), sql});
    // A program that could not be started, a timeout and a failing query all end here: the test is
    // marked as failed but goes on with a null string.
    if (!process.waitForFinished(testing_support::waitCeilingMs()) || process.exitCode() != 0) {
        ADD_FAILURE() << "sqlite3 failed: " << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

std::vector<int> Fs10Test::listedNumbers() const
{
    std::vector<int> numbers;
    grids::uKoh &list = window->list();
    for (int r = 1; r <= list.MaxRows(); ++r) {
        // Rows count from 1, and rows with a blank first column are skipped, so the result can be
        // shorter than MaxRows().
        const QString text = core::CStr(list.GetTextRC(r, 1));
        if (!text.isEmpty())
            numbers.push_back(text.toInt());
    }
    return numbers;
}

// Read through the program's own connection: its text order and Like are the database's.
std::vector<int> Fs10Test::numbersOf(const QString &sql) const
{
    QString query = sql;
    data::FieldRowArray rows;
    std::int32_t count = 0;
    zSvr::instance().R_Ary(query, rows, count);
    std::vector<int> numbers;
    // The first index of rows is the column and the second the record.
    for (int r = 0; r < count; ++r)
        numbers.push_back(core::CStr(rows(0, r)).toInt());
    return numbers;
}

void Fs10Test::setCondition(int row, const QString &value, const QString &op)
{
    platform::spread::SpreadGrid *grid = nullptr;
    window->conditions().GtObject(grid);
    // Without an operator the value goes in as an edit of column 5; with one, operator and value
    // are set together through SetText.
    if (op.isEmpty())
        grid->userEdit(5, row, value);
    else
        window->conditions().SetText(row, op, value, QString());
}

QStringList Fs10Test::panelTexts() const
{
    QStringList texts;
    for (const auto &[text, kind] : data.ui.panel)
        texts << text;
    return texts;
}

std::optional<keybar_testing::KeyItem> Fs10Test::key(const QString &id) const
{
    // The first letter picks the group of keys and the rest gives the key's name: "C2" asks for
    // "F2" in group "C".
    return keybar_testing::keyItem(window->keyBar(), id.left(1), u'F' + id.mid(1));
}

QString Fs10Test::keyCommand(const QString &id) const
{
    // The map reads like "F1=83,F2=52,": the closing comma would give an empty last part, which is
    // skipped. "F2" then yields the code "52", returned as "5.2".
    for (const QString &binding : window->keyBar().keyMap().split(u',', Qt::SkipEmptyParts)) {
        if (binding.section(u'=', 0, 0) != id)
            continue;
        int group = 0, index = 0;
        shell::iHex(binding.section(u'=', 1), group, index);
        return QStringLiteral("%1.%2").arg(group).arg(index);
    }
    return QString();
}

bool Fs10Test::itemEnabled(const QString &array, int index) const
{
    const QAction *item = window->menuItem(array, index);
    // An item that does not exist counts as not enabled.
    return item && item->isEnabled();
}

}  // namespace fs10test
