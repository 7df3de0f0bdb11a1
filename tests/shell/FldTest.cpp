/*
 * Tests the choice of the data folder at start-up and the opening of files, web addresses, help
 * pages and the folder picker, using real files in a throwaway home. The base fixture redirects
 * the environment and the Sys folder variables; a test then writes a choice file, calls
 * Fld::fdUsrFld and compares the folders it leaves in Sys. The fixture for opening adds a recorder
 * that collects the URLs sent to the desktop, while a fake UI host collects messages. Environment
 * and Sys state belong to the whole process, so the tests count on running one after another and
 * on the destructor putting the old values back.
 */
#include "core/Sys.h"
#include "core/yIni.h"
#include "shell/Fld.h"
#include "tests/support/UrlRecorder.h"
#include "tests/support/FakeUiHost.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString textOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
}

// Makes the parent folders first, so a test can name a file in a configuration folder that does
// not exist yet. The ASSERT leaves this helper and not the calling test, which runs on after a
// failure here.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A home of its own: the per-user data, documents and configuration folders lie in a temporary
// folder, and so does the program folder.
class DataFolder : public testing::Test {
protected:
    // Saves each old value before overwriting it. A test must change its choice files after this
    // has run and before it calls fdUsrFld.
    DataFolder()
    {
        // An unset variable is kept as nullopt, apart from one that is set but empty, so that the
        // destructor can unset it again.
        for (const char *name : kVariables)
            m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/.local/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/.config")).toUtf8());
        // The paths that the helpers below expect end in the same name, so the two must change
        // together.
        m_savedExe = Sys::sExeNm;
        m_savedFolders = {Sys::sUsrFld, Sys::sApFld, Sys::sWrkFld};
        Sys::sExeNm = QStringLiteral("Zelta");
        // The temporary folder starts empty, so the program folder has to be made before a choice
        // can be written into it.
        QDir().mkpath(program());
    }
    // The body runs before the members are destroyed, so environment and Sys no longer point into
    // the temporary home when m_home removes it.
    ~DataFolder() override
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
        Sys::sExeNm = m_savedExe;
        Sys::sUsrFld = m_savedFolders[0];
        Sys::sApFld = m_savedFolders[1];
        Sys::sWrkFld = m_savedFolders[2];
    }

    QString home() const { return m_home.path(); }
    // Has no slash at its end, unlike the two data folders below: tests hand it to fdUsrFld in
    // this form and expect it back with the slash added.
    QString program() const { return m_home.path() + QStringLiteral("/opt/zelta"); }
    // The slash at the end is part of the expected value, as Sys::sUsrFld carries one and "Wrk/"
    // is appended to it directly.
    QString defaultFolder() const { return home() + QStringLiteral("/.local/share/pcVeskar/Zelta/"); }
    QString documentsFolder() const { return home() + QStringLiteral("/Documents/pcVeskar/Zelta/"); }
    QString choiceFile() const { return program() + QStringLiteral("/UserData.ini"); }

    testing_support::FakeUiHost ui;

private:
    // A variable that the constructor overwrites must be listed here, or its changed value would
    // outlive the test.
    static constexpr const char *kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    QTemporaryDir m_home;
    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_saved;
    QString m_savedExe;
    // Held in the order sUsrFld, sApFld, sWrkFld; the destructor picks them out by index.
    std::array<QString, 3> m_savedFolders;
};

// One choice file and its outcome. The home folder gets its name only when a test is built, after
// these values are made, so paths are written with placeholders that the test body replaces.
struct ChoiceCase {
    const char *name;
    std::optional<QByteArray> content;  // nullopt: no UserData.ini
    QString expected;                   // "<default>", "<documents>", "<program>" or a folder under home
    // The file's text after the call. It differs from the content before in the cases of a missing
    // and an empty file, where the default keyword is written.
    QString contentAfter;
    bool message;
};

class DataFolderChoice : public DataFolder, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(DataFolderChoice, ResolvesCreatesAndRemembers)
{
    const ChoiceCase &c = GetParam();
    // Both folders are made for each case, whether it names them or not. "<home>/nowhere" is left
    // out, which gives the fallback case its missing folder.
    QDir().mkpath(home() + QStringLiteral("/Kunden/Daten"));
    // The name begins and ends with U+3000, which Qt's trimming counts as white space: trimming
    // the choice that way would lose the folder.
    QDir().mkpath(home() + QStringLiteral("/　山田　"));
    // Without content no file is written, which keeps "Missing" apart from "Empty" with its file
    // of no bytes. The content is copied because replace() changes the array in place and the
    // parameter is const.
    if (c.content)
        write(choiceFile(), QByteArray(*c.content).replace("<home>", home().toUtf8()));

