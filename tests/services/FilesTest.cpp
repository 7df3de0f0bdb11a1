/*
 * Runs zClt's file and folder helpers against a real temporary folder and checks what ends up on
 * disk, what the caller's variables hold and which messages the fake host recorded. A test lays
 * out its tree with write(), calls the helper on names turned into full paths by path(), and reads
 * the outcome back through Qt, bytes() or the matching reader. Each test has its own folder, host
 * and zClt object, so nothing in them carries over. The current folder of the process is not part
 * of the fixture, so a test that moves it must put it back.
 */
#include "data/zClt.h"

#include "platform/db/DatabaseFile.h"
#include "platform/odbc/DataLink.h"

#include "core/Sys.h"

#include "tests/data/DataTestSupport.h"
#include "tests/support/FakeUiHost.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

namespace {

class Files : public testing::Test {
protected:
    QString path(const QString &name) const { return data.file(name); }
    // Reads without any decoding, so code pages and byte order marks can be compared exactly.
    // EXPECT_TRUE is used because ASSERT_TRUE compiles only in functions returning void; after a
    // failed open the result is an empty array.
    static QByteArray bytes(const QString &file)
    {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        return in.readAll();
    }
    // An existing file is cut to nothing first, since WriteOnly alone implies truncation. The file
    // is closed on return, so a helper called next finds the whole content on disk.
    void write(const QString &name, const QByteArray &content = "x")
    {
        // QFile does not create folders; this is what lets a name such as box/Sub/inner.txt build
        // its tree as well.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile out(path(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    // Members are built in this order and destroyed in reverse, so clt starts with the folder and
    // the fake host in place and goes before them.
    testing_support::TempDataFolder data;
    testing_support::FakeUiHost ui;
    zClt clt;
};

TEST_F(Files, FoldersAreCreatedWithEveryMissingLevel)
{
    clt.F_CreateFld(path(QStringLiteral("a/b/c")));
    EXPECT_TRUE(clt.FbExFolder(path(QStringLiteral("a/b/c"))));
    // The same folder once more, now existing and with a trailing slash.
    clt.F_CreateFld(path(QStringLiteral("a/b/c/")));
    // F_ChkSb takes bare names, unlike F_CreateFld, and creates them under the data folder, as the
    // next check shows.
    clt.F_ChkSb({QStringLiteral("Doc"), QStringLiteral("宛名印刷")});
    EXPECT_TRUE(clt.FbExFolder(path(QStringLiteral("宛名印刷"))));
    EXPECT_FALSE(clt.FbExFolder(QString()));
    EXPECT_FALSE(clt.FbExFolder(path(QStringLiteral("none"))));
}

TEST_F(Files, SubFoldersAndFilesAreFoundByNameInAnyCase)
{
    write(QStringLiteral("box/Sub/inner.txt"));
    write(QStringLiteral("box/Report.DOC"));
    EXPECT_TRUE(clt.FbExSbFld(path(QStringLiteral("box")), QStringLiteral("SUB")));
    // Without a name the question is whether there is a subfolder at all: box has Sub, while
    // box/Sub holds only a file.
    EXPECT_TRUE(clt.FbExSbFld(path(QStringLiteral("box"))));
    EXPECT_FALSE(clt.FbExSbFld(path(QStringLiteral("box/Sub"))));
    EXPECT_TRUE(clt.FbExSbFile(path(QStringLiteral("box")), QStringLiteral("report.doc")));
    EXPECT_FALSE(clt.FbExSbFile(path(QStringLiteral("box")), QStringLiteral("inner.txt"))) << "only its own files";
    EXPECT_FALSE(clt.FbExSbFile(path(QStringLiteral("none"))));

    // The last part of the path may be a pattern. Case is ignored here too: "*.doc" finds
    // Report.DOC.
    EXPECT_TRUE(clt.FbExFile(path(QStringLiteral("box/*.doc"))));
    EXPECT_TRUE(clt.FbExFile(path(QStringLiteral("box/Report.DO?"))));
    EXPECT_FALSE(clt.FbExFile(path(QStringLiteral("box/*.xls"))));
    EXPECT_FALSE(clt.FbExFile(path(QStringLiteral("box/Sub")))) << "a folder is no file";
}

TEST_F(Files, ListingsAreJoinedByTabs)
{
    // The names cover a wanted extension in both cases, an unwanted one, none at all, a bare dot,
    // and a file one level down that must not be listed.
    for (const QString &name : {QStringLiteral("a.doc"), QStringLiteral("b.RTF"), QStringLiteral("c.txt"),
                                QStringLiteral("d"), QStringLiteral("e."), QStringLiteral("x/f.doc")})
        write(QStringLiteral("docs/") + name);
    QString listed = QStringLiteral("old");
    // F_GtFile replaces what the variable held, so "old" must be gone afterwards.
    clt.F_GtFile(path(QStringLiteral("docs")), QStringLiteral("doc,rtf"), listed);
    EXPECT_EQ(listed, u"a.doc\tb.RTF\td\te.") << "d is listed: the filter holds its whole name";
    clt.F_GtFile(path(QStringLiteral("docs/")), QStringLiteral("*"), listed);
    EXPECT_EQ(listed, u"a.doc\tb.RTF\tc.txt\td\te.");

    // F_GtSbFld, by contrast, adds to the text it is given. One tab ends up between the entries,
    // and tabs left at the end are dropped: with no subfolder to add, "前\t\t" becomes "前".
    QString folders = QStringLiteral("前\t");
    clt.F_GtSbFld(path(QStringLiteral("docs")), folders);
    EXPECT_EQ(folders, u"前\tx");
    folders = QStringLiteral("前\t\t");
    clt.F_GtSbFld(path(QStringLiteral("docs/x")), folders);
    EXPECT_EQ(folders, u"前");

    // A missing folder leaves the list untouched and gives one message, in which the path ends in
    // a slash although the call passed none.
    listed = QStringLiteral("old");
    clt.F_GtFile(path(QStringLiteral("none")), QStringLiteral("*"), listed);
    EXPECT_EQ(listed, u"old");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message, path(QStringLiteral("none/")) + QStringLiteral(" Not Found "));
}

TEST_F(Files, ACopyAsksBeforeItReplacesATarget)
{
    write(QStringLiteral("from.txt"), "new");
    write(QStringLiteral("to.txt"), "old");
    bool failed = false;
    clt.F_Copy(path(QStringLiteral("missing.txt")), path(QStringLiteral("to.txt")), &failed);
    EXPECT_FALSE(failed) << "a missing source leaves the flag";
    EXPECT_TRUE(ui.messages.empty());

    // Makes the fake host answer the question with a refusal, which F_Copy reports as a failure.
    ui.refuse = true;
    clt.F_Copy(path(QStringLiteral("from.txt")), path(QStringLiteral("to.txt")), &failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(bytes(path(QStringLiteral("to.txt"))), "old");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message, u"同名ﾌｧｲﾙがあります 削除して良いですか");

    // The flag is still true from the refused copy, so the next check also shows that a successful
    // copy clears it.
    ui.refuse = false;
    clt.F_Copy(path(QStringLiteral("from.txt")), path(QStringLiteral("to.txt")), &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(bytes(path(QStringLiteral("to.txt"))), "new");
    EXPECT_EQ(bytes(path(QStringLiteral("from.txt"))), "new");
}

// Every copy of a file the program makes (F_Copy, asked over an earlier file and answered Yes, and
// the main database's copy of its template) is made whole beside the target first: without room
// the earlier file keeps its bytes and the failure gives the system's reason; through a link the
// link stays and the file it leads to takes the copy.
TEST_F(Files, EveryCopyReplacesTheTargetOnlyWhenWholeAndKeepsALinkALink)
{
    // 21 bytes repeated 200 times make 4,200, so in the "room for part" case the 64 bytes run out
    // in the middle of the copy.
    const QByteArray copied = QByteArray("the template's bytes ").repeated(200);
    write(QStringLiteral("template.mdb"), copied);
    const QString from = path(QStringLiteral("template.mdb"));
    // Wraps both ways of copying in one signature, true for success and the failure's text in
    // reason, so that one loop can hold them to the same rules.
    const struct {
        const char *name;
        std::function<bool(const QString &to, QString &reason)> copy;
    } copies[] = {
        {"F_Copy", [&](const QString &to, QString &reason) {
             bool failed = false;
             core::WriteFailure failure;
             clt.F_Copy(from, to, &failed, &failure, core::FileAccess::OwnerOnly);
             reason = failure.reason;
             return !failed;
         }},
        {"the template of the main database", [&](const QString &to, QString &reason) {
             return platform::db::copyTemplate(from, to, &reason);
         }},
    };
    // An empty room means no limit, while 0 is a limit under which not a single byte can be
    // written.
    const struct {
        const char *name;
        std::optional<rlim_t> room;
        bool throughLink;
    } targets[] = {
        {"no room", 0, false},
        {"room for part", 64, false},
        {"with room", std::nullopt, false},
        {"through a link, no room", 0, true},
        {"through a link", std::nullopt, true},
    };
    for (const auto &copy : copies) {
        for (const auto &target : targets) {
            SCOPED_TRACE(std::string(copy.name) + ": " + target.name);
            // Written afresh for each case, since a copy that succeeded before has left the
            // template's bytes here.
            write(QStringLiteral("earlier.mdb"), "the earlier database");
            const QString earlier = path(QStringLiteral("earlier.mdb"));
            const QString link = path(QStringLiteral("link.mdb"));
            // QFile::link fails when the name is taken, and the link of an earlier case may still
            // exist. Removing it does not touch the file it leads to.
            QFile::remove(link);
            ASSERT_TRUE(!target.throughLink || QFile::link(earlier, link));
            ui.messages.clear();
            QString reason;
            bool done = false;
            {
                // The limit has to end with this block: the checks below and the next case's
                // write() need room again.
                std::optional<testing_support::FullDisk> full;
                // Asks whether a limit is given, not whether it is above zero, so a room of 0
                // counts. The checks below use the same test to tell a failed copy from a
                // successful one.
                if (target.room)
                    full.emplace(*target.room);
                done = copy.copy(target.throughLink ? link : earlier, reason);
            }
            EXPECT_EQ(done, !target.room);
            EXPECT_EQ(bytes(earlier), target.room ? QByteArray("the earlier database") : copied);
            if (target.room) {
                // EFBIG is what the system reports when a write passes the file size limit. Only
                // the end of the text is compared, so wording may stand before it.
                EXPECT_TRUE(reason.endsWith(QString::fromLocal8Bit(std::strerror(EFBIG)))) << reason.toStdString();
            } else {
                // 0x0077 covers the group and other bits of Qt's permissions; the bits for the
                // owner, 0x7000, and the current user, 0x0700, may be set.
                EXPECT_EQ(int(QFile::permissions(earlier) & 0x0077), 0) << "the copy is its owner's alone";
            }
            if (target.throughLink) {
                // Renaming a finished copy over the link's own path would put a plain file there,
                // and symLinkTarget() would then be empty.
                EXPECT_EQ(QFileInfo(link).symLinkTarget(), earlier) << "the link stays a link";
            }
            // Hidden names are included, and any name containing ".earlier" counts as a leftover.
            // The target earlier.mdb has no dot in front and does not match.
            EXPECT_EQ(QDir(data.file(QString())).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot)
                          .filter(QStringLiteral(".earlier")),
                      QStringList()) << "nothing is left beside the target";
        }
    }
}

TEST_F(Files, ACopyOfAReadOnlyFileCanBeWrittenByItsOwner)
{
    write(QStringLiteral("template.mdb"), "installed");
    // Nobody may write the source now, so a copy that merely took over its permissions would be
    // read-only as well.
    QFile::setPermissions(path(QStringLiteral("template.mdb")), QFileDevice::ReadOwner | QFileDevice::ReadOther);
    // Starts as true so that the check below proves F_Copy has cleared it.
    bool failed = true;
    clt.F_Copy(path(QStringLiteral("template.mdb")), path(QStringLiteral("copy.mdb")), &failed);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(QFile::permissions(path(QStringLiteral("copy.mdb"))) & QFileDevice::WriteOwner);
}

TEST_F(Files, DeletingFilesAndFolders)
{
    for (const QString &name : {QStringLiteral("w/a.tmp"), QStringLiteral("w/b.tmp"), QStringLiteral("w/c.txt")})
        write(name);
    QFile::setPermissions(path(QStringLiteral("w/c.txt")), QFileDevice::ReadOwner);
    // The pattern takes both .tmp files and leaves c.txt. The missing file and the empty path that
    // follow are passed over without a message.
    clt.F_DelFile(path(QStringLiteral("w/*.tmp")));
    clt.F_DelFile(path(QStringLiteral("w/missing.txt")));
    clt.F_DelFile(QString());
    EXPECT_EQ(QDir(path(QStringLiteral("w"))).entryList(QDir::Files), QStringList{QStringLiteral("c.txt")});
    clt.F_DelFile(path(QStringLiteral("w/c.txt")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("w/c.txt")))) << "read-only files go too";
    EXPECT_TRUE(ui.messages.empty());

