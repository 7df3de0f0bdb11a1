// The editing commands that are not about pictures or objects: new document, paste, reformat,
// character indent, format copy and paste, the table commands, a file inserted as text and the
// start-up options.
#include "documents/editor/uTxm.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "documents/editor/Blanks.h"
#include "documents/editor/ColourValues.h"
#include "documents/editor/DocumentPaths.h"
#include "documents/editor/Frmt.h"
#include "documents/editor/InternalUpdate.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTypes.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QInputDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QShortcut>
#include <QToolButton>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace platform::richtext;

namespace documents {

namespace {

// One full-width character of the body size, in twips per point.
constexpr int kTwipsPerPoint = 20;

// Only the plain space counts as a blank here; tabs and full-width blanks do not match, so
// txTrimEnd keeps them.
bool isBlankOrBreak(QChar c)
{
    return c == u' ' || c == QChar(kParagraphEnd) || c == QChar(kLineBreak);
}

}  // namespace

// Returns false in one case only: a save was wanted and the document is still marked as edited
// afterwards. The text, title and current file name are then untouched, so a caller must stop on
// false.
bool uTxm::txNewDoc(int iMd)
{
    if (m_bDcEdt) {
        // With a negative m_iTy the edits are dropped without a question or a save.
        if (m_iTy >= 0) {
            // m_sUdtChk decides: 上書 saves without asking, 確認 asks first, and any other value
            // discards the edits. txStartOpt is where the word is changed.
            bool save = m_sUdtChk == u"上書"_s;
            if (m_sUdtChk == u"確認"_s) {
                bool refused = false;
                Sys::syMsgBox(u"問合:現在の文書を保存しますか"_s, &refused);
                save = !refused;
            }
            if (save) {
                rtAct(4);
                m_bInUpd = true;
                // The save said why it did not happen; the edits are not thrown away after it.
                if (m_bDcEdt)
                    return false;
            }
        }
        setModified(false);
    }
    // m_iTfNo holds the id of the text frame the caret is in, and 0 outside frames. Inside a frame
    // the text is not cleared.
    if (iMd == 1 && m_iTfNo == 0) {
        m_txt->clear();
        if (m_bShwTt)
            m_txTitle->clear();
    }
    txLayout();
    m_txt->show();
    m_sCurFL.clear();
    txLdIni(iMd);
    return true;
}

// The paste menu names its keys, but it lives in the companion form and is shown only as a popup:
// the view answers them itself. Ctrl+V stays with the control, whose own paste is that entry's job.
void uTxm::connectPasteKeys()
{
    // The words are the kinds txPaste tells apart; rtAct receives them as the argument of job 15,
    // the same job the Paste tool button uses.
    const std::pair<QKeySequence, QString> keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_B), u"PIC"_s},
                                                     {QKeySequence(Qt::CTRL | Qt::Key_T), u"TXT"_s}};
    for (const auto &[key, word] : keys) {
        // The shortcut answers while the focus is in this view or one of its children, and the
        // view owns it as its parent.
        auto *shortcut = new QShortcut(key, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        // The word is captured by value: the key table is a local array and is gone by the time a
        // key is pressed.
        connect(shortcut, &QShortcut::activated, this, [this, word] {
            if (!txBusy())
                rtAct(15, core::Variant(word));
        });
    }
}