    // Goes in as the program folder without a slash and comes back with one.
    QString folder = program();
    QString failure;
    ASSERT_TRUE(Fld::fdUsrFld(folder, &failure)) << failure.toStdString();

    // For the case "App", "<program>usData/" becomes the program folder followed by "/usData/";
    // the slash comes from the replacement.
    QString expected = c.expected;
    expected.replace(QStringLiteral("<default>"), defaultFolder())
        .replace(QStringLiteral("<documents>"), documentsFolder())
        .replace(QStringLiteral("<program>"), program() + u'/')
        .replace(QStringLiteral("<home>"), home());
    EXPECT_EQ(folder, program() + u'/');
    EXPECT_EQ(Sys::sApFld, program() + QStringLiteral("/apData/"));
    EXPECT_EQ(Sys::sUsrFld, expected);
    EXPECT_EQ(Sys::sWrkFld, expected + QStringLiteral("Wrk/"));
    // Nothing in the test makes this folder, so its presence shows that fdUsrFld created the data
    // folder and the work folder in it.
    EXPECT_TRUE(QFileInfo(Sys::sWrkFld).isDir());
    // A choice that was given stays byte for byte, line break included: "doc\n" is understood as
    // the documents folder but is not written back as "doc".
    EXPECT_EQ(textOf(choiceFile()), QString(c.contentAfter).replace(QStringLiteral("<home>"), home()));
    EXPECT_EQ(ui.messages.size(), c.message ? 1u : 0u);
}

// The mixed spellings "USR", "Doc" and "%APP%" show that case does not matter for keywords. The
// relative case starts at <home>/opt/zelta, where two steps up lead to <home>, giving
// <home>/Kunden/Daten/. The lambda turns each name into part of the test's name, so names must be
// unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Shell, DataFolderChoice,
    testing::Values(
        ChoiceCase{"Missing", std::nullopt, "<default>", "%applicaion data%", false},
        ChoiceCase{"Empty", QByteArray(""), "<default>", "%applicaion data%", false},
        ChoiceCase{"Usr", QByteArray("USR"), "<default>", "USR", false},
        ChoiceCase{"Doc", QByteArray("Doc"), "<documents>", "Doc", false},
        ChoiceCase{"MyDocument", QByteArray("%My Document%"), "<documents>", "%My Document%", false},
        ChoiceCase{"DocWithTheLineBreakAnEditorAdds", QByteArray("doc\n"), "<documents>", "doc\n", false},
        ChoiceCase{"App", QByteArray("%APP%"), "<program>usData/", "%APP%", false},
        ChoiceCase{"OtherPercentKeyword", QByteArray("%windir%"), "<default>", "%windir%", false},
        ChoiceCase{"ExistingFolderKeepsItsCase", QByteArray("<home>/Kunden/Daten"), "<home>/Kunden/Daten/",
                   "<home>/Kunden/Daten", false},
        ChoiceCase{"IdeographicBlanksArePartOfTheName", QByteArray("<home>/　山田　"), "<home>/　山田　/",
                   "<home>/　山田　", false},
        ChoiceCase{"IdeographicBlanksStayBeforeTheLineBreak", QByteArray("<home>/　山田　\r\n"), "<home>/　山田　/",
                   "<home>/　山田　\r\n", false},
        ChoiceCase{"MissingFolderFallsBackWithAMessage", QByteArray("<home>/nowhere"), "<default>", "<home>/nowhere",
                   true},
        ChoiceCase{"RelativeFolderIsTakenFromTheFilesOwnFolder", QByteArray("../../Kunden/Daten"),
                   "<home>/Kunden/Daten/", "../../Kunden/Daten", false}),
    [](const testing::TestParamInfo<ChoiceCase> &p) { return std::string(p.param.name); });

