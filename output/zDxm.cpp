/*
 * Builds an XML document in memory and writes it to a file the user picks. Init starts the text,
 * Grp closes the open group and opens the next, Val adds one line, and Wrt adds the end tags and
 * saves. They all append to m_text, so the order of calls is the order in the file, and Init has
 * to come first. Groups stand side by side, not nested, because m_group remembers a single name.
 */
#include "output/zDxm.h"

#include "core/Codepage.h"
#include "core/Convert.h"
#include "core/Messages.h"
#include "core/WholeFile.h"
#include "core/XmlText.h"
#include "shell/CommonDialogs.h"

#include <QFileInfo>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const QString kGroupIndent(6, u' ');
const QString kValueIndent(9, u' ');

}  // namespace

zDxm::zDxm(FileAsk askFile, OverwriteAsk askOverwrite)
    : m_askFile(std::move(askFile)), m_askOverwrite(std::move(askOverwrite))
{
    if (!m_askFile) {
        m_askFile = [](const QString &title, const QString &file, const QString &filter) {
            return Sys::syFlDlg(title, file, filter, QString(), true);
        };
    }
    if (!m_askOverwrite) {
        m_askOverwrite = [](const QString &path) {
            // Starts as refused, so a box that leaves the flag untouched does not lead to an
            // overwrite.
            bool refused = true;
            Sys::syMsgBox(QStringLiteral("問合:") + path + QStringLiteral(" は既にあります。上書きしますか?"), &refused);
            return !refused;
        };
    }
}

void zDxm::Init()
{
    m_text = QStringLiteral("<?xml version='1.0' encoding='Shift-JIS' ?>") + kLineEnd + QStringLiteral("<dxml>") + kLineEnd;
    m_group.clear();
    m_lacked = false;
}

void zDxm::closeGroup()
{
    if (m_group.isEmpty())
        return;
    m_text += kGroupIndent + QStringLiteral("</") + m_group + u'>' + kLineEnd;
    m_group.clear();
}

void zDxm::Grp(const QString &sGp)
{
    closeGroup();
    m_text += kGroupIndent + u'<' + sGp + u'>' + kLineEnd;
    m_group = sGp;
}

void zDxm::Val(const QString &sTag, const core::Variant &vVal)
{
    QString value = core::CStr(vVal);
    value.replace(u'\r', u'~');
    bool lacked = false;
    // The encoded bytes are dropped; the call serves to learn whether a character has no code. The
    // finding is kept in m_lacked until Wrt can warn once for the whole document.
    core::cp932::encode(value, QByteArray(), &lacked);
    m_lacked = m_lacked || lacked;
    // The declaration says Shift-JIS: what strict readers would not take is a reference.
    m_text += kValueIndent + u'<' + sTag + u'>' + core::xmltext::escape(value, true) + QStringLiteral("</") + sTag
              + u'>' + kLineEnd;
}

bool zDxm::Wrt(QString &sFL, QString *error)
{
    QString path = m_askFile(QStringLiteral("dxml形式での保存"), sFL, QStringLiteral("dxmlﾌｧｲﾙ(*.dxml)|*.dxml"));
    // Refusing to overwrite counts as cancelling: the path becomes empty and the function returns
    // true, so the caller tells the two outcomes apart by sFL.
    if (!path.isEmpty() && QFileInfo::exists(path) && !m_askOverwrite(path))
        path.clear();
    sFL = path;
    if (path.isEmpty())
        return true;
    // The end tags are added after the user has settled on a path, so a cancelled call leaves the
    // document open and unchanged.
    closeGroup();
    m_text += QStringLiteral("</dxml>") + kLineEnd;
    if (core::WriteFailure failure; !core::writeWholeFile(path, core::cp932::encode(m_text), failure)) {
        if (error)
            *error = failure.message();
        return false;
    }
    if (m_lacked)
        Sys::syPanelTx(QStringLiteral("コード表にない文字を文字参照で書きました"), Sys::PanelWarning);
    return true;
}