// The target follows the focus. Without focus inside this view nothing is pasted, and the title
// box takes plain text whatever kind was asked for.
void uTxm::txPaste(const QString &sKnd)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return;
    if (focus == m_txTitle) {
        m_txTitle->insert(QApplication::clipboard()->text());
        return;
    }
    // Pasted material never lands in a heading's format.
    int style = 3;
    // txStyNo answers 0 to 2 for a heading and 3 to 5 for body text, so a result below 3 means the
    // caret stands in a heading.
    txStyNo(style);
    if (style < 3)
        txSetStyle(3, std::nullopt, true);
    if (sKnd == u"TXT"_s) {
        QString text = trimBlanks(QApplication::clipboard()->text());
        // Line ends of every platform become line breaks inside the paragraph.
        text.replace(u"\r\n"_s, QString(QChar(kLineBreak)));
        // The two-character line end has to be replaced before the single ones. "a\r\nb" then
        // gives one line break; in the other order it would give two.
        text.replace(u'\n', QChar(kLineBreak));
        text.replace(u'\r', QChar(kLineBreak));
        {
            // The block ends before txChanged is called, because txChanged returns at once while
            // the view is busy and the document would stay unmarked.
            InternalUpdate update(*this);
            m_txt->setFocus();
            m_txt->setSelText(text);
        }
        txChanged();
    } else if (sKnd == u"OBJ"_s) {
        {
            InternalUpdate update(*this);
            m_txt->setFocus();
            m_txt->clipboard(3);
        }
        setModified(true);
        txBarState();
    } else if (sKnd == u"PIC"_s) {
        // Linux clipboards carry neither the link format nor metafiles: image data only.
        const QMimeData *mime = QApplication::clipboard()->mimeData();
        if (mime && mime->hasImage())
            txPicClip(false);
    }
}

// Plain paragraphs of the same paragraph format on both sides of a break become one paragraph
// with a line break; on a selection the format is not compared.
void uTxm::txJoinPara(bool selectionOnly)
{
    // Both helpers move the caret to read the format there, so the selection is lost and has to be
    // put back by whoever still needs it.
    const auto plainAt = [this](int position) {
        m_txt->setSelStart(position);
        m_txt->setSelLength(0);
        return txIsBody();
    };
    struct Format {
        int indent, align, right, first;
        bool operator==(const Format &) const = default;
    };
    // The values must follow the member order of Format: identifier 77 goes into right and 76 into
    // first.
    const auto formatAt = [this](int position) {
        m_txt->setSelStart(position);
        m_txt->setSelLength(0);
        return Format{m_txt->indent(75), m_txt->alignment(), m_txt->indent(77), m_txt->indent(76)};
    };
    // The control is hidden while the caret hops from break to break and shown again at the end.
    // There is no early return in between, which would leave it hidden.
    m_txt->hide();
    if (selectionOnly) {
        const int start = m_txt->selStart();
        const int length = m_txt->selLength();
        const QString selected = m_txt->selText();
        m_txt->setSelLength(0);
        for (qsizetype c = 1; c <= selected.size(); ++c) {
            if (selected[c - 1] != QChar(kParagraphEnd))
                continue;
            // c counts from 1, so d is the position just behind the break. With start 10 and a
            // break as the fifth selected character, d is 15: the break sits at 14, and the
            // formats are read at 14 and 16.
            const int d = start + int(c);
            if (d >= 3 && plainAt(d - 1) && plainAt(d + 1))
                replaceChar(d - 1, QChar(kLineBreak));
        }
        // Each replacement swaps one character for one, so the saved start and length still cover
        // the same text.
        m_txt->setSelStart(start);
        m_txt->setSelLength(length);
    } else {
        // One copy of the text serves the whole loop, since a swapped break does not shift the
        // characters behind it.
        const QString text = m_txt->text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != QChar(kParagraphEnd))
                continue;
            // A break with fewer than two characters behind it is left alone, so the paragraph end
            // that closes the text survives.
            if (text.size() - i - 1 < 2)
                break;
            const int a = int(i) + 1;
            // A break among the first two characters is not joined either: index 1 gives a = 2,
            // index 2 gives a = 3 and is the first one examined.
            if (a < 3)
                continue;
            if (plainAt(a - 1) && plainAt(a + 1) && formatAt(a - 1) == formatAt(a + 1))
                replaceChar(a - 1, QChar(kLineBreak));
        }
    }
    m_txt->show();
}

