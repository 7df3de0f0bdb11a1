// The definition: cOn with its parsers, the grid's fixed part (cOnSpr) and the header counts.
#include "search/zPvt.h"

#include "search/PivotPeriods.h"

#include "data/zClt.h"

#include "platform/spread/SpreadGrid.h"

#include "core/Convert.h"
#include "core/Messages.h"

#include <cmath>

namespace search {

namespace spread = platform::spread;

namespace {

const QString kInvalidCalc = QStringLiteral("計算指定ｴﾗｰ 指定は無効です");

// nearbyint follows the current rounding mode, by default halves to even, so "2.5" gives 2 and
// "3.5" gives 4.
std::int32_t rounded(const QString &text) { return std::int32_t(std::nearbyint(core::Val(text))); }

// An alias is written " As name"; the word alone would also match inside names ("saKasa").
qsizetype aliasAt(const QString &item, bool last)
{
    // The literal is four characters long with its blanks, which is why GtFdNm skips as + 4 to
    // reach the name.
    static const QString as = QStringLiteral(" As ");
    return last ? item.lastIndexOf(as, -1, Qt::CaseInsensitive) : item.indexOf(as, 0, Qt::CaseInsensitive);
}

// The field name of a select item: its alias, else the text inside its parentheses, without a
// table qualifier and anything after a ",".
QString GtFdNm(const QString &item)
{
    // Traced: "Sum(t.Qty) As Total" gives "Total" from the alias. "Left(t.Code,4)" has none, so
    // the parentheses give "t.Code,4", the qualifier goes to leave "Code,4", and the comma cut
    // leaves "Code".
    QString name;
    if (const qsizetype as = aliasAt(item, true); as >= 0) {
        name = item.mid(as + 4);
    } else if (const qsizetype open = item.indexOf(u'('); open >= 0) {
        const qsizetype close = item.indexOf(u')', open + 1);
        // Without a closing parenthesis the length is -1, which makes mid() take the rest of the
        // item.
        name = item.mid(open + 1, close < 0 ? -1 : close - open - 1);
    } else {
        name = item;
    }
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name = name.mid(dot + 1);
    if (const qsizetype comma = name.indexOf(u','); comma >= 0)
        name = name.left(comma);
    return name.trimmed();
}

// Gives the bare expression of a value item, so that cDat can put it into the grand total
// statement and additive() can test how it begins.
QString GtVlExp(const QString &item)
{
    // A cast has its own " As " before the type. Cutting at the first one would split the
    // expression, so such an item is kept whole, alias included.
    if (item.contains(QStringLiteral("cast("), Qt::CaseInsensitive))
        return item;
    if (const qsizetype as = aliasAt(item, false); as >= 0)
        return item.left(as).trimmed();
    return item;
}

QString labelOf(QString field)
{
    QString label;
    zClt::instance().K_FdLFI(field, label);
    return label;
}

}  // namespace

zPvt::zPvt() = default;

zPvt::~zPvt() = default;

// Reads one definition in a fixed order: the calculation, the statement's parts, the two axis
// texts, the select items and last the checks. The select list carries the layout: item 1 is the Y
// key, item 2 the X key and the items after them the values. In a Y-M table item 2 is already the
// value. cOnSpr and cDat use the header counts and queries set here, so this has to run before
// them.
void zPvt::cOn(const QString &sSQIn, const QString &sQY, const QString &sLbs, const QString &sClc,
               const QString &sT_Y, const QString &sT_X)
{
    zClt &clt = zClt::instance();
    if (!sClc.isEmpty()) {
        // The first character is the calculation, the second is skipped and the rest is a number
        // format. "1:##.0%" gives iClc 1 and "##.0%"; the percent sign sets bPct and is cut, and
        // "##.0" leaves 4 - 2 - 1 = 1 decimal.
        iClc = std::int16_t(std::nearbyint(core::Val(sClc.left(1))));
        if (iClc < 5) {
            QString format = sClc.mid(2);
            if (format.endsWith(u'%')) {
                format.chop(1);
                bPct = true;
            }
            if (const qsizetype dot = format.indexOf(u'.'); dot >= 0)
                iDec = std::int16_t(format.size() - dot - 1);
        } else {
            Sys::syMsgBox(kInvalidCalc);
            iClc = 0;
        }
    }

    sSQ = sSQIn;
    // The parts are cut out before the double blanks are replaced, so sSqWhr and sSqFrm keep the
    // blanks of the text as it came in.
    SpltSql();
    sSQ.replace(QStringLiteral("  "), QStringLiteral(" "));

    const bool ymTable = sT_Y.startsWith(u"Y-M") || sT_X.startsWith(u"Y-M");
    if (!ymTable) {
        PrsAxis(sT_Y, Y);
        // The period members are one set shared by both axes. bYmn_Y tells which axis they belong
        // to, and cDat and cSpr choose the key item and the direction by it.
        bYmn_Y = Y.sKnd == u"YMN";
        PrsAxis(sT_X, X);
        if (X.sKnd == u"YMN")
            bYmn_Y = false;
        // Parsing the X text has just overwritten the period members of Y, so X falls back to all
        // keys and the Y values are put back.
        if (Y.sKnd == u"YMN" && X.sKnd == u"YMN") {
            Sys::syMsgBox(QStringLiteral("計算指定ｴﾗｰ XY両軸に推移指定は無効です"));
            X.sKnd = QStringLiteral("ALL");
            // The Y axis keeps its period: read it again over what the X text left.
            const PivotPeriod period = PrsYmn(sT_Y.trimmed());
            iYmn = period.unit;
            sYmnFr = period.from;
            sYmnSt = period.start;
            sYmnTo = period.end;
            nYmnCnt = period.shown;
            bYmn_Y = true;
        }
        // With a comma the two captions of a value pair are given in full. Without one the text is
        // the second caption, and the first is an arrow caption for the share calculations 3 and
        // 4, else empty.
        if (!sLbs.isEmpty()) {
            if (const qsizetype comma = sLbs.indexOf(u','); comma >= 0) {
                sLb1 = sLbs.left(comma);
                sLb2 = sLbs.mid(comma + 1);
            } else {
                sLb1 = iClc == 3 ? QStringLiteral("ｼｪｱ →") : iClc == 4 ? QStringLiteral("ｼｪｱ ↓") : QString();
                sLb2 = sLbs;
            }
        }
    } else {
        // Takes the list of years behind the colon without a trailing comma: "Y-M: 2019,2020,"
        // leaves "2019,2020".
        QString years = sT_Y.mid(sT_Y.indexOf(u':') + 1).trimmed();
        if (years.endsWith(u','))
            years.chop(1);
        Y.sKys = years;
        Y.sKnd = X.sKnd = QStringLiteral("Y-M");
    }

    iVl_S = 0;
    Y.iHd = 1;
    X.iHd = 1;
    QStringList items;
    clt.T_SlcFds(sSQ, items);
    for (int i = 0; i < items.size(); ++i) {
        const QString &item = items[i];
        // A Y-M table has no X key item: the second item is its single value. The X name members
        // are cleared because they may still hold those of an earlier definition, and later items
        // are not looked at.
        if (ymTable && i == 1) {
            iVl_S = 1;
            X.sNmSq.clear();
            X.sNmIn.clear();
            X.sNmAll.clear();
            X.sKyFd.clear();
            X.sNmFd.clear();
            sVl1 = GtVlExp(item);
            sVl2.clear();
            break;
        }
        if (i >= 2) {
            // Counts the value items. A third one would overwrite sVl2, but it also makes the
            // count 3, which the check below refuses.
            ++iVl_S;
            (iVl_S == 1 ? sVl1 : sVl2) = GtVlExp(item);
            continue;
        }
        const QString field = GtFdNm(item);
        const QString prefix = clt.ksPfx(field);
        // A name query given by the caller replaces the lookup in dbTable. The name list and whole
        // table statements stay empty, so cDat reads these names key by key through names().
        if (i == 0 && !sQY.isEmpty()) {
            Y.sNmSq = sQY;
            Y.sNmIn.clear();
            Y.sNmAll.clear();
            Y.sKyFd = item;
            Y.sKyLb = labelOf(field);
            SetNmFds();
            continue;
        }
        core::Variant table, nameField, copied;
        // The dbTable row of the key field says which table holds its names, which field is the
        // name and which fields are copied. Without both table and name the statements stay empty
        // and the axis has no name column or row.
        QString metadata = QStringLiteral("Select sTbl, sName, sFlds From dbTable Where sKey='?'");
        clt.T_CnvSq(metadata, {core::Variant(field)});
        clt.R_PAry(metadata, table, nameField, copied);
        QString nameQuery, nameList, nameAll;
        const QString tableText = core::CStr(table), nameText = core::CStr(nameField);
        if (!tableText.isEmpty() && !nameText.isEmpty()) {
            // The key's place stays a placeholder that each run fills safely with the key.
            nameQuery = QStringLiteral("Select ") + nameText + QStringLiteral(" From ") + tableText +
                        QStringLiteral(" Where ") + field + QStringLiteral(" = ") +
                        (prefix.startsWith(u's') ? QStringLiteral("'?'") : QStringLiteral("?"));
            nameAll = QStringLiteral("Select ") + field + QStringLiteral(", ") + nameText + QStringLiteral(" From ") +
                      tableText;
            // Ends in "In " on purpose: namesOf() appends the parenthesised list of placeholders
            // for the keys of one read.
            nameList = nameAll + QStringLiteral(" Where ") + field + QStringLiteral(" In ");
            // A name field found among the copied fields can be read from the local database. The
            // "CL:" mark says so, and names() and namesOf() cut these three characters off before
            // they run the statement.
            if (clt.TbExWd(core::CStr(copied), nameText)) {
                nameQuery.prepend(QStringLiteral("CL:"));
                nameList.prepend(QStringLiteral("CL:"));
                nameAll.prepend(QStringLiteral("CL:"));
            }
        }
        if (i == 1) {
            X.sNmSq = nameQuery;
            X.sNmIn = nameList;
            X.sNmAll = nameAll;
            X.sKyFd = item;
            X.sNmFd = nameText;
            if (!nameQuery.isEmpty())
                X.iHd = 2;
        } else {
            Y.sKyFd = item;
            Y.sKyLb = labelOf(field);
            if (!nameText.isEmpty()) {
                Y.sNmSq = nameQuery;
                Y.sNmIn = nameList;
                Y.sNmAll = nameAll;
                Y.sNmFd = nameText;
                Y.sNmLb = labelOf(nameText);
                if (!nameQuery.isEmpty())
                    Y.iHd = 2;
            }
        }
    }

    // Decides whether an axis gets a bucket for the remaining keys: a top or last selection with a
    // count, or a key list that names the bucket. "A,B,その他" becomes "A,B" with bOth set. This has
    // to come before FmtKyLst, which would otherwise treat the word as a key.
    for (PivotAxis *axis : {&Y, &X}) {
        if ((axis->sKnd == u"TOP" || axis->sKnd == u"LST") && axis->nCnt >= 1)
            axis->bOth = true;
        if (axis->sKnd == u"RKY" && axis->sKys.contains(u",その他")) {
            axis->sKys.remove(QStringLiteral(",その他"));
            axis->bOth = true;
        }
    }
    if (!ymTable) {
        if (!Y.sKys.isEmpty() && Y.sKnd == u"RKY")
            Y.sKys = FmtKyLst(Y.sKys, Y.sKyFd);
        if (!X.sKys.isEmpty() && X.sKnd == u"RKY")
            X.sKys = FmtKyLst(X.sKys, X.sKyFd);
    }
    // Two values per column group need the second header row for their own captions, so the names
    // of the X keys are given up and X keeps one header entry.
    if (!X.sNmSq.isEmpty() && iVl_S == 2) {
        X.sNmSq.clear();
        X.sNmIn.clear();
        X.sNmAll.clear();
        X.iHd = 1;
    }

    // Definitions the engine cannot run are refused here, and every run then fails.
    bDefOk = ymTable ? iVl_S == 1 : (iVl_S == 1 || iVl_S == 2) && !(Y.sKnd == u"LNK" && X.sKnd == u"LNK");
    // A Y-M table needs exactly one value, other tables one or two, and both axes cannot be linked
    // at once. The return leaves bDefOk false, on which cDat gives up before any query.
    if (!bDefOk) {
        Sys::syMsgBox(kInvalidCalc);
        return;
    }
    if (ymTable) {
        sSQ = clt.QsGpOd(sSQ, false);
        return;
    }
    // A linked axis gets its positions from band conditions and not from a key in the result. With
    // its item removed, the other axis's key is field 0 and the values start at field 1, as cDat
    // reads them. It is removed before QsGpOd works on the select list.
    if (Y.sKnd == u"LNK")
        RmvSlcFd(1);
    else if (X.sKnd == u"LNK")
        RmvSlcFd(2);
    sSQ = clt.QsGpOd(sSQ, true);
}

// The first three letters choose the kind, and a text with no known kind is taken whole as a list
// of keys (RKY). TOP, LST and YMN fill nCnt; LNK fills sKys and nLnk.
void zPvt::PrsAxis(const QString &textIn, PivotAxis &axis)
{
    QString text = textIn;
    axis.sKnd = text.left(3).toUpper();
    axis.nCnt = 0;
    axis.sKys.clear();
    axis.bFix = false;
    if (axis.sKnd == u"TOP" || axis.sKnd == u"LST") {
        // A closing F is a flag and is cut before the number is read: "TOP 10F" gives bFix and
        // then "TOP 10" with nCnt 10. Without a blank nCnt stays 0, and cOn then makes no bucket.
        if (text.right(1).toUpper() == u"F") {
            text.chop(1);
            text = text.trimmed();
            axis.bFix = true;
        }
        if (const qsizetype blank = text.indexOf(u' '); blank >= 0)
            axis.nCnt = rounded(text.mid(blank + 1));
    } else if (axis.sKnd == u"ALL") {
    } else if (axis.sKnd == u"YMN") {
        const PivotPeriod period = PrsYmn(text);
        axis.nCnt = period.count;
        iYmn = period.unit;
        // An invalid period turns the axis into one with all keys. The period texts are assigned
        // after this test, so they are left as they were.
        if (!period.valid()) {
            Sys::syMsgBox(QStringLiteral("期間指定が無効です"));
            axis.sKnd = QStringLiteral("ALL");
            return;
        }
        sYmnFr = period.from;
        sYmnSt = period.start;
        sYmnTo = period.end;
        nYmnCnt = period.shown;
    } else if (axis.sKnd == u"LNK") {
        // "LNK name@3" gives sKys "name" and nLnk 3; without "@" nLnk is 1. cOnSpr shows a factor
        // above 1 under the key caption.
        axis.sKys = text.mid(3).trimmed();
        if (const qsizetype at = axis.sKys.indexOf(u'@'); at >= 0) {
            nLnk = rounded(axis.sKys.mid(at + 1));
            axis.sKys = axis.sKys.left(at).trimmed();
        } else {
            nLnk = 1;
        }
    } else {
        axis.sKnd = QStringLiteral("RKY");
        axis.sKys = text;
    }
}

// Keeps the condition and the source of the statement for the grand total and leaves sSQ itself
// alone. Cutting goes from the back: "Select a From t Where x=1 Group By a" loses its grouping,
// then yields "Where x=1", then "From t".
void zPvt::SpltSql()
{
    QString text = sSQ;
    for (const QString &word : {QStringLiteral("Group"), QStringLiteral("Order")}) {
        if (const qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0)
            text = text.left(at);
    }
    sSqWhr.clear();
    if (const qsizetype at = text.indexOf(QStringLiteral("Where"), 0, Qt::CaseInsensitive); at >= 0) {
        sSqWhr = text.mid(at).trimmed();
        text = text.left(at);
    }
    sSqFrm.clear();
    if (const qsizetype at = text.indexOf(QStringLiteral("From"), 0, Qt::CaseInsensitive); at >= 0)
        sSqFrm = text.mid(at).trimmed();
}

// Keys of a text key item are quoted with their apostrophes doubled: the list goes into SQL.
QString zPvt::FmtKyLst(const QString &list, const QString &keyItem)
{
    zClt &clt = zClt::instance();
    QString text = list;
    text.remove(u' ');
    clt.T_DelRwd(text);
    // Keys of a field without a text prefix go into the statement unquoted.
    if (!clt.ksPfx(GtFdNm(keyItem)).startsWith(u's'))
        return text;
    QStringList quoted;
    for (QString key : text.split(u',')) {
        // A key that comes in already quoted is unwrapped first, so its apostrophes are not
        // doubled twice: 'a''b' becomes a'b and is written as 'a''b' again.
        if (key.size() >= 2 && key.startsWith(u'\'') && key.endsWith(u'\''))
            key = key.mid(1, key.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        quoted << u'\'' + QString(key).replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    return quoted.join(u',');
}

// Takes the name fields from the caller's own query: two select items give two name columns and,
// with the key, a Y.iHd of 3. A field without a label gets a blank, which keeps labels and fields
// in step.
void zPvt::SetNmFds()
{
    Y.sNmFd.clear();
    Y.sNmLb.clear();
    QStringList items;
    zClt::instance().T_SlcFds(Y.sNmSq.startsWith(u"CL:") ? Y.sNmSq.mid(3) : Y.sNmSq, items);
    QStringList labels;
    for (const QString &item : items) {
        const QString label = labelOf(GtFdNm(item));
        labels << (label.isEmpty() ? QStringLiteral(" ") : label);
    }
    Y.sNmFd = items.join(u',');
    Y.sNmLb = labels.join(u',');
    Y.iHd = std::int16_t(items.size() + 1);
}

// n counts from 1, and a number outside the list removes nothing. The statement is put together
// again from the remaining items and the text from "From" on.
void zPvt::RmvSlcFd(int n)
{
    QStringList items;
    zClt::instance().T_SlcFds(sSQ, items);
    if (n >= 1 && n <= items.size())
        items.removeAt(n - 1);
    const qsizetype from = sSQ.indexOf(QStringLiteral("From"), 0, Qt::CaseInsensitive);
    sSQ = QStringLiteral("Select ") + items.join(u',') + u' ' + (from >= 0 ? sSQ.mid(from) : QString());
}

// Prepares the fixed part of the grid and forgets any earlier sort. A null grid is accepted and
// leaves the object without one; cSpr, cSrt and the width methods then do nothing.
void zPvt::cOnSpr(spread::SpreadGrid *grid, bool map)
{
    bMp = map;
    xSp = grid;
    nSrtCL = 0;
    iSrtOd = 0;
    if (!xSp)
        return;
    xSp->setFrozenCols(Y.iHd);
    // One header row is enough only for one X header entry with one value (1 + 1 = 2). Key names
    // or a pair of values need the second row.
    const bool twoRows = X.iHd + iVl_S != 2;
    xSp->setColHeaderRows(twoRows ? 2 : 1);
    if (!twoRows) {
        xSp->setRowHeight(spread::kHeader, 20);
    } else if (iVl_S == 1) {
        xSp->setRowHeight(spread::kHeader, 11);
        xSp->setRowHeight(spread::kHeader + 1, 19);
    } else {
        xSp->setRowHeight(spread::kHeader, 12);
        xSp->setRowHeight(spread::kHeader + 1, 14);
    }
    // Starts with the key columns and a single value column. cSpr inserts the further columns when
    // the result is wider.
    xSp->setMaxCols(Y.iHd + 1);
    xSp->setMaxRows(0);
    xSp->setCellType({1, spread::kAll, Y.iHd, spread::kAll}, spread::CellType::StaticText);
    xSp->setColWidth(1, 8);
    const int headerRows = xSp->colHeaderRows();
    if (Y.iHd == 1) {
        QString caption = Y.sKyLb;
        if (nLnk > 1)
            caption += QStringLiteral("\n( *") + QString::number(nLnk) + u')';
        StHdCll(1, 1, headerRows, caption);
    } else {
        xSp->setColWidth(2, 15);
        const QStringList labels = Y.sNmLb.split(u',');
        // When the key and its first name share a caption, it spans columns 1 and 2. Otherwise
        // both get their own, and further name fields follow from column 3 on.
        const QString common = zClt::instance().TsColSpn(Y.sKyFd, Y.sNmFd.split(u',').value(0));
        if (!common.isEmpty()) {
            StHdCll(1, 2, headerRows, common);
        } else {
            StHdCll(1, 1, headerRows, Y.sKyLb);
            StHdCll(2, 1, headerRows, labels.value(0));
        }
        for (int k = 1; k < labels.size(); ++k)
            StHdCll(2 + k, 1, headerRows, labels[k]);
    }
    spread::CellStyle look;
    look.back = 15791600;
    xSp->setStyle({1, spread::kAll, Y.iHd, spread::kAll}, look);
}

void zPvt::StHdCll(int col, int cols, int rows, const QString &caption)
{
    if (cols > 1 || rows > 1)
        xSp->addSpan(col, spread::kHeader, cols, rows);
    xSp->setHeaderText(col, spread::kHeader, caption);
}

void zPvt::GetHdCnt(std::int16_t &iHd_X, std::int16_t &iHd_Y, std::int16_t &iVl_SOut) const
{
    iHd_X = X.iHd;
    iHd_Y = Y.iHd;
    iVl_SOut = iVl_S;
}

}  // namespace search
