// A style set: the look of every button of the bar. A set may take another's settings once
// through `Parent`; it keeps only a weak hold on that parent, which can go away.
#pragma once

#include "keybar/IFkStyleSet.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/IPropertyTypes.h"
#include "platform/com/ModuleLock.h"
#include "platform/com/Object.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace com {
class IErrorLog;
class IPropertyBag;
}  // namespace com

namespace keybar {

// Forward declarations are enough here, since the header uses these types only through pointers
// and references. FkStyleSets.h includes this header, so including it back from here would make a
// circle.
class FkStream;
class FkStyleSets;

class FkStyleSet final : public com::Object<IFkStyleSet, com::IPropertyTypes> {
public:
    explicit FkStyleSet(const QString &key);

    // The set behind an interface, when it is one of this library's.
    static FkStyleSet *fromInterface(com::IUnknown *object);

    HRESULT get_AlignHorizontal(fkAlignHConst *value) override;
    HRESULT put_AlignHorizontal(fkAlignHConst value) override;
    HRESULT get_AlignVertical(fkAlignVConst *value) override;
    HRESULT put_AlignVertical(fkAlignVConst value) override;
    HRESULT get_Key(QString *value) override;
    HRESULT get_BackColor(com::OleColor *value) override;
    HRESULT put_BackColor(com::OleColor value) override;
    HRESULT get_Bevel(std::int32_t *value) override;
    HRESULT put_Bevel(std::int32_t value) override;
    HRESULT get_BevelLight(std::int32_t *value) override;
    HRESULT put_BevelLight(std::int32_t value) override;
    HRESULT get_BevelShade(std::int32_t *value) override;
    HRESULT put_BevelShade(std::int32_t value) override;
    HRESULT get_BorderColor(com::OleColor *value) override;
    HRESULT put_BorderColor(com::OleColor value) override;
    HRESULT get_BorderStyle(fkBorderStyleConst *value) override;
    HRESULT put_BorderStyle(fkBorderStyleConst value) override;
    HRESULT get_Font3D(fkFont3DConst *value) override;
    HRESULT put_Font3D(fkFont3DConst value) override;
    HRESULT get_ForeColor(com::OleColor *value) override;
    HRESULT put_ForeColor(com::OleColor value) override;
    HRESULT get_PicturePosition(fkPicturePosConst *value) override;
    HRESULT put_PicturePosition(fkPicturePosConst value) override;
    HRESULT get_Parent(com::Variant *value) override;
    HRESULT put_Parent(const com::Variant &value) override;
    HRESULT get_PictureSpacing(std::int32_t *value) override;
    HRESULT put_PictureSpacing(std::int32_t value) override;
    HRESULT get_UseMaskColor(com::VariantBool *value) override;
    HRESULT put_UseMaskColor(com::VariantBool value) override;
    HRESULT get_WordWrap(com::VariantBool *value) override;
    HRESULT put_WordWrap(com::VariantBool value) override;
    HRESULT putref_Font(com::IFontDisp *value) override;
    HRESULT put_Font(com::IFontDisp *value) override;
    HRESULT get_Font(com::IFontDisp **value) override;
    HRESULT get_FontBold(com::VariantBool *value) override;
    HRESULT put_FontBold(com::VariantBool value) override;
    HRESULT get_FontItalic(com::VariantBool *value) override;
    HRESULT put_FontItalic(com::VariantBool value) override;
    HRESULT get_FontName(QString *value) override;
    HRESULT put_FontName(const QString &value) override;
    HRESULT get_FontSize(com::Currency *value) override;
    HRESULT put_FontSize(com::Currency value) override;
    HRESULT get_FontStrikethrough(com::VariantBool *value) override;
    HRESULT put_FontStrikethrough(com::VariantBool value) override;
    HRESULT get_FontUnderline(com::VariantBool *value) override;
    HRESULT put_FontUnderline(com::VariantBool value) override;
    HRESULT get_FontCharset(std::int16_t *value) override;
    HRESULT put_FontCharset(std::int16_t value) override;

    HRESULT GetIDsOfNames(const QString &name, com::DispId *id) override;
    HRESULT Invoke(com::DispId id, com::InvokeKind kind, std::span<const com::Variant> arguments, com::Variant *result) override;
    HRESULT GetProperties(std::vector<com::PropertyDescription> *properties) override;

    // A new set of the collection: its own copy of the container's font, when there is one, and
    // the system colours.
    void InitStyleSet(FkStyleSets *collection, com::IFontDisp *ambientFont);
    // FkStyleSets::releaseElement calls this when the set leaves. A host may go on holding the set
    // after that, and the plain pointer would otherwise still name a collection that may be gone.
    void detachCollection() { m_collection = nullptr; }

