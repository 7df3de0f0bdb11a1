/*
 * Lets the user edit, name, save and delete the filters of the current job (Sys::sActJob) and pick
 * one to return. Act builds the dialog, prepare fills both grids and the name list, and
 * Combo1_Click loads whichever filter is shown; entry 0 is built in and read-only, the rest come
 * from m_store. Edits reach spChgd through the grid relays or the menus, and while bChgd is set
 * the pick command is disabled. fnSave and fnDel write the store first and then bring the name
 * list and the host form's filter menu into line.
 */
#include "search/sbFlt.h"

#include "shell/TwipsGeometry.h"

#include "services/FieldEntryRule.h"
#include "services/FilterMenu.h"

#include "data/ColumnValues.h"
#include "data/zClt.h"

#include "platform/spread/SpreadEvents.h"
#include "platform/spread/SpreadGrid.h"
#include "platform/win/EntryValidator.h"
#include "platform/win/Twips.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/EntryRule.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace search {

using namespace platform::spread;

namespace {

const QString kAllSpecified = QStringLiteral("全て指定");

// A filter's name takes what its column holds: one line of at most its length.
core::EntryRule filterNameRule()
{
    return services::fieldEntryRule(QStringLiteral("saFilter"));
}
const QString kGridFont = QStringLiteral("ＭＳ Ｐゴシック");

}  // namespace

// Each grid raises its own events; the dialog handles the three it needs per grid.
class sbFlt::GridRelay : public SpreadEvents {
public:
    // change and rightClick are called unchecked and must be set before the relay is given to a
    // grid, as an empty std::function throws; click may stay empty, as it does for the condition
    // grid.
    std::function<void(int, int)> change;
    std::function<void(int, int)> click;
    std::function<void()> rightClick;

    void Change(int col, int row) override { change(col, row); }
    void Click(int col, int row) override
    {
        if (click)
            click(col, row);
    }
    void RightClick(int, int, int, int, int) override { rightClick(); }
};

namespace {

// Gives both grids their common four columns, so captions needs at least four entries. A block
// reads column, row, to column, to row, with -1 for the whole extent: {1, -1, 1, -1} turns column
// 1 into check boxes.
void setupGrid(SpreadGrid &grid, const QStringList &captions, const std::array<double, 4> &widths)
{
    grid.setMaxCols(4);
    grid.setRowHeadersVisible(false);
    for (int col = 1; col <= 4; ++col) {
        grid.setColumnHeader(col, captions[col - 1]);
        grid.setColWidth(col, widths[std::size_t(col - 1)]);
    }
    CellStyle font;
    font.fontName = kGridFont;
    grid.setStyle(Block(), font);
    grid.setCellType({1, -1, 1, -1}, CellType::CheckBox);
    // The expressions are often wider than the grid: scroll to them, or read them in the tip.
    grid.setScrollBars(true, true, true);
    grid.setTextTips(true);
}

}  // namespace

