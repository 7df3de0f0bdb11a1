// uFb10, the controller of the annual update in the batch-run window: the list of every person
// with the flags the update closes off. The run and the history tools come later; until then
// "実行" says so and changes nothing.
#pragma once

#include "windows/Fb10Controller.h"

namespace roster {

class uFb10 final : public windows::Fb10Controller {
public:
    void SetUsr(QString &sSQ, QString &sLc) override;
    void RetDt() override;

    // The list statement of the annual update.
    static QString listSql();
};

}  // namespace roster