// Blanks and empty paragraphs at the end go, and so do blanks before each break.
void uTxm::txTrimEnd()
{
    // Works in two passes: first the tail is shortened one character at a time, then the spaces
    // before paragraph ends and line breaks are removed. The caret ends at the start of the text.
    m_txt->hide();
    for (;;) {
        const QString text = m_txt->text();
        const int length = int(text.size());
        // Two blanks or breaks must stand at the end before one is deleted, so one always remains:
        // "abc" with three paragraph ends keeps one. The length test also guards the index length
        // - 2.
        if (length < 2 || !isBlankOrBreak(text[length - 1]) || !isBlankOrBreak(text[length - 2]))
            break;
        // The paragraph format is read before the deletion and written back after it, because
        // removing a paragraph end can give the remaining text the format of the removed
        // paragraph.
        m_txt->setSelStart(length - 2);
        m_txt->setSelLength(0);
        const int indent = m_txt->indent(75);
        int further[4];
        for (int k = 0; k < 4; ++k)
            further[k] = m_txt->indent(Frmt::kPrgIdentifiers[k]);
        m_txt->setSelStart(length - 1);
        m_txt->setSelLength(1);
        m_txt->setSelText(QString());
        // If the control did not give up the character, the loop would find the same tail for
        // ever; it stops here instead.
        if (int(m_txt->text().size()) >= length)
            break;
        m_txt->setIndent(75, indent);
        // The first two values are written back even when they are 0; the last two only when they
        // were set.
        for (int k = 0; k < 4; ++k)
            if (k < 2 || further[k] != 0)
                m_txt->setIndent(Frmt::kPrgIdentifiers[k], further[k]);
    }
    for (const QChar mark : {QChar(kParagraphEnd), QChar(kLineBreak)}) {
        QString text = m_txt->text();
        for (int i = 1; i < int(text.size()); ++i) {
            if (text[i] != mark)
                continue;
            // The copy is shortened together with the control, so i stays on the break. In "ab  "
            // plus a break at 4, the spaces at 3 and 2 go and the break ends at 2.
            while (i > 0 && text[i - 1] == u' ') {
                m_txt->setSelStart(i - 1);
                m_txt->setSelLength(1);
                m_txt->setSelText(QString());
                text.remove(i - 1, 1);
                --i;
            }
        }
    }
    m_txt->setSelStart(0);
    m_txt->setSelLength(0);
    m_txt->show();
}

// Whole-document clean-up: breaks are joined first, so the trimming that follows sees the final
// mixture of line breaks and paragraph ends. The selection is lost.
void uTxm::txReformat()
{
    m_txt->setSelLength(0);
    txJoinPara(false);
    txTrimEnd();
    txFdColor();
    // The caret stands at the start, where the control puts it.
    m_txt->setSelStart(0);
    m_txt->setSelLength(0);
}

// bOk becomes true only when the indent has really been set; each refusal and a cancelled question
// leave it false.
void uTxm::txIndent(const core::Variant &vArg, bool &bOk)
{
    bOk = false;
    const double bodySize = Frmt::preset(Frmt::Body).fontSize;
    // Larger type than the body together with a left indent is taken as a heading, whose indent is
    // not changed here.
    if (m_txt->fontSize() > bodySize && m_txt->indent(75) > 0) {
        Sys::syMsgBox(u"見出し部には、設定できません (Htmではｽﾀｲﾙｼｰﾄで設定します)"_s);
        return;
    }
    QString selected = m_txt->selText();
    if (selected.isEmpty()) {
        Sys::syMsgBox(u"範囲が指定されていません"_s);
        return;
    }
    // A paragraph end at either edge of the selection does not make it span several paragraphs, so
    // it is dropped from this copy before the test.
    if (selected.startsWith(QChar(kParagraphEnd)))
        selected.remove(0, 1);
    if (selected.endsWith(QChar(kParagraphEnd)))
        selected.chop(1);
    // With m_iTy of 2 or more a break inside the selection is refused. Below that the paragraphs
    // are joined first, though txJoinPara leaves breaks that touch non-body text.
    if (selected.contains(QChar(kParagraphEnd))) {
        if (m_iTy >= 2) {
            Sys::syMsgBox(u"複数の段落にまたがっています"_s);
            return;
        }
        txJoinPara(true);
    }
    // The width of one character in twips. With a 12-point body it is 240, so an indent of 480 is
    // offered as 2 in the question and the answer 3 sets 720.
    const double character = bodySize * kTwipsPerPoint;
    double indent = m_txt->indent(75) + character;
    // An argument of 1 asks for the number of characters. With none, or another value, the indent
    // grows by one character from where it is.
    if (core::Variant(vArg).isEmpty() ? false : core::Val(vArg) == 1) {
        const std::optional<QString> answer =
            askIndent(u"左ｲﾝﾃﾞﾝﾄの文字数を指定して下さい"_s, u"字下げ(字上げ)"_s,
                      QString::number(character > 0 ? m_txt->indent(75) / character : 0));
        if (!answer)
            return;
        bool number = false;
        const double characters = answer->trimmed().toDouble(&number);
        if (!number)
            return;
        indent = characters * character;
    }
    m_txt->hide();
    bool atBreak = false;
    txParaSel(true, atBreak);
    m_txt->setIndent(75, int(std::nearbyint(indent)));
    m_txt->show();
    bOk = true;
}

