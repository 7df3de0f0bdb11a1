// The person ledger's own items of the settings menu: the greeting flag the key F9 sets, and the
// header fields whose entry looks for other persons with the same value ("既存照合"), kept in
// the job's local settings from one window to the next.
#include "roster/uDn12.h"

#include "windows/ledger/Dn12.h"

#include "documents/print/sbRtx.h"
#include "shell/MenuArray.h"
#include "shell/uFky.h"
#include "slip/uDnp.h"

#include "data/zClt.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QAction>

#include <array>

namespace roster {
namespace {

const QString kDn12Job = QStringLiteral("個人台帳");
const QString kDn12DupElement = QStringLiteral("UsrNm2");

// The fields "既存照合" offers, in the order of its items and of the stored list.
const std::array<const char16_t *, 3> kDn12DupFields = {u"sz勤務先", u"sz個人", u"sa電話"};

// The flag names of the F9 items by index; the separators and "割り当て解除" have none.
const std::array<const char16_t *, 11> kDn12F9Flags = {u"中元", u"歳暮", u"年賀", u"暑中", nullptr, u"中元",
                                                        u"歳暮", u"年賀", u"暑中", nullptr, nullptr};

// Gives a sub-menu the items of a comma list in order, making those it lacks; "-" a separator.
void fillDn12SubMenu(shell::MenuArray &menu, const QString &list)
{
    const QStringList captions = list.split(u',');
    for (int i = 0; i < captions.size(); ++i) {
        QAction *item = i < menu.count() ? menu.item(i) : menu.create(i);
        if (!item)
            continue;
        const bool line = captions[i] == u"-";
        item->setSeparator(line);
        item->setText(line ? QString() : captions[i]);
        item->setVisible(true);
    }
}

void showDn12Item(QAction *item, const QString &caption)
{
    if (!item)
        return;
    const bool line = caption == u"-";
    item->setSeparator(line);
    item->setText(line ? QString() : caption);
    item->setVisible(true);
}

}  // namespace

// The list is stored also when the settings could not be read: what the user checked counts.
uDn12::~uDn12()
{
    QString list = m_dupFields;
    zClt::instance().M_XML(kDn12DupElement, list, kDn12Job, 1);
    if (!m_cardState.isEmpty())
        fn文書解放();
}

void uDn12::fnUsrMnu()
{
    showDn12Item(mFrm.menuItem(QStringLiteral("mnUsrX"), 0), QStringLiteral("-"));
    showDn12Item(mFrm.menuItem(QStringLiteral("mnUsrX"), 1), QStringLiteral("ﾌｧﾝｸｼｮﾝｷｰ F9のﾌﾗｸﾞ割り当て"));
    showDn12Item(mFrm.menuItem(QStringLiteral("mnUsrX"), 2), QStringLiteral("既存照合"));
    if (shell::MenuArray *f9 = mFrm.menuArray(QStringLiteral("mnUsrX1")))
        fillDn12SubMenu(*f9, QStringLiteral("中元出し,歳暮出し,年賀出し,暑中出し,-,中元受け,歳暮受け,年賀受け,暑中受け,-,"
                                            "割り当て解除"));
    shell::MenuArray *dup = mFrm.menuArray(QStringLiteral("mnUsrX2"));
    if (!dup)
        return;
    fillDn12SubMenu(*dup, QStringLiteral("勤務先,お名前,電話番号"));
    zClt::instance().M_XML(kDn12DupElement, m_dupFields, Sys::sActJob, 0);
    for (int i = 0; i < int(kDn12DupFields.size()); ++i) {
        QAction *item = dup->item(i);
        item->setCheckable(true);
        item->setChecked(m_dupFields.contains(u'.' + QString::fromUtf16(kDn12DupFields[std::size_t(i)]) + u'.'));
    }
}

void uDn12::SetAct(const QString &sJb)
{
    if (sJb == u"Act") {
        zClt::instance().A_IME(1);
    } else if (sJb.startsWith(u"UsrX.")) {
        const int nn = sJb.section(u'.', 1, 1).toInt();
        const int kk = sJb.right(2).toInt();
        fnUsrX(nn, kk);
    } else if (sJb == u"usFnc") {
        fnF9();
    }
}

void uDn12::fnUsrX(int nn, int kk)
{
    if (nn == 1) {
        const char16_t *flag = kk >= 0 && kk < int(kDn12F9Flags.size()) ? kDn12F9Flags[std::size_t(kk)] : nullptr;
        QString caption;
        m_f9Field.clear();
        if (flag) {
            const bool received = kk >= 5;
            m_f9Field = QStringLiteral("bo") + QString::fromUtf16(flag) + (received ? QStringLiteral("U") : QString());
            caption = QString::fromUtf16(flag) + (received ? QStringLiteral(" (受)") : QStringLiteral(" (出)"));
        }
        mFrm.keyBar().cKey(QStringLiteral("F9"), 3, 12, caption);
    } else if (nn == 2) {
        shell::MenuArray *dup = mFrm.menuArray(QStringLiteral("mnUsrX2"));
        if (!dup || kk < 0 || kk >= int(kDn12DupFields.size()))
            return;
        // The list holds the marks: a click has already toggled a checkable item itself.
        const auto marked = [&](int i) {
            const QString field = QString::fromUtf16(kDn12DupFields[std::size_t(i)]);
            return m_dupFields.contains(u'.' + field + u'.') != (i == kk);
        };
        QString list = QStringLiteral(".");
        for (int i = 0; i < int(kDn12DupFields.size()); ++i) {
            if (marked(i))
                list += QString::fromUtf16(kDn12DupFields[std::size_t(i)]) + u'.';
            dup->item(i)->setChecked(marked(i));
        }
        m_dupFields = list;
    }
}

// The key marks the flag done: 0 (not planned) and 1 (planned) become 2, and 2 stays. A mark
// set is an edit of the slip, which F8 then saves.
void uDn12::fnF9()
{
    if (m_f9Field.isEmpty() || mFrm.refusesChange())
        return;
    slip::uDnp &header = mFrm.header();
    if (core::CLng(header.GetText(m_f9Field)) == 2)
        return;
    header.SetText(m_f9Field, core::Variant(2));
    header.EdtMd(QStringLiteral("修正"));
}

}  // namespace roster