    write(QStringLiteral("gone/deep/x.txt"));
    // The current folder belongs to the whole process, so it is kept here and restored at the end
    // for the tests that follow.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(path(QStringLiteral("gone")));
    // The current folder is gone/ at this point, so an empty path resolved against it would wipe
    // out x.txt.
    clt.F_DelFold(QString());
    clt.F_DelFold(QStringLiteral("/"));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("gone/deep/x.txt")))) << "an empty path deletes nothing";
    clt.F_DelFold(path(QStringLiteral("gone/")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("gone"))));
    // QFileInfo compares the files the paths lead to, not their spelling, so a trailing slash in
    // sUsrFld does not matter.
    EXPECT_EQ(QFileInfo(QDir::currentPath()), QFileInfo(Sys::sUsrFld)) << "the program left the folder first";
    QDir::setCurrent(previous);
}

TEST_F(Files, TextFilesInTheJapaneseCodePageRoundTrip)
{
    const QString file = path(QStringLiteral("住所.csv"));
    clt.F_StTxtFL(file, QStringLiteral("髙橋,①"));
    // With true as the third argument the text is appended; without it, as in the third write
    // below, the file is replaced.
    clt.F_StTxtFL(file, QStringLiteral("\r\n～"), true);
    // 髙 is FB FC and ① is 87 40, both of which CP932 has beyond the JIS standard set; ～ is 81 60.
    EXPECT_EQ(bytes(file), QByteArray("\xFB\xFC\x8B\xB4,\x87\x40\r\n\x81\x60")) << "CP932, as Windows writes it";
    EXPECT_EQ(clt.FsGtText(file), u"髙橋,①\r\n～");
    clt.F_StTxtFL(file, QStringLiteral("上書き"));
    EXPECT_EQ(clt.FsGtText(file), u"上書き");
    // A missing file reads as empty text.
    EXPECT_EQ(clt.FsGtText(path(QStringLiteral("missing.csv"))), u"");
}

