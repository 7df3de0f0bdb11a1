// The library's property pages in a property frame, as a design-time container opens them over
// function-key controls: the pages made through the library's class objects, the frame shown
// offscreen, and helpers that act as the user does and answer the dialogs the pages open.
#pragma once

#include "KeybarFixtures.h"
#include "keybar/pages/FkColorSwatch.h"
#include "platform/com/PropertyFrame.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

namespace keybartest {

// Colours the page tests set, as OLE colours.
constexpr OleColor red = 0x0000FF;
constexpr OleColor green = 0x00FF00;

enum class Page { General, StyleSet, KeySet };

using testing_support::EachDialogAnswered;

struct Message {
    QString title;
    QString text;
    bool operator==(const Message &) const = default;
};

inline void PrintTo(const Message &message, std::ostream *out)
{
    *out << '"' << message.title.toStdString() << "\": \"" << message.text.toStdString() << '"';
}

inline ComPtr<IPropertyPage> newPage(const Guid &classId)
{
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(FkModule::instance().getClassObject(classId, IClassFactory::iid, reinterpret_cast<void **>(factory.put())), S_OK);
    ComPtr<IPropertyPage> page;
    EXPECT_EQ(factory->CreateInstance(nullptr, IPropertyPage::iid, reinterpret_cast<void **>(page.put())), S_OK);
    return page;
}

// Acting as the user. Japanese text arrives as an input method commits it, at once.
inline void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        QTest::keyClicks(field, text);
    else
        field->insert(text);
}

inline void choose(QComboBox *list, int position)
{
    list->setCurrentIndex(position);
    emit list->activated(position);
}

inline void step(QWidget *upDown, int delta)
{
    upDown->findChild<QToolButton *>(delta > 0 ? u"up"_s : u"down"_s)->click();
}

// A frame over controls made at design time in a container that gives them a font; the frame
// holds the General, StyleSet and KeySet pages.
class PageFrame {
public:
    static ComPtr<Fkey> designControl()
    {
        ComPtr<Fkey> control = newControl();
        ComPtr<FakeSite> site = make<FakeSite>();
        site->font = make<Font>(ambientFont());
        control->SetClientSite(static_cast<IDispatch *>(site.get()));
        return control;
    }

    static QFont ambientFont()
    {
        QFont font(u"Noto Sans CJK JP"_s);
        font.setPointSize(11);
        return font;
    }

    explicit PageFrame(std::vector<ComPtr<Fkey>> shown = {designControl()}) : controls(std::move(shown))
    {
        std::vector<IUnknown *> objects;
        for (const ComPtr<Fkey> &control : controls)
            objects.push_back(static_cast<IFkey *>(control.get()));
        std::vector<FramePage> pages;
        for (const Guid &id : {CLSID_GenPg, CLSID_StylePg, CLSID_KeyPg})
            pages.push_back({id, newPage(id)});
        frame = std::make_unique<PropertyFrame>(nullptr, u"Fkey1"_s, objects, std::move(pages));
        frame->show();
    }

    Fkey &control() const { return *controls.front(); }

    QWidget *pageWindow(Page page) const { return frame->tabs()->widget(static_cast<int>(page)); }

    template <class W = QWidget>
    W *find(Page page, const QString &name) const
    {
        W *widget = pageWindow(page)->findChild<W *>(name);
        EXPECT_TRUE(widget) << name.toStdString();
        return widget;
    }
    QLineEdit *field(Page page, const QString &name) const { return find<QLineEdit>(page, name); }
    QComboBox *list(Page page, const QString &name) const { return find<QComboBox>(page, name); }
    QCheckBox *box(Page page, const QString &name) const { return find<QCheckBox>(page, name); }
    QPushButton *button(Page page, const QString &name) const { return find<QPushButton>(page, name); }

    void show(Page page) const { frame->tabs()->setCurrentIndex(static_cast<int>(page)); }
    QPushButton *frameButton(const QString &name) const { return frame->findChild<QPushButton *>(name); }
    void apply() const { frameButton(u"apply"_s)->click(); }
    bool applyEnabled() const { return frameButton(u"apply"_s)->isEnabled(); }

    std::vector<ComPtr<Fkey>> controls;
    std::unique_ptr<PropertyFrame> frame;
    // Every message box the pages show, answered with OK.
    std::vector<Message> messages;

private:
    EachDialogAnswered<QMessageBox> m_messageBoxes{[this](QMessageBox &box) {
        messages.push_back({box.windowTitle(), box.text()});
        box.done(QMessageBox::Ok);
    }};
};

// Writes down which of the control's properties changed, in order.
inline ComPtr<RecordingNotifySink> watchChanges(Fkey &control)
{
    ComPtr<RecordingNotifySink> sink = make<RecordingNotifySink>();
    ComPtr<IConnectionPoint> point;
    control.FindConnectionPoint(IPropertyNotifySink::iid, point.put());
    std::uint32_t cookie = 0;
    point->Advise(static_cast<IPropertyNotifySink *>(sink.get()), &cookie);
    return sink;
}

inline ComPtr<IFkStyleSet> addStyleSet(IFkey &control, const QString &key)
{
    ComPtr<IFkStyleSet> set;
    styleSets(control)->Add(0, key, set.put());
    return set;
}

inline ComPtr<IFkKeySet> keySet(IFkey &control, const Variant &index)
{
    ComPtr<IFkKeySet> set;
    keySets(control)->get_Item(index, set.put());
    return set;
}

inline ComPtr<IFkStyleSet> styleSet(IFkey &control, const Variant &index)
{
    ComPtr<IFkStyleSet> set;
    styleSets(control)->get_Item(index, set.put());
    return set;
}

inline QStringList listTexts(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

}  // namespace keybartest
