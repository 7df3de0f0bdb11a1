#include "grids/FirstPageRead.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include <QMetaObject>
#include <QObject>

#include <utility>

namespace grids {

FirstPageRead::FirstPageRead(QObject *owner, ShowAgain showAgain)
    : m_owner(owner), m_showAgain(std::move(showAgain))
{
}

void FirstPageRead::read(bool local, QString &sql, data::FieldRowArray &rows, std::int32_t &count,
                         std::int16_t &iNxt)
{
    if (local)
        zClt::instance().B_AryFirstPage(sql, rows, count, iNxt);
    else
        zSvr::instance().B_AryFirstPage(sql, rows, count, iNxt);
    m_local = local;
    m_sql = sql;
    // One copy serves reads made in a row; it fixes the latest one.
    if (m_pending || !m_owner)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(m_owner.data(), [this] { settle(); }, Qt::QueuedConnection);
}

void FirstPageRead::settle()
{
    m_pending = false;
    data::FieldRowArray rows;
    std::int32_t count = 0;
    std::int16_t next = 0;
    const bool changed = m_local ? zClt::instance().B_Settle(m_sql, rows, count, next)
                                 : zSvr::instance().B_Settle(m_sql, rows, count, next);
    if (changed)
        m_showAgain(rows, next);
}

}  // namespace grids