TEST_F(Files, UnicodeFilesCarryAByteOrderMarkAndRoundTrip)
{
    const QString page = path(QStringLiteral("page.html"));
    QString charset;
    ASSERT_TRUE(clt.F_StUtf(page, QStringLiteral("<p>髙橋 😀</p>"), charset));
    EXPECT_EQ(charset, u"UTF-8") << "the caller's empty character set becomes UTF-8";
    // EF BB BF is the UTF-8 byte order mark. The text read back below comes without it.
    EXPECT_TRUE(bytes(page).startsWith("\xEF\xBB\xBF"));
    bool ok = false;
    EXPECT_EQ(clt.FsGtUtf(page, &ok), u"<p>髙橋 😀</p>");
    EXPECT_TRUE(ok);
    // ok is still true from the read before, so a missing file has to set it to false.
    clt.FsGtUtf(path(QStringLiteral("missing.html")), &ok);
    EXPECT_FALSE(ok);

    const QString link = path(QStringLiteral("Zelta.udl"));
    QString utf16 = QStringLiteral("UTF-16LE");
    ASSERT_TRUE(clt.F_StUtf(link,
                            QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                                           "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/データ/Zelta.mdb;"
                                           "Persist Security Info=False\r\n"),
                            utf16));
    // The length of 6 is given because the literal holds NUL bytes, at which the array would
    // otherwise end. FF FE is the mark, followed by "[" and "o" with the low byte first.
    EXPECT_TRUE(bytes(link).startsWith(QByteArray("\xFF\xFE[\0o\0", 6)));
    const std::optional<platform::odbc::DataLink> read = platform::odbc::DataLink::read(link);
    ASSERT_TRUE(read.has_value()) << "the data-link reader takes the file";
    EXPECT_EQ(read->dataSource(), u"/データ/Zelta.mdb");

    // Despite the name shift_jis, the text is written as CP932, which has 髙, and no mark goes in
    // front.
    QString japanese = QStringLiteral("shift_jis");
    ASSERT_TRUE(clt.F_StUtf(link, QStringLiteral("髙"), japanese));
    EXPECT_EQ(bytes(link), QByteArray("\xFB\xFC"));
    QString unknown = QStringLiteral("x-no-such-set");
    EXPECT_FALSE(clt.F_StUtf(link, QStringLiteral("a"), unknown));
}

