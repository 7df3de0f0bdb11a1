#include "platform/wordfile/WordReader.h"

#include "platform/wordfile/BorderCode.h"
#include "platform/wordfile/ByteReader.h"
#include "platform/wordfile/Colors.h"
#include "platform/wordfile/CompoundFile.h"
#include "platform/wordfile/Fib.h"
#include "platform/wordfile/FrameProperties.h"
#include "platform/wordfile/PictureRecord.h"
#include "platform/wordfile/SizeBounds.h"
#include "platform/wordfile/Sprm.h"
#include "platform/wordfile/StoryBuilder.h"
#include "platform/wordfile/TableProperties.h"
#include "platform/wordfile/TextBoxes.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

namespace platform::wordfile {

namespace {

using namespace Qt::StringLiterals;

constexpr int MaxStyleDepth = 16;
constexpr int MaxStyles = 4094;

using colors::fromColorRef;
using colors::fromPalette;

// Calls visit(sprm, operand) for each property of a list; a truncated last property is dropped,
// as the formatting it would give cannot be known.
void forEachSprm(const QByteArray &grpprl, const std::function<void(std::uint16_t, const QByteArray &)> &visit)
{
    qsizetype at = 0;
    while (at + 2 <= grpprl.size()) {
        const auto id = qFromLittleEndian<quint16>(grpprl.constData() + at);
        at += 2;
        qsizetype size = sprm::fixedOperandSize(id);
        if (size < 0) {
            if (id == sprm::TDefTable) {
                if (at + 2 > grpprl.size())
                    return;
                size = qFromLittleEndian<quint16>(grpprl.constData() + at) + 1;  // the count includes itself less one
            } else {
                if (at + 1 > grpprl.size())
                    return;
                size = static_cast<unsigned char>(grpprl[at]) + 1;
            }
        }
        if (at + size > grpprl.size())
            return;
        visit(id, grpprl.mid(at, size));
        at += size;
    }
}

std::uint16_t operand16(const QByteArray &operand) { return operand.size() >= 2 ? qFromLittleEndian<quint16>(operand.constData()) : 0; }
std::uint32_t operand32(const QByteArray &operand, int at = 0)
{
    return operand.size() >= at + 4 ? qFromLittleEndian<quint32>(operand.constData() + at) : 0;
}
int operand8(const QByteArray &operand) { return operand.isEmpty() ? 0 : static_cast<unsigned char>(operand[0]); }

// A toggle property: 0 off, 1 on, 0x80 as the style has it, 0x81 the opposite of the style.
bool toggle(int value, bool style)
{
    switch (value) {
    case 0: return false;
    case 0x80: return style;
    case 0x81: return !style;
    default: return true;
    }
}

struct Piece {
    std::uint32_t cpStart;
    std::uint32_t cpEnd;
    std::uint32_t fc;  // byte offset of the first character
    bool compressed;
    std::uint16_t prm;
};

struct FkpRun {
    std::uint32_t start;
    std::uint32_t end;
    int istd;  // paragraphs only
    QByteArray grpprl;
};

struct Style {
    bool defined = false;
    int kind = 0;  // 1 paragraph, 2 character
    int base = 0x0FFF;
    QByteArray papx;
    QByteArray chpx;
};

class Reader {
public:
    // The FIB is read first: it names the table stream, and an old or encrypted file is refused
    // for what it is before a missing stream is looked for.
    explicit Reader(const CompoundFile &file) : m_word(file.stream(u"WordDocument"_s), u"WordDocument"_s)
    {
        m_table = tableStream(file, readFib());
        if (file.contains(u"Data"_s))
            m_data = ByteReader(file.stream(u"Data"_s), u"Data"_s);
    }

    Document read()
    {
        readFonts();
        readStyles();
        readPieces();
        readText();
        m_chpx = readFkps(fib::PlcfBteChpx, false);
        m_papx = readFkps(fib::PlcfBtePapx, true);
        readSections();
        return assemble();
    }

private:
    // --- FIB -------------------------------------------------------------------------------
    static ByteReader tableStream(const CompoundFile &file, bool oneTable)
    {
        const QString name = oneTable ? u"1Table"_s : u"0Table"_s;
        if (!file.contains(name))
            throw FormatError(u"the %1 stream is missing"_s.arg(name));
        return ByteReader(file.stream(name), name);
    }

