// The table maintenance dialog with a reading search: the search bar (kana rows and the typing
// box), its menus and keys, loading and the stored layout. The typing search follows the input
// method's steps rather than key codes: a composition still in kana narrows the list by reading,
// a converted or finished one (or Enter) by name; keys that only move change nothing.
#include "windows/dialogs/sbDpF.h"

#include "windows/dialogs/ReadingConditions.h"
#include "windows/frame/WindowFrame.h"

#include "grids/uKoh.h"

#include "slip/ComposingLineEdit.h"
#include "slip/uDnp.h"

#include "shell/PaneSplitter.h"
#include "shell/TwipsGeometry.h"
#include "shell/WebHelp.h"
#include "shell/uFky.h"

#include "services/QueryText.h"

#include "data/zClt.h"

#include "platform/db/SqlText.h"
#include "platform/spread/SpreadView.h"

#include "core/Busy.h"
#include "core/KanaFold.h"
#include "core/StepRunner.h"
#include "core/Sys.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace windows {
namespace {

const MenuItemDesign kDpFMenus[] = {
    {u"mnJb", 0, u"操作(&F)", nullptr},
    {u"mnFile", 6, u"この画面を終了(&X)", u"mnJb", 0, "Ctrl+F9"},
    {u"mnJb", 2, u"編集(&E)", nullptr},
    {u"mnEdit", 0, u"初期化(&A)", u"mnJb", 2, "F2"},
    {u"mnEdit", 1, u"編集取消(&U)", u"mnJb", 2, "Ctrl+F7"},
    {u"mnEdit", 2, u"複写して新規(&C)", u"mnJb", 2},
    {u"mnEdit", 3, u"-", u"mnJb", 2},
    {u"mnEdit", 4, u"更新(&U)", u"mnJb", 2, "F8"},
    {u"mnEdit", 5, u"-", u"mnJb", 2},
    {u"mnEdit", 6, u"行削除(&D)", u"mnJb", 2},
    {u"mnWin", 0, u"表示(&V)", nullptr},
    {u"mnView", 0, u"画面設定保存(&S)", u"mnWin", 0, "Ctrl+F8"},
    {u"mnView", 1, u"-", u"mnWin", 0},
    {u"mnView", 2, u"先頭行へ移動", u"mnWin", 0},
    {u"mnView", 3, u"最終行へ移動", u"mnWin", 0},
    {u"mnWin", 3, u"ﾍﾙﾌﾟ(&H)", nullptr},
};

const std::pair<const char16_t *, int> kDpFGroups[] = {{u"mnFile", 2}, {u"mnEdit", 3}, {u"mnView", 7}, {u"mnWin", 8}};

const KeyBinding kDpFKeys[] = {
    {u"F1", 8, 3, u"ﾍﾙﾌﾟ"}, {u"F2", 3, 0, u"初期化"}, {u"F6", 3, 1, u"取消"},
    {u"F7", 7, 0, u"位置保存"}, {u"F8", 3, 4, u"更新"}, {u"F9", 2, 6, u"終了"},
};

const char16_t *const kRowCaptions[] = {u"あ", u"か", u"さ", u"た", u"な", u"は", u"ま", u"や", u"ら", u"わ", u"英"};

// The rows as half-open ranges of hiragana: a reading belongs to the row whose first kana it
// does not sort before, up to the next row's first kana (small kana with their row). わ runs to
// the end of the hiragana block; 英 is everything before the first kana.
const char16_t *const kRowStarts[] = {u"ぁ", u"か", u"さ", u"た", u"な", u"は", u"ま", u"ゃ", u"ら", u"ゎ", u"゠"};

// Kana of either script and width, the long-vowel mark among them: typed text of only these is
// a reading.
bool isKana(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3041 && u <= 0x309F) || (u >= 0x30A1 && u <= 0x30FC) || (u >= 0xFF66 && u <= 0xFF9F);
}

bool isAllKana(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isKana);
}

