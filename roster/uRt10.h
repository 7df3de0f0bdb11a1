// uRt10, the controller of the four grouped reports shown in the report list window: per job
// the header and detail queries, the places of the header's columns, the conditions and the sort
// fields. No job has a pick list or tools.
#pragma once

#include "windows/lists/Rt10Controller.h"

namespace roster {

class uRt10 final : public windows::Rt10Controller {
public:
    void SetUsr(QString &sQH, QString &sQM, QString &sPs, QString &sJk, QString &sJK1, QString &sJK2,
                std::int32_t &nLft, QString &sSrt) override;
};

}  // namespace roster