sbFlt::sbFlt(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_menuBar(new QMenuBar(this)), Splitter(new QFrame(this)), Combo1(new QComboBox(Splitter)),
      vJkn(new SpreadGrid(Splitter)), vKoh(new SpreadGrid(Splitter)), Label1(new QLabel(Splitter)),
      m_jknEvents(std::make_unique<GridRelay>()), m_kohEvents(std::make_unique<GridRelay>())
{
    setObjectName(QStringLiteral("sbFlt"));
    setWindowTitle(QStringLiteral("ﾌｨﾙﾀ-の設定"));
    setModal(true);
    buildMenus();

    Splitter->setFrameShape(QFrame::Box);
    Splitter->setFrameShadow(QFrame::Plain);
    const int menuHeight = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, platform::win::twipsToPixels(3600, this), menuHeight);
    const QSize area = platform::win::twipsToPixels(QSize(3600, 6600), this);
    Splitter->setGeometry(0, menuHeight, area.width(), area.height());
    setFixedSize(area.width(), area.height() + menuHeight);

    shell::setGeometryTwips(*Combo1, 30, 30, 3540, 300);
    shell::setGeometryTwips(*vJkn, 375, 420, 3195, 1995);
    shell::setGeometryTwips(*vKoh, 375, 2490, 3195, 3720);
    for (std::size_t i = 0; i < SSPanel1.size(); ++i) {
        SSPanel1[i] = new QFrame(Splitter);
        SSPanel1[i]->setFrameShape(QFrame::Panel);
        SSPanel1[i]->setFrameShadow(QFrame::Raised);
        shell::setGeometryTwips(*SSPanel1[i], 30, i == 0 ? 420 : 2490, 270, i == 0 ? 1995 : 3720);
    }
    shell::setGeometryTwips(*Label1, 30, 6285, 3540, 285);
    Label1->setAutoFillBackground(true);
    QPalette grey = Label1->palette();
    grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    Label1->setPalette(grey);

    setupGrid(*vJkn, {QStringLiteral("選"), QStringLiteral("見出し"), QStringLiteral("項目"), QStringLiteral("条件式")},
              {2.5, 6, 7, 20});
    // The rows come from the list's own definition; only the choice is the user's.
    vJkn->setLocked({2, -1, 4, -1}, true);
    setupGrid(*vKoh, {QStringLiteral("選"), QStringLiteral("順"), QStringLiteral("項目"), QStringLiteral("式")},
              {2.5, 4.5, 7, 24});
    CellStyle order;
    order.type = CellType::Number;
    order.decimals = 1;
    order.minimum = 0;
    order.maximum = 99.9;
    vKoh->setStyle({2, -1, 2, -1}, order);
    // Columns 1 and 2, the tick and the order, stay open to the user.
    vKoh->setLocked({3, -1, 4, -1}, true);

    m_jknEvents->change = [this](int col, int row) { vJkn_Change(col, row); };
    m_jknEvents->rightClick = [this] { popUpGroup(1); };
    m_kohEvents->change = [this](int col, int row) { vKoh_Change(col, row); };
    m_kohEvents->click = [this](int col, int row) { vKoh_Click(col, row); };
    m_kohEvents->rightClick = [this] { popUpGroup(2); };
    vJkn->setEvents(m_jknEvents.get());
    vKoh->setEvents(m_kohEvents.get());

    // The filter chosen (the one shown too) replaces what the grids show: a change not saved goes
    // only when the user agrees; No puts the list back on the filter shown.
    connect(Combo1, &QComboBox::activated, this, [this](int index) {
        if (!shell::mayDropUnsavedText(*this)) {
            // setCurrentIndex does not raise activated, so putting the list back asks no second
            // time and reloads nothing.
            Combo1->setCurrentIndex(m_shownFilter);
            return;
        }
        Combo1_Click(index);
    });

    // A replaceable function. nullopt means cancelled; an empty text is returned as such, and
    // fnSave treats both as giving up.
    askName = [this](const QString &prompt, const QString &text, const QPoint &at) -> std::optional<QString> {
        QInputDialog input(this);
        input.setWindowTitle(Sys::sActJob);
        input.setLabelText(prompt);
        input.setTextValue(text);
        if (auto *line = input.findChild<QLineEdit *>())
            new platform::win::EntryValidator(filterNameRule(), *line);
        input.move(at);
        if (input.exec() != QDialog::Accepted)
            return std::nullopt;
        return input.textValue();
    };
    popUp = [](QMenu &menu) { menu.exec(QCursor::pos()); };
}

// The relays are members and go before the child grids, which the QObject base deletes later, so
// the grids are detached first.
sbFlt::~sbFlt()
{
    vJkn->setEvents(nullptr);
    vKoh->setEvents(nullptr);
}

