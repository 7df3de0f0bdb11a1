/*
 * Keeps a record list and a slip editor in step and writes the editor's record. Choosing a row
 * makes fn行指定 load its key into the editor; the editor's signals come back through onEditMode and
 * onChange and move the edit state in sjEdtSt, which also decides whether the next save adds or
 * corrects. fn更新 works from that kind and the current key, writes inside a transaction and ends in
 * closingSteps or abortUpdate. A derived dialog calls buildMenus before any edit state is reached
 * and must have m_loaded set before the first showing, or showEvent restores and activates
 * nothing.
 */
#include "windows/dialogs/RecordDialog.h"

#include "windows/dialogs/TableMaintenanceController.h"
#include "windows/frame/LayoutText.h"
#include "windows/frame/WindowFrame.h"

#include "grids/uKoh.h"

#include "slip/uDnp.h"

#include "platform/slipgrid/SlipGrid.h"

#include "shell/FieldLookups.h"
#include "shell/PaneSplitter.h"
#include "shell/StoredFrame.h"
#include "shell/TwipsGeometry.h"
#include "shell/uFky.h"

#include "services/StoredNotice.h"

#include "data/SysData.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "core/Convert.h"
#include "core/Busy.h"
#include "core/Messages.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace windows {

RecordDialog::RecordDialog(const QString &errorName, QWidget *parent) : QDialog(parent), m_reporter(errorName)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(look);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    m_layout->setMenuBar(m_menuBar);
    m_splitter = new shell::PaneSplitter(Qt::Vertical, this);
    m_layout->addWidget(m_splitter);
    m_list = new grids::uKoh(this);
    m_editor = new slip::uDnp(this);
    connectViews();
}