    // Reads the FIB; answers whether the table stream is 1Table.
    bool readFib()
    {
        if (m_word.u16(fib::OffsetIdent) != fib::Ident)
            throw FormatError(u"not a Word document (wrong FIB signature)"_s);
        const int nFib = m_word.u16(fib::OffsetNFib);
        if (nFib < fib::Word97)
            throw FormatError(u"a Word 6.0/95 or older file (version 0x%1): only Word 97-2003 files are read"_s.arg(nFib, 4, 16, QChar(u'0')));
        const int flags = m_word.u16(fib::OffsetFlags);
        if (flags & (fib::FlagEncrypted | fib::FlagObfuscated))
            throw FormatError(u"the document is encrypted"_s);
        m_whichTable = flags & fib::FlagWhichTable;
        const int csw = m_word.u16(fib::OffsetCsw);
        const qsizetype rgW = fib::OffsetCsw + 2;
        m_lid = m_word.u16(fib::OffsetLid);
        if (csw > fib::RgWLidFE) {
            const int lidFE = m_word.u16(rgW + 2 * fib::RgWLidFE);
            if (lidFE)
                m_lid = lidFE;
        }
        const qsizetype cslwAt = rgW + 2 * csw;
        const int cslw = m_word.u16(cslwAt);
        if (cslw <= fib::RgLwCcpText)
            throw FormatError(u"the FIB has no text counts"_s);
        const qsizetype rgLw = cslwAt + 2;
        m_ccpText = m_word.u32(rgLw + 4 * fib::RgLwCcpText);
        if (cslw > fib::RgLwCcpHdd) {
            m_ccpFtn = m_word.u32(rgLw + 4 * fib::RgLwCcpFtn);
            m_ccpHdd = m_word.u32(rgLw + 4 * fib::RgLwCcpHdd);
        }
        if (cslw > fib::RgLwCcpTxbx) {
            m_ccpBetween = std::uint64_t(m_word.u32(rgLw + 4 * fib::RgLwCcpAtn)) + m_word.u32(rgLw + 4 * fib::RgLwCcpEdn);
            m_ccpTxbx = m_word.u32(rgLw + 4 * fib::RgLwCcpTxbx);
        }
        const qsizetype pairCountAt = rgLw + 4 * cslw;
        m_pairCount = m_word.u16(pairCountAt);
        m_pairsAt = pairCountAt + 2;
        m_word.require(m_pairsAt, 8 * static_cast<std::int64_t>(m_pairCount), "the FIB's table of tables");
        if (m_ccpText > static_cast<std::uint64_t>(sizeBounds().wordStream))
            throw FormatError(u"the text count is larger than the file"_s);
        // Headers that do not fit in a stream are not there to read; the main text still is.
        if (static_cast<std::uint64_t>(m_ccpText) + m_ccpFtn + m_ccpHdd > static_cast<std::uint64_t>(sizeBounds().wordStream))
            m_ccpFtn = m_ccpHdd = 0;
        if (textBoxStart() + m_ccpTxbx > static_cast<std::uint64_t>(sizeBounds().wordStream))
            m_ccpTxbx = 0;
        return m_whichTable;
    }

    // The fc and lcb of one table; an absent or empty table gives an empty array.
    QByteArray tableData(int pair, const char *what) const
    {
        if (pair >= m_pairCount)
            return {};
        const std::uint32_t fc = m_word.u32(m_pairsAt + 8 * pair);
        const std::uint32_t lcb = m_word.u32(m_pairsAt + 8 * pair + 4);
        if (lcb == 0)
            return {};
        return m_table.mid(fc, lcb, what);
    }

    // --- fonts and styles ------------------------------------------------------------------
    void readFonts()
    {
        const ByteReader sttb(tableData(fib::SttbfFfn, "the font table"), u"font table"_s);
        if (sttb.size() == 0)
            return;
        const int count = sttb.u16(0);
        qsizetype at = 4;
        for (int i = 0; i < count; ++i) {
            const int size = sttb.u8(at);
            const QByteArray ffn = sttb.mid(at + 1, size, "a font entry");
            at += 1 + size;
            QString name;
            for (qsizetype k = 39; k + 1 < ffn.size(); k += 2) {
                const auto c = qFromLittleEndian<quint16>(ffn.constData() + k);
                if (c == 0)
                    break;
                name += QChar(c);
            }
            m_fonts.push_back(name);
        }
    }

    QString fontName(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_fonts.size()) ? m_fonts[static_cast<std::size_t>(index)] : QString();
    }

    void readStyles()
    {
        const ByteReader stsh(tableData(fib::Stshf, "the stylesheet"), u"stylesheet"_s);
        m_rootChar.halfPoints = 20;
        m_rootChar.language = m_lid ? m_lid : LanguageJapanese;
        if (stsh.size() == 0)
            return;
        const int cbStshi = stsh.u16(0);
        const int count = std::min<int>(stsh.u16(2), MaxStyles);
        const int cbBase = stsh.u16(4);
        if (cbStshi >= 18) {
            m_rootChar.font = fontName(stsh.i16(14));
            m_rootChar.eastAsianFont = fontName(stsh.i16(16));
        }
        qsizetype at = 2 + cbStshi;
        m_styles.resize(static_cast<std::size_t>(count));
        for (int istd = 0; istd < count; ++istd) {
            const int cbStd = stsh.u16(at);
            const qsizetype stdAt = at + 2;
            at = stdAt + cbStd;
            stsh.require(stdAt, cbStd, "a style");
            if (cbStd == 0)
                continue;
            Style &style = m_styles[static_cast<std::size_t>(istd)];
            style.defined = true;
            const int kindAndBase = stsh.u16(stdAt + 2);
            style.kind = kindAndBase & 0x0F;
            style.base = kindAndBase >> 4;
            const int upxCount = stsh.u16(stdAt + 4) & 0x0F;
            qsizetype p = stdAt + cbBase;
            const int nameLength = stsh.u16(p);
            p += 2 + 2 * nameLength + 2;
            for (int u = 0; u < upxCount && p < stdAt + cbStd; ++u) {
                if ((p - stdAt) % 2)
                    ++p;
                const int cbUpx = stsh.u16(p);
                const QByteArray upx = stsh.mid(p + 2, cbUpx, "a style's properties");
                p += 2 + cbUpx;
                if (style.kind == 1 && u == 0)
                    style.papx = upx.mid(2);  // after the istd
                else if ((style.kind == 1 && u == 1) || (style.kind == 2 && u == 0))
                    style.chpx = upx;
            }
        }
    }

