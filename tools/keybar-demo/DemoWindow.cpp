/*
 * Builds two live bars through the control's interfaces and keeps them stacked at the bottom of a
 * window. The constructor makes each bar, fills its key sets and style, then raises its height to
 * fit its captions. createBar records control, height and connection cookie in m_bars, which
 * resizeEvent walks from the bottom up and the destructor uses to undo connection and activation.
 * Events come back through DemoEvents to report, which shows them in the label.
 */
#include "DemoWindow.h"

#include "DemoEvents.h"
#include "DemoSite.h"
#include "keybar/FkBarHeight.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Font.h"
#include "platform/com/IConnectionPoint.h"
#include "platform/com/SystemError.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

using namespace com;
using namespace keybar;
using namespace Qt::StringLiterals;

namespace {

// Both heights are starting values in pixels; fitHeight may raise them.
constexpr int shellBarHeight = 30;
constexpr int allKeysBarHeight = 44;

struct KeyText {
    const char16_t *caption;
    const char16_t *toolTip;
};

// The plain key set: F1 to F9 on the bar.
constexpr KeyText shellKeys[] = {
    {u"検索", u"条件で検索します"}, {u"登録", u"新しく登録します"}, {u"削除", u"この人を削除します"},
    {u"複写", u"複写して登録します"}, {u"更新", u"変更を保存します"}, {u"前へ", nullptr},
    {u"次へ", nullptr},           {u"印刷", u"名簿を印刷します"},     {u"閉じる", nullptr},
};

// The key set while Ctrl is held.
constexpr KeyText ctrlKeys[] = {
    {u"全選択", nullptr}, {u"並替", nullptr}, {u"抽出", nullptr}, {u"宛名", nullptr}, {u"地図", nullptr},
    {u"ﾗﾍﾞﾙ", nullptr},   {u"CSV", nullptr},  {u"設定", nullptr}, {u"ﾍﾙﾌﾟ", nullptr},
};

constexpr const char16_t *allKeys[] = {u"検索", u"登録", u"削除", u"複写", u"更新", u"前へ",
                                       u"次へ", u"印刷", u"一覧", u"ﾒﾆｭｰ", u"設定", u"終了"};

// Items are found by key text, so number 4 asks for "F4" in set "C" as well as in set "F". Callers
// use the pointer at once, so the number must name an item the set holds.
ComPtr<IFkKeyItem> itemOf(IFkKeySet &set, int number)
{
    ComPtr<IFkKeyItem> item;
    set.get_FKeyItems(Variant::string(u"F%1"_s.arg(number)), item.put());
    return item;
}

void fillKeySet(IFkKeySet &set, std::span<const KeyText> keys)
{
    // Entry i belongs to key i + 1: the first caption goes to F1, the ninth to F9.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ComPtr<IFkKeyItem> item = itemOf(set, static_cast<int>(i) + 1);
        item->put_Caption(QString::fromUtf16(keys[i].caption));
        // A null tooltip means that the item's own tooltip text is left as it is.
        if (keys[i].toolTip)
            item->put_ToolTipText(QString::fromUtf16(keys[i].toolTip));
    }
}

ComPtr<IFontDisp> captionFont()
{
    QFont font(u"ＭＳ Ｐゴシック"_s);
    font.setPointSize(9);
    return ComPtr<IFontDisp>(make<Font>(font).get());
}

}  // namespace

DemoWindow::DemoWindow(QString *error) : m_edit(new QLineEdit(this)), m_status(new QLabel(this))
{
    setWindowTitle(u"Pellor10 - function-key bar"_s);
    m_edit->setGeometry(10, 10, 300, 26);
    m_edit->setPlaceholderText(u"F1 to F9 work anywhere in this window; hold Ctrl for the second set"_s);
    m_status->setGeometry(10, 44, 620, 24);

    // Each bar is at least as tall as its captions: one line on the program's bar, two on the
    // other.
    int barsHeight = 0;
    // createBar appends the bar on success, so m_bars.back() is the entry to fit. A bar that
    // cannot be made adds no height, and hasBars then returns false.
    if (ComPtr<IFkey> bar = createBar(u"4|4|1"_s, shellBarHeight, error)) {
        configureShellKeys(*bar);
        barsHeight += fitHeight(m_bars.back(), 1);
    }
    if (ComPtr<IFkey> bar = createBar(u"4|4|4"_s, allKeysBarHeight, error)) {
        configureAllKeys(*bar);
        barsHeight += fitHeight(m_bars.back(), 2);
    }
    // The 80 pixels above the bars hold the line edit, which ends at 36, and the status line,
    // which ends at 68.
    resize(720, 80 + barsHeight);
    m_edit->setFocus();
}

DemoWindow::~DemoWindow()
{
    // The event sink's callback captures this window, so each connection is ended before the
    // window goes, with the cookie that createBar stored.
    for (const Bar &bar : m_bars) {
        ComPtr<IConnectionPoint> point;
        if (ComPtr<IConnectionPointContainer> container = queryInterface<IConnectionPointContainer>(bar.control.get());
            container && succeeded(container->FindConnectionPoint(IFkeyEvents::iid, point.put())))
            point->Unadvise(bar.cookie);
        if (ComPtr<IOleInPlaceObject> inPlace = queryInterface<IOleInPlaceObject>(bar.control.get()))
            inPlace->InPlaceDeactivate();
    }
}