TEST_F(DataFolder, TheMessageForAMissingFolderNamesItAndTheDefault)
{
    // The test needs a machine on which this folder does not exist. A missing folder is no
    // failure: the call returns true and goes on with the default after one message.
    write(choiceFile(), "/srv/nowhere");
    QString folder = program();
    ASSERT_TRUE(Fld::fdUsrFld(folder));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].message, QStringLiteral("/srv/nowhere が見つかりません\rﾕｰｻﾞｰﾃﾞｰﾀｰﾌｫﾙﾀﾞは　")
                                          + defaultFolder() + QStringLiteral(" を使用します"));
    EXPECT_FALSE(ui.messages[0].question);
}

// The second place for a choice is the configuration folder. Finding one there must not leave a
// copy beside the program, which the last check covers.
TEST_F(DataFolder, AChoiceInTheConfigurationFolderIsReadWhenNoneLiesBesideTheProgram)
{
    QDir().mkpath(home() + QStringLiteral("/Daten"));
    write(home() + QStringLiteral("/.config/pcVeskar/Zelta/UserData.ini"), (home() + QStringLiteral("/Daten")).toUtf8());
    QString folder = program();
    ASSERT_TRUE(Fld::fdUsrFld(folder));
    EXPECT_EQ(Sys::sUsrFld, home() + QStringLiteral("/Daten/"));
    EXPECT_FALSE(QFileInfo::exists(choiceFile()));
}

// Root writes past permission bits: an immutable folder stands for a read-only one there.
TEST_F(DataFolder, AProgramFolderThatCannotBeWrittenNeverStopsStartUp)
{
    // Declared before the guard, which uses it by reference when the test ends.
    const QByteArray programFolder = QFile::encodeName(program());
    const bool root = geteuid() == 0;
    // Set up before the permissions change, so a failed ASSERT or a skip restores them too. The
    // immutable flag has to go first, since an immutable folder refuses chmod, and it would also
    // keep the temporary home from being removed.
    const auto restore = qScopeGuard([&] {
        if (root)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), program()});
        ::chmod(programFolder.constData(), S_IRWXU);
    });
    // Comes before the immutable flag for the same reason: afterwards chmod would fail.
    ASSERT_EQ(::chmod(programFolder.constData(), S_IRUSR | S_IXUSR), 0);
    // A chattr that cannot be started gives a negative result and one that the file system refuses
    // a positive one, so any value but 0 leads to the skip.
    if (root && QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), program()}) != 0)
        GTEST_SKIP() << "run as root without chattr, every folder can be written";
    QString folder = program();
    ASSERT_TRUE(Fld::fdUsrFld(folder));
    EXPECT_EQ(Sys::sUsrFld, defaultFolder());
    EXPECT_FALSE(QFileInfo::exists(choiceFile()));
    // The default keyword that would have gone beside the program is written to the configuration
    // folder instead.
    EXPECT_EQ(textOf(home() + QStringLiteral("/.config/pcVeskar/Zelta/UserData.ini")),
              QStringLiteral("%applicaion data%"));
}

// A choice that cannot be read stops the start with its name, and is left as it is: falling
// back to the default would put the data where the user did not choose. A folder stands for an
// unreadable file, as the tests run with rights that read every file.
TEST_F(DataFolder, AChoiceThatCannotBeReadIsSaidAndLeftAsItIs)
{
    // Runs once for each place a choice can lie in.
    for (const QString &choice : {choiceFile(), home() + QStringLiteral("/.config/pcVeskar/Zelta/UserData.ini")}) {
        SCOPED_TRACE(choice.toStdString());
        // Starts each round with an empty program folder, so the second round finds no choice
        // beside the program and has to go on to the configuration folder.
        QDir(program()).removeRecursively();
        QDir().mkpath(program());
        // Makes the choice file's own path a folder, which cannot be opened as a file. The folder
        // inside it shows later that nothing was deleted or replaced.
        ASSERT_TRUE(QDir().mkpath(choice + QStringLiteral("/kept")));
        QString folder = program();
        QString failure;
        EXPECT_FALSE(Fld::fdUsrFld(folder, &failure));
        EXPECT_EQ(failure, choice + QStringLiteral(" を読み込めません\rﾌｧｲﾙの権限を確認して下さい"));
        EXPECT_TRUE(QFileInfo(choice + QStringLiteral("/kept")).isDir());
        EXPECT_FALSE(QFileInfo::exists(defaultFolder())) << "no data folder is made elsewhere";
        QDir(choice).removeRecursively();
    }
}

