// The font object over a QFont.
//
// Persisted data after the class identifier (all little-endian):
//   uint16 format version, 1
//   string field: the family name (4-byte byte count, UTF-16LE, two-byte terminator; at most
//                 256 characters)
//   int64 size in points x 10000 (above 0, at most 4096 points)
//   int16 weight (1 to 1000), int16 character set
//   uint8 flags: 1 italic, 2 underline, 4 strikethrough
#pragma once

#include "platform/com/DispatchTable.h"
#include "platform/com/IFont.h"
#include "platform/com/IPersist.h"
#include "platform/com/Object.h"

namespace com {

class Font final : public Object<IFont, IFontDisp, IPersistStream> {
public:
    static constexpr Guid classId = Guid::literal("{EA0E6688-77F6-44C1-8BD0-F2182FAE99E3}");
    static constexpr std::int16_t defaultCharset = 1;

    explicit Font(const QFont &font, std::int16_t charset = defaultCharset);

    HRESULT get_Name(QString *name) override;
    HRESULT put_Name(const QString &name) override;
    HRESULT get_Size(Currency *size) override;
    HRESULT put_Size(Currency size) override;
    HRESULT get_Bold(VariantBool *bold) override;
    HRESULT put_Bold(VariantBool bold) override;
    HRESULT get_Italic(VariantBool *italic) override;
    HRESULT put_Italic(VariantBool italic) override;
    HRESULT get_Underline(VariantBool *underline) override;
    HRESULT put_Underline(VariantBool underline) override;
    HRESULT get_Strikethrough(VariantBool *strikethrough) override;
    HRESULT put_Strikethrough(VariantBool strikethrough) override;
    HRESULT get_Weight(std::int16_t *weight) override;
    HRESULT put_Weight(std::int16_t weight) override;
    HRESULT get_Charset(std::int16_t *charset) override;
    HRESULT put_Charset(std::int16_t charset) override;
    HRESULT get_hFont(QFont *font) override;
    HRESULT Clone(IFont **copy) override;
    HRESULT IsEqual(IFont *other) override;

    HRESULT GetIDsOfNames(const QString &name, DispId *id) override;
    HRESULT Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result) override;

    HRESULT GetClassID(Guid *classId) override;
    HRESULT IsDirty() override;
    HRESULT Load(IStream *stream) override;
    HRESULT Save(IStream *stream, bool clearDirty) override;

private:
    static const DispatchTable<IFont> &dispatchTable();

    QFont m_font;
    std::int16_t m_charset;
    bool m_dirty = false;
};

}  // namespace com