// Makes, sites, connects and activates one bar. Nothing is added to m_bars unless the control
// offers all the interfaces used here and in the later layout.
ComPtr<IFkey> DemoWindow::createBar(const QString &groups, int height, QString *error)
{
    HRESULT hr = S_OK;
    ComPtr<IFkey> bar = ClassRegistry::create<IFkey>(QString::fromUtf16(ProgID_FunctionKey), &hr);
    ComPtr<IOleObject> object = queryInterface<IOleObject>(bar.get());
    ComPtr<IOleInPlaceObject> inPlace = queryInterface<IOleInPlaceObject>(bar.get());
    ComPtr<IConnectionPointContainer> container = queryInterface<IConnectionPointContainer>(bar.get());
    if (!bar || !object || !inPlace || !container) {
        *error = u"the function-key control cannot be made (%1)"_s.arg(resultCodeText(hr));
        return nullptr;
    }
    object->SetClientSite(static_cast<IDispatch *>(make<DemoSite>(captionFont()).get()));
    bar->put_ColGroups(groups);

    Bar entry{bar, height, 0};
    ComPtr<IConnectionPoint> point;
    container->FindConnectionPoint(IFkeyEvents::iid, point.put());
    ComPtr<DemoEvents> events = make<DemoEvents>(*bar, [this](const QString &text) { report(text); });
    // The cookie is written into the local entry, so this must come before the entry is copied
    // into m_bars; otherwise the destructor would call Unadvise with 0.
    point->Advise(static_cast<IFkeyEvents *>(events.get()), &entry.cookie);
    // The empty rectangle is only a start; resizeEvent gives the bar its place.
    inPlace->InPlaceActivate(this, QRect());
    m_bars.push_back(entry);
    return bar;
}

// As the program's bar host sets up its bar: key sets "F" and "C", one row, tooltips on, key
// repeat off, "F" active, one style set "Def".
void DemoWindow::configureShellKeys(IFkey &bar)
{
    ComPtr<IFkKeySets> keySets;
    bar.get_KeySets(keySets.put());
    // Leaves "F" and "C" as the only key sets, the two names that DemoEvents switches between.
    keySets->Clear();
    ComPtr<IFkKeySet> plain;
    ComPtr<IFkKeySet> ctrl;
    keySets->Add(0, u"F"_s, plain.put());
    keySets->Add(0, u"C"_s, ctrl.put());
    fillKeySet(*plain, shellKeys);
    fillKeySet(*ctrl, ctrlKeys);
    itemOf(*plain, 4)->put_Enabled(VariantFalse);
    bar.put_ShowTips(VariantTrue);
    bar.put_KeyRepeat(VariantFalse);
    bar.put_ActiveKeySet(Variant::string(u"F"_s));

    ComPtr<IFkStyleSets> styleSets;
    bar.get_StyleSets(styleSets.put());
    ComPtr<IFkStyleSet> style;
    styleSets->Add(0, u"Def"_s, style.put());
    style->put_AlignHorizontal(fkAlignHCenter);
    bar.put_ActiveStyleSet(Variant::string(u"Def"_s));
}

// All twelve keys on two lines each, the last two placed on the buttons a new key set leaves
// empty.
void DemoWindow::configureAllKeys(IFkey &bar)
{
    ComPtr<IFkKeySets> keySets;
    bar.get_KeySets(keySets.put());
    ComPtr<IFkKeySet> set;
    // This bar keeps the key set it already has, taken by number, where the other bar clears its
    // sets and adds its own.
    keySets->get_Item(Variant::i4(1), set.put());
    for (int number = 1; number <= 12; ++number) {
        ComPtr<IFkKeyItem> item = itemOf(*set, number);
        // Keys count from 1, but allKeys and the buttons from 0: F12 takes allKeys[11] and button
        // 11.
        item->put_Caption(u"F%1\r\n"_s.arg(number) + QString::fromUtf16(allKeys[number - 1]));
        item->put_ButtonIndex(number - 1);
    }
    ComPtr<IFkStyleSets> styleSets;
    bar.get_StyleSets(styleSets.put());
    ComPtr<IFkStyleSet> style;
    styleSets->Add(0, u"Def"_s, style.put());
    style->put_AlignHorizontal(fkAlignHCenter);
    style->put_WordWrap(VariantTrue);
    style->put_Font3D(fkFont3DRaisedLite);
    bar.put_ActiveStyleSet(Variant::string(u"Def"_s));
    bar.put_ButtonStyle(fkSingleBorder);
}

int DemoWindow::fitHeight(Bar &bar, int captionLines)
{
    // The height only grows: 30 with a minimum of 34 becomes 34, with a minimum of 26 it stays 30.
    // It is stored in the entry because resizeEvent reads it there.
    bar.height = std::max(bar.height, FkMinimumBarHeight(*bar.control, this, captionLines));
    return bar.height;
}

void DemoWindow::resizeEvent(QResizeEvent *)
{
    // The bars sit at the foot of the window, the program's own one lowest.
    int top = height();
    for (const Bar &bar : m_bars) {
        // The order of m_bars is the order from the bottom up. In a window 200 high with bars of
        // 30 and 44, the first gets top 170 and the second 126.
        top -= bar.height;
        if (ComPtr<IOleInPlaceObject> inPlace = queryInterface<IOleInPlaceObject>(bar.control.get()))
            inPlace->SetObjectRects(QRect(0, top, width(), bar.height));
    }
}

void DemoWindow::report(const QString &text)
{
    m_status->setText(text);
}
