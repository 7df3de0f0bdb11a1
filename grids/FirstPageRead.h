// The first page of a paged result, shown before the result is fixed. The rest is copied once
// the page is drawn (a queued call); when a save moved the first page in between, the page is
// handed to the grid again. Shared by the tables that page through the data services' cursor.
#pragma once

#include "data/FieldRowArray.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QObject;

namespace grids {

class FirstPageRead {
public:
    using ShowAgain = std::function<void(const data::FieldRowArray &rows, std::int16_t iNxt)>;

    // owner bounds the queued call's life; showAgain is called only when the page changed.
    FirstPageRead(QObject *owner, ShowAgain showAgain);

    // Reads the first page of sql from the local database or the server and queues the copy of
    // the rest; sql is left as the cursor keeps it, the text later pages are asked for with.
    void read(bool local, QString &sql, data::FieldRowArray &rows, std::int32_t &count, std::int16_t &iNxt);

private:
    void settle();

    QPointer<QObject> m_owner;
    ShowAgain m_showAgain;
    QString m_sql;
    bool m_local = false;
    bool m_pending = false;
};

}  // namespace grids
