/*
 * Lets the user edit and write back the rows of one statement in a grid, inside a modal dialog run
 * by Act. Form_Load sets up the table, switches the job name, reads the rows, marks one of them
 * and restores the layout, in that order, because later steps use what earlier ones left. From
 * then on control comes from the menus through command, and from the grid's eAsk signal, which
 * leads to completeAddress. An accepted close or the destructor ends in Form_Unload, which
 * releases the grid once.
 */
#include "windows/dialogs/sbKhF.h"

#include "windows/frame/AddressCompletion.h"
#include "windows/frame/DialogFrame.h"

#include "shell/HostWindow.h"
#include "shell/TwipsGeometry.h"

#include "services/StoredNotice.h"

#include "data/zClt.h"

#include "platform/spread/SpreadGrid.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QVBoxLayout>

namespace windows {
namespace {

using KhFDesign = MenuItemDesign;

// 初期化(&A) has no action: it stays hidden.
const KhFDesign kKhFMenus[] = {
    {u"mnJb", 0, u"操作(&F)", nullptr},
    {u"mnFile", 6, u"この画面を終了(&X)", u"mnJb", 0, "Ctrl+F9"},
    {u"mnJb", 2, u"編集(&E)", nullptr},
    {u"mnEdit", 0, u"初期化(&A)", u"mnJb", 2, "F2", KhFDesign::Hidden},
    {u"mnEdit", 1, u"編集取消(&U)", u"mnJb", 2, "F6"},
    {u"mnEdit", 2, u"指定行 編集取消", u"mnJb", 2, "F7"},
    {u"mnEdit", 3, u"-", u"mnJb", 2},
    {u"mnEdit", 4, u"更新(&U)", u"mnJb", 2, "F8"},
    {u"mnEdit", 8, u"-", u"mnJb", 2},
    {u"mnEdit", 9, u"行削除(&D)", u"mnJb", 2, "Ctrl+F7"},
    {u"mnEdit", 10, u"行復活", u"mnJb", 2},
    {u"mnEdit", 13, u"-", u"mnJb", 2},
    {u"mnEdit", 14, u"常時入力ﾓｰﾄﾞ", u"mnJb", 2, nullptr, KhFDesign::Checkable},
    {u"mnEdit", 15, u"ﾌﾞﾛｯｸ選択ﾓｰﾄﾞ", u"mnJb", 2, nullptr, KhFDesign::Checkable},
    {u"mnJb", 3, u"表示(&V)", nullptr},
    {u"mnView", 4, u"画面設定保存(&S)", u"mnJb", 3, "Ctrl+F8"},
    {u"mnWin", 0, u"ﾍﾙﾌﾟ(&H)", nullptr},
};

// The numbers are the group values that command receives: mnEdit is 3, so its item 4 arrives there
// as group 3, index 4.
const sbKhF::DialogGroup kKhFGroups[] = {{u"mnJb", 1}, {u"mnFile", 2}, {u"mnEdit", 3}, {u"mnView", 7}, {u"mnWin", 8}};

// The design size, in twips; &H0000FFFF, yellow, for the saved person's row.
constexpr double kKhFWidth = 11175;
constexpr double kKhFHeight = 8280;
constexpr platform::spread::Color kKhFYellow = 0x0000FFFF;
// The person number is the first data column.
constexpr int kKhFKeyColumn = 4;

}  // namespace

sbKhF::sbKhF(QWidget *parent) : KhDialog(QStringLiteral("sbKhF"), kKhFMenus, kKhFGroups, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(uKhE);
    addDialogMenuBar(*this, *m_menus);
    menuItem(QStringLiteral("mnEdit"), 14)->setChecked(true);
    shell::resizeTwips(*this, kKhFWidth, kKhFHeight);
    connectEditMenuRequest();
    // The signal hands over its arguments by reference, so the slot has to run inside the
    // emission; a queued call could outlive the strings it refers to.
    connect(uKhE, &grids::uKhE::eAsk, this,
            [this](QString &sFL, QString &, QString &, std::int16_t &, bool &, bool &) {
                core::StepRunner step(m_reporter, QStringLiteral("eAsk"));
                step([&] { completeAddress(sFL); });
            },
            Qt::DirectConnection);
}

sbKhF::~sbKhF()
{
    // Unloads a dialog that was loaded but never got an accepted close event; after a normal close
    // m_unloaded turns this into a no-op.
    Form_Unload();
}

void sbKhF::Act(const QString &sSQ, const QString &sKy, const QString &sCp)
{
    BusyHandBack busy;
    // Destruction runs backwards: the dialog unloads while the swapped job name is still in force,
    // then the name goes back, and the busy state last.
    JobNameSwap job;
    sbKhF dialog(QApplication::activeWindow());
    dialog.Form_Load(sSQ, sKy, sCp);
    busy.takeInput();
    dialog.exec();
}

void sbKhF::Form_Load(const QString &sSQ, const QString &sKy, const QString &sCp)
{
    core::StepRunner step(m_reporter, QStringLiteral("Act"));
    setWindowTitle(sCp);
    step([&] {
        const QString sAns = setUpTable(sSQ, 1);
        // The table is the part of the answer before the first tab. The swap has to come before
        // fn位置(0), since the layout is kept under the current job.
        JobNameSwap::swapTo(sAns.section(u'\t', 0, 0), QStringLiteral("_Kf"));
    });
    step([&] { readRows(); });
    step([&] { highlight(sKy); });
    fn位置(0);
}

// The first page of the statement.
void sbKhF::readRows()
{
    // A fresh 0 on each call, so 編集取消 starts again from the first page as well.
    std::int16_t iNxt = 0;
    uKhE->dbRtSLC(QString(), false, false, iNxt);
}

void sbKhF::highlight(const QString &sKy)
{
    m_highlighted = 0;
    // The first row whose number equals sKy wins, and a duplicate further down stays uncoloured.
    // Rows count from 1, which leaves 0 free to mean "not listed". Column -1 stands for the whole
    // row.
    for (std::int32_t row = 1; row <= uKhE->MaxRows(); ++row) {
        if (core::CStr(uKhE->GetText(kKhFKeyColumn, row)) == sKy) {
            uKhE->GtObject().setBackColor(-1, row, kKhFYellow);
            m_highlighted = row;
            return;
        }
    }
}

void sbKhF::command(int group, int index)
{
    core::StepRunner step(m_reporter, QStringLiteral("fnMenu"));
    // Group and index become one number, which works while an index stays below 100: 画面設定保存 is
    // item 4 of group 7 and so 704. Pairs without a case, such as the hidden 初期化 (300), do
    // nothing.
    switch (group * 100 + index) {
    case 102: uKhE->BfrEdtMnu(); break;
    case 301:
        // 編集取消: the list read again drops every pending edit, once the user agreed.
        if (shell::mayDropUnsavedText(*this))
            step([&] { readRows(); });
        break;
    case 302: tableCommand(QStringLiteral("行編集"), QStringLiteral("取消")); break;
    case 304: step([&] { writeTable(); }); break;
    case 309: tableCommand(QStringLiteral("行編集"), QStringLiteral("削除")); break;
    case 310: tableCommand(QStringLiteral("行編集"), QStringLiteral("復活")); break;
    // Both input modes go through B_Mode; the block mode differs only by its argument "1".
    case 314: tableCommand(QStringLiteral("B_Mode")); break;
    case 315: tableCommand(QStringLiteral("B_Mode"), QStringLiteral("1")); break;
    case 704: fn位置(1); break;
    default: break;
    }
}

// The five fields: the place and size, and the table's column widths.
void sbKhF::fn位置(int iJb)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn位置"));
    zClt &clt = zClt::instance();
    if (iJb == 1) {
        QString text;
        step([&] { addPlace(text); });
        step([&] { clt.T_xsf(text, uKhE->CoLsWd()); });
        core::WriteFailure refused;
        // Stays false when the step does not get as far as the assignment, so the notice below
        // cannot report a layout as kept by mistake.
        bool stored = false;
        step([&] { stored = clt.M_StWd(text, QString(), &refused); });
        services::sayStored(services::kLayoutSetting, stored, refused);
        return;
    }
    QString stored;
    step([&] { stored = clt.MsGtWd(); });
    bool placed = false;
    if (!stored.isEmpty())
        step([&] { placed = restorePlace(stored); });
    // Widths are applied only together with a restored place. With nothing stored, or a place that
    // could not be used, the dialog is centred and the columns stay as they are.
    if (!placed) {
        step([&] { centreOnMainWindow(*this); });
    } else {
        step([&] { uKhE->setCoLsWd(clt.TsLwd(stored, QStringLiteral("|"))); });
    }
    step([&] { uKhE->StSize(1); });
}

