// What the slip logic tests share: a grid in a window with a layout loaded, settings from a map,
// prefixed column names, and a user interface that records message boxes.
#pragma once

#include "slip/zDnp.h"

#include "tests/platform/slipgrid/SlipFixtures.h"
#include "tests/support/FakeUiHost.h"
#include "tests/support/TestPaths.h"

#include "core/Sys.h"

#include <QMap>

#include <gtest/gtest.h>

namespace sliptest {

using namespace Qt::StringLiterals;
using platform::slipgrid::SlipCell;
using platform::slipgrid::SlipGrid;
using slip::zDnp;
using platform::slipgrid::Color;

// True when the latest report of the slip logic names this procedure.
inline bool reported(const QString &procedure)
{
    const QStringList lines = core::DiagnosticLog::recent();
    return !lines.isEmpty() && lines.last().contains(u"\tzDnp\t"_s + procedure + u'\t');
}

inline QString shippedTemplate(const QString &name) { return testing_support::sourcePath(QStringLiteral("apdata/files/") + name); }

// A header: a caption cell and two fields on the first line, a third field under the first.
inline QByteArray headerLayout()
{
    return slipgridtest::layoutText(u"record"_s, uR"(<cells width="400" height="80">
    <cell name="sz名前_L" kind="3" x="0" y="5" w="10" h="20" tabIndex="4"/>
    <cell name="sz名前" x="10" y="5" w="40" h="20" tabIndex="0"/>
    <cell name="sa電話" x="10" y="30" w="40" h="20" tabIndex="2"/>
    <cell name="ns金額" kind="1" x="50" y="5" w="60" h="20" tabIndex="1"/>
    <cell name="ns金額_R" x="110" y="5" w="20" h="20" tabIndex="3" tabStop="false"/>
    <cell name="dEnd" x="390" y="60" w="10" h="10" tabIndex="5"/>
  </cells>)"_s);
}

class SlipTest : public ::testing::Test {
protected:
    SlipTest() : logic([this](const QString &key) { return settings.value(key, defaults(key)); })
    {
        m_savedPrefix = Sys::bPfx;
        m_savedRun = Sys::bRun;
        m_savedSortColumn = Sys::sCol並順;
        m_savedUpdateColumn = Sys::sCol更新;
        Sys::bPfx = true;
        Sys::bRun = true;
        Sys::sCol並順 = u"gs並順"_s;
        Sys::sCol更新 = u"dy更新"_s;
        window.resize(600, 400);
        grid = new SlipGrid(&window);
        grid->setGeometry(0, 0, 560, 360);
    }
    ~SlipTest() override
    {
        Sys::bPfx = m_savedPrefix;
        Sys::bRun = m_savedRun;
        Sys::sCol並順 = m_savedSortColumn;
        Sys::sCol更新 = m_savedUpdateColumn;
    }

    static core::Variant defaults(const QString &key)
    {
        static const QMap<QString, core::Variant> values{
            {u"bo改行移動"_s, std::int32_t(1)},       {u"ns背景必須"_s, std::int32_t(16777215)},
            {u"ns背景入力"_s, std::int32_t(16056318)}, {u"ns背景保護"_s, std::int32_t(16054261)},
            {u"ns背景確認"_s, std::int32_t(16759275)}, {u"ns背景削除行"_s, std::int32_t(12500640)},
            {u"ns文字検索"_s, std::int32_t(8421376)},  {u"ns文字数値"_s, std::int32_t(8388608)},
            {u"ns文字日付"_s, std::int32_t(4194432)}};
        return values.value(key);
    }

    QString write(const QByteArray &layout) { return folder.write(u"t.tpl"_s, layout); }

    // The header of headerLayout() set up with the given memory columns and optional list.
    void setUpHeader(const QString &memory = QString(), const QString &optional = QString(), bool viewOnly = false)
    {
        logic.cOn(*grid, write(headerLayout()), 0, optional, memory, viewOnly);
    }

    testing_support::FakeUiHost ui;
    QMap<QString, core::Variant> settings;
    zDnp logic;
    slipgridtest::TemplateFolder folder;
    QWidget window;
    SlipGrid *grid = nullptr;

private:
    bool m_savedPrefix = false;
    bool m_savedRun = false;
    QString m_savedSortColumn;
    QString m_savedUpdateColumn;
};

}  // namespace sliptest
