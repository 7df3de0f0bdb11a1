// The person ledger opened from the job panel of the started program on the practice database:
// its tools chosen as a click does, modal dialogs answered while they are shown, and the
// database read and written from outside with sqlite3.
#pragma once

#include "roster/Usr.h"

#include "windows/ledger/Dn12.h"

#include "tests/search/LookupTestSupport.h"
#include "tests/shell/StartFixture.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace roster_test {

class LedgerTest : public shell_testing::StartTest {
protected:
    LedgerTest() { roster::Usr::install(); }

    // The ledger window, opened on first use.
    windows::Dn12 &ledger();
    // Types the text into the header's cell as an input method commits it; the caret stays there.
    void typeInto(const QString &cell, const QString &text);
    // The status texts shown so far.
    QStringList panelTexts() const;
    // Chooses the tools entry of that caption, as a click does.
    void tool(const QString &caption);
    // Runs the action on the modal dialog the next command opens, then closes it.
    template <typename Dialog>
    void whenOpened(const std::function<void(Dialog &)> &action)
    {
        testing_support::whenModalShown([action](QWidget &shown) {
            auto *dialog = qobject_cast<Dialog *>(&shown);
            ASSERT_NE(dialog, nullptr) << shown.metaObject()->className();
            action(*dialog);
            if (dialog->isVisible())
                dialog->close();
        });
    }
    // A query's output through sqlite3, rows on lines and columns joined by "|".
    QString read(const QString &sql) const;
    bool writeFromOutside(const QString &sql) const;

    QPointer<windows::Dn12> m_ledger;
};

}  // namespace roster_test
