// What the tests of the data services share: a data folder of their own with the program-wide
// values they change put back afterwards, databases built from the shipped SQL scripts, a
// recording stand-in for the upper layer's services, and a grid that records what was set.
#pragma once

#include "data/CommonServices.h"
#include "data/ProgressLog.h"

#include "platform/db/Database.h"
#include "platform/spread/GridAccess.h"

#include "tests/support/FakeUiHost.h"
#include "tests/support/TempDataFolder.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace data_test {

// The upper layer as the tests need it: settings from maps, the SELECT formatter and WHERE
// merging recorded (and applied when a test gives a function), shell opens recorded.
class RecordingServices : public data::CommonServices {
public:
    struct FormatCall {
        QString sql;
        bool top;
        bool day;
        bool local;
    };

    void Q_SqFmt(QString &sQ, bool bTop, bool &bDay, bool bLc) override;
    void Q_WhrOrd(QString &sSQ, const QString &sWh) override;
    void K_LdPfxMap() override { ++prefixMapLoads; }
    void clearPrefixMaps() override { ++prefixMapClears; }
    void P_StDt() override { ++settingsLoads; }
    core::Variant PvGtCL(const QString &sFd) override { return userSettings.value(sFd); }
    core::Variant PvGtNT(const QString &sFd) override { return terminalSettings.value(sFd); }
    void A_ShllEx(const QString &sFile) override { opened << sFile; }

    std::vector<FormatCall> formatCalls;
    std::function<void(QString &sql, bool top, bool local)> format;
    QMap<QString, core::Variant> userSettings;
    QMap<QString, core::Variant> terminalSettings;
    QStringList opened;
    int prefixMapLoads = 0;
    int prefixMapClears = 0;
    int settingsLoads = 0;
};

// A grid that keeps its cells and counts how often redraw went off and on.
class FakeGrid : public platform::spread::GridAccess {
public:
    int maxCols() const override { return cols; }
    void setMaxCols(int count) override { cols = count; }
    int maxRows() const override { return rows; }
    void setMaxRows(int count) override { rows = count; }
    void setText(int col, int row, const QString &text) override { cells[{col, row}] = text; }
    void setValue(int col, int row, const core::Variant &value) override;
    void setBlockText(int col, int row, const QString &text) override;
    void setColumnHeader(int col, const QString &caption) override { cells[{col, 0}] = caption; }
    bool redraw() const override { return redrawOn; }
    void setRedraw(bool on) override { redrawOn = on; redrawChanges.push_back(on); }

    QString text(int col, int row) const { return cells.value({col, row}); }
    // The texts of one row from column 1 to the last column set, joined with "|".
    QString rowText(int row) const;

    int cols = 0;
    int rows = 0;
    bool redrawOn = true;
    std::vector<bool> redrawChanges;
    QMap<QPair<int, int>, QString> cells;
};

// The databases the scripts of apdata/sql make (README there).
enum class Template { Main, Lesson, Local, PlainMain, PlainLocal };

// A data folder with program-wide values of a started program: executable "Zelta", file mode,
// prefixed column names, the services above installed. Everything is put back at the end.
class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder &) = delete;
    DataFolder &operator=(const DataFolder &) = delete;

    QString path(const QString &name) const { return m_folder.file(name); }
    // Writes a database made from the template's scripts under Dbs/ (or the given path).
    QString install(Template kind, const QString &name);
    // Opens a database of the folder directly, as another terminal would.
    std::unique_ptr<platform::db::Database> open(const QString &name,
                                                 platform::db::Route route = platform::db::Route::Main);
    // Opens the main database the way start-up does (Dbs/Zelta.mdb by default); the test fails
    // when that fails.
    void openMain(Template kind = Template::Main);
    // Opens the local database the way start-up does (Dbs/uLocal.mdb).
    void openLocal(Template kind = Template::Local);

    RecordingServices services;
    testing_support::FakeUiHost ui;

private:
    testing_support::TempDataFolder m_folder;
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

// A progress window that keeps the lines it was given.
class RecordingProgress : public data::ProgressLog {
public:
    void LstMsg(const QString &sMsg) override { lines << sMsg; }
    QStringList lines;
};

// A file this process cannot write, for as long as the object lives: read-only rights, or for
// root, whom rights do not stop, the immutable attribute.
class UnwritableFile {
public:
    explicit UnwritableFile(QString path);
    ~UnwritableFile();
    UnwritableFile(const UnwritableFile &) = delete;
    UnwritableFile &operator=(const UnwritableFile &) = delete;
    bool made() const { return m_made; }

private:
    QString m_path;
    bool m_made = false;
};

// Runs statements on a database directly; the test fails when one fails.
void run(platform::db::Database &database, const QStringList &statements);

// Lines of the private diagnostic log written during this run.
QStringList logLines();

}  // namespace data_test
