/*
 * Builds a set's items, finds them by key or position for a host, and saves and loads them. Each
 * item holds a plain pointer back to its set, so the set cuts that pointer before it lets an item
 * go. Loading from a stream or a bag first gathers records, then passes them to one shared routine
 * that settles the buttons last. Repaint requests reach the screen only while a window is set.
 */
#include "keybar/FkKeySet.h"

#include "keybar/FkBarWindow.h"
#include "keybar/FkModule.h"
#include "keybar/FkStream.h"
#include "platform/com/IPropertyBag.h"

namespace keybar {

using namespace com;
using namespace Qt::StringLiterals;

FkKeySet::FkKeySet(const QString &key) : m_moduleLock(FkModule::instance().lock()), m_key(key) {}

FkKeySet::~FkKeySet()
{
    // A host may still hold some items, and their pointer to this set must be cleared before the
    // set is gone.
    cleanup();
}

HRESULT FkKeySet::get_FKeyItems(const Variant &Index, IFkKeyItem **item)
{
    if (!item)
        return E_POINTER;
    *item = nullptr;
    int position = -1;
    if (Index.type() == VT_BSTR) {
        if (Index.stringValue().isEmpty())
            return CTL_E_INVALIDUSEOFNULL;
        // Only the single-byte letters change case, as in the system's code page.
        QString key = Index.stringValue();
        // The look-up counts letter case and the items are named "F1" to "F12", so "f5" has to
        // become "F5" to be found.
        for (QChar &c : key)
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - 'a' + 'A');
        position = m_items.indexOf(key);
    } else {
        std::int32_t number = 0;
        if (const HRESULT hr = Index.toInt32(number); failed(hr))
            return hr;
        // Numbers count from zero: 0 gives "F1", 11 gives "F12", and 12 or a negative number ends
        // in the index error below.
        position = number >= 0 && number < m_items.size() ? number : -1;
    }
    if (position < 0)
        return CTL_E_INVALIDPROPERTYARRAYINDEX;
    return copyTo<IFkKeyItem>(m_items.at(position), item);
}

HRESULT FkKeySet::get_Key(QString *value)
{
    if (!value)
        return E_POINTER;
    // A set without a key answers with a failure and leaves the caller's string as it was.
    if (m_key.isEmpty())
        return E_FAIL;
    *value = m_key;
    return S_OK;
}

HRESULT FkKeySet::get_Count(std::int16_t *value)
{
    if (!value)
        return E_POINTER;
    *value = static_cast<std::int16_t>(m_items.size());
    return S_OK;
}

HRESULT FkKeySet::GetIDsOfNames(const QString &name, DispId *id)
{
    return dispatchTable().idOfName(name, id);
}

HRESULT FkKeySet::Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result)
{
    return dispatchTable().invoke(*this, id, kind, arguments, result);
}

const DispatchTable<IFkKeySet> &FkKeySet::dispatchTable()
{
    static const DispatchTable<IFkKeySet> table = DispatchTable<IFkKeySet>()
        .get(u"FKeyItems"_s, 0, &IFkKeySet::get_FKeyItems)
        .get(u"Key"_s, 1, &IFkKeySet::get_Key)
        .get(u"Count"_s, 2, &IFkKeySet::get_Count);
    return table;
}

// Appends to the list without emptying it, so it expects a set that has no items yet.
void FkKeySet::InitKeyItems()
{
    for (int n = 1; n <= itemsPerSet; ++n) {
        const QString key = u"F"_s + QString::number(n);
        ComPtr<FkKeyItem> item = make<FkKeyItem>(this, key);
        // F10 gets button 9; F11 and F12 keep the initial -1 and show on no button.
        if (n <= 10)
            item->put_ButtonIndex(n - 1);
        m_items.insert(-1, key, std::move(item));
    }
}

