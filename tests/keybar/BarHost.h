// A host of the bar as a program makes one: a top-level window with a line edit that has the
// focus and the control activated in place at its foot, at run time, with an event sink that
// writes every event down. Pixels are read from what the bar window shows.
#pragma once

#include "KeybarFixtures.h"
#include "keybar/FkBarWindow.h"
#include "platform/com/OleColor.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <set>

namespace keybartest {

class RecordingEvents final : public Object<IFkeyEvents> {
public:
    QStringList log;
    // What a key press answers in Handled.
    bool handle = false;
    // Runs inside each event, after it is written down.
    std::function<void(const QString &entry)> during;

    HRESULT FKeyPress(std::int16_t key, fkShiftStateConst shift, VariantBool *handled) override
    {
        if (handle)
            *handled = VariantTrue;
        return note(u"FKeyPress %1 %2"_s.arg(key).arg(shift));
    }
    HRESULT ShiftStateDown(fkShiftStateConst shift) override { return note(u"ShiftStateDown %1"_s.arg(shift)); }
    HRESULT ShiftStateUp(fkShiftStateConst shift) override { return note(u"ShiftStateUp %1"_s.arg(shift)); }
    HRESULT MouseUp(std::int16_t button, std::int16_t shift, std::int32_t, std::int32_t) override
    {
        return note(u"MouseUp %1 %2"_s.arg(button).arg(shift));
    }
    HRESULT MouseDown(std::int16_t button, std::int16_t shift, std::int32_t, std::int32_t) override
    {
        return note(u"MouseDown %1 %2"_s.arg(button).arg(shift));
    }
    HRESULT MouseMove(std::int16_t, std::int16_t, std::int32_t, std::int32_t) override { return S_OK; }
    HRESULT MouseEnter() override { return note(u"MouseEnter"_s); }
    HRESULT MouseExit() override { return note(u"MouseExit"_s); }

    // The log without the mouse-pointer notices, which come whenever the pointer moves in.
    QStringList keyLog() const
    {
        QStringList keys;
        for (const QString &entry : log)
            if (!entry.startsWith(u"Mouse"_s))
                keys << entry;
        return keys;
    }

private:
    HRESULT note(const QString &entry)
    {
        log << entry;
        if (during)
            during(entry);
        return S_OK;
    }
};

// Writes down the key events that reach a widget.
class KeyWitness final : public QObject {
public:
    explicit KeyWitness(QObject *watched) { watched->installEventFilter(this); }
    QStringList seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            seen << u"%1 %2"_s.arg(event->type() == QEvent::KeyPress ? u"down"_s : u"up"_s, QKeySequence(key->key()).toString());
        }
        return false;
    }
};

class BarHost {
public:
    static constexpr QSize defaultBarSize{200, 30};

    explicit BarHost(QSize barSize = defaultBarSize, const QFont &font = testFont())
    {
        // The pointer starts away from the bar.
        QCursor::setPos(790, 590);
        site->userMode = true;
        site->font = make<Font>(font);
        control->SetClientSite(static_cast<IDispatch *>(site.get()));
        ComPtr<IConnectionPoint> point;
        control->FindConnectionPoint(IFkeyEvents::iid, point.put());
        point->Advise(static_cast<IFkeyEvents *>(events.get()), &m_cookie);

        top.resize(barSize.width() + 20, barSize.height() + 60);
        edit = new QLineEdit(&top);
        edit->setGeometry(10, 10, 100, 24);
        control->InPlaceActivate(&top, QRect(QPoint(10, 50), barSize));
        top.show();
        top.activateWindow();
        EXPECT_TRUE(testing_support::windowActive(&top));
        edit->setFocus();
        settle();
    }

    ~BarHost()
    {
        if (!control)
            return;
        ComPtr<IConnectionPoint> point;
        control->FindConnectionPoint(IFkeyEvents::iid, point.put());
        point->Unadvise(m_cookie);
        control->InPlaceDeactivate();
        control->SetClientSite(nullptr);
    }

    BarHost(const BarHost &) = delete;
    BarHost &operator=(const BarHost &) = delete;

    // Crisp text, so that caption pixels are the pen's colour exactly.
    static QFont testFont()
    {
        QFont font(u"DejaVu Sans"_s);
        font.setPixelSize(12);
        font.setStyleStrategy(QFont::NoAntialias);
        return font;
    }

    FkBarWindow *bar() const { return control->barWindow(); }
    QRgb pixel(int x, int y) const { return QColor(bar()->surface().pixel(x, y)).rgb(); }
    // Lets pending paints run and windows given up go.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A style set made the active one.
    ComPtr<IFkStyleSet> activeStyle()
    {
        ComPtr<IFkStyleSet> set;
        styleSets(*control)->Add(0, u"Test"_s, set.put());
        control->put_ActiveStyleSet(Variant::string(u"Test"_s));
        return set;
    }

    // Key sets "F" and "C", "C" active while Ctrl alone is held, as the program's bar host does.
    void switchKeySetsLikeTheProgram()
    {
        ComPtr<IFkKeySet> set;
        keySets(*control)->Add(0, u"F"_s, set.put());
        keySets(*control)->Add(0, u"C"_s, set.put());
        control->put_ActiveKeySet(Variant::string(u"F"_s));
        events->during = [this](const QString &entry) {
            if (entry.startsWith(u"ShiftStateDown"_s))
                control->put_ActiveKeySet(Variant::string(entry == u"ShiftStateDown 2"_s ? u"C"_s : u"F"_s));
            else if (entry.startsWith(u"ShiftStateUp"_s))
                control->put_ActiveKeySet(Variant::string(u"F"_s));
        };
    }
    QString activeKeySet() const { return control->activeKeySet()->key(); }

    ComPtr<IFkKeyItem> item(const QString &key) const
    {
        ComPtr<IFkKeyItem> found;
        control->activeKeySet()->get_FKeyItems(Variant::string(key), found.put());
        return found;
    }

    ComPtr<FakeSite> site = make<FakeSite>();
    ComPtr<Fkey> control = newControl();
    ComPtr<RecordingEvents> events = make<RecordingEvents>();
    QWidget top;
    QLineEdit *edit = nullptr;

private:
    std::uint32_t m_cookie = 0;
};

// What the system colours translate to, as drawing colours.
inline QRgb systemRgb(OleColor colour)
{
    return QColor(*translateColor(colour)).rgb();
}

}  // namespace keybartest

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
