/*
 * Turns a document into indented plain text that can be read and compared by eye. The sections
 * come first, then the body's blocks in order; paragraphs and tables write to one shared stream,
 * and a table calls itself for tables nested in its cells. Headers, footers, frames and the
 * contents of pictures are not printed, so documents that differ only there give the same text.
 */
#include "ModelPrinter.h"

#include <sstream>

namespace platform::wordfile {

namespace {

// Control characters are written as codes, a line feed as \x0a, so a run always stays on one line
// of the output.
std::string text(const QString &s)
{
    QString out;
    for (QChar c : s)
        out += c.unicode() < 0x20 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0')) : QString(c);
    return out.toStdString();
}

void paragraph(std::ostream &os, const Paragraph &p)
{
    os << "  P[" << describe(p.format) << "] mark{" << describe(p.markFormat) << "}\n";
    for (const Inline &piece : p.content) {
        // What is neither a run nor a field is printed as a picture, so a new kind of inline would
        // appear under that name until it gets its own branch.
        if (const auto *run = std::get_if<Run>(&piece))
            os << "    run \"" << text(run->text) << "\" {" << describe(run->format) << "}\n";
        else if (const auto *field = std::get_if<Field>(&piece)) {
            os << "    field \"" << text(field->instruction) << "\"\n";
            for (const Run &r : field->result)
                os << "      result \"" << text(r.text) << "\" {" << describe(r.format) << "}\n";
        } else {
            os << "    picture\n";
        }
    }
}

}  // namespace

std::string describe(const CharFormat &f)
{
    std::ostringstream os;
    os << text(f.font) << "/" << text(f.eastAsianFont) << " " << f.halfPoints << "hp" << (f.bold ? " b" : "")
       << (f.italic ? " i" : "") << (f.underline ? " u" : "") << (f.strike ? " s" : "");
    // An unset colour prints nothing, while a set colour of zero prints fg#0. The stream stays in
    // hexadecimal until told otherwise, so without std::dec the highlight number would change
    // base.
    if (f.color)
        os << " fg#" << std::hex << *f.color << std::dec;
    if (f.background)
        os << " bg#" << std::hex << *f.background << std::dec;
    if (f.highlight)
        os << " hl" << f.highlight;
    os << " lid" << std::hex << f.language << std::dec;
    return os.str();
}

// Measures are printed even when zero, and the alignment as its enumerator's number; only the page
// break is left out when unset.
std::string describe(const ParaFormat &f)
{
    std::ostringstream os;
    os << "jc" << static_cast<int>(f.alignment) << " L" << f.leftIndent << " R" << f.rightIndent << " F" << f.firstLineIndent
       << " B" << f.spaceBefore << " A" << f.spaceAfter << " line" << f.exactLineSpacing << (f.pageBreakBefore ? " pb" : "");
    return os.str();
}

namespace {

void table(std::ostream &os, const Table &t, const std::string &indent)
{
    os << indent << "table\n";
    for (const TableRow &row : t.rows) {
        os << indent << " row\n";
        for (const TableCell &cell : row.cells) {
            os << indent << "  cell " << cell.width << "\n";
            // Each nested table is indented four more spaces, while paragraphs keep the same
            // indent at any depth.
            for (const Block &block : cellContent(cell)) {
                if (const auto *p = std::get_if<Paragraph>(&block))
                    paragraph(os, *p);
                else
                    table(os, std::get<Table>(block), indent + "    ");
            }
        }
    }
}

}  // namespace

std::string describe(const Document &d)
{
    std::ostringstream os;
    // The leading line break puts the first section on a line of its own, whatever was printed
    // before it.
    os << "\n";
    for (const Section &s : d.sections)
        os << "section " << s.page.width << "x" << s.page.height << " " << s.page.left << "," << s.page.top << ","
           << s.page.right << "," << s.page.bottom << (s.page.landscape ? " landscape" : "") << " blocks " << s.blockCount << "\n";
    for (const Block &b : d.body.blocks) {
        if (const auto *p = std::get_if<Paragraph>(&b)) {
            paragraph(os, *p);
            continue;
        }
        table(os, std::get<Table>(b), "  ");
    }
    return os.str();
}

}  // namespace platform::wordfile
