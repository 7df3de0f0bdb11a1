// zClt: preferences. Per-user settings come from the settings text of User.xml ("key:value;"
// entries), per-terminal settings from the one row of ka共有; the main window's position is
// kept with the stored layouts.
#include "data/zClt.h"

#include "data/AppHooks.h"
#include "data/ColumnValues.h"

#include "platform/db/Database.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"
#include "core/yIni.h"

#include <QWidget>

#include <utility>
#include <vector>

using data::trimBlanks;

namespace {

const QString kSettingsGroup = QStringLiteral("環境設定");
const QString kMainWindowKey = QStringLiteral("aMDI");

struct Entry {
    QString key;
    QString value;
};

// A key's first letter says what its value is: "s" text, anything else a number.
core::Variant typedSetting(const QString &key, const QString &value)
{
    if (key.startsWith(u's', Qt::CaseInsensitive))
        return value;
    return core::Val(value);
}

// The entries of a settings text in order; blanks around keys and values do not count.
std::vector<Entry> entriesOf(const QString &text)
{
    std::vector<Entry> entries;
    for (const QString &piece : text.split(u';')) {
        const QString entry = trimBlanks(piece);
        if (entry.isEmpty())
            continue;
        const qsizetype colon = entry.indexOf(u':');
        entries.push_back(colon < 0 ? Entry{entry, QString()}
                                    : Entry{trimBlanks(entry.left(colon)), trimBlanks(entry.mid(colon + 1))});
    }
    return entries;
}

// The settings text of User.xml, or the application's default text when the group is empty.
// Tabs and line breaks of every kind do not count: a file saved with Unix (LF) or old Mac (CR)
// line ends must read as the CR LF file it was, every key of it, not only the first of a line.
QString settingsText()
{
    QString text;
    core::yIni::instance().GetGtx(kSettingsGroup, &text);
    if (text.isEmpty()) {
        Usr::HookArguments arguments{text};
        Usr::usHook(QStringLiteral("GtUsrIni"), arguments);
        text = core::CStr(arguments[0]);
    }
    text.removeIf([](QChar c) { return c == u'\t' || c == u'\r' || c == u'\n'; });
    return text;
}

// The built-in defaults, used until a settings text was loaded.
core::Variant PvDefault(const QString &sFd)
{
    static const std::vector<std::pair<QString, std::int32_t>> colors{
        {QStringLiteral("ns背景必須"), 16777215}, {QStringLiteral("ns背景入力"), 16056318},
        {QStringLiteral("ns背景保護"), 16054261}, {QStringLiteral("ns背景確認"), 16759275},
        {QStringLiteral("ns背景削除行"), 12500640}, {QStringLiteral("ns文字検索"), 8421376},
        {QStringLiteral("ns文字数値"), 8388608}, {QStringLiteral("ns文字日付"), 4194432}};
    static const std::vector<std::pair<QString, std::int16_t>> others{
        {QStringLiteral("boLesson"), 0}, {QStringLiteral("boSnglJb"), 0}, {QStringLiteral("bo改行移動"), 1},
        {QStringLiteral("bo終了確認"), 0}, {QStringLiteral("in最大候補"), 100}, {QStringLiteral("in日付許容"), 60},
        {QStringLiteral("boWAV確認"), 1}, {QStringLiteral("bo更新再表示"), 1}, {QStringLiteral("bo速度優先"), 0}};
    for (const auto &[key, value] : colors) {
        if (key.compare(sFd, Qt::CaseInsensitive) == 0)
            return value;
    }
    for (const auto &[key, value] : others) {
        if (key.compare(sFd, Qt::CaseInsensitive) == 0)
            return value;
    }
    return core::Variant();
}

// Twips as plain decimal text, at the precision of a single.
QString twipsText(float twips)
{
    return QString::number(double(twips), 'g', 7);
}

}  // namespace

// Keys are whole entries: a key never matches inside a longer one, and of a key written twice
// the first entry counts.
void zClt::P_GtAry(data::Array2D &vAry, const QString &sFds)
{
    const std::vector<Entry> entries = entriesOf(settingsText());
    if (sFds.isEmpty()) {
        vAry = data::Array2D(2, int(entries.size()));
        for (int i = 0; i < int(entries.size()); ++i) {
            vAry(0, i) = entries[size_t(i)].key;
            vAry(1, i) = typedSetting(entries[size_t(i)].key, entries[size_t(i)].value);
        }
        return;
    }
    QString list = sFds;
    T_DelRwd(list);
    const QStringList keys = list.split(u',');
    vAry = data::Array2D(2, int(keys.size()));
    for (int i = 0; i < int(keys.size()); ++i) {
        const QString &key = keys[i];
        QString value;
        for (const Entry &entry : entries) {
            if (entry.key.compare(key, Qt::CaseInsensitive) == 0) {
                value = entry.value;
                break;
            }
        }
        vAry(0, i) = key;
        vAry(1, i) = value.isEmpty() ? PvDefault(key) : typedSetting(key, value);
    }
}

