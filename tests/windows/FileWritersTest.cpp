// Every file the program writes, on a disk with no room and with room for part of it: the earlier
// file keeps its bytes, no file is left beside it, and the failure is said (or handed to the
// caller who says it) with the file's name and the system's reason, never as done. With room,
// the same call writes the file: the row is the writer of that file.
#include "tests/output/FakeTools.h"
#include "tests/output/OutputTestSupport.h"
#include "tests/support/FakeUiHost.h"
#include "tests/support/FullDisk.h"
#include "tests/support/LoggedSince.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/Waits.h"

#include "windows/frame/ScreenDescription.h"

#include "documents/pictures/WorkBitmap.h"
#include "documents/print/PrnRecord.h"
#include "output/AnsiText.h"
#include "output/CompanionPaths.h"
#include "output/zDxm.h"
#include "output/zKtl.h"
#include "data/zClt.h"
#include "platform/odbc/DataLink.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTypes.h"
#include "platform/spread/SpreadGrid.h"

#include "core/Codepage.h"
#include "core/DiagnosticLog.h"
#include "core/Sys.h"
#include "core/WholeFile.h"
#include "core/yIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

namespace {

using namespace Qt::StringLiterals;
using output_test::FakeTools;
using output_test::readBytes;
using output_test::writeBytes;

// What a writer said of its failure, or handed its caller to say; nothing when it wrote the file.
using Outcome = std::optional<QString>;

// How far a failure's text is checked: NamingTheFile needs both the path and the system's reason
// in it, TheReason the reason alone. Nothing skips the text checks, but the file's bytes and the
// folder's listing are still compared.
enum class Said {
    NamingTheFile,  // the text names the file and the reason
    TheReason,      // the caller adds the file's name (its own tests show it)
    Nothing,        // nobody to tell: the diagnostic log itself
};

// 46 bytes with the line end, so the second, partial run leaves room for 54: enough for this text
// again, too little for what the rows write.
const QByteArray kEarlier = "the earlier bytes, which an office relies on\r\n";

// One row of the test's table. `write` makes one attempt and returns nothing on success; the
// members with defaults come last so that an ordinary row can stop after `write`.
struct Writer {
    const char *name;
    QString file;
    std::function<Outcome()> write;
    Said said = Said::NamingTheFile;
    std::function<void()> prepare = [] {};  // run with room, before each write
    // A writer that reads its file before writing needs content it can parse, so the settings row
    // puts a small XML document here instead.
    QByteArray earlier = kEarlier;          // what the file holds before
};

// The files a folder holds, hidden ones too.
QStringList entries(const QString &folder)
{
    // A temporary file with a hidden name would be missed without the Hidden and System flags.
    // Sorting by name lets two listings be compared directly.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Holds what the writers need and turns each way of reporting a failure (a warning box, a told
// message, a log line) into one Outcome. Each helper looks only at what was added after a mark
// taken before the call, so rows do not see each other's messages.
class FileWriters : public testing::Test {
protected:
    // Gives the document and the grid enough text that every saved form outgrows the partial room;
    // a tiny file could fit and the write would rightly succeed.
    FileWriters()
    {
        control.setSelText(u"文書の本文 "_s.repeated(40));
        grid.setMaxCols(2);
        grid.setMaxRows(20);
        for (int row = 1; row <= 20; ++row)
            grid.setText(1, row, u"一覧の行"_s);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // The warning said since `from`, when there is one.
    Outcome warningSince(std::size_t from) const
    {
        // Messages of another kind are passed over, so a notice of success is not taken for a
        // failure. Of several warnings the first is returned.
        for (std::size_t i = from; i < ui.messages.size(); ++i)
            if (ui.messages[i].kind == u"警告")
                return ui.messages[i].message;
        return std::nullopt;
    }
    Outcome toldSince(qsizetype from) const
    {
        // `from` is the count before the call. With 3 told before and 5 now, the last two are
        // joined with a bar; with 3 still, there is no outcome.
        return tools.told.size() > from ? Outcome(tools.told.mid(from).join(u'|')) : std::nullopt;
    }
    static Outcome loggedSince(const testing_support::LoggedSince &logged)
    {
        // No new line in the log means no failure; several are joined, so the reason and the path
        // may stand in different lines.
        const QStringList lines = logged.lines();
        return lines.isEmpty() ? std::nullopt : Outcome(lines.join(u'|'));
    }

    // A companion tool the launcher has found already, so that only its record is written.
    QString tool(int index)
    {
        const QString code = QString::fromUtf16(zKtl::kTools[std::size_t(index)].code);
        return tools.install(u"apps/prog/"_s + code + u'/' + code + u".exe"_s);
    }
    Outcome launch(const std::function<void()> &call)
    {
        // The mark has to be taken before the call, or the call's own message would count as an
        // old one.
        const qsizetype told = tools.told.size();
        call();
        return toldSince(told);
    }

    // Members are built in this order and destroyed in reverse, so the data folder is there before
    // the other members and outlives them.
    testing_support::TempDataFolder data;
    testing_support::FakeUiHost ui;
    FakeTools tools;
    QTemporaryDir dir;
    platform::richtext::TxControl control;
    platform::spread::SpreadGrid grid;
    QWidget window;
};

// Each row is tried with no room, then with partial room, then with enough. The first two must
// leave the file and its folder as they were and report the reason; the third must change the
// file, which shows that the row really reaches it.
TEST_F(FileWriters, AFileThatCannotBeWrittenWholeKeepsItsEarlierBytesAndIsSaid)
{
    // The companion tools are stand-ins in Python: without it their rows are left out.
    const bool withTools = output_test::have(u"python3"_s);
    core::yIni settings;
    zKtl launcher(tools.environment());
    // The indexes 1 and 4 must match the bChkApp calls in the tool rows below.
    const QString graphTool = tool(1), atenaTool = tool(4);
    const QString text = u"宛名,住所\r\n"_s.repeated(20);
    // Makes the write step for one format. `format` is captured by value because the inner
    // function runs long after this call has returned. The document rows share one path, which
    // works because the earlier bytes are put back before each limited attempt.
    const auto document = [this](int format) {
        return [this, format]() -> Outcome {
            if (control.saveFile(path(u"文書"_s), format))
                return std::nullopt;
            return control.saveFailure().message();
        };
    };
    // The outcome comes from the diagnostic log, so LoggedSince has to exist before the call that
    // may add a line.
    const auto commonText = [this](bool append) {
        return [this, append]() -> Outcome {
            const testing_support::LoggedSince logged;
            zClt::instance().F_StTxtFL(path(u"common.txt"_s), u"共通の文字列 "_s.repeated(20), append);
            return loggedSince(logged);
        };
    };
    std::vector<Writer> writers{
        {"settings (User.xml)", path(u"User.xml"_s),
         [&]() -> Outcome {
             // Starts as false so that silence counts as failure: if SetTxt set neither value, the
             // empty reason would fail the text check.
             bool ok = false;
             QString reason;
             settings.GetTxt(path(u"User.xml"_s));
             settings.GetGtx(u"環境設定"_s);
             settings.SetVal(u"sz表題"_s, u"事務所 "_s.repeated(30));
             settings.SetGtx();
             settings.SetTxt(&ok, &reason);
             return ok ? std::nullopt : Outcome(reason);
         },
         Said::TheReason, [] {},
         core::cp932::encode(u"<?xml version='1.0' encoding='Shift-JIS' ?>\r\n<運用>\r\n</運用>"_s)},
        {"data link", path(u"Zelta.udl"_s),
         [this]() -> Outcome {
             QString error;
             if (platform::odbc::DataLink::writeJet(path(u"Zelta.udl"_s), path(u"Dbs/Zelta.mdb"_s), &error))
                 return std::nullopt;
             return error;
         }},
        {"registry", path(u"registry.ini"_s),
         [this]() -> Outcome {
             // A changed copy of the environment sends the registry to the test's folder; the
             // launcher's own environment is left alone.
             output::CompanionPaths::Environment environment = tools.environment();
             environment.registryFile = path(u"registry.ini"_s);
             const qsizetype told = tools.told.size();
             output::CompanionPaths(environment).store(u"tlPenna"_s, path(u"tlPenna.exe"_s));
             return toldSince(told);
         }},
        {"printer record", path(u"Page.prndt"_s),
         [this]() -> Outcome {
             documents::PrnRecord record;
             record.setDeviceName(u"P1"_s);
             core::WriteFailure failure;
             return record.writeFile(path(u"Page.prndt"_s), failure) ? std::nullopt : Outcome(failure.message());
         }},
        {"document as text", path(u"文書"_s), document(platform::richtext::kFormatText)},
        {"document as rich text", path(u"文書"_s), document(platform::richtext::kFormatRtf)},
        {"document as Word 97", path(u"文書"_s), document(platform::richtext::kFormatWord)},
        {"document as Word 2007", path(u"文書"_s), document(platform::richtext::kFormatDocx)},
        {"document as PDF", path(u"文書"_s), document(platform::richtext::kFormatPdf)},
        {"document as an HTML page", path(u"文書"_s), document(platform::richtext::kFormatHtml)},
        {"grid as an HTML page", path(u"grid.htm"_s),
         [this]() -> Outcome {
             core::WriteFailure failure;
             if (grid.exportHtml({1, 1, 2, 20}, path(u"grid.htm"_s), &failure))
                 return std::nullopt;
             return failure.message();
         }},
        {"screen description", path(u"一覧.dxml"_s),
         [this]() -> Outcome {
             const std::size_t from = ui.messages.size();
             // The callback that is asked for a file name answers with the row's path, so no
             // dialog is needed.
             windows::writeScreenDescription(
                 window, core::ErrorReporter(u"Fs10"_s), [this](const QString &, const QString &, const QString &) {
                     return path(u"一覧.dxml"_s);
                 },
                 [](zDxm &writer) { writer.Val(u"sSql"_s, u"Select * From ms個人 "_s.repeated(10)); });
             const Outcome warning = warningSince(from);
             const bool made = !ui.messages.empty() && ui.messages.back().message.endsWith(u"を作成しました"_s);
             // Exactly one of the two must hold: a warning together with the notice of success
             // fails here, and so does saying nothing at all.
             EXPECT_NE(made, warning.has_value()) << "made, or said why not: never both";
             return warning;
         }},
        {"label and merge files", path(u"Label.csv"_s),
         [&]() -> Outcome {
             QString error;
             return output::ansi::writeFile(path(u"Label.csv"_s), text, &error) ? std::nullopt : Outcome(error);
         }},
        {"work bitmap", path(u"Wrk.bmp"_s),
         [this]() -> Outcome {
             const std::size_t from = ui.messages.size();
             // 40 by 30 pixels at three bytes each are 3,600 bytes, far beyond the partial room.
             QImage image(40, 30, QImage::Format_RGB888);
             image.fill(Qt::darkCyan);
             const bool written = documents::WorkBitmap::save(image, path(u"Wrk.bmp"_s));
             const Outcome warning = warningSince(from);
             // Success needs both a true result and no warning. A false result without a warning
             // becomes an empty text, which then fails the check for the reason.
             return written && !warning ? std::nullopt : Outcome(warning.value_or(QString()));
         }},
        {"common services' text file", path(u"common.txt"_s), commonText(false)},
        {"common services' text file, appended", path(u"common.txt"_s), commonText(true)},
        {"diagnostic log", data.file(u"diagnostic.log"_s),
         []() -> Outcome {
             core::DiagnosticLog::write(u"FileWriters"_s, u"test"_s, u"行 "_s.repeated(40));
             return std::nullopt;
         },
         Said::Nothing},
    };
    if (withTools) {
        const std::vector<Writer> toolWriters{
            {"graph tool record", Sys::sWrkFld + u"GR_HT.pdat"_s,
             [&]() -> Outcome {
                 // `ok` is not looked at; what counts is what the user was told. The row's prepare
                 // step calls bChkApp outside the full disk, so that the lookup of the tool is not
                 // what fails.
                 return launch([&] {
                     QString folder = Sys::sWrkFld, file;
                     bool ok = false;
                     launcher.ActGrph(folder, file, ok);
                 });
             },
             Said::NamingTheFile, [&] { launcher.bChkApp(1); }},
            {"label tool file (Atena.csv)", Sys::sWrkFld + u"Atena.csv"_s,
             [&]() -> Outcome {
                 return launch([&] {
                     // Fresh copies for each call, so the shared text is the same in all three
                     // attempts.
                     QString csv = text, role = u"ZA"_s;
                     launcher.ActAtena(csv, role);
                 });
             },
             Said::NamingTheFile, [&] { launcher.bChkApp(4); }},
        };
        writers.insert(writers.end(), toolWriters.begin(), toolWriters.end());
    }
    // The reason is taken from the system for EFBIG, the error of a write beyond the file size
    // limit, so the check does not depend on the system's wording or language.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const Writer &writer : writers) {
        SCOPED_TRACE(writer.name);
        const QString folder = QFileInfo(writer.file).absolutePath();
        // The tool rows write to the work folder, which need not exist yet; for a folder that
        // exists this does nothing.
        QDir().mkpath(folder);
        const QByteArray &earlier = writer.earlier;
        // Room 0 stops the very first byte. The second limit, 54 for the usual 46 earlier bytes,
        // lets a write begin and break off part way, which is where a half-written file or a
        // leftover copy would show.
        for (const rlim_t room : {rlim_t(0), rlim_t(earlier.size() + 8)}) {
            SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
            // Put back before each attempt, so the second does not depend on how the first ended.
            ASSERT_TRUE(writeBytes(writer.file, earlier));
            // Listed before prepare and write, so a file left by either shows as a difference.
            const QStringList before = entries(folder);
            writer.prepare();
            Outcome outcome;
            {
                // The block ends the limit before the files are read back and the checks report.
                testing_support::FullDisk full(room);
                outcome = writer.write();
            }
            EXPECT_EQ(readBytes(writer.file), earlier);
            EXPECT_EQ(entries(folder), before) << "no file is left beside it";
            if (writer.said == Said::Nothing)
                continue;
            // An empty outcome must not be read below, so this attempt ends here and the loop goes
            // on.
            if (!outcome) {
                ADD_FAILURE() << "reported as written";
                continue;
            }
            EXPECT_TRUE(outcome->contains(reason)) << outcome->toStdString();
            if (writer.said == Said::NamingTheFile) {
                EXPECT_TRUE(outcome->contains(writer.file)) << outcome->toStdString();
            }
        }
        // The file is not reset here: the checks above expect it to hold the earlier bytes still.
        // The same objects are used again, so an earlier failure must not stop a later success.
        writer.prepare();
        const Outcome written = writer.write();
        EXPECT_FALSE(written.has_value()) << written.value_or(QString()).toStdString();
        // Without this, a row with a wrong path would pass the checks above, since a file nobody
        // writes also keeps its bytes.
        EXPECT_NE(readBytes(writer.file), earlier) << "with room, this row writes the file";
    }
    if (withTools) {
        // Each tool was asked for three times, twice on the full disk. One recorded call means
        // that neither failed record started the program.
        EXPECT_EQ(FakeTools::calls(graphTool).size(), 1u) << "only the record written whole started its tool";
        EXPECT_EQ(FakeTools::calls(atenaTool).size(), 1u);
        testing_support::waitUntil([&] { return FakeTools::done(atenaTool); });
    }
}

}  // namespace
