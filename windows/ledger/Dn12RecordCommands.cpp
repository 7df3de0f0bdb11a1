// The smaller commands on the record shown: undo, copy as new, the slip's text on the clipboard
// and the header's carry-over settings. Each sends its command words to the header, then to the
// detail sheets in order, then to the document and the messages.
#include "windows/ledger/Dn12.h"

#include "documents/messages/uMbx.h"

#include "slip/sbKrks.h"
#include "slip/uDnp.h"
#include "slip/uDnr.h"

#include "core/Messages.h"
#include "core/UiHost.h"
#include "core/StepRunner.h"

namespace windows {

// A record never stored is cleared; a stored one gets its header's stored values back and its
// rows and remark read again from the database, so that nothing typed stays on screen unmarked.
// Unsaved edits go only when the user agrees.
void Dn12::sj取消()
{
    if (!editsMayBeDropped())
        return;
    const QString number = m_header->sDno();
    if (number.isEmpty()) {
        sj消去(0);
        return;
    }
    core::StepRunner step(m_reporter, QStringLiteral("sj取消"));
    step([&] { m_header->spAct(QStringLiteral("取消")); });
    for (int i = 0; i <= m_iMsUb; ++i)
        step([&] { sheet(i).spAct(QStringLiteral("抽出"), number); });
    step([&] { fnDocRd(); });
}

// The copy leaves the record shown without its unsaved edits, and drops its document (and its
// rows, where they are not copied): asked first. State 6 first, so that the state 4 at the end is
// applied even when the window was in it.
void Dn12::fn複写新規()
{
    if (!editsMayBeDropped() || !messagesLetGo())
        return;
    core::StepRunner step(m_reporter, QStringLiteral("fn複写新規"));
    step([&] { StEdtMn(6); });
    step([&] { m_header->spAct(QStringLiteral("複写新規")); });
    const QString rows = m_bMsCpy ? QStringLiteral("複写新規") : QStringLiteral("消去");
    for (int i = 0; i <= m_iMsUb; ++i)
        step([&] { sheet(i).spAct(rows); });
    step([&] { fnDocClr(); });
    step([&] { m_messages->mbAct(QStringLiteral("消去")); });
    step([&] { StEdtMn(4); });
}

// The header's text, then each sheet's after a line break, on the clipboard as one text.
void Dn12::sj貼付()
{
    core::StepRunner step(m_reporter, QStringLiteral("sj貼付"));
    QString text;
    step([&] {
        m_header->spAct(QStringLiteral("貼付"));
        text = Sys::uiHost().clipboardText();
    });
    for (int i = 0; i <= m_iMsUb; ++i) {
        step([&] {
            sheet(i).spAct(QStringLiteral("貼付"));
            text += QStringLiteral("\r\n") + Sys::uiHost().clipboardText();
        });
    }
    step([&] { Sys::syClpTx(text); });
}

void Dn12::fnCrySet()
{
    QString all, chosen;
    m_header->GtCryFd(all, chosen);
    bool ok = false;
    slip::sbKrks::Act(all, chosen, ok);
    if (ok)
        m_header->StCry(QStringLiteral("HD"), chosen);
}

}  // namespace windows