void FkKeySet::cleanup()
{
    // The pointer returned by takeAt keeps the item alive until detachOwner is done, even if the
    // list held the last reference.
    while (m_items.size() > 0)
        m_items.takeAt(m_items.size() - 1)->detachOwner();
}

bool FkKeySet::buttonTaken(std::int32_t button, const FkKeyItem *asker) const
{
    // The asker is skipped so that an item may be given the button it already has. Items without a
    // button all carry -1, so the answer means something only for a real button.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i) != asker && m_items.at(i)->buttonIndex() == button)
            return true;
    return false;
}

void FkKeySet::repaint() const
{
    // The QPointer turns null by itself when the widget is destroyed, so a closed window is simply
    // not repainted.
    if (m_window)
        m_window->update();
}

void FkKeySet::repaintButton(std::int32_t button) const
{
    if (button < 0)
        return;
    // Only a bar window can repaint a single button; a window of another type is repainted whole.
    if (auto *bar = qobject_cast<FkBarWindow *>(m_window.data()))
        bar->updateButton(button);
    else
        repaint();
}

void FkKeySet::applyRecords(const std::vector<FkKeyItem::Record> &records)
{
    const int count = std::min<int>(static_cast<int>(records.size()), m_items.size());
    // If F1 on button 0 and F2 on button 1 are stored as 1 and 0, both drop to -1 here, so neither
    // finds its new button taken in the second loop.
    for (int i = 0; i < count; ++i) {
        m_items.at(i)->applyRecord(records[static_cast<std::size_t>(i)]);
        if (records[static_cast<std::size_t>(i)].buttonIndex)
            m_items.at(i)->put_ButtonIndex(-1);
    }
    // A stored button that another stored item already took is refused; the item keeps none.
    for (int i = 0; i < count; ++i)
        if (const auto &button = records[static_cast<std::size_t>(i)].buttonIndex)
            m_items.at(i)->put_ButtonIndex(*button);
}

HRESULT FkKeySet::LoadFromStream(FkStream &stream)
{
    std::int32_t count = 0;
    // A failed read returns before anything is applied, so the items keep their old state.
    if (const HRESULT hr = stream.readCount(count, FkStream::maxItems); failed(hr))
        return hr;
    std::vector<FkKeyItem::Record> records;
    // Records beyond the set's own items are read and dropped, to stay in step.
    for (std::int32_t i = 0; i < count; ++i) {
        FkKeyItem::Record record;
        if (const HRESULT hr = FkKeyItem::readRecord(stream, record); failed(hr))
            return hr;
        if (i < m_items.size())
            records.push_back(std::move(record));
    }
    applyRecords(records);
    return S_OK;
}

void FkKeySet::SaveToStream(FkStream &stream) const
{
    stream.write(static_cast<std::int32_t>(m_items.size()));
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->SaveToStream(stream);
}

void FkKeySet::LoadFromBag(IPropertyBag &bag, IErrorLog *log, const QString &prefix)
{
    // Without a stored count the set stays as it is.
    Variant count = Variant::i4(0);
    if (failed(bag.Read(prefix + u".Count"_s, &count, log)))
        return;
    std::vector<FkKeyItem::Record> records;
    // The smaller of the stored count and the item count is used; a negative count reads no
    // records.
    const std::int64_t stored = std::min<std::int64_t>(count.integerValue(), m_items.size());
    for (std::int64_t j = 0; j < stored; ++j)
        records.push_back(FkKeyItem::readRecord(bag, log, prefix + u".FKeyItem"_s + QString::number(j)));
    applyRecords(records);
}

void FkKeySet::SaveToBag(IPropertyBag &bag, const QString &prefix) const
{
    bag.Write(prefix + u".Count"_s, Variant::i4(m_items.size()));
    for (int j = 0; j < m_items.size(); ++j)
        m_items.at(j)->SaveToBag(bag, prefix + u".FKeyItem"_s + QString::number(j));
}

}  // namespace keybar
