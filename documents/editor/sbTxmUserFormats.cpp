// The user-formats frame: the eight program-wide presets edited on live samples (the six style
// words, a header and a footer) through the control's own font and paragraph dialogs, read back
// from the samples on OK and stored in TX_FORMAT.
#include "documents/editor/sbTxm.h"

#include "core/Messages.h"
#include "documents/editor/ColourValues.h"
#include "documents/editor/Frmt.h"
#include "platform/richtext/TxControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using platform::richtext::TxControl;

namespace documents {

namespace {

// The stops become line feeds in the sample and blanks in the word list, which gives four
// paragraphs but six words: the three headings stand alone, while body, emphasis and supplement
// share the last paragraph.
const QString kSampleText = u"見出１.見出２.見出３.本文 強調 補足"_s;
constexpr int kSampleWordCount = 6;

// Alignment values against the entries of the header and footer lists.
constexpr int kAlignOfEntry[] = {0, 2, 1};

// Turns an alignment value back into its list entry: value 2 stands at entry 1, centred. A value
// not in the table gives -1, which clears the list's selection in fnUsLoad.
int entryOfAlign(int align)
{
    for (int entry = 0; entry < 3; ++entry)
        if (kAlignOfEntry[entry] == align)
            return entry;
    return -1;
}

std::int16_t &value(Frmt::FmtRec &rec, Frmt::Field f)
{
    return rec.values[std::size_t(f)];
}

TxControl *sampleControl(const QString &name, QSize size)
{
    auto *sample = new TxControl;
    sample->setObjectName(name);
    sample->setFixedSize(size);
    return sample;
}

}  // namespace

void sbTxm::buildUserFormatFrame()
{
    UserFormatFrame &f = m_frUS;
    f.frame = new QWidget;
    f.frame->setObjectName(u"frUS"_s);
    auto *grid = new QGridLayout(f.frame);
    grid->setContentsMargins(6, 6, 6, 6);
    f.tTxt = sampleControl(u"tTxt"_s, QSize(220, 150));
    grid->addWidget(f.tTxt, 0, 0, 6, 1);
    const char16_t *labels[] = {u"見出1", u"見出2", u"見出3", u"本文", u"強調", u"補足"};
    for (int i = 0; i < kSampleWordCount; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf16(labels[i])), i, 1);
        f.cmFont[std::size_t(i)] = new QPushButton(u"ﾌｫﾝﾄ"_s);
        f.cmFont[std::size_t(i)]->setObjectName(u"cmFont"_s + QString::number(i));
        grid->addWidget(f.cmFont[std::size_t(i)], i, 2);
        // The index is captured by value because the loop is over by the time of the click. The
        // dialog works on the selection, so the word is selected first.
        connect(f.cmFont[std::size_t(i)], &QPushButton::clicked, this, [this, i] {
            fnSlcSmp(i);
            m_frUS.tTxt->fontDialog();
            m_frUS.tTxt->setSelLength(1);
        });
        // Words 3 to 5 share one paragraph, so the body's button stands for it and the last two
        // rows get none.
        if (i > 3)
            continue;
        f.cmPrg[std::size_t(i)] = new QPushButton(u"段落"_s);
        f.cmPrg[std::size_t(i)]->setObjectName(u"cmPrg"_s + QString::number(i));
        grid->addWidget(f.cmPrg[std::size_t(i)], i, 3);
        connect(f.cmPrg[std::size_t(i)], &QPushButton::clicked, this, [this, i] {
            fnSlcSmp(i);
            m_frUS.tTxt->paragraphDialog();
            m_frUS.tTxt->setSelLength(1);
        });
    }
    const auto headFoot = [&](int row, const QString &name, TxControl *&sample, QPushButton *&font, QComboBox *&align) {
        sample = sampleControl(u"t"_s + name, QSize(220, 40));
        grid->addWidget(sample, row, 0);
        font = new QPushButton(u"ﾌｫﾝﾄ"_s);
        font->setObjectName(u"cm"_s + name);
        grid->addWidget(font, row, 2);
        align = new QComboBox;
        align->setObjectName(u"cb"_s + name);
        align->addItems({u"左寄せ"_s, u"中央合わせ"_s, u"右寄せ"_s});
        grid->addWidget(align, row, 3);
        // The slots outlive this call, so they capture a copy of the pointer rather than the
        // reference parameter.
        TxControl *target = sample;
        connect(font, &QPushButton::clicked, this, [target] {
            target->setSelStart(0);
            target->setSelLength(-1);
            target->fontDialog();
            target->setSelLength(0);
        });
        // activated comes from a user's choice alone, so fnUsLoad can set the list without
        // aligning the sample a second time.
        connect(align, &QComboBox::activated, this, [this, target](int index) { applyHeadFootAlignment(target, index); });
    };
    headFoot(6, u"Head"_s, f.tHead, f.cmHead, f.cbHead);
    headFoot(7, u"Foot"_s, f.tFoot, f.cmFoot, f.cbFoot);
    // fnSlcSmp looks its word up here by preset number, so the order must be that of the presets
    // and the list must exist before a button is used.
    m_sampleWords = QString(kSampleText).replace(u'.', u' ').split(u' ');
    f.tHead->setSelText(u"Header"_s);
    f.tFoot->setSelText(u"Footer"_s);

    f.ckLF[0] = new QCheckBox(u"最初は見出1"_s);
    f.ckLF[1] = new QCheckBox(u"本文はEnter= <br>"_s);
    f.ckLF[1]->setToolTip(u"見出し以外では、Enter入力で、ﾊﾟﾗｸﾞﾗﾌは区切らずに <br>"_s);
    grid->addWidget(f.ckLF[0], 8, 0);
    grid->addWidget(f.ckLF[1], 9, 0);
    grid->addWidget(new QLabel(u"行間隔"_s), 8, 1, Qt::AlignRight);
    f.cbLine = new QComboBox;
    f.cbLine->setObjectName(u"cbLine"_s);
    f.cbLine->setEditable(true);
    for (const char16_t *spacing : {u"1", u"1.1", u"1.2", u"1.3", u"1.4", u"1.5", u"1.6", u"1.7", u"1.8", u"1.9", u"2.0"})
        f.cbLine->addItem(QString::fromUtf16(spacing));
    grid->addWidget(f.cbLine, 8, 2);
}

