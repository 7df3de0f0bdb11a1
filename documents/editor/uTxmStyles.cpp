// The paragraph styles: applying a preset to the selection or the caret, with the paragraph
// normalisation that makes a heading one line of its own and joins body paragraphs.
#include "documents/editor/uTxm.h"

#include "core/Messages.h"
#include "core/Sys.h"
#include "documents/editor/ColourValues.h"
#include "documents/editor/Frmt.h"
#include "documents/editor/InternalUpdate.h"
#include "documents/editor/StoryEdit.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxFormatChange.h"
#include "platform/richtext/TxStoryText.h"
#include "platform/richtext/TxTypes.h"

#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;
using namespace platform::richtext;

namespace documents {

namespace {

// A page break counts as the end of a line here, just as a paragraph end or a line break does, so
// the searches in txLinePara stop at it and txParaSel accepts it in front of a heading.
bool isBreak(QChar c)
{
    return c == QChar(kParagraphEnd) || c == QChar(kLineBreak) || c == QChar(kPageBreak);
}

}  // namespace

// Only builds the change; txSetStyle applies it to whatever is selected. Presets from Body upwards
// get fixed alignment and frame values instead of their own, which clears what an earlier heading
// left on the paragraph.
TxFormatChange uTxm::styleParagraph(int t, bool spacing)
{
    const Frmt::FmtRec &rec = Frmt::preset(t);
    const bool heading = t < Frmt::Body;
    TxFormatChange change;
    change.noList()
        .alignment(heading ? Frmt::field(rec, Frmt::iAlign) : 0)
        .frameValue(17, heading ? Frmt::field(rec, Frmt::iFrm1) : 0)
        .frameValue(18, heading ? Frmt::field(rec, Frmt::iFrm2) : 0)
        .frameValue(19, heading ? Frmt::field(rec, Frmt::iFrm3) : Frmt::kNoFrame);
    // Without spacing, the paragraph keeps its own indents and line distance; the list, alignment
    // and frame settings above are still part of the change.
    if (spacing) {
        change.indent(75, Frmt::field(rec, Frmt::iIndL));
        // Relies on the four fields from iPrg1 following one another in the same order as
        // kPrgIdentifiers.
        for (int i = 0; i < 4; ++i)
            change.indent(Frmt::kPrgIdentifiers[i], Frmt::field(rec, Frmt::Field(Frmt::iPrg1 + i)));
        // Points become twips, 20 to the point, times the line factor: a 10.5 point font with
        // gLnSp at 1.5 gives 315.
        change.charAttribute47(0).lineSpacing(int(std::lround(rec.fontSize * 20 * Sys::gLnSp)));
    }
    return change;
}

// iSty must be 0 to 8, as txSetStyle checks beforehand: styles from 6 borrow the Body font, and
// iSty - 6 then indexes the three looks directly.
void uTxm::addStyleCharacters(TxFormatChange &change, int iSty)
{
    const Frmt::FmtRec &rec = Frmt::preset(iSty >= 6 ? Frmt::Body : iSty);
    change.fontName(rec.fontName).fontSize(rec.fontSize);
    if (iSty <= Frmt::Supplement) {
        change.foreColor(rec.foreColor).bold(Frmt::field(rec, Frmt::iBold)).backColor(rec.backColor).underline(0);
        return;
    }
    // Styles 6, 7 and 8 take the look of a link, a tag and a tooltip.
    static constexpr int kLook[] = {Frmt::kLinkColour, Frmt::kTagColour, Frmt::kTipColour};
    change.foreColor(kLook[iSty - 6]).backColor(kWhite).bold(0).underline(1);
}

// One character of the story text, without building the whole text.
QChar uTxm::charAt(int position) const
{
    const QTextDocument &story = *m_txt->currentStory();
    // The end itself is a permitted question and gives a null character, so txSetStyle can ask
    // about a caret standing behind the last character.
    if (position < 0 || position >= storyEnd(story))
        return {};
    return toStoryChars(QString(story.characterAt(position))).at(0);
}

int uTxm::textLength() const
{
    return storyEnd(*m_txt->currentStory());
}

// The text keeps its length, so positions a caller has already worked out stay valid. The
// selection does not survive, which is why txParaSel and txLinePara set it again afterwards.
void uTxm::replaceChar(int position, QChar with)
{
    m_txt->setSelStart(position);
    m_txt->setSelLength(1);
    m_txt->setSelText(QString(with));
}

// Everything from position onwards moves up by one, so a caller holding later positions has to
// shift them, as txLinePara does with a and b.
void uTxm::insertAt(int position, QChar what)
{
    m_txt->setSelStart(position);
    m_txt->setSelLength(0);
    m_txt->setSelText(QString(what));
}

void uTxm::txSetStyle(int iSty, std::optional<int> nCol, bool bQuiet)
{
    InternalUpdate update(*this);
    const int start = m_txt->selStart();
    const int length = m_txt->selLength();
    const int t = iSty >= 6 ? Frmt::Body : iSty;
    bool refused = iSty < 0 || iSty > 8;
    // Only headings can be refused here. Styles 6 to 8 have already been mapped to Body in t, so
    // they pass even inside a list.
    if (!refused && t < Frmt::Body) {
        if (m_iTy < 1) {
            refused = true;
        } else if (m_txt->listKind() != 1) {
            refused = true;
            if (!bQuiet)
                Sys::syMsgBox(u"ﾘｽﾄを含む範囲に対しては､見出しのｽﾀｲﾙは設定できません"_s);
        }
    }
    if (!refused) {
        m_txt->setUpdatesEnabled(false);
        // A quiet call leaves out the normalisation, so it changes formats but no characters of
        // the text.
        if (!bQuiet) {
            bool notParagraphStart = false;
            txParaSel(t < Frmt::Body, notParagraphStart);
            if (t < Frmt::Body) {
                const int at = m_txt->selStart();
                const QChar c = charAt(at);
                // A caret on an empty line or at the end of the text, where a paragraph already
                // starts, has no line to cut out, so txLinePara is left out.
                if (notParagraphStart ||
                    (c != QChar(kParagraphEnd) && c != QChar(kLineBreak) && at < textLength()))
                    txLinePara();
            }
        }
        const int column = nCol ? *nCol : m_txt->caretPlace(false).column;
        // Held in an optional so that reset() can end it before the caller's selection is put
        // back, not at the end of the block.
        std::optional<StoryEdit> edit(std::in_place, *m_txt);
        // The paragraph settings stop at a selected paragraph end: the paragraph after it keeps its own.
        const int styledStart = m_txt->selStart();
        const int styledLength = m_txt->selLength();
        // With "abc" and its paragraph end selected, the paragraph settings go to 3 characters and
        // the character settings below to all 4. A lone paragraph end stays selected, as
        // shortening it would leave nothing selected.
        if (styledLength > 1 && charAt(styledStart + styledLength - 1) == QChar(kParagraphEnd))
            m_txt->setSelLength(styledLength - 1);
        // A quiet style in the middle of a line changes only the characters.
        m_txt->applyFormat(styleParagraph(t, (!bQuiet || column == 0) && t <= Frmt::Body));
        m_txt->setSelStart(styledStart);
        m_txt->setSelLength(styledLength);
        // With nothing selected the settings become the format typed next at the caret.
        TxFormatChange characters;
        addStyleCharacters(characters, iSty);
        m_txt->applyFormat(characters);
        if (m_txt->selLength() > 0 && iSty <= Frmt::Supplement)
            txFdColor(m_txt->selStart(), m_txt->selLength());
        // Holds the mapped style, so 6, 7 and 8 are remembered as Body.
        m_iCurSty = t;
        edit.reset();
        m_txt->setSelStart(start);
        m_txt->setSelLength(length);
        m_txt->setUpdatesEnabled(true);
    }
    // A refused style also comes through here, so the focus returns to the text and txStsSty runs
    // whether or not anything changed.
    m_txt->setFocus();
    m_bInUpd = false;
    txStsSty();
}

// bBreak is only ever set to true, so the caller must pass it in as false. It reports a heading
// selection that starts in the middle of a line, which txSetStyle then hands to txLinePara.
void uTxm::txParaSel(bool bHead, bool &bBreak)
{
    const QString text = m_txt->text();
    if (text.isEmpty())
        return;
    const int start = m_txt->selStart();
    const int length = m_txt->selLength();
    const auto restore = [&] {
        m_txt->setSelStart(start);
        m_txt->setSelLength(length);
    };
    if (bHead) {
        // The start of the text counts as following a paragraph end, and below, its end counts as
        // a line break, so both edges run through the same cases as inner lines.
        const QChar before = start == 0 ? QChar(kParagraphEnd) : text[start - 1];
        // With nothing selected this is the character in front of the caret, and -1 at the start
        // of the text, which gives a null character.
        const int lastAt = length > 0 ? start + length - 1 : start - 1;
        const QChar last = lastAt >= 0 ? text[lastAt] : QChar();
        const int afterAt = start + length;
        const QChar after = afterAt >= text.size() ? QChar(kLineBreak) : text[afterAt];
        if (before == QChar(kLineBreak)) {
            replaceChar(start - 1, QChar(kParagraphEnd));
        } else if (!isBreak(before)) {
            bBreak = true;
        } else if (last != QChar(kParagraphEnd) && last != QChar(kLineBreak)) {
            // For "ab", line break, "cd" with "ab" selected, the break at 2 becomes a paragraph
            // end and "ab" a paragraph of its own. At the end of the text there is nothing to
            // replace, so one is added.
            if (after == QChar(kLineBreak)) {
                if (afterAt >= text.size())
                    insertAt(int(text.size()), QChar(kParagraphEnd));
                else
                    replaceChar(afterAt, QChar(kParagraphEnd));
            } else if (after != QChar(kParagraphEnd) && start == 0 && length == text.size()) {
                insertAt(int(text.size()), QChar(kParagraphEnd));
            }
        } else if (last == QChar(kLineBreak)) {
            replaceChar(lastAt, QChar(kParagraphEnd));
        }
        restore();
    }
    // Paragraph ends inside the selection become line breaks, except in lists.
    for (int i = start; i < start + length - 1; ++i) {
        // The last selected character is not visited, so the final paragraph end stays: "a" and
        // "b", each with its paragraph end, become one paragraph of two lines.
        if (charAt(i) != QChar(kParagraphEnd))
            continue;
        // listKind() answers for the selection, so the caret has to stand at the paragraph end
        // being judged.
        m_txt->setSelStart(i);
        m_txt->setSelLength(0);
        if (m_txt->listKind() != 1)
            continue;
        replaceChar(i, QChar(kLineBreak));
    }
    restore();
}

// Cuts the caret's line out as a paragraph and selects it with its end. In "one", "two", "three"
// parted by line breaks, a caret at 5 gives b = 3 and a = 7; both become paragraph ends, and 4
// characters from position 4 are selected.
void uTxm::txLinePara()
{
    QString text = m_txt->text();
    int a = std::min(m_txt->selStart(), int(text.size()));
    // A page break needs a paragraph end in front of it.
    const auto endBeforePageBreak = [&](int at) {
        // The result is true only when a character was inserted, because only then has the page
        // break moved up by one.
        const QChar in_front = charAt(at - 1);
        if (in_front == QChar(kParagraphEnd))
            return false;
        if (in_front == QChar(kLineBreak)) {
            replaceChar(at - 1, QChar(kParagraphEnd));
            return false;
        }
        insertAt(at, QChar(kParagraphEnd));
        return true;
    };
    // Stays -1 when no break is found in front, so that b + 1 selects from the start of the text.
    int b = -1;
    for (int i = a - 1; i >= 1; --i)
        if (isBreak(text[i])) {
            b = i;
            break;
        }
    if (b >= 0) {
        if (text[b] == QChar(kLineBreak)) {
            replaceChar(b, QChar(kParagraphEnd));
        } else if (text[b] == QChar(kPageBreak) && endBeforePageBreak(b)) {
            ++b;
            ++a;
        }
    }
    // Read again because the step above may have replaced or inserted a character; the search
    // below needs current positions.
    text = m_txt->text();
    if (a >= text.size()) {
        insertAt(int(text.size()), QChar(kParagraphEnd));
    } else {
        int found = -1;
        for (int i = std::max(a, 1); i < text.size(); ++i)
            if (isBreak(text[i])) {
                found = i;
                break;
            }
        if (found < 0) {
            insertAt(int(text.size()), QChar(kParagraphEnd));
            // text is still the copy from before the insertion, so its size is the position of the
            // new paragraph end.
            a = int(text.size());
        } else {
            a = found;
            if (text[found] == QChar(kLineBreak))
                replaceChar(found, QChar(kParagraphEnd));
            else if (text[found] == QChar(kPageBreak))
                endBeforePageBreak(found);
        }
    }
    m_txt->setSelStart(b + 1);
    m_txt->setSelLength(a - b);
}

}  // namespace documents
