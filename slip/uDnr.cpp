// The detail-rows view's set-up, its public members, the command dispatcher, sizing and the
// export text.
#include "slip/uDnr.h"

#include "slip/EntryLists.h"
#include "slip/NoEvents.h"
#include "slip/StepRunner.h"

#include "data/RecordStamp.h"
#include "data/zClt.h"

#include "platform/slipgrid/SlipGrid.h"
#include "platform/slipgrid/SlipLayout.h"
#include "platform/win/Twips.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace slip {

using platform::slipgrid::SlipGrid;

namespace {

// The caption strip beside the grid, in twips.
constexpr int kCaptionStripTwips = 240;

}  // namespace

uDnr::uDnr(QWidget *parent, zDnp::Settings settings) : QWidget(parent), m_settings(std::move(settings))
{
    m_grid = new SlipGrid(this);
    m_grid->setObjectName(QStringLiteral("mDnr"));
    m_captionStrip = new QFrame(this);
    m_captionStrip->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *label = new QLabel(m_captionStrip);
    label->setObjectName(QStringLiteral("caption"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto *layout = new QVBoxLayout(m_captionStrip);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(label);
    m_captionStrip->hide();
    connectGrid();
}

uDnr::~uDnr() = default;

// Builds the slip logic on first use, so the first call after cOff starts a fresh zDnp from the
// stored settings. The const members can't call this; they test m_logic and answer with a default
// when there is none.
zDnp &uDnr::logic()
{
    if (!m_logic)
        m_logic = std::make_unique<zDnp>(m_settings);
    return *m_logic;
}

// One table of member pointers serves all instances, which is why spAct passes the view itself
// along with it.
const std::vector<CommandWord<uDnr>> &uDnr::commandWords()
{
    // Tried in this order; the first equal word runs.
    static const std::vector<CommandWord<uDnr>> words{
        {u"行編集", &uDnr::cmd行編集},   {u"消去", &uDnr::cmd消去},     {u"表頭", &uDnr::cmd表頭},
        {u"行末", &uDnr::cmd行末},       {u"次行", &uDnr::cmd次行},     {u"貼付", &uDnr::cmd貼付},
        {u"保護", &uDnr::cmd保護},       {u"条件抽出", &uDnr::cmd条件抽出}, {u"抽出", &uDnr::cmd抽出},
        {u"参照抽出", &uDnr::cmd参照抽出}, {u"全削除", &uDnr::cmd全削除},   {u"全復活", &uDnr::cmd全復活},
        {u"追加不可", &uDnr::cmd追加不可}, {u"行除外", &uDnr::cmd行除外},   {u"印刷", &uDnr::cmd印刷},
        {u"伝票印刷", &uDnr::cmd伝票印刷}, {u"修正", &uDnr::cmd修正},     {u"更新", &uDnr::cmd更新},
        {u"削除", &uDnr::cmd削除},       {u"必須", &uDnr::cmd必須},     {u"複写新規", &uDnr::cmd複写新規},
        {u"最大行", &uDnr::cmd最大行},   {u"移動", &uDnr::cmd移動},     {u"退避", &uDnr::cmd退避},
        {u"確定", &uDnr::cmd確定},       {u"再発番", &uDnr::cmd再発番}, {u"通過", &uDnr::cmd通過},
    };
    return words;
}

void uDnr::cOn(const QString &SQL, const QString &sFL, const QString &sEnb, const QString &sMcl, const QString &sCpt,
               bool bVw, bool bWky)
{
    jb初期(SQL, sFL, QString(), sEnb, sMcl, sCpt, bVw, bWky);
}

// The empty sFL is what makes jb初期 choose the standard row layout; cOn with an empty sFL gets the
// same layout, but without a suffix for the stored widths.
void uDnr::cOnR(const QString &SQL, const QString &sNm, const QString &sEnb, const QString &sMcl, const QString &sCpt,
                bool bVw, bool bWky)
{
    jb初期(SQL, QString(), sNm, sEnb, sMcl, sCpt, bVw, bWky);
}

// The order of the steps matters. The query is taken apart first, because the layout counts
// m_fields and the cell definitions need m_table. The cells are defined before the key field is
// chosen and before StNep gets the entry lists, since defineCells fills both, and the entry row
// comes after all of these.
void uDnr::jb初期(const QString &SQL, const QString &sFL, const QString &sNm, const QString &sEnb,
                   const QString &sMcl, const QString &sCpt, bool bVw, bool bWky)
{
    StepRunner step(m_reporter, QStringLiteral("jb初期"));
    // This also creates the slip logic if there is none yet. gateClosed reads the same flag, and
    // spAct hands it to the command runner.
    NoEvents quiet(logic().bNEvn);
    zClt &clt = zClt::instance();
    m_addSwitch = true;
    m_query = SQL;
    m_protected = bVw;
    m_standardLayout = sFL.isEmpty();
    m_currentRow = -1;
    m_maxRows = 0;
    // The emptiness test is needed because QString::contains finds an empty string in every text,
    // which would mark every query as sorted.
    m_sortOrder = !Sys::sCol並順.isEmpty() && SQL.contains(Sys::sCol並順, Qt::CaseInsensitive);
    m_caption = sCpt;
    step([&] {
        // Q_Flds gets a copy, so the calls after it still read SQL as the host gave it.
        QString query = SQL;
        QString qualifiers;
        clt.Q_Flds(query, qualifiers, m_fields);
        clt.Q_KnrnFd(SQL, m_relationField);
        m_table = clt.QsGtTB(SQL);
        QString key, local;
        clt.Q_LcKyFd(m_table, key, local);
        // The list ends in a comma when it has names: "a,b" becomes "a,b,". Without local fields
        // it stays empty and gets no lone comma.
        m_localFields = local.isEmpty() ? QString() : local + u',';
    });
    // Rows of a table whose records carry a stamp keep it as a memory column: it moves with its
    // row, and the save compares it.
    const bool stamped = !data::RecordStamp::selecting(SQL, m_table, QString()).isEmpty();
    // The stamp column joins the host's memory columns. "x,y" becomes "x,y," plus the stamp
    // column, while a blank sMcl gives the stamp column alone, so that no empty name leads the
    // list.
    const QString memory = !stamped   ? sMcl
                           : sMcl.trimmed().isEmpty() ? data::RecordStamp::column()
                                                      : sMcl + u',' + data::RecordStamp::column();
    step([&] {
        if (!m_standardLayout) {
            // A name that would leave the template folder loads nothing.
            const QString path = platform::slipgrid::templateFile(Sys::sApFld, sFL).value_or(QString());
            logic().cOn(*m_grid, path, 1, sEnb, memory, m_protected);
            return;
        }
        const QString path = Sys::sApFld + QStringLiteral("Row.tpl");
        if (!clt.FbExFile(path))
            Sys::syMsgBox(path + QStringLiteral(" Row.tpl Not Found"), nullptr, Sys::sAppTtl);
        // Counts the fields that get a visible column: five fields of which sMcl names two give 3.
        // mid(1) drops the marker in front of each field name.
        std::int32_t columns = 0;
        for (const QString &item : std::as_const(m_fields)) {
            if (!clt.TbExWd(sMcl, item.mid(1)))
                ++columns;
        }
        logic().cOn(*m_grid, path, 2, sEnb, memory, m_protected, columns, clt.MsGtWd(sNm));
    });
    QString required, input, all, firstKey, secondKey;
    step([&] { defineCells(required, input, all, firstKey, secondKey); });
    step([&] {
        // A second key, or the host's bWky, makes the view header-keyed. With bWky and only a
        // first key, the first key is still the key field, but m_numberedKey stays false even if
        // its prefix is "no".
        m_headerKeyed = !secondKey.isEmpty() || bWky;
        if (m_headerKeyed) {
            m_keyField = secondKey.isEmpty() ? firstKey : secondKey;
            m_numberedKey = false;
        } else {
            m_keyField = firstKey;
            m_numberedKey = clt.ksPfx(m_keyField) == u"no";
        }
        // Must follow the choice above, because the stamped query is built with m_keyField.
        m_stampedQuery = stamped ? data::RecordStamp::selecting(SQL, m_table, m_keyField) : QString();
    });
    step([&] { logic().StNep(required, input, all); });
    // The host hears this after the cells are typed and before the entry row is added below.
    step([&] { emit eNewRow(); });
    // Whether the grid keeps an entry row is the slip logic's setting: a view-only sheet has none.
    step([&] {
        m_grid->AddRow(-1, true);
        // RowCount is read after AddRow, so the index is that of the last row.
        logic().NewMemRow(m_grid->RowCount() - 1);
    });
    step([&] {
        // The first name of the input list is the first cell: "a,b" gives "a". For a template
        // layout StSize finds it through GtCeInfo instead.
        if (m_standardLayout)
            m_firstCell = input.section(u',', 0, 0);
        m_grid->setProtectLevel(m_protected ? 1 : 0);
    });
}

// Types every cell from its field's metadata by the select-list marker, collects the required,
// input and all-fields lists and the caption list, and finds the key fields.
void uDnr::defineCells(QString &required, QString &input, QString &all, QString &firstKey, QString &secondKey)
{
    StepRunner step(m_reporter, QStringLiteral("jb初期"));
    m_captions.clear();
    std::int16_t column = 0;
    for (const QString &item : std::as_const(m_fields)) {
        step([&] {
            CellDefinition cell = defineCell(item, m_table);
            // If several fields carry the same mark, the last one in the select list wins.
            if (cell.mark == u"①")
                firstKey = cell.name;
            else if (cell.mark == u"②")
                secondKey = cell.name;
            bool memory = false;
            logic().StCllTyp(column, cell.name, cell.caption, cell.format, cell.ime, cell.entry, memory);
            addToEntryLists(cell.name, cell.marker, cell.entry, memory, all, input, required);
            // Builds a list such as "name<caption>name2<caption2>". The host has to call
            // StDcRrk(true) before the set-up, as the list is filled only here.
            if (m_historySwitch)
                m_captions += cell.name + u'<' + cell.caption + u'>';
        });
    }
}

// Ends the use of the current query. The flags, the caption and the row limit keep their values
// until the next jb初期 sets them again, and the grid itself stays.
void uDnr::cOff()
{
    m_logic.reset();
    m_fields.clear();
    for (QString *text : {&m_query, &m_stampedQuery, &m_loadedNumber, &m_headCell, &m_keyField, &m_table, &m_captions, &m_history,
                          &m_localFields})
        text->clear();
    m_beforeSave.reset();
}

bool uDnr::gateClosed()
{
    // The logic's flag is asked last, so a protected or busy view answers without building a slip
    // logic.
    return m_protected || Sys::bBusy || logic().bNEvn;
}

void uDnr::spAct(const QString &sJb, const QString &sDt)
{
    // For hosts that want neither result: the text a word hands back and its failure flag both end
    // here.
    QString text = sDt;
    bool failed = false;
    spAct(sJb, text, failed);
}

void uDnr::spAct(const QString &sJb, QString &sDt, bool &bEr)
{
    runCommandWord(*this, commandWords(), logic().bNEvn, m_reporter, sJb, sDt, bEr);
}

std::int32_t uDnr::rowOr(std::optional<std::int32_t> vRw) const
{
    // Only a missing row means the active one; a negative number is passed on as given.
    return vRw.value_or(m_grid->ActiveRow());
}

QString uDnr::rowState(std::int32_t row) const
{
    return rowState(row, keyCellIndex());
}

core::Variant uDnr::rowKey(std::int32_t row) const
{
    return rowKey(row, keyCellIndex());
}

int uDnr::keyCellIndex() const
{
    return m_grid->Cells().indexOf(kKeyCell);
}

QString uDnr::rowState(std::int32_t row, int keyCell) const
{
    // The key cell carries two things: its current value is the row's state word, and its stored
    // value, read by rowKey, is the record's key.
    return core::CStr(m_grid->cellValueRef(keyCell, row));
}

core::Variant uDnr::rowKey(std::int32_t row, int keyCell) const
{
    return m_grid->CellStoredValue(keyCell, row);
}

QString uDnr::CoLsWd()
{
    return Sys::bRun ? logic().CoLsWd() : QString();
}

QString uDnr::prCaption() const
{
    return Sys::bRun ? m_caption : QString();
}

std::int32_t uDnr::ActiveRow() const
{
    // Protection hides the active row from the host only through this member; GetText, GetTag and
    // StDnSql ask the grid directly.
    if (m_protected || !Sys::bRun)
        return 0;
    return m_grid->ActiveRow();
}

void uDnr::setActiveRow(std::int32_t nRw)
{
    if (!m_protected)
        m_grid->setActiveRow(nRw);
}

std::int32_t uDnr::MaxRows() const
{
    return Sys::bRun ? m_grid->RowCount() : 0;
}

void uDnr::setMaxRows(std::int32_t nMx)
{
    logic().StMxRws(nMx);
}

void uDnr::GetTb_Fd(QString &sTbNm, QString &sKyFd) const
{
    sTbNm = m_table;
    sKyFd = m_keyField;
}

// The grid's own place on the screen stands for the host window, view and main window offsets:
// it is right wherever the view sits, inside the main window or in a window of its own.
void uDnr::GtCllPs(std::int32_t &nY, std::int32_t &nX, std::int32_t &nHi, std::int32_t *nWd)
{
    StepRunner step(m_reporter, QStringLiteral("GtCllPs"));
    step([&] {
        logic().GtCllPs(nY, nX, nHi, nWd);
        // The logic's position is relative to the grid and in twips, while mapToGlobal gives
        // pixels, so the origin is converted before it is added. At 96 dpi an origin 200 pixels
        // down adds 3000 twips. The height and width are sizes and need no shift.
        const QPoint origin = m_grid->mapToGlobal(QPoint(0, 0));
        nY += std::int32_t(platform::win::pixelsToTwips(origin.y(), m_grid));
        nX += std::int32_t(platform::win::pixelsToTwips(origin.x(), m_grid));
    });
}

void uDnr::setPrMouse(std::int32_t dpMouse)
{
    m_grid->setMousePointer(dpMouse);
}

void uDnr::GtSkp(const QString &sHb)
{
    logic().GtSkp(sHb);
}

void uDnr::GtObject(SlipGrid *&xDnr, std::int16_t *iTyp) const
{
    xDnr = m_grid;
    if (iTyp)
        *iTyp = m_logic ? m_logic->GtType() : 0;
}

void uDnr::StDnSql(QString &sSQ)
{
    // A local copy: whatever StDnSql writes through the pointer does not move the active row.
    std::int32_t row = m_grid->ActiveRow();
    logic().StDnSql(sSQ, &row);
}

void uDnr::StDnSqlB(QString &sSQ, bool bNwRw)
{
    logic().StDnSqlB(sSQ, bNwRw);
}

void uDnr::SetText(const QString &sCel, const core::Variant &vVL, std::optional<std::int32_t> vRw)
{
    logic().enterVVal(sCel, rowOr(vRw), vVL);
}

core::Variant uDnr::GetText(const QString &sCel, std::optional<std::int32_t> vRw) const
{
    core::Variant value;
    StepRunner step(m_reporter, QStringLiteral("GetText"));
    step([&] {
        if (m_logic)
            value = m_logic->vVal(sCel, rowOr(vRw));
    });
    return value;
}

core::Variant uDnr::GetTag(const QString &sCel, std::optional<std::int32_t> vRw) const
{
    core::Variant value;
    StepRunner step(m_reporter, QStringLiteral("GetTag"));
    step([&] {
        if (m_logic)
            value = m_logic->vTAG(sCel, rowOr(vRw));
    });
    return value;
}

void uDnr::GtOldNew(const QString &sCel, core::Variant &vOld, core::Variant &vNew,
                    std::optional<std::int32_t> vRw) const
{
    StepRunner step(m_reporter, QStringLiteral("GtOldNew"));
    step([&] {
        // Without a slip logic, vOld and vNew keep what the caller put in them.
        if (m_logic)
            m_logic->GetVALTag(sCel, rowOr(vRw), vOld, vNew);
    });
}

QString uDnr::sNextCL(QString sKy)
{
    // sKy came in by value, so the caller's own string stays unchanged while StNxtKy replaces the
    // name here.
    logic().StNxtKy(sKy);
    return sKy;
}

void uDnr::setCellLock(std::int32_t nRw, const QString &sKy, bool bLock)
{
    QString names = sKy;
    logic().setCellLock(nRw, names, bLock);
}

void uDnr::setCellNtEmp(std::int32_t &nRw, const QString &sKy, bool bNtEmp)
{
    // The row is resolved in the caller's variable, so a host that passes -1 learns which row was
    // meant.
    if (nRw < 0)
        nRw = m_grid->ActiveRow();
    logic().setCellNtEmp(nRw, sKy, bNtEmp);
}

void uDnr::setActCell(const QString &sKy)
{
    if (!m_protected)
        m_grid->setActiveCell(sKy);
}

void uDnr::StSize(std::int16_t iJb)
{
    StepRunner step(m_reporter, QStringLiteral("StSize"));
    step([&] {
        // 240 twips are a sixth of an inch, 16 pixels at 96 dpi.
        const int strip = platform::win::twipsToPixels(kCaptionStripTwips, this);
        if (!m_caption.isEmpty()) {
            m_captionStrip->findChild<QLabel *>(QStringLiteral("caption"))->setText(m_caption);
            m_captionStrip->setGeometry(0, 0, strip, height());
            m_captionStrip->show();
            // A view narrower than the strip gives the grid width 0: 10 pixels less a strip of 16
            // would otherwise be -6.
            m_grid->setGeometry(strip, 0, std::max(0, width() - strip), height());
        } else {
            m_captionStrip->hide();
            m_grid->setGeometry(0, 0, width(), height());
        }
    });
    // A plain resize stops here and leaves the cell map, m_firstCell and m_outsideFrame as they
    // were.
    if (iJb == 2)
        return;
    // Kind 0 clears the note again, so the host has to pass 1 at each full sizing while it stands
    // outside the main window.
    m_outsideFrame = iJb == 1;
    step([&] {
        // The standard layout keeps the first cell that jb初期 took from the input list. A template
        // layout offers its last known one and takes the answer only if it is not empty.
        QString first = m_standardLayout ? QString() : m_firstCell;
        logic().GtCeInfo(first);
        if (!m_standardLayout && !first.isEmpty())
            m_firstCell = first;
    });
}

void uDnr::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Sys::bRun is tested first because gateClosed can build the slip logic.
    if (Sys::bRun && !gateClosed())
        StSize(2);
}

QString uDnr::exportText(const QString &lineEnd)
{
    zClt &clt = zClt::instance();
    // Cuts just one tab, the one after the last field, so an empty last field survives: "a", tab,
    // tab becomes "a", tab, which still reads as two fields. It shortens the caller's line too,
    // which is refilled before its next use.
    const auto endLine = [&lineEnd](QString &line) {
        if (line.endsWith(u'\t'))
            line.chop(1);
        return line + lineEnd;
    };
    QString line;
    for (const QString &item : std::as_const(m_fields)) {
        QString name = item.mid(1), caption;
        clt.K_FdLFI(name, caption);
        line += caption + u'\t';
    }
    QString text = endLine(line);
    // Goes through every grid row without asking its state, so rows marked in the key cell are
    // exported like the others.
    for (int row = 0; row < m_grid->RowCount(); ++row) {
        line.clear();
        for (const QString &item : std::as_const(m_fields)) {
            // An empty cell gives an empty field, whatever empty value its type would read as.
            const QString name = item.mid(1);
            // Memory columns have no grid cell, so their values come from the slip logic.
            const core::Variant value =
                logic().bMemCL(name) ? logic().vVal(name, row) : m_grid->CellValue(name, row);
            line += core::CStr(value) + u'\t';
        }
        text += endLine(line);
    }
    return text;
}

QString uDnr::sGetExRp()
{
    QString text;
    StepRunner step(m_reporter, QStringLiteral("sGetExRp"));
    // The text is assigned only when exportText has returned, so an export that fails part way
    // gives an empty text and not a shortened one.
    step([&] { text = exportText(QStringLiteral("\r\n")); });
    return text;
}

}  // namespace slip
