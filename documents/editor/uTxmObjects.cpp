// Objects in the document: where a newly placed object goes, the object popup on a right click,
// the link and tag fields around a picture, and the text frame and OLE inserts.
#include "documents/editor/InternalUpdate.h"
#include "documents/editor/uTxm.h"

#include "core/Messages.h"
#include "core/Sys.h"
#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTextEdit.h"

#include <QCursor>
#include <QMenu>
#include <QMimeData>

#include <array>

using namespace Qt::StringLiterals;
using platform::richtext::TxControl;

namespace documents {

namespace {

constexpr int kPlacedDistance = 100;
constexpr int kPropertiesDistance = 320;
constexpr int kKindPicture = 2;

bool isObjectKind(int kind)
{
    return kind == kKindPicture || kind == 4 || kind == 16 || kind == 32;
}

// A neighbour counts only when it is a link or a tag.
int linkOrTag(int id, const QString &kind)
{
    return kind == u"LK"_s || kind == u"TG"_s ? id : 0;
}

// The kind as the object popup's entries take it: 1 a link, 2 a tag.
int menuKind(const QString &kind)
{
    return kind == u"LK"_s ? 1 : 2;
}

}  // namespace

// Objects are not placed inside text frames; one placed in the text and positioned keeps
// 100 twips from it. The editor's own inserts run while it is busy and keep their distances.
void uTxm::onObjectCreated(int id)
{
    m_txt->setCurrentObject(id);
    if (txBusy())
        return;
    // The control's own story decides: a frame left without its event leaves iTfNo behind.
    if (m_iTfNo != 0 && m_txt->currentFrame() != 0) {
        m_txt->removeObject();
        return;
    }
    if (m_txt->objectFlow() > 0)
        m_txt->setSideDistances({kPlacedDistance, kPlacedDistance, kPlacedDistance, kPlacedDistance});
    txChanged();
}

// The clicked object is kept inside the editor, never put on the system clipboard: the
// clipboard belongs to the user and changes only when the user cuts or copies.
void uTxm::onObjectRightClicked(int id)
{
    if (txBusy())
        return;
    const int b = m_txt->selStart();
    const int kind = txObjKind();
    if (!isObjectKind(kind)) {
        txPopRun(0, 0);
        txBarState();
        return;
    }
    m_txt->setFocus();
    m_objCopy.reset(m_txt->editor()->selectionCopy());
    int nPrvId = 0, nOwnId = 0, nNxtId = 0;
    QString sPrvKnd, sOwnKnd, sNxtKnd;
    if (kind == kKindPicture)
        txNearLnk(nPrvId, sPrvKnd, nOwnId, sOwnKnd, nNxtId, sNxtKnd);
    int iPrvKind = menuKind(sPrvKnd);
    int iNxtKind = menuKind(sNxtKnd);
    txObjMenu(kind == kKindPicture, nPrvId, iPrvKind, sOwnKnd, nNxtId, iNxtKind);
    m_sbTxm->mnObj()->exec(QCursor::pos());
    const int item = m_sbTxm->iOndx;
    if (item >= 0) {
        InternalUpdate update(*this);
        txSnap();
        m_txt->setCurrentObject(id);
        txObjAction(item, id, b, nPrvId, sPrvKnd, nOwnId, nNxtId, sNxtKnd);
    }
    m_bInUpd = false;
    txBarState();
}

void uTxm::txObjAction(int item, int id, int b, int nPrvId, const QString &sPrvKnd, int nOwnId, int nNxtId,
                       const QString &sNxtKnd)
{
    switch (item) {
    case 0:
        m_txt->setFocus();
        m_txt->clipboard(1);
        break;
    case 1:
        m_txt->setFocus();
        m_txt->clipboard(2);
        break;
    case 3:
        txPicEdit(id);
        break;
    case 5:
        m_txt->removeObject();
        if (nOwnId >= 1 && m_txt->setCurrentField(nOwnId)) {
            m_txt->setSelStart(m_txt->fieldStart());
            txFldDel(true);
        }
        setModified(true);
        break;
    case 7:
    case 8:
        txLink(item - 7, true);
        break;
    case 9:
        if (const int field = ChkJbMn4(); field > 0)
            m_txt->setCurrentField(field);
        m_txt->setSelStart(b);
        m_txt->setFocus();
        txLink(2, true);
        break;
    case 18:
    case 19: {
        const int source = item == 18 ? nPrvId : nNxtId;
        const QString &kind = item == 18 ? sPrvKnd : sNxtKnd;
        if (kind == u"LK"_s)
            txLink(0, true, source);
        else
            txTag(0, true, source);
        break;
    }
    case 21:
        m_txt->objectDialog();
        setModified(true);
        if (m_txt->setCurrentObject(id) && m_txt->objectFlow() > 0) {
            std::array<int, 4> sides = m_txt->sideDistances();
            for (int &side : sides)
                side = side == 0 ? kPropertiesDistance : side;
            m_txt->setSideDistances(sides);
        }
        break;
    default:
        break;
    }
    if (item != 7 && item != 18 && item != 19)
        return;
    // The object goes into the field just made, between its two blanks.
    const int field = m_txt->currentField();
    if (m_txt->setCurrentObject(id))
        m_txt->removeObject();
    if (!m_objCopy || field == 0 || !m_txt->setCurrentField(field))
        return;
    m_txt->setSelStart(m_txt->fieldStart());
    m_txt->setSelLength(0);
    m_txt->editor()->insertCopy(*m_objCopy);
    if (m_txt->setCurrentField(field))
        m_txt->setSelStart(m_txt->fieldEnd() + 1);
}

void uTxm::txNearLnk(int &nPrvId, QString &sPrvKnd, int &nOwnId, QString &sOwnKnd, int &nNxtId, QString &sNxtKnd)
{
    nPrvId = nOwnId = nNxtId = 0;
    sPrvKnd.clear();
    sOwnKnd.clear();
    sNxtKnd.clear();
    int a = m_txt->selStart();
    if (a == 0)
        a = 1;
    QString kind, fieldData;
    for (int id = m_txt->nextField(0); id != 0; id = m_txt->nextField(id)) {
        if (!m_txt->setCurrentField(id))
            break;
        const int s = m_txt->fieldStart();
        const int t = m_txt->fieldEnd();
        txFdData(id, kind, fieldData);
        if (s <= a && a <= t) {
            nOwnId = id;
            sOwnKnd = kind;
        } else if (a - t >= 1 && a - t <= 3) {
            nPrvId = linkOrTag(id, kind);
            sPrvKnd = kind;
        } else if (s - a >= 1 && s - a <= 3) {
            nNxtId = linkOrTag(id, kind);
            sNxtKnd = kind;
        }
    }
}

void uTxm::txInsFrame()
{
    m_txt->insertFrame(-1, 1, 0, 0, 2000, 1000, 3, kPlacedDistance);
}

void uTxm::txInsOle(bool &bOk)
{
    bOk = false;
    Sys::syMsgBox(kNoOle, nullptr, Sys::sAppTtl);
}

}  // namespace documents