// A cancelled dialog gives no value, which differs from an empty text; txIndent sets no indent in
// either case, since an empty text is not a number.
std::optional<QString> uTxm::askIndent(const QString &prompt, const QString &title, const QString &value)
{
    QInputDialog dialog(this);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

// The format store is the format-paste button itself: its properties hold the colours and font.
void uTxm::txFmtPaint(int iMd)
{
    // Modes 0 and 1 fill the store and mode 2 applies it. Mode 0 takes the font from the body
    // preset but still reads the colours from the text.
    if (iMd == 0 || iMd == 1) {
        // The format is read from a single character at the selection start, so a selection with
        // mixed formats has no say. That character stays selected.
        m_txt->setSelLength(1);
        m_cmTfm->setProperty("foreColor", m_txt->foreColor());
        m_cmTfm->setProperty("backColor", m_txt->backColor());
        QFont font;
        if (iMd == 0) {
            const Frmt::FmtRec &body = Frmt::preset(Frmt::Body);
            font.setFamily(body.fontName);
            font.setPointSizeF(body.fontSize);
            font.setBold(Frmt::field(body, Frmt::iBold) == 1);
        } else {
            font.setFamily(m_txt->fontName());
            font.setPointSize(int(std::lround(m_txt->fontSize())));
            font.setBold(m_txt->bold() != 0);
            font.setItalic(m_txt->italic() != 0);
            font.setUnderline(m_txt->underline() != 0);
            font.setStrikeOut(m_txt->strikethrough() != 0);
        }
        m_cmTfm->setProperty("textFont", font);
    } else if (iMd == 2) {
        const QFont font = m_cmTfm->property("textFont").value<QFont>();
        m_txt->setForeColor(m_cmTfm->property("foreColor").toInt());
        const int back = m_cmTfm->property("backColor").toInt();
        // A copied white stays out of table cells, which keep their shading.
        if (!(m_txt->tableAtCaret() != 0 && back == kWhite))
            m_txt->setBackColor(back);
        m_txt->setFontName(font.family());
        m_txt->setFontSize(font.pointSizeF());
        m_txt->setBold(font.bold() ? 1 : 0);
        m_txt->setItalic(font.italic() ? 1 : 0);
        m_txt->setUnderline(font.underline() ? 1 : 0);
        m_txt->setStrikethrough(font.strikeOut() ? 1 : 0);
    }
    m_txt->setFocus();
}

// 左 and 上 pass 1, 右 and 下 pass 2. A new table is handed to m_sbTxm and reported as true whatever
// comes of it; an unknown word gives false.
bool uTxm::txTblIns(const QString &sWh)
{
    if (sWh == u"表"_s) {
        m_sbTxm->Act(u"TB"_s, QString());
        return true;
    }
    if (sWh == u"左"_s || sWh == u"右"_s)
        return m_txt->insertColumns(sWh == u"左"_s ? 1 : 2);
    if (sWh == u"上"_s || sWh == u"下"_s)
        return m_txt->insertRows(sWh == u"上"_s ? 1 : 2);
    return false;
}

bool uTxm::txTblSplit(const QString &sWh)
{
    if (sWh == u"上"_s || sWh == u"下"_s)
        return m_txt->splitTable(sWh == u"上"_s ? 1 : 2);
    return false;
}

bool uTxm::txTblDel(const QString &sWh)
{
    if (sWh == u"表"_s) {
        // Selecting from the first cell to the last makes the row deletion take the whole table.
        txTblSel(sWh);
        return m_txt->deleteRows();
    }
    if (sWh == u"列"_s)
        return m_txt->deleteColumns();
    if (sWh == u"行"_s)
        return m_txt->deleteRows();
    return false;
}

// Rows and columns count from 1. Outside a table, or for a word not listed here, the selection
// stays as it was.
void uTxm::txTblSel(const QString &sWh)
{
    const int table = m_txt->tableAtCaret();
    if (table == 0)
        return;
    const auto span = [this, table](int firstRow, int firstColumn, int lastRow, int lastColumn) {
        // cellStart counts from 1 and the selection from 0. For a single cell starting at 11 with
        // four characters, start is 10 and reach 15: five positions, the text and one more behind
        // it.
        const int start = m_txt->cellStart(table, firstRow, firstColumn) - 1;
        const int reach = m_txt->cellStart(table, lastRow, lastColumn) +
                          int(m_txt->cellText(table, lastRow, lastColumn).size());
        m_txt->setSelStart(start);
        m_txt->setSelLength(reach - start);
    };
    const int rows = m_txt->rowCount(table);
    const int columns = m_txt->columnCount(table);
    if (sWh == u"表"_s) {
        span(1, 1, rows, columns);
    } else if (sWh == u"行"_s) {
        const int row = m_txt->caretRow();
        span(row, 1, row, columns);
    } else if (sWh == u"ｾﾙ"_s) {
        const int row = m_txt->caretRow();
        const int column = m_txt->caretColumn();
        m_txt->setSelStart(m_txt->cellStart(table, row, column) - 1);
        m_txt->setSelLength(int(m_txt->cellText(table, row, column).size()) + 1);
    }
}

// The file is read completely before the document is touched, so a refused or unreadable file
// changes no text. bOk is true only after the insertion.
void uTxm::txInsText(bool &bOk)
{
    txIME(false);
    bOk = false;
    const QString path = askTextFile();
    if (path.isEmpty())
        return;
    const QString refusal = u"ﾌｧｲﾙ: "_s + path + u" をｲﾝﾎﾟｰﾄできません｡"_s;
    const int format = DocumentPaths::loadFormat(path);
    // Another extension is refused: the selection stays as it was.
    QString text;
    bool loaded = false;
    if (format != 0) {
        // A separate hidden control reads the file, so that any supported format can be reduced to
        // its text without its formatting reaching the document.
        TxControl reader;
        reader.hide();
        loaded = reader.loadFile(path, format, false);
        text = reader.text();
    }
    if (!loaded) {
        Sys::syMsgBox(refusal);
        return;
    }
    // The file's paragraphs become line breaks; its objects do not come as text.
    text.replace(QChar(kParagraphEnd), QChar(kLineBreak));
    text.remove(QChar(kObjectChar));
    m_txt->setSelText(text);
    bOk = true;
}

// An empty path means that nothing was chosen. The filters do not guarantee the type, as a name
// can be typed in; txInsText checks the extension through loadFormat.
QString uTxm::askTextFile()
{
    QFileDialog dialog(this, u"ﾃｷｽﾄの挿入"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({u"ﾃｽｷﾄﾌｧｲﾙ (*.txt)"_s, u"ﾜｰﾄﾞ文書 97-2003(*.doc)"_s, u"ﾜｰﾄﾞ文書 (*.docx)"_s,
                           u"ﾘｯﾁﾃｷｽﾄ (*.rtf)"_s, u"HTML Document(*.htm *.html)"_s});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void uTxm::txStartOpt()
{
    // The three options travel as one tab-separated string and come back in the same order. An
    // answer without exactly three parts leaves them unchanged.
    const QString answer = m_sbTxm->Act(u"IM"_s, QString(bStrNo ? u"1"_s : u"0"_s) + u'\t' + m_sImeMd + u'\t' + m_sUdtChk);
    const QStringList parts = answer.split(u'\t');
    if (parts.size() != 3)
        return;
    bStrNo = parts[0] == u"1"_s;
    m_sImeMd = parts[1];
    m_sUdtChk = parts[2];
}

}  // namespace documents
