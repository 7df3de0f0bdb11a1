// The header view's set-up, its public members, the command dispatcher with the commands that
// only move, protect, print or check, the cell-entry step, sizing and the export texts.
#include "slip/uDnp.h"

#include "services/OutputDialogs.h"
#include "slip/EntryLists.h"
#include "slip/NoEvents.h"
#include "slip/StepRunner.h"
#include "slip/ValueCompare.h"

#include "data/AppHooks.h"
#include "data/RecordStamp.h"
#include "data/zClt.h"

#include "platform/slipgrid/SlipGrid.h"
#include "platform/slipgrid/SlipLayout.h"
#include "platform/win/Twips.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QResizeEvent>

namespace slip {

using platform::slipgrid::SlipGrid;

// The logic object is not made here; logic() builds it from the kept settings when it is first
// needed.
uDnp::uDnp(QWidget *parent, zDnp::Settings settings) : QWidget(parent), m_settings(std::move(settings))
{
    m_grid = new SlipGrid(this);
    m_grid->setObjectName(QStringLiteral("mDnp"));
    connectGrid();
}

// A slip that goes lets go of the record it held.
uDnp::~uDnp()
{
    if (!m_heldNumber.isEmpty())
        sj排他処理(false);
}

zDnp &uDnp::logic()
{
    // Made on first use, and again after cOff has dropped it, so callers need no null test. The
    // const getters test m_logic themselves and answer an empty Variant while there is none.
    if (!m_logic)
        m_logic = std::make_unique<zDnp>(m_settings);
    return *m_logic;
}

const std::vector<CommandWord<uDnp>> &uDnp::commandWords()
{
    // Tried in this order; the first equal word runs.
    static const std::vector<CommandWord<uDnp>> words{
        {u"退避", &uDnp::cmd退避},       {u"移動", &uDnp::cmd移動},         {u"消去", &uDnp::cmd消去},
        {u"取消", &uDnp::cmd取消},       {u"表頭", &uDnp::cmd表頭},         {u"貼付", &uDnp::cmd貼付},
        {u"保護", &uDnp::cmd保護},       {u"宣言", &uDnp::cmd宣言},         {u"解除", &uDnp::cmd解除},
        {u"必須追加", &uDnp::cmd必須追加}, {u"印刷", &uDnp::cmd印刷},         {u"伝票印刷", &uDnp::cmd伝票印刷},
        {u"抽出", &uDnp::cmd抽出},       {u"検索", &uDnp::cmd検索},         {u"削除", &uDnp::cmd削除},
        {u"修正", &uDnp::cmd修正},       {u"追加", &uDnp::cmd追加},         {u"必須", &uDnp::cmd必須},
        {u"上書", &uDnp::cmd上書},       {u"複写新規", &uDnp::cmd複写新規}, {u"確定", &uDnp::cmd確定},
        {u"再発番", &uDnp::cmd再発番},   {u"通過", &uDnp::cmd通過},
    };
    return words;
}

void uDnp::cOn(const QString &sSQL, const QString &sEnb)
{
    QString name;
    // An empty name chooses the current job's template; the full path that comes back is dropped.
    cOn(sSQL, sEnb, name);
}

void uDnp::cOn(const QString &sSQL, const QString &sEnb, QString &sFL, const QString &sMcl, bool bHG)
{
    // Must be set before jb初期, which reads it for the logic's set-up, the lock switch and the
    // enabling of the grid.
    m_protected = bHG;
    jb初期(sSQL, sEnb, sFL, sMcl);
}

// Sets the header up in an order the steps depend on: the template fills the grid, the query gives
// the field list and table, defineCells turns those into cells and into the three lists, and StNep
// takes the lists. Each step fails on its own, so a failure is reported and the later steps still
// run, up to the line that lets events through again.
void uDnp::jb初期(const QString &sSQL, const QString &sEnb, QString &sFL, const QString &sMcl)
{
    StepRunner step(m_reporter, QStringLiteral("jb初期"));
    setNoEvents(true);
    m_saveKind = QStringLiteral("修正");
    step([&] {
        const QString name = sFL.isEmpty() ? Sys::sActJob : sFL;
        // A name that would leave the template folder loads nothing.
        sFL = platform::slipgrid::templateFile(Sys::sApFld, name).value_or(QString());
    });
    step([&] { logic().cOn(*m_grid, sFL, 0, sEnb, sMcl, m_protected); });
    zClt &clt = zClt::instance();
    step([&] {
        m_query = sSQL;
        clt.Q_FndWhr(sSQL, m_keyCondition);
        // TsLwd gets a copy, so m_keyCondition stays whole; the key field's name is taken from the
        // condition at its "=".
        QString condition = m_keyCondition;
        m_keyField = clt.TsLwd(condition, QStringLiteral("="), 0).trimmed();
        QString query = sSQL;
        QString qualifiers;
        clt.Q_Flds(query, qualifiers, m_fields);
        m_table = clt.QsGtTB(sSQL);
        m_stampedQuery = data::RecordStamp::selecting(sSQL, m_table, m_keyField);
    });
    QString required, input, all;
    step([&] { defineCells(required, input, all); });
    step([&] {
        QString key, local;
        clt.Q_LcKyFd(m_table, key, local);
        m_localFields = local.isEmpty() ? QString() : local + u',';
    });
    // A read-only header takes no locks, so the table is not even asked about.
    step([&] { m_lockSwitch = !m_protected && clt.DbHaita(m_table); });
    step([&] { logic().StNep(required, input, all); });
    step([&] { emit eNewRow(); });
    step([&] {
        m_grid->AddRow(-1, true);
        // The record is row 0 from the start, so that values written before the cursor first
        // enters a cell land in it.
        m_grid->setActiveRow(0);
    });
    step([&] { m_grid->setEnabled(!m_protected); });
    setNoEvents(false);
}

// Types every cell from the field's metadata by its select-list marker and collects the
// required, input and all-fields lists and the caption list.
void uDnp::defineCells(QString &required, QString &input, QString &all)
{
    StepRunner step(m_reporter, QStringLiteral("jb初期"));
    m_captions.clear();
    for (const QString &item : std::as_const(m_fields)) {
        // One step per field: a field that cannot be defined is reported and the remaining ones
        // are still set up.
        step([&] {
            CellDefinition cell = defineCell(item, m_table);
            if (cell.marker != u'-' && cell.marker != u'/') {
                QString field = cell.name, ownCaption, ownFormat;
                Usr::usFdLbl(field, ownCaption, ownFormat, QString());
                // The own caption and format are taken only as a pair; if either is empty, both
                // stay as defineCell gave them.
                if (!ownCaption.isEmpty() && !ownFormat.isEmpty()) {
                    cell.caption = ownCaption;
                    cell.format = ownFormat;
                }
            }
            std::int16_t column = 0;
            bool memory = false;
            logic().StCllTyp(column, cell.name, cell.caption, cell.format, cell.ime, cell.entry, memory);
            addToEntryLists(cell.name, cell.marker, cell.entry, memory, all, input, required);
            // The list grows as name<caption> pairs, for example "sTel<電話>sFax<FAX>". It is built
            // only here, so StDcRrk has to be called before cOn to have any effect on it.
            if (m_historySwitch)
                m_captions += cell.name + u'<' + cell.caption + u'>';
        });
    }
}

void uDnp::cOff()
{
    // The lock is let go first, while the table and record texts cleared below still tell which
    // record is held.
    if (!m_heldNumber.isEmpty())
        sj排他処理(false);
    m_logic.reset();
    m_fields.clear();
    m_stamp.reset();
    for (QString *text : {&m_table, &m_query, &m_stampedQuery, &m_keyCondition, &m_number, &m_firstCell, &m_saveKind, &m_captions,
                          &m_history, &m_localFields})
        text->clear();
    m_beforeSave.reset();
}

void uDnp::setNoEvents(bool on)
{
    // The flag lives in the logic object, so setting it creates that object if needed, and cOff
    // drops the flag with it.
    logic().bNEvn = on;
}

bool uDnp::gateClosed()
{
    return m_protected || Sys::bBusy || logic().bNEvn;
}

void uDnp::spAct(const QString &sJb, const QString &sDt)
{
    // For callers that need neither the data a word hands back nor its failure flag: both end
    // here.
    QString text = sDt;
    bool failed = false;
    spAct(sJb, text, failed);
}

void uDnp::spAct(const QString &sJb, QString &sDt, bool &bEr)
{
    runCommandWord(*this, commandWords(), logic().bNEvn, m_reporter, sJb, sDt, bEr);
}

void uDnp::cmd退避(QString &, bool &)
{
    // The end cell is where CellCheck stops without a check or an eEntCell, so the cursor can rest
    // there.
    if (!m_protected)
        m_grid->setActiveCell(kEndCell);
}

void uDnp::cmd移動(QString &sDt, bool &)
{
    if (!m_protected)
        m_grid->setActiveCell(sDt);
}

void uDnp::cmd表頭(QString &, bool &)
{
    // A first cell that is the name cell is edited through the reading box, so the box opens in
    // place of a cursor move. Otherwise the logic's own CellCheck is called and not this class's,
    // so no eEntCell is emitted by this command itself. The local copy keeps m_firstCell as it is.
    if (!m_nameCell.isEmpty() && m_firstCell == m_nameCell) {
        openReadingBox();
        return;
    }
    QString first = m_firstCell;
    logic().ActCell(first);
    logic().CellCheck(first);
}

void uDnp::cmd保護(QString &sDt, bool &)
{
    // Only these two words protect; with any other mode word, such as "修正", the view is freed and
    // the grid's protect level goes back to 0.
    m_protected = sDt == u"排他" || sDt == u"保護";
    m_grid->setProtectLevel(m_protected ? 3 : 0);
    // The signal passes its arguments by reference; copies keep a handler from changing m_number.
    QString mode = sDt, number = m_number;
    emit eEdtMd(mode, number);
}

void uDnp::cmd印刷(QString &, bool &)
{
    printSlip(true, 0);
}

void uDnp::cmd伝票印刷(QString &sDt, bool &)
{
    // An empty text asks for the view; with any other text view is false.
    printSlip(sDt.isEmpty(), 2);
}

void uDnp::printSlip(bool view, std::int16_t mode)
{
    services::OutputDialogs *dialogs = services::outputDialogs();
    if (!dialogs) {
        Sys::syMsgBox(QStringLiteral("情報:伝票印刷の画面はまだ用意されていません"));
        return;
    }
    dialogs->printSlip(*m_grid, view, mode, mode);
}

void uDnp::cmd必須(QString &sDt, bool &bEr)
{
    logic().NllChk(0, sDt, bEr);
    // Follows the latest check, so one that leaves bEr false also clears the flag.
    m_errorColours = bEr;
}

void uDnp::cmd上書(QString &sDt, bool &)
{
    // The record written over was not read here: its stamp is unknown.
    m_stamp.reset();
    // From here on the header counts as showing the stored record sDt, although nothing was loaded
    // from it.
    m_found = true;
    m_saveKind = QStringLiteral("修正");
    m_number = sDt;
}

void uDnp::cmd通過(QString &sDt, bool &)
{
    logic().StSkp(sDt);
}

// Handles the entry into a cell: the name cell opens the reading box, the end cell does nothing,
// and any other cell closes an open box, is checked by the logic and is then announced to the
// host. The check comes before the event, so handlers meet the cell after it; being separate
// steps, a failed check does not hold the event back. sCel is a copy, so a handler's change to it
// does not reach the caller.
void uDnp::CellCheck(QString sCel)
{
    StepRunner step(m_reporter, QStringLiteral("CellCheck"));
    if (!m_nameCell.isEmpty() && sCel == m_nameCell) {
        step([&] { openReadingBox(); });
        return;
    }
    if (sCel == kEndCell)
        return;
    if (readingBoxShown())
        step([&] { hideReadingBox(); });
    step([&] { logic().CellCheck(sCel); });
    step([&] { emit eEntCell(sCel); });
}

QString uDnp::sDno() const
{
    return Sys::bRun ? m_number : QString();
}

QString uDnp::sEdt() const
{
    return Sys::bRun ? m_saveKind : QString();
}

void uDnp::GetTb_Fd(QString &sTbNm, QString &sKyFd) const
{
    sTbNm = m_table;
    sKyFd = m_keyField;
}

void uDnp::setPrMouse(std::int32_t dpMouse)
{
    m_grid->setMousePointer(dpMouse);
}

void uDnp::GtObject(SlipGrid *&xDnp, std::int16_t *iTyp) const
{
    xDnp = m_grid;
    if (iTyp)
        *iTyp = 0;
}

void uDnp::StDnSql(QString &sSQ)
{
    // The header's one record is row 0, added in jb初期.
    std::int32_t row = 0;
    logic().StDnSql(sSQ, &row);
}

void uDnp::SetText(const QString &sCel, const core::Variant &vVL)
{
    logic().enterVVal(sCel, 0, vVL);
}

void uDnp::SetChkTx(const QString &sCel, const QString &sTx)
{
    // A name for which the grid finds no cell is passed over silently.
    if (auto *cell = m_grid->Cells().Item(sCel))
        cell->setAttribute(1, core::Variant(sTx));
}

core::Variant uDnp::GetText(const QString &sCel) const
{
    return m_logic ? m_logic->vVal(sCel, 0) : core::Variant();
}

core::Variant uDnp::GetTag(const QString &sCel) const
{
    return m_logic ? m_logic->vTAG(sCel, 0) : core::Variant();
}

void uDnp::GtOldNew(const QString &sCel, core::Variant &vOld, core::Variant &vNew) const
{
    if (m_logic)
        m_logic->GetVALTag(sCel, 0, vOld, vNew);
}

QString uDnp::sNextCL(QString sKy)
{
    logic().StNxtKy(sKy);
    return sKy;
}

void uDnp::setBFitCol(bool bCol)
{
    logic().setFitCol(bCol);
}

void uDnp::setCellLock(const QString &sKy, bool bLock)
{
    QString names = sKy;
    logic().setCellLock(-1, names, bLock);
}



void uDnp::StSize(std::int16_t iJb)
{
    StepRunner step(m_reporter, QStringLiteral("StSize"));
    step([&] { m_grid->setGeometry(0, 0, width(), height()); });
    if (iJb == 2)
        return;
    step([&] {
        QString first;
        logic().GtCeInfo(first);
        // An empty answer keeps the earlier first cell, which cmd表頭 needs as its target.
        if (!first.isEmpty())
            m_firstCell = first;
    });
}

void uDnp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Kind 2 skips the cell map, which a mere change of size does not alter. While the program is
    // not running or is busy, the grid keeps its old size until StSize is next called.
    if (Sys::bRun && !Sys::bBusy)
        StSize(2);
}

