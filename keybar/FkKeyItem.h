// One function key of a key set. It belongs to its set until the set lets it go; a host may
// hold it longer, and it then works on its own (no button check against the others, nothing to
// repaint).
#pragma once

#include "keybar/FkDrawingRecord.h"
#include "keybar/IFkKeyItem.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/IPropertyTypes.h"
#include "platform/com/ModuleLock.h"
#include "platform/com/Object.h"

#include <optional>

namespace com {
class IErrorLog;
class IPropertyBag;
}  // namespace com

namespace keybar {

class FkKeySet;
class FkStream;

class FkKeyItem final : public com::Object<IFkKeyItem, com::IPropertyTypes> {
public:
    // A stored key-item record. `buttonIndex` is applied by the set once all its records are in,
    // so that buttons can change hands between items.
    struct Record {
        std::optional<QString> caption;
        std::optional<QString> toolTipText;
        std::optional<std::int32_t> buttonIndex;
        std::optional<com::OleColor> backColor;
        std::optional<com::OleColor> foreColor;
        std::optional<com::OleColor> maskColor;
        std::optional<bool> enabled;
        std::optional<com::ComPtr<com::IPictureDisp>> picture;  // a null picture removes it
    };

    FkKeyItem(FkKeySet *owner, const QString &key);

    HRESULT get_BackColor(com::OleColor *value) override;
    HRESULT put_BackColor(com::OleColor value) override;
    HRESULT get_ButtonIndex(std::int32_t *value) override;
    HRESULT put_ButtonIndex(std::int32_t value) override;
    HRESULT get_Caption(QString *value) override;
    HRESULT put_Caption(const QString &value) override;
    HRESULT get_Enabled(com::VariantBool *value) override;
    HRESULT put_Enabled(com::VariantBool value) override;
    HRESULT get_ForeColor(com::OleColor *value) override;
    HRESULT put_ForeColor(com::OleColor value) override;
    HRESULT get_Key(QString *value) override;
    HRESULT get_ToolTipText(QString *value) override;
    HRESULT put_ToolTipText(const QString &value) override;
    HRESULT putref_Picture(com::IPictureDisp *value) override;
    HRESULT put_Picture(com::IPictureDisp *value) override;
    HRESULT get_Picture(com::IPictureDisp **value) override;
    HRESULT get_MaskColor(com::OleColor *value) override;
    HRESULT put_MaskColor(com::OleColor value) override;

    HRESULT GetIDsOfNames(const QString &name, com::DispId *id) override;
    HRESULT Invoke(com::DispId id, com::InvokeKind kind, std::span<const com::Variant> arguments, com::Variant *result) override;
    HRESULT GetProperties(std::vector<com::PropertyDescription> *properties) override;

    void detachOwner() { m_owner = nullptr; }

    std::int32_t buttonIndex() const { return m_buttonIndex; }
    bool enabled() const { return m_enabled; }
    const QString &caption() const { return m_caption; }
    const QString &toolTipText() const { return m_toolTipText; }
    com::OleColor backColor() const { return m_backColor; }
    com::OleColor foreColor() const { return m_foreColor; }
    com::OleColor maskColor() const { return m_maskColor; }
    const FkDrawingRecord &drawingRecord() const { return m_drawingRecord; }

    static HRESULT readRecord(FkStream &stream, Record &record);
    static Record readRecord(com::IPropertyBag &bag, com::IErrorLog *log, const QString &prefix);
    // Applies every field of the record but the button.
    void applyRecord(const Record &record);
    void SaveToStream(FkStream &stream) const;
    void SaveToBag(com::IPropertyBag &bag, const QString &prefix) const;

private:
    static const com::DispatchTable<IFkKeyItem> &dispatchTable();
    void repaintOwner() const;
    void rebuildDrawingRecord();

    com::ModuleLock::Hold m_moduleLock;
    FkKeySet *m_owner;
    std::int32_t m_buttonIndex = -1;
    bool m_enabled = true;
    QString m_caption;
    QString m_key;
    QString m_toolTipText;
    com::OleColor m_backColor = 0xFFFFFFFFu;
    com::OleColor m_foreColor = 0xFFFFFFFFu;
    com::OleColor m_maskColor = 0xFFFFFFFFu;
    FkDrawingRecord m_drawingRecord;
    com::ComPtr<com::IPictureDisp> m_picture;
};

}  // namespace keybar