// An item's index is both its slot in the action array and the number its handler switches on, so
// the two must change together. Separators take a number but fill no slot: mnFile[2] and mnFile[4]
// are not set here and must not be used as actions.
void sbFlt::buildMenus()
{
    struct Item {
        int index;
        const char16_t *caption;
        QKeySequence key;
    };
    const auto addGroup = [this](int group, const QString &title, std::initializer_list<Item> items, QAction **actions,
                                 void (sbFlt::*handler)(int)) {
        QMenu *menu = m_menuBar->addMenu(title);
        mnJb[std::size_t(group)] = menu;
        for (const Item &item : items) {
            const QString caption = QString::fromUtf16(item.caption);
            if (caption == u"-") {
                menu->addSeparator();
                continue;
            }
            QAction *action = menu->addAction(caption);
            action->setShortcut(item.key);
            action->setShortcutContext(Qt::WindowShortcut);
            actions[item.index] = action;
            // Copied by value into the lambda, since the item list is gone when the action fires.
            const int index = item.index;
            connect(action, &QAction::triggered, this, [this, handler, index] { (this->*handler)(index); });
        }
    };
    addGroup(0, QStringLiteral("操作(&F)"),
             {{0, u"上書保存(&S)", Qt::Key_F8},
              {1, u"新規作成(&N)", Qt::Key_F7},
              {2, u"-", {}},
              {3, u"現在のﾌｨﾙﾀを削除", Qt::Key_F4},
              {4, u"-", {}},
              {5, u"ﾌｲﾙﾀを選択して終了", Qt::Key_F9},
              {6, u"選択せず終了(&X)", Qt::Key_F5}},
             mnFile.data(), &sbFlt::mnFile_Click);
    addGroup(1, QStringLiteral("抽出条件(&J)"),
             {{0, u"全て選択", Qt::SHIFT | Qt::Key_F1}, {1, u"全て非選択", Qt::SHIFT | Qt::Key_F2}}, mnJkn.data(),
             &sbFlt::mnJkn_Click);
    addGroup(2, QStringLiteral("抽出ﾘｽﾄ(&L)"),
             {{0, u"全て選択", Qt::SHIFT | Qt::Key_F3},
              {1, u"全て非選択", Qt::SHIFT | Qt::Key_F4},
              {2, u"表示順に 99 をｾｯﾄ", Qt::SHIFT | Qt::Key_F5},
              {3, u"現在の表示順をｾｯﾄ", Qt::SHIFT | Qt::Key_F6},
              {5, u"-", {}},
              {6, u"現在の行を上と入替", Qt::SHIFT | Qt::Key_F7},
              {7, u"現在の行を下と入替", Qt::SHIFT | Qt::Key_F8}},
             mnKoh.data(), &sbFlt::mnKoh_Click);
}

// sJb goes in as the filter to show first and comes back as the one picked, empty when the dialog
// was left without a pick. sJk is rewritten in the caller's string: prepare turns its commas into
// tabs and its slashes into carriage returns. nTp and nLf are twips, and the frame goes 2000 twips
// left of nLf.
void sbFlt::Act(QString &sJk, QString &sSL, QString &sJb, std::int32_t &nTp, std::int32_t &nLf)
{
    Sys::syEvent(1);
    sbFlt dialog(QApplication::activeWindow());
    dialog.prepare(sJk, sSL, sJb);
    shell::moveFrameTwips(dialog, nLf - 2000, nTp);
    Sys::syEvent(0);
    dialog.exec();
    sJb = dialog.sAnsFlt;
    dialog.sAnsFlt.clear();
}

void sbFlt::prepare(QString &sJk, QString &sSL, const QString &sJb)
{
    zClt &clt = zClt::instance();
    // A last row without its "/" is a row too.
    int conditionRows = clt.TiCntWd(sJk, QStringLiteral("/"));
    // "a,b/c,d" has one slash and a tail, so 2 rows; "a,b/c,d/" has two slashes and a blank tail,
    // also 2. Counted before the slashes are replaced below.
    if (!data::trimBlanks(sJk.mid(sJk.lastIndexOf(u'/') + 1)).isEmpty())
        ++conditionRows;
    sJk.replace(u',', u'\t').replace(u'/', u'\r');

    clt.T_DelRwd(sSL, QStringLiteral("\r"));
    sSlFds = sSL;
    // One row per line: extra trailing line ends would add rows without a field.
    nSlRws = sSL.isEmpty() ? 0 : clt.TiCntWd(sSL, QStringLiteral("\r")) + 1;

    fillConditions(sJk, conditionRows);
    spKhDef();

    Combo1->clear();
    Combo1->addItem(kAllSpecified);
    Combo1->addItems(m_store.names(Sys::sActJob, QStringLiteral("Act")));

    // With A and B saved, a request for B starts at 2 and an unknown name at 0 (findText gives
    // -1). No name starts at 1, the first saved filter, or at 0 when none is saved.
    int start = 0;
    if (Combo1->count() > 1) {
        if (!sJb.isEmpty()) {
            // A name no longer saved falls back to the built-in entry.
            start = std::max(Combo1->findText(sJb, Qt::MatchExactly | Qt::MatchCaseSensitive), 0);
        } else {
            spKhAll(true);
            spKhNo();
            start = 1;
        }
    }
    choose(start);
}

// Code selects through here: setCurrentIndex alone raises no activated, so the filter would be
// named but not loaded.
void sbFlt::choose(int index)
{
    Combo1->setCurrentIndex(index);
    Combo1_Click(index);
}

