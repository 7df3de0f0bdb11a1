// uDnp: the carry-over groups of the header and its pass-through list. The groups the user
// chose are stored per job; the cells they stand for come from the application, and the
// clearing for the next entry keeps those cells.
#include "slip/uDnp.h"

#include "slip/CarryOverTable.h"
#include "slip/StepRunner.h"

#include "data/zClt.h"

#include "core/Sys.h"

namespace slip {

void uDnp::GtCry(const QString &sHb, const QString &sCrA)
{
    StepRunner step(m_reporter, QStringLiteral("GtCry"));
    m_carryCandidates = sCrA;
    if (sCrA.isEmpty()) {
        m_carryChosen.clear();
        logic().sCryFd.clear();
        return;
    }
    step([&] {
        m_carryChosen = carryover::read(Sys::sActJob, sHb, m_reporter, QStringLiteral("GtCry"));
        zClt::instance().T_DelRwd(m_carryChosen);
    });
    step([&] { logic().sCryFd = carryover::fieldsOf(m_carryChosen); });
}

void uDnp::StCry(const QString &sHb, const QString &sCrS)
{
    StepRunner step(m_reporter, QStringLiteral("StCry"));
    m_carryChosen = sCrS;
    step([&] { carryover::write(Sys::sActJob, sHb, sCrS, m_reporter, QStringLiteral("StCry")); });
    step([&] { logic().sCryFd = carryover::fieldsOf(m_carryChosen); });
}

void uDnp::GtCryFd(QString &sCrA, QString &sCrS) const
{
    sCrA = m_carryCandidates;
    sCrS = m_carryChosen;
}

bool uDnp::bCryFd(const QString &sFd) const
{
    return m_logic && zClt::instance().TbExWd(m_logic->sCryFd, core::Variant(sFd));
}

void uDnp::GtSkp(const QString &sHb)
{
    logic().GtSkp(sHb);
}

}  // namespace slip