// A plain file holds the name of the needed folder, so creating it fails even for root, where
// permission bits would not help.
TEST_F(DataFolder, ADataFolderThatCannotBeCreatedIsReportedWithItsPath)
{
    write(choiceFile(), "%app%");
    write(program() + QStringLiteral("/usData"), "a file in the way");
    QString folder = program();
    QString failure;
    EXPECT_FALSE(Fld::fdUsrFld(folder, &failure));
    EXPECT_TRUE(failure.contains(program() + QStringLiteral("/usData/"))) << failure.toStdString();
}

TEST_F(DataFolder, AChoiceWrittenOnWindowsIsRead)
{
    const QString folder = home() + QStringLiteral("/名簿");
    QDir().mkpath(folder);
    // The last four bytes are not valid UTF-8, so reading them as such cannot give the folder's
    // name. The home path in front is encoded as UTF-8, which matches the code page as long as it
    // is plain ASCII.
    write(choiceFile(), QByteArray(home().toUtf8()) + "/\x96\xbc\x95\xeb");  // 名簿 in the Windows code page
    QString programFolder = program();
    ASSERT_TRUE(Fld::fdUsrFld(programFolder));
    EXPECT_EQ(Sys::sUsrFld, folder + u'/');
}

// Adds a desktop that records and a second temporary folder for the files to open, apart from the
// home folder.
class Opening : public DataFolder {
protected:
    testing_support::UrlRecorder desktop;
    QTemporaryDir files;

    // Name, executable bit and content are set separately, so a test can vary one reason for
    // refusal at a time.
    QString file(const QString &name, bool executable = false, const QByteArray &content = "#!/bin/sh\n")
    {
        const QString path = files.filePath(name);
        write(path, content);
        // Adds the owner's bit to the permissions already there, so the file stays readable and
        // writable.
        if (executable)
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }
};

