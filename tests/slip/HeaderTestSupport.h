// What the slip header tests share: a main and a local database made from the shipped scripts
// with one small item table of our own (a lock column, a date, a flag, a long text and a local
// field list), its layout in a template folder, the header view set up on it in a shown window,
// a lookup-dialog stand-in, and sqlite3 to read the file back as another program sees it.
#pragma once

#include "slip/uDnp.h"

#include "tests/data/DataTestSupport.h"
#include "tests/platform/slipgrid/SlipFixtures.h"

#include "services/LookupDialogs.h"

#include "core/Sys.h"
#include "tests/support/Waits.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <vector>

namespace headertest {

using namespace Qt::StringLiterals;
using core::Variant;
using slip::uDnp;

inline const QString kQuery =
    u"Select K.no品目, K.sz品名, K.sk区分1, K.dy納期, K.bo確認, K.st備考, K.dy更新 From ms品目 K Where K.no品目=?"_s;

inline QByteArray itemLayout()
{
    return slipgridtest::layoutText(u"record"_s, uR"(<cells width="420" height="90">
    <cell name="no品目" kind="2" x="0" y="0" w="60" h="20" tabIndex="0"/>
    <cell name="sz品名" x="60" y="0" w="120" h="20" tabIndex="1"/>
    <cell name="sk区分1" x="180" y="0" w="60" h="20" tabIndex="2"/>
    <cell name="dy納期" kind="5" x="240" y="0" w="80" h="20" tabIndex="3"/>
    <cell name="bo確認" kind="7" x="320" y="0" w="40" h="20" tabIndex="4"/>
    <cell name="st備考" x="0" y="30" w="300" h="20" tabIndex="5"/>
    <cell name="dy更新" kind="5" x="300" y="30" w="80" h="20" tabIndex="6" visible="false"/>
    <cell name="dEnd" x="400" y="70" w="10" h="10" tabIndex="7"/>
  </cells>)"_s);
}

// The lookup dialogs as a test sets them: what the preparation answers, the answer shown.
class FakeDialogs : public services::LookupDialogs {
public:
    FakeDialogs() { services::setLookupDialogs(this); }
    ~FakeDialogs() override { services::setLookupDialogs(nullptr); }
    std::int16_t prepare(const QString &table, const QString &field, QString &entered, std::int16_t &kind,
                         QString &statement, bool &forceList, bool &multiple) override
    {
        prepared.push_back({table, field, entered, forceList, multiple});
        kind = 1;
        // The shell hands back the part after the first CR as the follow-up statement.
        const qsizetype cr = statement.indexOf(u'\r');
        statement = cr >= 0 ? statement.mid(cr + 1) : QString();
        if (readiness == 0 && forceList)
            return 1;
        return readiness;
    }
    data::Array2D readyAnswer() override { return ready; }
    bool show(std::int16_t, std::int32_t top, std::int32_t left, std::int32_t, data::Array2D &answer) override
    {
        shownAt.push_back({top, left});
        if (answerGiven)
            answer = ready;
        return answerGiven;
    }

