// slip-demo [--screenshot FILE] [--person NUMBER [--edited-rows]]: the header 個人.tpl with a
// person's values over the contact rows of 連絡先.tpl with three rows, set up as the slip engine
// sets its grids up. With --person the header is the slip header view on a copy of the practice
// database, showing that person as the person ledger loads it, under the slip toolbar, with the
// reading box open over the name cell; with --edited-rows the contacts are the detail-rows view on
// the same person, one row changed, one marked for deletion and one added, as a user leaves them
// before saving. With --screenshot the window is saved as a PNG once it is shown, and the program
// ends.
#include "slip/SlipWindow.h"
#include "slip/uDnp.h"
#include "slip/uDnr.h"
#include "slip/uTbD.h"

#include "services/CommonServicesImpl.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/slipgrid/SlipGrid.h"
#include "platform/slipgrid/SlipLayout.h"
#include "platform/win/Twips.h"

#include "core/DateTime.h"
#include "core/Sys.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

using namespace Qt::StringLiterals;
using core::Variant;
using platform::slipgrid::SlipGrid;

namespace {

// With --screenshot nobody answers a message box: warnings then go to the error output only.
bool gUnattended = false;

void warn(const QString &text)
{
    std::fprintf(stderr, "slip-demo: %s\n", qPrintable(text));
    if (!gUnattended)
        QMessageBox::warning(nullptr, u"slip-demo"_s, text);
}

QString templateFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("ZELTA_APDATA");
    return (fromEnvironment.isEmpty() ? QCoreApplication::applicationDirPath() + u"/apData"_s : fromEnvironment) + u"/"_s;
}

bool load(SlipGrid &grid, const QString &name)
{
    const std::optional<QString> file = platform::slipgrid::templateFile(templateFolder(), name);
    if (file && grid.LoadLayout(*file, false))
        return true;
    warn((file ? *file : name) + u" Not Found\n"_s + grid.loadReasons().join(u'\n'));
    return false;
}

// The check boxes carry their field's caption, as the engine gives it them.
void captionCheckBoxes(SlipGrid &grid, const QList<std::pair<QString, QString>> &captions)
{
    for (const auto &[name, caption] : captions) {
        if (auto *cell = grid.Cells().Item(name))
            cell->setAttribute(1, Variant(caption));
    }
}

void fillPerson(SlipGrid &header)
{
    header.keyMap().setNextCellKey(u"{ENTER}"_s);
    header.keyMap().setPrevCellKey(u"+{ENTER}"_s);
    if (!load(header, u"個人"_s))
        return;
    captionCheckBoxes(header, {{u"bo確認"_s, QString()}, {u"bo中元"_s, u"中元"_s}, {u"bo歳暮"_s, u"歳暮"_s}, {u"bo年賀"_s, u"年賀"_s},
                               {u"bo暑中"_s, u"暑中"_s}, {u"bo中元U"_s, u"中元"_s}, {u"bo歳暮U"_s, u"歳暮"_s}, {u"bo年賀U"_s, u"年賀"_s},
                               {u"bo暑中U"_s, u"暑中"_s}, {u"bo喪中"_s, u"喪中"_s}});
    header.Cells().Item(u"no個人"_s)->Kind = platform::slipgrid::KindInteger;
    header.Cells().Item(u"dEnd"_s)->CellOption = 3;
    header.Cells().Item(u"dEnd"_s)->BackColor = 0xC0C0C0;
    header.setSetupColor(0x8000000F);
    header.AddRow(-1, true);
    const QList<std::pair<QString, Variant>> values = {
        {u"no個人"_s, Variant(std::int32_t(1024))}, {u"sz個人"_s, Variant(u"山田 太郎"_s)}, {u"sa個人"_s, Variant(u"ﾔﾏﾀﾞ ﾀﾛｳ"_s)},
        {u"sk敬称"_s, Variant(u"様"_s)}, {u"sz勤務先"_s, Variant(u"株式会社 みなと商事"_s)}, {u"sz事業所"_s, Variant(u"大阪支店"_s)},
        {u"sz肩書"_s, Variant(u"営業部長"_s)}, {u"sa電話"_s, Variant(u"06-1234-5678"_s)}, {u"saFAX"_s, Variant(u"06-1234-5679"_s)},
        {u"saMAIL"_s, Variant(u"yamada@example.jp"_s)}, {u"sa郵便"_s, Variant(u"530-0001"_s)},
        {u"sz住所1"_s, Variant(u"大阪府大阪市北区梅田1-2-3"_s)}, {u"sz住所2"_s, Variant(u"みなとビル 5階"_s)},
        {u"sk担当"_s, Variant(u"001"_s)}, {u"sz担当"_s, Variant(u"鈴木 花子"_s)}, {u"sk区分1"_s, Variant(u"取引先"_s)},
        {u"sk区分2"_s, Variant(u"関西"_s)}, {u"sz補足"_s, Variant(u"年末に挨拶"_s)}, {u"bo中元"_s, Variant(std::int32_t(1))},
        {u"bo歳暮"_s, Variant(std::int32_t(1))}, {u"bo年賀"_s, Variant(std::int32_t(2))}, {u"bo年賀U"_s, Variant(std::int32_t(1))},
        {u"sz賀状補足"_s, Variant(u"家族宛て"_s)}, {u"dy更新"_s, Variant::date(core::Now())}};
    for (const auto &[name, value] : values) {
        header.setCellValue(name, 0, value);
        header.setCellStoredValue(name, 0, value);
    }
    header.setActiveCell(u"sz個人"_s);
}