void sbTxm::applyHeadFootAlignment(TxControl *sample, int listIndex)
{
    if (listIndex < 0 || listIndex > 2)
        return;
    sample->setSelStart(0);
    sample->setSelLength(-1);
    sample->setAlignment(kAlignOfEntry[listIndex]);
    sample->setSelLength(0);
}

// Selects word iSty (0 to 5) by searching the sample for it: 4 is 強調, found at position 15 with
// length 2 in the text fnUsLoad writes. Load, save and the buttons rely on this selection, because
// the control's getters and setters act on it.
void sbTxm::fnSlcSmp(int iSty)
{
    TxControl *sample = m_frUS.tTxt;
    const QString &word = m_sampleWords.at(iSty);
    sample->setSelStart(int(sample->text().indexOf(word)));
    sample->setSelLength(int(word.size()));
    sample->setFocus();
}

void sbTxm::fnUsLoad()
{
    UserFormatFrame &f = m_frUS;
    f.tTxt->setSelStart(0);
    f.tTxt->setSelLength(-1);
    f.tTxt->setSelText(QString(kSampleText).replace(u'.', QChar(10)));
    for (int i = 0; i < kSampleWordCount; ++i) {
        const Frmt::FmtRec &rec = Frmt::preset(i);
        fnSlcSmp(i);
        // Alignment and frame belong to the paragraph, so they are set for the headings, which
        // have one of their own.
        if (i <= Frmt::Heading3) {
            f.tTxt->setAlignment(Frmt::field(rec, Frmt::iAlign));
            // The numbers 17 to 19 here and 75 below must pair with the same fields in fnUsSave,
            // or a load followed by a save would move values between fields.
            f.tTxt->setFrameValue(17, Frmt::field(rec, Frmt::iFrm1));
            f.tTxt->setFrameValue(18, Frmt::field(rec, Frmt::iFrm2));
            f.tTxt->setFrameValue(19, Frmt::field(rec, Frmt::iFrm3));
        }
        f.tTxt->setIndent(75, Frmt::field(rec, Frmt::iIndL));
        for (int k = 0; k < 4; ++k)
            f.tTxt->setIndent(Frmt::kPrgIdentifiers[k], Frmt::field(rec, Frmt::Field(Frmt::iPrg1 + k)));
        // This attribute and the underline have no part in what fnUsSave reads back, so they are
        // cleared instead of taken from the preset.
        f.tTxt->setCharAttribute47(0);
        f.tTxt->setFontName(rec.fontName);
        f.tTxt->setFontSize(rec.fontSize);
        f.tTxt->setForeColor(rec.foreColor);
        f.tTxt->setBold(Frmt::field(rec, Frmt::iBold));
        f.tTxt->setBackColor(rec.backColor);
        f.tTxt->setUnderline(0);
    }
    f.tTxt->setSelLength(0);

    const auto headFoot = [](TxControl *sample, QComboBox *list, const Frmt::FmtRec &rec) {
        sample->setSelStart(0);
        sample->setSelLength(int(sample->text().size()));
        sample->setAlignment(Frmt::field(rec, Frmt::iAlign));
        sample->setFontName(rec.fontName);
        sample->setFontSize(rec.fontSize);
        sample->setBold(Frmt::field(rec, Frmt::iBold));
        sample->setForeColor(rec.foreColor);
        sample->setBackColor(rec.backColor);
        sample->setSelLength(0);
        list->setCurrentIndex(entryOfAlign(Frmt::field(rec, Frmt::iAlign)));
    };
    headFoot(f.tHead, f.cbHead, Frmt::preset(Frmt::Header));
    headFoot(f.tFoot, f.cbFoot, Frmt::preset(Frmt::Footer));

    f.ckLF[0]->setChecked(Sys::bUsrDtp);
    f.ckLF[1]->setChecked(Sys::bEntShift);
    // Text shown and value stored share the fallback 1.2 for a number outside 1 to 2. Formatting
    // with six digits turns the float 1.2 back into "1.2" and not a longer fraction.
    f.cbLine->setCurrentText(Sys::gLnSp >= 1 && Sys::gLnSp <= 2 ? QString::number(Sys::gLnSp) : u"1.2"_s);
}

