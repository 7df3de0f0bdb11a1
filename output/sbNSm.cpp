/*
 * Edits the list of honorifics that keeps a title from being added twice to a name, together with
 * the option that asks for a blank before it. The texts come from zAte and go back to it; the
 * dialog holds no copy beyond its controls. load fills the box by turning the stored commas into
 * lines, and cmOk_Click turns the lines back, checks the result against the column's rule and
 * hands it to zAte. Act is load followed by the modal loop.
 */
#include "output/sbNSm.h"

#include "output/zAte.h"

#include "services/FieldEntryRule.h"

#include "platform/win/Twips.h"
#include "shell/Layout.h"
#include "shell/aMDI.h"

#include "core/EntryRule.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {

// Takes left, top, width and height in twips; the layout below is written in that unit throughout.
QRect twips(int left, int top, int width, int height)
{
    return {platform::win::twipsToPixels(QPoint(left, top)), platform::win::twipsToPixels(QSize(width, height))};
}

}  // namespace

// Without a parent the main window takes that place, so the tool window still belongs to it.
sbNSm::sbNSm(QWidget *parent)
    : QDialog(parent ? parent : shell::aMDI::instance(),
              Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(QStringLiteral("重複を避ける敬称"));
    setFixedSize(platform::win::twipsToPixels(QSize(6420, 3195)));

    Label1 = new QLabel(QStringLiteral("名前の末尾が 以下の文字列であれば、それを敬称として扱い敬称を付加しない"
                                       "        (ラベル印刷と差込印刷指定時)"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setGeometry(twips(120, 90, 6180, 450));

    txSama = new QPlainTextEdit(this);
    txSama->setObjectName(QStringLiteral("txSama"));
    QFont mincho(QStringLiteral("ＭＳ 明朝"));
    mincho.setPointSizeF(9.75);
    txSama->setFont(mincho);
    txSama->setGeometry(twips(120, 600, 2400, 1950));

    chSama = new QCheckBox(QStringLiteral("敬称は、ｽﾍﾟｰｽで区切られている"), this);
    chSama->setObjectName(QStringLiteral("chSama"));
    chSama->setGeometry(twips(120, 2640, 3300, 300));

    txSamaD = new QPlainTextEdit(this);
    txSamaD->setObjectName(QStringLiteral("txSamaD"));
    txSamaD->setPlainText(QStringLiteral("社名等の末尾が殿である場合があります\n\n"
                                         "このような場合に、殿を敬称としては認識\n"
                                         "して欲しくない場合は、\n"
                                         "名前に含む敬称は、スペースを付けて\n"
                                         "山田　太郎　先生　と登録し\n"
                                         "上のチェックをオンにして下さい"));
    // The hint is text to read, not to edit; the style sheet below matches only the disabled state
    // and depends on this line.
    txSamaD->setEnabled(false);
    txSamaD->setFrameStyle(QFrame::NoFrame);
    // The system's button face behind dark blue text.
    txSamaD->setStyleSheet(QStringLiteral("QPlainTextEdit:disabled { background: palette(button); color: #000040; }"));
    QFont small = txSamaD->font();
    small.setPointSizeF(9);
    txSamaD->setFont(small);
    txSamaD->document()->setDocumentMargin(2);
    txSamaD->setLineWrapMode(QPlainTextEdit::NoWrap);
    txSamaD->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txSamaD->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txSamaD->setGeometry(twips(2640, 600, 3660, 1950));

    // The position of a caption is the Index that cmOk_Click gets: 0 stores, 1 leaves. The buttons
    // start at 3540 and 4920 twips, and the second ends at 6180 of the window's 6420.
    const std::array<QString, 2> captions{QStringLiteral("Ok(&O)"), QStringLiteral("Cancel(&C)")};
    for (int i = 0; i < 2; ++i) {
        cmOk[i] = new QPushButton(captions[i], this);
        cmOk[i]->setObjectName(QStringLiteral("cmOk%1").arg(i));
        cmOk[i]->setGeometry(twips(3540 + i * 1380, 2580, 1260, 420));
        connect(cmOk[i], &QPushButton::clicked, this, [this, i] { cmOk_Click(i); });
    }
    cmOk[0]->setDefault(true);
}

void sbNSm::load()
{
    Sys::syCntrFm(*this);
    QString list, option;
    zAte::instance().GetNoSama(&list, &option);
    txSama->setPlainText(list.replace(u',', u'\n'));
    // Only a text that reads as 1 ticks the box; an empty or non-numeric option counts as off.
    chSama->setChecked(option.toInt() == 1);
}

void sbNSm::Act()
{
    load();
    exec();
}

void sbNSm::cmOk_Click(int Index)
{
    if (Index == 0) {
        // storedList turns only CR LF pairs into commas, while the box returns bare line feeds, so
        // without this step the lines would not become separate items.
        QString list = txSama->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
        // The list is stored as its column takes it whole: past its length it is refused, said,
        // and the dialog stays for it to be shortened.
        const QString stored = zAte::storedList(list);
        if (!core::admitEntry(services::fieldEntryRule(QStringLiteral("sz重複敬称")), stored,
                              [](const QString &kept) { return core::Variant(kept); }))
            return;
        QString option = chSama->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        // SetNoSama takes both texts by reference and rewrites them, hence the named locals. It
        // applies storedList itself, so the list is passed as typed.
        zAte::instance().SetNoSama(list, option);
    }
    done(Index == 0 ? QDialog::Accepted : QDialog::Rejected);
}
