// What a host gives a function-key control, faked for the tests: a container site with ambient
// properties and an extended control, change sinks, an event sink and a window that counts its
// paints.
#pragma once

#include "keybar/FkModule.h"
#include "keybar/Fkey.h"
#include "platform/com/Font.h"
#include "platform/com/Picture.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace keybartest {

using namespace com;
using namespace keybar;
using namespace Qt::StringLiterals;

// The extended control a container wraps around the control; "Align" only when it has one.
class FakeExtendedControl final : public Object<IDispatch> {
public:
    // Empty means that the container offers no Align: the name is then unknown and Invoke finds no
    // member. A test sets a number to switch the property on.
    std::optional<std::int32_t> align;

    HRESULT GetIDsOfNames(const QString &name, DispId *id) override
    {
        // Member names in COM automation are not case sensitive, so "align" has to be found as
        // well.
        if (!align || name.compare(u"Align"_s, Qt::CaseInsensitive) != 0)
            return DISP_E_UNKNOWNNAME;
        *id = 7;
        return S_OK;
    }
    HRESULT Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result) override
    {
        // 7 is the id that GetIDsOfNames hands out. The value is checked again here, since a test
        // may clear it after the id was fetched.
        if (id != 7 || !align)
            return DISP_E_MEMBERNOTFOUND;
        // The put converts straight into the stored value and returns the outcome of the
        // conversion. Any other kind of call is answered as a get and needs a result to write to.
        if (kind == InvokeKind::PropertyPut)
            return arguments[0].toInt32(*align);
        *result = Variant::i4(*align);
        return S_OK;
    }
};

// Stands for the container. The control asks it for ambient properties by their fixed ids and for
// the extended control through IOleControlSite; a test changes the public fields to alter the
// answers.
class FakeSite final : public Object<IDispatch, IOleControlSite> {
public:
    // False is design mode, true is a running program.
    bool userMode = false;
    // While this is null the ambient font is answered with DISP_E_MEMBERNOTFOUND, as from a
    // container that has none.
    ComPtr<IFontDisp> font;
    ComPtr<FakeExtendedControl> extended = make<FakeExtendedControl>();

    // Ambient properties have standard ids, so no name needs to be looked up here.
    HRESULT GetIDsOfNames(const QString &, DispId *) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DispId id, InvokeKind, std::span<const Variant>, Variant *result) override
    {
        if (id == DISPID_AMBIENT_USERMODE) {
            *result = Variant::boolean(toVariantBool(userMode));
            return S_OK;
        }
        if (id == DISPID_AMBIENT_FONT && font) {
            *result = Variant::dispatch(font.get());
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT GetExtendedControl(IDispatch **control) override { return copyTo<IDispatch>(extended.get(), control); }
};

class RecordingNotifySink final : public Object<IPropertyNotifySink> {
public:
    std::vector<DispId> changed;
    std::vector<DispId> asked;
    // When set, OnRequestEdit answers S_FALSE, which is how a sink vetoes the change it is asked
    // about.
    bool refuse = false;

    HRESULT OnChanged(DispId id) override
    {
        changed.push_back(id);
        return S_OK;
    }
    HRESULT OnRequestEdit(DispId id) override
    {
        // Recorded before the answer is chosen, so a refused request shows up in the list too.
        asked.push_back(id);
        return refuse ? S_FALSE : S_OK;
    }
};

class CountingAdviseSink final : public Object<IAdviseSink> {
public:
    int viewChanges = 0;
    int dataChanges = 0;
    void OnViewChange() override { ++viewChanges; }
    void OnDataChange() override { ++dataChanges; }
};

class PaintCountingWidget : public QWidget {
public:
    PaintCountingWidget()
    {
        resize(200, 30);
        show();
        // Showing the widget causes paints of its own. They have to run before the counter is
        // reset, so that only later ones are counted.
        settle();
        paints = 0;
    }
    // Lets pending paints happen.
    int paintsAfterSettling()
    {
        settle();
        return paints;
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }

private:
    static void settle()
    {
        // Handling one event can post another, such as a paint after a resize, so the queue is run
        // through several times.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

// A control made through the library's class object, as a host makes it.
inline ComPtr<Fkey> newControl()
{
    ComPtr<IClassFactory> factory;
    // EXPECT and not ASSERT, because googletest allows its ASSERT macros only in functions that
    // return void.
    EXPECT_EQ(FkModule::instance().getClassObject(CLSID_Fkey, IClassFactory::iid, reinterpret_cast<void **>(factory.put())), S_OK);
    ComPtr<IFkey> control;
    EXPECT_EQ(factory->CreateInstance(nullptr, IFkey::iid, reinterpret_cast<void **>(control.put())), S_OK);
    // The class object for CLSID_Fkey makes an Fkey, so the cast down is valid. It gives tests the
    // accessors that the IFkey interface does not have.
    return ComPtr<Fkey>(static_cast<Fkey *>(control.get()));
}

inline ComPtr<IPictureDisp> picture(PictureType type, QColor color = Qt::green)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    ComPtr<IPictureDisp> created;
    Picture::create(type, image, created.put());
    return created;
}

inline ComPtr<IFkKeySets> keySets(IFkey &control)
{
    ComPtr<IFkKeySets> sets;
    control.get_KeySets(sets.put());
    return sets;
}

inline ComPtr<IFkStyleSets> styleSets(IFkey &control)
{
    ComPtr<IFkStyleSets> sets;
    control.get_StyleSets(sets.put());
    return sets;
}

// The index is a Variant, so an item can be asked for by its key, for example the string "F5".
inline ComPtr<IFkKeyItem> itemOf(IFkKeySet &set, const Variant &index)
{
    ComPtr<IFkKeyItem> item;
    set.get_FKeyItems(index, item.put());
    return item;
}

// The per-user registry of a test: a configuration folder of its own.
class TempConfigHome {
public:
    // The member folder is created before this body runs, so its path is ready here. The object
    // has to exist before the tested code looks for its configuration folder, and since the
    // environment belongs to the whole process, only one should live at a time.
    TempConfigHome() { qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit()); }
    ~TempConfigHome() { qunsetenv("XDG_CONFIG_HOME"); }
    // A copy would unset the variable in its destructor while the other object still relied on it.
    TempConfigHome(const TempConfigHome &) = delete;
    TempConfigHome &operator=(const TempConfigHome &) = delete;

private:
    // Members are destroyed after the destructor's body, so the variable is unset before the
    // folder is deleted.
    QTemporaryDir m_dir;
};

}  // namespace keybartest