void fillContacts(SlipGrid &rows)
{
    rows.keyMap().setNextCellKey(u"{ENTER}"_s);
    rows.keyMap().setPrevCellKey(u"+{ENTER}"_s);
    rows.keyMap().setNextRowKey(u"+{Down}"_s);
    rows.keyMap().setPrevRowKey(u"+{UP}"_s);
    if (!load(rows, u"連絡先"_s))
        return;
    captionCheckBoxes(rows, {{u"bo届先G"_s, QString()}, {u"bo届先L"_s, QString()}});
    for (const QString &box : {u"bo届先G"_s, u"bo届先L"_s})
        rows.Cells().Item(box)->HAlign = 2;
    rows.Cells().Item(u"vKey"_s)->BackColor = 0x8000000A;
    rows.Cells().Item(u"dEnd"_s)->BackColor = 0xC0C0C0;
    rows.Cells().Item(u"dEnd"_s)->CellOption = 3;
    rows.setSetupColor(0x8000000F);
    rows.setBlankRowAtEnd(true);
    const QList<QStringList> contacts = {
        {u"自宅"_s, QString(), QString(), QString(), u"072-111-2222"_s, u"1"_s, u"590-0001"_s, u"大阪府堺市堺区1-1"_s, QString(), u"1"_s},
        {u"勤務先"_s, u"株式会社 みなと商事"_s, u"本社"_s, u"取締役"_s, u"03-9876-5432"_s, u"0"_s, u"100-0005"_s, u"東京都千代田区丸の内2-2"_s,
         u"みなとタワー 12階"_s, u"0"_s},
        {u"実家"_s, QString(), QString(), QString(), u"0742-33-4444"_s, u"0"_s, u"630-8001"_s, u"奈良県奈良市登大路町3"_s, QString(), u"0"_s},
    };
    const QStringList fields = {u"sk連絡"_s, u"sz勤務先"_s, u"sz事業所"_s, u"sz肩書"_s, u"sa電話"_s, u"bo届先G"_s, u"sa郵便"_s, u"sz住所1"_s, u"sz住所2"_s, u"bo届先L"_s};
    for (int row = 0; row < contacts.size(); ++row) {
        rows.AddRow(-1, true);
        for (int k = 0; k < fields.size(); ++k) {
            const bool flag = fields[k].startsWith(u"bo");
            rows.setCellValue(fields[k], row, flag ? Variant(std::int32_t(contacts[row][k].toInt())) : Variant(contacts[row][k]));
        }
    }
    rows.setActiveRow(0);
    rows.setActiveCell(u"sz勤務先"_s);
}

// The person ledger's header statement: the person with the staff master's name.
const QString kPersonQuery =
    u"Select K.no個人, K.bo確認, K.sz勤務先, K.sz事業所, K.sz肩書, K.sa個人, K.sz個人, K.sk敬称, K.sa電話, K.saFAX, "
    u"K.sk担当, T.sz担当, K.sb継承, K.sz継承, K.sz登録補足, K.sa郵便, K.sz住所1, K.sz住所2, K.saMap, K.saMAIL, "
    u"K.sz住所補足, K.sk区分1, K.sk区分2, K.bo中元, K.bo歳暮, K.bo年賀, K.bo暑中, K.bo中元U, K.bo歳暮U, K.bo年賀U, "
    u"K.bo暑中U, K.bo喪中, K.sa喪中, K.sz賀状補足, K.saKwd, K.sz補足, K.no備考, K.dy更新 From ms個人 K, ms担当 T "
    u"Where K.sk担当 = T.sk担当 And K.no個人=?"_s;