    const QString &key() const { return m_key; }
    // The interface offers hosts get_Key alone; renaming is for the library's own code. Nothing is
    // checked here, neither an empty key nor one that another set already has.
    void setKey(const QString &key) { m_key = key; }
    // Fkey hands its window to the active set and passes null to the set that stops being active.
    void setWindow(QWidget *window) { m_window = window; }

    // Direct readers for the library's own code: unlike the interface getters they need no out
    // pointer and cannot fail, and flags come as plain bool instead of VariantBool.
    fkAlignHConst alignHorizontal() const { return m_alignHorizontal; }
    fkAlignVConst alignVertical() const { return m_alignVertical; }
    fkBorderStyleConst borderStyle() const { return m_borderStyle; }
    fkFont3DConst font3D() const { return m_font3D; }
    fkPicturePosConst picturePosition() const { return m_picturePosition; }
    std::int32_t bevel() const { return m_bevel; }
    std::int32_t bevelLight() const { return m_bevelLight; }
    std::int32_t bevelShade() const { return m_bevelShade; }
    std::int32_t pictureSpacing() const { return m_pictureSpacing; }
    bool useMaskColor() const { return m_useMaskColor; }
    bool wordWrap() const { return m_wordWrap; }
    com::OleColor backColor() const { return m_backColor; }
    com::OleColor borderColor() const { return m_borderColor; }
    com::OleColor foreColor() const { return m_foreColor; }
    // The font in use; the system font when the set has none.
    QFont fontInUse() const;
    // Takes the font in use afresh from the font object; E_FAIL without one.
    com::HRESULT refreshFont();

    // Returns a result that the caller can test, unlike LoadFromBag, whose only way to tell of a
    // problem is the error log handed to it.
    com::HRESULT LoadFromStream(FkStream &stream);
    void SaveToStream(FkStream &stream) const;
    void LoadFromBag(com::IPropertyBag &bag, com::IErrorLog *log, const QString &prefix);
    void SaveToBag(com::IPropertyBag &bag, const QString &prefix) const;

private:
    // Asked for this id, a set answers with itself, so that the library can tell its own sets.
    static constexpr com::Guid implementationId = com::Guid::literal("{CF05BB60-9D01-41B8-9370-C71C8FDF4E07}");

    // Only declared here, which is enough because applyRecord takes it by reference.
    struct Record;
    static const com::DispatchTable<IFkStyleSet> &dispatchTable();
    // The result is untyped, so it has to point at exactly the type that belongs to the id asked
    // for. With several base interfaces, one object can have a different address for each of them.
    void *findInterface(const com::Guid &interfaceId) override;
    void applyRecord(const Record &record);
    FkStyleSet *parent() const;
    void CopyParentStyle(FkStyleSet *parent);
    com::HRESULT repaintAfter(com::HRESULT hr) const;
    template <class Query>
    com::HRESULT readFont(Query query);
    template <class Change>
    com::HRESULT changeFont(Change change);

    // Held as long as the set lives. As the first member it is destroyed last, after the font and
    // the other members have been let go.
    com::ModuleLock::Hold m_moduleLock;
    std::int32_t m_bevel = -1;
    std::int32_t m_bevelLight = 15;
    std::int32_t m_bevelShade = -35;
    std::int32_t m_pictureSpacing = 2;
    QString m_key;
    // Empty is a state of its own, distinct from a default-constructed QFont. The value is derived
    // from the font object, so it has to be taken afresh with refreshFont when that object
    // changes.
    std::optional<QFont> m_fontInUse;
    // Not counted, and it does not turn null when the parent is destroyed. It may be followed only
    // while m_parentAlive has not expired.
    FkStyleSet *m_parent = nullptr;
    // Watches the parent's m_alive token. An expired token means that m_parent dangles, even
    // though the pointer itself still looks valid.
    std::weak_ptr<const int> m_parentAlive;
    bool m_useMaskColor = false;
    bool m_wordWrap = false;
    fkAlignHConst m_alignHorizontal = fkAlignHLeft;
    fkAlignVConst m_alignVertical = fkAlignVCenter;
    fkBorderStyleConst m_borderStyle = fkNoBorder;
    fkFont3DConst m_font3D = fkFont3DNone;
    fkPicturePosConst m_picturePosition = fkTopOfText;
    com::OleColor m_backColor;
    com::OleColor m_borderColor;
    com::OleColor m_foreColor;
    // A QPointer turns null by itself when Qt destroys the widget, so a set that never hears
    // setWindow(nullptr) is still not left with a dangling window.
    QPointer<QWidget> m_window;
    com::ComPtr<com::IFontDisp> m_font;
    // Not counted, so a set that a host holds does not keep the collection alive. detachCollection
    // clears it.
    FkStyleSets *m_collection = nullptr;
    // Expires when the set is destroyed; sets that name it as parent watch it.
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};

}  // namespace keybar