// Loads the filter at index: 0 resets both grids to the built-in state, a higher one is loaded by
// its name, and -1 loads nothing. The commands that change or delete a filter are enabled for
// saved ones alone. spChgd(false) comes last, so Change events raised by the filling do not leave
// the filter marked as edited.
void sbFlt::Combo1_Click(int index)
{
    m_shownFilter = index;
    if (index == 0) {
        spJkAll(true);
        spKhDef();
        spKhAll(true);
        spKhNo();
    } else if (index > 0) {
        StJknFds(Combo1->itemText(index));
    }
    setGridsEditable(index != 0);
    const bool saved = index > 0;
    mnFile[0]->setEnabled(saved);
    mnFile[3]->setEnabled(saved);
    for (const int group : {1, 2}) {
        mnJb[std::size_t(group)]->setEnabled(saved);
        for (QAction *action : mnJb[std::size_t(group)]->actions())
            action->setEnabled(saved);
    }
    mnFile[5]->setEnabled(true);
    spChgd(false);
}

void sbFlt::setGridsEditable(bool on)
{
    for (SpreadGrid *grid : {vJkn, vKoh})
        grid->setOperationMode(on ? OperationMode::Normal : OperationMode::ReadOnly);
}

// Records whether the grids hold unsaved edits and sets two commands: saving needs a saved filter
// to be shown, picking needs no open change.
void sbFlt::spChgd(bool on)
{
    bChgd = on;
    mnFile[0]->setEnabled(Combo1->currentIndex() > 0);
    mnFile[5]->setEnabled(!on);
}

void sbFlt::mnFile_Click(int index)
{
    switch (index) {
    case 0: fnSave(false); break;
    case 1: fnSave(true); break;
    case 3: fnDel(); break;
    case 5: fnEnd(true); break;
    case 6: fnEnd(false); break;
    default: break;
    }
}

// The menu commands edit the chosen filter as a user's typing does.
void sbFlt::mnJkn_Click(int index)
{
    if (index != 0 && index != 1)
        return;
    spJkAll(index == 0);
    spChgd(true);
}

void sbFlt::mnKoh_Click(int index)
{
    switch (index) {
    case 0: spKhAll(true); break;
    case 1: spKhAll(false); break;
    case 2: spKh99(); break;
    case 3: spKhNo(); break;
    case 6: spKhSwp(true); break;
    case 7: spKhSwp(false); break;
    default: return;
    }
    spChgd(true);
}

void sbFlt::vJkn_Change(int, int)
{
    spChgd(true);
}

void sbFlt::vKoh_Change(int col, int row)
{
    // From row 2 on, a 0 in the order column is raised to 0.1, the column's smallest step above 0;
    // row 1 may keep its 0, and an emptied cell stays empty.
    if (col == 2 && row > 1 && !vKoh->cellValue(2, row).isEmpty() && orderOf(row) == 0)
        vKoh->setValue(2, row, core::Variant(0.1));
    spChgd(true);
}

void sbFlt::vKoh_Click(int col, int row)
{
    if (row != 0)
        return;
    if (col == 1 || col == 2 || col == 0)
        spKhSrt(col);
}

void sbFlt::popUpGroup(int index)
{
    if (QMenu *menu = mnJb[std::size_t(index)])
        popUp(*menu);
}

