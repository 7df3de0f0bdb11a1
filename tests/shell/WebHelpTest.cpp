// The help command opens the help site's page of the current job.
#include "core/Convert.h"
#include "core/Sys.h"
#include "data/AppHooks.h"
#include "shell/Fld.h"
#include "shell/WebHelp.h"
#include "tests/support/UrlRecorder.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

struct HelpCase {
    const char *program;
    const char *answer;  // the application's page, "" for none
    const char *page;    // the page opened, less the site
};

TEST(WebHelp, TheApplicationsPageElseTheProgramNameLessOneTrailingDigit)
{
    const HelpCase cases[] = {
        {"Zelta", "", "zelta.htm"},
        {"Zelta2", "", "zelta.htm"},
        {"Zelta10", "", "zelta1.htm"},
        {"Zelta２", "", "zelta２.htm"},  // a full-width digit is not one of 0 to 9
        {"Zelta2", "meibo/kojin", "meibo/kojin.htm"},
    };
    const QString savedName = Sys::sExeNm;
    testing_support::UrlRecorder desktop;
    QStringList asked;
    for (const HelpCase &c : cases) {
        Sys::sExeNm = QString::fromUtf8(c.program);
        Usr::setHookHandler([&](const QString &name, Usr::HookArguments &arguments) {
            asked << name + u':' + core::CStr(arguments.at(0));
            arguments.at(0) = core::Variant(QString::fromUtf8(c.answer));
        });
        desktop.opened.clear();
        Sys::WebHelp(QString());
        EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(Fld::helpSite() + QString::fromUtf8(c.page))}) << c.program << c.answer;
    }
    Usr::setHookHandler({});
    Sys::sExeNm = savedName;
    EXPECT_EQ(asked, QStringList(std::size(cases), QStringLiteral("WebHelp:")));
}

}  // namespace