    // The resolved character format of a style, its bases applied first.
    CharFormat styleChar(int istd, int depth = 0) const
    {
        if (istd < 0 || istd >= static_cast<int>(m_styles.size()) || depth > MaxStyleDepth)
            return m_rootChar;
        const Style &style = m_styles[static_cast<std::size_t>(istd)];
        if (!style.defined)
            return m_rootChar;
        CharFormat format = style.base == 0x0FFF ? m_rootChar : styleChar(style.base, depth + 1);
        const CharFormat base = format;
        forEachSprm(style.chpx, [&](std::uint16_t id, const QByteArray &op) { applyChar(format, base, id, op); });
        return format;
    }

    ParagraphMark stylePara(int istd, int depth = 0) const
    {
        if (istd < 0 || istd >= static_cast<int>(m_styles.size()) || depth > MaxStyleDepth)
            return {};
        const Style &style = m_styles[static_cast<std::size_t>(istd)];
        if (!style.defined || style.kind != 1)
            return {};
        ParagraphMark state = style.base == 0x0FFF ? ParagraphMark{} : stylePara(style.base, depth + 1);
        forEachSprm(style.papx, [&](std::uint16_t id, const QByteArray &op) { applyPara(state, id, op); });
        return state;
    }

    void applyChar(CharFormat &f, const CharFormat &style, std::uint16_t id, const QByteArray &op) const
    {
        switch (id) {
        case sprm::CFBold: f.bold = toggle(operand8(op), style.bold); break;
        case sprm::CFItalic: f.italic = toggle(operand8(op), style.italic); break;
        case sprm::CFStrike: f.strike = toggle(operand8(op), style.strike); break;
        case sprm::CFDStrike: f.strike = f.strike || toggle(operand8(op), style.strike); break;
        case sprm::CKul: f.underline = operand8(op) != 0; break;
        case sprm::CHps: f.halfPoints = operand16(op); break;
        case sprm::CRgFtc0: f.font = fontName(operand16(op)); break;
        case sprm::CRgFtc1: f.eastAsianFont = fontName(operand16(op)); break;
        case sprm::CRgLid1_80:
        case sprm::CRgLid1: f.language = operand16(op); break;
        case sprm::CCv: f.color = fromColorRef(operand32(op)); break;
        case sprm::CIco: f.color = fromPalette(operand8(op)); break;
        case sprm::CHighlight: f.highlight = operand8(op) <= 16 ? operand8(op) : 0; break;
        case sprm::CShd80: {
            const int shd = operand16(op);
            const int pattern = shd >> 10;
            f.background = fromPalette(pattern == 1 ? (shd & 0x1F) : ((shd >> 5) & 0x1F));
            break;
        }
        case sprm::CShd: {
            if (op.size() < 11)
                break;
            const std::uint32_t fore = operand32(op, 1);
            const std::uint32_t back = operand32(op, 5);
            const int pattern = qFromLittleEndian<quint16>(op.constData() + 9);
            f.background = fromColorRef(pattern == 1 ? fore : back);
            break;
        }
        default: break;
        }
    }

    static void applyPara(ParagraphMark &p, std::uint16_t id, const QByteArray &op)
    {
        auto signed16 = [&] { return static_cast<int>(static_cast<std::int16_t>(operand16(op))); };
        switch (id) {
        case sprm::PJc80:
        case sprm::PJc: {
            static constexpr Alignment byJc[] = {Alignment::Left, Alignment::Center, Alignment::Right, Alignment::Justify, Alignment::Justify};
            const int jc = operand8(op);
            p.format.alignment = jc < 5 ? byJc[jc] : Alignment::Left;
            break;
        }
        case sprm::PDxaLeft80:
        case sprm::PDxaLeft: p.format.leftIndent = signed16(); break;
        case sprm::PDxaRight80:
        case sprm::PDxaRight: p.format.rightIndent = signed16(); break;
        case sprm::PDxaLeft180:
        case sprm::PDxaLeft1: p.format.firstLineIndent = signed16(); break;
        case sprm::PDyaBefore: p.format.spaceBefore = operand16(op); break;
        case sprm::PDyaAfter: p.format.spaceAfter = operand16(op); break;
        case sprm::PDyaLine: {
            const int line = static_cast<std::int16_t>(operand16(op));
            const int multiple = static_cast<std::int16_t>(operand32(op) >> 16);
            p.format.exactLineSpacing = line < 0 && !multiple ? -line : 0;
            break;
        }
        case sprm::PFPageBreakBefore: p.format.pageBreakBefore = operand8(op) != 0; break;
        case sprm::PFInTable: p.inTable = operand8(op) != 0; break;
        case sprm::PItap:
            p.depth = int(std::min<std::uint32_t>(operand32(op), 64));
            p.inTable = p.inTable || p.depth != 0;
            break;
        case sprm::PFInnerTableCell: p.innerCellEnd = operand8(op) != 0; break;
        case sprm::PFInnerTtp: p.innerRowEnd = operand8(op) != 0; break;
        case sprm::PIlfo: {
            const int ilfo = operand16(op);
            p.listItem = ilfo > 0 && ilfo < 0x7FF;  // 0 no list; 0xF801 and above no numbering
            break;
        }
        case sprm::PFTtp: p.rowEnd = operand8(op) != 0; break;
        case sprm::PBrcTop80: p.format.borderTop = borders::decode80(op, 0); break;
        case sprm::PBrcLeft80: p.format.borderLeft = borders::decode80(op, 0); break;
        case sprm::PBrcBottom80: p.format.borderBottom = borders::decode80(op, 0); break;
        case sprm::PBrcRight80: p.format.borderRight = borders::decode80(op, 0); break;
        // The later form: a size byte, then the BRC with its exact colour.
        case sprm::PBrcTop: p.format.borderTop = borders::decode(op, 1); break;
        case sprm::PBrcLeft: p.format.borderLeft = borders::decode(op, 1); break;
        case sprm::PBrcBottom: p.format.borderBottom = borders::decode(op, 1); break;
        case sprm::PBrcRight: p.format.borderRight = borders::decode(op, 1); break;
        default:
            if (!FrameProperties::apply(p.format.frame, id, op))
                TableProperties::apply(p.row, id, op);
            break;
        }
    }

