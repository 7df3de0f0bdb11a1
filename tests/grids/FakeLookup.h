// Reference lookups for the grid views' tests, installed while the object lives: they offer
// nothing unless a test gives an answer, and record what was prepared and where a list showed.
#pragma once

#include "services/LookupDialogs.h"

#include <QStringList>

#include <array>
#include <vector>

namespace grids_test {

class FakeLookup : public services::LookupDialogs {
public:
    FakeLookup() { services::setLookupDialogs(this); }
    ~FakeLookup() override { services::setLookupDialogs(nullptr); }
    std::int16_t prepare(const QString &, const QString &field, QString &, std::int16_t &, QString &statement, bool &,
                         bool &) override
    {
        prepared << field + u':' + statement;
        // As the field lookups do, the statement keeps only the follow-up read.
        statement = statement.contains(u'\r') ? statement.section(u'\r', 1) : QString();
        return code;
    }
    data::Array2D readyAnswer() override { return answer; }
    // The user cancels when cancel is set or there is nothing to choose.
    bool show(std::int16_t kind, std::int32_t top, std::int32_t left, std::int32_t, data::Array2D &chosen) override
    {
        shownAt.push_back({top, left, kind});
        if (cancel)
            return false;
        chosen = answer;
        return !answer.isEmpty();
    }
    std::int16_t code = 3;
    data::Array2D answer;
    bool cancel = false;
    QStringList prepared;
    std::vector<std::array<int, 3>> shownAt;  // top, left, kind
};

}  // namespace grids_test
