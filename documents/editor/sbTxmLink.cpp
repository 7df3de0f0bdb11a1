// The link frame of the settings dialog: the target of a link, typed or chosen as a file or an
// Internet shortcut, and its caption; answered as caption, tab, target. Linux has no favourites
// folder and no browser to drive: the shortcut browse starts in the folder the setting FAV_FLD
// names (the home folder by default), and the search button opens the address SRCH_URL names.
#include "documents/editor/sbTxm.h"

#include "core/Convert.h"
#include "core/Format.h"
#include "core/Messages.h"
#include "core/Sys.h"
#include "core/yIni.h"
#include "data/zClt.h"
#include "documents/editor/Blanks.h"
#include "platform/richtext/TxTypes.h"
#include "platform/win/DesktopOpen.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

const QString kSettingsGroup = u"TX_USR"_s;
const QString kDefaultSearchAddress = u"https://duckduckgo.com/"_s;

QString setting(const QString &key, const QString &fallback)
{
    core::yIni &ini = core::yIni::instance();
    ini.GetGtx(kSettingsGroup);
    return core::CStr(ini.vGtVal(key, fallback));
}

}  // namespace

void sbTxm::buildLinkFrame()
{
    LinkFrame &f = m_frLK;
    f.frame = new QWidget;
    f.frame->setObjectName(u"frLK"_s);
    auto *grid = new QGridLayout(f.frame);
    f.lbLnkX0 = new QLabel(u"ﾘﾝｸ先"_s);
    f.txLnk0 = new QPlainTextEdit;
    f.txLnk0->setObjectName(u"txLnk0"_s);
    f.txLnk0->setTabChangesFocus(true);
    f.txLnk0->setFixedHeight(f.txLnk0->fontMetrics().lineSpacing() * 3 + 12);
    f.txLnk0->setMinimumWidth(f.txLnk0->fontMetrics().horizontalAdvance(u'M') * 36);
    const std::pair<const char16_t *, const char16_t *> buttons[] = {
        {u"…", u"ﾌｧｲﾙを参照します"}, {u"☆", u"お気に入りから URLを参照します"}, {u"IE", u"IEの検索ﾍﾟｰｼﾞから指定"}};
    auto *column = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto *button = new QToolButton;
        button->setObjectName(u"cmLnk"_s + QString::number(i));
        button->setText(QString::fromUtf16(buttons[i].first));
        button->setToolTip(QString::fromUtf16(buttons[i].second));
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(u"IE"_s) + 16);
        connect(button, &QToolButton::clicked, this, [this, i] { cmLnk_Click(i); });
        f.cmLnk[std::size_t(i)] = button;
        column->addWidget(button);
    }
    column->addStretch();
    f.lbLnk1 = new QLabel(u"ｷｬﾌﾟｼｮﾝ"_s);
    f.chLnkHg = new QCheckBox(u"SelText"_s);
    f.chLnkHg->setObjectName(u"chLnkHg"_s);
    connect(f.chLnkHg, &QCheckBox::clicked, this, [this] { chLnkHg_Click(); });
    f.txLnk1 = new QLineEdit;
    f.txLnk1->setObjectName(u"txLnk1"_s);
    f.lbMsg = new QLabel;
    f.lbMsg->setObjectName(u"lbMsg"_s);
    grid->addWidget(f.lbLnkX0, 0, 0, Qt::AlignTop);
    grid->addWidget(f.txLnk0, 0, 1, 1, 2);
    grid->addLayout(column, 0, 3);
    grid->addWidget(f.lbLnk1, 1, 0);
    grid->addWidget(f.chLnkHg, 1, 1);
    grid->addWidget(f.txLnk1, 1, 2, 1, 2);
    grid->addWidget(f.lbMsg, 2, 0, 1, 4);
    grid->setColumnStretch(2, 1);
}