// A condition with its "?" filled in the safe form: every value stays text inside its quotes.
QString filledCondition(QString condition, const std::vector<platform::db::SqlArgument> &values)
{
    platform::db::fillPlaceholders(condition, values);
    return condition;
}

}  // namespace

sbDpF::sbDpF(QWidget *parent) : RecordDialog(QStringLiteral("sbDpF"), parent)
{
    setObjectName(QStringLiteral("sbDpF"));
    buildSearchBar();
    m_splitter->addPane(QStringLiteral("frJkn"), frJkn);
    m_splitter->addPane(QStringLiteral("pKoh"), m_list);
    m_splitter->addPane(QStringLiteral("pDnp"), m_editor);
    addKeyBar();
    buildMenus(kDpFMenus, kDpFGroups);
    shell::resizeTwips(*this, 11175, 8280);
}

sbDpF::~sbDpF()
{
    unload();
}

void sbDpF::buildSearchBar()
{
    frJkn = new QWidget(this);
    auto *bar = new QHBoxLayout(frJkn);
    bar->setContentsMargins(4, 2, 4, 2);
    auto *label = new QLabel(QStringLiteral("ふりがな検索"), frJkn);
    label->setObjectName(QStringLiteral("Label1"));
    bar->addWidget(label);
    txFuri = new slip::ComposingLineEdit(frJkn);
    txFuri->setObjectName(QStringLiteral("txFuri"));
    txFuri->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txFuri->setFixedWidth(2595 / 15);
    bar->addWidget(txFuri);
    for (int i = 0; i < 11; ++i) {
        ssCom[i] = new QPushButton(QString::fromUtf16(kRowCaptions[i]), frJkn);
        ssCom[i]->setObjectName(QStringLiteral("ssCom%1").arg(i));
        ssCom[i]->setFixedSize(420 / 15 + 4, 345 / 15);
        ssCom[i]->setAutoDefault(false);
        connect(ssCom[i], &QPushButton::clicked, this, [this, i] { ssCom_Click(i); });
        bar->addWidget(ssCom[i]);
    }
    bar->addStretch(1);
    connect(txFuri, &slip::ComposingLineEdit::composed, this, &sbDpF::onComposed);
    connect(txFuri, &QLineEdit::textEdited, this, &sbDpF::onTextEdited);
    connect(txFuri, &slip::ComposingLineEdit::keyPressed, this, &sbDpF::onKeyPressed, Qt::DirectConnection);
}

void sbDpF::Act(const QString &sTb, const QString &sCp)
{
    openModal<sbDpF>(sTb, sCp);
}

bool sbDpF::load(const QString &sTb, const QString &sCp)
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Load"));
    zClt &clt = zClt::instance();
    m_sTb = sTb;
    m_numberTable = sTb;
    m_lastReading.clear();
    setWindowTitle(sCp);
    QString sWhr, sFL, sQK, sQD, sEnb;
    step([&] { controller().SetUsr(sTb, sWhr, sFL, sQK, sQD, sEnb, m_numbered); });
    if (!hasStatements(sTb, sQK, sQD))
        return false;
    m_loaded = true;
    step([&] {
        QString aliases;
        QStringList items;
        clt.Q_Flds(sQK, aliases, items);
        m_readingColumn = aliases.mid(1, 1) + u'.' + items.value(1).mid(1);
        m_readingRange = readingRange(m_readingColumn);
        m_nameColumn = aliases.mid(2, 1) + u'.' + items.value(2).mid(1);
    });
    step([&] { m_list->cOn(sQK, sWhr, 11); });
    // The list's rows change with every keystroke: a scroll bar kept in place spares the columns
    // a jump sideways, and the list a relayout, each time the rows outgrow the pane or fit it again.
    m_list->GtObject().view().setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    step([&] { clt.Q_WhrOrd(sQD, sWhr); });
    step([&] { m_editor->cOn(sQD, sEnb, sFL); });
    step([&] {
        m_keyBar->cOn(this);
        bindKeys(*m_keyBar, kDpFKeys);
    });
    step([&] { controller().SetDef(); });
    sjEdtSt(1);
    return true;
}

