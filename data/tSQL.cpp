#include "data/tSQL.h"

#include "data/ColumnValues.h"
#include "data/CommonServices.h"
#include "data/zSvr.h"

#include "platform/db/SqlText.h"

#include "core/Convert.h"
#include "core/Format.h"
#include "core/Messages.h"
#include "core/Sys.h"

namespace {

const QString kInsert = QStringLiteral("追加");
const QString kUpdate = QStringLiteral("修正");
const QString kDelete = QStringLiteral("削除");

// The naming mode's update-time column ("dy更新" or "更新").
QString updateColumn()
{
    return Sys::sCol更新.isEmpty() ? QStringLiteral("dy更新") : Sys::sCol更新;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The literal of a normalised value text by the class of its column's prefix.
QString literalOf(const QString &prefix, const QString &text)
{
    const QChar first = prefix.isEmpty() ? QChar() : prefix.front();
    if (first == u'b')
        return data::flagLiteral(text);
    if (!first.isNull() && QStringLiteral("yingw").contains(first))
        return core::CStr(core::Val(text));
    if (first == u'd') {
        const std::optional<double> date = text.isEmpty() ? std::nullopt : core::parseDateText(text);
        if (!date)
            return QStringLiteral("Null");
        const core::Variant value = core::Variant::date(*date);
        if (Sys::iDbKnd == 3)
            return u'\'' + core::Format(value, QStringLiteral("yyyy/MM/dd")) + u'\'';
        return u'#' + core::Format(value, QStringLiteral("M/d/yyyy")) + u'#';
    }
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

}  // namespace

tSQL &tSQL::instance()
{
    static tSQL builder;
    return builder;
}

void tSQL::RstSQL(const QString &mode, const QString &table)
{
    m_mode = mode;
    m_table = table.trimmed();
    m_values.clear();
    m_conditions.clear();
    m_kept.clear();
    m_allRows = false;
    if (mode == kUpdate)
        m_values.push_back({updateColumn(), zSvr::instance().TsCnvDt()});
}

void tSQL::INS(const QString &sTb)
{
    RstSQL(kInsert, sTb);
}

void tSQL::UDT(const QString &sTb)
{
    RstSQL(kUpdate, sTb);
}

void tSQL::DEL(const QString &sTb)
{
    RstSQL(kDelete, sTb);
}

// The name loses blanks and a table qualifier; the value becomes its text, then the literal of
// its column: numbers bare and without thousands separators, flags 0, 1 or 2, dates in the
// dialect's form (Null when unreadable), and everything else quoted with quotes doubled.
QString tSQL::CnvVl(QString &sFd, const core::Variant &vVL)
{
    const QString special = sFd.left(2).toLower();
    sFd = data::trimBlanks(sFd);
    const qsizetype dot = sFd.indexOf(u'.');
    if (dot >= 0)
        sFd = sFd.mid(dot + 1);
    QString text = vVL.isNull() ? QString() : data::trimBlanks(core::CStr(vVL));
    const QString prefix = data::commonServices().ksPfx(sFd);
    if (data::isNumericPrefix(prefix)) {
        if (text.isEmpty())
            text = QStringLiteral("0");
        text.remove(u',');
    } else if (special == QStringLiteral("sz")) {
        if (text.isEmpty())
            text = QStringLiteral(" ");
    } else if (special == QStringLiteral("st")) {
        text = platform::db::storeLineBreaks(text);
    }
    return literalOf(prefix, text);
}

// A name set again (in any case of letters) keeps its place and takes the new value.
void tSQL::setColumn(Columns &columns, const QString &sFd, const core::Variant &vVL)
{
    QString name = sFd;
    const QString literal = CnvVl(name, vVL);
    for (Column &column : columns) {
        if (sameName(column.name, name)) {
            column.literal = literal;
            return;
        }
    }
    columns.push_back({name, literal});
}

void tSQL::VLU(const QString &sFd, const core::Variant &vVL)
{
    if (m_mode == kDelete || sameName(data::trimBlanks(sFd).section(u'.', -1), updateColumn()))
        return;
    setColumn(m_values, sFd, vVL);
}

void tSQL::VLU_UDT(const core::Variant &vVL)
{
    if (m_mode == kDelete)
        return;
    setColumn(m_values, updateColumn(), vVL);
}

void tSQL::TAG(const QString &sFd, const core::Variant &vVL)
{
    if (sameName(data::trimBlanks(sFd).section(u'.', -1), updateColumn()))
        return;
    setColumn(m_kept, sFd, vVL);
}

void tSQL::WHR(const QString &sFd, const core::Variant &vVL)
{
    setColumn(m_conditions, sFd, vVL);
}

bool tSQL::refusesEveryRow() const
{
    return m_mode != kInsert && m_conditions.empty() && !m_allRows;
}

QString tSQL::QsGtSQL(bool bSV) const
{
    if (m_table.isEmpty() || (m_mode != kDelete && m_values.empty()) || refusesEveryRow())
        return QString();
    QStringList names, literals, sets, conditions;
    if (m_mode != kDelete) {
        for (const Column &column : m_values) {
            if (!bSV && sameName(column.name, updateColumn()))
                continue;
            names.push_back(column.name);
            literals.push_back(column.literal);
            sets.push_back(column.name + QStringLiteral(" = ") + column.literal);
        }
    }
    for (const Column &column : m_conditions)
        conditions.push_back(column.name + QStringLiteral(" = ") + column.literal);
    const QString where =
        conditions.isEmpty() ? QString() : QStringLiteral(" Where ") + conditions.join(QStringLiteral(" And "));
    if (m_mode == kInsert) {
        if (names.isEmpty())
            return QString();
        return QStringLiteral("Insert Into ") + m_table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
               QStringLiteral(") ValueS (") + literals.join(QStringLiteral(", ")) + QStringLiteral(") ");
    }
    if (m_mode == kUpdate) {
        if (sets.isEmpty())
            return QString();
        return QStringLiteral("Update ") + m_table + QStringLiteral(" Set ") + sets.join(QStringLiteral(", ")) + where;
    }
    if (m_mode == kDelete)
        return QStringLiteral("Delete From ") + m_table + where;
    return QString();
}

void tSQL::Execute(bool &bEr, std::int32_t *nEx)
{
    const QString sql = QsGtSQL(true);
    QString reason = refusesEveryRow() ? QStringLiteral("an UPDATE or DELETE without a condition is refused")
                                       : QStringLiteral("there is no statement to run");
    if (!sql.isEmpty()) {
        bool failed = false;
        std::int32_t count = 0;
        zSvr::instance().D_ExeSq(sql, &failed, &count);
        if (nEx)
            *nEx = count;
        if (!failed) {
            if (fnAftExe()) {
                bEr = false;
                return;
            }
            Sys::syMsgBox(QStringLiteral("Err fnAftExe"), nullptr, Sys::sAppTtl);
            reason = QStringLiteral("the rule after the statement failed");
        } else {
            reason = QStringLiteral("the statement failed");
        }
    }
    bEr = true;
    m_reporter.report(QStringLiteral("Execute"), reason, sql);
}

// Deleting a person also deletes the person's contacts, by the number the caller kept.
bool tSQL::fnAftExe()
{
    if (m_table != QStringLiteral("ms個人") || m_mode != kDelete)
        return true;
    bool failed = false;
    zSvr::instance().D_ExeSq(QStringLiteral("Delete From tb連絡先 Where no個人=") + GtTagVl(QStringLiteral("no個人")),
                             &failed);
    return !failed;
}

QString tSQL::GtTagVl(const QString &sFd) const
{
    for (const Column &column : m_kept) {
        if (!sameName(column.name, sFd))
            continue;
        const QChar first = sFd.isEmpty() ? QChar() : sFd.front().toLower();
        return first == u's' || first == u'd' ? QString(column.literal).remove(u'\'') : column.literal;
    }
    return core::CStr(data::nullDefaultOf(sFd));
}

void tSQL::T_DnNo(const QString &sTb, std::int32_t nSu, std::int32_t &nNo, bool &bEr)
{
    const std::shared_ptr<data::Connection> connection = m_connection.lock();
    const std::optional<std::int32_t> first = connection ? connection->callNumberProcedure(sTb, nSu) : std::nullopt;
    if (first)
        nNo = *first;
    bEr = !first || nNo < 1000;
}

void tSQL::UpDateSQL()
{
    ReCrtProc(QStringLiteral("syDnNo"), QsDnNoProc());
}

void tSQL::ReCrtProc(const QString &sProc, const QString &sText)
{
    zSvr::instance().D_ExeSq(QStringLiteral("Drop Proc ") + sProc, nullptr, nullptr, true);
    zSvr::instance().D_ExeSq(sText);
}

// The text existing server databases hold: kept exactly, "@Nno" and the double blank included.
QString tSQL::QsDnNoProc()
{
    QString text = QStringLiteral("/*伝票の自動発番*/|"
                                  "Create Procedure syDnNo|"
                                  "(@sTb varchar(20), @nSu int, @nNo int Output)|"
                                  "As|"
                                  "Set @nNo=0|"
                                  "Select @nNo=no伝票 From ka伝票 Where sk伝票 = @sTb|"
                                  "IF @nNo=0|"
                                  "   Begin|"
                                  "      Insert into ka伝票 (sk伝票, no伝票) Values (@sTb, 1000 + @nSu)|"
                                  "      Set @nNo=1001|"
                                  "   End|"
                                  "Else|"
                                  "   Begin|"
                                  "      Update ka伝票 Set no伝票 =  no伝票 + @nSu Where sk伝票 = @sTb|"
                                  "      Select @nNo = @Nno+1|"
                                  "   End|"
                                  "Return");
    return text.replace(u'|', QStringLiteral("\r\n"));
}