bool sbTxm::fnUsSave()
{
    UserFormatFrame &f = m_frUS;
    // The line spacing is checked first, so that a wrong entry changes no preset at all.
    bool number = false;
    const double spacing = f.cbLine->currentText().trimmed().toDouble(&number);
    if (!number) {
        f.cbLine->setFocus();
        return false;
    }
    for (int i = 0; i < kSampleWordCount; ++i) {
        Frmt::FmtRec &rec = Frmt::preset(i);
        fnSlcSmp(i);
        if (i <= Frmt::Heading3) {
            value(rec, Frmt::iAlign) = std::int16_t(f.tTxt->alignment());
            value(rec, Frmt::iFrm1) = std::int16_t(f.tTxt->frameValue(17));
            value(rec, Frmt::iFrm2) = std::int16_t(f.tTxt->frameValue(18));
            value(rec, Frmt::iFrm3) = std::int16_t(f.tTxt->frameValue(19));
        } else {
            value(rec, Frmt::iAlign) = 0;
            value(rec, Frmt::iFrm1) = 0;
            value(rec, Frmt::iFrm2) = 0;
            value(rec, Frmt::iFrm3) = Frmt::kNoFrame;
        }
        value(rec, Frmt::iIndL) = std::int16_t(f.tTxt->indent(75));
        for (int k = 0; k < 4; ++k)
            value(rec, Frmt::Field(Frmt::iPrg1 + k)) = std::int16_t(f.tTxt->indent(Frmt::kPrgIdentifiers[k]));
        rec.fontName = f.tTxt->fontName();
        rec.fontSize = float(f.tTxt->fontSize());
        rec.foreColor = f.tTxt->foreColor();
        rec.backColor = f.tTxt->backColor();
        value(rec, Frmt::iBold) = std::int16_t(f.tTxt->bold());
    }
    const auto headFoot = [](TxControl *sample, Frmt::FmtRec &rec) {
        // The values are read at a caret after the first letter. Alignment too comes from the
        // sample and not from the list beside it, so applyHeadFootAlignment must already have set
        // it.
        sample->setSelStart(1);
        sample->setSelLength(0);
        value(rec, Frmt::iAlign) = std::int16_t(sample->alignment());
        rec.fontName = sample->fontName();
        rec.fontSize = float(sample->fontSize());
        rec.foreColor = sample->foreColor();
        value(rec, Frmt::iBold) = std::int16_t(sample->bold());
        rec.backColor = sample->backColor();
    };
    headFoot(f.tHead, Frmt::preset(Frmt::Header));
    headFoot(f.tFoot, Frmt::preset(Frmt::Footer));
    Sys::bUsrDtp = f.ckLF[0]->isChecked();
    Sys::bEntShift = f.ckLF[1]->isChecked();
    // A number outside the range is replaced, not refused: 2.5 is stored as 1.2, while 1 and 2
    // stay as they are.
    Sys::gLnSp = spacing < 1 || spacing > 2 ? 1.2f : float(spacing);
    // Must run before ftSvFmt, so that corrected sizes are the ones stored.
    fnChkHdSz();
    Frmt::ftSvFmt();
    return true;
}