// The views hear nothing of the dialog once it is going.
RecordDialog::~RecordDialog()
{
    for (const QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

void RecordDialog::buildMenus(std::span<const MenuItemDesign> design,
                              std::span<const std::pair<const char16_t *, int>> groups)
{
    m_menus = new WindowMenus(*this, design);
    m_menuBar->addActions(m_menus->menuBarActions());
    for (const auto &[name, group] : groups) {
        // The group is copied because the lambda outlives the span it came from.
        connect(m_menus->array(QString::fromUtf16(name)), &shell::MenuArray::triggered, this,
                [this, group = group](int index) { fnMenu(group, index); });
    }
}

shell::MenuArray *RecordDialog::menuArray(const QString &name) const
{
    // m_menus stays null until buildMenus has run, so a caller asking earlier gets nothing instead
    // of a crash.
    return m_menus ? m_menus->array(name) : nullptr;
}

QList<QAction *> RecordDialog::menuBarActions() const
{
    return m_menus ? m_menus->menuBarActions() : QList<QAction *>();
}

QAction *RecordDialog::menuItem(const QString &array, int index) const
{
    // Needs buildMenus to have run; sjEdtSt comes through here when it enters state 4.
    return m_menus->item(array, index);
}

void RecordDialog::connectViews()
{
    // The handlers answer through reference arguments such as bNg and bAsk, so they must finish
    // before the signal returns; a queued call would answer too late.
    connect(m_list, &grids::uKoh::eSlct, this, &RecordDialog::onSelect, Qt::DirectConnection);
    connect(m_editor, &slip::uDnp::eEdtMd, this,
            [this](QString &sAct, QString &sDno) { onEditMode(sAct, sDno); }, Qt::DirectConnection);
    connect(m_editor, &slip::uDnp::eChng, this, &RecordDialog::onChange, Qt::DirectConnection);
    connect(m_editor, &slip::uDnp::eAsk, this, &RecordDialog::relayAsk, Qt::DirectConnection);
    connect(
        m_editor, &slip::uDnp::ePrUdt, this,
        [this](QString &sEd, QString &vKy) {
            // The target is asked for at each signal and not captured, so a controller created
            // after the views were connected still hears the editor.
            if (TableMaintenanceController *target = eventTarget())
                target->eDnpPrUdt(sEd, vKy);
        },
        Qt::DirectConnection);
    connect(
        m_editor, &slip::uDnp::eAftUdt, this,
        [this](QString &sEd, QString &vKy) {
            if (TableMaintenanceController *target = eventTarget())
                target->eDnpAftUdt(sEd, vKy);
        },
        Qt::DirectConnection);
}

bool RecordDialog::hasStatements(const QString &sTb, const QString &sQK, const QString &sQD)
{
    // A statement made only of blanks counts as missing.
    if (!sQK.trimmed().isEmpty() && !sQD.trimmed().isEmpty())
        return true;
    Sys::syMsgBox(QStringLiteral("注意:") + sTb + QStringLiteral(" の登録修正は用意されていません"));
    return false;
}

void RecordDialog::showModal(QDialog &dialog)
{
    // exec() returns only when the dialog closes. With the busy state still on, takeTyping would
    // take nothing in and the dialog's commands would be refused all that time. A dialog opened by
    // openModal is deleted once exec() returns.
    Sys::syEvent(0);
    dialog.exec();
}

void RecordDialog::addKeyBar()
{
    m_keyBar = new shell::uFky(this);
    // The pane takes its content's name: the bar keeps its own, by which the status texts find it.
    auto *keys = new QWidget;
    auto *keysLayout = new QVBoxLayout(keys);
    keysLayout->setContentsMargins(0, 0, 0, 0);
    keysLayout->addWidget(m_keyBar);
    m_splitter->addPane(QStringLiteral("pFky"), keys);
}

void RecordDialog::unloadOwn() {}

void RecordDialog::written(const QString &, const QString &) {}

TableMaintenanceController *RecordDialog::eventTarget()
{
    return nullptr;
}

void RecordDialog::relayAsk(QString &sFL, QString &sEn, QString &sQ, QString &sNxt, std::int16_t &iAns, bool &bMs)
{
    if (TableMaintenanceController *target = eventTarget())
        target->eDnpAsk(sFL, sEn, sQ, sNxt, iAns, bMs);
}

// Items of the edit menu (group 3) per edit state; item 6, the row delete, is never switched.
void RecordDialog::applyEditMenus(int state)
{
    // Each entry names a group, its item indexes parted by dots, and whether they are enabled. An
    // entry leaves the items it does not name as they were: going from state 2 to 4 adds items 1
    // and 4 to the enabled 0 and 2, while going from 6 to 4 leaves 0 and 2 disabled.
    static const MenuStateCall kEmpty[] = {{3, u"0.1.2.4", false}};
    static const MenuStateCall kShown[] = {{3, u"0.2", true}, {3, u"1.4", false}};
    static const MenuStateCall kEditing[] = {{3, u"1.4", true}};
    static const MenuStateCall kSaved[] = {{3, u"1.4", false}};
    if (!m_keyBar)
        return;
    switch (state) {
    case 1:
    case 6: applyMenuStates(*m_keyBar, kEmpty); break;
    case 2: applyMenuStates(*m_keyBar, kShown); break;
    case 4: applyMenuStates(*m_keyBar, kEditing); break;
    case 5: applyMenuStates(*m_keyBar, kSaved); break;
    default: break;
    }
}

void RecordDialog::sjEdtSt(int state)
{
    // Repeated changes while editing stop here, so the update kind is chosen once, on entering
    // state 4, and not again with every cell.
    if (state == m_state)
        return;
    applyEditMenus(state);
    // Without a key the next entry into state 4 chooses 追加; this is how a cleared editor starts a
    // new record.
    if (state == 6)
        m_currentKey.clear();
    m_state = state;
    m_editing = state == 4;
    if (state == 4) {
        // With the key "12" the kind is 修正 and the menu item reads 修正登録(&U); with an empty key it
        // is 追加 and 追加登録(&U).
        m_updateKind = m_currentKey.isEmpty() ? QStringLiteral("追加") : QStringLiteral("修正");
        if (QAction *update = menuItem(QStringLiteral("mnEdit"), 4))
            update->setText(m_updateKind + QStringLiteral("登録(&U)"));
    }
}

void RecordDialog::onEditMode(const QString &sAct, const QString &sDno)
{
    // The key is stored before the state changes because sjEdtSt(4) picks the update kind from it.
    // A word not listed below still replaces the key but leaves the state.
    m_currentKey = sDno;
    if (sAct == u"読込" || sAct == u"更新")
        sjEdtSt(2);
    else if (sAct == u"消去" || sAct == u"削除")
        sjEdtSt(1);
    else if (sAct == u"修正" || sAct == u"複追")
        sjEdtSt(4);
}

void RecordDialog::onChange(core::Variant &vVL, QString &sCel, bool &bAsk)
{
    // The state changes first, so the controller already finds the dialog editing when it hears of
    // the change.
    sjEdtSt(4);
    if (TableMaintenanceController *target = eventTarget())
        target->eDnpChng(vVL, sCel, bAsk);
}

// A row change never saves: with edits pending the user chooses to drop them or stay.
void RecordDialog::onSelect(std::int32_t nR, bool &bNg)
{
    if (m_editing) {
        // bNg goes back to the list through the direct connection and tells it that the row change
        // is refused. If the user agrees, fn行指定 moves to state 2 or 6, which ends the editing.
        Sys::syMsgBox(QStringLiteral("現在の行の修正は更新されていませんが 良いですか"), &bNg);
        if (bNg)
            return;
    }
    fn行指定(nR);
}

void RecordDialog::fn行指定(std::int32_t nR)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn行指定"));
    QString key;
    // Column 1 of the list holds the record's key. A row without one clears the editor and goes to
    // state 6, so typing there begins an addition. For a row with a key, m_currentKey is not set
    // here but arrives through onEditMode.
    step([&] { key = core::CStr(m_list->GetText(1, nR)).trimmed(); });
    if (key.isEmpty()) {
        step([&] { m_editor->spAct(QStringLiteral("消去")); });
        sjEdtSt(6);
        return;
    }
    step([&] { m_editor->spAct(QStringLiteral("抽出"), key); });
    sjEdtSt(2);
}

void RecordDialog::clearListAndEditor()
{
    core::StepRunner step(m_reporter, QStringLiteral("fn消去"));
    step([&] { m_list->spAct(QStringLiteral("消去")); });
    step([&] { m_editor->spAct(QStringLiteral("消去"), QStringLiteral("1")); });
    // Comes after both views are cleared, so it has the last word over the state 1 that a 消去
    // signal from the editor would set.
    sjEdtSt(6);
    Sys::syPanelTx(QStringLiteral("入力表を初期化しました"), Sys::PanelNormal);
    step([&] { m_editor->spAct(QStringLiteral("表頭")); });
    // While the first activation is still running, the focus is left where it is.
    if (m_activated)
        m_editor->setFocus();
}

void RecordDialog::fn取消()
{
    if (!shell::mayDropUnsavedText(*this))
        return;
    m_editor->spAct(QStringLiteral("取消"));
    sjEdtSt(2);
    Sys::syPanelTx(QStringLiteral("編集を取り消しました"), Sys::PanelInformation);
}

void RecordDialog::fn複写()
{
    // State 6 comes first for two reasons: it forgets the source record's key, and it makes the
    // later change to state 4 a real one even if the dialog was already editing. Without it the
    // kind could stay 修正 and the copy would be saved as a correction of its source.
    sjEdtSt(6);
    m_list->spAct(QStringLiteral("複写新規"));
    m_editor->spAct(QStringLiteral("複写新規"));
    sjEdtSt(4);
}

void RecordDialog::moveInList(const QString &word)
{
    m_list->spAct(word);
}

bool RecordDialog::mayTurnPage()
{
    // Asked first because it also ends the typing in the cell; a change that arrives that way
    // still counts as an edit.
    const bool edited = holdsUnsavedText();
    if (!edited)
        return true;
    if (!shell::mayDropUnsavedText(*this))
        return false;
    m_editor->spAct(QStringLiteral("取消"));
    return true;
}

// Declining the question puts back the update kind the delete replaced, so that the next save
// does what the user edited for instead of asking to delete again.
void RecordDialog::deleteRecord()
{
    const QString before = m_updateKind;
    m_updateKind = QStringLiteral("削除");
    fn更新();
    // An abort has emptied the key by now, so the kind is put back only while the record is still
    // current. After an abort the next entry into state 4 chooses the kind anew.
    if (m_updateKind == u"削除" && !m_currentKey.isEmpty())
        m_updateKind = before;
}

void RecordDialog::fn更新()
{
    zSvr &server = zSvr::instance();
    // The kind is copied because signals raised by the editor during the write can change
    // m_updateKind through sjEdtSt.
    const QString kind = m_updateKind;
    if (kind == u"削除") {
        if (m_currentKey.isEmpty())
            return abortUpdate(kind, false);
        bool refused = false;
        Sys::syMsgBox(QStringLiteral("登録 (") + m_currentKey + QStringLiteral(")を 削除します"), &refused);
        if (refused)
            return;
    } else {
        QString message;
        bool bEr = false;
        m_editor->spAct(QStringLiteral("必須"), message, bEr);
        // A missing required cell only shows its message: no number is drawn, no transaction
        // begins, and the edits and the state stay for another try.
        if (bEr) {
            Sys::syPanelTx(message, Sys::PanelWarning);
            return;
        }
        if (kind == u"追加" && m_numbered) {
            // Taken before the transaction: a number a failed save took is not given back.
            std::int32_t drawn = 0;
            if (!Sys::syDnNo(m_numberTable, 1, drawn))
                return abortUpdate(kind, false);
            m_currentKey = QString::number(drawn);
        }
    }
    // Copied before the write, since the editor's signals, including those of the 消去 after a
    // delete, can replace m_currentKey while closingSteps still needs the key that was written.
    const QString key = m_currentKey;
    // Tells abortUpdate whether there is a transaction to roll back; it stays false when the begin
    // itself fails. D_Tran takes 0 to begin, 1 to commit and 2 to roll back.
    bool begun = false;
    try {
        begun = server.D_Tran(0);
        if (!begun)
            throw std::runtime_error("the transaction could not begin");
        // Only an addition passes its key to the editor; a correction or a delete passes an empty
        // text.
        QString argument = kind == u"追加" ? m_currentKey : QString();
        bool bEr = false;
        m_editor->spAct(kind, argument, bEr);
        if (bEr)
            throw std::runtime_error("the editor could not write its record");
        if (!server.D_Tran(1))
            throw std::runtime_error("the commit failed");
    } catch (const std::exception &error) {
        m_reporter.report(QStringLiteral("fn更新"), QString::fromUtf8(error.what()));
        return abortUpdate(kind, begun);
    }
    if (kind == u"削除")
        m_editor->spAct(QStringLiteral("消去"));
    closingSteps(kind, key);
}

// A failed correction leaves the record stored and its edits on screen: the key and the kind
// stay, so that the retry corrects the record rather than inserting a copy of it.
void RecordDialog::abortUpdate(const QString &kind, bool rollBack)
{
    zSvr &server = zSvr::instance();
    // The transaction may already have ended when the failure is reported, so the server is asked
    // before rolling back. The editor is restored only after the rollback.
    if (rollBack && server.inTransaction()) {
        server.D_Tran(2);
        core::StepRunner step(m_reporter, QStringLiteral("fn更新"));
        step([&] { m_editor->restoreAfterRollback(); });
    }
    Sys::syMsgBox(QStringLiteral("更新を中止しました"));
    if (kind == u"修正" && !m_currentKey.isEmpty())
        return;
    // Reached by a failed addition or delete. A number drawn for the addition is dropped with the
    // key, so the retry draws a new one.
    m_currentKey.clear();
    sjEdtSt(6);
}

void RecordDialog::closingSteps(const QString &kind, const QString &key)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn更新"));
    // Cleared before the list is touched: a row selection raised by the steps below would
    // otherwise make onSelect ask about edits that are already saved.
    m_editing = false;
    step([&] { written(kind, key); });
    if (kind == u"追加") {
        step([&] {
            QString row = key;
            // The added row is read into the list by its key, then the list goes to its last row
            // and the focus to the editor, ready for the next entry. A correction reads its row
            // again and a delete removes it; both leave the focus on the list.
            m_list->spAct(QStringLiteral("行抽出"), &row);
        });
        step([&] { m_list->spAct(QStringLiteral("最終行")); });
        step([&] { m_editor->spAct(QStringLiteral("表頭")); });
        m_editor->setFocus();
    } else {
        step([&] {
            if (kind == u"修正") {
                QString row = key;
                m_list->spAct(QStringLiteral("行抽出"), &row);
            } else {
                m_list->spAct(QStringLiteral("行削除"));
            }
        });
        m_list->setFocus();
    }
    // Set last, because a row selection during the steps above would leave state 2 or 6.
    sjEdtSt(5);
}

