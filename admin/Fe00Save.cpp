// The settings editor's save, undo and the question on the way out. Preferences are written to
// User.xml at once and applied once written; the installation row is written by one UPDATE, and
// the values kept as stored change only once it succeeded, so that a save that failed is tried
// again in full.
#include "admin/Fe00.h"

#include "admin/Fe00Rows.h"

#include "shell/aJob.h"
#include "shell/aMDI.h"

#include "data/AppHooks.h"
#include "data/tSQL.h"
#include "data/zClt.h"

#include "platform/spread/SpreadGrid.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"
#include "core/yIni.h"

namespace admin {
namespace {

const QString kFe00SettingsGroup = QStringLiteral("環境設定");

// Stored as a number unless the key's type prefix begins with "s".
core::Variant fe00StoredValue(const QString &key, const QString &text)
{
    if (key.startsWith(u's', Qt::CaseInsensitive))
        return text;
    return core::Val(text);
}

}  // namespace

QString Fe00::valueText(const Setting &setting) const
{
    if (isColourRow(setting.row))
        return QString::number(colourOf(setting.row));
    return m_vSho->text(2, setting.row);
}

void Fe00::jb更新()
{
    std::vector<std::pair<QString, QString>> texts;
    QString group;
    for (const Setting &setting : m_settings) {
        const QString text = valueText(setting);
        texts.emplace_back(setting.key, text);
        group += fe00::settingsLine(setting.key, text);
    }

    if (!m_installation && !writeSettingsFile(group))
        return;
    if (m_installation) {
        tSQL &builder = tSQL::instance();
        builder.UDT(QStringLiteral("ka管理"));
        builder.allowAllRows();
        bool changed = false;
        for (size_t i = 0; i < texts.size(); ++i) {
            if (fe00::shownText(m_settings[i].value) != texts[i].second) {
                builder.VLU(texts[i].first, texts[i].second);
                changed = true;
            }
        }
        bool failed = false;
        if (changed)
            builder.Execute(failed);
        m_saveFailed = failed;
        if (failed) {
            Sys::syMsgBox(QStringLiteral("更新を中止しました"));
            return;
        }
    }

    for (size_t i = 0; i < texts.size(); ++i) {
        m_settings[i].value = fe00StoredValue(texts[i].first, texts[i].second);
        if (texts[i].first == u"boSnglJb") {
            if (shell::aMDI *main = shell::aMDI::instance(); main && main->jobPanel())
                main->jobPanel()->aSnglJb(texts[i].second == u"1");
        }
    }

    if (m_installation) {
        controller().eChkUdt();
    } else {
        zClt::instance().P_StDt();
        Usr::HookArguments none;
        Usr::usHook(QStringLiteral("StPrinter"), none);
    }
    prEdtMode(1);
    Sys::syPanelTx(QStringLiteral("設定を更新しました"), Sys::PanelNormal);
}

// Preferences are written to the file at once: those saved here survive a program that ends
// badly. A file that cannot be written is said with its name and the reason; the settings kept
// in memory go back to what the file holds, and the edits stay on screen for another save.
bool Fe00::writeSettingsFile(const QString &group)
{
    core::yIni &settings = core::yIni::instance();
    const QString before = settings.text();
    settings.GetGtx(kFe00SettingsGroup);
    settings.SetGtx(kFe00SettingsGroup, group);
    bool written = false;
    QString reason;
    settings.SetTxt(&written, &reason);
    m_saveFailed = !written;
    if (written)
        return true;
    settings.restoreText(before);
    Sys::syMsgBox(QStringLiteral("警告:ﾕｰｻﾞｰ環境ﾌｧｲﾙ(") + settings.fileName() + QStringLiteral(")に書き込めませんでした\r") +
                  reason + QStringLiteral("\r設定は保存されていません"));
    return false;
}

void Fe00::jb編集取消()
{
    m_colourRows.clear();
    grids::zSpr::NoEvents quiet(m_spr);
    for (Setting &setting : m_settings) {
        if (fe00::colourKind(setting.key) != fe00::ColourKind::None) {
            m_colourRows.push_back(setting.row);
            bStCllClr(setting.row, setting.key, setting.value);
        } else {
            setting.shown = fe00::shownText(setting.value);
            m_vSho->setText(2, setting.row, setting.shown);
        }
    }
}

void Fe00::commitTyping()
{
    m_vSho->commitEdit();
}

QString Fe00::unsavedTextQuestion() const
{
    return QStringLiteral("問合:現在の設定で更新してませんが､終了しますか");
}

}  // namespace admin