TEST_F(Files, FileNamesFromRecordDataAreCleaned)
{
    struct Case {
        const char16_t *name, *cleaned;
    };
    // Each character that is not allowed becomes one space and is not dropped: in the first name
    // ")" and "/" leave two spaces before the b. A name that is only "." or ".." becomes empty, as
    // it would mean a folder, but dots within a longer name stay.
    for (const Case &c : {Case{u"山田(2)/b*.doc", u"山田 2  b .doc"}, Case{u"..\\etc:passwd", u".. etc passwd"},
                          Case{u"a\tb\u0001\u007f.txt", u"a b  .txt"}, Case{u".", u""}, Case{u"..", u""},
                          Case{u"普通.txt", u"普通.txt"}}) {
        QString name = QString::fromUtf16(c.name);
        clt.F_ChkFLNm(name);
        EXPECT_EQ(name, QString::fromUtf16(c.cleaned)) << QString::fromUtf16(c.name).toStdString();
    }
    QString withNul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    clt.F_ChkFLNm(withNul);
    EXPECT_EQ(withNul, u"a b");
    EXPECT_TRUE(data_test::logLines().join(u'\n').contains(QStringLiteral("F_ChkFLNm")));

    QString existing = path(QStringLiteral("a.txt"));
    write(QStringLiteral("a.txt"));
    clt.F_ShortFL(existing);
    EXPECT_EQ(existing, path(QStringLiteral("a.txt")));
}