void RecordDialog::writeFrame(LayoutWriter &text) const
{
    const QRect frame = shell::frameGeometryTwips(*this);
    const QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    // Without a parent the origin is 0, 0 and the stored position is absolute. Otherwise the
    // dialog follows the main window: left 3000 beside a main window at 1200 stores 1800, and
    // comes back at 3800 if that window then stands at 2000.
    const QRect origin = main ? shell::frameGeometryTwips(*main) : QRect();
    const QRect inner = shell::geometryTwips(*this);
    text.add(frame.left() - origin.left()).add(frame.top() - origin.top()).add(inner.width()).add(inner.height());
}

void RecordDialog::saveListLayout(core::StepRunner &step, const QString &id)
{
    LayoutWriter text;
    step([&] { writeFrame(text); });
    // The pane height and the column widths follow the four frame fields, and restoreListLayout
    // reads them back in this order.
    step([&] { text.add(paneHeight(QStringLiteral("pKoh"))).add(m_list->CoLsWd()); });
    core::WriteFailure refused;
    bool stored = false;
    step([&] { stored = zClt::instance().M_StWdB(id, text.text(), &refused); });
    services::sayStored(services::kLayoutSetting, stored, refused, services::SayKept::No);
}

void RecordDialog::restoreListLayout(core::StepRunner &step, const QString &id, double designListHeight)
{
    m_splitter->setBorderStyle(1);
    m_splitter->setSplitterBarWidth(3);
    QString stored;
    step([&] { stored = zClt::instance().MsGtWdB(id); });
    LayoutReader fields(stored);
    bool placed = false;
    if (!stored.isEmpty())
        step([&] { placed = readFrame(fields); });
    // The remaining fields are used only if the frame was usable; otherwise the whole stored text
    // is passed over and the list pane keeps the design height, unlocked.
    if (placed) {
        step([&] { setPaneHeight(QStringLiteral("pKoh"), fields.number(), true); });
        step([&] { m_list->setCoLsWd(fields.field()); });
    } else {
        setPaneHeight(QStringLiteral("pKoh"), designListHeight, false);
    }
    m_activated = false;
}

