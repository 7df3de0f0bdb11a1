// The record's document in the slip entry window, read back with sqlite3: what a save writes to
// rt備考 by the record's state and the editor's, documents only viewed or unreadable kept byte for
// byte, the separate document window, links, and the document's own save.
#include "tests/windows/Dn12SaveSupport.h"

#include "documents/editor/uTxm.h"
#include "documents/print/sbRtx.h"

#include "slip/uDnp.h"

#include "tests/support/LargePicture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UrlRecorder.h"
#include "tests/support/Waits.h"

#include "core/Convert.h"

#include "platform/richtext/TxControl.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <functional>

namespace dn12test {
namespace {

using namespace Qt::StringLiterals;

class Dn12Document : public Dn12Save {
protected:
    // A stored person (1227 of the practice data) given the document bytes under number 5001.
    void storeDocument(const QByteArray &bytes)
    {
        write(u"Insert Into rt備考 (no備考, ob備考) Values (5001, X'"_s + QString::fromLatin1(bytes.toHex()) + u"')"_s);
        write(u"Update ms個人 Set no備考=5001 Where no個人=1227"_s);
    }
    QString storedHex() const { return read(u"Select hex(ob備考) From rt備考 Where no備考=5001"_s); }
    static QByteArray fixture(const QString &name)
    {
        QFile file(testing_support::sourcePath(u"tests/fixtures/wordfile/"_s + name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString documentCount() const { return read(u"Select Count(*) From rt備考"_s); }
};

// What a save of the person writes, by the record's state and the editor's. A document is written
// only when edited or the record is new; none is stored for an empty editor without a number.
TEST_F(Dn12Document, ASaveWritesTheDocumentByItsTable)
{
    struct Case {
        const char *name;
        bool stored;      // the person is 1227 with document 5001; else a new person
        QString text;     // typed into the editor; empty empties it
        bool edited;
        const char *rows; // rt備考 rows afterwards
        bool numbered;    // the person's no備考 is not 0 afterwards
        bool sameBytes;   // document 5001 kept byte for byte
    };
    const Case cases[] = {
        {"new, empty editor", false, QString(), false, "0", false, false},
        {"new, empty editor marked edited", false, QString(), true, "0", false, false},
        {"new, text typed", false, u"新しい文書"_s, true, "1", true, false},
        {"stored, only viewed", true, QString(), false, "1", true, true},
        {"stored, emptied", true, QString(), true, "0", false, false},
        {"stored, changed", true, u"書き換え"_s, true, "1", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(u"Delete From rt備考; Update ms個人 Set no備考=0"_s);
        windows::Dn12 &shown = openNew();
        QString number;
        if (c.stored) {
            storeDocument(fixture(u"styles.doc"_s));
            const QString before = storedHex();
            shown.fnKensaku(u"1227"_s, true);
            shown.header().SetText(u"sz勤務先"_s, u"変更後の勤務先"_s);
            if (c.edited)
                typeDocument(shown, c.text);
            save(shown);
            number = u"1227"_s;
            EXPECT_EQ(storedHex() == before, c.sameBytes);
        } else {
            fillPerson(shown, u"文書　六郎"_s);
            if (c.edited)
                typeDocument(shown, c.text);
            save(shown);
            number = read(u"Select Max(no個人) From ms個人"_s);
            if (!c.numbered) {
                EXPECT_EQ(read(u"Select Count(*) From ka伝票 Where sk伝票 Collate Binary='rt備考'"_s), u"0"_s) << "no number drawn";
            }
        }
        EXPECT_EQ(lastPanel().first, u"更新し､再表示しました"_s);
        EXPECT_EQ(documentCount(), QString::fromLatin1(c.rows));
        EXPECT_EQ(read(u"Select no備考 <> 0 From ms個人 Where no個人="_s + number), c.numbered ? u"1"_s : u"0"_s);
        closeWindow();
    }
}

// A document with a floating picture, and one the editor cannot read, keep their stored bytes
// through ten saves of their person's header.
TEST_F(Dn12Document, ADocumentOnlyViewedOrUnreadableSurvivesTenSavesByteForByte)
{
    const QByteArray floating = fixture(u"floating.doc"_s);
    ASSERT_FALSE(floating.isEmpty());
    for (const QByteArray &bytes : {floating, QByteArray("not a document at all \x01\x02", 24)}) {
        storeDocument(bytes);
        const QString before = storedHex();
        windows::Dn12 &shown = open();
        for (int i = 0; i < 10; ++i) {
            shown.fnKensaku(u"1227"_s, true);
            shown.header().SetText(u"sz勤務先"_s, u"勤務先 %1"_s.arg(i));
            save(shown);
            ASSERT_EQ(lastPanel().first, u"更新し､再表示しました"_s) << i;
        }
        EXPECT_EQ(storedHex(), before);
        EXPECT_EQ(read(u"Select no備考 From ms個人 Where no個人=1227"_s), u"5001"_s);
        EXPECT_EQ(read(u"Select sz勤務先 From ms個人 Where no個人=1227"_s), u"勤務先 9"_s);
        closeWindow();
        write(u"Delete From rt備考"_s);
    }
}

// The separate window's changes come back to the editor and are stored by the next save.
TEST_F(Dn12Document, EditsInTheSeparateWindowAreStored)
{
    windows::Dn12 &shown = openNew();
    fillPerson(shown, u"別窓　七郎"_s);
    typeDocument(shown, u"元の文書"_s);
    save(shown);
    const QString number = read(u"Select Max(no個人) From ms個人"_s);
    const QString document = read(u"Select no備考 From ms個人 Where no個人="_s + number);
    const QString before = read(u"Select hex(ob備考) From rt備考 Where no備考="_s + document);

    // The window is answered once it shows: the document changed, then "更新して閉じる".
    testing_support::whenModalShown<documents::sbRtx>([](documents::sbRtx &separate) {
        separate.editor()->SetText(u"別窓で書き換えた文書"_s);
        separate.fileItem(9)->setEnabled(true);
        separate.fileItem(9)->trigger();
    });
    shown.fnMenu(3, 7);
    EXPECT_EQ(shown.menuState(), 4);
    EXPECT_TRUE(shown.document().bDcEdt());
    save(shown);
    EXPECT_NE(read(u"Select hex(ob備考) From rt備考 Where no備考="_s + document), before);
    shown.fnKensaku(number, true);
    EXPECT_TRUE(documentText(shown).contains(u"別窓で書き換えた文書"_s)) << documentText(shown).toStdString();
}

// F5 on a document the editor could not read opens no window and says why; the bytes stay.
TEST_F(Dn12Document, ADocumentTheEditorCannotReadIsNotOpenedInItsOwnWindow)
{
    storeDocument(QByteArray("not a document at all \x01\x02", 24));
    const QString before = storedHex();
    windows::Dn12 &shown = open();
    shown.fnKensaku(u"1227"_s, true);
    ASSERT_TRUE(shown.document().bUnreadable());
    shown.fnMenu(3, 7);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(lastMessage().contains(u"読み込めない"_s)) << lastMessage().toStdString();
    EXPECT_FALSE(shown.document().bDcEdt());
    EXPECT_EQ(storedHex(), before);
}

// The document's own save runs the record's save; when that fails the edited mark stays.
TEST_F(Dn12Document, TheDocumentsOwnSaveSavesTheRecordAndKeepsTheMarkOnFailure)
{
    windows::Dn12 &shown = openNew();
    fillPerson(shown, u"保存　八郎"_s);
    typeDocument(shown, u"文書の保存"_s);
    write(u"Create Trigger failHead Before Insert On ms個人 Begin Select Raise(Abort, 'no'); End"_s);
    shown.document().rtAct(4);
    EXPECT_EQ(lastPanel(), (std::pair{u"更新を中止しました"_s, 4}));
    EXPECT_TRUE(shown.document().bDcEdt());
    EXPECT_EQ(documentCount(), u"0"_s);

    write(u"Drop Trigger failHead"_s);
    shown.document().rtAct(4);
    EXPECT_EQ(lastPanel().first, u"更新し､再表示しました"_s);
    EXPECT_FALSE(shown.document().bDcEdt());
    EXPECT_EQ(documentCount(), u"1"_s);
}

// A remark past what its stored form holds is never stored: F8 and the remark's own save say why
// once the save is rolled back, never "更新しました", and keep the remark on screen as typed; F5
// opens no window on it. The bound is lowered so that the picture past it is small.
TEST_F(Dn12Document, ARemarkPastItsStoredFormsBoundIsRefusedSaidAndKept)
{
    storeDocument(fixture(u"styles.doc"_s));
    const QString before = storedHex();
    windows::Dn12 &shown = open();
    shown.fnKensaku(u"1227"_s, true);
    typeDocument(shown, u"備考の本文"_s);
    constexpr qint64 bound = 64 * 1024;
    const QString picture = testing_support::paddedPicture(data.path(u"scan.png"_s), bound);
    ASSERT_NE(shown.document().control()->insertPictureInline(picture, -1, 100, 100), 0);
    const platform::wordfile::ScopedSizeBounds lowered(testing_support::loweredBounds(bound));
    const std::pair<const char *, std::function<void()>> saves[] = {
        {"F8", [&] { save(shown); }},
        {"the remark's own save", [&] { shown.document().rtAct(4); }},
    };
    for (const auto &[name, saveNow] : saves) {
        SCOPED_TRACE(name);
        saveNow();
        EXPECT_TRUE(lastMessage().contains(u"文書を保存できません"_s)) << lastMessage().toStdString();
        EXPECT_TRUE(lastMessage().contains(u"for its pictures"_s)) << lastMessage().toStdString();
        EXPECT_EQ(lastPanel(), (std::pair{u"更新を中止しました"_s, 4}));
        EXPECT_EQ(storedHex(), before);
        EXPECT_TRUE(shown.document().bDcEdt());
        EXPECT_TRUE(shown.document().control()->text().contains(u"備考の本文"_s));
    }
    shown.fnMenu(3, 7);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(lastMessage().contains(u"文書を保存できません"_s)) << lastMessage().toStdString();
    EXPECT_TRUE(shown.document().control()->text().contains(u"備考の本文"_s));
}

// Only a link opens, through the desktop, which refuses a program; tags and tooltips open nothing.
TEST_F(Dn12Document, OnlyLinksOpenAndNoProgramRuns)
{
    windows::Dn12 &shown = open();
    testing_support::UrlRecorder desktop;
    const QString program = data.path(u"run-me.sh"_s);
    QFile runnable(program);
    ASSERT_TRUE(runnable.open(QIODevice::WriteOnly));
    runnable.write("#!/bin/sh\ntouch \"$0.ran\"\n");
    runnable.close();
    runnable.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    struct Case {
        QString type;
        QString target;
        int opened;
    };
    const Case cases[] = {
        {u"LK"_s, u"https://example.com/a?b='c'"_s, 1},
        {u"LK"_s, QString(), 0},
        {u"TG"_s, u"https://example.com/tag"_s, 0},
        {u"TP"_s, u"https://example.com/tip"_s, 0},
        {u"LK"_s, program, 0},
        {u"LK"_s, u"file://"_s + program, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        desktop.opened.clear();
        QString type = c.type, caption = u"表示"_s, target = c.target;
        emit shown.document().eClckLink(type, caption, target);
        EXPECT_EQ(desktop.opened.size(), c.opened);
    }
    EXPECT_FALSE(QFile::exists(program + u".ran"_s));
}

// A document converted by LibreOffice to PDF shows the text that was stored.
TEST_F(Dn12Document, AStoredDocumentOpensInLibreOffice)
{
    if (QStandardPaths::findExecutable(u"soffice"_s).isEmpty() || QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    windows::Dn12 &shown = openNew();
    fillPerson(shown, u"外部　九郎"_s);
    typeDocument(shown, u"会議メモ O'Hara ? ∥ 髙橋"_s);
    save(shown);
    const QString doc = data.path(u"stored.doc"_s);
    {
        QProcess dump;
        dump.start(u"sqlite3"_s, {data.path(u"Dbs/Zelta.mdb"_s),
                                  u"Select writefile('"_s + doc + u"', ob備考) From rt備考 R, ms個人 K Where R.no備考=K.no備考 "
                                                               "And K.sz個人 Collate Binary='外部　九郎'"_s});
        ASSERT_TRUE(dump.waitForFinished(testing_support::waitCeilingMs()));
    }
    const QString profile = data.path(u"lo-profile"_s);
    QProcess convert;
    convert.setWorkingDirectory(data.path(QString()));
    convert.start(u"soffice"_s, {u"-env:UserInstallation=file://"_s + profile, u"--headless"_s, u"--convert-to"_s,
                                 u"pdf"_s, u"--outdir"_s, data.path(QString()), doc});
    ASSERT_TRUE(convert.waitForFinished(2 * testing_support::waitCeilingMs()));
    QProcess text;
    text.start(u"pdftotext"_s, {data.path(u"stored.pdf"_s), u"-"_s});
    ASSERT_TRUE(text.waitForFinished(testing_support::waitCeilingMs()));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(u"会議メモ O'Hara ? ∥ 髙橋"_s));
}

}  // namespace
}  // namespace dn12test