// The new settings replace the old ones only as a whole; a text without any entry keeps them.
void zClt::P_StDt()
{
    data::Array2D entries;
    P_GtAry(entries);
    if (entries.count2() == 0) {
        ErrRpt(QStringLiteral("P_StDt"), QStringLiteral("the settings text holds no entry"));
        return;
    }
    data::NamedValues loaded;
    for (int i = 0; i < entries.count2(); ++i) {
        const QString key = core::CStr(entries(0, i));
        if (loaded.add(key, entries(1, i)) && !TbExWd(m_settingKeys, key))
            m_settingKeys += key + u',';
    }
    m_settings = std::move(loaded);
}

// Before any load the built-in defaults answer; afterwards a key the text does not hold answers
// its prefix's Null default.
core::Variant zClt::PvGtCL(const QString &sFd)
{
    if (m_settingKeys.isEmpty())
        return PvDefault(sFd);
    if (TbExWd(m_settingKeys, sFd))
        return m_settings.value(sFd);
    return data::nullDefaultOfPrefix(sFd.left(2).toLower());
}

// The terminal name is the data folder's own in every installation, a stand-alone one too:
// the computer's name alone would be shared by every data folder on it.
core::Variant zClt::PvGtNT(const QString &sFd)
{
    static const QStringList standAloneKeys{QStringLiteral("boCmpct"), QStringLiteral("boSync"),
                                            QStringLiteral("boAskLC")};
    const auto fallback = [this](const QString &key) -> core::Variant {
        if (key == u"sa端末")
            return AsCmpNm();
        if (key == u"boCmpct")
            return std::int16_t(1);
        if (key == u"boSync" || key == u"boAskLC")
            return std::int16_t(0);
        if (key == u"inTimeOut")
            return std::int16_t(30);
        return core::Variant();
    };
    if (!Sys::bRefTb && standAloneKeys.contains(sFd))
        return fallback(sFd);

    platform::db::ResultSet rows;
    if (!read(QStringLiteral("R_PAry"), QStringLiteral("Select ") + sFd + QStringLiteral(" From ka共有"), 1, rows)) {
        const core::Variant value = fallback(sFd);
        if (value.isEmpty())
            ErrRpt(QStringLiteral("PvGtNT"), QStringLiteral("ka共有 could not be read for ") + sFd);
        return value;
    }
    core::Variant value = rows.isEmpty() ? core::Variant::null() : rows.value(0, 0);
    if (value.isNull())
        value = sFd.startsWith(u's') ? core::Variant(QString()) : core::Variant(std::int32_t(0));
    if (sFd == u"sa端末" && core::CStr(value).isEmpty())
        value = AsCmpNm();
    return value;
}

QString zClt::storedTerminalName()
{
    platform::db::ResultSet rows;
    if (!read(QStringLiteral("R_PAry"), QStringLiteral("Select sa端末 From ka共有"), 1, rows) || rows.isEmpty())
        return QString();
    return core::CStr(rows.value(0, 0)).trimmed();
}

namespace {

// The place's columns of the terminal row, added to a row of an earlier version (empty: a place
// not kept); false when they cannot be.
bool hasPlaceColumns(platform::db::Database &local)
{
    const std::pair<QString, QString> columns[] = {{QStringLiteral("sa端末PC"), QStringLiteral("Text(255)")},
                                                   {QStringLiteral("sm端末場所"), QStringLiteral("Memo")},
                                                   {QStringLiteral("sa端末所在"), QStringLiteral("Text(255)")},
                                                   {QStringLiteral("sa端末ID"), QStringLiteral("Text(64)")},
                                                   {QStringLiteral("sm端末歴"), QStringLiteral("Memo")}};
    // The table's fields read once, not once for each column.
    const QStringList fields = local.fieldNames(QStringLiteral("ka共有"));
    for (const auto &[column, type] : columns) {
        if (!fields.contains(column, Qt::CaseInsensitive) && !local.addField(QStringLiteral("ka共有"), column, type))
            return false;
    }
    return true;
}

}  // namespace