bool RecordDialog::readFrame(LayoutReader &fields)
{
    const QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect origin = main ? shell::frameGeometryTwips(*main) : QRect();
    // Each number() call moves on to the next field, so these reads keep the order in which
    // writeFrame added them.
    const double left = fields.number() + origin.left();
    const double top = fields.number() + origin.top();
    const double width = fields.number();
    const double height = fields.number();
    return shell::placeStoredFrame(*this, QRectF(left, top, width, height), shell::StoredSize::Inner);
}

double RecordDialog::paneHeight(const QString &pane) const
{
    // A pane without a size gives 0. If that is stored, setPaneHeight later ignores it as below 3
    // and the pane keeps the height it has.
    return m_splitter->paneSize(pane, Qt::Vertical).value_or(0);
}

void RecordDialog::setPaneHeight(const QString &pane, double twips, bool locked)
{
    if (twips < 3)
        return;
    // A lock left from an earlier call is lifted so that the new size can take effect; the lock
    // asked for is set afterwards.
    m_splitter->setPaneLocked(pane, Qt::Vertical, false);
    m_splitter->setPaneSize(pane, Qt::Vertical, twips);
    m_splitter->setPaneLocked(pane, Qt::Vertical, locked);
}

void RecordDialog::unlockPanes(std::initializer_list<const char *> panes)
{
    for (const char *pane : panes)
        m_splitter->setPaneLocked(QString::fromLatin1(pane), Qt::Vertical, false);
}

void RecordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later showings stop here, so the stored layout does not undo what the user has resized
    // since.
    if (!m_loaded || m_activated)
        return;
    // The key bar's height is fixed before the layout is restored, so the other panes share the
    // space that remains.
    if (m_keyBar)
        setPaneHeight(QStringLiteral("pFky"), m_keyBar->barHeightTwips(), true);
    restoreLayout();
    firstActivation();
    // Set after both calls: restoreListLayout resets the flag, and clearListAndEditor leaves the
    // focus alone while it is false.
    m_activated = true;
    Sys::syEvent(0);
}

void RecordDialog::reject()
{
    if (shell::mayLeave(*this))
        QDialog::reject();
}

bool RecordDialog::holdsUnsavedText()
{
    // Must come before m_editing is read: ending the cell's edit can raise the change signal, and
    // onChange then sets the flag.
    m_editor->grid().setEditing(false);
    return m_editing;
}

// A cell's typed text becomes its value, and the editor's change event the edit state, only
// while the program is not busy.
void RecordDialog::takeTyping()
{
    if (!Sys::bBusy)
        m_editor->grid().setEditing(false);
}

QString RecordDialog::unsavedTextQuestion() const
{
    return kSlipEditsQuestion;
}

// The dialog's close rejects it, which asks about unsaved edits.
void RecordDialog::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    // If the user chose to stay, the dialog is still visible and QDialog has ignored the event, so
    // the views remain in use.
    if (event->isAccepted())
        unload();
}

void RecordDialog::unload()
{
    // Both the close and the derived destructor may come here, and the second call does nothing.
    // Neither does a call for a dialog that was never loaded.
    if (m_unloaded || !m_loaded)
        return;
    m_unloaded = true;
    core::StepRunner step(m_reporter, QStringLiteral("Form_Unload"));
    // The derived dialog's part goes first, while the list and the editor are still switched on.
    step([&] { unloadOwn(); });
    step([&] { m_list->cOff(); });
    step([&] { m_editor->cOff(); });
    step([&] { shell::fieldLookups().syUnldLk(); });
    // Emptied after the views are off, so a signal they raise while switching off cannot leave a
    // key or an edit flag behind.
    m_updateKind.clear();
    m_currentKey.clear();
    m_editing = false;
}

}  // namespace windows