    // --- text --------------------------------------------------------------------------------
    void readPieces()
    {
        const ByteReader clx(tableData(fib::Clx, "the piece table"), u"piece table"_s);
        if (clx.size() == 0)
            throw FormatError(u"the document has no piece table"_s);
        qsizetype at = 0;
        while (clx.u8(at) == 1) {
            const int cb = clx.i16(at + 1);
            if (cb < 0)
                throw FormatError(u"a property list of the piece table has a negative size"_s);
            clx.require(at + 3, cb, "a piece property list");
            m_prcs.push_back(clx.mid(at + 3, cb, "a piece property list"));
            at += 3 + cb;
        }
        if (clx.u8(at) != 2)
            throw FormatError(u"the piece table is malformed"_s);
        const std::uint32_t lcb = clx.u32(at + 1);
        clx.require(at + 5, lcb, "the piece table");
        if (lcb < 4 || (lcb - 4) % 12)
            throw FormatError(u"the piece table has a wrong size"_s);
        const qsizetype plc = at + 5;
        const std::uint32_t count = (lcb - 4) / 12;
        std::uint32_t previous = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t start = clx.u32(plc + 4 * i);
            const std::uint32_t end = clx.u32(plc + 4 * (i + 1));
            if (end < start || start < previous)
                throw FormatError(u"the piece table is out of order"_s);
            previous = end;
            const qsizetype pcd = plc + 4 * (count + 1) + 8 * i;
            const std::uint32_t fcRaw = clx.u32(pcd + 2);
            const bool compressed = fcRaw & 0x40000000;
            const std::uint32_t fc = fcRaw & 0x3FFFFFFF;
            m_pieces.push_back({start, end, compressed ? fc / 2 : fc, compressed, clx.u16(pcd + 6)});
        }
    }

