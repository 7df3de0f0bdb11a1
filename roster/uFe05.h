// uFe05, the controller of the greeting-flag table "賀状ﾌﾗｸﾞ" in the editable table window: the
// list statement of the persons' greeting and gift flags, the standard person conditions and an
// editing level, so that the flags are changed in the table and written in one batch.
#pragma once

#include "windows/Fe05Controller.h"

namespace roster {

class uFe05 final : public windows::Fe05Controller {
public:
    void SetUsr(QString &sJk, QString &sSQ, std::int16_t &iEdt, QString &sLk, QString &sUnLk) override;

    // The statement of the greeting-flag table.
    static QString flagSql();
};

}  // namespace roster
