// The word processor a mail merge hands its document and data file to, in the calls the merge
// makes. The desktop's word processor offers no automation here: the desktop one opens the
// document with the program the desktop gives it (a file that is a program is never run) and
// tells the user which data file to attach.
#pragma once

#include <QRect>
#include <QString>

#include <functional>
#include <memory>

namespace roster {

class WordProcessor {
public:
    virtual ~WordProcessor() = default;

    // Left, top, width and height of its window, in screen twips.
    virtual void place(const QRect &twips) = 0;
    // Each of these throws core::StepFailure when the file cannot be had.
    virtual void openDocument(const QString &path) = 0;
    virtual void openDataSource(const QString &path) = 0;
    virtual void setViewMailMergeFieldCodes(int value) = 0;
    virtual void showCommandBar(const QString &name) = 0;
    // Shows the document to the user (visible and active).
    virtual void show() = 0;
};

// Opens a file with the desktop's program; false when it was refused or failed.
using DocumentLauncher = std::function<bool(const QString &path)>;

class DesktopWordProcessor final : public WordProcessor {
public:
    explicit DesktopWordProcessor(DocumentLauncher launcher = {});

    void place(const QRect &) override {}
    void openDocument(const QString &path) override;
    void openDataSource(const QString &path) override;
    void setViewMailMergeFieldCodes(int) override {}
    void showCommandBar(const QString &) override {}
    void show() override;

private:
    DocumentLauncher m_launcher;
    QString m_document;
    QString m_dataSource;
};

// The word processor the mail merge makes; an empty maker (the default) gives the desktop one.
using WordProcessorMaker = std::function<std::unique_ptr<WordProcessor>()>;
void setWordProcessorMaker(WordProcessorMaker maker);
std::unique_ptr<WordProcessor> makeWordProcessor();

}  // namespace roster
