/*
 * Runs a modal check list in which the user picks items out of a comma text and gets the picks
 * back as comma text. The static entry builds the dialog on the stack, fills it, places it at the
 * cursor and blocks until it closes, then reads the answer from members that the Ok handler sets.
 * With a label map the list shows labels, and the same map turns them into cell names both when
 * the first checks are set and when the answer is built.
 */
#include "slip/sbKrks.h"

#include "slip/StepRunner.h"

#include "data/zClt.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/win/Twips.h"
#include "platform/win/WorkArea.h"

#include "core/Busy.h"
#include "core/Convert.h"

#include <QApplication>
#include <QCursor>
#include <QPlainTextEdit>
#include <QPushButton>

namespace slip {

using namespace platform::spread;

namespace {

// Fills the row places of a cell block, so the column settings can be made before load knows the
// row count.
constexpr int kAll = -1;
const QString kCarryCaption = QStringLiteral("繰越入力の指定");
const QString kPassCaption = QStringLiteral("通過項目(Enter移動時)の指定");
// Each "~" in the help texts becomes a line break in load.
const QString kCarryHelp =
    QStringLiteral("ﾘｽﾄのﾁｪｯｸﾏ-ｸがｵﾝの項目は、次の入力時に~セルの値が消去されません~比較的同じ値が続く場合(例 売上日等)に指定します");
const QString kPassHelp = QStringLiteral("ﾘｽﾄのﾁｪｯｸﾏ-ｸがｵﾝの項目は、~Enter入力時のセル移動時に通過します");

void placeTwips(QWidget &widget, double left, double top, double width, double height)
{
    const QWidget *reference = &widget;
    widget.setGeometry(platform::win::twipsToPixels(left, reference), platform::win::twipsToPixels(top, reference),
                       platform::win::twipsToPixels(width, reference), platform::win::twipsToPixels(height, reference));
}

}  // namespace

sbKrks::sbKrks(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      vSpr(new SpreadGrid(this)), Text1(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("sbKrks"));
    setModal(true);
    const QSize size = platform::win::twipsToPixels(QSize(4215, 4725), this);
    setFixedSize(size);
    placeTwips(*vSpr, 15, 15, 4170, 3600);
    vSpr->setColHeadersVisible(false);
    vSpr->setRowHeadersVisible(false);
    vSpr->setMaxCols(2);
    vSpr->setCellType({1, kAll, 1, kAll}, CellType::CheckBox);
    vSpr->setLocked({2, kAll, 2, kAll}, true);
    vSpr->setColWidth(1, 3);
    vSpr->setColWidth(2, 40);
    vSpr->setScrollBars(false, true, true);
    placeTwips(*Text1, 30, 3645, 4050, 630);
    Text1->setFrameShape(QFrame::NoFrame);
    // Disabled, the box takes no focus or typing; its disabled colours are then set to the
    // window's so that the help reads as plain text.
    Text1->setEnabled(false);
    QPalette menu = Text1->palette();
    menu.setColor(QPalette::Disabled, QPalette::Base, palette().color(QPalette::Window));
    menu.setColor(QPalette::Disabled, QPalette::Text, palette().color(QPalette::Active, QPalette::WindowText));
    Text1->setPalette(menu);
    const std::array<QString, 2> captions{QStringLiteral("&Ok"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        cmOk[std::size_t(i)] = new QPushButton(captions[std::size_t(i)], this);
        // An auto-default button in a dialog can be clicked by Enter pressed elsewhere, which
        // would close the list early.
        cmOk[std::size_t(i)]->setAutoDefault(false);
        placeTwips(*cmOk[std::size_t(i)], i == 0 ? 45 : 2160, 4365, 2000, 330);
        connect(cmOk[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmOk_Click(i); });
    }
}

void sbKrks::Act(const QString &sCrA, QString &sCrS, bool &bOk, const QString &sLbFd)
{
    sbKrks dialog(QApplication::activeWindow());
    {
        StepRunner step(dialog.m_reporter, QStringLiteral("Act"));
        step([&] { dialog.load(sCrA, sCrS, sLbFd); });
        step([&] {
            const QRect area = platform::win::workArea(&dialog);
            // The frame size counts the title bar in, so the whole window is fitted into the work
            // area.
            const QRect at(QCursor::pos(), dialog.frameGeometry().size());
            dialog.move(platform::win::fitInto(at, area).topLeft());
        });
    }
    Sys::syEvent(0);
    dialog.exec();
    bOk = dialog.answered();
    if (bOk)
        sCrS = dialog.answer();
}

void sbKrks::load(const QString &sCrA, const QString &sCrS, const QString &sLbFd)
{
    zClt &clt = zClt::instance();
    m_passThrough = !sLbFd.isEmpty();
    m_cellsByLabel.clear();
    for (QString line : sLbFd.split(u'\r', Qt::SkipEmptyParts)) {
        // Lines may end in CR or CR LF: the split at CR leaves the LF at the head of the next
        // line.
        if (line.startsWith(u'\n'))
            line.remove(0, 1);
        const qsizetype tab = line.indexOf(u'\t');
        // A line without a Tab, or with no label before it, is skipped, and the first of two equal
        // labels is kept.
        if (tab > 0)
            m_cellsByLabel.try_emplace(line.left(tab), line.mid(tab + 1));
    }
    m_answered = false;
    const QStringList items = sCrA.split(u',');
    vSpr->setMaxRows(int(items.size()));
    for (int row = 1; row <= int(items.size()); ++row) {
        const QString &item = items[row - 1];
        vSpr->setText(2, row, item);
        // In pass-through mode sCrS holds cell names, so the label is translated first; a label
        // the map lacks stays unchecked.
        const QString name = m_passThrough ? cellOfLabel(item) : item;
        const bool chosen = !name.isEmpty() && clt.TbExWd(sCrS, core::Variant(name));
        vSpr->setText(1, row, chosen ? QStringLiteral("1") : QStringLiteral("0"));
    }
    setWindowTitle(m_passThrough ? kPassCaption : kCarryCaption);
    QString help = m_passThrough ? kPassHelp : kCarryHelp;
    Text1->setPlainText(help.replace(u'~', QStringLiteral("\r\n")));
}

// The cell of the map's line for the whole label, so that "電話" is never found in "携帯電話".
QString sbKrks::cellOfLabel(const QString &label) const
{
    const auto found = m_cellsByLabel.find(label);
    return found == m_cellsByLabel.end() ? QString() : found->second;
}

void sbKrks::cmOk_Click(int index)
{
    if (index != 0) {
        reject();
        return;
    }
    StepRunner step(m_reporter, QStringLiteral("cmOK_Click"));
    step([&] {
        QString answer;
        for (int row = 1; row <= vSpr->maxRows(); ++row) {
            if (vSpr->value(1, row) != u"1")
                continue;
            const QString item = vSpr->text(2, row);
            answer += (m_passThrough ? cellOfLabel(item) : item) + u',';
        }
        zClt::instance().T_DelRwd(answer);
        m_answer = answer;
        // Set last: if building the answer fails, the dialog still closes, but Act reports no Ok
        // and leaves sCrS alone.
        m_answered = true;
    });
    accept();
}

}  // namespace slip