TEST_F(Opening, DocumentsAndWebAddressesAreOpened)
{
    const QString document = file(QStringLiteral("案内.pdf"), false, "%PDF-1.4\n");
    Fld::fdOpenFl(document, true);
    Fld::fdOpenFl(QStringLiteral("https://example.org/a?b=1"), true);
    Fld::fdOpenFl(QStringLiteral("mailto:office@example.org"), true);
    // The second argument is false for a folder to explore and true for a document or an address.
    Fld::fdOpenFl(files.path(), false);
    // Compares the order as well as the URLs; a local path must arrive as a file URL.
    EXPECT_EQ(desktop.opened, (QList<QUrl>{QUrl::fromLocalFile(document), QUrl(QStringLiteral("https://example.org/a?b=1")),
                                           QUrl(QStringLiteral("mailto:office@example.org")),
                                           QUrl::fromLocalFile(files.path())}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Opening, ProgramsDesktopEntriesAndOtherSchemesAreRefused)
{
    const QString program = file(QStringLiteral("setup.sh"), true);
    // Is not executable, so its ending alone must lead to the refusal, and the capitals require a
    // comparison that ignores case.
    const QString entry = file(QStringLiteral("start.DESKTOP"));
    const QString disguised = files.filePath(QStringLiteral("report.pdf"));
    // The link has a harmless name but leads to the script, so the target has to be judged and not
    // the name.
    ASSERT_TRUE(QFile::link(program, disguised));
    // The file URL names the same script as the plain path and must not get round the check of
    // local files.
    for (const QString &target : {program, entry, disguised, QUrl::fromLocalFile(program).toString(),
                                  QStringLiteral("javascript:alert(1)"), QStringLiteral("ftp://example.org/x")})
        Fld::fdOpenFl(target, true);
    // The text after << is evaluated only when the check fails, that is when the list holds
    // something, so first() is never called on an empty list.
    EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.first().toString().toStdString();
    // One message for each of the six targets, in their order; the first therefore names the
    // script.
    ASSERT_EQ(ui.messages.size(), 6u);
    EXPECT_EQ(ui.messages[0].kind, QStringLiteral("警告"));
    EXPECT_TRUE(ui.messages[0].message.startsWith(program));
}

TEST_F(Opening, ExploringAFolderThatDoesNotExistOrAnEmptyPathDoesNothing)
{
    // Both calls return without a message, unlike a refused target.
    Fld::fdOpenFl(files.filePath(QStringLiteral("none")), false);
    Fld::fdOpenFl(QString(), true);
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_TRUE(ui.messages.empty());
}

// A page name, whatever it holds, names a page under the help site: its parts are encoded,
// and one that would climb out of the site opens nothing.
TEST_F(Opening, HelpPageNamesNeverLeaveTheHelpSite)
{
    const QString site = Fld::helpSite();
    // Each page is paired with the encoded path expected after the site's address, or with nullptr
    // when nothing may open. In "a?b#c" the two signs are encoded, as they would otherwise begin a
    // query and a fragment. Backslashes become %5C, which leaves "..\..\x.htm" a single name.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"../../etc/passwd", nullptr},
        {u"pub/../../x", nullptr},
        {u"/etc/passwd", nullptr},
        {u"..", nullptr},
        {u"a?b#c", u"a%3Fb%23c.htm"},
        {u"..\\..\\x.htm", u"..%5C..%5Cx.htm"},
        {u"100%", u"100%25.htm"},
        {u"https://evil.example/x", nullptr},
        {u"名簿 一覧", u"%E5%90%8D%E7%B0%BF%20%E4%B8%80%E8%A6%A7.htm"},
    };
    for (const auto &[page, path] : cases) {
        // The recorder keeps adding to its list, so it is emptied before each page.
        desktop.opened.clear();
        Fld::fdHelpLnk(QString::fromUtf16(page));
        SCOPED_TRACE(QString::fromUtf16(page).toStdString());
        if (!path) {
            EXPECT_TRUE(desktop.opened.isEmpty());
            continue;
        }
        // Has to be an ASSERT, as first() on the next line needs an entry.
        ASSERT_EQ(desktop.opened.size(), 1);
        const QUrl opened = desktop.opened.first();
        EXPECT_EQ(opened.toString(QUrl::FullyEncoded), site + QString::fromUtf16(path));
        // Resolving "." and ".." parts must change nothing, which shows that none are left in the
        // opened address.
        EXPECT_EQ(opened.adjusted(QUrl::NormalizePathSegments).toString(QUrl::FullyEncoded), opened.toString(QUrl::FullyEncoded));
        EXPECT_TRUE(opened.path().startsWith(QUrl(site).path()));
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Opening, HelpPagesOpenOnTheHelpSite)
{
    // A name without an ending gets ".htm", "index.html" keeps its own, and W_Help also turns the
    // name into small letters.
    Fld::fdHelpLnk(QStringLiteral("pub/zelta-kd"));
    Fld::fdHelpLnk(QStringLiteral("index.html"));
    core::yIni::instance().W_Help(QStringLiteral("PUB/Zelta-MT"));
    const QString site = Fld::helpSite();
    // Page names are appended directly to the site, so it has to end in a slash.
    EXPECT_TRUE(site.startsWith(u"https://") && site.endsWith(u'/'));
    EXPECT_EQ(desktop.opened, (QList<QUrl>{QUrl(site + QStringLiteral("pub/zelta-kd.htm")),
                                           QUrl(site + QStringLiteral("index.html")),
                                           QUrl(site + QStringLiteral("pub/zelta-mt.htm"))}));
}

// The folders come back without a slash at the end, and a number that stands for no known folder
// gives an empty string.
TEST_F(DataFolder, SpecialFoldersFollowTheUsersFolders)
{
    EXPECT_EQ(core::yIni::instance().FsGtSpFld(Fld::kAppDataFolder), home() + QStringLiteral("/.local/share"));
    EXPECT_EQ(Fld::fdSpFld(Fld::kDocumentsFolder), home() + QStringLiteral("/Documents"));
    EXPECT_EQ(core::yIni::instance().FsGtSpFld(99), QString());
}

TEST_F(DataFolder, ThePickerStartsInAnExistingFolderAndCancellingGivesNothing)
{
    QString startSeen;
    // Has to be set up before fdFldDlg, which does not return until the picker is closed. The
    // lambda writes to startSeen, which lives until the test ends.
    testing_support::whenModalShown<QFileDialog>([&startSeen](QFileDialog &picker) {
        startSeen = picker.directory().absolutePath();
        picker.reject();
    });
    QString folder = home();
    // Passed in empty and filled with the default title by the call; the folder passed in is
    // emptied on cancelling.
    QString title;
    Fld::fdFldDlg(folder, title);
    EXPECT_EQ(folder, QString());
    EXPECT_EQ(title, QStringLiteral("ﾌｫﾙﾀﾞの指定"));
    EXPECT_EQ(startSeen, home());
}

}  // namespace
