/*
 * Steers a widget's input method through its hint flags and records the composition in progress
 * with an event filter on the application. The filter is created on first use and shared by the
 * functions that read it; what was composed before then is not known.
 */
#include "platform/win/InputMethod.h"

#include "core/StrConv.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace platform::win {
namespace {

bool isKana(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3041 && u <= 0x309F) || (u >= 0x30A0 && u <= 0x30FF) || (u >= 0xFF66 && u <= 0xFF9F);
}

bool isKanaOnly(const QString &text)
{
    // all_of is true for an empty range, so the empty text is ruled out first.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isKana);
}

// Follows the compositions of every widget of the application.
class CompositionWatcher final : public QObject {
public:
    explicit CompositionWatcher(QObject *application) : QObject(application) { application->installEventFilter(this); }

    QString text;
    QString reading;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::InputMethod) {
            const auto *input = static_cast<QInputMethodEvent *>(event);
            // A commit ends the composition, and a cancelled one arrives with both strings empty;
            // either way text and reading are cleared, before the widget itself gets the event.
            text = input->commitString().isEmpty() ? input->preeditString() : QString();
            // Typing "かんじ" sets the reading to "ｶﾝｼﾞ"; converting it to "漢字" fails the kana test
            // and leaves that reading standing.
            if (text.isEmpty())
                reading.clear();
            else if (isKanaOnly(text))
                reading = core::StrConv(text, core::vbKatakana | core::vbNarrow);
        }
        return QObject::eventFilter(watched, event);
    }
};

CompositionWatcher *watcher()
{
    // The application owns the watcher, so the QPointer turns null when it is destroyed. Without
    // an application this returns null, and the callers answer with an empty string.
    static QPointer<CompositionWatcher> current;
    if (!current && QCoreApplication::instance())
        current = new CompositionWatcher(QCoreApplication::instance());
    return current;
}

void setHint(QWidget &widget, Qt::InputMethodHint hint, bool on)
{
    widget.setInputMethodHints(on ? widget.inputMethodHints() | hint : widget.inputMethodHints() & ~hint);
}

}  // namespace

void setInputMethod(QWidget &widget, bool open, std::optional<int> conversion)
{
    setHint(widget, Qt::ImhLatinOnly, !open);
    // A conversion of 9 holds the native bit and clears the Latin preference; 16 lacks it and sets
    // it.
    if (open && conversion)
        setHint(widget, Qt::ImhPreferLatin, !(*conversion & ImeNative));
    if (widget.hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImHints);
}

bool inputMethodOpen(const QWidget &widget)
{
    return !widget.inputMethodHints().testFlag(Qt::ImhLatinOnly);
}

bool inputMethodPrefersLatin(const QWidget &widget)
{
    return widget.inputMethodHints().testFlag(Qt::ImhPreferLatin);
}

void watchComposition()
{
    watcher();
}

QString compositionText()
{
    const CompositionWatcher *current = watcher();
    return current ? current->text : QString();
}

QString compositionReading()
{
    const CompositionWatcher *current = watcher();
    return current ? current->reading : QString();
}

}  // namespace platform::win
