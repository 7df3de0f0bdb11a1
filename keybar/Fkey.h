// The function-key control: its properties and their change protocol, its key sets and style
// sets, its events and its persistence. The window part (layout, painting, keys and mouse) reads
// the control through FkBarMetrics and attaches its window with attachWindow().
//
// A control lives on the user-interface thread. It shows design-time or run-time behaviour by
// its container's ambient user mode, asked afresh whenever it matters.
#pragma once

#include "keybar/FkBarMetrics.h"
#include "keybar/FkColumnGroups.h"
#include "keybar/FkKeyMessage.h"
#include "keybar/FkKeySets.h"
#include "keybar/FkStyleSets.h"
#include "keybar/IFkey.h"
#include "keybar/IFkeyEvents.h"
#include "keybar/PressedButtonSet.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/IFont.h"
#include "platform/com/IOleObject.h"
#include "platform/com/IPersist.h"
#include "platform/com/IPropertyBrowsing.h"
#include "platform/com/IPropertyNotifySink.h"
#include "platform/com/IPropertyTypes.h"
#include "platform/com/ModuleLock.h"
#include "platform/com/Object.h"

#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace keybar {

// Holds the state of a function-key bar and offers it through two faces: COM interfaces for the
// container and automation clients, and FkBarMetrics for the window part. Property putters write
// the private fields; the change protocol then marks the control modified and tells the view and
// property sinks, while the metrics functions let the window read the same state. The key sets and
// style sets live in two collections, and at most one of each is active. Input travels the other
// way: the window part and the keyboard hook call the fire functions and HandleBarKey(), and the
// connected event sinks hear of it.
class FkBarWindow;