void uDnp::GtTRowSZ(float &gWd, float &gHi) const
{
    const QSize size = m_grid->layoutSize();
    // The factors add a little room to the converted size: 300 pixels at 15 twips each are 4500
    // twips, which become 4513.5 in width or 4545 in height.
    gWd = float(platform::win::pixelsToTwips(size.width(), m_grid) * 1.003);
    gHi = float(platform::win::pixelsToTwips(size.height(), m_grid) * 1.01);
}

// The grid's own place on the screen stands for the host window, view and main window offsets:
// it is right wherever the view sits, in the main window or in a dialog of its own.
QPoint uDnp::screenOriginTwips() const
{
    const QPoint origin = m_grid->mapToGlobal(QPoint(0, 0));
    return {int(platform::win::pixelsToTwips(origin.x(), m_grid)), int(platform::win::pixelsToTwips(origin.y(), m_grid))};
}

void uDnp::GtCllPs(std::int32_t &nY, std::int32_t &nX, std::int32_t &nHi, std::int32_t *nWd)
{
    StepRunner step(m_reporter, QStringLiteral("GtCllPs"));
    step([&] {
        // The logic answers relative to the grid, and the grid's screen origin is added: a cell at
        // 600 in a grid at 3000 comes back as 3600. Both belong to one step, so a failed lookup
        // does not get the origin added to stale values.
        logic().GtCllPs(nY, nX, nHi, nWd);
        const QPoint origin = screenOriginTwips();
        nY += origin.y();
        nX += origin.x();
    });
}

