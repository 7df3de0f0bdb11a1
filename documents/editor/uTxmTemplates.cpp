// Filling a job template by numbers: T_Start numbers the tables (main text first, then each
// text frame, each in the order of its first character), the frames and the template fields;
// the filling members write into them by those numbers. Any number of tables is numbered.
#include "documents/editor/uTxm.h"

#include "documents/editor/InternalUpdate.h"
#include "documents/editor/TableScan.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTypes.h"

#include <QStringList>

#include <limits>

using namespace Qt::StringLiterals;
using namespace platform::richtext;

namespace documents {

namespace {

// T_Start numbers only fields of this type; other fields are passed over and take no number.
constexpr int kTemplateField = 1;

// Rows and columns reach the control as 16-bit numbers.
bool fitsCell(std::int32_t row, std::int32_t column)
{
    // Out-of-range numbers are refused because narrowing would hit another cell: 65537 cut to 16
    // bits is 1.
    constexpr std::int32_t low = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t high = std::numeric_limits<std::int16_t>::max();
    return row >= low && row <= high && column >= low && column <= high;
}

// The list form that txIdAt takes apart again; no ids give an empty string, for which txIdAt
// answers 0.
QString joinIds(const std::vector<int> &ids)
{
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    return texts.join(u',');
}

}  // namespace

// k counts from 1, and a number past the end gives the last id: for "4,9", 1 gives 4 and 5 gives
// 9. Zero, a negative number or an empty list gives 0.
int uTxm::txIdAt(const QString &sIds, int k)
{
    if (k <= 0)
        return 0;
    const QStringList ids = sIds.split(u',', Qt::SkipEmptyParts);
    if (ids.isEmpty())
        return 0;
    return ids.at(std::min<qsizetype>(k, ids.size()) - 1).trimmed().toInt();
}

void uTxm::T_Start(const QString &sBmp)
{
    InternalUpdate update(*this);
    m_sBmp = sBmp;
    m_aTbNo.clear();
    m_txt->enterFrame(0);
    for (int table : txTbScan(*m_txt))
        m_aTbNo.emplace_back(0, table);

    std::vector<int> fields;
    for (int id = m_txt->nextField(0); id != 0; id = m_txt->nextField(id)) {
        // fieldType() speaks of the current field, so each one is made current before it is asked.
        if (m_txt->setCurrentField(id) && m_txt->fieldType() == kTemplateField)
            fields.push_back(id);
    }
    m_sFdIds = joinIds(fields);

    std::vector<int> frames;
    for (int id = m_txt->nextObject(0, kEnumFrames); id != 0; id = m_txt->nextObject(id, kEnumFrames))
        frames.push_back(id);
    m_sTfIds = joinIds(frames);
    for (int frame : frames) {
        // A frame that cannot be entered keeps its place in m_sTfIds, so later frame numbers do
        // not shift, but its tables get no numbers.
        if (!m_txt->enterFrame(frame))
            continue;
        for (int table : txTbScan(*m_txt))
            m_aTbNo.emplace_back(frame, table);
    }
    m_txt->enterFrame(0);
    // Matches no part, not even the main text's 0, so the first TvCelVL call enters the part it
    // needs.
    m_iTfNo = -1;
}

void uTxm::TvCelVL(int iNo, std::int32_t nRw, std::int32_t nCL, const QString &sVL)
{
    if (iNo < 1 || std::size_t(iNo) > m_aTbNo.size() || !fitsCell(nRw, nCL))
        return;
    const auto [part, table] = m_aTbNo[std::size_t(iNo) - 1];
    // m_iTfNo remembers the part entered last, so a run of cells in one part enters it once. It
    // changes only after a successful entry.
    if (part != m_iTfNo) {
        if (!m_txt->enterFrame(part))
            return;
        m_iTfNo = part;
    }
    m_txt->setCellText(table, nRw, nCL, sVL);
}

QString uTxm::TvCelVL(int iNo, std::int32_t nRw, std::int32_t nCL)
{
    if (iNo < 1 || std::size_t(iNo) > m_aTbNo.size() || !fitsCell(nRw, nCL))
        return {};
    const auto [part, table] = m_aTbNo[std::size_t(iNo) - 1];
    if (part != m_iTfNo) {
        if (!m_txt->enterFrame(part))
            return {};
        m_iTfNo = part;
    }
    // Line ends inside the cell are dropped without a space: "a" and "b" on two lines come back as
    // "ab".
    return m_txt->cellText(table, nRw, nCL).remove(u"\r\n"_s);
}

bool uTxm::T_TxFrDt(int iTf, const QByteArray &yDt)
{
    const int frame = txIdAt(m_sTfIds, iTf);
    const int part = m_iTfNo;
    const bool entered = m_txt->enterFrame(frame);
    m_iTfNo = part;
    if (!entered)
        return false;
    if (m_txt->loadBytes(yDt, kFormatWord, false))
        return true;
    // Bytes that are not read leave the frame empty, never with what it showed before.
    m_txt->setSelStart(0);
    // Selects the whole text of the frame, so that the empty string set next removes all of it.
    m_txt->setSelLength(int(m_txt->text().size()));
    m_txt->setSelText(QString());
    return false;
}

// Template fields are the main text's.
void uTxm::txMainPart()
{
    if (m_txt->currentFrame() == 0)
        return;
    m_txt->enterFrame(0);
    // Set along with the move, so the next TvCelVL for a table in a frame enters that frame again.
    m_iTfNo = 0;
}

void uTxm::T_TxFdTx(int iFd, const QString &sTxt)
{
    txMainPart();
    if (m_txt->setCurrentField(txIdAt(m_sFdIds, iFd)))
        m_txt->setFieldText(sTxt);
}

// A field that cannot be made current leaves the text untouched. Otherwise the field is emptied,
// the picture goes in at its place, and each call adds one paragraph end to the end of the main
// text.
void uTxm::T_TxFdPc(int iFd, const QString &sPcFL)
{
    txMainPart();
    if (!m_txt->setCurrentField(txIdAt(m_sFdIds, iFd)))
        return;
    m_txt->setFieldText(QString());
    m_txt->setSelStart(m_txt->fieldStart() - 1);
    m_txt->setSelLength(0);
    m_txt->insertPictureInline(sPcFL, -1, 100, 100);
    m_txt->setPictureInsertAttribute(1);
    m_txt->setSelStart(int(m_txt->text().size()));
    m_txt->setSelLength(0);
    m_txt->setSelText(QString(QChar(kParagraphEnd)));
}

// Leaves the view in the main text with the caret behind the last character and nothing selected,
// wherever the filling stopped.
void uTxm::T_End()
{
    m_txt->enterFrame(0);
    m_txt->setSelStart(int(m_txt->text().size()));
    m_txt->setSelLength(0);
}

}  // namespace documents