void sbTxm::fnLkLoad(const QString &sAns)
{
    LinkFrame &f = m_frLK;
    // An object has no caption of its own: its caption controls go.
    for (QWidget *widget : {static_cast<QWidget *>(f.lbLnk1), static_cast<QWidget *>(f.chLnkHg),
                            static_cast<QWidget *>(f.txLnk1)})
        widget->setVisible(!m_bLkObj);
    f.txLnk1->setEnabled(!m_bLkObj);

    QString caption;
    QString target;
    zClt::instance().T_SpltWd(sAns, u"\t"_s, caption, target);
    caption.remove(QChar(platform::richtext::kObjectChar));
    m_lkCaption = trimBlanks(caption);
    f.txLnk0->setPlainText(target);
    if (!f.txLnk1->isEnabled())
        m_lkCaption = u" "_s;
    f.txLnk1->setText(m_lkCaption);
    const bool selected = !m_lkCaption.isEmpty();
    f.chLnkHg->setChecked(selected);
    f.chLnkHg->setEnabled(selected);
    f.txLnk1->setReadOnly(selected);
    f.lbMsg->setText(f.txLnk1->isEnabled() ? u"ﾘﾝｸ先を指定して下さい"_s : QString());
}

void sbTxm::chLnkHg_Click()
{
    LinkFrame &f = m_frLK;
    const bool selected = f.chLnkHg->isChecked();
    f.txLnk1->setText(selected ? m_lkCaption : m_lkProposed);
    f.txLnk1->setReadOnly(selected);
}

void sbTxm::cmLnk_Click(int index)
{
    LinkFrame &f = m_frLK;
    if (index == 0) {
        const QString folder = m_lkLastFolder.isEmpty() ? Sys::sUsrFld + u"Site/"_s : m_lkLastFolder;
        const QString path = askLinkFile(u"ﾘﾝｸ先のﾄﾞｷｭﾒﾝﾄ"_s, folder, u"全てのﾌｧｲﾙ (*)"_s);
        // A cancelled browse keeps the target there was.
        if (path.isEmpty())
            return;
        const QFileInfo file(path);
        f.txLnk0->setPlainText(file.absoluteFilePath());
        m_lkLastFolder = file.absolutePath() + u'/';
        m_lkProposed = file.fileName();
        // A file gone since the choice proposes its name alone.
        if (file.exists())
            m_lkProposed += u" ("_s + core::Format(double(file.size()) / 1000.0, u"#,#"_s) + u" KB)"_s;
        lkFinish();
    } else if (index == 1) {
        const QString folder = setting(u"FAV_FLD"_s, QDir::homePath());
        const QString path = askLinkFile(u"お気に入り"_s, folder, u"ｲﾝﾀｰﾈｯﾄｼｮｰﾄｶｯﾄ (*.url)"_s);
        if (path.isEmpty())
            return;
        zClt &clt = zClt::instance();
        QString address = clt.TsBtwn(clt.FsGtText(path), u"URL="_s, u"\r"_s);
        // A shortcut written on Linux may end its lines with LF alone.
        address.truncate(address.indexOf(u'\n') < 0 ? address.size() : address.indexOf(u'\n'));
        f.txLnk0->setPlainText(address);
        m_lkProposed = QFileInfo(path).completeBaseName();
        lkFinish();
    } else if (index == 2) {
        platform::win::openWithDesktop(setting(u"SRCH_URL"_s, kDefaultSearchAddress));
    }
}

// After a file or shortcut was chosen: a caption taken from the selection ends the dialog at once.
void sbTxm::lkFinish()
{
    if (m_frLK.chLnkHg->isChecked())
        cmOk_Click(0);
    else
        m_frLK.txLnk1->setText(m_lkProposed);
}

bool sbTxm::fnLkSave()
{
    LinkFrame &f = m_frLK;
    const QString caption = trimBlanks(f.txLnk1->text());
    const QString target = trimBlanks(f.txLnk0->toPlainText());
    if (target.isEmpty()) {
        Sys::syMsgBox(u"ﾘﾝｸ先が指定されていません"_s, nullptr, Sys::sAppTtl);
        f.txLnk0->setFocus();
        return false;
    }
    if (caption.isEmpty() && f.txLnk1->isEnabled()) {
        Sys::syMsgBox(u"ｷｬﾌﾟｼｮﾝが指定されていません"_s, nullptr, Sys::sAppTtl);
        f.txLnk1->setFocus();
        return false;
    }
    m_sAnsBuf = caption + u'\t' + target;
    return true;
}

QString sbTxm::askLinkFile(const QString &title, const QString &folder, const QString &filter)
{
    QFileDialog dialog(this, title, folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace documents
