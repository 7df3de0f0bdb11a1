// The saved filters of the search list window (its filter menu, the filter dialog, applying a
// filter by opening the window again as a reset) and its screen description, the .dxml file.
#include "windows/lists/Fs10.h"

#include "windows/frame/ScreenDescription.h"

#include "search/sbFlt.h"
#include "search/uJkn.h"
#include "search/uLtJ.h"

#include "grids/uKoh.h"

#include "output/zDxm.h"

#include "shell/MenuArray.h"

#include "services/StoredNotice.h"

#include "data/zClt.h"

#include "core/Busy.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QAction>

namespace windows {
namespace {

// The answer of the filter dialog that switches filtering off.
const QString kAllFields = QStringLiteral("全て指定");

}  // namespace

void Fs10::setFilterMenuVisible(bool visible)
{
    menuItem(QStringLiteral("mnFlt"), 0)->setVisible(visible);
}

void Fs10::setFilterItem(int index, const QString &caption)
{
    shell::MenuArray &items = *menuArray(QStringLiteral("mnFilter"));
    QAction *item = index < items.count() ? items.item(index) : items.create(index);
    if (!item)
        return;
    item->setCheckable(true);
    item->setText(caption);
    item->setVisible(true);
}

int Fs10::filterItemCount() const
{
    return menuArray(QStringLiteral("mnFilter"))->count();
}

QString Fs10::filterItemCaption(int index) const
{
    const QAction *item = menuItem(QStringLiteral("mnFilter"), index);
    return item && item->isVisible() ? item->text() : QString();
}

void Fs10::setFilterItemChecked(int index, bool checked)
{
    if (QAction *item = menuItem(QStringLiteral("mnFilter"), index))
        item->setChecked(checked);
}

void Fs10::setFilterItemVisible(int index, bool visible)
{
    if (QAction *item = menuItem(QStringLiteral("mnFilter"), index))
        item->setVisible(visible);
}

// The filter in force chosen again switches filtering off.
void Fs10::onFilterItem(int index)
{
    runCommand(QStringLiteral("mnFilter_Click"), [&] {
        const QString caption = filterItemCaption(index);
        m_sFlt = caption == m_sFlt ? QString() : caption;
        applyFilter();
    });
}

// The dialog shows where the pointer is; leaving it without a choice changes nothing.
void Fs10::editFilters()
{
    runCommand(QStringLiteral("mnFlt_Click"), [&] {
        zClt &clt = zClt::instance();
        std::int32_t left = 0, top = 0;
        clt.A_CrsrPs(left, top);
        QString sJk, sSQ, sJK1, sJK2, sSrt, sFmr = m_sFmr, sGrp = m_sGrp;
        float gRwHi = m_gRwHi;
        controller().SetUsr(sJk, sSQ, sJK1, sJK2, sSrt, gRwHi, sFmr, sGrp);
        if (!sSQ.contains(QLatin1String("Select"), Qt::CaseInsensitive))
            clt.Q_GtMsSq(sSQ);
        QString labels;
        clt.K_FdLbs(sSQ, labels);
        QString answer = m_sFlt;
        // The dialog takes the input while shown and leaves the program idle: the command's busy
        // state comes back for what follows.
        (askFilter ? askFilter : search::sbFlt::Act)(sJk, labels, answer, top, left);
        Sys::syEvent(1);
        if (answer.isEmpty())
            return;
        m_sFlt = answer == kAllFields ? QString() : answer;
        applyFilter();
    });
}

// The filter becomes the job's default, and the window opens again with the default; the data
// state stays as it was. A choice the local database refused leaves the earlier default, and is said.
void Fs10::applyFilter()
{
    core::StepRunner step(m_reporter, QStringLiteral("fnFilter"));
    core::WriteFailure refused;
    bool stored = false;
    step([&] { stored = zClt::instance().M_FltSlc(m_sFlt, false, &refused); });
    fn初期(true);
    services::sayStored(QStringLiteral("ﾌｨﾙﾀ-の選択"), stored, refused, services::SayKept::No);
}

// The description proposed as data folder/Doc/job.dxml; the controller's definitions again, the
// conditions with their current operators and values, and whether the list holds rows.
void Fs10::fnDxml()
{
    QString sJk, sSQ, sJK1, sJK2, sSrt;
    float gRwHi = m_gRwHi;
    controller().SetUsr(sJk, sSQ, sJK1, sJK2, sSrt, gRwHi, m_sFmr, m_sGrp);
    m_conditions->DxmJkn(sJk);
    writeScreenDescription(*this, m_reporter, askDxmlFile, [&](zDxm &writer) {
        writer.Val(QStringLiteral("sJkn"), sJk);
        writer.Val(QStringLiteral("sSql"), sSQ);
        writer.Val(QStringLiteral("sSrt"), sSrt);
        writer.Val(QStringLiteral("gRwh"), gRwHi);
        writer.Val(QStringLiteral("sFmr"), m_sFmr);
        writer.Val(QStringLiteral("sGrp"), m_sGrp);
        if (m_bLtJ) {
            writer.Val(QStringLiteral("sJk1"), sJK1);
            writer.Val(QStringLiteral("sJk2"), sJK2);
            writer.Val(QStringLiteral("iLdx"), m_pickList->iLstNdx());
        }
        writer.Val(QStringLiteral("bRet"), m_list->MaxRows() > 0);
    });
}

}  // namespace windows
