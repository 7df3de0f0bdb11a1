/*
 * Puts a scripted controller and a prepared database file under the slip entry window, so that a
 * test can set the answers, drive the window and check what it asked. The fixture installs a
 * factory that gives a newly opened window a controller working on the fixture's own script and
 * call list. A hook is written to that list before it is answered, and script handlers run after
 * the note, inside the window's own call. Tests empty the list through takeCalls or hooks, and
 * check stored rows through a separate sqlite3 process.
 */
#include "tests/windows/Dn12TestSupport.h"

#include "services/CommonServicesImpl.h"

#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include "tests/windows/WindowTestSupport.h"
#include "tests/support/Waits.h"

#include <QProcess>

namespace dn12test {

void RecordingController::note(const QString &call)
{
    m_calls << call;
}

void RecordingController::SetUsrHd(QString &sSQ, QString &sTtl, QString &sEnb, QString &sFL, QString &sCrA,
                                   QString &sMcl, bool &, bool &bNdn, bool &bRep)
{
    note(QStringLiteral("SetUsrHd"));
    sSQ = kHeaderSql;
    sTtl = QStringLiteral("no個人,sz個人");
    sEnb = QStringLiteral("sz担当");
    sFL = m_script.headerTemplate;
    sCrA = m_script.sCrA;
    sMcl = m_script.sMcl;
    bNdn = m_script.bNdn;
    // One answer with two effects: it shows the print options, and it orders the recent records by
    // a numbered key such as no個人 instead of by dy更新.
    bRep = m_script.bRep;
}

void RecordingController::SetMsSuu(std::int16_t &iMsS)
{
    note(QStringLiteral("SetMsSuu"));
    // The window then asks SetUsrMs once per sheet, from index 0; with 0 sheets its strip holds
    // only the document and the messages.
    iMsS = m_script.sheets;
}

// What the previous call left is written down: the sheets inherit it.
void RecordingController::SetUsrMs(std::int16_t iNdx, QString &sSQ, QString &sFL, QString &, QString &sMcl, QString &sCp,
                                   bool &, bool &)
{
    // Must stay ahead of the sMcl answer below, or the list would show the script's value instead
    // of the inherited one. With sz控え from the header and no sheetMcl, sheets 0 and 1 both note
    // mcl=sz控え,no備考.
    note(QStringLiteral("SetUsrMs %1 mcl=%2").arg(iNdx).arg(sMcl));
    sSQ = m_script.rowSql ? m_script.rowSql(iNdx) : kRowsSql;
    if (m_script.sheetMcl)
        sMcl = *m_script.sheetMcl;
    // A sheet beyond the end of the list gets an empty template, which the window lays out by its
    // standard row layout.
    sFL = iNdx < m_script.sheetTemplates.size() ? m_script.sheetTemplates[iNdx] : QString();
    sCp = QStringLiteral("連絡%1").arg(iNdx + 1);
}

void RecordingController::SetUsrSn(QString &sQ, QString &sJk, QString &, QString &, QString &sTx)
{
    note(QStringLiteral("SetUsrSn"));
    // The window rebuilds this query for the recent records, cutting off an Order By and adding
    // Top 100 with its own order, so its first column and table alias matter.
    sQ = m_script.candidateSql;
    sJk = QStringLiteral("登録,No,K.no個人/お名前,,K.sz個人");
    sTx = QStringLiteral("K.sz個人-K.sa個人,k.sz勤務先");
}

void RecordingController::SetLcMnu(QString &sLc)
{
    note(QStringLiteral("SetLcMnu"));
    sLc = m_script.localTools;
}

void RecordingController::SetFky()
{
    note(QStringLiteral("SetFky"));
    if (m_script.extraKeys) {
        QString unused;
        // The handler needs a string it can write to; what it leaves there is dropped.
        m_script.extraKeys(unused);
    }
}

void RecordingController::SetDef()
{
    note(QStringLiteral("SetDef"));
}

void RecordingController::SetAct(const QString &sJb)
{
    note(QStringLiteral("SetAct ") + sJb);
    if (m_script.onAction)
        m_script.onAction(sJb);
}

void RecordingController::EdtMode(std::int16_t iMode)
{
    note(QStringLiteral("EdtMode %1").arg(iMode));
    if (m_script.onEditMode)
        m_script.onEditMode(iMode);
}

void RecordingController::RetLcMnu(QString &sCp)
{
    note(QStringLiteral("RetLcMnu ") + sCp + (Sys::bBusy ? QStringLiteral(" busy") : QStringLiteral(" idle")));
}

void RecordingController::eFrmPrUdt(QString &sEd, QString &sKy, bool &bNg)
{
    note(QStringLiteral("eFrmPrUdt %1 %2").arg(sEd, sKy));
    // True stops the save before a number is drawn or a table is written.
    bNg = m_script.cancelSave;
}

void RecordingController::eFrmAftUdt(QString &sEd, QString &sKy)
{
    note(QStringLiteral("eFrmAftUdt %1 %2").arg(sEd, sKy));
    // Runs between begin and commit. An exception from the handler passes through to the save,
    // which rolls back; the call is already noted by then.
    if (m_script.afterWrite)
        m_script.afterWrite();
}

void RecordingController::eFrmAftCmt(QString &sEd, QString &sKy)
{
    note(QStringLiteral("eFrmAftCmt %1 %2").arg(sEd, sKy));
    // The rows are committed by now and the re-read has not begun, so eFrmSlc follows in the list.
    if (m_script.afterCommit)
        m_script.afterCommit();
}

void RecordingController::eFrmSlc(QString &sNo, bool &bLck)
{
    // Notes the lock as the window passed it in; the next line overwrites it with the script's
    // answer, even when that is false.
    note(QStringLiteral("eFrmSlc ") + sNo + (bLck ? QStringLiteral(" locked") : QString()));
    bLck = m_script.protect;
}

void RecordingController::eDnpNewRow()
{
    note(QStringLiteral("eDnpNewRow"));
}

void RecordingController::eDnpAsk(QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns, bool &bMs)
{
    note(QStringLiteral("eDnpAsk %1 %2 %3 %4 %5 %6").arg(sFL, sEn, sQ, sNxt).arg(iAns).arg(bMs));
    if (m_script.onHeaderAsk)
        m_script.onHeaderAsk(sQ);
}

void RecordingController::eDnpChng(core::Variant &vVL, QString &sCel, bool &bAsk)
{
    note(QStringLiteral("eDnpChng %1 %2 %3").arg(core::CStr(vVL), sCel).arg(bAsk));
}

void RecordingController::eDnpPrUdt(QString &sEd, QString &vKy)
{
    note(QStringLiteral("eDnpPrUdt %1 %2").arg(sEd, vKy));
}

void RecordingController::eDnpAftUdt(QString &sEd, QString &vKy)
{
    note(QStringLiteral("eDnpAftUdt %1 %2").arg(sEd, vKy));
}

void RecordingController::eDnpEntCell(QString &sCel)
{
    note(QStringLiteral("eDnpEntCell ") + sCel);
}

void RecordingController::eDnrNewRow(std::int16_t iNdx)
{
    note(QStringLiteral("eDnrNewRow %1").arg(iNdx));
}

void RecordingController::eDnrAsk(std::int16_t iNdx, QString &sFL, QString &sEn, QString &sQ, QString &sNxt,
                                  std::int16_t &iAns, bool &bMs, bool &bMlt)
{
    // The index fills %1 first, so the four strings take %2 to %5 and the remaining values %6 to
    // %8.
    note(QStringLiteral("eDnrAsk %1 %2 %3 %4 %5 %6 %7 %8").arg(iNdx).arg(sFL, sEn, sQ, sNxt).arg(iAns).arg(bMs).arg(bMlt));
    if (m_script.onRowAsk)
        m_script.onRowAsk(sQ);
}

void RecordingController::eDnrChng(std::int16_t iNdx, core::Variant &vVL, QString &sCel, std::int32_t &nRw,
                                   QString &sNxt, bool &bAsk)
{
    note(QStringLiteral("eDnrChng %1 %2 %3 %4 %5 %6").arg(iNdx).arg(core::CStr(vVL), sCel).arg(nRw).arg(sNxt).arg(bAsk));
}

void RecordingController::eDnrPrUdt(std::int16_t iNdx, QString &sEd, core::Variant &vKy, std::int32_t &nRw)
{
    note(QStringLiteral("eDnrPrUdt %1 %2 %3 %4").arg(iNdx).arg(sEd, core::CStr(vKy)).arg(nRw));
}

void RecordingController::eDnrAftUdt(std::int16_t iNdx, QString &sEd, core::Variant &vKy, std::int32_t &nRw)
{
    note(QStringLiteral("eDnrAftUdt %1 %2 %3 %4").arg(iNdx).arg(sEd, core::CStr(vKy)).arg(nRw));
}

void RecordingController::eDnrEntCell(std::int16_t iNdx, QString &sCel, std::int32_t &nRw)
{
    note(QStringLiteral("eDnrEntCell %1 %2 %3").arg(iNdx).arg(sCel).arg(nRw));
}

Dn12Test::Dn12Test()
{
    // Taken before the globals are changed below; the destructor puts them back by position, so
    // both must keep the same order.
    m_saved = {Sys::sApFld, Sys::sTrmNm, Sys::sActJob};
    services::installCommonServices();
    data.openLocal();
    // The practice data as the main database file.
    data.install(data_test::Template::Lesson, QStringLiteral("Dbs/Zelta.mdb"));
    // Starts as true so that a D_Open that never reports success fails the check.
    bool failed = true;
    zSvr::instance().D_Open(failed);
    EXPECT_FALSE(failed);
    Sys::sApFld = qEnvironmentVariable("ZELTA_APDATA") + u'/';
    // The name this terminal writes into sa排他 when it locks a record for editing.
    Sys::sTrmNm = QStringLiteral("PC-B");
    Sys::sActJob = QStringLiteral("個人台帳");
    // The lambda holds this fixture's address, so the destructor has to replace the factory before
    // the fixture is gone.
    windows::Dn12ControllerFactory::install(
        [this](windows::Dn12 &shown) { return std::make_unique<RecordingController>(shown, script, calls); });
    mainArea.resize(1280, 860);
}

Dn12Test::~Dn12Test()
{
    // Goes first, while the script and the call list the controller works on still exist; a window
    // already closed leaves null here, which delete ignores.
    delete window.data();
    windows::Dn12ControllerFactory::install({});
    Sys::oActFrm = nullptr;
    Sys::bBusy = false;
    Sys::sApFld = m_saved[0];
    Sys::sTrmNm = m_saved[1];
    Sys::sActJob = m_saved[2];
}

windows::Dn12 &Dn12Test::open()
{
    // The reference is good until closeWindow; a test that opens several windows in a loop closes
    // each one first.
    return windowtest::showInMainArea(window, mainArea);
}

void Dn12Test::closeWindow()
{
    windowtest::closeShown(window);
}

QStringList Dn12Test::takeCalls()
{
    QStringList heard;
    // Swapping leaves the list empty, so the next take holds only later calls.
    heard.swap(calls);
    return heard;
}

QStringList Dn12Test::hooks()
{
    QStringList heard = takeCalls();
    // Drops the events, whose names start with a small e, and keeps set-up hooks such as EdtMode
    // 1, since the comparison is case-sensitive. The dropped events are gone from the list too.
    heard.removeIf([](const QString &call) { return call.startsWith(u'e'); });
    return heard;
}

QString Dn12Test::read(const QString &sql) const
{
    QProcess process;
    // Being another process, sqlite3 sees only what is committed. Columns come joined by "|" and
    // rows by line breaks, so three phone numbers read as 1, 2 and 3 on lines of their own.
    process.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-separator"), QStringLiteral("|"),
                                               data.path(QStringLiteral("Dbs/Zelta.mdb")), sql});
    // Also false when sqlite3 could not be started. The empty string returned then equals an empty
    // result, so the added failure is what tells them apart.
    if (!process.waitForFinished(testing_support::waitCeilingMs()) || process.exitCode() != 0) {
        ADD_FAILURE() << "sqlite3 failed: " << process.readAllStandardError().toStdString();
        return QString();
    }
    // Trimming removes the final line break, but also blanks at the ends of the stored text;
    // compare hex() where those count.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QStringList Dn12Test::panelTexts() const
{
    QStringList texts;
    for (const auto &[text, kind] : data.ui.panel)
        texts << text;
    return texts;
}

std::optional<keybar_testing::KeyItem> Dn12Test::key(const QString &id) const
{
    // Splits the id into its first letter and the key name: F8 gives F and F8, S3 would give S and
    // F3. The window must be open, as it is used without a null check.
    return keybar_testing::keyItem(window->keyBar(), id.left(1), u'F' + id.mid(1));
}

}  // namespace dn12test