// Headings must stay larger than the body: otherwise the sizes are put back in order.
void sbTxm::fnChkHdSz()
{
    // Sizes are compared as whole points: 10.5 counts as 11. When the order holds, the presets
    // keep their fractions.
    const auto size = [](int iSty) { return int(std::lround(Frmt::preset(iSty).fontSize)); };
    int h1 = size(Frmt::Heading1);
    int h2 = size(Frmt::Heading2);
    int h3 = size(Frmt::Heading3);
    int body = size(Frmt::Body);
    int emphasis = size(Frmt::Emphasis);
    // Heading 3 may equal the body or the emphasis, but must be at least 10; between the headings
    // a tie already fails.
    const bool inOrder = h1 > h2 && h2 > h3 && h3 >= body && h3 >= emphasis && h3 >= 10;
    if (!inOrder) {
        Sys::syMsgBox(u"見出しのﾌｫﾝﾄｻｲｽﾞ順に変えます"_s);
        // The repair starts from the body, capped at 12 and held no larger than the emphasis. Body
        // 16 and emphasis 14 both become 12, so headings 3, 2 and 1 get 13, 14 and 15; with body 9
        // and emphasis 11 they get 12, 13 and 14.
        body = std::min(body, 12);
        emphasis = std::min(emphasis, 12);
        body = std::min(body, emphasis);
        h3 = std::max(body + 1, 12);
        h2 = h3 + 1;
        h1 = h3 + 2;
        const std::pair<int, int> sizes[] = {{Frmt::Heading1, h1}, {Frmt::Heading2, h2}, {Frmt::Heading3, h3},
                                             {Frmt::Body, body}, {Frmt::Emphasis, emphasis}};
        for (const auto &[iSty, points] : sizes)
            Frmt::preset(iSty).fontSize = float(points);
    }
    // Done whether or not the sizes were in order: the supplement takes the body's typeface and a
    // white background, replacing what fnUsSave read from its sample.
    Frmt::preset(Frmt::Supplement).fontName = Frmt::preset(Frmt::Body).fontName;
    Frmt::preset(Frmt::Supplement).backColor = kWhite;
}

}  // namespace documents