// Names and patterns taken from data say what they say: a cleaned name is written as it
// stands, a pattern matches by "*" and "?" only, and a name never takes a path out of its folder.
TEST_F(Files, NamesAndPatternsFromDataStayWhatTheySay)
{
    const QString ascii300(300, u'a');
    const QString kanji100(100, u'漢');  // 300 bytes in UTF-8
    struct Case {
        QString name;
        qsizetype bytes;  // of the cleaned name
    };
    // The cut falls at 255 bytes of UTF-8 or just before, where a character ends. 85 kanji of 3
    // bytes make 255; 64 spaces and 47 emoji of 4 bytes make 252, as a 48th would give 256; 85
    // accented letters of 1 + 2 bytes make 255.
    const Case cases[] = {
        {ascii300, 255},
        {kanji100, 255},
        {QStringLiteral("a") + kanji100, 253},  // 1 + 84 × 3: no character is split
        {QString(64, u' ') + QString::fromUtf16(u"😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"), 252},
        {QStringLiteral("e\u0301").repeated(100), 255},  // é as e and a combining accent, kept whole
        {QStringLiteral("普通.txt"), 10},
    };
    for (const Case &c : cases) {
        QString name = c.name;
        clt.F_ChkFLNm(name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(name.toUtf8().size(), c.bytes);
        // These names hold nothing to be replaced, so cleaning may only shorten them at the end.
        EXPECT_TRUE(c.name.startsWith(name));
        EXPECT_FALSE(name.back().isHighSurrogate());
        EXPECT_FALSE(name.back() == u'e' && c.name.contains(u'\u0301')) << "the accent stays with its letter";
        QString charset;
        EXPECT_TRUE(clt.F_StUtf(path(name), QStringLiteral("x"), charset)) << "the cleaned name can be written";
    }

    write(QStringLiteral("p/[ab].txt"));
    write(QStringLiteral("p/a.txt"));
    write(QStringLiteral("p/Sub.txt/x"));
    // With character sets "[ab]*" and "[!x]*" would match a.txt; here "[" is an ordinary letter,
    // so only [ab].txt can match. "S*" finds just a folder, and "*x" must cover the whole of a
    // name in p itself.
    const std::pair<const char *, bool> patterns[] = {
        {"p/[ab]*", true}, {"p/[b]*", false}, {"p/[!x]*", false}, {"p/*.TXT", true}, {"p/?.txt", true},
        {"p/??.txt", false}, {"p/S*", false}, {"p/*.doc", false}, {"none/*", false}, {"p/*x", false},
    };
    for (const auto &[pattern, found] : patterns)
        EXPECT_EQ(clt.FbExFile(path(QString::fromLatin1(pattern))), found) << pattern;
    clt.F_DelFile(path(QStringLiteral("p/[b]*")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("p/[ab].txt")))) << "\"[\" opens no character set";
    clt.F_DelFile(path(QStringLiteral("p/[*")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("p/[ab].txt"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("p/a.txt"))));

    // These paths climb out at once, climb out after going in, are absolute, or name the parent
    // itself. The absolute one must not be rebuilt below the data folder either, hence the check
    // for tmp.
    for (const QString &folder : {QStringLiteral("../outside"), QStringLiteral("a/../../outside"), QStringLiteral("/tmp/outside"),
                                  QStringLiteral("..")}) {
        clt.F_ChkSb({folder});
        EXPECT_FALSE(QFileInfo::exists(QDir::cleanPath(Sys::sUsrFld + QStringLiteral("../outside"))));
        EXPECT_FALSE(QFileInfo::exists(Sys::sUsrFld + QStringLiteral("tmp")));
    }
    EXPECT_TRUE(data_test::logLines().join(u'\n').contains(QStringLiteral("leaves the data folder")));
}

}  // namespace
