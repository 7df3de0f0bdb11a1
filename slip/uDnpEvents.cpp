// The header's answers to its grid's events (a changed value, cell entry, keys, mouse, focus)
// and its reference lookup, which goes host first (eAsk), the application second (its lookup
// hook usLkUp), the shared field lookups third, and writes the answer back into the slip.
#include "slip/uDnp.h"

#include "services/LookupDialogs.h"
#include "slip/EntryLists.h"
#include "services/LookupSupport.h"
#include "slip/NoEvents.h"
#include "slip/StepRunner.h"
#include "slip/ValueCompare.h"

#include "data/zClt.h"

#include "platform/slipgrid/SlipGrid.h"
#include "platform/win/VirtualKeys.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QApplication>
#include <QScopedValueRollback>

namespace slip {

using platform::slipgrid::SlipGrid;

namespace {

using namespace platform::win::keys;

// The override cursor of the lookup, put back on every way out.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. A copy would
    // restore a second time and take off a cursor that other code had set.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

}  // namespace

void uDnp::connectGrid()
{
    connect(m_grid, &SlipGrid::Change, this, &uDnp::onChange);
    connect(m_grid, &SlipGrid::KeyDown, this, &uDnp::onKeyDown);
    connect(m_grid, &SlipGrid::MouseUp, this, &uDnp::onMouseUp);
    connect(m_grid, &SlipGrid::CellDblClick, this, &uDnp::onDoubleClick);
    connect(m_grid, &SlipGrid::CellEntered, this, &uDnp::onCellEntered);
    connect(m_grid, &SlipGrid::CellClick, this, &uDnp::onCellClick);
    connect(m_grid, &SlipGrid::GotFocus, this, &uDnp::onGotFocus);
}

// Order matters here: symbols are normalised before the lookup reads the cell, and the slip is
// marked as edited before the host hears of the change through eChng. The value sent to the host
// is the one held in the local variable after normalising.
void uDnp::onChange(const QString &name, int)
{
    if (gateClosed())
        return;
    StepRunner step(m_reporter, QStringLiteral("mDnp_Change"));
    zClt &clt = zClt::instance();
    QString prefix;
    core::Variant value;
    step([&] {
        prefix = clt.ksPfx(name);
        value = logic().vVal(name, 0);
    });
    step([&] { normaliseSymbols(logic(), name, 0, prefix, value, true); });
    bool lookedUp = false;
    if (Sys::syInStr(QStringLiteral("yk,ik,nk,no,sk,sb"), prefix)) {
        bool force = false;
        step([&] { sj参照(force); });
        lookedUp = true;
    }
    // EdtMd ignores a mode that repeats the previous one, so typing in several cells in a row asks
    // for the record lock on the first change only.
    step([&] { EdtMd(QStringLiteral("修正")); });
    bool ask = false;
    step([&] {
        QString cell = name;
        emit eChng(value, cell, ask);
    });
    // The host asks for a lookup by setting ask. When the prefix has already started one above, a
    // second would put the same question to the user again.
    if (ask && !lookedUp) {
        bool force = false;
        step([&] { sj参照(force); });
    }
}

// The handler answers through keyCode: 0 means the key was used up here, any other value leaves it
// to the grid. Tab and Ctrl combinations go through untouched, and with Shift only Enter does
// something, moving the cursor backwards.
void uDnp::onKeyDown(int &keyCode, int shift)
{
    if (gateClosed())
        return;
    StepRunner step(m_reporter, QStringLiteral("mDnp_KeyDown"));
    const int key = keyCode;
    if (key == kTab)
        return;
    if (shift == kShift) {
        if (key == kEnter) {
            keyCode = 0;
            step([&] { logic().CurMovEnt(false); });
        }
        return;
    }
    if (shift == kCtrl)
        return;
    if (key == kEnter || key == kF12) {
        // From the end cell, Enter or F12 wraps round to the first cell and tells the host with
        // eEntTAB. No lookup runs, and keyCode keeps its value.
        if (m_grid->ActiveCell() == kEndCell) {
            step([&] { m_grid->setActiveCell(m_firstCell); });
            step([&] { emit eEntTAB(); });
            return;
        }
        keyCode = 0;
        // F12 forces the lookup while Enter leaves it optional. If sj参照 returns false the cursor
        // moves on to the next cell; true means it must stay where the lookup left it.
        bool force = key == kF12;
        bool handled = false;
        step([&] { handled = sj参照(force); });
        if (!handled)
            step([&] { logic().CurMovEnt(true); });
        return;
    }
    // The four arrow keys have consecutive codes, left, up, right, down, so one range test covers
    // them.
    if (key >= kLeft && key <= kDown) {
        step([&] {
            QString active = m_grid->ActiveCell();
            if (active.isEmpty() || !logic().bGetEdt(0, active))
                return;
            // While the editor is open the cell does not yet hold the typed text, so the host is
            // given the editor's text instead.
            core::Variant value = m_grid->Editing() ? core::Variant(m_grid->EditText()) : logic().vVal(active, 0);
            bool ask = false;
            emit eChng(value, active, ask);
        });
        step([&] {
            bool moved = false;
            QString from = m_grid->ActiveCell();
            // The key is used up only if CurMov really moved. Otherwise the grid still gets it,
            // for example to move the caret.
            logic().CurMov(std::int16_t(key), moved, from);
            if (moved)
                keyCode = 0;
            CellCheck(m_grid->ActiveCell());
        });
        return;
    }
    if (key == kHome)
        step([&] { logic().ActCell(m_firstCell); });
}

void uDnp::onMouseUp(int button, int, double, double)
{
    if (gateClosed())
        return;
    StepRunner step(m_reporter, QStringLiteral("mDnp_MouseUp"));
    const auto *cell = m_grid->Cells().Item(m_grid->ActiveCell());
    // A check box cell returns before the button test below, so button 2 opens no lookup there.
    if (cell && cell->Kind == platform::slipgrid::KindCheckBox) {
        bool changed = false;
        step([&] { logic().ChkBox3(changed); });
        if (changed)
            step([&] { EdtMd(QStringLiteral("修正")); });
        return;
    }
    if (button == 2) {
        bool force = true;
        step([&] { sj参照(force); });
    }
}

// A double click forces the lookup only on an empty cell; a filled one keeps its value and nothing
// opens.
void uDnp::onDoubleClick()
{
    if (gateClosed())
        return;
    StepRunner step(m_reporter, QStringLiteral("mDnp_DblClick"));
    step([&] {
        if (!logic().ActCellEmpty())
            return;
        bool force = true;
        sj参照(force);
    });
}

void uDnp::onCellEntered(const QString &name, int)
{
    if (!gateClosed() && !name.isEmpty())
        CellCheck(name);
}

// The click and focus signals carry no cell name, unlike CellEntered, so this handler and
// onGotFocus ask the grid for the active cell and do nothing when there is none.
void uDnp::onCellClick()
{
    if (!gateClosed() && !m_grid->ActiveCell().isEmpty())
        CellCheck(m_grid->ActiveCell());
}

void uDnp::onGotFocus()
{
    if (!gateClosed() && !m_grid->ActiveCell().isEmpty())
        CellCheck(m_grid->ActiveCell());
}

// The reference lookup of the cursor's cell. True tells a key-driven caller to leave the cursor
// where it is (nothing found, or the host dealt with the cell). One lookup at a time: its list or
// message takes the focus, and the text still typed in the cell, committed then, must not start a
// second lookup of the same cell.
bool uDnp::sj参照(bool &force)
{
    if (m_lookingUp)
        return false;
    // The rollback resets the flag on every return below. Were it left set, each later lookup
    // would end at the test above.
    const QScopedValueRollback lookingUp(m_lookingUp, true);
    StepRunner step(m_reporter, QStringLiteral("sj参照"));
    QString field, entry;
    // A cell that yields no field has nothing to look up; false lets Enter carry on to the next
    // cell.
    if (!step([&] { logic().SnshCL(force, field, entry); }) || field.isEmpty())
        return false;
    QString sql, next;
    std::int16_t answer = 0;
    step([&] { emit eAsk(field, entry, sql, next, answer, force); });

    // The application is not asked about the key of the slip's own table.
    const bool ownKey = field.size() > 2 && m_table.size() > 2 && field.mid(2) == m_table.mid(2) &&
                        (field[1] == u'o' || field[1] == u'k');
    // A host that filled sql has settled the question, so the application is asked only if it is
    // still empty. Own-key example: with table mtAbc, field skAbc matches, since both end in Abc
    // after two characters and its second letter is k.
    if (sql.isEmpty() && !ownKey) {
        step([&] { services::askApplicationLookup(m_table, field, entry, sql, answer, next); });
    }
    // Kept now because prepare and tbSnsho overwrite answer; the end of the method still needs to
    // know that it began as 1.
    const bool offered = answer == 1;

    m_grid->setMousePointer(13);
    std::int16_t kind = 0;
    data::Array2D chosen;
    {
        // The block ends the wait cursor before tbSnsho runs, so the user does not choose under
        // it. Pending events are processed with keyboard and mouse input held back.
        WaitCursor wait;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (answer < 2) {
            services::LookupDialogs *dialogs = services::lookupDialogs();
            if (!dialogs) {
                // With no dialogs, 3 skips the whole choosing part below. As it is neither 2 nor
                // 4, it does not by itself keep the cursor in the cell.
                answer = 3;
            } else {
                step([&] {
                    bool forceList = force, multiple = false;
                    answer = dialogs->prepare(m_table, field, entry, kind, sql, forceList, multiple);
                });
            }
        }
    }
    if (answer < 2) {
        const QPoint origin = screenOriginTwips();
        step([&] { logic().tbSnsho(kind, answer, origin.y(), origin.x(), chosen); });
        if (answer == 2) {
            next.clear();
        } else {
            bool changed = false;
            step([&] { logic().StSnData(0, chosen, changed); });
            if (!sql.isEmpty()) {
                changed = true;
                step([&] {
                    // The follow-up is built from the first two columns of the chosen row, so both
                    // counts are checked before they are read. With fewer, sql runs as it stands.
                    QString followUp = chosen.count1() > 0 && chosen.count2() > 1
                                           ? services::fillFollowUp(sql, core::CStr(chosen(0, 0)), chosen(0, 1))
                                           : sql;
                    std::int32_t row = 0;
                    logic().StDnSql(followUp, &row);
                });
            }
            if (changed) {
                step([&] {
                    core::Variant current = logic().vVal(field, 0);
                    // Choosing the value the cell already had stored counts as no edit: the host
                    // is not told and no record lock is taken.
                    if (!valuesDiffer(current, logic().vTAG(field, 0)))
                        return;
                    QString cell = field;
                    bool ask = false;
                    emit eChng(current, cell, ask);
                    EdtMd(QStringLiteral("修正"));
                });
            }
        }
    }
    bool result = false;
    // ActNextFree has already placed the cursor, so the result becomes true to stop the caller
    // from moving it once more.
    if (!next.isEmpty() && answer != 2) {
        step([&] { logic().ActNextFree(next); });
        result = true;
    }
    bool requiredMissing = false;
    step([&] { logic().CellSnClr(field, 0, answer == 2, requiredMissing); });
    if (requiredMissing) {
        m_errorColours = true;
        Sys::syMsgBox(QStringLiteral("指定されませんでした"));
        Sys::syPanelTx(QString(), 0);
    } else {
        Sys::syPanelTx(answer == 2 ? QStringLiteral("候補がありません") : QString(), 0);
    }
    // This comes after the message, which still needs the 2. Turned into 3, an offered lookup that
    // found nothing no longer holds the cursor in the cell.
    if (offered && answer == 2)
        answer = 3;
    m_grid->setAllowInput(true);
    if (answer == 2 || answer == 4)
        result = true;
    m_grid->setMousePointer(0);
    return result;
}

}  // namespace slip