void sbDpF::restoreLayout()
{
    fn位置(0);
}

void sbDpF::firstActivation()
{
    unlockPanes({"pKoh", "pDnp"});
}

void sbDpF::fnEdt()
{
    sjEdtSt(4);
}

void sbDpF::fnMenu(int group, int index)
{
    runCommand(*this, menuCommands(), group, index);
}

const std::vector<MenuCommand<sbDpF>> &sbDpF::menuCommands()
{
    static const std::vector<MenuCommand<sbDpF>> table{
        {2, 6, [](sbDpF &dialog, int) { dialog.close(); }},
        {3, 0,
         [](sbDpF &dialog, int) {
             if (shell::mayDropUnsavedText(dialog))
                 dialog.clearListAndEditor();
         }},
        {3, 1, [](sbDpF &dialog, int) { dialog.fn取消(); }},
        {3, 2, [](sbDpF &dialog, int) { dialog.fn複写(); }},
        {3, 4, [](sbDpF &dialog, int) { dialog.fn更新(); }},
        {3, 6, [](sbDpF &dialog, int) { dialog.deleteRecord(); }},
        {7, 0, [](sbDpF &dialog, int) { dialog.fn位置(1); }},
        {7, 2, [](sbDpF &dialog, int) { dialog.moveInList(QStringLiteral("先頭行")); }},
        {7, 3, [](sbDpF &dialog, int) { dialog.moveInList(QStringLiteral("最終行")); }},
        {8, 3, [](sbDpF &, int) { Sys::WebHelp(); }},
    };
    return table;
}

TableMaintenanceController *sbDpF::eventTarget()
{
    return &controller();
}

QString sbDpF::kanaRowCondition(const QString &readingColumn, int index)
{
    if (index == 10) {
        // Below every kana a reading is stored as it folds.
        return filledCondition(u'(' + readingColumn + QStringLiteral(" < '?' Or ") + readingColumn + QStringLiteral(" Is Null)"),
                               {core::Variant(QString::fromUtf16(kRowStarts[0]))});
    }
    return readings::rowCondition(readingColumn, kRowStarts[index][0], kRowStarts[index + 1][0]);
}

// A range on the reading in each script, so that the index of readings serves every keystroke.
QString sbDpF::readingCondition(const QString &readingColumn, const QString &reading)
{
    return filledCondition(readingRange(readingColumn), readingBounds(core::kanaFold(reading)));
}

QString sbDpF::readingRange(const QString &readingColumn)
{
    return readings::prefixRange(readingColumn);
}

std::vector<platform::db::SqlArgument> sbDpF::readingBounds(const QString &folded)
{
    return readings::prefixBounds(folded);
}

// The typed text matches as it stands: its wildcards and quotes are made plain text.
QString sbDpF::nameCondition(const QString &nameColumn, const QString &typed)
{
    return nameColumn + QStringLiteral(" Like '") + services::querytext::likeLiteral(typed) + QStringLiteral("%'");
}

// The kana rows take the list's order and leave the current row to the list. The editor follows
// it, dropping its unsaved edits once the user agreed.
void sbDpF::ssCom_Click(int index)
{
    if (Sys::bBusy)
        return;
    takeTyping();
    const Sys::CommandBusyScope busy;
    if (!shell::mayDropUnsavedText(*this))
        return;
    core::StepRunner step(m_reporter, QStringLiteral("ssCom_Click"));
    step([&] { m_list->dbSLC(QString(), kanaRowCondition(m_readingColumn, index)); });
    sjEdtSt(2);
    fn行指定(0);
}

