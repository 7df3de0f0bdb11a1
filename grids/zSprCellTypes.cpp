// zSpr: cell types, limits, widths and captions from field definitions.
#include "zSpr.h"

#include "FieldCell.h"

#include "data/zClt.h"

namespace grids {

using namespace platform::spread;

namespace {

constexpr int kPivotKind = 50;  // captions in row 1, data from row 3

}  // namespace

// The returned display length only matters to StClTYp, which sizes the column by it. sFm is passed
// on to fieldCell by reference, so a caller that still needs its own format hands in a copy.
int zSpr::StCll(const Block &cells, const QString &sFd, QString &sFm)
{
    const FieldCell cell = fieldCell(sFd, sFm);
    m_grid->setStyle(cells, cell.look);
    if (cell.look.type == CellType::Number || cell.look.type == CellType::Percent)
        m_grid->setNegativeRed(true);
    return cell.displayLength;
}

void zSpr::stateLook(const Block &cells, const QString &sFd, const QString &sLnh)
{
    CellStyle look;
    look.locked = sLnh == u"保護";
    look.fore = nFreClr(sFd);
    look.back = nBckClr(sLnh);
    m_grid->setStyle(cells, look);
}

void zSpr::setCaption(int col, int row, const QString &caption)
{
    // A caption in a data cell is the program's text: it takes no typing, and Tab passes it.
    NoEvents quiet(*this);
    m_grid->setText(col, row, caption);
    m_grid->setLocked({col, row, col, row}, true);
}

// An empty sLnh goes back to the caller as 必須. The map takes the field name before a 日 name is
// rewritten below, so it holds the name as passed.
void zSpr::StClTYp(int nCL, const QString &sLb, QString sFd, QString sFm, QString &sLnh, std::int16_t iIME)
{
    if (!m_grid)
        return;
    if (sLnh.isEmpty())
        sLnh = QStringLiteral("必須");
    m_maps.addField(nCL, sFd);
    // A starred format becomes its first character, upper-cased and repeated: x* with a count of 4
    // gives XXXX. A count of 0 or less leaves the format empty, and the defaults below then apply.
    if (sFm.contains(u'*')) {
        const int count = std::max(0, int(zClt::instance().TnFmtLn(sFm)));
        sFm = QString(count, sFm.at(0).toUpper());
    } else {
        sFm = sFm.trimmed();
    }
    if (sFm.isEmpty()) {
        // A field such as 受注日 without a format is set up as dy受注 with a date format. A field that
        // gets no default here keeps its empty format, which hides the column.
        if (sFd.endsWith(u'日')) {
            sFd = QStringLiteral("dy") + sFd.chopped(1);
            sFm = QStringLiteral("yy/MM/dd");
        } else if (zClt::instance().ksPfx(sFd) == u"sm") {
            sFm = QString(255, u'Z');
        }
    }
    const Block cells = m_kind == kPivotKind ? Block{nCL, 3, nCL, std::max(3, m_grid->maxRows())}
                                             : Block{nCL, kAll, nCL, kAll};
    if (m_kind > 0 && !m_striped && m_kind != kPivotKind)
        stateLook(cells, sFd, sLnh);
    if (iIME > 0 && m_trackIme)
        m_maps.setImeMode(nCL, iIME);
    // Taken before StCll, which receives sFm by reference. A hidden column still gets its cell
    // type, but no caption.
    const bool hidden = sFm.isEmpty();
    const int length = StCll(cells, sFd, sFm);
    if (hidden) {
        m_grid->setColWidth(nCL, 0);
        m_grid->setColHidden(nCL, true);
        return;
    }
    m_grid->setColWidth(nCL, fieldColumnWidth(sFd, sLb, length));
    const QString caption = fieldCaption(sLb);
    if (m_kind == kPivotKind)
        setCaption(nCL, 1, caption);
    else
        m_grid->setColumnHeader(nCL, caption);
}

// The field lies along a row: caption in column 1, value in column 2, and the row number is the
// key in the maps. The caller gets sFm back trimmed; StCll works on a copy.
void zSpr::StRwTYp(int nRw, const QString &sLb, const QString &sFd, QString &sFm, const QString &sLnh,
                   std::int16_t iIME)
{
    if (!m_grid)
        return;
    m_maps.addField(nRw, sFd);
    sFm = sFm.trimmed();
    setCaption(1, nRw, sLb);
    const Block cell{2, nRw, 2, nRw};
    if (!m_striped)
        stateLook(cell, sFd, sLnh);
    if (iIME > 0 && m_trackIme)
        m_maps.setImeMode(nRw, iIME);
    QString format = sFm;
    StCll(cell, sFd, format);
}

void zSpr::StClTYpGt(int nCL, int nRw1, int nRw2, const QString &sLb, const QString &sFd, QString sFm)
{
    if (!m_grid)
        return;
    // The alignment is read through a scratch copy, so that StCll below starts from the format as
    // it was passed.
    QString scratch = sFm;
    const FieldCell aligned = fieldCell(sFd, scratch);
    CellStyle caption;
    caption.hAlign = aligned.look.hAlign;
    m_grid->setStyle({nCL, nRw1, nCL, nRw1}, caption);
    setCaption(nCL, nRw1, sLb);
    if (nRw2 > nRw1)
        StCll({nCL, nRw1 + 1, nCL, nRw2}, sFd, sFm);
}

void zSpr::StClTYpKR(int nCL, int nRw, const QString &sFd)
{
    if (!m_grid)
        return;
    QString field = sFd;
    QString label;
    QString format;
    zClt::instance().K_FdLFI(field, label, &format);
    StCll({nCL, nRw, nCL, nRw}, sFd, format);  // StCll sets the field's alignment with its type
}

}  // namespace grids
