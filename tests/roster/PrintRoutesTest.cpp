// Every way a list, report, table, checked list or slip reaches paper, walked from the job's
// window through its print preview to a printer writing a PDF: a disk that fills up part-way
// (a file-size limit) is said, naming the file, and the earlier file stays as it was with nothing
// half-written beside it; the same print with room is whole. A list with nothing in it says so
// instead of opening an empty preview.
#include "output/sbDvw.h"
#include "output/sbSvw.h"

#include "platform/win/PrintRun.h"

#include "shell/HostWindow.h"

#include "data/zClt.h"

#include "core/Sys.h"

#include "tests/output/PrintFixtures.h"
#include "tests/roster/MaintenanceFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

struct Route {
    const char16_t *job;
    int printItem;    // the window's "表を印刷" or "印刷" item of group 2
    bool slip;        // the slip preview, else the grid preview
    int previewItem;  // the preview's print item of group 2
};

const Route kRoutes[] = {
    {u"ﾕｰｻﾞｰﾘｽﾄ", 0, false, 0},  // all pages
    {u"ﾕｰｻﾞｰﾘｽﾄ", 0, false, 1},  // the page shown
    {u"賀状ﾌﾗｸﾞ", 2, false, 0},
    {u"担当別一覧", 0, false, 0},
    {u"届先確認", 0, true, 2},
    {u"年賀確認", 0, true, 2},
    {u"個人台帳", 2, true, 2},
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PrintRoutes : public maintenance_testing::MaintenanceTest {
protected:
    PrintRoutes()
    {
        // A page of twenty rows is print enough.
        zClt::instance().nKmx = 20;
        // Persons for every list: planned gifts and cards.
        write(u"Update ms個人 Set bo中元=1, bo年賀=1 Where no個人 In (1001, 1002, 1003)"_s);
    }

    shell::HostWindow *open(const Route &route)
    {
        shell::HostWindow *window = shell::hostWindow(chooseJob(QString::fromUtf16(route.job)));
        if (window && QString::fromUtf16(route.job) != u"個人台帳")
            window->fnMenu(5, 0);
        return window;
    }

    // The window's print command and the preview's, the latter under `limit` bytes when given.
    // False when no preview showed.
    bool print(shell::HostWindow &window, const Route &route, std::optional<rlim_t> limit)
    {
        bool printed = false;
        const auto inPreview = [&](output::OutputWindow &preview, const std::function<void()> &prepare) {
            prepare();
            {
                std::optional<testing_support::FullDisk> full;
                if (limit)
                    full.emplace(*limit);
                preview.fnMenu(2, route.previewItem);
            }
            preview.close();
            printed = true;
        };
        if (route.slip)
            testing_support::whenModalShown<output::sbDvw>([&](output::sbDvw &preview) { inPreview(preview, [] {}); });
        else
            testing_support::whenModalShown<output::sbSvw>(
                [&](output::sbSvw &preview) { inPreview(preview, [&preview] { preview.SetDc(); }); });
        window.fnMenu(2, route.printItem);
        return printed;
    }
    QString messages() const
    {
        QStringList texts;
        for (const Sys::MessageRequest &message : ui.messages)
            texts << message.message;
        return texts.join(u'|');
    }

    output_test::PdfPrinters printers{{u"P1"_s}};
    const QString pdf = printers.pdf(u"P1"_s);
};

TEST_F(PrintRoutes, APrintCutShortIsSaidAndTheEarlierFileStaysWhileOneWithRoomIsWhole)
{
    for (const Route &route : kRoutes) {
        SCOPED_TRACE(QString::fromUtf16(route.job).toStdString() + " item " + std::to_string(route.previewItem));
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier print");
        earlier.close();
        shell::HostWindow *window = open(route);
        ASSERT_NE(window, nullptr);
        ui.messages.clear();
        ASSERT_TRUE(print(*window, route, 8 * 1024));
        EXPECT_TRUE(messages().contains(u"印刷できません"_s)) << messages().toStdString();
        EXPECT_TRUE(messages().contains(pdf)) << messages().toStdString();
        EXPECT_EQ(contentOf(pdf), QByteArray("the earlier print"));
        EXPECT_EQ(QDir(QFileInfo(pdf).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(pdf).fileName()});
        EXPECT_FALSE(Sys::bBusy);

        ui.messages.clear();
        ASSERT_TRUE(print(*window, route, std::nullopt));
        EXPECT_FALSE(messages().contains(u"印刷できません"_s)) << messages().toStdString();
        EXPECT_TRUE(platform::win::isWholePdf(contentOf(pdf)));
    }
}

// An empty list, an empty check list: the user hears that there is nothing to print, and no
// preview opens.
TEST_F(PrintRoutes, ANothingToPrintListSaysSoAndOpensNoPreview)
{
    write(u"Update ms個人 Set bo中元=0, bo年賀=0"_s);
    write(u"Delete From tb賀状履歴"_s);
    write(u"Delete From ms個人"_s);
    // A preview that opens all the same is counted and closed, each time it shows.
    int previews = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, testing_support::testScope(), [&previews] {
        if (auto *preview = qobject_cast<output::OutputWindow *>(QApplication::activeModalWidget())) {
            ++previews;
            preview->close();
        }
    });
    closer.start(10);
    // A report keeps its captions and a slip of one record is a form: both always print.
    const Route lists[] = {kRoutes[0], kRoutes[2], kRoutes[4], kRoutes[5]};
    for (const Route &route : lists) {
        SCOPED_TRACE(QString::fromUtf16(route.job).toStdString());
        shell::HostWindow *window = open(route);
        ASSERT_NE(window, nullptr);
        ui.messages.clear();
        window->fnMenu(2, route.printItem);
        EXPECT_TRUE(messages().contains(u"印刷するﾃﾞｰﾀｰがありません"_s)) << messages().toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
    EXPECT_EQ(previews, 0);
}

}  // namespace
