// Small layouts and helpers shared by the slip-grid tests: templates written to a temporary
// folder and loaded into a grid, and a recorder that writes the grid's events as one line each.
#pragma once

#include "tests/support/QtPrinters.h"

#include "platform/slipgrid/SlipGrid.h"

#include "core/Convert.h"
#include "core/DiagnosticLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace core {
inline void PrintTo(const Variant &value, std::ostream *out) { *out << value.typeName().toStdString() << " \"" << CStr(value).toStdString() << '"'; }
}  // namespace core

namespace slipgridtest {

using namespace Qt::StringLiterals;
using platform::slipgrid::SlipGrid;

inline QByteArray layoutText(const QString &type, const QString &body, const QString &rootExtra = QString())
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<slipLayout version=\"1\" type=\""_s + type + u"\""_s + rootExtra + u">\n"_s +
            body + u"\n</slipLayout>\n"_s)
        .toUtf8();
}

// A header: three input cells in a row, a label, a locked cell and dEnd.
inline QByteArray recordLayout()
{
    return layoutText(u"record"_s, uR"(<cells width="400" height="60">
    <cell name="a_L" kind="3" x="0" y="0" w="40" h="22" value="Ａ" tabIndex="5"/>
    <cell name="a" x="40" y="0" w="100" h="22" tabIndex="0"/>
    <cell name="b" kind="2" x="140" y="0" w="100" h="22" tabIndex="1"/>
    <cell name="c" kind="5" x="240" y="0" w="100" h="22" tabIndex="2" attr0="yyyy/mm/dd"/>
    <cell name="lk" x="40" y="30" w="100" h="22" tabIndex="3" locked="true"/>
    <cell name="dEnd" x="390" y="50" w="10" h="10" tabIndex="6"/>
    <cell name="chk" kind="7" x="140" y="30" w="100" h="22" tabIndex="4" attr1="確認"/>
  </cells>
  <printCells height="20">
    <cell name="d発行" x="250" y="0" w="150" h="20"/>
  </printCells>)"_s);
}

// Detail rows: a title band of 20 pixels over a row band of 22 with vKey, two inputs and dEnd.
inline QByteArray rowsLayout()
{
    return layoutText(u"rows"_s, uR"(<titleCells height="20">
    <cell name="t0" kind="3" x="0" y="0" w="20" h="20"/>
    <cell name="t1" kind="3" x="20" y="0" w="100" h="20" value="品名"/>
    <cell name="t2" kind="3" x="120" y="0" w="80" h="20" value="数量"/>
  </titleCells>
  <cells width="210" height="22">
    <cell name="vKey" x="0" y="0" w="20" h="22" tabIndex="0" tabStop="false" locked="true"/>
    <cell name="x" x="20" y="0" w="100" h="22" tabIndex="1"/>
    <cell name="y" kind="2" x="120" y="0" w="80" h="22" tabIndex="2"/>
    <cell name="dEnd" x="200" y="0" w="10" h="22" tabIndex="3"/>
  </cells>)"_s);
}

class TemplateFolder {
public:
    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

private:
    QTemporaryDir m_dir;
};

// A shown grid with a layout loaded, the way a view holds one.
struct GridHost {
    explicit GridHost(const QByteArray &layout, int rows = 0)
    {
        window.resize(500, 300);
        grid = new SlipGrid(&window);
        grid->setGeometry(0, 0, 460, 200);
        // An empty layout text leaves loading to the test.
        if (!layout.isEmpty()) {
            EXPECT_TRUE(grid->LoadLayout(folder.write(u"t.tpl"_s, layout), false)) << grid->loadReasons().join(u"; "_s).toStdString();
        }
        for (int i = 0; i < rows; ++i)
            grid->AddRow(-1, true);
        window.show();
        grid->setFocus();
    }

    TemplateFolder folder;
    QWidget window;
    SlipGrid *grid = nullptr;
};

// Every event of the grid as a line: "Change x 0", "CellEntered y 0", "RowChanged 0", ...
class EventLog : public QObject {
public:
    explicit EventLog(SlipGrid *grid) : m_grid(grid)
    {
        connect(grid, &SlipGrid::Change, this, [this](const QString &name, int row) {
            lines << u"Change %1 %2 active %3"_s.arg(name).arg(row).arg(m_grid->ActiveCell());
        });
        connect(grid, &SlipGrid::CellEntered, this, [this](const QString &name, int row) { lines << u"CellEntered %1 %2"_s.arg(name).arg(row); });
        connect(grid, &SlipGrid::RowChanged, this, [this](int previous) { lines << u"RowChanged %1"_s.arg(previous); });
        connect(grid, &SlipGrid::InsertedRow, this, [this](int row) { lines << u"InsertedRow %1"_s.arg(row); });
        connect(grid, &SlipGrid::RowInserting, this, [this](int row, bool &cancel) {
            lines << u"RowInserting %1"_s.arg(row);
            cancel = refuseInserts;
        });
        connect(grid, &SlipGrid::KeyDown, this, [this](int &code, int shift) {
            lines << u"KeyDown %1 %2"_s.arg(code).arg(shift);
            if (onKey)
                onKey(code, shift);
        });
        connect(grid, &SlipGrid::CellClick, this, [this] { lines << u"CellClick"_s; });
        connect(grid, &SlipGrid::MouseDown, this, [this](int button, int, double, double) { lines << u"MouseDown %1"_s.arg(button); });
        connect(grid, &SlipGrid::MouseUp, this, [this](int button, int, double, double) {
            lines << u"MouseUp %1 value %2"_s.arg(button).arg(core::CStr(m_grid->CellValue(m_grid->ActiveCell(), m_grid->ActiveRow())));
        });
    }

    // Only the lines of the given kinds, to keep a scenario's expectation short.
    QStringList only(const QStringList &kinds) const
    {
        QStringList kept;
        for (const QString &line : lines) {
            if (kinds.contains(line.section(u' ', 0, 0)))
                kept << line;
        }
        return kept;
    }

    QStringList lines;
    bool refuseInserts = false;
    std::function<void(int &, int)> onKey;

private:
    SlipGrid *m_grid;
};

// Types text as the keyboard would: ASCII through QTest, other characters (kana, kanji) as key
// presses that carry only their text, as an input method commits them.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
    }
}

inline std::string joined(const QStringList &lines) { return lines.join(u" | "_s).toStdString(); }

}  // namespace slipgridtest