    // The main text and the header document after it (footnotes, which lie between, are read only
    // to be stepped over).
    void readText()
    {
        QStringDecoder ansi("windows-1252");
        const std::uint32_t end = m_ccpTxbx ? std::uint32_t(textBoxStart() + m_ccpTxbx) : m_ccpText + m_ccpFtn + m_ccpHdd;
        for (std::size_t index = 0; index < m_pieces.size(); ++index) {
            const Piece &piece = m_pieces[index];
            if (piece.cpStart >= end)
                break;
            const std::uint32_t count = std::min(piece.cpEnd, end) - piece.cpStart;
            if (piece.cpStart != static_cast<std::uint32_t>(m_text.size()))
                throw FormatError(u"the pieces leave a gap in the text"_s);
            if (piece.compressed) {
                const QByteArray bytes = m_word.mid(piece.fc, count, "a piece of text");
                const QString text = ansi.decode(bytes);
                if (text.size() != bytes.size())
                    throw FormatError(u"an 8-bit piece does not decode"_s);
                m_text += text;
                for (std::uint32_t k = 0; k < count; ++k)
                    m_fcs.push_back(piece.fc + k);
            } else {
                const QByteArray bytes = m_word.mid(piece.fc, 2 * static_cast<std::int64_t>(count), "a piece of text");
                for (std::uint32_t k = 0; k < count; ++k) {
                    m_text += QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * k));
                    m_fcs.push_back(piece.fc + 2 * k);
                }
            }
            m_pieceOf.insert(m_pieceOf.end(), count, static_cast<int>(index));
        }
        if (static_cast<std::uint32_t>(m_text.size()) < m_ccpText)
            throw FormatError(u"the pieces hold less text than the FIB counts"_s);
        // A header or text-box document the pieces do not hold is left out.
        if (static_cast<std::uint64_t>(m_text.size()) < textBoxStart() + m_ccpTxbx)
            m_ccpTxbx = 0;
        if (static_cast<std::uint32_t>(m_text.size()) < m_ccpText + m_ccpFtn + m_ccpHdd)
            m_ccpHdd = 0;
    }

    std::vector<FkpRun> readFkps(int pair, bool paragraphs) const
    {
        const ByteReader plc(tableData(pair, "a table of formatted pages"), u"page table"_s);
        std::vector<FkpRun> runs;
        if (plc.size() < 4)
            return runs;
        if ((plc.size() - 4) % 8)
            throw FormatError(u"a table of formatted pages has a wrong size"_s);
        const auto pages = static_cast<std::uint32_t>((plc.size() - 4) / 8);
        for (std::uint32_t i = 0; i < pages; ++i) {
            const std::uint32_t pn = plc.u32(4 * (pages + 1) + 4 * i) & 0x3FFFFF;
            const QByteArray page = m_word.mid(static_cast<std::int64_t>(pn) * fib::FkpSize, fib::FkpSize, "a formatted page");
            const ByteReader fkp(page, u"formatted page"_s);
            const int count = fkp.u8(fib::FkpSize - 1);
            const int slot = paragraphs ? 13 : 1;
            if (4 * (count + 1) + slot * count > fib::FkpSize - 1)
                throw FormatError(u"a formatted page holds more entries than fit"_s);
            for (int k = 0; k < count; ++k) {
                FkpRun run{fkp.u32(4 * k), fkp.u32(4 * (k + 1)), 0, {}};
                const int offset = 2 * fkp.u8(4 * (count + 1) + slot * k);
                if (offset != 0) {
                    if (paragraphs) {
                        int cb = fkp.u8(offset);
                        qsizetype from = offset + 1;
                        qsizetype size = 2 * cb - 1;
                        if (cb == 0) {
                            cb = fkp.u8(offset + 1);
                            from = offset + 2;
                            size = 2 * cb;
                        }
                        if (size >= 2) {
                            const QByteArray data = fkp.mid(from, size, "a paragraph's properties");
                            run.istd = qFromLittleEndian<quint16>(data.constData());
                            run.grpprl = withHugeProperties(data.mid(2));
                        }
                    } else {
                        run.grpprl = fkp.mid(offset + 1, fkp.u8(offset), "a run's properties");
                    }
                }
                if (run.end > run.start)
                    runs.push_back(std::move(run));
            }
        }
        std::sort(runs.begin(), runs.end(), [](const FkpRun &a, const FkpRun &b) { return a.start < b.start; });
        return runs;
    }

    // Paragraph properties too large for their page (a wide row's cell definitions) lie in the
    // Data stream, as a count and the list, where sprmPHugePapx points: they follow the page's
    // own. A pointer past the stream gives nothing; the paragraph keeps its text.
    QByteArray withHugeProperties(const QByteArray &grpprl) const
    {
        QByteArray all = grpprl;
        forEachSprm(grpprl, [&](std::uint16_t id, const QByteArray &op) {
            const std::int64_t at = operand32(op);
            if (id != sprm::PHugePapx || at + 2 > m_data.size())
                return;
            const int count = m_data.u16(at);
            if (at + 2 + count <= m_data.size())
                all += m_data.mid(at + 2, count, "a paragraph's properties");
        });
        return all;
    }

    static const FkpRun *runAt(const std::vector<FkpRun> &runs, std::uint32_t fc)
    {
        auto it = std::upper_bound(runs.begin(), runs.end(), fc, [](std::uint32_t value, const FkpRun &r) { return value < r.start; });
        if (it == runs.begin())
            return nullptr;
        --it;
        return fc < it->end ? &*it : nullptr;
    }

    // The piece's own property list: one sprm in the prm, or a list from the piece table.
    QByteArray pieceGrpprl(int piece) const
    {
        const std::uint16_t prm = m_pieces[static_cast<std::size_t>(piece)].prm;
        if (prm & 1) {
            const std::size_t index = prm >> 1;
            return index < m_prcs.size() ? m_prcs[index] : QByteArray();
        }
        // The short form names a sprm with a one-byte operand by its index; those the model
        // reads are mapped, any other carries nothing read here.
        static const std::map<int, std::uint16_t> shortForms = {
            {0x05, sprm::PJc80}, {0x09, sprm::PFPageBreakBefore}, {0x18, sprm::PFInTable}, {0x19, sprm::PFTtp},
            {0x4D, sprm::CHighlight}, {0x55, sprm::CFBold}, {0x56, sprm::CFItalic}, {0x57, sprm::CFStrike}, {0x5E, sprm::CKul},
        };
        const auto found = shortForms.find((prm >> 1) & 0x7F);
        if (found == shortForms.end())
            return {};
        QByteArray grpprl;
        grpprl.append(static_cast<char>(found->second & 0xFF)).append(static_cast<char>(found->second >> 8));
        grpprl.append(static_cast<char>(prm >> 8));
        return grpprl;
    }

    // --- sections ---------------------------------------------------------------------------
    // The first section's headers and footers, by the engine's flags. A story is there when it
    // holds more than its closing mark; the first-page stories count only under the title-page
    // flag.
    void readHeaders(Document &document)
    {
        if (m_ccpHdd == 0)
            return;
        const ByteReader plc(tableData(fib::PlcfHdd, "the header table"), u"header table"_s);
        constexpr std::uint32_t firstStory = 6;  // after the separators
        if (plc.size() % 4 || plc.size() / 4 < firstStory + 8)
            return;
        const qsizetype base = static_cast<qsizetype>(m_ccpText) + m_ccpFtn;
        auto cpAt = [&](std::uint32_t i) { return std::min(plc.u32(4 * i), m_ccpHdd); };
        const bool titlePage = !m_sectionTitlePage.empty() && m_sectionTitlePage.front();
        for (std::uint32_t i = 0; i < 6; ++i) {
            const int flag = fib::HeaderStoryOrder[i];
            const std::uint32_t start = cpAt(firstStory + i);
            const std::uint32_t end = cpAt(firstStory + i + 1);
            // A story of its closing mark alone is empty: the page has none of that kind.
            if (flag == 0 || end <= start + 1 || document.headersFooters.count(flag))
                continue;
            if ((flag == HeaderFirstPage || flag == FooterFirstPage) && !titlePage)
                continue;
            Document story;
            StoryBuilder out(story);
            walk(base + start, base + end, out, false);
            out.finish({});
            // The story's own last mark holds nothing of the user's.
            std::vector<Block> &blocks = story.body.blocks;
            if (blocks.size() > 1)
                if (const auto *last = std::get_if<Paragraph>(&blocks.back()); last && last->content.empty())
                    blocks.pop_back();
            document.headersFooters[flag] = std::move(story.body);
        }
    }

    // The footnotes by the place of their reference in the main text: each one's text, its
    // paragraphs joined by a blank.
    void readFootnotes()
    {
        if (m_ccpFtn == 0)
            return;
        const ByteReader refs(tableData(fib::PlcffndRef, "the footnote references"), u"footnote references"_s);
        const ByteReader texts(tableData(fib::PlcffndTxt, "the footnote texts"), u"footnote texts"_s);
        // n + 1 positions and a 2-byte record for each reference; n + 2 positions of their texts.
        if (refs.size() < 4 || (refs.size() - 4) % 6)
            return;
        const std::uint32_t count = std::uint32_t((refs.size() - 4) / 6);
        if (texts.size() < 4 * (qsizetype(count) + 1))
            return;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t start = std::min(texts.u32(4 * i), m_ccpFtn);
            const std::uint32_t end = std::min(texts.u32(4 * (i + 1)), m_ccpFtn);
            QString text;
            for (qsizetype cp = qsizetype(m_ccpText) + start; cp < qsizetype(m_ccpText) + end && cp < m_text.size(); ++cp) {
                const QChar c = m_text[cp];
                if (c.unicode() >= 0x20)
                    text += c;
                else if (c == QChar(13) || c == QChar(7) || c == QChar(11) || c == QChar(12))
                    text += u' ';
            }
            m_footnotes[refs.u32(4 * i)] = text.simplified();
        }
    }

    // Where the text-box document starts: after the main text, footnotes, headers, comments and
    // endnotes.
    std::uint64_t textBoxStart() const { return std::uint64_t(m_ccpText) + m_ccpFtn + m_ccpHdd + m_ccpBetween; }

    // The main text's text boxes as frames before their anchors' paragraphs.
    void readTextBoxes(Document &document)
    {
        if (m_ccpTxbx == 0)
            return;
        const std::vector<TextBoxes::Shape> shapes = TextBoxes::shapes(ByteReader(tableData(fib::PlcSpaMom, "the shape table"), u"shape table"_s));
        const std::vector<TextBoxes::Story> stories = TextBoxes::stories(ByteReader(tableData(fib::PlcftxbxTxt, "the text-box table"), u"text-box table"_s), m_ccpTxbx);
        // Each story fills one shape, found by its id; each anchor by its ordinal in the text.
        std::map<std::uint32_t, TextBoxes::Story> storyOfShape;
        for (const TextBoxes::Story &story : stories)
            storyOfShape.emplace(story.shapeId, story);
        std::vector<std::uint32_t> anchorsInText;
        for (std::uint32_t cp = 0; cp < m_ccpText; ++cp)
            if (m_text[qsizetype(cp)] == QChar(8))
                anchorsInText.push_back(cp);
        std::vector<std::size_t> anchors;
        std::vector<std::vector<Block>> boxes;
        for (const TextBoxes::Shape &shape : shapes) {
            const auto story = storyOfShape.find(shape.id);
            const auto anchor = std::lower_bound(anchorsInText.begin(), anchorsInText.end(), shape.cp);
            if (story == storyOfShape.end() || anchor == anchorsInText.end() || *anchor != shape.cp)
                continue;
            const TextBoxes::Story range = story->second;
            storyOfShape.erase(story);
            Document box;
            StoryBuilder out(box);
            walk(qsizetype(textBoxStart() + range.start), qsizetype(textBoxStart() + range.end), out, false);
            out.finish({});
            // The story's own last mark holds nothing of the user's.
            std::vector<Block> &blocks = box.body.blocks;
            if (blocks.size() > 1)
                if (const auto *last = std::get_if<Paragraph>(&blocks.back()); last && last->content.empty())
                    blocks.pop_back();
            for (Block &block : blocks)
                setFrame(block, shape.frame);
            anchors.push_back(std::size_t(anchor - anchorsInText.begin()));
            boxes.push_back(std::move(blocks));
        }
        TextBoxes::place(document, anchors, std::move(boxes));
    }

    void readSections()
    {
        const ByteReader plc(tableData(fib::PlcfSed, "the section table"), u"section table"_s);
        if (plc.size() < 4 || (plc.size() - 4) % 16)
            return;
        const auto count = static_cast<std::uint32_t>((plc.size() - 4) / 16);
        for (std::uint32_t i = 0; i < count; ++i) {
            PageSetup page{12240, 15840, 1800, 1440, 1800, 1440, false};
            bool titlePage = false;
            const std::uint32_t fcSepx = plc.u32(4 * (count + 1) + 12 * i + 2);
            if (fcSepx != 0xFFFFFFFF) {
                const int cb = m_word.i16(fcSepx);
                if (cb < 0)
                    throw FormatError(u"a section's properties have a negative size"_s);
                forEachSprm(m_word.mid(fcSepx + 2, cb, "a section's properties"), [&](std::uint16_t id, const QByteArray &op) {
                    const int value = static_cast<std::int16_t>(operand16(op));
                    switch (id) {
                    case sprm::SXaPage: page.width = operand16(op); break;
                    case sprm::SYaPage: page.height = operand16(op); break;
                    case sprm::SDxaLeft: page.left = operand16(op); break;
                    case sprm::SDxaRight: page.right = operand16(op); break;
                    case sprm::SDyaTop: page.top = std::abs(value); break;
                    case sprm::SDyaBottom: page.bottom = std::abs(value); break;
                    case sprm::SBOrientation: page.landscape = operand8(op) == 2; break;
                    case sprm::SFTitlePage: titlePage = operand8(op) != 0; break;
                    default: break;
                    }
                });
            }
            m_sectionEnds.push_back(plc.u32(4 * (i + 1)));
            m_sectionPages.push_back(page);
            m_sectionTitlePage.push_back(titlePage);
        }
    }

    // --- assembling the model --------------------------------------------------------------
    ParagraphMark paragraphAt(qsizetype markCp) const
    {
        const FkpRun *run = runAt(m_papx, m_fcs[static_cast<std::size_t>(markCp)]);
        ParagraphMark state = stylePara(run ? run->istd : 0);
        if (run)
            forEachSprm(run->grpprl, [&](std::uint16_t id, const QByteArray &op) { applyPara(state, id, op); });
        forEachSprm(pieceGrpprl(m_pieceOf[static_cast<std::size_t>(markCp)]), [&](std::uint16_t id, const QByteArray &op) { applyPara(state, id, op); });
        return state;
    }

    int paragraphStyleAt(qsizetype markCp) const
    {
        const FkpRun *run = runAt(m_papx, m_fcs[static_cast<std::size_t>(markCp)]);
        return run ? run->istd : 0;
    }

    CharFormat charAt(qsizetype cp, int paragraphStyle)
    {
        const FkpRun *run = runAt(m_chpx, m_fcs[static_cast<std::size_t>(cp)]);
        const int piece = m_pieceOf[static_cast<std::size_t>(cp)];
        const auto key = std::make_tuple(paragraphStyle, run, piece);
        if (auto cached = m_charCache.find(key); cached != m_charCache.end())
            return cached->second;
        CharFormat format = styleChar(paragraphStyle);
        auto apply = [&](const QByteArray &grpprl) {
            forEachSprm(grpprl, [&](std::uint16_t id, const QByteArray &op) {
                if (id == sprm::CIstd) {
                    const int istd = operand16(op);
                    if (istd >= 0 && istd < static_cast<int>(m_styles.size()) && m_styles[static_cast<std::size_t>(istd)].kind == 2) {
                        const CharFormat base = format;
                        forEachSprm(m_styles[static_cast<std::size_t>(istd)].chpx, [&](std::uint16_t i, const QByteArray &o) { applyChar(format, base, i, o); });
                    }
                }
            });
            const CharFormat base = format;
            forEachSprm(grpprl, [&](std::uint16_t id, const QByteArray &op) { applyChar(format, base, id, op); });
        };
        if (run)
            apply(run->grpprl);
        apply(pieceGrpprl(piece));
        if (format.eastAsianFont == format.font)
            format.eastAsianFont.clear();
        m_charCache.emplace(key, format);
        return format;
    }

    Document assemble();

    // Where the picture of an object character lies in the Data stream, when it is a picture.
    std::optional<std::uint32_t> pictureLocation(qsizetype cp) const
    {
        std::optional<std::uint32_t> location;
        bool special = false;
        auto scan = [&](const QByteArray &grpprl) {
            forEachSprm(grpprl, [&](std::uint16_t id, const QByteArray &op) {
                if (id == sprm::CPicLocation)
                    location = operand32(op);
                else if (id == sprm::CFSpec)
                    special = operand8(op) != 0;
            });
        };
        if (const FkpRun *run = runAt(m_chpx, m_fcs[static_cast<std::size_t>(cp)]))
            scan(run->grpprl);
        scan(pieceGrpprl(m_pieceOf[static_cast<std::size_t>(cp)]));
        return special && m_data.size() > 0 ? location : std::nullopt;
    }
    // Gives the text from..to to the builder; with sections, section breaks end sections.
    void walk(qsizetype from, qsizetype to, StoryBuilder &out, bool sections);

    ByteReader m_word;
    ByteReader m_table;
    ByteReader m_data;
    bool m_whichTable = false;
    int m_lid = 0;
    std::uint32_t m_ccpText = 0;
    std::uint32_t m_ccpFtn = 0;
    std::uint32_t m_ccpHdd = 0;
    std::uint64_t m_ccpBetween = 0;  // comments and endnotes, which are not read
    std::uint32_t m_ccpTxbx = 0;
    int m_pairCount = 0;
    qsizetype m_pairsAt = 0;
    std::vector<QString> m_fonts;
    std::vector<Style> m_styles;
    CharFormat m_rootChar;
    std::vector<QByteArray> m_prcs;
    std::vector<Piece> m_pieces;
    QString m_text;
    std::vector<std::uint32_t> m_fcs;
    std::vector<int> m_pieceOf;
    std::vector<FkpRun> m_chpx;
    std::vector<FkpRun> m_papx;
    std::vector<std::uint32_t> m_sectionEnds;
    std::vector<PageSetup> m_sectionPages;
    std::vector<bool> m_sectionTitlePage;
    std::size_t m_sectionsSeen = 0;
    std::map<std::tuple<int, const FkpRun *, int>, CharFormat> m_charCache;
    std::map<std::uint32_t, QString> m_footnotes;  // by the position of the reference
    int m_footnotesMet = 0;

};

