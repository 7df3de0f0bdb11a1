// What the dialog tests share: the practice databases opened as start-up opens them, the
// field relations of the roster, and a way to act on a modal dialog once it is shown.
#pragma once

#include "tests/services/QueryTestSupport.h"
#include "tests/support/Waits.h"

#include "services/PopupMenus.h"

namespace lookup_test {

// Popup menus that answer what the test says, as a user's click would.
class ScriptedMenus : public services::PopupMenus {
public:
    std::int16_t iAns() const override { return answer; }
    void setAns(std::int16_t index) override { answer = index; }
    void prRange(std::int16_t) override { answer = -1; }
    void popUp(int group) override
    {
        shownGroups.push_back(group);
        answer = next;
    }
    std::int16_t answer = -1;
    std::int16_t next = -1;
    std::vector<int> shownGroups;
};

class LookupTest : public query_test::QueryTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace lookup_test
