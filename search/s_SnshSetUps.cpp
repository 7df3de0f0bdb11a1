// The pick list's set-ups: a table of the field metadata, any statement, a fixed list, and the
// operators of a condition. Each fills the hidden window (or settles the answer) for Act.
#include "search/s_Snsh.h"

#include "search/FieldPairs.h"
#include "search/LookupGeometry.h"

#include "data/AppHooks.h"
#include "data/zClt.h"
#include "data/zSvr.h"
#include "shell/Layout.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"
#include "core/TextCompare.h"

#include <QSet>

namespace search {

using platform::spread::Block;
using platform::spread::CellStyle;
using platform::spread::HAlign;
using platform::spread::OperationMode;

namespace {

const QString kLocalPrefix = QStringLiteral("CL:");
const QString kOperatorKey = QStringLiteral("記号");

// The name a select item gives its column: after "As", else after the table qualifier.
QString outputName(const QString &item)
{
    const qsizetype as = item.indexOf(QStringLiteral("as"), 0, Qt::CaseInsensitive);
    if (as >= 0)
        return item.mid(as + 3).trimmed();
    const qsizetype dot = item.indexOf(u'.');
    return dot >= 0 ? item.mid(dot + 1) : item;
}

// Whether a cell's value reads as the entry; Null never does, and a number is never empty.
bool readsAs(const core::Variant &value, const QString &entry)
{
    if (value.type() == core::Variant::Type::String)
        return value.stringValue() == entry;
    return !value.isNull() && !entry.isEmpty() && core::CStr(value) == entry;
}

HAlign alignmentOf(const QString &code)
{
    if (code == u"C")
        return HAlign::Center;
    if (code == u"R")
        return HAlign::Right;
    return HAlign::Left;
}

}  // namespace

void s_Snsh::bindGrid(OperationMode mode)
{
    // Emptied first: binding lays the grid out again, which costs with the last list's rows.
    vSnsh->setMaxRows(0);
    vSnsh->setMaxCols(0);
    m_spr.cOn(vSnsh, 0);
    // The sizing scales the row headers with the columns; each list starts from their own width.
    vSnsh->setColWidth(0, m_rowHeaderWidth);
    vSnsh->setOperationMode(mode);
    vSnsh->clearSelection();
    vSnsh->clearSpans();
}

void s_Snsh::newAnswer(int columns)
{
    nCols = columns;
    vAnsAry = data::Array2D(columns, 2);
}

std::int16_t s_Snsh::iDtSet(const QString &sTb, const QString &sKyFd, const QString &sEn, bool bMs, bool multiple)
{
    zClt &clt = zClt::instance();
    QString key, fields;
    clt.Q_LcKyFd(sTb, key, fields);
    if (key.isEmpty()) {
        Sys::syMsgBox(QStringLiteral("Error iDtSet"));
        return 2;
    }
    QString sql = QStringLiteral(" Select ") + fields + QStringLiteral(" From ") + sTb;
    // Dates in the local dialect's text form; no row cap, which would hide the key column
    // from the automatic answer (the local read has its own).
    bool day = true;
    clt.Q_SqFmt(sql, false, day, true);
    // The entry reaches the statement only as the key column's literal.
    QString entry = sEn;
    sql += clt.QsEntWhr(key, entry, 1, true) + QStringLiteral(" Order by ") + key;
    return iSQSet(kLocalPrefix + sql, sKyFd, sEn, bMs, multiple);
}

std::int16_t s_Snsh::iSQSet(const QString &sQ, const QString &sKyFd, const QString &sEn, bool bMs, bool multiple)
{
    zClt &clt = zClt::instance();
    bMlt = multiple;
    QString sql = sQ.trimmed();
    clt.Q_ChkSrt(sql, false);

    data::FieldRowArray rows;
    std::int32_t count = 0;
    QString names;
    if (sql.left(3).compare(kLocalPrefix, Qt::CaseInsensitive) == 0) {
        sql = sql.mid(3);
        clt.R_Ary(sql, rows, count, false, false, &names);
    } else {
        zSvr::instance().R_Ary(sql, rows, count, false, false, &names);
    }
    if (count <= 0)
        return 2;

    sFdLst = names.remove(u' ');
    m_widthKey = sFdLst;
    const QStringList columns = sFdLst.split(u',');
    newAnswer(int(columns.size()));

    int keyColumn = -1;
    if (!sKyFd.isEmpty()) {
        QStringList items;
        clt.T_SlcFds(sql, items);
        for (int i = 0; i < items.size(); ++i) {
            if (outputName(items.at(i)) == sKyFd) {
                keyColumn = i;
                break;
            }
        }
    }

    if (!bMs && !sEn.isEmpty() && sEn != u"0" && keyColumn >= 0 && keyColumn < nCols && count == 1 &&
        !rows(keyColumn, 0).isNull() && core::CStr(rows(keyColumn, 0)) == sEn) {
        for (int col = 0; col < nCols; ++col) {
            vAnsAry(col, 0) = columns.at(col);
            vAnsAry(col, 1) = rows(col, 0);
        }
        return 0;
    }

    grids::zSpr::NoEvents quiet(m_spr);
    platform::spread::RedrawOff still(*vSnsh);
    bindGrid(bMlt ? OperationMode::ExtendedSelect : OperationMode::SingleSelect);
    // Columns and their looks before the rows: each new row then comes with its cells, and a
    // column's look is set once instead of on every row.
    vSnsh->setMaxCols(nCols);
    for (int col = 1; col <= nCols; ++col)
        vSnsh->setHeaderText(col, 0, QString());

    // No entry attribute: the columns are neither required nor locked.
    QString attribute = QStringLiteral("True");
    for (int col = 1; col <= nCols; ++col) {
        QString name = columns.at(col - 1);
        vAnsAry(col - 1, 0) = name;
        QString label, format;
        clt.K_FdLFI(name, label, &format);
        if (label.isEmpty())
            label = columns.at(col - 1);
        m_spr.StClTYp(col, label, columns.at(col - 1), format, attribute, 0);
    }
    setHeaderSpans(columns);
    vSnsh->setMaxRows(count);

    int preselected = 0;
    for (int row = 1; row <= count; ++row) {
        for (int col = 1; col <= nCols; ++col) {
            const core::Variant &value = rows(col - 1, row - 1);
            vSnsh->setValue(col, row, value);
            if (preselected == 0 && readsAs(value, sEn))
                preselected = row;
        }
    }
    fnSetPos(0);
    if (preselected > 0)
        vSnsh->setActiveCell(1, preselected);
    return 1;
}

QString s_Snsh::spanCaption(const QString &first, const QString &second) const
{
    const QString pair = first + u'>' + second;
    if (Sys::sFdRel.contains(pair + u':')) {
        ::Usr::HookArguments arguments{core::Variant(pair), core::Variant(QString())};
        ::Usr::usHook(QStringLiteral("GtHdSpn"), arguments);
        const QString caption = core::CStr(arguments.at(1));
        if (!caption.isEmpty())
            return caption;
        return zClt::instance().TsBtwn(Sys::sFdRel, pair + u':', QStringLiteral("/"));
    }
    if (Sys::bPfx && isPrefixPair(first, second))
        return first.mid(2);
    return QString();
}

// A related pair shares one caption over both columns; a column joined once is not joined again.
void s_Snsh::setHeaderSpans(const QStringList &names)
{
    for (int col = 1; col <= nCols - 1;) {
        const QString caption = spanCaption(names.at(col - 1), names.at(col));
        if (caption.isEmpty()) {
            ++col;
            continue;
        }
        m_spr.HdClSpn(names.at(col - 1) + QStringLiteral(",2,") + caption);
        col += 2;
    }
}

std::int16_t s_Snsh::iRkSet(const QString &sQ, const QString &sEn)
{
    zClt &clt = zClt::instance();
    bMlt = false;
    newAnswer(1);
    QString rest = sQ;
    const QString field = clt.TsLwd(rest, QStringLiteral("⇒"), 1);
    sFdLst = field;
    m_widthKey = field;
    vAnsAry(0, 0) = field;
    const QStringList items = rest.split(u',');
    const bool described = rest.contains(u';');

    // A code the entry names answers at once; the grid keeps the list it showed.
    if (described && !sEn.isEmpty()) {
        for (const QString &item : items) {
            if (item.section(u';', 0, 0) == sEn) {
                vAnsAry(0, 1) = sEn;
                return 0;
            }
        }
    }

    grids::zSpr::NoEvents quiet(m_spr);
    platform::spread::RedrawOff still(*vSnsh);
    bindGrid(OperationMode::SingleSelect);
    vSnsh->setMaxCols(0);
    vSnsh->setMaxRows(int(items.size()));
    vSnsh->setMaxCols(described ? 2 : 1);
    CellStyle aligned;
    aligned.hAlign = alignmentOf(clt.KsFdAln(field));
    vSnsh->setStyle(Block(), aligned);

    qsizetype longestCode = 0, longestText = 0;
    for (int row = 1; row <= items.size(); ++row) {
        const QString &item = items.at(row - 1);
        if (!described) {
            vSnsh->setText(1, row, item);
            longestCode = std::max(longestCode, item.size());
            continue;
        }
        const qsizetype split = item.indexOf(u';');
        const QString code = split < 0 ? item : item.left(split);
        const QString text = split < 0 ? QString() : item.mid(split + 1);
        vSnsh->setText(1, row, code);
        vSnsh->setText(2, row, text);
        longestCode = std::max(longestCode, code.size());
        longestText = std::max(longestText, text.size());
    }
    vSnsh->setColWidth(1, 2.0 * double(longestCode));
    vSnsh->setHeaderText(1, 0, field.mid(2));
    if (described) {
        vSnsh->setColWidth(2, geometry::roundHalfEven(1.6 * double(longestText)));
        vSnsh->setHeaderText(2, 0, QStringLiteral("説明"));
    }
    fnSetPos(0);
    return 1;
}

void s_Snsh::JkSet(const QString &sWd, std::int32_t nY, std::int32_t nX, std::int32_t nRh, data::Array2D &vAnsK,
                   std::int16_t &iOk)
{
    Sys::syEvent(5);
    bMlt = false;
    newAnswer(1);
    // The operators keep widths of their own, never those of the list shown before them.
    m_widthKey = kOperatorKey;
    const QStringList items = sWd.split(u'|');
    {
        grids::zSpr::NoEvents quiet(m_spr);
        platform::spread::RedrawOff still(*vSnsh);
        bindGrid(OperationMode::SingleSelect);
        vSnsh->setMaxCols(0);
        vSnsh->setMaxRows(int(items.size()));
        vSnsh->setMaxCols(2);
        vSnsh->setColWidth(1, 3);
        vSnsh->setColWidth(2, 7);
        CellStyle centred;
        centred.hAlign = HAlign::Center;
        vSnsh->setStyle({1, platform::spread::kAll, 1, platform::spread::kAll}, centred);
        CellStyle left;
        left.hAlign = HAlign::Left;
        vSnsh->setStyle({2, platform::spread::kAll, 2, platform::spread::kAll}, left);
        for (int row = 1; row <= items.size(); ++row) {
            QString op, text;
            zClt::instance().T_SpltWd(items.at(row - 1), QStringLiteral(" "), op, text);
            vSnsh->setText(1, row, op);
            vSnsh->setText(2, row, text);
        }
    }
    fnSetPos(0);
    showAndAnswer(nY, nX, nRh, false, vAnsK, iOk);
}

}  // namespace search
