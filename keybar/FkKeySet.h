// A key set: twelve key items "F1" to "F12" in order. While it is the active set of a control it
// knows the control's window, so that changes of its items repaint the bar.
#pragma once

#include "keybar/FkKeyItem.h"
#include "keybar/FkKeyMap.h"
#include "keybar/IFkKeySet.h"

#include <QPointer>
#include <QWidget>

namespace keybar {

class FkKeySet final : public com::Object<IFkKeySet> {
public:
    static constexpr int itemsPerSet = 12;

    explicit FkKeySet(const QString &key);
    ~FkKeySet() override;

    HRESULT get_FKeyItems(const com::Variant &Index, IFkKeyItem **item) override;
    HRESULT get_Key(QString *value) override;
    HRESULT get_Count(std::int16_t *value) override;

    HRESULT GetIDsOfNames(const QString &name, com::DispId *id) override;
    HRESULT Invoke(com::DispId id, com::InvokeKind kind, std::span<const com::Variant> arguments, com::Variant *result) override;

    // Makes the items "F1" to "F12", the first ten on buttons 0 to 9.
    void InitKeyItems();
    // Lets go of the items: the set is removed from its collection.
    void cleanup();

    const QString &key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }
    int itemCount() const { return m_items.size(); }
    FkKeyItem *item(int position) const { return m_items.at(position); }
    // The first item with the key, letter case counted; -1 when none.
    int positionOfKey(const QString &key) const { return m_items.indexOf(key); }
    bool buttonTaken(std::int32_t button, const FkKeyItem *asker) const;

    void setWindow(QWidget *window) { m_window = window; }
    QWidget *window() const { return m_window; }
    // Invalidates the control's window while the set is active.
    void repaint() const;
    // Invalidates only the button an item shows on, while the set is active; an item without a
    // button shows nowhere.
    void repaintButton(std::int32_t button) const;

    com::HRESULT LoadFromStream(FkStream &stream);
    void SaveToStream(FkStream &stream) const;
    void LoadFromBag(com::IPropertyBag &bag, com::IErrorLog *log, const QString &prefix);
    void SaveToBag(com::IPropertyBag &bag, const QString &prefix) const;

private:
    static const com::DispatchTable<IFkKeySet> &dispatchTable();
    // Applies stored records to the items by position; buttons last, after the items that have a
    // record gave theirs up, so that two items may swap buttons.
    void applyRecords(const std::vector<FkKeyItem::Record> &records);

    com::ModuleLock::Hold m_moduleLock;
    QString m_key;
    FkKeyMap<FkKeyItem> m_items;
    QPointer<QWidget> m_window;
};

}  // namespace keybar
