/*
 * Shows a fixed table of eight branches whose figures are drawn as text bars and glyph graphs. The
 * constructor sets up the columns by field name, writes the figures as cell texts and leaves the
 * graph columns empty; the graph calls come last because they read those figures. The caller fits
 * the list with StSize once the window is shown.
 */
#include "GraphsWindow.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

GraphsWindow::GraphsWindow()
{
    setWindowTitle(u"支店別 売上の推移"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&list);
    // fields, captions, widths and the row built below are parallel lists of 13 entries; a new
    // column needs an entry in each, at the same place.
    const QStringList fields{u"sa支店"_s, u"nk増減"_s, u"saﾏｲﾅｽ"_s,  u"saﾌﾟﾗｽ"_s,  u"nk前年"_s, u"nk今年"_s,
                             u"sa比較"_s, u"nk伸率"_s, u"sa傾向"_s, u"nk達成"_s, u"sa達成"_s, u"sa評価"_s,
                             u"sa記号"_s};
    const QStringList captions{u"支店"_s, u"増減"_s, u"減"_s,     u"増"_s,   u"前年"_s, u"今年"_s, u"前年/今年"_s,
                               u"伸率%"_s, u"傾向"_s, u"達成"_s, u"達成"_s, u"評価"_s, u"評価"_s};
    const double widths[] = {8, 7, 20, 20, 6, 6, 14, 6, 4, 5, 10, 6, 8};
    list.cOnSn(fields.join(u','), QString());
    platform::spread::SpreadGrid &grid = list.GtObject();
    for (int c = 1; c <= fields.size(); ++c) {
        grid.setHeaderText(c, 0, captions.at(c - 1));
        grid.setColWidth(c, widths[c - 1]);
    }
    struct Branch {
        const char *name;
        int lastYear, thisYear, target;
        const char *rating;
    };
    const Branch branches[] = {
        {"札幌", 3200, 3650, 23, "12*"}, {"仙台", 2100, 1880, -20, "9-1"}, {"東京", 9800, 12200, 63, "99*"},
        {"横浜", 5400, 5460, 7, "30"},   {"名古屋", 6100, 5540, -63, "1"}, {"大阪", 8800, 9900, 38, "120*"},
        {"広島", 2500, 2500, 0, "5"},    {"福岡", 4100, 4820, 51, "77"},
    };
    grid.setMaxRows(int(std::size(branches)));
    for (int r = 1; r <= int(std::size(branches)); ++r) {
        const Branch &b = branches[r - 1];
        const int change = b.thisYear - b.lastYear;
        // The empty entries hold the places of the graph columns. For 札幌 the change is 3650 - 3200
        // = 450 and the rate 100.0 * 3650 / 3200 = 114.1; the 100.0 makes the division
        // floating-point, and lastYear must not be 0.
        const QStringList row{QString::fromUtf8(b.name),
                              QString::number(change),
                              {},
                              {},
                              QString::number(b.lastYear),
                              QString::number(b.thisYear),
                              {},
                              QString::number(100.0 * b.thisYear / b.lastYear, 'f', 1),
                              {},
                              QString::number(b.target),
                              {},
                              QString::fromUtf8(b.rating),
                              {}};
        for (int c = 1; c <= row.size(); ++c)
            grid.setText(c, r, row.at(c - 1));
    }
    // The "|" bars take the unit "ｸﾞﾗﾌ単位" computes from the largest change.
    list.SetGrph(0, u"nk増減"_s, true);
    // Needs the rows in place: the largest change here is 12200 - 9800 = 2400, for 東京.
    list.spAct(u"ｸﾞﾗﾌ単位"_s);
    list.SetGrphF(u"sa比較"_s, u"HK"_s);
    // The parts between the dots are the graph kind, the source fields, the field drawn into and,
    // except for "SU", a number. The kind and target must match the SetGrphF call before it.
    list.DrawGrphF(u"HK.nk前年.nk今年.sa比較.500"_s);
    list.SetGrphF(u"sa傾向"_s, u"UD"_s);
    list.DrawGrphF(u"UD.nk伸率.sa傾向.125"_s);
    list.SetGrphF(u"sa達成"_s, u"BO"_s);
    list.DrawGrphF(u"BO.nk達成.sa達成.1"_s);
    list.SetGrphF(u"sa記号"_s, u"SU"_s);
    list.DrawGrphF(u"SU.sa評価.sa記号"_s);
}
