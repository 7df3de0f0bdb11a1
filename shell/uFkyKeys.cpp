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

}  // namespace

void uFky::cKey(const QString &sFkY, std::int32_t iMn, std::int16_t iNdx, const QString &sCp, const QString &sTp)
{
    const QAction *item = GtMnu(iMn, iNdx);
    if (!item)
        return;
    const QString code = sHex(iMn, iNdx);
    if (code.isEmpty()) {
        m_reporter.report(QStringLiteral("cKey"), QStringLiteral("no menu code for %1, %2").arg(iMn).arg(iNdx));
        return;
    }
    // "表を印刷(&P)" gives the tooltip "表を印刷".
    const QString toolTip = sTp.isEmpty() ? item->text().section(u'(', 0, 0) : sTp;

    std::erase_if(m_keyMap, [&sFkY](const KeyBinding &binding) { return binding.key == sFkY; });
    m_keyMap.push_back({sFkY, code});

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
    int group = 0;
    int index = 0;
    if (const KeyBinding *binding = bindingOf(sFkY); binding && iHex(binding->code, group, index)) {
        if (QAction *item = GtMnu(group, index))
            item->setText(sCp);
    }
}

void uFky::cKyS()
{
    m_parentMap.clear();
    const QString tree = sFrmMnTr(m_host ? m_host->objectName() : QString());
    for (const MenuParent &parent : menuParents(tree)) {
        QStringList keys;
        for (const QString &child : parent.children) {
            if (const QString key = GtMnuKy(child); !key.isEmpty())
                keys << key;
        }
        if (!keys.isEmpty())
            m_parentMap.push_back({parent.code, keys});
    }
}

// Every edit-mode change of a window comes here: the group's menu array is looked up once, the
// indices read in place, and the keys set from their list as found.
void uFky::SetEnb(std::int32_t iMnu, const QString &sNdx, bool bCan, bool bVsbl)
{
    const MenuArray *array = menuArrayOf(iMnu);
    QStringList keys;
    for (const QStringView part : QStringView(sNdx).tokenize(u'.')) {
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
        const QString code = sHex(iMnu, index);
        if (const QString key = GtMnuKy(code); !key.isEmpty())
            keys << key;
        const auto parent = std::find_if(m_parentMap.begin(), m_parentMap.end(),
                                         [&code](const ParentKeys &entry) { return entry.code == code; });
        if (parent != m_parentMap.end())
            keys << parent->keys;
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
        int group = 0;
        int index = 0;
        if (QAction *item = iHex(binding.code, group, index) ? GtMnu(group, index) : nullptr)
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
        int group = 0;
        int index = 0;
        if (HostWindow *host = hostWindow(m_host.data()); host && iHex(binding->code, group, index))
            host->fnMenu(group, index);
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

QString uFky::GtMnuKy(const QString &code) const
{
    const auto bound = std::find_if(m_keyMap.begin(), m_keyMap.end(),
                                    [&code](const KeyBinding &binding) { return binding.code == code; });
    return bound != m_keyMap.end() ? bound->key : QString();
}

// Key id "C5" is item "F5" of key set "C": the bar names its items after the key alone.
ComPtr<IFkKeyItem> uFky::GtKyItm(const QString &keyId) const
{
    ComPtr<IFkKeySets> sets;
    ComPtr<IFkKeySet> set;
    ComPtr<IFkKeyItem> item;
    if (!mFky || keyId.isEmpty() || failed(mFky->get_KeySets(sets.put()))
        || failed(sets->get_Item(Variant::string(keyId.left(1)), set.put()))
        || failed(set->get_FKeyItems(Variant::string(u'F' + keyId.mid(1)), item.put())))
        return {};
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