QString uDnp::captionOf(const QString &field) const
{
    QString name = field, caption;
    zClt::instance().K_FdLFI(name, caption);
    return caption;
}

QString uDnp::exportText(const QString &firstLineEnd, const QString &secondLineEnd)
{
    QString captions, values;
    for (const QString &item : std::as_const(m_fields)) {
        // An item is a one-character marker and the field name: "-sTel" gives "sTel".
        const QString name = item.mid(1);
        // Both lines are built in the same pass with a Tab after each field, the last included, so
        // captions and values stay in the same columns.
        captions += captionOf(name) + u'\t';
        values += core::CStr(m_grid->CellValue(name, 0)) + u'\t';
    }
    return captions + firstLineEnd + values + secondLineEnd;
}

QString uDnp::sGetExRp()
{
    QString text;
    StepRunner step(m_reporter, QStringLiteral("sGetExRp"));
    // The text is assigned only once it is complete, so a failure returns an empty text and not
    // half a line.
    step([&] { text = exportText(QStringLiteral("\r\n"), QStringLiteral("\r\n")); });
    return text;
}

// One term per changed text field (or group of fields joined by "_") on its stored value.
void uDnp::GtKhFNos(const QString &sFlds, QString &sWhr) const
{
    // Stays empty when no listed text field was changed, so a caller has to test for that before
    // using it as a condition.
    sWhr.clear();
    zClt &clt = zClt::instance();
    // Fields whose prefix does not start with "s" are left out, because term writes the value as a
    // quoted text.
    const auto textField = [&clt](const QString &name) { return clt.ksPfx(name).startsWith(u's'); };
    // An emptied text is stored as one blank: a stored value blank after trimming is no old
    // value, or every person without one would be listed.
    const auto changed = [this](const QString &name) {
        const core::Variant stored = GetTag(name);
        // valuesDiffer finds no difference against Null, so a field whose present value is Null
        // does not count as changed.
        return !core::CStr(stored).trimmed().isEmpty() && valuesDiffer(GetText(name), stored);
    };
    // Stored values are data: their apostrophes are doubled so that they stay one literal.
    const auto term = [this](const QString &name) {
        // A stored O'Neil in sName becomes (sName='O''Neil').
        return u'(' + name + QStringLiteral("='") + core::CStr(GetTag(name)).replace(u'\'', QStringLiteral("''")) +
               QStringLiteral("')");
    };
    for (const QString &item : sFlds.split(u',', Qt::SkipEmptyParts)) {
        QString text;
        bool any = false;
        if (!item.contains(u'_')) {
            if (!textField(item) || !changed(item))
                continue;
            text = term(item);
        } else {
            QString group;
            for (const QString &member : item.split(u'_')) {
                if (!textField(member))
                    continue;
                if (!group.isEmpty())
                    group += QStringLiteral(" And ");
                // Every text member goes in with its stored value, changed or not, since the
                // fields describe the old record only together. With sB alone changed, "sA_sB"
                // gives ((sA='x') And (sB='y')); with neither changed, the group is dropped.
                group += term(member);
                any = any || changed(member);
            }
            if (!any)
                continue;
            text = u'(' + group + u')';
        }
        // The terms are alternatives, and each stands in its own brackets, so an And inside a
        // group cannot mix with the Or between items.
        if (!sWhr.isEmpty())
            sWhr += QStringLiteral(" Or ");
        sWhr += text;
    }
}

}  // namespace slip