Document Reader::assemble()
{
    Document document;
    document.sections.clear();
    StoryBuilder out(document);
    readFootnotes();
    walk(0, static_cast<qsizetype>(m_ccpText), out, true);
    const std::size_t section = std::min(m_sectionsSeen, m_sectionPages.size());
    const PageSetup last = section < m_sectionPages.size() ? m_sectionPages[section] : (m_sectionPages.empty() ? PageSetup{12240, 15840, 1800, 1440, 1800, 1440, false} : m_sectionPages.back());
    out.finish(last);
    readTextBoxes(document);
    readHeaders(document);
    return document;
}

void Reader::walk(qsizetype from, qsizetype to, StoryBuilder &out, bool sections)
{
    std::size_t section = 0;
    const qsizetype text = to;
    int paragraphStyle = -1;
    for (qsizetype cp = from; cp < text; ++cp) {
        if (paragraphStyle < 0) {
            // The style of a paragraph sits on its mark: find the mark ahead.
            qsizetype mark = cp;
            while (mark < text && m_text[mark] != QChar(13) && m_text[mark] != QChar(7) && m_text[mark] != QChar(12))
                ++mark;
            paragraphStyle = mark < text ? paragraphStyleAt(mark) : 0;
        }
        const QChar c = m_text[cp];
        if (const auto note = m_footnotes.find(std::uint32_t(cp)); note != m_footnotes.end() && cp < qsizetype(m_ccpText)) {
            // Its mark: 2 for the next number, or a character of the user's own.
            const QString mark = c == QChar(2) ? QString::number(++m_footnotesMet) : QString(c);
            out.footnote(mark, note->second, charAt(cp, paragraphStyle));
            continue;
        }
        const bool sectionBreak = sections && section < m_sectionEnds.size() && m_sectionEnds[section] == static_cast<std::uint32_t>(cp + 1) && cp + 1 < text;
        switch (c.unicode()) {
        case 13:
        case 7:
            out.paragraphEnd(paragraphAt(cp), charAt(cp, paragraphStyle), c == QChar(7));
            paragraphStyle = -1;
            break;
        case 12:
            if (sectionBreak) {
                out.paragraphEnd(paragraphAt(cp), charAt(cp, paragraphStyle), false);
                paragraphStyle = -1;
            } else {
                out.character(c, charAt(cp, paragraphStyle));
            }
            break;
        case 0x13: out.fieldBegin(); break;
        case 0x14: out.fieldSeparator(); break;
        case 0x15: out.fieldEnd(); break;
        case 0x1E: out.character(QChar(0x2011), charAt(cp, paragraphStyle)); break;
        case 0x1F: out.character(QChar(0x00AD), charAt(cp, paragraphStyle)); break;
        case 1:
            if (const auto location = pictureLocation(cp)) {
                Picture picture;
                try {
                    picture = PictureRecord::decode(m_data, *location);
                } catch (const FormatError &) {
                    // A picture header that cannot be read leaves the object character alone.
                    out.character(c, charAt(cp, paragraphStyle));
                    break;
                }
                picture.format = charAt(cp, paragraphStyle);
                out.picture(std::move(picture));
            } else {
                out.character(c, charAt(cp, paragraphStyle));
            }
            break;
        case 8:
        case 9:
        case 11: out.character(c, charAt(cp, paragraphStyle)); break;
        default:
            if (c.unicode() >= 0x20)
                out.character(c, charAt(cp, paragraphStyle));
            // Other control characters (note references and the like) carry nothing read here.
        }
        if (sectionBreak && (c == QChar(13) || c == QChar(12) || c == QChar(7))) {
            out.sectionEnd(m_sectionPages[section]);
            ++section;
        }
    }
    if (sections)
        m_sectionsSeen = section;
}

}  // namespace

bool WordReader::read(const QByteArray &bytes, Document &document, QString *reason)
{
    QString why;
    const std::optional<CompoundFile> file = CompoundFile::read(bytes, &why);
    try {
        if (!file)
            throw FormatError(why);
        if (!file->contains(u"WordDocument"_s))
            throw FormatError(u"not a Word document (no WordDocument stream)"_s);
        Reader reader(*file);
        document = reader.read();
        return true;
    } catch (const FormatError &error) {
        if (reason)
            *reason = error.reason();
        return false;
    } catch (const std::bad_alloc &) {
        if (reason)
            *reason = u"the document is too large to read"_s;
        return false;
    }
}

}  // namespace platform::wordfile