// A postcode or a first address line of the active row completed by the application; its
// answer fills four cells of the row and marks it changed.
void sbKhF::completeAddress(const QString &sFL)
{
    // The row is noted before the completion is asked, so the cells read, the cells filled and the
    // row marked as changed are the same one even if the active row moves meanwhile.
    std::int32_t row = uKhE->ActiveRow();
    std::int32_t top = 0, left = 0, height = 0;
    uKhE->GtCllPs(top, left, height);
    AddressTexts answer;
    const auto cell = [&](const QString &field) { return core::CStr(uKhE->GetText(field, row)); };
    const QPoint at = screenTwips(*uKhE, left, top);
    // The namespace has to be written out: inside the class the member of the same name hides the
    // free function. On false the row is left untouched and unmarked.
    if (!windows::completeAddress(sFL, cell, at.x(), at.y(), height, answer))
        return;
    {
        Sys::NestedBusyScope busy;
        uKhE->SetText(QStringLiteral("sa郵便"), row, answer.postcode);
        uKhE->SetText(QStringLiteral("sz住所1"), row, answer.address1);
        uKhE->SetText(QStringLiteral("sz住所2"), row, answer.address2);
        uKhE->SetText(QStringLiteral("sz勤務先"), row, answer.workplace);
    }
    uKhE->spEntCng(row);
}

// The dialog's close rejects it, which asks about pending edits.
void sbKhF::closeEvent(QCloseEvent *event)
{
    // The base class decides first. When the user keeps the pending edits the event comes back
    // ignored, and the grid must stay loaded for the dialog that remains open.
    KhDialog::closeEvent(event);
    if (event->isAccepted())
        Form_Unload();
}

void sbKhF::Form_Unload()
{
    if (m_unloaded)
        return;
    // Set before the work, so a second call returns at once even if it arrives while cOff is
    // running.
    m_unloaded = true;
    core::StepRunner step(m_reporter, QStringLiteral("Form_Unload"));
    step([&] { uKhE->cOff(); });
}

}  // namespace windows
