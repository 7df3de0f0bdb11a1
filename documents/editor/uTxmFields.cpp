// Links, tags, tooltips and template fields: marked fields of the text control whose data text
// tells their kind. The commands insert, edit, delete and copy them; every field the editor makes
// carries the edit attribute 149 and the body text's font in its kind's colour, underlined.
#include "documents/editor/uTxm.h"

#include "core/Convert.h"
#include "data/zClt.h"
#include "documents/editor/ColourValues.h"
#include "documents/editor/Frmt.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTypes.h"

#include <optional>

using namespace Qt::StringLiterals;
using namespace platform::richtext;

namespace documents {

namespace {

constexpr int kFieldEditAttribute = 149;
constexpr int kLinkKind = 6;
constexpr int kTagKind = 7;
constexpr int kTipKind = 8;
// A picture or object carries its link or tag in a field of two blanks around it.
const QString kObjectCaption = u"  "_s;
const QString kTemplateData = u"@"_s;

// The data of field `id`, leaving the control's current field as it was.
QString dataOf(TxControl &control, int id)
{
    const int current = control.currentField();
    if (!control.setCurrentField(id))
        return {};
    QString data = control.fieldData();
    control.setCurrentField(current);
    return data;
}

void select(TxControl &control, int start, int length)
{
    control.setSelStart(start);
    control.setSelLength(length);
}

// The field an edit or delete works on, made current; 0 for an insert; none when no field lies at
// the caret.
std::optional<int> fieldForMode(TxControl &control, int iMode)
{
    if (iMode != 1 && iMode != 2)
        return 0;
    const int id = control.fieldAtCaret();
    if (id == 0 || !control.setCurrentField(id))
        return std::nullopt;
    return id;
}

// Edits field `id` of the kind, or inserts a new one at the caret when `id` is 0. An object's
// field keeps its two blanks whatever the caption.
void putField(uTxm &view, TxControl &control, int id, int kind, bool object, const QString &caption,
              const QString &data)
{
    if (id == 0) {
        view.txFldIns(kind, object ? kObjectCaption : caption, data);
        return;
    }
    control.setCurrentField(id);
    if (!object)
        control.setFieldText(caption);
    control.setFieldType(kind == kLinkKind ? 1 : 2);
    control.setFieldData(data);
    control.setFieldEditAttribute(kFieldEditAttribute);
}

}  // namespace

void uTxm::txSelTrim()
{
    const int length = m_txt->selLength();
    if (length <= 0)
        return;
    const QString text = m_txt->selText();
    if (text.endsWith(QChar(kParagraphEnd)) || text.endsWith(QChar(kLineBreak)))
        m_txt->setSelLength(length - 1);
}

void uTxm::txFldIns(int iFdKnd, const QString &sFdTx, const QString &sFdDt)
{
    const Frmt::FmtRec &body = Frmt::preset(Frmt::Body);
    const int a = m_txt->selStart();
    m_txt->setSelText(QString());
    if (!m_txt->insertField(sFdTx))
        return;
    const int id = m_txt->currentField();
    select(*m_txt, a, int(sFdTx.size()));
    m_txt->setFontName(body.fontName);
    m_txt->setFontSize(body.fontSize);
    m_txt->setForeColor(Frmt::ftLnkColour(iFdKnd == kTagKind ? u"TG"_s : iFdKnd == kTipKind ? u"TP"_s : u"LK"_s));
    m_txt->setBackColor(kWhite);
    m_txt->setBold(0);
    m_txt->setUnderline(1);
    if (id != 0 && m_txt->currentField() == id) {
        m_txt->setFieldType(iFdKnd == kLinkKind ? 1 : 2);
        m_txt->setFieldData(sFdDt);
        m_txt->setFieldEditAttribute(kFieldEditAttribute);
    }
    // Typing goes on after the field in body format.
    select(*m_txt, a + int(sFdTx.size()), 0);
    m_txt->setUnderline(0);
    m_txt->setForeColor(body.foreColor);
    m_txt->setBackColor(body.backColor);
    m_iCurSty = Frmt::Body;
    m_txt->setFocus();
}

void uTxm::txFldDel(bool bAll)
{
    const int id = m_txt->fieldAtCaret();
    if (id == 0 || !m_txt->setCurrentField(id))
        return;
    const int first = m_txt->fieldStart() - 1;
    const int end = m_txt->fieldEnd();
    if (m_txt->removeField(!bAll) && !bAll) {
        select(*m_txt, first, end - first);
        // An object's field goes with its two blanks; the object stays, selected.
        if (m_txt->selText() == u" "_s + QChar(kObjectChar) + u" "_s) {
            select(*m_txt, first + 2, 1);
            m_txt->setSelText(QString());
            select(*m_txt, first, 1);
            m_txt->setSelText(QString());
            select(*m_txt, first, 1);
        }
        const Frmt::FmtRec &body = Frmt::preset(Frmt::Body);
        m_txt->setFontName(body.fontName);
        m_txt->setFontSize(body.fontSize);
        m_txt->setForeColor(body.foreColor);
        m_txt->setBackColor(body.backColor);
        m_txt->setUnderline(0);
    }
    m_txt->setSelLength(0);
}

int uTxm::txLink(int iMode, bool bObj, int iSrcFd)
{
    if (iMode != 2)
        txSelTrim();
    const std::optional<int> field = fieldForMode(*m_txt, iMode);
    if (!field)
        return iMode;
    const int id = *field;
    if (bObj && iSrcFd > 0 && iMode == 0) {
        txFldIns(kLinkKind, kObjectCaption, dataOf(*m_txt, iSrcFd));
    } else if (iMode == 2) {
        txFldDel(false);
    } else {
        const QString proposal = iMode == 1 ? m_txt->fieldText() + u'\t' + m_txt->fieldData() : m_txt->selText();
        const QString answer = m_sbTxm->Act(bObj ? u"LK_OBJ"_s : u"LK"_s, proposal);
        QString caption;
        QString target;
        zClt::instance().T_SpltWd(answer, u"\t"_s, caption, target);
        if (target.isEmpty() || (caption.isEmpty() && !bObj))
            return -1;
        putField(*this, *m_txt, id, kLinkKind, bObj, caption, target);
    }
    setModified(true);
    return iMode;
}

int uTxm::txTag(int iMode, bool bObj, int iSrcFd)
{
    if (m_iTy != -2)
        return iMode;
    if (iMode != 2)
        txSelTrim();
    const std::optional<int> field = fieldForMode(*m_txt, iMode);
    if (!field)
        return iMode;
    const int id = *field;
    if (bObj && iSrcFd > 0 && iMode == 0) {
        const QString source = dataOf(*m_txt, iSrcFd);
        if (!source.startsWith(u"TG_"_s))
            return iMode;
        txFldIns(kTagKind, kObjectCaption, source);
    } else if (iMode == 2) {
        txFldDel(false);
    } else {
        QString sNo;
        QString sSz;
        emit eAskTag(sNo, sSz);
        const QString caption = sSz.trimmed();
        if (caption.isEmpty() || core::Val(sNo) == 0)
            return -1;
        putField(*this, *m_txt, id, kTagKind, bObj, sSz, u"TG_"_s + sNo);
    }
    setModified(true);
    return iMode;
}

int uTxm::txTip(int iMode)
{
    if (iMode != 1 && iMode != 2)
        return iMode;
    const int id = m_txt->fieldAtCaret();
    if (id == 0 || !m_txt->setCurrentField(id))
        return iMode;
    QString tip;
    if (Frmt::ftLnkTyp(m_txt->fieldData(), &tip) != u"TP"_s)
        return iMode;
    if (iMode == 2) {
        txFldDel(false);
    } else {
        const QString answer = m_sbTxm->Act(u"LK"_s, m_txt->fieldText() + u'\t' + tip);
        QString caption;
        QString text;
        zClt::instance().T_SpltWd(answer, u"\t"_s, caption, text);
        if (text.isEmpty() || caption.isEmpty())
            return -1;
        putField(*this, *m_txt, id, kTipKind, false, caption, u"TP_"_s + text);
    }
    setModified(true);
    return iMode;
}

void uTxm::txFdMark(int iMd)
{
    if (iMd == 1) {
        if (!m_txt->insertField(u"[FD]"_s))
            return;
        m_txt->setFieldType(1);
        m_txt->setFieldData(kTemplateData);
        m_txt->setFieldEditAttribute(kFieldEditAttribute);
        setModified(true);
        return;
    }
    const int id = m_txt->fieldAtCaret();
    // Only a template field turns back into "@": a link is a type-1 field too, and its caption
    // must not be lost.
    if (id == 0 || !m_txt->setCurrentField(id) || m_txt->fieldType() != 1 || m_txt->fieldData() != kTemplateData)
        return;
    const int at = m_txt->fieldStart() - 1;
    if (!m_txt->removeField(false))
        return;
    select(*m_txt, at, 0);
    m_txt->setSelText(kTemplateData);
    setModified(true);
}

void uTxm::txFdColor(int start, int length)
{
    const int selStart = m_txt->selStart();
    const int selLength = m_txt->selLength();
    const int current = m_txt->currentField();
    for (int id = m_txt->nextField(0); id != 0; id = m_txt->nextField(id)) {
        if (!m_txt->setCurrentField(id) || m_txt->fieldType() == 0)
            continue;
        const int first = m_txt->fieldStart() - 1;
        const int end = m_txt->fieldEnd();
        // In range mode only the fields that share a character with the range.
        if (length >= 0 && (end <= start || first >= start + length || end <= first))
            continue;
        const QString kind = Frmt::ftLnkTyp(m_txt->fieldData());
        const Frmt::FmtRec &body = Frmt::preset(Frmt::Body);
        select(*m_txt, first, end - first);
        m_txt->setFontName(body.fontName);
        m_txt->setFontSize(body.fontSize);
        m_txt->setForeColor(Frmt::ftLnkColour(kind));
        m_txt->setBold(0);
        m_txt->setStrikethrough(0);
        m_txt->setUnderline(1);
    }
    m_txt->setCurrentField(current);
    select(*m_txt, selStart, selLength);
}

}  // namespace documents
