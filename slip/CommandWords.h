// The command dispatch that the slip views share: a table of words tried in order, the first
// equal word run with the no-events flag held, an unknown word told and refused.
#pragma once

#include "slip/NoEvents.h"
#include "slip/StepRunner.h"

#include "core/ErrorReport.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QString>

#include <vector>

namespace slip {

template <typename View>
struct CommandWord {
    const char16_t *word;
    void (View::*run)(QString &sDt, bool &bEr);
};

template <typename View>
void runCommandWord(View &view, const std::vector<CommandWord<View>> &words, bool &noEvents,
                    const core::ErrorReporter &reporter, const QString &sJb, QString &sDt, bool &bEr)
{
    bEr = false;
    NoEvents quiet(noEvents);
    for (const CommandWord<View> &command : words) {
        if (sJb != QStringView(command.word))
            continue;
        StepRunner step(reporter, QStringLiteral("spAct"));
        step([&] { (view.*command.run)(sDt, bEr); });
        return;
    }
    Sys::syMsgBox(QStringLiteral("Err spAct ") + sJb, nullptr, Sys::sAppTtl);
    bEr = true;
}

}  // namespace slip
