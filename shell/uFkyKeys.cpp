// The key bindings of the function-key bar view: which key runs which menu item, the keys'
// captions and enabled states, and what a key press does.
#include "shell/uFky.h"

#include "shell/Events.h"
#include "shell/HostWindow.h"
#include "shell/MenuArray.h"
#include "shell/MenuCode.h"
#include "shell/MenuTrees.h"

#include <QAction>
#include <QSignalBlocker>

#include <algorithm>

namespace shell {

using namespace com;
using namespace keybar;

namespace {

const QString kPlainSet = QStringLiteral("F");
const QString kCtrlSet = QStringLiteral("C");

// The item's own enabled state. Qt reads a hidden action as disabled and keeps the state it
// was given for when it shows again; showing it for the moment of the look gives that state.
bool ownEnabled(QAction &item)
{
    if (item.isVisible())
        return item.isEnabled();
    const QSignalBlocker quiet(item);
    item.setVisible(true);
    const bool enabled = item.isEnabled();
    item.setVisible(false);
    return enabled;
}

// The item a menu code names; false for a code that no item's code equals.
bool readCode(const QString &code, int &group, int &index)
{
    return iHex(code, group, index) && sHex(group, index) == code;
}

}  // namespace

void uFky::cKey(const QString &sFkY, std::int32_t iMn, std::int16_t iNdx, const QString &sCp, const QString &sTp)
{
    const QAction *item = GtMnu(iMn, iNdx);
    if (!item)
        return;
    if (sHex(iMn, iNdx).isEmpty()) {
        m_reporter.report(QStringLiteral("cKey"), QStringLiteral("no menu code for %1, %2").arg(iMn).arg(iNdx));
        return;
    }
    // "表を印刷(&P)" gives the tooltip "表を印刷".
    const QString toolTip = sTp.isEmpty() ? item->text().section(u'(', 0, 0) : sTp;

    std::erase_if(m_keyMap, [&sFkY](const KeyBinding &binding) { return binding.key == sFkY; });
    m_keyMap.push_back({sFkY, iMn, iNdx});

    const ComPtr<IFkKeyItem> key = GtKyItm(sFkY);
    if (!key)
        return;
    const QString procedure = QStringLiteral("cKey");
    if (sCp.isEmpty()) {
        if (check(key->put_Caption(QString()), procedure))
            check(key->put_ToolTipText(QString()), procedure);
    } else if (check(key->put_Caption(sFkY + u' ' + sCp), procedure) && !toolTip.isEmpty()) {
        check(key->put_ToolTipText(toolTip), procedure);
    }
}

void uFky::cCap(const QString &sFkY, const QString &sCp)
{
    const ComPtr<IFkKeyItem> key = GtKyItm(sFkY);
    if (!key)
        return;
    key->put_Caption(sFkY + u' ' + sCp);
    if (const KeyBinding *binding = bindingOf(sFkY)) {
        if (QAction *item = GtMnu(binding->group, binding->index))
            item->setText(sCp);
    }
}

void uFky::cKyS()
{
    m_parentMap.clear();
    const QString tree = sFrmMnTr(m_host ? m_host->objectName() : QString());
    for (const MenuParent &parent : menuParents(tree)) {
        int group = 0;
        int index = 0;
        if (!readCode(parent.code, group, index))
            continue;
        QStringList keys;
        for (const QString &child : parent.children) {
            int childGroup = 0;
            int childIndex = 0;
            if (!readCode(child, childGroup, childIndex))
                continue;
            if (const KeyBinding *binding = bindingTo(childGroup, childIndex))
                keys << binding->key;
        }
        if (!keys.isEmpty())
            m_parentMap.push_back({group, index, keys});
    }
}

// Every edit-mode change of a window comes here: the group's menu array is looked up once, the
// indices read in place, and the keys found from the bindings by item.
void uFky::SetEnb(std::int32_t iMnu, QStringView sNdx, bool bCan, bool bVsbl)
{
    const MenuArray *array = menuArrayOf(iMnu);
    QStringList keys;
    for (const QStringView part : sNdx.tokenize(u'.')) {
        bool isNumber = false;
        const int index = part.trimmed().toInt(&isNumber);
        if (!isNumber) {
            m_reporter.report(QStringLiteral("SetEnb"), QStringLiteral("no menu index: ") + part.toString());
            return;
        }
        QAction *item = usableItem(array, index);
        if (!item)
            continue;
        if (bVsbl)
            item->setVisible(bCan);
        else if (item->isVisible())
            item->setEnabled(bCan);
        collectKeys(iMnu, index, keys);
    }
    // Keys follow bCan whether their items were hidden or disabled.
    enableKeys(keys, bCan);
}

void uFky::SetEnbByMenu()
{
    for (const KeyBinding &binding : m_keyMap) {
        const ComPtr<IFkKeyItem> key = GtKyItm(binding.key);
        if (!key)
            return;
        if (QAction *item = GtMnu(binding.group, binding.index))
            key->put_Enabled(toVariantBool(ownEnabled(*item)));
    }
}

void uFky::SetEnbKy(const QString &sFmn, bool bCan)
{
    QString list = sFmn;
    if (list.endsWith(u','))
        list.chop(1);
    enableKeys(list.split(u','), bCan);
}

void uFky::enableKeys(const QStringList &ids, bool bCan)
{
    for (const QString &id : ids) {
        const ComPtr<IFkKeyItem> key = GtKyItm(id.toUpper());
        if (key && !check(key->put_Enabled(toVariantBool(bCan)), QStringLiteral("SetEnbKy")))
            return;
    }
}

void uFky::SetDef()
{
    StActKyS(kPlainSet, QStringLiteral("SetDef"));
}

// The host may close, and this view with it, while its command runs or while queued messages
// run around it.
void uFky::mFky_FKeyPress(std::int16_t KeyIndex, int ShiftState, bool &Handled)
{
    const QPointer<uFky> self(this);
    letMessagesRun();
    if (!self)
        return;
    const QString key = sShKyS(ShiftState) + QString::number(KeyIndex);
    if (const KeyBinding *binding = bindingOf(key)) {
        Handled = true;
        if (HostWindow *host = hostWindow(m_host.data()))
            host->fnMenu(binding->group, binding->index);
        if (!self)
            return;
    }
    letMessagesRun();
    if (self)
        StActKyS(kPlainSet, QStringLiteral("mFky_FKeyPress"));
}

void uFky::mFky_ShiftStateDown(int ShiftState)
{
    StActKyS(sShKyS(ShiftState), QStringLiteral("mFky_ShiftStateDown"));
}

void uFky::mFky_ShiftStateUp(int)
{
    StActKyS(kPlainSet, QStringLiteral("mFky_ShiftStateUp"));
}

QAction *uFky::GtMnu(int group, int index) const
{
    return usableItem(menuArrayOf(group), index);
}

const MenuArray *uFky::menuArrayOf(int group) const
{
    const HostWindow *host = hostWindow(m_host.data());
    const QString name = menuArrayName(group);
    return host && !name.isEmpty() ? host->menuArray(name) : nullptr;
}

QAction *uFky::usableItem(const MenuArray *array, int index)
{
    QAction *item = array ? array->item(index) : nullptr;
    return item && !MenuArray::isSeparator(*item) ? item : nullptr;
}

const uFky::KeyBinding *uFky::bindingTo(int group, int index) const
{
    const auto bound = std::find_if(m_keyMap.begin(), m_keyMap.end(), [group, index](const KeyBinding &binding) {
        return binding.group == group && binding.index == index;
    });
    return bound != m_keyMap.end() ? &*bound : nullptr;
}

void uFky::collectKeys(int group, int index, QStringList &keys) const
{
    if (const KeyBinding *binding = bindingTo(group, index))
        keys << binding->key;
    const auto parent = std::find_if(m_parentMap.begin(), m_parentMap.end(), [group, index](const ParentKeys &entry) {
        return entry.group == group && entry.index == index;
    });
    if (parent != m_parentMap.end())
        keys << parent->keys;
}

// Key id "C5" is item "F5" of key set "C": the bar names its items after the key alone.
ComPtr<IFkKeyItem> uFky::GtKyItm(const QString &keyId) const
{
    const auto kept = std::find_if(m_keyItems.begin(), m_keyItems.end(),
                                   [&keyId](const auto &entry) { return entry.first == keyId; });
    if (kept != m_keyItems.end())
        return kept->second;
    ComPtr<IFkKeySets> sets;
    ComPtr<IFkKeySet> set;
    ComPtr<IFkKeyItem> item;
    if (!mFky || keyId.isEmpty() || failed(mFky->get_KeySets(sets.put()))
        || failed(sets->get_Item(Variant::string(keyId.left(1)), set.put()))
        || failed(set->get_FKeyItems(Variant::string(u'F' + keyId.mid(1)), item.put())))
        return {};
    m_keyItems.emplace_back(keyId, item);
    return item;
}

void uFky::StActKyS(const QString &keySet, const QString &procedure)
{
    if (mFky)
        check(mFky->put_ActiveKeySet(Variant::string(keySet)), procedure);
}

QString uFky::sShKyS(int shiftState)
{
    return shiftState == fkControl ? kCtrlSet : kPlainSet;
}

const uFky::KeyBinding *uFky::bindingOf(const QString &key) const
{
    const auto bound = std::find_if(m_keyMap.begin(), m_keyMap.end(),
                                    [&key](const KeyBinding &binding) { return binding.key == key; });
    return bound != m_keyMap.end() ? &*bound : nullptr;
}

}  // namespace shell
