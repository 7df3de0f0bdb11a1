// The settings dialog's picture-layout frame: how a picture pasted with Ctrl+B sits in the text
// and how its colours are reduced, exchanged with the view as two digits.
#include "documents/editor/sbTxm.h"

#include "core/Convert.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// The position in this list plus one is the layout digit, so the order is part of the stored
// format. Both lists need an entry for each button built in buildPictureFrame.
constexpr const char16_t *kLayouts[] = {u"行内", u"左寄せ", u"右寄せ", u"その他"};
// Here the position itself is the colour digit, counted from 0.
constexpr const char16_t *kColours[] = {u"減色無し", u"256色", u"8ﾋﾞｯﾄｸﾞﾚｲ"};

// The layouts sketched: the picture as a box, the text as lines around it.
constexpr const char16_t *kSketch = u"行内:    文文[■]文文\n"
                                    u"左寄せ:  [■]文文文\n"
                                    u"右寄せ:  文文文[■]\n"
                                    u"その他:  文[■]文 (位置指定)";

}  // namespace

void sbTxm::buildPictureFrame()
{
    PictureLayoutFrame &f = m_frTF;
    f.frame = new QWidget;
    f.frame->setObjectName(u"frTF"_s);
    auto *grid = new QGridLayout(f.frame);

    auto *layouts = new QGroupBox(u"ﾚｲｱｳﾄ"_s);
    auto *layoutColumn = new QVBoxLayout(layouts);
    for (std::size_t i = 0; i < f.opTxf.size(); ++i) {
        f.opTxf[i] = new QRadioButton(QString::fromUtf16(kLayouts[i]));
        f.opTxf[i]->setObjectName(u"opTxf"_s + QString::number(i));
        layoutColumn->addWidget(f.opTxf[i]);
    }
    auto *colours = new QGroupBox(u"貼付時の減色"_s);
    auto *colourColumn = new QVBoxLayout(colours);
    // The layout buttons exclude one another through their shared parent. The colour buttons get a
    // group of their own, so that fnTfLoad can suspend the exclusion and clear them all.
    f.imgGroup = new QButtonGroup(f.frame);
    for (std::size_t i = 0; i < f.opImg.size(); ++i) {
        f.opImg[i] = new QRadioButton(QString::fromUtf16(kColours[i]));
        f.opImg[i]->setObjectName(u"opImg"_s + QString::number(i));
        f.imgGroup->addButton(f.opImg[i], int(i));
        colourColumn->addWidget(f.opImg[i]);
    }
    auto *sketch = new QLabel(QString::fromUtf16(kSketch));
    sketch->setFrameShape(QFrame::Box);
    auto *note = new QPlainTextEdit(u"行内以外は、MS ワードの四角と同等です\r\nHtm・Epubへ出力する場合、その他以外を指定して下さい\r\n"_s);
    note->setObjectName(u"txTfp"_s);
    note->setReadOnly(true);
    note->setFixedHeight(note->fontMetrics().lineSpacing() * 3 + 12);
    auto *label = new QLabel(u"Ctrl+Bでの貼付時の指定です Ctrl+Vでの貼付は、左寄せとなります"_s);
    label->setObjectName(u"lbTxf2"_s);
    label->setWordWrap(true);

    grid->addWidget(layouts, 0, 0);
    grid->addWidget(colours, 0, 1);
    grid->addWidget(sketch, 0, 2);
    grid->addWidget(note, 1, 0, 1, 3);
    grid->addWidget(label, 2, 0, 1, 3);
}

// The first character is the layout and the last the colour: "32" selects the third layout and the
// third colour option. A single character is the layout alone, with colour 0.
void sbTxm::fnTfLoad(const QString &sAns)
{
    PictureLayoutFrame &f = m_frTF;
    const auto number = [](const QString &text) { return int(core::CInt(core::Val(text))); };
    int layout = number(sAns);
    int colour = 0;
    if (sAns.size() > 1) {
        layout = number(sAns.left(1));
        colour = number(sAns.right(1));
    }
    // A layout outside 1 to 4 falls back to the first one, which also keeps the index below in
    // range.
    if (layout < 1 || layout > 4)
        layout = 1;
    f.opTxf[std::size_t(layout - 1)]->setChecked(true);
    // A colour code outside 0 to 2 selects none.
    f.imgGroup->setExclusive(false);
    for (QRadioButton *option : f.opImg)
        option->setChecked(false);
    if (colour >= 0 && colour <= 2)
        f.opImg[std::size_t(colour)]->setChecked(true);
    // Switched back on so that the user's clicks again leave a single colour chosen.
    f.imgGroup->setExclusive(true);
}

QString sbTxm::fnTfSave() const
{
    const PictureLayoutFrame &f = m_frTF;
    // Tested from the last button down; with none of these three checked the answer is 1.
    const QChar layout = f.opTxf[3]->isChecked() ? u'4' : f.opTxf[2]->isChecked() ? u'3' : f.opTxf[1]->isChecked() ? u'2' : u'1';
    // The 2 also covers the case of no colour checked, so "17" loaded and saved untouched comes
    // back as "12".
    const QChar colour = f.opImg[0]->isChecked() ? u'0' : f.opImg[1]->isChecked() ? u'1' : u'2';
    return QString(layout) + colour;
}

}  // namespace documents