// As the kana rows: the editor follows the list, its unsaved edits dropped only when the user agrees.
void sbDpF::fnFuri抽出(const QString &sWhr, bool bFocus, const std::vector<platform::db::SqlArgument> &values)
{
    if (Sys::bBusy)
        return;
    takeTyping();
    const Sys::CommandBusyScope busy;
    if (!shell::mayDropUnsavedText(*this))
        return;
    core::StepRunner step(m_reporter, QStringLiteral("fnFuri抽出"));
    step([&] { m_list->dbSLCFilled(sWhr, values); });
    if (m_list->MaxRows() > 0)
        m_list->setActiveRow(1);
    sjEdtSt(2);
    if (bFocus)
        m_list->setFocus();
    followCurrentRow();
}

// While the user types, the editor follows the list once the typing pauses: opening a record
// reads it and releases this terminal's locks, which no keystroke should wait for.
void sbDpF::followCurrentRow()
{
    if (m_followPending)
        return;
    m_followPending = true;
    QTimer::singleShot(0, this, [this] {
        m_followPending = false;
        if (!Sys::bBusy)
            fn行指定(0);
        else
            QTimer::singleShot(50, this, [this] { followCurrentRow(); });
    });
}

void sbDpF::followReading(const QString &reading)
{
    const QString folded = core::kanaFold(reading);
    if (folded == m_lastReading)
        return;
    m_lastReading = folded;
    if (folded.isEmpty()) {
        core::StepRunner step(m_reporter, QStringLiteral("txFuri"));
        step([&] { m_list->spAct(QStringLiteral("消去")); });
        return;
    }
    // Each keystroke changes only the range's bounds: the list merges its condition once.
    fnFuri抽出(m_readingRange, false, readingBounds(folded));
}

// A composition in kana is a reading; once converted it is a name; a finished one is the box's
// text, searched as a name (finishedCondition).
void sbDpF::onComposed(const QString &preedit, const QString &commit)
{
    if (!commit.isEmpty()) {
        m_lastReading.clear();
        fnFuri抽出(finishedCondition(txFuri->text()), false);
    } else if (preedit.isEmpty() || isAllKana(preedit)) {
        followReading(preedit);
    } else {
        m_lastReading = preedit;
        fnFuri抽出(nameCondition(m_nameColumn, preedit), false);
    }
}

// Typed without an input method: text all in kana is a reading; other text waits for Enter.
void sbDpF::onTextEdited(const QString &text)
{
    if (text.isEmpty() || isAllKana(text))
        followReading(text);
}

void sbDpF::onKeyPressed(int keyCode, bool &consumed)
{
    if (keyCode != 13)
        return;
    consumed = true;
    m_lastReading.clear();
    fnFuri抽出(finishedCondition(txFuri->text()), true);
}

// Finished text searches the names; text still all in kana may be a reading left unconverted,
// so the persons with that reading stay listed beside the names that begin with it.
QString sbDpF::finishedCondition(const QString &text) const
{
    const QString names = nameCondition(m_nameColumn, text);
    if (!isAllKana(text))
        return names;
    return u'(' + readingCondition(m_readingColumn, text) + QStringLiteral(" Or ") + names + u')';
}

// Stored under the table's own key: left and top relative to the main window, width, height,
// the list pane's height and the list's widths.
void sbDpF::fn位置(int iJb)
{
    core::StepRunner step(m_reporter, QStringLiteral("fn位置"));
    const QString id = m_sTb + QStringLiteral("_Df");
    if (iJb == 1) {
        saveListLayout(step, id);
    } else {
        setPaneHeight(QStringLiteral("frJkn"), 435, true);
        restoreListLayout(step, id, 5250);
    }
    step([&] { m_editor->StSize(1); });
    step([&] { m_list->StSize(); });
    step([&] { m_keyBar->StSize(); });
}

void sbDpF::unloadOwn()
{
    core::StepRunner step(m_reporter, QStringLiteral("Form_Unload"));
    step([&] { m_keyBar->cOff(); });
    m_sTb.clear();
    m_controller.release();
}

}  // namespace windows