// Opens copies of the practice and local template databases in a data folder of its own, the
// way start-up opens a lesson installation. False, with a message, when they are missing.
bool openPracticeDatabases(const QTemporaryDir &folder)
{
    const QString source = templateFolder() + u"Dbs/"_s;
    const QString target = folder.path() + u"/Dbs/"_s;
    QDir().mkpath(target);
    for (const auto &[from, to] : {std::pair(u"Lesson$$$.mdb"_s, u"Lesson.mdb"_s), std::pair(u"uLocal$$$.mdb"_s, u"uLocal.mdb"_s)}) {
        if (!QFile::copy(source + from, target + to)) {
            warn(source + from + u" Not Found"_s);
            return false;
        }
        QFile::setPermissions(target + to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    Sys::sUsrFld = folder.path() + u"/"_s;
    Sys::sApFld = templateFolder();
    Sys::sTrmNm = u"slip-demo"_s;
    Sys::bRun = true;
    Sys::syClNm(true);
    services::installCommonServices();
    bool failed = false;
    zClt::instance().D_Open(failed);
    if (!failed)
        zSvr::instance().D_OpenMDB(target + u"Lesson.mdb"_s, failed);
    Sys::iDbKnd = 2;
    return !failed;
}

// The person ledger's colours and entry setting, as the roster's default settings give them.
core::Variant rosterSetting(const QString &key)
{
    static const QMap<QString, std::int32_t> values{
        {u"bo改行移動"_s, 1},          {u"ns背景必須"_s, 16777215}, {u"ns背景入力"_s, 16056318}, {u"ns背景保護"_s, 16054261},
        {u"ns背景確認"_s, 16759275},   {u"ns背景削除行"_s, 12500640}, {u"ns文字検索"_s, 8421376}, {u"ns文字数値"_s, 8388608},
        {u"ns文字日付"_s, 4194432}};
    return values.contains(key) ? core::Variant(values.value(key)) : core::Variant();
}

// The header view on the practice database with one person loaded; null when it cannot be.
slip::uDnp *practiceHeader(QWidget &window, const QTemporaryDir &folder, const QString &number)
{
    if (!openPracticeDatabases(folder))
        return nullptr;
    auto *view = new slip::uDnp(&window, rosterSetting);
    QString name = u"個人"_s;
    view->cOn(kPersonQuery, u"sz担当"_s, name);
    view->SetChkTx(u"bo確認"_s, QString());  // as the person ledger shows it
    bool failed = false;
    QString key = number;
    view->spAct(u"抽出"_s, key, failed);
    float width = 0, height = 0;
    view->GtTRowSZ(width, height);
    view->setMinimumSize(platform::win::twipsToPixels(QSize(int(width), int(height)), view));
    view->StSize();
    return view;
}

// The demo's window as the toolbar reaches it: its header view.
class DemoWindow : public QWidget, public slip::SlipWindow {
public:
    slip::uDnp *headerView() override { return header; }
    slip::uDnp *header = nullptr;
};

// The person ledger's toolbar: the number, the name searched while typing, the workplace.
slip::uTbD *personToolbar(QWidget &window, const QString &number)
{
    auto *bar = new slip::uTbD(&window);
    bar->cOn(u"K.sz個人-K.sa個人,k.sz勤務先"_s, u"Select K.no個人, K.sz個人, K.sa個人, K.sz勤務先 From ms個人 K"_s,
             u"sz個人,sz勤務先"_s);
    bar->tbEdt(u"読込"_s, number);
    return bar;
}

// The person ledger's contact rows.
const QString kContactsQuery =
    u"Select R.no連絡先, R.sz勤務先, R.sz事業所, R.sz肩書, R.sa電話 , R.sk連絡, R.bo届先G, R.bo届先L, R.sa郵便, "
    u"R.sz住所1, R.sz住所2, R.dy更新 From tb連絡先 R Where R.no個人=?"_s;

// The rows view on the person's contacts, left in the three edit states: the first row's phone
// changed, the second row marked for deletion and a new row typed into the entry row.
slip::uDnr *editedContacts(QWidget &window, const QString &number)
{
    auto *view = new slip::uDnr(&window, rosterSetting);
    view->cOn(kContactsQuery, u"連絡先"_s, QString(), u"no連絡先"_s, u"自宅等"_s);
    bool failed = false;
    QString key = number;
    view->spAct(u"抽出"_s, key, failed);
    auto &grid = view->grid();
    if (failed) {
        warn(u"the contacts of person "_s + number + u" cannot be read"_s);
        return view;
    }
    // The stored rows, less the entry row at the end. A person with one contact shows it changed
    // and the added row; the deleted row needs a second contact.
    const int stored = grid.RowCount() - 1;
    if (stored < 2)
        warn(u"person "_s + number + u" has fewer than two contacts: no row is shown deleted"_s);
    // (The view writes a row's values once the row is the grid's active one.)
    if (stored >= 1) {
        grid.setActiveRow(0);
        view->SetText(u"sa電話"_s, u"06-6543-2100"_s, 0);
        view->logic().ChkEdtRw(0);
    }
    if (stored >= 2) {
        QString done;
        view->logic().DelRow(done, u"削除"_s, 1);
    }
    const int added = grid.RowCount() - 1;
    grid.setActiveRow(added);
    const QList<std::pair<QString, QString>> values = {{u"sk連絡"_s, u"勤務先"_s}, {u"sz勤務先"_s, u"株式会社 さくら物産"_s},
                                                      {u"sz事業所"_s, u"名古屋営業所"_s}, {u"sz肩書"_s, u"課長"_s},
                                                      {u"sa電話"_s, u"052-123-4567"_s}, {u"sa郵便"_s, u"460-0008"_s},
                                                      {u"sz住所1"_s, u"愛知県名古屋市中区栄3-4-5"_s}};
    for (const auto &[name, value] : values)
        view->SetText(name, value, added);
    view->logic().ChkEdtRw(added);
    grid.AddRow(-1, true);
    view->logic().NewMemRow(grid.RowCount() - 1);
    grid.setActiveRow(0);
    grid.setTopRow(0);
    view->StSize();
    return view;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qsizetype shotAt = arguments.indexOf(u"--screenshot"_s);
    const QString screenshot = shotAt >= 0 && shotAt + 1 < arguments.size() ? arguments[shotAt + 1] : QString();
    const qsizetype personAt = arguments.indexOf(u"--person"_s);
    const QString person = personAt >= 0 && personAt + 1 < arguments.size() ? arguments[personAt + 1] : QString();
    gUnattended = !screenshot.isEmpty();
    QTemporaryDir dataFolder;

    DemoWindow window;
    window.setWindowTitle(u"個人台帳 - slip-demo"_s);
    auto *layout = new QVBoxLayout(&window);
    slip::uDnp *practice = person.isEmpty() ? nullptr : practiceHeader(window, dataFolder, person);
    QWidget *header = practice;
    slip::uTbD *toolbar = nullptr;
    if (practice) {
        window.header = practice;
        Sys::oActFrm = &window;
        practice->SetFrKnCel(u"sz個人"_s, u"sa個人"_s);
        toolbar = personToolbar(window, person);
        layout->addWidget(toolbar);
    }
    if (!header) {
        auto *sample = new SlipGrid(&window);
        fillPerson(*sample);
        sample->setMinimumSize(sample->layoutSize() + QSize(4, 4));
        header = sample;
    }
    auto *caption = new QLabel(u"　自宅等　"_s, &window);
    QWidget *rows = nullptr;
    SlipGrid *rowsGrid = nullptr;
    if (practice && arguments.contains(u"--edited-rows"_s)) {
        slip::uDnr *view = editedContacts(window, person);
        rows = view;
        rowsGrid = &view->grid();
    } else {
        rowsGrid = new SlipGrid(&window);
        fillContacts(*rowsGrid);
        rows = rowsGrid;
    }
    rows->setMinimumSize(rowsGrid->layoutSize().width() + 24, 40 + 6 * 44);
    layout->addWidget(header);
    layout->addWidget(caption);
    layout->addWidget(rows, 1);
    window.show();
    header->setFocus();
    if (toolbar) {
        // Once the layout has sized it, as a host does; then the cursor enters the name cell
        // and the reading box opens over it.
        QTimer::singleShot(200, &window, [toolbar, practice] {
            toolbar->StSize();
            practice->grid().setActiveCell(u"sz勤務先"_s);
            practice->grid().setActiveCell(u"sz個人"_s);
        });
    }
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(800, &window, [&window, screenshot] {
            const bool saved = window.grab().save(screenshot);
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
