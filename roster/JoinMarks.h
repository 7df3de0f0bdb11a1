// The roster writes its statements with "_" between the columns whose texts are shown joined;
// before a statement runs, each such mark becomes " + ' ' + ", so that the database joins the
// texts with one blank (a composed text is Null while one of its parts is). A "_" inside a
// quoted literal is text and stays.
#pragma once

#include "data/zClt.h"

#include <QString>

namespace roster {

inline QString joinMarks(QString sql)
{
    zClt::instance().T_Renketu({&sql});
    return sql;
}

}  // namespace roster
