/*
 * Types the cells of a slip view and tidies the values entered in its code cells. defineCell
 * splits a select-list item into marker and name and fetches its metadata from the shared zClt;
 * addToEntryLists sorts a cell into the comma lists by that marker and entry attribute.
 * normaliseSymbols works on single values and writes them back through the slip logic.
 */
#include "slip/EntryLists.h"

#include "slip/NoEvents.h"
#include "slip/zDnp.h"

#include "data/zClt.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <optional>

namespace slip {

CellDefinition defineCell(const QString &item, const QString &table)
{
    zClt &clt = zClt::instance();
    CellDefinition cell;
    // An empty item gets a null marker and an empty name, and so takes the table branch below.
    cell.marker = item.isEmpty() ? QChar() : item.front();
    cell.name = item.mid(1);
    if (cell.marker == u'-') {
        // A copy is passed, so cell.name stays as it is whatever the call does with its argument.
        QString field = cell.name;
        clt.K_FdLFI(field, cell.caption, &cell.format, &cell.ime);
        cell.entry = QStringLiteral("保護");
    } else if (cell.marker == u'/') {
        // The caption drops the first two characters: "/saTotal" gives the name "saTotal" and the
        // caption "Total".
        cell.caption = cell.name.mid(2);
        cell.format = clt.KsFdFmt(cell.name, &cell.ime);
        cell.entry = QStringLiteral("保護");
    } else {
        QString foreign;
        clt.K_FdALL(table, cell.name, cell.caption, cell.mark, cell.format, &cell.ime, &cell.entry, &foreign);
    }
    return cell;
}

void addToEntryLists(const QString &name, QChar marker, const QString &entry, bool memory, QString &all, QString &input,
                     QString &required)
{
    if (memory)
        return;
    if (marker != u'-' && marker != u'/')
        all += name + u',';
    if (entry == u"保護")
        return;
    input += name + u',';
    // A required cell is also in the input list, but a "bo" cell joins only that one and is not
    // listed as required.
    if (entry == u"必須" && zClt::instance().ksPfx(name) != u"bo")
        required += name + u',';
}

void normaliseSymbols(zDnp &logic, const QString &name, std::int32_t row, const QString &prefix, core::Variant &value,
                      bool holdEvents)
{
    if (!Sys::b記号統一 || (prefix != u"sa" && prefix != u"sk"))
        return;
    core::Variant converted = value;
    zClt::instance().T_TrmSpc(converted);
    // Compared as text, so a value already in normal form is neither written nor announced.
    if (core::CStr(converted) == core::CStr(value))
        return;
    value = converted;
    {
        // The guard ends with this block, so the flag is back to its earlier state before the
        // message opens.
        std::optional<NoEvents> quiet;
        if (holdEvents)
            quiet.emplace(logic.bNEvn);
        logic.setVVal(name, row, converted);
    }
    Sys::syMsgBox(QStringLiteral("ｺｰﾄﾞ･記号は半角･Caps･ｽﾍﾟｰｽは半角1個です"));
}

}  // namespace slip