bool zClt::storeTerminalName(const QString &name, const TerminalPlace &place)
{
    platform::db::Database *local = oLcDb();
    if (!local)
        return false;
    if (!hasPlaceColumns(*local)) {
        ErrRpt(QStringLiteral("storeTerminalName"), local->lastError().message);
        return false;
    }
    const std::vector<core::Variant> values{core::Variant(name),           core::Variant(place.computer),
                                            core::Variant(place.folder),   core::Variant(place.identity),
                                            core::Variant(place.id),       core::Variant(place.databases.join(u'\n'))};
    qint64 changed = 0;
    if (local->execute(QStringLiteral("Update ka共有 Set sa端末 = ?, sa端末PC = ?, sm端末場所 = ?, sa端末所在 = ?, sa端末ID = ?, "
                                      "sm端末歴 = ?"),
                       values, &changed) &&
        changed > 0)
        return true;
    if (local->execute(QStringLiteral("Insert Into ka共有 (no共有, sa端末, sa端末PC, sm端末場所, sa端末所在, sa端末ID, sm端末歴, "
                                      "boSync, boCmpct, boAskLC, inTimeOut) Values (1, ?, ?, ?, ?, ?, ?, 0, 0, 0, 30)"),
                       values))
        return true;
    ErrRpt(QStringLiteral("storeTerminalName"), local->lastError().message);
    return false;
}

zClt::TerminalRow zClt::terminalRow()
{
    platform::db::Database *local = oLcDb();
    if (!local || !hasPlaceColumns(*local))
        return {storedTerminalName(), {}};
    platform::db::ResultSet rows;
    if (!read(QStringLiteral("R_PAry"),
              QStringLiteral("Select sa端末, sa端末PC, sm端末場所, sa端末所在, sa端末ID, sm端末歴 From ka共有"), 1, rows) ||
        rows.isEmpty())
        return {};
    return {core::CStr(rows.value(0, 0)).trimmed(),
            {core::CStr(rows.value(0, 1)), core::CStr(rows.value(0, 2)), core::CStr(rows.value(0, 3)),
             core::CStr(rows.value(0, 4)), core::CStr(rows.value(0, 5)).split(u'\n', Qt::SkipEmptyParts)}};
}

bool zClt::PbGtMdiPs(float &gLf, float &gTP, float &gWd, float &gHi, float &gMwd, bool &bPnl, std::int16_t &iWn)
{
    const QString stored = MsWdCL(kMainWindowKey);
    if (stored.isEmpty())
        return false;
    // A text from before the window state was kept gets state 1 from the appended field.
    const QStringList fields = (stored + QStringLiteral("1|")).split(u'|');
    const auto field = [&fields](int i) { return core::Val(fields.value(i)); };
    gTP = float(field(0));
    gLf = float(field(1));
    gHi = float(field(2));
    gWd = float(field(3));
    gMwd = float(field(4));
    bPnl = field(5) == 1;
    iWn = core::CInt(field(6));
    return gTP >= 0 && gLf >= 0 && gHi > 0 && gWd > 0 && gMwd > 0;
}

bool zClt::PbUdtNg(const QString &sEdt)
{
    if (core::CDbl(PvGtCL(QStringLiteral("bo更新確認"))) != 1)
        return false;
    bool declined = false;
    Sys::syMsgBox(QStringLiteral("ﾃﾞｰﾀｰを") + sEdt + QStringLiteral("します"), &declined);
    if (!declined)
        return false;
    Sys::syPanelTx(sEdt + QStringLiteral("はｷｬﾝｾﾙされました"), Sys::PanelInformation);
    return true;
}

// A window partly off the top or left edge is kept by its visible part.
bool zClt::P_StMdiPs(float &gLf, float &gTP, float &gWd, float &gHi, float gMwd, bool bPnl, core::WriteFailure *failure)
{
    if (gTP < 0) {
        gHi += gTP;
        gTP = 0;
    }
    if (gLf < 0) {
        gWd += gLf;
        gLf = 0;
    }
    if (gMwd == 0)
        gMwd = 1350;
    const int state = !nHwnd ? 0 : nHwnd->isMinimized() ? 1 : nHwnd->isMaximized() ? 2 : 0;
    QString text;
    for (const float value : {gTP, gLf, gHi, gWd, gMwd})
        text += twipsText(value) + u'|';
    text += (bPnl ? QStringLiteral("1|") : QStringLiteral("0|")) + QString::number(state) + u'|';
    return MsWdCL(kMainWindowKey, text, failure);
}