// One object answers for every interface in this list, so its lifetime follows the COM reference
// count, not the window's. FkBarMetrics is a plain C++ base beside the COM ones: the window part
// can use it without automation types such as VariantBool.
class Fkey final : public com::Object<IFkey, com::IConnectionPointContainer, com::IPersistStreamInit,
                                      com::IPersistStorage, com::IPersistPropertyBag, com::IOleObject,
                                      com::IOleControl, com::IOleInPlaceObject, com::IViewObject,
                                      com::IDataObject, com::ISupportErrorInfo, com::ISpecifyPropertyPages,
                                      com::IPerPropertyBrowsing, com::ICategorizeProperties, com::IPropertyTypes>,
                   public FkBarMetrics {
public:
    // The format version written at the start of a persisted stream.
    static constexpr std::uint32_t streamVersion = 0x300;

    // A non-null outer is the controlling object of a COM aggregate; null, the default, makes the
    // control stand alone.
    explicit Fkey(com::IUnknown *outer = nullptr);
    ~Fkey() override;

    // Carries the part of construction that can fail: it returns an HRESULT, which a constructor
    // cannot do.
    HRESULT FinalConstruct() override;

    // IFkey
    HRESULT putref_MouseIcon(com::IPictureDisp *value) override;
    // Assignment by value, where putref_MouseIcon assigns by reference. Both forms of the property
    // have one private helper, setMouseIcon(), whose copy flag separates the two meanings.
    HRESULT put_MouseIcon(com::IPictureDisp *value) override;
    HRESULT get_MouseIcon(com::IPictureDisp **value) override;
    // The active set travels as a Variant, so automation callers without typed interfaces can pass
    // it. Inside the control it is a typed FkKeySet pointer, which activeKeySet() returns
    // directly.
    HRESULT get_ActiveKeySet(com::Variant *value) override;
    HRESULT put_ActiveKeySet(const com::Variant &value) override;
    HRESULT putref_ActiveKeySet(const com::Variant &value) override;
    HRESULT get_ActiveStyleSet(com::Variant *value) override;
    HRESULT put_ActiveStyleSet(const com::Variant &value) override;
    HRESULT putref_ActiveStyleSet(const com::Variant &value) override;
    HRESULT get_AllowButtonEffect(com::VariantBool *value) override;
    HRESULT put_AllowButtonEffect(com::VariantBool value) override;
    HRESULT get_BackColor(com::OleColor *value) override;
    HRESULT put_BackColor(com::OleColor value) override;
    HRESULT get_ButtonHeight(std::int32_t *value) override;
    HRESULT put_ButtonHeight(std::int32_t value) override;
    HRESULT get_ButtonWidth(std::int32_t *value) override;
    HRESULT put_ButtonWidth(std::int32_t value) override;
    HRESULT get_ColGroups(QString *value) override;
    HRESULT put_ColGroups(const QString &value) override;
    HRESULT get_ColSpacing(std::int32_t *value) override;
    HRESULT put_ColSpacing(std::int32_t value) override;
    HRESULT get_Enabled(com::VariantBool *value) override;
    HRESULT put_Enabled(com::VariantBool value) override;
    HRESULT get_GroupSpacing(std::int32_t *value) override;
    HRESULT put_GroupSpacing(std::int32_t value) override;
    // There is no putter: callers change the contents of the collection but cannot replace the
    // collection itself. The same holds for StyleSets.
    HRESULT get_KeySets(IFkKeySets **value) override;
    HRESULT get_MarginBottom(std::int32_t *value) override;
    HRESULT put_MarginBottom(std::int32_t value) override;
    HRESULT get_MarginLeft(std::int32_t *value) override;
    HRESULT put_MarginLeft(std::int32_t value) override;
    HRESULT get_MarginRight(std::int32_t *value) override;
    HRESULT put_MarginRight(std::int32_t value) override;
    HRESULT get_MarginTop(std::int32_t *value) override;
    HRESULT put_MarginTop(std::int32_t value) override;
    HRESULT get_PressColor(com::OleColor *value) override;
    HRESULT put_PressColor(com::OleColor value) override;
    HRESULT get_Redraw(com::VariantBool *value) override;
    HRESULT put_Redraw(com::VariantBool value) override;
    // The property is 16 bits wide while m_rows and rows() use 32, so a value must fit
    // std::int16_t to pass through here.
    HRESULT get_Rows(std::int16_t *value) override;
    HRESULT put_Rows(std::int16_t value) override;
    HRESULT get_RowSpacing(std::int32_t *value) override;
    HRESULT put_RowSpacing(std::int32_t value) override;
    HRESULT get_ShowTips(com::VariantBool *value) override;
    HRESULT put_ShowTips(com::VariantBool value) override;
    HRESULT get_StyleSets(IFkStyleSets **value) override;
    HRESULT get_UsePressColor(com::VariantBool *value) override;
    HRESULT put_UsePressColor(com::VariantBool value) override;
    HRESULT get_KeyRepeat(com::VariantBool *value) override;
    HRESULT put_KeyRepeat(com::VariantBool value) override;
    HRESULT get_InteractiveMouse(com::VariantBool *value) override;
    HRESULT put_InteractiveMouse(com::VariantBool value) override;
    HRESULT get_Version(QString *value) override;
    HRESULT get_Appearance(fkAppearanceConst *value) override;
    HRESULT put_Appearance(fkAppearanceConst value) override;
    HRESULT get_BorderStyle(fkBorderStyleConst *value) override;
    HRESULT put_BorderStyle(fkBorderStyleConst value) override;
    HRESULT get_ButtonStyle(fkButtonStyleConst *value) override;
    HRESULT put_ButtonStyle(fkButtonStyleConst value) override;
    HRESULT get_MousePointer(fkMousePointerConst *value) override;
    HRESULT put_MousePointer(fkMousePointerConst value) override;
    HRESULT get_aln(std::int16_t *value) override;
    HRESULT put_aln(std::int16_t value) override;
    HRESULT get_assi(std::int32_t *value) override;
    HRESULT get_aksi(std::int32_t *value) override;
    HRESULT AboutBox() override;
    HRESULT FKeyFromPoint(std::int16_t X, std::int16_t Y, fkFKeyConst *key) override;
    HRESULT Refresh() override;

    // Late-bound callers turn a name into an id here and pass the id to Invoke(). The control uses
    // Invoke() itself as well: GetDisplayString() reads enumerated properties through it.
    HRESULT GetIDsOfNames(const QString &name, com::DispId *id) override;
    HRESULT Invoke(com::DispId id, com::InvokeKind kind, std::span<const com::Variant> arguments, com::Variant *result) override;

    // Two kinds of sink can connect, each with its own connection point member: IFkeyEvents for
    // the control's events and IPropertyNotifySink for property changes.
    HRESULT FindConnectionPoint(const com::Guid &interfaceId, com::IConnectionPoint **point) override;

    // Persistence (FkeyPersistence.cpp)
    HRESULT GetClassID(com::Guid *classId) override;
    // By COM convention S_OK means changed and S_FALSE means unchanged. Both count as success
    // codes, so a caller must compare with S_OK and not merely test for success.
    HRESULT IsDirty() override;
    // The form without a storage. In COM, a new object kept in a stream or a property bag starts
    // this way, while one kept in a storage starts with the overload that receives the storage. An
    // object gets either InitNew or Load, not both.
    HRESULT InitNew() override;
    HRESULT GetSizeMax(std::uint64_t *size) override;
    HRESULT Load(com::IStream *stream) override;
    HRESULT Save(com::IStream *stream, bool clearDirty) override;
    HRESULT InitNew(com::IStorage *storage) override;
    HRESULT Load(com::IStorage *storage) override;
    // First step of the storage protocol: after Save the container calls SaveCompleted(), and
    // HandsOffStorage() may come between them to make the object let go of its storage.
    HRESULT Save(com::IStorage *storage, bool sameAsLoad) override;
    HRESULT SaveCompleted(com::IStorage *storage) override;
    HRESULT HandsOffStorage() override;
    HRESULT Load(com::IPropertyBag *bag, com::IErrorLog *log) override;
    // saveAll asks for every property, including those still at their defaults; clearDirty says
    // whether the control counts as unchanged afterwards.
    HRESULT Save(com::IPropertyBag *bag, bool clearDirty, bool saveAll) override;

    // The site is the way to the container: ambient properties such as user mode and font are
    // asked through it, so they can be had only while a site is set.
    HRESULT SetClientSite(com::IUnknown *site) override;
    HRESULT GetClientSite(com::IUnknown **site) override;
    HRESULT OnAmbientPropertyChange(com::DispId id) override;
    HRESULT InPlaceActivate(QWidget *parent, const QRect &position) override;
    HRESULT InPlaceDeactivate() override;
    HRESULT GetWindow(QWidget **window) override;
    HRESULT SetObjectRects(const QRect &position) override;
    HRESULT SetAdvise(com::IAdviseSink *sink) override;
    HRESULT GetAdvise(com::IAdviseSink **sink) override;
    HRESULT Draw(QPainter *painter, const QRect &bounds) override;
    // Several data sinks can be registered at once, unlike the single view sink of SetAdvise().
    // The cookie returned here is the key that DUnadvise() needs to remove the right one.
    HRESULT DAdvise(com::IAdviseSink *sink, std::uint32_t *cookie) override;
    HRESULT DUnadvise(std::uint32_t cookie) override;
    HRESULT InterfaceSupportsErrorInfo(const com::Guid &interfaceId) override;

    // Design-time browsing (FkeyBrowsing.cpp)
    HRESULT GetPages(std::vector<com::Guid> *pages) override;
    HRESULT GetDisplayString(com::DispId id, QString *text) override;
    HRESULT MapPropertyToPage(com::DispId id, com::Guid *page) override;
    HRESULT GetPredefinedStrings(com::DispId id, QStringList *strings, std::vector<std::uint32_t> *cookies) override;
    HRESULT GetPredefinedValue(com::DispId id, std::uint32_t cookie, com::Variant *value) override;
    HRESULT MapPropertyToCategory(com::DispId id, com::PropCat *category) override;
    HRESULT GetCategoryName(com::PropCat category, std::int32_t locale, QString *name) override;
    HRESULT GetProperties(std::vector<com::PropertyDescription> *properties) override;

    // FkBarMetrics (FkeyMetrics.cpp)
    std::int32_t containerAlignment() const override;
    fkAppearanceConst appearance() const override;
    fkBorderStyleConst barBorderStyle() const override;
    fkButtonStyleConst buttonStyle() const override;
    // May differ from the MousePointer property: the chosen and the effective pointer are kept in
    // separate fields, so the property can still return what was set.
    fkMousePointerConst effectiveMousePointer() const override;
    bool usePressColor() const override;
    bool showTips() const override;
    bool enabled() const override;
    com::OleColor barBackColor() const override;
    com::OleColor pressColor() const override;
    std::int32_t rows() const override;
    std::int32_t columnTotal() const override;
    std::vector<std::int16_t> groupEnds() const override;
    Margins margins() const override;
    ButtonSize buttonSize() const override;
    Spacings spacings() const override;
    fkAlignHConst horizontalAlignment() const override;
    fkAlignVConst verticalAlignment() const override;
    fkFont3DConst font3D() const override;
    fkBorderStyleConst buttonBorderStyle() const override;
    fkPicturePosConst picturePosition() const override;
    QFont font() const override;
    std::int32_t bevel() const override;
    std::int32_t bevelLight() const override;
    std::int32_t bevelShade() const override;
    std::int32_t pictureSpacing() const override;
    com::OleColor buttonBorderColor() const override;
    com::OleColor itemBackColor(int i) const override;
    com::OleColor buttonBackColor() const override;
    com::OleColor itemForeColor(int i) const override;
    com::OleColor buttonForeColor() const override;
    bool useMaskColor() const override;
    bool wordWrap() const override;
    // The one metrics function here that is not const: it may change state and can fail, so call
    // it apart from plain reading of the metrics.
    com::HRESULT refreshFont() override;
    int keyCount() const override;
    std::int32_t itemButton(int i) const override;
    QString itemCaption(int i) const override;
    QString itemToolTip(int i) const override;
    com::OleColor itemMaskColor(int i) const override;
    bool itemEnabled(int i) const override;
    FkDrawingRecord itemDrawingRecord(int i) const override;

    // The window part. Attaching the window (null detaches it) hands the alignment to the
    // container, takes the container's font when there is no default font yet, and gives the
    // active sets the window to repaint.
    void attachWindow(QWidget *window);
    // Null before a window is attached, after it is detached, and also once the widget has been
    // destroyed, because the member is a QPointer. Check the result on each use.
    QWidget *window() const { return m_window; }
    // The bar window that in-place activation made, if the attached window is one.
    FkBarWindow *barWindow() const;
    // The keyboard hook asks the control: true when it takes the key, which is then swallowed.
    bool HandleBarKey(const FkKeyMessage &key);
    // This and the next three accessors give the window part the stored bool directly, sparing it
    // the HRESULT and VariantBool of the matching IFkey getters.
    bool allowButtonEffect() const { return m_allowButtonEffect; }
    bool keyRepeat() const { return m_keyRepeat; }
    bool interactiveMouse() const { return m_interactiveMouse; }
    bool redraw() const { return m_redraw; }
    // Takes the container's "Align" into _aln whenever the container places the control; 0 when
    // the container has none.
    void readContainerAlignment();
    // Hands _aln to the container's "Align".
    void writeContainerAlignment();
    const PressedButtonSet &pressedButtons() const { return m_pressedButtons; }
    // The mutable form hands out the control's own set, so changes made through it are at once
    // visible to every reader of pressedButtons().
    PressedButtonSet &pressedButtons() { return m_pressedButtons; }
    // Empty when there is no custom cursor, so test it before reading the cursor.
    const std::optional<QCursor> &customCursor() const { return m_customCursor; }
    std::int32_t extentWidth() const { return m_extentWidth; }
    std::int32_t extentHeight() const { return m_extentHeight; }

    // Sets that are not members of this control's collections are refused.
    bool SetActiveKeySet(FkKeySet *set);
    bool SetActiveStyleSet(FkStyleSet *set);
    // The pointer is borrowed: the control keeps the reference. It is null without an active set
    // and may dangle after the active set changes, so take a reference before keeping it.
    FkKeySet *activeKeySet() const { return m_activeKeySet.get(); }
    FkStyleSet *activeStyleSet() const { return m_activeStyleSet.get(); }
    // A set leaves its collection: the control is left without an active set of that kind,
    // without a repaint or a notification.
    void forgetKeySet(const FkKeySet *set);
    void forgetStyleSet(const FkStyleSet *set);

    bool ambientUserMode() const;
    // Returns an owning pointer, so the font stays alive for the caller even if the container
    // drops its own reference.
    com::ComPtr<com::IFontDisp> ambientFont() const;

    // Events, to every connected sink in connection order.
    void fireFKeyPress(std::int16_t keyIndex, fkShiftStateConst shiftState, com::VariantBool &handled);
    // A one-way event like those below it. Only fireFKeyPress() passes a flag by reference,
    // through which a sink can report the key as handled.
    void fireShiftStateDown(fkShiftStateConst shiftState);
    void fireShiftStateUp(fkShiftStateConst shiftState);
    void fireMouseDown(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y);
    void fireMouseUp(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y);
    void fireMouseMove(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y);
    void fireMouseEnter();
    void fireMouseExit();

private:
    // Static, so all controls share one table. Being private, it is reached through members such
    // as GetProperties(), which has the table describe itself.
    static const com::DispatchTable<IFkey> &dispatchTable();

    // The change protocol: marked changed, view change, sinks told.
    void propertyChanged(com::DispId id);
    void reportViewChange();
    // Speaks to the property sinks after a change, where requestEdit() asks them before it. A
    // putter must therefore call requestEdit() before it touches the field and give up if the
    // answer is false.
    void notifyChanged(com::DispId id);
    // False when a sink refuses the change.
    bool requestEdit(com::DispId id);
    bool ApplyLayout();
    void repaintNow();
    // The field comes by reference and the id beside it, so one body can serve every size, margin
    // and spacing property. A wrong pairing compiles without complaint and would report the change
    // under another property's name.
    com::HRESULT putExtent(std::int32_t &field, std::int32_t value, com::DispId id);
    void takeAmbientFont();
    void destroyBarWindow();
    // Turns the automation type into a plain bool. COM's true is -1, not 1, so flags are kept as
    // bool and converted at the interface.
    com::HRESULT putFlag(bool &field, com::VariantBool value, com::DispId id);
    com::HRESULT putColor(com::OleColor &field, com::OleColor value, com::DispId id);
    // high carries an upper limit for the value, since an enumeration parameter can arrive from
    // automation holding a number that names no enumerator. E is deduced from the field, so field
    // and value must have the same type.
    template <class E>
    com::HRESULT putEnumeration(E &field, E value, int high, com::DispId id);
    com::HRESULT setMouseIcon(com::IPictureDisp *picture, bool copy);
    com::HRESULT putActiveKeySetObject(com::IUnknown *object);
    com::HRESULT putActiveStyleSetObject(com::IUnknown *object);
    // The container's wrapper around this control, reached late-bound through IDispatch.
    // Properties that the container adds, such as Align, belong to it and not to the ambient
    // properties.
    com::ComPtr<com::IDispatch> extendedControl() const;
    com::HRESULT getAmbient(com::DispId id, com::Variant &value) const;
    // Only declared here, so the source file that defines the body is the one that can call it
    // with new callables.
    template <class Call>
    void fire(Call call);

    // Persistence of the property table (FkeyPersistence.cpp)
    com::HRESULT putStoredValue(com::DispId id, const com::Variant &value);

    // Kept as the first data member: members are destroyed in reverse order, so the module stays
    // locked until all the others have released their objects.
    com::ModuleLock::Hold m_moduleLock;
    // A HIMETRIC unit is 0.01 mm, so the default size is 21.15 by 8.70 mm. At 96 dots per inch,
    // 2115 * 96 / 2540 gives about 80 pixels and 870 * 96 / 2540 about 33.
    std::int32_t m_extentWidth = 2115;  // HIMETRIC
    std::int32_t m_extentHeight = 870;
    bool m_modified = false;
    std::int32_t m_rows = 1;
    FkColumnGroups m_columnGroups;
    std::int32_t m_buttonWidth = 0;
    std::int32_t m_buttonHeight = 0;
    std::int32_t m_marginLeft = 2;
    std::int32_t m_marginRight = 2;
    std::int32_t m_marginTop = 2;
    std::int32_t m_marginBottom = 2;
    std::int32_t m_rowSpacing = 0;
    std::int32_t m_colSpacing = 0;
    std::int32_t m_groupSpacing = 10;
    bool m_enabled = true;
    bool m_redraw = true;
    bool m_showTips = true;
    bool m_usePressColor = false;
    bool m_allowButtonEffect = true;
    bool m_keyRepeat = false;
    bool m_interactiveMouse = true;
    std::int16_t m_aln = 2;
    fkAppearanceConst m_appearance = fkRaised;
    fkBorderStyleConst m_borderStyle = fkFixedSingle;
    fkButtonStyleConst m_buttonStyle = fkNormal;
    fkMousePointerConst m_mousePointer = fkDefault;
    fkMousePointerConst m_effectiveMousePointer = fkDefault;
    std::optional<QCursor> m_customCursor;
    // The picture as a COM object, for the property; m_customCursor is the Qt form, for the
    // window. The two must be changed together or the property and the screen disagree.
    com::ComPtr<com::IPictureDisp> m_mouseIcon;
    // The high bit marks a system colour: the low bits, here 15, are an index into the system's
    // colours and not an RGB value. It must be resolved before painting.
    com::OleColor m_backColor = 0x8000000Fu;
    com::OleColor m_pressColor = 0x8000000Fu;
    // Empty means no default font yet, and this is what lets attachWindow() take the container's
    // font. Once filled, attaching another window leaves it alone.
    std::optional<QFont> m_defaultFont;
    com::ComPtr<FkStyleSets> m_styleSets;
    com::ComPtr<FkKeySets> m_keySets;
    // Either null or a member of m_styleSets, as m_activeStyleSet's counterpart below is of
    // m_keySets. SetActiveStyleSet() and SetActiveKeySet() refuse strangers, and the forget
    // functions clear the pointer when a set leaves its collection.
    com::ComPtr<FkStyleSet> m_activeStyleSet;
    com::ComPtr<FkKeySet> m_activeKeySet;
    QString m_version;
    PressedButtonSet m_pressedButtons;
    QPointer<QWidget> m_window;
    std::optional<QRect> m_position;  // as the container last placed the control
    // A counted reference towards the container, which normally holds one on the control too.
    // Until one side lets go, each keeps the other alive.
    com::ComPtr<com::IUnknown> m_clientSite;
    com::ComPtr<com::IAdviseSink> m_viewSink;
    // Pairs each cookie with its sink, so that removal goes by the cookie and the same sink may be
    // registered twice.
    std::vector<std::pair<std::uint32_t, com::ComPtr<com::IAdviseSink>>> m_dataSinks;
    std::uint32_t m_lastDataCookie = 0;
    // The connection points are separate COM objects with their own counts, so a client that got
    // one from FindConnectionPoint() can hold it by itself.
    com::ComPtr<com::ConnectionPoint<IFkeyEvents>> m_events;
    com::ComPtr<com::ConnectionPoint<com::IPropertyNotifySink>> m_propertySinks;
};

}  // namespace keybar
