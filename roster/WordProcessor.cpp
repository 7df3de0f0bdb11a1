/*
 * Carries out a merge through the desktop. The two open calls only check and remember their paths;
 * show() does the launching, so openDocument must come before it.
 */
#include "roster/WordProcessor.h"

#include "platform/win/DesktopOpen.h"

#include "core/Messages.h"
#include "core/StepRunner.h"

#include <QDir>
#include <QFileInfo>

namespace roster {

namespace {

WordProcessorMaker &installedWordProcessorMaker()
{
    static WordProcessorMaker maker;
    return maker;
}

void requireFile(const QString &path, const QString &what)
{
    // A folder is refused as well as a missing file, and the throw leaves the remembered path as
    // it was.
    if (!QFileInfo(path).isFile())
        throw core::StepFailure(what + QStringLiteral(" not found: ") + path);
}

}  // namespace

// An empty launcher is replaced here, so show() can call m_launcher without testing it.
DesktopWordProcessor::DesktopWordProcessor(DocumentLauncher launcher)
    : m_launcher(launcher ? std::move(launcher)
                          : DocumentLauncher([](const QString &path) { return platform::win::openWithDesktop(path); }))
{
}

void DesktopWordProcessor::openDocument(const QString &path)
{
    requireFile(path, QStringLiteral("document"));
    m_document = path;
}

void DesktopWordProcessor::openDataSource(const QString &path)
{
    requireFile(path, QStringLiteral("mail-merge data"));
    m_dataSource = path;
}

void DesktopWordProcessor::show()
{
    if (!m_launcher(m_document))
        throw core::StepFailure(QStringLiteral("the desktop did not open ") + m_document);
    // Reached only after a successful launch; without a data file no message appears.
    if (!m_dataSource.isEmpty())
        Sys::syMsgBox(QStringLiteral("情報:文書を開きました\r差し込み印刷のデータファイルに次のファイルを指定してください\r") +
                      QDir::toNativeSeparators(m_dataSource));
}

void setWordProcessorMaker(WordProcessorMaker maker)
{
    installedWordProcessorMaker() = std::move(maker);
}

std::unique_ptr<WordProcessor> makeWordProcessor()
{
    // Asked anew on each call, so a maker set later serves the next merge.
    if (installedWordProcessorMaker())
        return installedWordProcessorMaker()();
    return std::make_unique<DesktopWordProcessor>();
}

}  // namespace roster
