// The per-user settings file User.xml, kept in memory as one text and read and written as text:
// groups and keys are found by their tags, new ones are inserted as indented lines. The file is
// CP932 with CR LF line ends, and stays well-formed XML: values are written with "&", "<" and
// ">" as entities (and characters CP932 lacks as character references) and read back decoded.
//
// Reading a group: GetGtx(group), then vGtVal for each key. Writing: GetGtx(group), SetVal for
// each key, then SetGtx() to put the group back; nothing reaches the file until SetTxt.
#pragma once

#include "core/Variant.h"

#include <QString>

namespace core {

class yIni {
public:
    // The program-wide instance, created on first use; release() ends it (the end hook), and
    // a fresh one holds no file until it loads one.
    static yIni &instance();
    static void release();

    // Loads the file ("_DV.xml" at the end of the name, in any case, loads ".xml" instead).
    // A missing file is created empty. A file that cannot be read as this format (damaged,
    // truncated, another encoding) loads the defaults, is copied beside as "User.xml.bad"
    // before anything overwrites it, and is reported to the diagnostic log.
    void GetTxt(const QString &sFL, bool *bOk = nullptr);
    // Writes the whole text to the file loaded from; does nothing before a load, and refuses
    // to replace a file that exists but could not be read. A failure gives its reason.
    void SetTxt(bool *bOk = nullptr, QString *reason = nullptr);

    // The text of the bare element APP.NAME, or sDef.
    QString GetTitle(const QString &sDef) const;

    // Makes the group current; vGTx receives its text ("" when the group is missing).
    void GetGtx(const QString &sGp, QString *vGTx = nullptr);
    // The key's value in the current group, typed by the default: a string, a flag ("True",
    // "False" or a number; anything else gives the default), a date, or else a number read
    // by the leading-number rule as a double. A missing or empty value gives the default.
    Variant vGtVal(const QString &sKy, const Variant &vDef);
    // Sets the key in the current group, replacing its value in place or appending a line.
    void SetVal(const QString &sKy, const Variant &vVL);
    // Stores the current group into the whole text, replacing its old content or inserting it
    // before the root's end. A non-empty name or text first replaces the current group's.
    void SetGtx(const QString &sGkyR = QString(), const QString &sGtxR = QString());

    // Shell helpers, defined by the shell. A special folder's path ("" when there is none;
    // 26 the per-user data folder, 5 the documents); opening a file or showing a folder as
    // Fld::fdOpenFl does; opening an address; opening a help page (name in lower case).
    QString FsGtSpFld(int nFlg) const;
    void W_ExpFd(const QString &sFld, bool bOpn = false) const;
    void W_HtmView(const QString &sURL) const;
    void W_Help(const QString &sJob) const;

    const QString &text() const { return m_text; }
    // Puts back a whole text taken from text(): a change that could not be written is undone in
    // memory, so that what the program keeps is what the file holds.
    void restoreText(const QString &text) { m_text = text; }
    const QString &fileName() const { return m_file; }
    // Whether the last load found the file damaged and took the defaults, and the copy of the
    // damaged file kept beside it ("" when none could be made yet).
    bool loadedDamaged() const { return m_damaged; }
    const QString &damagedCopy() const { return m_damagedCopy; }

private:
    enum ElementKind { Group = 0, Key = 1 };
    enum TemplateKind { Skeleton = 0, GroupElement = 1, KeyElement = 2 };

    QString sGtElm(ElementKind kind, const QString &name);
    static QString sMkElm(TemplateKind kind, const QString &name, const QString &body);
    bool keepDamagedFile();
    void reportDamagedElement(const QString &name) const;

    QString m_file;
    QString m_text;
    QString m_group;
    QString m_groupText;  // as stored in the file: values carry their entities
    bool m_damagedCopyPending = false;
    bool m_damaged = false;
    QString m_damagedCopy;
    bool m_unreadable = false;  // the file exists but could not be read: never overwrite it
};

}  // namespace core
