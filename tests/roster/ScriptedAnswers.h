// The answers a roster test gives the dialogs of a run: the input boxes in turn (nullopt is
// Cancel; none left is Cancel too) and the shared popup menus' choice, each installed for the
// lifetime of the object.
#pragma once

#include "roster/YearAnswer.h"

#include "services/PopupMenus.h"

#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace roster_testing {

class ScriptedInput {
public:
    explicit ScriptedInput(std::deque<std::optional<QString>> given = {}) : answers(std::move(given))
    {
        roster::setInputBox([this](const QString &prompt, const QString &title, const QString &text) {
            prompts << prompt;
            titles << title;
            defaults << text;
            if (this->answers.empty())
                return std::optional<QString>();
            std::optional<QString> answer = this->answers.front();
            this->answers.pop_front();
            return answer;
        });
    }
    ~ScriptedInput() { roster::setInputBox({}); }
    ScriptedInput(const ScriptedInput &) = delete;
    ScriptedInput &operator=(const ScriptedInput &) = delete;

    std::deque<std::optional<QString>> answers;
    QStringList prompts, titles, defaults;
};

class ScriptedMenus final : public services::PopupMenus {
public:
    ScriptedMenus() : m_previous(services::popupMenus()) { services::setPopupMenus(this); }
    ~ScriptedMenus() override { services::setPopupMenus(m_previous); }
    ScriptedMenus(const ScriptedMenus &) = delete;
    ScriptedMenus &operator=(const ScriptedMenus &) = delete;

    std::int16_t iAns() const override { return m_answer; }
    void setAns(std::int16_t index) override { m_answer = index; }
    void prRange(std::int16_t) override {}
    void popUp(int group) override
    {
        shown.push_back(group);
        m_answer = choice;
    }

    std::int16_t choice = -1;  // the item the user clicks; -1 dismisses the menu
    std::vector<int> shown;

private:
    services::PopupMenus *m_previous;
    std::int16_t m_answer = -1;
};

}  // namespace roster_testing