    struct Preparation {
        QString table, field, entered;
        bool forced;
        bool multiple = false;
    };
    std::int16_t readiness = 1;
    data::Array2D ready;
    bool answerGiven = true;
    std::vector<Preparation> prepared;
    std::vector<std::pair<int, int>> shownAt;
};

inline data::Array2D answer(const std::vector<std::pair<QString, Variant>> &columns)
{
    data::Array2D table(int(columns.size()), 2);
    for (int i = 0; i < int(columns.size()); ++i) {
        table(i, 0) = columns[std::size_t(i)].first;
        table(i, 1) = columns[std::size_t(i)].second;
    }
    return table;
}

// Runs one query with the sqlite3 program; the rows joined by "\n", the columns by "|".
inline QString sqliteRead(const QString &file, const QString &sql)
{
    QProcess process;
    process.start(u"sqlite3"_s, {u"-batch"_s, u"-separator"_s, u"|"_s, file, sql});
    if (!process.waitForFinished(testing_support::waitCeilingMs()) || process.exitCode() != 0) {
        ADD_FAILURE() << "sqlite3 failed: " << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

class HeaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"sqlite3"_s).isEmpty())
            GTEST_SKIP() << "sqlite3 is not installed (package sqlite3)";
        m_saved = {Sys::sApFld, Sys::sTrmNm, Sys::sActJob};
        m_savedSymbols = Sys::b記号統一;
        // The local database first: its open sets the database kind, the main one's corrects it.
        data.openLocal();
        data.openMain();
        auto main = data.open(u"Dbs/Zelta.mdb"_s);
        data_test::run(*main, {u"Create Table ms品目 (no品目 Long Not Null Primary Key, sz品名 Text(30) Default '', "
                               u"sk区分1 Text(20) Default '', dy納期 DateTime, bo確認 Byte Default 0, st備考 Memo, "
                               u"sa排他 Text(32) Default '', dy更新 DateTime)"_s,
                               u"Insert Into ms品目 (no品目, sz品名, sk区分1, dy納期, bo確認, st備考) "
                               u"Values (12, '机', 'A', #11/15/2010#, 1, '一行目∥二行目')"_s,
                               u"Insert Into ms品目 (no品目, sz品名, sk区分1) Values (15, '椅子', 'B')"_s,
                               u"Insert Into ms品目 (no品目, sz品名, sa排他) Values (16, '棚', 'PC-X')"_s,
                               u"Insert Into ms品目 (no品目, sz品名, sa排他) Values (17, '箱', 'PC-A')"_s});
        auto local = data.open(u"Dbs/uLocal.mdb"_s, platform::db::Route::Local);
        QStringList metadata;
        const QList<QStringList> fields{{u"no品目"_s, u"①"_s, u"No"_s, u"保護"_s},   {u"sz品名"_s, u""_s, u"品名"_s, u"必須"_s},
                                        {u"sk区分1"_s, u""_s, u"区分1"_s, u"任意"_s}, {u"dy納期"_s, u""_s, u"納期"_s, u"任意"_s},
                                        {u"bo確認"_s, u""_s, u"確認"_s, u"任意"_s},   {u"st備考"_s, u""_s, u"備考"_s, u"任意"_s},
                                        {u"sa排他"_s, u""_s, u"排他"_s, u"保護"_s},   {u"dy更新"_s, u""_s, u"更新"_s, u"保護"_s}};
        for (const QStringList &f : fields)
            metadata << u"Insert Into dbField (sTbl, sField, sPkey, sFKey, sLabel, sLnh) Values ('ms品目', '%1', '%2', '', '%3', '%4')"_s
                            .arg(f[0], f[1], f[2], f[3]);
        for (const QStringList &d : QList<QStringList>{{u"no品目"_s, u"no"_s, u"No"_s, u"0"_s},
                                                       {u"sz品名"_s, u"sz"_s, u"品名"_s, u"Z * 30"_s},
                                                       {u"dy納期"_s, u"dy"_s, u"納期"_s, u"yyyy/MM/dd"_s},
                                                       {u"st備考"_s, u"st"_s, u"備考"_s, u""_s}})
            metadata << u"Insert Into dbDomn (sDomn, sPfx, sLabel, sFrmt, iIME, gSort) Values ('%1', '%2', '%3', '%4', 0, 900)"_s
                            .arg(d[0], d[1], d[2], d[3]);
        metadata << u"Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('ms品目', 'no品目', 'sz品名,sk区分1', 'sz品名', 20)"_s;
        data_test::run(*local, metadata);
        Sys::sApFld = QFileInfo(templates.write(u"品目.tpl"_s, itemLayout())).absolutePath() + u'/';
        Sys::sTrmNm = u"PC-A"_s;
        Sys::sActJob = u"品目"_s;
        Sys::b記号統一 = false;
        data.services.userSettings = {{u"bo改行移動"_s, std::int32_t(1)},       {u"ns背景必須"_s, std::int32_t(16777215)},
                                      {u"ns背景入力"_s, std::int32_t(16056318)}, {u"ns背景保護"_s, std::int32_t(16054261)},
                                      {u"ns背景確認"_s, std::int32_t(16759275)}, {u"ns背景削除行"_s, std::int32_t(12500640)},
                                      {u"ns文字検索"_s, std::int32_t(8421376)},  {u"ns文字数値"_s, std::int32_t(8388608)},
                                      {u"ns文字日付"_s, std::int32_t(4194432)}};
        window.resize(600, 300);
    }
    void TearDown() override
    {
        if (m_saved.empty())
            return;
        Sys::sApFld = m_saved[0];
        Sys::sTrmNm = m_saved[1];
        Sys::sActJob = m_saved[2];
        Sys::b記号統一 = m_savedSymbols;
    }

    // A header view on the item table, shown and sized as a host does it.
    uDnp &makeView(bool readOnly = false, bool history = false)
    {
        auto *view = new uDnp(&window);
        view->setGeometry(0, 0, 560, 260);
        view->StDcRrk(history);
        QString name;
        view->cOn(kQuery, QString(), name, QString(), readOnly);
        window.show();
        view->StSize();
        views.push_back(view);
        return *view;
    }
    // A header view on the persons' workplace, addresses and telephone (the fields whose stored
    // values find the related persons), its number a key cell.
    uDnp &personView()
    {
        auto *view = new uDnp(&window);
        view->setGeometry(0, 0, 560, 120);
        const QByteArray layout = slipgridtest::layoutText(u"record"_s, uR"(<cells>
    <cell name="sz勤務先" x="0" y="0" w="50" h="20"/><cell name="sz住所1" x="50" y="0" w="50" h="20"/>
    <cell name="sz住所2" x="100" y="0" w="50" h="20"/><cell name="sa電話" x="150" y="0" w="50" h="20"/>
    <cell name="no個人" kind="2" x="200" y="0" w="50" h="20"/><cell name="dEnd" x="250" y="0" w="10" h="20"/>
  </cells>)"_s);
        templates.write(u"勤務.tpl"_s, layout);
        QString name = u"勤務"_s;
        view->cOn(u"Select K.no個人, K.sz勤務先, K.sz住所1, K.sz住所2, K.sa電話 From ms個人 K Where K.no個人=?"_s, QString(), name);
        return *view;
    }
    QString dbFile() const { return data.path(u"Dbs/Zelta.mdb"_s); }
    QString read(const QString &sql) const { return sqliteRead(dbFile(), sql); }
    // The records that hold a lock, as "number:terminal" joined by ",". (The file's text
    // columns compare with the program's own collation, which sqlite3 lacks, so the filter
    // runs here.)
    QString locks() const
    {
        QStringList held;
        for (const QString &line : read(u"Select no品目, sa排他 From ms品目 Order By no品目"_s).split(u'\n')) {
            const QStringList columns = line.split(u'|');
            if (columns.size() == 2 && !columns[1].isEmpty())
                held << columns[0] + u':' + columns[1];
        }
        return held.join(u',');
    }
    // What the user's typing does to a loaded header: the value, then the mode "修正".
    static void edit(uDnp &view, const QString &cell, const Variant &value)
    {
        view.SetText(cell, value);
        view.EdtMd(u"修正"_s);
    }
    std::vector<QString> panelTexts() const
    {
        std::vector<QString> texts;
        for (const auto &[text, kind] : data.ui.panel)
            texts.push_back(text);
        return texts;
    }
    bool panelShows(const QString &text, int kind) const
    {
        for (const auto &entry : data.ui.panel) {
            if (entry.first == text && entry.second == kind)
                return true;
        }
        return false;
    }

    data_test::DataFolder data;
    slipgridtest::TemplateFolder templates;
    QWidget window;
    std::vector<uDnp *> views;

private:
    std::vector<QString> m_saved;
    bool m_savedSymbols = false;
};

}  // namespace headertest
