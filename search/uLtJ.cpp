/*
 * Offers a list of ready-made choices and turns the chosen one into part of a query. cOn selects
 * the form: fixed labels paired with fragments, keyed entries with a fragment and an order, or
 * values read by a query; cOnRS instead loads labels with a format and a value. Either one points
 * m_active at the single or the multiple list, and the reading methods go through that pointer.
 * AdWhr then extends the host's WHERE text according to m_kind, while AdJkn and AdWhrClp give the
 * summary and the clipboard form. cOff drops the definition and m_active, after which the readers
 * find nothing chosen.
 */
#include "search/uLtJ.h"

#include "slip/StepRunner.h"

#include "services/QueryText.h"

#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/SqlText.h"

#include "core/Convert.h"
#include "core/Sys.h"

#include <QListWidget>

namespace search {

namespace qt = services::querytext;

namespace {

const QString kNoRestriction = QStringLiteral("指定無し");
constexpr QChar kCr = u'\r';
// Marks the cuts in splitAtAnd; a control character is used because it does not occur in ordinary
// SQL text.
constexpr QChar kCut = QChar(0x1);

// The text before the first ":" (all of it when there is none), blanks trimmed.
QString beforeColon(const QString &text)
{
    return qt::trimmed(text.left(text.indexOf(u':') < 0 ? text.size() : text.indexOf(u':')));
}

// Rebuilds a text of CR-separated lines: lines of two characters or fewer are dropped, each
// other line is rewritten and ended by a CR, and the last CR is removed.
QString rebuildLines(const QString &text, const std::function<QString(const QString &)> &rewrite)
{
    // With "a=1", "x" and "b=2" as lines, "x" is dropped and two rewritten lines remain. If every
    // line is that short, the result is empty.
    QString rebuilt;
    for (const QString &line : text.split(kCr)) {
        if (line.size() > 2)
            rebuilt += rewrite(line) + kCr;
    }
    if (rebuilt.endsWith(kCr))
        rebuilt.chop(1);
    return rebuilt;
}

// Double blanks become one, in one pass (three become two), only outside quoted literals: a
// value the user searched for keeps its blanks.
QString collapseDoubleBlanks(const QString &sql)
{
    return qt::mapOutsideLiterals(sql, [](const QString &run) {
        return QString(run).replace(QStringLiteral("  "), QStringLiteral(" "));
    });
}

// The pieces of a fragment cut at every "And" (any case) outside quoted literals.
QStringList splitAtAnd(const QString &fragment)
{
    // "a=1 And b='x And y'" gives "a=1 " and " b='x And y'". The blanks around a cut remain, so
    // the caller trims.
    const QString marked = qt::mapOutsideLiterals(fragment, [](const QString &run) {
        return QString(run).replace(QStringLiteral("And"), QString(kCut), Qt::CaseInsensitive);
    });
    return marked.split(kCut);
}

// A quoted literal gives its text (doubled apostrophes single again); anything else loses its
// apostrophes.
QString clipboardValue(const QString &written)
{
    // The outer quotes go first and the doubled ones are reduced afterwards: 'it''s' in quotes
    // becomes it's.
    const QString value = qt::trimmed(written);
    if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
        return value.mid(1, value.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return qt::trimmed(QString(value).remove(u'\''));
}

}  // namespace

// Both lists exist from the start but stay hidden until cOn or cOnRS picks one. Only the multiple
// list reports selection changes, because only there can entries exclude each other.
uLtJ::uLtJ(QWidget *parent) : QWidget(parent), m_single(new QListWidget(this)), m_multiple(new QListWidget(this))
{
    m_single->setObjectName(QStringLiteral("mLst1"));
    m_single->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette white = m_single->palette();
    white.setColor(QPalette::Base, Qt::white);
    m_single->setPalette(white);
    m_multiple->setObjectName(QStringLiteral("mLst2"));
    m_multiple->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_single->hide();
    m_multiple->hide();
    connect(m_multiple, &QListWidget::itemSelectionChanged, this, &uLtJ::mLst2_Click);
}

// m_kind and the list items stay as they are. The null m_active and the empty fragments are what
// make later calls return early, so a new reader must check them too.
void uLtJ::cOff()
{
    m_definition.clear();
    m_fragments.clear();
    m_entries.clear();
    m_active = nullptr;
}

void uLtJ::cOn(QString sJK1, const QString &sJK2)
{
    slip::StepRunner step(m_reporter, QStringLiteral("cOn"));
    step([&] {
        // The multi-select form needs fragments and a first label that begins with "指定無し". The "@"
        // form and the query form therefore use the single list.
        m_multi = !sJK1.isEmpty() && !sJK2.isEmpty() && sJK1.left(4) == kNoRestriction;
        m_single->setVisible(!m_multi);
        m_multiple->setVisible(m_multi);
        m_active = m_multi ? m_multiple : m_single;
        m_active->clear();
        m_definition = sJK1;
        m_fragments.clear();
        StSize();
    });
    step([&] {
        if (sJK1.isEmpty()) {
            m_kind = None;
            m_active->hide();
        } else if (sJK1 == u"@") {
            m_kind = Keyed;
            // An entry reads "label|fragment|order", and entries are separated by "@". Only the
            // label is shown; keeping sJK2 as the definition lets keyedFragment split it again and
            // find the entry by its row, so no entry may be skipped here.
            for (const QString &entry : sJK2.split(u'@')) {
                const qsizetype bar = entry.indexOf(u'|');
                m_active->addItem(qt::trimmed(bar < 0 ? entry : entry.left(bar)));
            }
            m_definition = sJK2;
        } else if (!sJK2.isEmpty()) {
            m_kind = Fixed;
            // Labels and fragments belong together by position. A label without a fragment of its
            // own yields an empty one, which adds no condition.
            m_active->addItems(sJK1.split(u'|'));
            m_fragments = sJK2.split(u'|');
        } else {
            m_kind = Query;
            fillFromQuery(sJK1);
        }
    });
    step([&] {
        // Item 0 becomes current and, in the multi-select form, the only one selected.
        if (m_active->count() > 0)
            m_active->setCurrentRow(0);
    });
}

// The route found in the text decides between the local and the server reader, and the statement
// is run without its route prefix. Only the first column is listed, and null values are skipped,
// so list rows need not match result rows.
void uLtJ::fillFromQuery(const QString &sql)
{
    const platform::db::RoutedText routed = platform::db::routeOf(sql, platform::db::PrefixMatch::IgnoringCase);
    QString statement = routed.sql;
    data::FieldRowArray rows;
    std::int32_t count = 0;
    if (routed.route == platform::db::Route::Local)
        zClt::instance().R_Ary(statement, rows, count, false, false);
    else
        zSvr::instance().R_Ary(statement, rows, count, false, false);
    for (qsizetype row = 0; row < count; ++row) {
        const core::Variant &value = rows(0, row);
        if (!value.isNull())
            m_active->addItem(core::CStr(value));
    }
}

int uLtJ::currentRow() const
{
    return m_active ? m_active->currentRow() : -1;
}

// Answers 0 while the program is not running, but -1 when it runs and nothing is current.
std::int16_t uLtJ::iLstNdx() const
{
    if (!Sys::bRun)
        return 0;
    return std::int16_t(currentRow());
}

void uLtJ::setILstNdx(std::int16_t iNdx)
{
    if (!Sys::bRun || !m_active)
        return;
    // The multi-select list moves its current item without changing what is selected.
    if (m_multi)
        m_active->setCurrentRow(iNdx, QItemSelectionModel::NoUpdate);
    else
        m_active->setCurrentRow(iNdx);
}

QString uLtJ::sText() const
{
    if (!Sys::bRun || !m_active || !m_active->currentItem())
        return QString();
    return m_active->currentItem()->text();
}

// Adds the choice to sQW. Fixed and keyed entries yield a fragment that the second step appends,
// whereas a query value is filled into a placeholder sQW already holds and leaves the fragment
// empty.
void uLtJ::AdWhr(QString &sQW, QString *sOrd, QString *sOpt)
{
    slip::StepRunner step(m_reporter, QStringLiteral("AdWhr"));
    QString fragment;
    step([&] {
        switch (m_kind) {
        case Fixed:
            fragment = fixedFragment();
            // A fragment starting with "?" is an option, not a condition: it goes to sOpt if given
            // and stays out of the WHERE text. Joined multi-select fragments start with "(" and so
            // do not take this path.
            if (fragment.startsWith(u'?')) {
                if (sOpt)
                    *sOpt = fragment;
                fragment.clear();
            }
            break;
        case Query:
            if (m_active && m_active->currentItem())
                fillQueryValue(sQW, queryValue());
            break;
        case Keyed:
            fragment = keyedFragment(sOrd);
            break;
        case None:
            break;
        }
    });
    step([&] {
        if (fragment.isEmpty())
            return;
        // A text with CRs holds several conditions, and each line must get the fragment: "a=1" and
        // "b=2" with "c=3" become "a=1 And c=3" and "b=2 And c=3".
        if (!sQW.contains(kCr))
            sQW = sQW.isEmpty() ? fragment : sQW + QStringLiteral(" And ") + fragment;
        else
            sQW = rebuildLines(sQW, [&](const QString &line) { return line + QStringLiteral(" And ") + fragment; });
    });
    sQW = collapseDoubleBlanks(sQW);
}

// The fragment of the current entry, or the selected entries joined by " Or " in parentheses.
QString uLtJ::fixedFragment() const
{
    if (!m_active || m_definition.isEmpty())
        return QString();
    if (!m_multi) {
        const int row = currentRow();
        return row >= 0 ? m_fragments.value(row) : QString();
    }
    QString joined;
    for (int row = 0; row < m_active->count(); ++row) {
        if (!m_active->item(row)->isSelected())
            continue;
        joined = joined.isEmpty() ? m_fragments.value(row) : joined + QStringLiteral(" Or ") + m_fragments.value(row);
    }
    // The parentheses are needed because AdWhr joins with And, which binds tighter than Or: "(a=1
    // Or a=2)" stays one condition. An empty result gets none, since "()" would be invalid SQL.
    return joined.isEmpty() ? joined : u'(' + joined + u')';
}

// The caller must have checked that there is a current item. From "12: Bolt" the value is "12".
QString uLtJ::queryValue() const
{
    return beforeColon(m_active->currentItem()->text());
}

// The value goes through the safe filler: into quotes as text with its apostrophes doubled, at a
// bare placeholder only as a number. A "?" inside the value survives, and so does one inside a
// search term the host's text already holds.
void uLtJ::fillQueryValue(QString &sQW, const QString &value)
{
    QString refusal;
    // Fills only the first placeholder of a text, or of each line when there are CRs. Just that
    // span is handed to the filler, so a "?" elsewhere is not taken for a placeholder. A text
    // without one comes back unchanged.
    const auto fill = [&](const QString &text) {
        const qt::TextSpan at = qt::firstPlaceholder(text);
        if (at.length == 0)
            return text;
        QString placeholder = text.mid(at.position, at.length);
        QString error;
        if (!platform::db::fillPlaceholders(placeholder, {core::Variant(value)}, &error))
            refusal = error;
        return text.left(at.position) + placeholder + text.mid(at.position + at.length);
    };
    sQW = sQW.contains(kCr) ? rebuildLines(sQW, fill) : fill(sQW);
    // The refusal is raised only after all lines are done; if several lines were refused, the last
    // message is the one reported.
    if (!refusal.isEmpty())
        throw slip::StepFailure(refusal);
}

// The entry of the current item: its fragment, and "@" and its order into sOrd.
QString uLtJ::keyedFragment(QString *sOrd) const
{
    const int row = currentRow();
    if (row < 0 || m_definition.isEmpty())
        return QString();
    const QString entry = m_definition.split(u'@').value(row);
    const qsizetype bar = entry.indexOf(u'|');
    const QString taken = bar < 0 ? QString() : qt::trimmed(entry.mid(bar + 1));
    const qsizetype orderBar = taken.indexOf(u'|');
    // "Name|a=1|b Desc" returns "a=1" and sets sOrd to "@b Desc". An entry without an order still
    // sets a bare "@", while no current row leaves sOrd untouched.
    if (sOrd)
        *sOrd = u'@' + (orderBar < 0 ? QString() : taken.mid(orderBar + 1));
    return qt::trimmed(orderBar < 0 ? taken : taken.left(orderBar));
}

void uLtJ::AdJkn(QString &sJkn)
{
    slip::StepRunner step(m_reporter, QStringLiteral("AdJkn"));
    step([&] {
        if (m_kind != Fixed || !m_active)
            return;
        QString summary;
        if (!m_multi) {
            if (m_active->currentItem())
                summary = m_active->currentItem()->text();
        } else {
            QStringList chosen;
            // Starts at 1 because entry 0 is the "指定無し" label, which restricts nothing and does
            // not belong in the summary.
            for (int row = 1; row < m_active->count(); ++row) {
                if (m_active->item(row)->isSelected())
                    chosen << m_active->item(row)->text();
            }
            summary = chosen.join(QStringLiteral(", "));
        }
        sJkn = sJkn.isEmpty() ? summary : sJkn + QStringLiteral(" / ") + summary;
    });
}

// Pairs "label:format" entries, separated by "/", with values separated by "|". With
// "Day:dd/Month:mm" and "1|2", Day gets 1 and Month gets 2; once the values run out, the remaining
// entries get empty ones.
void uLtJ::cOnRS(QString sVL, const QString &sFmt)
{
    slip::StepRunner step(m_reporter, QStringLiteral("cOnRS"));
    step([&] {
        m_multi = false;
        m_single->show();
        m_multiple->hide();
        m_active = m_single;
        const QStringList entries = sFmt.split(u'/');
        m_entries.assign(size_t(entries.size()), {});
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QString &entry = entries[i];
            const qsizetype colon = entry.indexOf(u':');
            const QString label = qt::trimmed(colon < 0 ? entry : entry.left(colon));
            const QString format = colon < 0 ? QString() : qt::trimmed(entry.mid(colon + 1));
            m_single->addItem(label);
            const qsizetype bar = sVL.indexOf(u'|');
            const QString value = qt::trimmed(bar < 0 ? sVL : sVL.left(bar));
            sVL = bar < 0 ? QString() : sVL.mid(bar + 1);
            // The order label, format, value is fixed: GetTrns reads the format at index 1 and the
            // value at index 2.
            m_entries[size_t(i)] = {label, format, value};
            // A format of fewer than two characters ends the list after its entry.
            if (format.size() < 2)
                break;
        }
        m_single->setCurrentRow(0);
        StSize();
    });
}

bool uLtJ::GetTrns(QString &sTn, QString &sFm) const
{
    const int row = currentRow();
    // False means that no loaded entry belongs to the current row; both outputs then keep their
    // old contents.
    if (row < 0 || size_t(row) >= m_entries.size())
        return false;
    sTn = m_entries[size_t(row)][2];
    sFm = m_entries[size_t(row)][1];
    return true;
}

QString uLtJ::sGtWhrKy() const
{
    if (!m_active || !m_active->currentItem())
        return QString();
    return beforeColon(m_active->currentItem()->text());
}

void uLtJ::AdWhrClp(QString &sCp, bool bBnm, std::optional<int> vNdx)
{
    slip::StepRunner step(m_reporter, QStringLiteral("AdWhrClp"));
    step([&] {
        const int index = vNdx.value_or(currentRow());
        if (index < 0 || index >= m_fragments.size())
            return;
        // Writes one "field, tab, value, CR" line per equality. "T.code='A1' And T.qty>5" gives
        // only code and A1, as the second piece has no "=".
        for (const QString &piece : splitAtAnd(m_fragments[index])) {
            const qsizetype equals = piece.indexOf(u'=');
            if (equals < 0)
                continue;
            QString field = qt::trimmed(piece.left(equals));
            // Drops the alias unless bBnm asks for it. Without a "." indexOf gives -1, so mid(0)
            // keeps the whole name.
            if (!bBnm)
                field = qt::leftTrimmed(field.mid(field.indexOf(u'.') + 1));
            sCp += field + u'\t' + clipboardValue(piece.mid(equals + 1)) + kCr;
        }
    });
}

void uLtJ::StSize()
{
    if (m_active)
        m_active->setGeometry(contentsRect());
}

int uLtJ::choicesHeight() const
{
    if (!m_active)
        return 0;
    int rows = 0;
    for (int row = 0; row < m_active->count(); ++row)
        rows += m_active->sizeHintForRow(row);
    // StSize fits the list into contentsRect, so the frame and the margins are added back here.
    // Three rows of 18 with a frame of 1 and no margins need 56.
    return rows + 2 * m_active->frameWidth() + contentsMargins().top() + contentsMargins().bottom();
}

void uLtJ::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (Sys::bRun && !Sys::bBusy)
        StSize();
}

// "指定無し" is never selected together with another entry: choosing it clears the others,
// choosing another clears it.
void uLtJ::mLst2_Click()
{
    // Deselecting below raises the same signal again; m_inClick stops that nested call. An empty
    // list has no item 0 to deselect.
    if (Sys::bBusy || m_inClick || m_multiple->count() == 0)
        return;
    m_inClick = true;
    slip::StepRunner step(m_reporter, QStringLiteral("mLst2_Click"));
    step([&] {
        const bool noRestriction = m_multiple->currentRow() == 0;
        // One loop serves both cases. With four entries, current row 0 deselects rows 1 to 3, and
        // current row 2 deselects only row 0.
        for (int row = noRestriction ? 1 : 0; row < (noRestriction ? m_multiple->count() : 1); ++row)
            m_multiple->item(row)->setSelected(false);
    });
    m_inClick = false;
}

}  // namespace search
