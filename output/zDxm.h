// zDxm: writes the description of a list window's current set-up (its statement, conditions
// and options) as a small XML file, .dxml, in the Japanese ANSI code page. The program never
// reads these files back; they are for the user and other programs.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <functional>

class zDxm {
public:
    // Asks for the file to write: title, proposed path and filter; "" when cancelled.
    using FileAsk = std::function<QString(const QString &title, const QString &file, const QString &filter)>;
    // Asks whether an existing file may be replaced; true when the user agrees.
    using OverwriteAsk = std::function<bool(const QString &path)>;

    // Without arguments the shell's save dialog and message box ask.
    explicit zDxm(FileAsk askFile = {}, OverwriteAsk askOverwrite = {});

    // Starts the document: the declaration and the root's start tag.
    void Init();
    // Closes the open group, if any, and opens sGp.
    void Grp(const QString &sGp);
    // One value line: the value's text with each CR written "~"; "&", "<" and ">" escaped.
    void Val(const QString &sTag, const core::Variant &vVal);
    // Asks for the file (sFL proposes it), finishes the text and writes it; sFL becomes the chosen
    // path, "" when the user cancelled. False when the file could not be written, the earlier
    // file as it was and `error` the message naming it and the reason: the caller says that and
    // shows no success message.
    bool Wrt(QString &sFL, QString *error = nullptr);

    // The document as it will be written, for the tests.
    QString text() const { return m_text; }

private:
    void closeGroup();

    FileAsk m_askFile;
    OverwriteAsk m_askOverwrite;
    QString m_text;
    QString m_group;
    bool m_lacked = false;  // a value held a character the code page lacks
};
