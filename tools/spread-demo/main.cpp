// spread-demo [--screenshot file.png] [--pdf file.pdf] [--left-col n]: shows a sample roster in
// the grid control: two caption rows with spans, a frozen name column, check boxes, a button
// column, numbers and dates. With --screenshot it saves the window as a PNG and ends; with --pdf
// it also prints the grid to a PDF file; --left-col scrolls to a column, to see the frozen one
// stay. --person dict.sql lays the grid out instead from the person table's field definitions in
// the shipped dictionary script, through the grid helper, as the list views do. --pivot names,
// shares or periods shows a cross-table of generated sales instead.
#include "PivotSample.h"

#include "grids/zSpr.h"

#include "data/zClt.h"

#include "platform/spread/GridPrinter.h"
#include "platform/spread/SpreadEvents.h"
#include "platform/spread/SpreadGrid.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>

using namespace platform::spread;

namespace {

// Tells in the status bar what the grid reported.
class StatusEvents : public SpreadEvents {
public:
    // Keeps a reference to the bar, so the bar must outlive this object; main declares the window
    // first for that reason.
    explicit StatusEvents(QStatusBar &bar) : m_bar(bar) {}
    void ButtonClicked(int col, int row, int state) override
    {
        m_bar.showMessage(QStringLiteral("ButtonClicked %1, %2: %3").arg(col).arg(row).arg(state));
    }
    void Change(int col, int row) override { m_bar.showMessage(QStringLiteral("Change %1, %2").arg(col).arg(row)); }

private:
    QStatusBar &m_bar;
};

// Fills the grid with 30 generated rows in nine columns. The captions and column styles are set
// first, then the cell texts go in as one block.
void fillSample(SpreadGrid &grid)
{
    grid.setMaxCols(9);
    grid.setMaxRows(30);
    grid.setColHeaderRows(2);
    const QStringList upper{QStringLiteral("氏名"), QStringLiteral("連絡先"), QString(), QStringLiteral("年賀状"),
                            QString(), QStringLiteral("金額"), QStringLiteral("割合"), QStringLiteral("更新日"),
                            QStringLiteral("操作")};
    const QStringList lower{QString(), QStringLiteral("電話"), QStringLiteral("住所"), QStringLiteral("送付"),
                            QStringLiteral("返信")};
    // Row 0 is the upper caption row and -999 the lower one. QStringList::value returns an empty
    // string past the end, so lower can stop after column 5.
    for (int c = 1; c <= grid.maxCols(); ++c) {
        grid.setHeaderText(c, 0, upper.value(c - 1));
        grid.setHeaderText(c, -999, lower.value(c - 1));
    }
    // The arguments are column, row, columns and rows: column 1 joins its two caption rows, while
    // the captions at 2 and 4 each cover two columns of the upper row and leave the lower captions
    // visible.
    grid.addSpan(1, 0, 1, 2);
    grid.addSpan(2, 0, 2, 1);
    grid.addSpan(4, 0, 2, 1);
    for (const int c : {6, 7, 8, 9})
        grid.addSpan(c, 0, 1, 2);

    // One width per column, in column order; the loop below reads nine of them, so a new column
    // needs an entry here and a higher bound there.
    const double widths[] = {12, 13, 22, 6, 6, 10, 7, 11, 7};
    for (int c = 1; c <= 9; ++c)
        grid.setColWidth(c, widths[c - 1]);
    // The block is first column, first row, last column, last row; kAll in both row places
    // addresses the whole column.
    grid.setCellType({4, kAll, 4, kAll}, CellType::CheckBox);
    CellStyle threeState;
    threeState.type = CellType::CheckBox;
    threeState.threeState = true;
    grid.setStyle({5, kAll, 5, kAll}, threeState);
    CellStyle money;
    money.type = CellType::Number;
    money.separator = true;
    money.hAlign = HAlign::Right;
    money.fore = 0x800000;
    grid.setStyle({6, kAll, 6, kAll}, money);
    CellStyle percent;
    percent.type = CellType::Percent;
    percent.decimals = 1;
    percent.hAlign = HAlign::Right;
    grid.setStyle({7, kAll, 7, kAll}, percent);
    CellStyle date;
    date.type = CellType::Date;
    date.hAlign = HAlign::Center;
    date.fore = 0x400080;
    grid.setStyle({8, kAll, 8, kAll}, date);
    CellStyle button;
    button.type = CellType::Button;
    button.caption = QStringLiteral("詳細");
    grid.setStyle({9, kAll, 9, kAll}, button);
    CellStyle name;
    name.back = 0xF4F4F4;
    name.locked = true;
    grid.setStyle({1, kAll, 1, kAll}, name);
    grid.setNegativeRed(true);

    const QStringList names{QStringLiteral("山田 太郎"), QStringLiteral("髙橋 花子"), QStringLiteral("佐藤 一郎"),
                            QStringLiteral("鈴木 ①美"), QStringLiteral("渡辺 健"), QStringLiteral("伊藤 さくら")};
    QString clip;
    for (int r = 1; r <= grid.maxRows(); ++r) {
        // One line per row, fields parted by tabs, for columns 1 to 8; column 9 shows its button
        // caption instead. Row 1 gets 03-1037-2053, 2丁目, 1, 1, 98765, 3.7% and 2024/2/2. Every
        // fifth row has a negative amount, row 5 for example -6170, to show the red negatives. r %
        // 28 + 1 stays within 1 to 28, a valid day in every month. The percent sign added to field
        // 8 is followed by a tab, so the later arg calls do not take it for a place marker.
        clip += QStringLiteral("%1\t03-%2-%3\t東京都千代田区丸の内%4丁目\t%5\t%6\t%7\t%8\t2024/%9/%10\r\n")
                    .arg(names[(r - 1) % names.size()])
                    .arg(1000 + r * 37 % 9000)
                    .arg(2000 + r * 53 % 8000)
                    .arg(r % 3 + 1)
                    .arg(r % 2)
                    .arg(r % 3)
                    .arg(r % 5 == 0 ? -(r * 1234) : r * 98765)
                    .arg(QString::number(r * 3.7) + u'%')
                    .arg(r % 12 + 1)
                    .arg(r % 28 + 1);
    }
    grid.setBlockText(1, 1, clip);
    // Outlines the block from column 2, row 3 to column 3, row 4.
    grid.setBorder({2, 3, 3, 4}, Border{BorderOutline, 0x0000FF, BorderStyle::Solid});
    grid.setFrozenCols(1);
    grid.setTextTips(true);
    grid.setActiveCell(2, 3);
}

// The quoted and plain values of an "Insert Into t (...) Values (...)" line.
QStringList insertValues(const QString &line)
{
    // Group 1 takes a quoted value in which '' stands for one quote, group 2 a bare number. A bare
    // word such as Null matches neither and is skipped, which moves the values after it one place
    // forward.
    static const QRegularExpression value(QStringLiteral("'((?:[^']|'')*)'|(-?[0-9.]+)"));
    QStringList values;
    // The search text is 8 characters long, so the scan starts just behind the bracket and the
    // column names before it are not read as values.
    const qsizetype open = line.indexOf(QLatin1String("Values ("));
    for (auto it = value.globalMatch(line.mid(open + 8)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // An empty quoted value still has a start position for group 1, while a number leaves it
        // at -1; testing the captured text for emptiness would mix up the two. For example
        // 'it''s', '', -3 gives it's, an empty string and -3.
        values << (match.capturedStart(1) >= 0 ? match.captured(1).replace(QLatin1String("''"), QLatin1String("'"))
                                               : match.captured(2));
    }
    return values;
}

// Collects domains and fields from the script in one pass and then sets up a grid column for each
// field, so a domain may stand after the field that uses it. If the file cannot be read, a warning
// is logged and the grid keeps its initial layout.
void setUpPerson(SpreadGrid &grid, grids::zSpr &spr, const QString &dictionary)
{
    QFile file(dictionary);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("cannot read %s", qPrintable(dictionary));
        return;
    }
    QMap<QString, QStringList> domains;  // field: label, format, IME mode
    QList<QStringList> fields;           // field, label, entry attribute
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QStringList values = insertValues(line);
        if (line.startsWith(QLatin1String("Insert Into dbDomn")) && values.size() >= 5)
            domains.insert(values[0], {values[2], values[3], values[4]});
        else if (line.startsWith(QLatin1String("Insert Into dbField")) && values.value(0) == u"ms個人")
            fields.append({values[1], values[4], values[5]});
    }
    // Keeps the first 14 fields in script order, or all of them if there are fewer; their position
    // becomes the column number.
    fields = fields.mid(0, 14);
    grid.setMaxCols(int(fields.size()));
    grid.setMaxRows(20);
    // The helper is tied to the grid before the StClTYp and HdClSpn calls, which name no grid
    // themselves.
    spr.cOn(&grid, 11);
    grid.setRowHeight(0, 24);
    for (int col = 1; col <= int(fields.size()); ++col) {
        const QStringList &field = fields[col - 1];
        // A field without a domain entry gets an empty list here. Its format then comes from
        // KsFdFmt, its label can come from the field alone, and its IME mode is 0, since value(2)
        // is empty and toInt yields 0.
        const QStringList domain = domains.value(field[0]);
        const QString format = domain.isEmpty() ? zClt::instance().KsFdFmt(field[0]) : domain[1];
        QString attribute = field[2];
        // The field's own label goes before the one of its domain.
        spr.StClTYp(col, field[1].isEmpty() ? domain.value(0) : field[1], field[0], format, attribute,
                    std::int16_t(domain.value(2).toInt()));
    }
    spr.HdClSpn(QStringLiteral("sz住所1,2,住所・番地"));
    const QStringList sample{QStringLiteral("1001\t小林　奈々\tこばやし　なな\t有限会社杉浦精機\t\t次長\t様\t160-1864"),
                             QStringLiteral("1002\t田中　剛\tたなか　つよし\t株式会社槙野システム\t東京支店\t次長\t様\t157-0304")};
    // Tabs part the columns and CR LF the rows, so the two sample persons fill rows 1 and 2 from
    // column 1 on; the empty field keeps the later ones in their columns.
    grid.setBlockText(1, 1, sample.join(QLatin1String("\r\n")));
    grid.setActiveCell(1, 1);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Save the window as PNG and end."),
                                        QStringLiteral("file"));
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("Print the grid to a PDF file."),
                                 QStringLiteral("file"));
    const QCommandLineOption leftCol(QStringLiteral("left-col"), QStringLiteral("First scrolling column shown."),
                                     QStringLiteral("n"));
    const QCommandLineOption person(QStringLiteral("person"),
                                    QStringLiteral("Lay out the person table from the dictionary script."),
                                    QStringLiteral("dict.sql"));
    const QCommandLineOption pivot(QStringLiteral("pivot"), QStringLiteral("Show a cross-table: names, shares or periods."),
                              QStringLiteral("kind"));
    parser.addOptions({screenshot, pdf, leftCol, person, pivot});
    // Prints the help or an error and ends the program itself for --help or an unknown option, so
    // the code below sees valid options.
    parser.process(application);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("spread-demo"));
    auto *grid = new SpreadGrid(&window);
    window.setCentralWidget(grid);
    StatusEvents events(*window.statusBar());
    // Lives in main rather than in setUpPerson, so the helper still exists while the event loop
    // runs.
    grids::zSpr spr;
    // --pivot goes before --person, and without either the sample roster is shown. A cross-table
    // that fails ends the program with code 1 before a window appears.
    if (parser.isSet(pivot)) {
        if (QString error; !showPivotSample(*grid, parser.value(pivot), error)) {
            qCritical("%s", qPrintable(error));
            return 1;
        }
    } else if (parser.isSet(person))
        setUpPerson(*grid, spr, parser.value(person));
    else
        fillSample(*grid);
    // Attached after the grid is filled, so what the filling changes is not reported in the status
    // bar.
    grid->setEvents(&events);
    // The size for --person goes before the narrow one for --left-col, which leaves columns
    // outside the view so that there is something to scroll.
    window.resize(parser.isSet(person) ? QSize(1260, 420) : parser.isSet(leftCol) ? QSize(480, 360) : QSize(1000, 560));
    window.show();
    if (parser.isSet(leftCol)) {
        // Waits until the event loop has shown and laid out the window. setLeftCol comes after
        // setActiveCell so that it has the last word on the scroll position. Text that is not a
        // number gives column 0.
        QTimer::singleShot(200, grid, [&] {
            grid->setActiveCell(parser.value(leftCol).toInt(), 3);
            grid->setLeftCol(parser.value(leftCol).toInt());
        });
    }

    // Prints at once, before the event loop starts and so before the --left-col timer. The program
    // goes on afterwards, so --pdf can be combined with --screenshot.
    if (parser.isSet(pdf)) {
        PrintOptions options;
        options.header = QStringLiteral("顧客一覧");
        options.footer = QStringLiteral("spread-demo");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(parser.value(pdf));
        GridPrinter(*grid, options).print(printer);
    }
    if (parser.isSet(screenshot)) {
        // 500 ms is later than the 200 ms of --left-col, so the picture shows the scrolled grid.
        // The lambda's references to window and parser stay valid, as main does not return before
        // exec ends.
        QTimer::singleShot(500, &window, [&] {
            window.grab().save(parser.value(screenshot));
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
