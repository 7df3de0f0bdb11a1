// The find and replace tabs of the settings dialog: find, replace with plain text and replace
// with formatted text, all done by the editor's text control. The form remembers the last find
// (its position and its search text) and the search histories while it lives.
#include "documents/editor/sbTxm.h"

#include "core/StrConv.h"
#include "core/TextCompare.h"
#include "documents/editor/Frmt.h"
#include "platform/richtext/TxControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::richtext::TxControl;

namespace documents {

namespace {

// The three options are separate bits, so adding them works like combining flags: match case and
// backwards together give 16 + 4 + 1 = 21.
constexpr int kFindAlways = 16;
constexpr int kFindMatchCase = 4;
constexpr int kFindBackwards = 1;

QComboBox *historyBox(const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    // The history grows only through fnAddHst.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(u'M') * 24);
    return box;
}

QPushButton *button(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    // Push buttons in a dialog are auto-default in Qt, so without this Enter in a search box could
    // click one of them.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

void sbTxm::buildFindFrames()
{
    FindFrame &f = m_frFD;
    const char16_t *tabs[] = {u"検索", u"置換え", u"置換え(書式付)"};
    for (int tab = 0; tab < 3; ++tab) {
        const auto t = std::size_t(tab);
        auto *frame = new QWidget;
        frame->setObjectName(u"frFnd"_s + QString::number(tab));
        f.frFnd[t] = frame;
        f.cbFnd[t] = historyBox(u"cbFnd"_s + QString::number(tab));
        f.chMatch[t] = new QCheckBox(u"大文字･小文字を区別する"_s);
        f.chMatch[t]->setObjectName(u"chMatch"_s + QString::number(tab));
        auto *grid = new QGridLayout(frame);
        grid->setColumnStretch(1, 1);
        grid->addWidget(new QLabel(u"検索文字"_s), 0, 0);
        grid->addWidget(f.cbFnd[t], 0, 1);
        auto *buttons = new QVBoxLayout;
        grid->addLayout(buttons, 0, 2, 4, 1);
        m_srTab->addTab(frame, QString::fromUtf16(tabs[tab]));
        if (tab == 0) {
            const char16_t *captions[] = {u"   先頭から", u"  前を探す", u"  次を探す"};
            for (int i = 0; i < 3; ++i) {
                f.ssCom[std::size_t(i)] = button(u"ssCom"_s + QString::number(i), QString::fromUtf16(captions[i]));
                connect(f.ssCom[std::size_t(i)], &QPushButton::clicked, this, [this, i] { ssCom_Click(i); });
                buttons->addWidget(f.ssCom[std::size_t(i)]);
            }
            grid->addWidget(f.chMatch[t], 1, 1);
            grid->setRowStretch(2, 1);
            continue;
        }
        grid->addWidget(new QLabel(u"置換後の文字"_s), 1, 0);
        if (tab == 1) {
            // Slots 0 to 2 hold the search box of each tab; slot 3 is the plain replacement text
            // and belongs to the second tab.
            f.cbFnd[3] = historyBox(u"cbFnd3"_s);
            grid->addWidget(f.cbFnd[3], 1, 1);
            auto *conversions = new QHBoxLayout;
            const char16_t *captions[] = {u"↓全角", u"↓半角", u"↓大文字", u"↓小文字", u"↓Proper"};
            for (int i = 0; i < 5; ++i) {
                f.cmStrCnv[std::size_t(i)] = button(u"cmStrCnv"_s + QString::number(i), QString::fromUtf16(captions[i]));
                connect(f.cmStrCnv[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmStrCnv_Click(i); });
                conversions->addWidget(f.cmStrCnv[std::size_t(i)]);
            }
            grid->addLayout(conversions, 2, 1);
        } else {
            f.txFndR = new TxControl;
            f.txFndR->setObjectName(u"txFndR"_s);
            f.txFndR->setFixedHeight(f.txFndR->fontMetrics().lineSpacing() * 2 + 16);
            f.cmFmt = button(u"cmFmt"_s, u"ﾌｫﾝﾄ"_s);
            connect(f.cmFmt, &QPushButton::clicked, this, [this] { cmFmt_Click(); });
            auto *replacement = new QHBoxLayout;
            replacement->addWidget(f.txFndR, 1);
            replacement->addWidget(f.cmFmt, 0, Qt::AlignTop);
            grid->addLayout(replacement, 1, 1, 2, 1);
        }
        grid->addWidget(f.chMatch[t], 3, 1);
        const char16_t *captions[] = {u" 置換", u" 全て置換", u"  次を探す"};
        // Both replace tabs share this code. The reference picks the array the buttons are stored
        // in, and the captured tab picks the handler.
        auto &actions = tab == 1 ? f.ssRep : f.ssRpf;
        const QString prefix = tab == 1 ? u"ssRep"_s : u"ssRpf"_s;
        for (int i = 0; i < 3; ++i) {
            actions[std::size_t(i)] = button(prefix + QString::number(i), QString::fromUtf16(captions[i]));
            connect(actions[std::size_t(i)], &QPushButton::clicked, this,
                    [this, tab, i] { tab == 1 ? ssRep_Click(i) : ssRpf_Click(i); });
            buttons->addWidget(actions[std::size_t(i)]);
        }
        // The first tab has no undo button, so the two slots belong to tabs 1 and 2. The reference
        // makes the assignment below store the button in the frame.
        QPushButton *&undo = f.ssUndo[t - 1];
        undo = button(u"ssUndo"_s + QString::number(tab - 1), u"元に戻す"_s);
        undo->setToolTip(u"置換えを一つ元に戻します"_s);
        undo->setEnabled(false);
        connect(undo, &QPushButton::clicked, this, [this] { ssUndo_Click(); });
        buttons->addWidget(undo);
    }
    // Connected last because adding the first tab to an empty tab widget already emits
    // currentChanged, which would run srTab_Click in the middle of the build.
    connect(m_srTab, &QTabWidget::currentChanged, this, [this] { srTab_Click(); });
}

void sbTxm::fnFdLoad(bool bReplace)
{
    FindFrame &f = m_frFD;
    m_srTab->setCurrentIndex(bReplace ? 1 : 0);
    // setCurrentIndex emits nothing when the tab is already current, so the focus is set here
    // explicitly.
    srTab_Click();
    const QString selected = m_txCtl ? m_txCtl->selText() : QString();
    // A selection in the document becomes the search text of all three tabs; without one the boxes
    // keep their earlier text.
    if (!selected.isEmpty())
        for (int tab = 0; tab < 3; ++tab)
            f.cbFnd[std::size_t(tab)]->setEditText(selected);
    // The formatted replacement starts out in the body style, so text typed without choosing a
    // font goes in as body text.
    const Frmt::FmtRec &body = Frmt::preset(Frmt::Body);
    f.txFndR->clear();
    f.txFndR->setFontName(body.fontName);
    f.txFndR->setFontSize(body.fontSize);
    f.txFndR->setForeColor(body.foreColor);
    f.txFndR->setBackColor(body.backColor);
    // Position 0 with an empty text means "nothing searched yet" to fdReplace: it passes the
    // position test there and lets the first replace adopt the current selection as the found
    // text.
    m_fdPos = 0;
    m_fdText.clear();
    m_fdReplaced = false;
}

void sbTxm::srTab_Click()
{
    const int tab = m_srTab->currentIndex();
    if (tab >= 0 && tab < 3)
        m_frFD.cbFnd[std::size_t(tab)]->setFocus();
}

void sbTxm::fnAddHst(QComboBox *box)
{
    const QString text = box->currentText();
    // A text the history already holds keeps its place; a new one goes to the top.
    for (int i = 0; i < box->count(); ++i)
        if (core::compareText(box->itemText(i), text) == 0)
            return;
    box->insertItem(0, text);
    // Set again so that the edit line shows the text whatever the insertion did to the current
    // item.
    box->setEditText(text);
}

int sbTxm::fdOptions(int tab) const
{
    return kFindAlways + (m_frFD.chMatch[std::size_t(tab)]->isChecked() ? kFindMatchCase : 0);
}

void sbTxm::ssCom_Click(int index)
{
    if (!m_txCtl)
        return;
    QComboBox *box = m_frFD.cbFnd[0];
    const QString search = box->currentText();
    fnAddHst(box);
    const int options = fdOptions(0) + (index == 1 ? kFindBackwards : 0);
    // The first button searches from position 0. The others pass -1, as fdReplace does to go on
    // after the text it has just inserted.
    m_fdPos = m_txCtl->find(search, index == 0 ? 0 : -1, options);
    // A miss leaves a negative position, which keeps fdReplace from replacing until a later find
    // succeeds.
    if (m_fdPos < 0)
        return;
    m_fdText = search;
    // After a hit from the start the focus moves to the button for the next match, so the keyboard
    // can carry on from there.
    if (index == 0)
        m_frFD.ssCom[2]->setFocus();
}

void sbTxm::ssRep_Click(int index)
{
    fdReplace(1, index);
}

void sbTxm::ssRpf_Click(int index)
{
    fdReplace(2, index);
}

// " 置換" replaces only the text the last find selected (the user may have moved since), then
// finds the next; " 全て置換" goes from the start, each find after the text it inserted.
void sbTxm::fdReplace(int tab, int index)
{
    if (!m_txCtl)
        return;
    FindFrame &f = m_frFD;
    QComboBox *box = f.cbFnd[std::size_t(tab)];
    const QString search = box->currentText();
    fnAddHst(box);
    QString replacement;
    if (tab == 1) {
        replacement = f.cbFnd[3]->currentText();
        fnAddHst(f.cbFnd[3]);
    }
    const int options = fdOptions(tab);
    // Works on the current selection, so each call must follow a successful find or the selection
    // check below.
    const auto replace = [&] {
        if (tab == 1)
            m_txCtl->setSelText(replacement);
        else
            fnRpFmt();
        m_fdReplaced = true;
    };
    if (index == 0) {
        // True after fnFdLoad until a find succeeds: a word selected before the dialog opened can
        // then be replaced at once, without being searched for first.
        if (m_fdText.isEmpty())
            m_fdText = m_txCtl->selText();
        // All three must hold: the search text is unchanged since the last find, that find was a
        // hit, and its text is still selected. If "abc" was found and the box now says "abd",
        // nothing is replaced and the click just searches for "abd".
        if (search == m_fdText && m_fdPos >= 0 && core::compareText(m_txCtl->selText(), m_fdText) == 0)
            replace();
        m_fdPos = m_txCtl->find(search, -1, options);
        if (m_fdPos >= 0)
            m_fdText = search;
    } else if (index == 1) {
        m_fdPos = m_txCtl->find(search, 0, options);
        // Ends at the first miss, so the position is negative afterwards and the next single
        // replace begins with a search.
        while (m_fdPos >= 0) {
            replace();
            m_fdPos = m_txCtl->find(search, -1, options);
        }
    } else {
        m_fdPos = m_txCtl->find(search, -1, options);
        if (m_fdPos >= 0)
            m_fdText = search;
    }
    f.ssUndo[std::size_t(tab - 1)]->setEnabled(m_txCtl->canUndo());
}

// Formats the selected match and then replaces it. The text goes last because the setters need the
// match still selected. Each attribute is read once from the sample, so the whole replacement gets
// one format, even if parts of the sample differ.
void sbTxm::fnRpFmt()
{
    TxControl &from = *m_frFD.txFndR;
    m_txCtl->setForeColor(from.foreColor());
    m_txCtl->setBackColor(from.backColor());
    m_txCtl->setFontName(from.fontName());
    m_txCtl->setFontSize(from.fontSize());
    m_txCtl->setBold(from.bold());
    m_txCtl->setItalic(from.italic());
    m_txCtl->setStrikethrough(from.strikethrough());
    m_txCtl->setUnderline(from.underline());
    m_txCtl->setSelText(from.text());
}

void sbTxm::cmFmt_Click()
{
    TxControl &sample = *m_frFD.txFndR;
    // Selects the sample as a whole for the font dialog, since fnRpFmt takes a single format from
    // it, and drops the selection afterwards.
    sample.setSelStart(0);
    sample.setSelLength(-1);
    sample.fontDialog();
    sample.setSelLength(0);
}

void sbTxm::ssUndo_Click()
{
    if (m_txCtl)
        m_txCtl->undo();
}

void sbTxm::cmStrCnv_Click(int index)
{
    // Same order as the captions of the cmStrCnv buttons. The narrow conversion adds katakana
    // because half-width kana exist as katakana only; hiragana would otherwise have no narrow
    // form.
    static constexpr int kConversions[] = {core::vbWide, core::vbKatakana | core::vbNarrow, core::vbUpperCase,
                                           core::vbLowerCase, core::vbProperCase};
    if (index < 0 || index > 4)
        return;
    // Reads the search box and writes the replacement box below it; the text enters the history
    // only when a replace runs.
    m_frFD.cbFnd[3]->setEditText(core::StrConv(m_frFD.cbFnd[1]->currentText(), kConversions[index]));
}

}  // namespace documents
