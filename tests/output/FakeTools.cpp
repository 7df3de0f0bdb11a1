/*
 * Stands in for the external programs and the dialogs that the output code calls, and records what
 * it asked of them. A fake program is a copied Python script steered by small files in its own
 * folder: install() and set() write them, hold() and release() add and remove one, and calls() and
 * done() read what appears there. Dialog answers are queued in the object, and the questions are
 * logged beside them. While the object lives, the global work folder points into its own tree.
 */
#include "tests/output/FakeTools.h"

#include "tests/output/OutputTestSupport.h"
#include "tests/support/Waits.h"

#include "core/Sys.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QThread>

#include <sys/stat.h>

namespace output_test {

FakeTools::FakeTools() : m_savedWork(Sys::sWrkFld)
{
    QDir().mkpath(parent() + QStringLiteral("/bin"));
    QDir().mkpath(workFolder());
    Sys::sWrkFld = workFolder();
}

// Restores the value saved before the constructor changed it, so objects whose lifetimes overlap
// must end in reverse order.
FakeTools::~FakeTools()
{
    Sys::sWrkFld = m_savedWork;
}

// The blank, both kinds of quotes and the Japanese letters make any path that is passed on without
// proper quoting fail.
QString FakeTools::workFolder() const
{
    return root() + QStringLiteral("作業 'Wrk' \"q\"/");
}

// Control files sit beside the program, so programs installed in one folder share them.
QString FakeTools::install(const QString &relative, const QString &mode, int permissions)
{
    const QString path = root() + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy does not overwrite, so an earlier program of that name has to go first.
    QFile::remove(path);
    QFile::copy(fixture(QStringLiteral("fake_tool.py")), path);
    ::chmod(QFile::encodeName(path).constData(), mode_t(permissions));
    if (!mode.isEmpty())
        set(path, QStringLiteral("mode"), mode.toUtf8());
    return path;
}

void FakeTools::set(const QString &program, const QString &name, const QByteArray &content)
{
    writeBytes(QFileInfo(program).absolutePath() + u'/' + name, content);
}

// Reads the whole log anew on each pass until it has at least count entries. At the deadline it
// returns what there is, so the caller must check the size.
std::vector<QJsonObject> FakeTools::calls(const QString &program, int count)
{
    const QString log = QFileInfo(program).absolutePath() + QStringLiteral("/calls.jsonl");
    std::vector<QJsonObject> entries;
    // The wait ends as soon as the calls are logged; a loaded machine starts Python slowly.
    const QDeadlineTimer deadline(testing_support::waitCeiling());
    do {
        entries.clear();
        for (const QByteArray &line : readBytes(log).split('\n')) {
            if (!line.isEmpty())
                entries.push_back(QJsonDocument::fromJson(line).object());
        }
        if (int(entries.size()) >= count)
            break;
        QThread::msleep(20);
    } while (!deadline.hasExpired());
    return entries;
}

bool FakeTools::done(const QString &program)
{
    return QFile::exists(QFileInfo(program).absolutePath() + QStringLiteral("/done"));
}

// The file is empty: its presence alone is the signal, until release() removes it.
void FakeTools::hold(const QString &program)
{
    set(program, QStringLiteral("hold"), QByteArray());
}

void FakeTools::release(const QString &program)
{
    QFile::remove(QFileInfo(program).absolutePath() + QStringLiteral("/hold"));
}

// The callbacks keep a pointer to this object, so it must outlive the environment.
output::CompanionPaths::Environment FakeTools::environment()
{
    output::CompanionPaths::Environment environment;
    environment.askFile = [this](const QString &title, const QString &file, const QString &filter,
                                 const QString &folder) {
        fileQuestions << QStringList{title, file, filter, folder}.join(u'|');
        // Answers are used up in the order they were queued; after the last one the reply is an
        // empty path.
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    };
    environment.confirm = [this](const QString &caption, const QString &path) {
        confirmations << caption + u'|' + path;
        return confirmAnswer;
    };
    environment.tell = [this](const QString &message) { told << message; };
    environment.programFolder = parent() + QStringLiteral("/bin");
    environment.registryFile = registryFile();
    return environment;
}

// Encodes with iconv and not with the project's encoder, so the bytes are an independent
// yardstick.
QByteArray cp932(const QString &text)
{
    QByteArray bytes;
    run(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("CP932")},
        &bytes, text.toUtf8());
    return bytes;
}

}  // namespace output_test