// With ask a name is prompted for; without it the filter shown is written. The checks before the
// write return with the store, the name list and the host's menu unchanged.
void sbFlt::fnSave(bool ask)
{
    QString name = Combo1->currentText();
    if (ask) {
        const QRect frame = frameGeometry();
        const QPoint at = frame.topLeft() + QPoint(frame.width() / 5, frame.height() / 5);
        const std::optional<QString> answer = askName(QStringLiteral("ﾌｨﾙﾀ-名を指定して下さい"), name, at);
        if (!answer || answer->isEmpty())
            return;
        // The name is stored as its column takes it whole, or not at all (said).
        const std::optional<core::Variant> entered =
            core::admitEntry(filterNameRule(), *answer, [](const QString &kept) { return core::Variant(kept); });
        if (!entered)
            return;
        name = core::CStr(*entered);
    }
    if (name == kAllSpecified) {
        Sys::syMsgBox(QStringLiteral("｢全て指定｣は既定値で追加登録できません"));
        return;
    }
    if (name.isEmpty())
        return;
    // What the stored format cannot carry is refused before anything is asked or written.
    QString refusal;
    const savedfilter::StoredFilter filter = GtJknFds(refusal);
    if (!refusal.isEmpty()) {
        Sys::syMsgBox(refusal);
        return;
    }
    core::WriteFailure failure;
    const std::optional<int> count = m_store.count(Sys::sActJob, name, QStringLiteral("fnSave"), failure);
    // No value is a failed read, not a count of 0; going on would take an existing filter for a
    // new one.
    if (!count) {
        sayRefused(QStringLiteral("現在のﾌｨﾙﾀ-を保存"), failure);
        return;
    }
    const bool existed = *count > 0;
    // Only a prompted name can hit a filter other than the one shown, so only then is overwriting
    // confirmed.
    if (ask && existed) {
        bool refused = false;
        Sys::syMsgBox(QStringLiteral("指定のﾌｨﾙﾀ-が存在します\r上書きしても良いですか"), &refused);
        if (refused)
            return;
    }
    const QString done = QStringLiteral("現在のﾌｨﾙﾀ-を") + (existed ? QStringLiteral("更新") : QStringLiteral("追加"));
    // A shown filter that is no longer in the store counts 0 and is inserted again.
    const bool written = existed ? m_store.overwrite(Sys::sActJob, name, filter, QStringLiteral("fnSave"), failure)
                                 : m_store.insert(Sys::sActJob, name, filter, QStringLiteral("fnSave"), failure);
    if (!written) {
        sayRefused(done, failure);
        return;
    }
    if (ask) {
        int index = -1;
        // Starts at 1 to pass the built-in entry. With A and B listed, a new name C is added at
        // index 3; overwriting B finds index 2.
        for (int i = 1; existed && index < 0 && i < Combo1->count(); ++i) {
            if (Combo1->itemText(i) == name)
                index = i;
        }
        if (index < 0) {
            Combo1->addItem(name);
            index = Combo1->count() - 1;
        }
        choose(index);
    }
    if (!existed) {
        if (services::FilterMenu *menu = services::filterMenuOf(Sys::oActFrm)) {
            menu->setFilterItem(menu->filterItemCount(), name);
            menu->setFilterMenuVisible(true);
        }
    }
    Label1->setText(done + QStringLiteral("しました"));
    // Needed for the plain save, which does not pass through choose; it enables picking again.
    spChgd(false);
}

void sbFlt::fnDel()
{
    const int current = Combo1->currentIndex();
    // Entry 0 is built in and -1 is no entry; neither can be deleted.
    if (current <= 0)
        return;
    const QString name = Combo1->itemText(current);
    bool refused = false;
    Sys::syMsgBox(name + QStringLiteral(" を削除して良いですか"), &refused);
    if (refused)
        return;
    // The store goes first: on failure the name list and the host's menu are left as they were.
    if (core::WriteFailure failure; !m_store.remove(Sys::sActJob, name, QStringLiteral("fnDel"), failure)) {
        sayRefused(QStringLiteral("現在のﾌｨﾙﾀ-を削除"), failure);
        return;
    }
    for (int i = 1; i < Combo1->count(); ++i) {
        if (Combo1->itemText(i) == name) {
            Combo1->removeItem(i);
            break;
        }
    }
    choose(0);
    if (services::FilterMenu *menu = services::filterMenuOf(Sys::oActFrm)) {
        for (int i = 0; i < menu->filterItemCount(); ++i) {
            // A match is hidden rather than removed, so the positions of the other items stay put.
            if (menu->filterItemCaption(i) == name)
                menu->setFilterItemVisible(i, false);
        }
    }
    Label1->setText(QStringLiteral("現在のﾌｨﾙﾀ-を削除しました"));
}

// The dialog keeps what it shows: the stored filters are as they were.
void sbFlt::sayRefused(const QString &action, const core::WriteFailure &failure)
{
    Label1->setText(action + QStringLiteral("できませんでした"));
    Sys::syMsgBox(QStringLiteral("警告:") + action + QStringLiteral("できませんでした\r") + failure.message());
}

// Picking skips the unsaved question: spChgd has disabled that command while changes are open.
// Leaving without a pick goes through reject, which asks.
void sbFlt::fnEnd(bool pick)
{
    if (!pick) {
        reject();
        return;
    }
    sAnsFlt = Combo1->currentText();
    accept();
}

// QDialog sends the close box and Escape here too. When mayLeave refuses, the dialog stays open;
// otherwise the emptied answer is what Act passes back.
void sbFlt::reject()
{
    if (!shell::mayLeave(*this))
        return;
    sAnsFlt.clear();
    QDialog::reject();
}

// Gives the wording only; whether anything is unsaved is not tested here.
QString sbFlt::unsavedTextQuestion() const
{
    return QStringLiteral("問合:ﾌｨﾙﾀ-の変更は保存されていませんが 良いですか");
}

}  // namespace search
