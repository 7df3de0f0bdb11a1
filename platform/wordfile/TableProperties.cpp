/*
 * Translates a table row to and from the property modifiers a Word 97-2003 file keeps for it.
 * Writing puts out the cell definition first, then the cells' shading in two forms, then the row
 * height, all as one byte string. Reading goes one modifier at a time and gathers the results in
 * the same TableRow. The definition has to be applied before the shading, because it replaces all
 * the cells, and shading reaches only cells that exist by then.
 */
#include "platform/wordfile/TableProperties.h"

#include "platform/wordfile/BorderCode.h"
#include "platform/wordfile/ByteWriter.h"
#include "platform/wordfile/Colors.h"
#include "platform/wordfile/Sprm.h"

#include <QtEndian>

#include <algorithm>

namespace platform::wordfile {

namespace {

constexpr int CellDescriptionSize = 20;  // TC80
constexpr int ShadingSize = 10;          // SHD: fore, back, pattern

// The exact colours of a row's cells go in three lists of at most 22 cells, as one list's size
// is a byte: each list's sprm and the cell it starts at.
struct ShadingList {
    std::uint16_t sprm;
    int firstCell;
};
constexpr int ShadingListCells = 22;
constexpr ShadingList ShadingLists[] = {{sprm::TDefTableShd, 0}, {sprm::TDefTableShd2nd, 22}, {sprm::TDefTableShd3rd, 44}};

int u8(const QByteArray &bytes, qsizetype at) { return static_cast<unsigned char>(bytes[at]); }
// Neither helper checks the length, so callers compare the offset with the operand's size first.
int u16(const QByteArray &bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }

// tcgrf bits
constexpr int FirstMerged = 0x0001;
constexpr int Merged = 0x0002;
constexpr int VertMerge = 0x0020;
// Counts only together with VertMerge: a first cell carries both bits (0x0060), a continued one
// VertMerge alone (0x0020).
constexpr int VertRestart = 0x0040;
constexpr int VertAlignShift = 7;

int mergeBits(const TableCell &cell)
{
    int bits = 0;
    if (cell.horizontalMerge == Merge::First)
        bits |= FirstMerged;
    else if (cell.horizontalMerge == Merge::Continued)
        bits |= Merged;
    if (cell.verticalMerge == Merge::First)
        bits |= VertMerge | VertRestart;
    else if (cell.verticalMerge == Merge::Continued)
        bits |= VertMerge;
    return bits;
}

// The size byte counts the operand alone, which must therefore stay within 255 bytes; a full list
// of 22 exact colours takes 220.
QByteArray variableSprm(std::uint16_t sprm, const QByteArray &operand)
{
    QByteArray out;
    put<quint16>(out, sprm);
    put<quint8>(out, static_cast<quint8>(operand.size()));
    return out + operand;
}

void readDefinition(TableRow &shape, const QByteArray &op)
{
    // cb (2 bytes, read by the caller's size), itcMac, the cell edges, then a TC80 per cell
    if (op.size() < 3)
        return;
    const int cells = u8(op, 2);
    const qsizetype edges = 3;
    // There is one edge more than cells: with 2 cells the edges fill bytes 3 to 8 and the
    // descriptions start at 9.
    const qsizetype descriptions = edges + 2 * (cells + 1);
    shape.cells.assign(static_cast<std::size_t>(cells), TableCell{});
    for (int c = 0; c < cells; ++c) {
        TableCell &cell = shape.cells[static_cast<std::size_t>(c)];
        if (edges + 2 * (c + 2) <= op.size()) {
            const int left = static_cast<std::int16_t>(u16(op, edges + 2 * c));
            const int right = static_cast<std::int16_t>(u16(op, edges + 2 * (c + 1)));
            cell.width = right - left;
        }
        const qsizetype tc = descriptions + static_cast<qsizetype>(CellDescriptionSize) * c;
        // A cut operand leaves this cell's other properties at their defaults. The loop goes on,
        // as the edges precede all descriptions and later cells may still get a width.
        if (tc + CellDescriptionSize > op.size())
            continue;
        const int bits = u16(op, tc);
        cell.horizontalMerge = bits & FirstMerged ? Merge::First : bits & Merged ? Merge::Continued : Merge::None;
        cell.verticalMerge = !(bits & VertMerge) ? Merge::None : bits & VertRestart ? Merge::First : Merge::Continued;
        // Two bits allow a fourth value, which is read as Top.
        static constexpr VerticalAlignment byValue[] = {VerticalAlignment::Top, VerticalAlignment::Center, VerticalAlignment::Bottom, VerticalAlignment::Top};
        cell.verticalAlignment = byValue[(bits >> VertAlignShift) & 3];
        cell.top = borders::decode80(op, tc + 4);
        cell.left = borders::decode80(op, tc + 8);
        cell.bottom = borders::decode80(op, tc + 12);
        cell.right = borders::decode80(op, tc + 16);
    }
}

}  // namespace

// Expects one width per cell: the count and edges come from widths, the descriptions from
// row.cells.
QByteArray TableProperties::encode(const TableRow &row, const std::vector<int> &widths)
{
    QByteArray operand;
    put<quint8>(operand, static_cast<quint8>(widths.size()));
    int edge = 0;
    put<qint16>(operand, 0);
    for (int width : widths) {
        // Edges are running sums, so widths 1000 and 2000 give 0, 1000 and 3000. The clamp keeps
        // each within the signed 16 bits it is stored in.
        edge = std::clamp(edge + width, -31680, 31680);
        put<qint16>(operand, static_cast<qint16>(edge));
    }
    for (const TableCell &cell : row.cells) {
        put<quint16>(operand, static_cast<quint16>(mergeBits(cell) | (static_cast<int>(cell.verticalAlignment) << VertAlignShift)));
        put<quint16>(operand, 0);
        for (const Border *side : {&cell.top, &cell.left, &cell.bottom, &cell.right})
            operand += borders::encode80(*side);
    }
    QByteArray out;
    put<quint16>(out, sprm::TDefTable);
    // This size takes two bytes, since 63 cells already need 1389, and is one more than the bytes
    // that follow: 48 for the 47 of two cells.
    put<quint16>(out, static_cast<quint16>(operand.size() + 1));
    out += operand;

    // One shaded cell is enough to write the lists for the whole row, as a colour belongs to a
    // cell by position alone and unshaded cells must hold their place.
    if (std::any_of(row.cells.begin(), row.cells.end(), [](const TableCell &c) { return c.shading.has_value(); })) {
        // The palette form for Word 97's readers, the exact colour for later ones.
        QByteArray palette;
        for (const TableCell &cell : row.cells) {
            const int ico = cell.shading ? colors::nearestPaletteIndex(*cell.shading) : 0;
            put<quint16>(palette, static_cast<quint16>(ico << 5));  // back colour, clear pattern
        }
        out += variableSprm(sprm::TDefTableShd80, palette);
        const int cells = static_cast<int>(row.cells.size());
        for (const ShadingList &list : ShadingLists) {
            QByteArray exact;
            // A row of 30 cells fills the first list with 22, puts 8 in the second and leaves the
            // third empty, so unwritten.
            for (int c = list.firstCell; c < std::min(cells, list.firstCell + ShadingListCells); ++c) {
                const TableCell &cell = row.cells[static_cast<std::size_t>(c)];
                put<quint32>(exact, 0xFF000000);
                put<quint32>(exact, cell.shading ? colors::colorRef(*cell.shading) : 0xFF000000);
                put<quint16>(exact, 0);
            }
            if (!exact.isEmpty())
                out += variableSprm(list.sprm, exact);
        }
    }
    if (row.height != 0) {
        put<quint16>(out, sprm::TDyaRowHeight);
        put<qint16>(out, static_cast<qint16>(std::clamp(row.height, -31680, 31680)));
    }
    return out;
}

// The operand still has its size in front: two bytes for the definition, one for shading, none for
// the fixed-size height. Returns true for a modifier handled here, even if its operand is too
// short to use, and false for others.
bool TableProperties::apply(TableRow &shape, std::uint16_t id, const QByteArray &op)
{
    switch (id) {
    case sprm::TDefTable: readDefinition(shape, op); return true;
    case sprm::TDyaRowHeight:
        if (op.size() >= 2)
            shape.height = static_cast<std::int16_t>(u16(op, 0));
        return true;
    case sprm::TDefTableShd80:
        // Read only when the exact form is absent, which comes after it and overrides it.
        for (qsizetype c = 0; 1 + 2 * (c + 1) <= op.size() && c < static_cast<qsizetype>(shape.cells.size()); ++c) {
            const int shd = u16(op, 1 + 2 * c);
            // Pattern 1 shows the fore colour (bits 0 to 4), others the back (bits 5 to 9): 0x0406
            // and 0x00C0 both give palette index 6.
            shape.cells[static_cast<std::size_t>(c)].shading = colors::fromPalette((shd >> 10) == 1 ? (shd & 0x1F) : ((shd >> 5) & 0x1F));
        }
        return true;
    default:
        for (const ShadingList &list : ShadingLists) {
            if (id != list.sprm)
                continue;
            // Signed, as a row may end before the list starts: 10 cells against a start of 22 give
            // -12 and the loop does not run.
            const qsizetype cells = static_cast<qsizetype>(shape.cells.size()) - list.firstCell;
            for (qsizetype c = 0; 1 + ShadingSize * (c + 1) <= op.size() && c < cells; ++c) {
                const qsizetype at = 1 + ShadingSize * c;
                const int pattern = u16(op, at + 8);
                const std::uint32_t value = qFromLittleEndian<quint32>(op.constData() + at + (pattern == 1 ? 0 : 4));
                shape.cells[static_cast<std::size_t>(list.firstCell + c)].shading = colors::fromColorRef(value);
            }
            return true;
        }
        return false;
    }
}

}  // namespace platform::wordfile
