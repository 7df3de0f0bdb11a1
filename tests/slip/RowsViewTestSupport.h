// What the detail-rows view tests share: the main and local databases made from the shipped
// scripts (the contacts table and its metadata), the standard row layout in a template folder,
// a rows view on a person's contacts in a shown window, and rows put into the grid by hand in
// the states the user's editing leaves.
#pragma once

#include "slip/NoEvents.h"
#include "slip/uDnr.h"

#include "tests/data/DataTestSupport.h"
#include "tests/platform/slipgrid/SlipFixtures.h"
#include "tests/slip/HeaderTestSupport.h"
#include "tests/support/TestPaths.h"

#include "data/zSvr.h"

#include "platform/slipgrid/SlipGrid.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace rowstest {

using namespace Qt::StringLiterals;
using core::Variant;
using slip::uDnr;

inline const QString kQuery =
    u"Select R.no連絡先, R.sk連絡, R.sa電話, R.sz勤務先, R.gs並順 From tb連絡先 R Where R.no個人=? Order By R.gs並順"_s;

class RowsViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"sqlite3"_s).isEmpty())
            GTEST_SKIP() << "sqlite3 is not installed (package sqlite3)";
        m_savedFolder = Sys::sApFld;
        m_savedSort = Sys::sCol並順;
        m_savedRun = Sys::bRun;
        data.openLocal();
        data.openMain();
        QFile shipped(testing_support::sourcePath(u"apdata/files/Row.tpl"_s));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
        Sys::sApFld = QFileInfo(templates.write(u"Row.tpl"_s, shipped.readAll())).absolutePath() + u'/';
        Sys::sCol並順 = u"gs並順"_s;
        Sys::bRun = true;
        window.resize(700, 300);
    }
    void TearDown() override
    {
        if (m_savedFolder.isNull())
            return;
        Sys::sApFld = m_savedFolder;
        Sys::sCol並順 = m_savedSort;
        Sys::bRun = m_savedRun;
    }

    uDnr &makeView(bool history = false, bool headerKeyed = false, const QString &query = kQuery)
    {
        auto *view = new uDnr(&window);
        view->setGeometry(0, 0, 660, 260);
        view->StDcRrk(history);
        view->cOnR(query, u"連絡先"_s, QString(), QString(), u"連絡先"_s, false, headerKeyed);
        window.show();
        view->StSize();
        return *view;
    }
    void exec(const QStringList &statements)
    {
        auto main = data.open(u"Dbs/Zelta.mdb"_s);
        data_test::run(*main, statements);
    }
    // A stored contact of person 1 with key, phone and order.
    void store(int key, const QString &phone, double order)
    {
        exec({u"Insert Into tb連絡先 (no連絡先, no個人, sa電話, gs並順) Values (%1, 1, '%2', %3)"_s.arg(key).arg(phone).arg(order)});
    }
    // Fills the last (entry) row as a row in the given state and appends a new entry row.
    static int put(uDnr &view, const QString &state, const Variant &key, const QString &phone, double order = 0)
    {
        auto &grid = view.grid();
        const int row = grid.RowCount() - 1;
        grid.setCellStoredValue(slip::kKeyCell, row, key);
        grid.setCellValue(u"no連絡先"_s, row, key);
        grid.setCellStoredValue(u"no連絡先"_s, row, key);
        grid.setCellValue(u"sa電話"_s, row, phone);
        if (state != u"追加")
            grid.setCellStoredValue(u"sa電話"_s, row, phone);
        grid.setCellStoredValue(slip::kEndCell, row, order);
        grid.setCellValue(slip::kKeyCell, row, state);
        grid.AddRow(-1, true);
        view.logic().NewMemRow(grid.RowCount() - 1);
        return row;
    }
    static bool run(uDnr &view, const QString &word, const QString &data = QString())
    {
        QString text = data;
        bool failed = false;
        view.spAct(word, text, failed);
        return failed;
    }
    static QString state(uDnr &view, int row) { return core::CStr(view.grid().CellValue(slip::kKeyCell, row)); }
    QString read(const QString &sql) const { return headertest::sqliteRead(data.path(u"Dbs/Zelta.mdb"_s), sql); }

    data_test::DataFolder data;
    slipgridtest::TemplateFolder templates;
    QWidget window;

private:
    QString m_savedFolder;
    QString m_savedSort;
    bool m_savedRun = false;
};

}  // namespace rowstest
