/*
 * Shows a frameless modal calendar with Ok and Cancel and hands back a field name, a date and
 * whether it was confirmed. dtSet stores the field and the starting date, Act places the window
 * and blocks in exec, and every button, key or close request ends in cmOK, which records the
 * outcome and hides the window. The date is held as a serial number in m_date and turned into a
 * QDate only for the calendar. One instance serves all calls, so each use needs its own dtSet
 * first.
 */
#include "search/s_Date.h"

#include "search/KeyPreview.h"

#include "data/zClt.h"
#include "shell/Layout.h"
#include "shell/TwipsGeometry.h"

#include "core/Busy.h"
#include "core/DateTime.h"
#include "platform/win/Twips.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace search {

namespace {

constexpr double kCalendarWidth = 2490, kCalendarHeight = 2370;
constexpr double kDateButtonHeight = 260;  // two buttons share the calendar's width

// The QPointer turns null by itself when the dialog is deleted, which is how instance knows to
// make a new one after unload.
QPointer<s_Date> &dateDialog()
{
    static QPointer<s_Date> window;
    return window;
}

QDate toDate(double serial) { return core::fromSerial(serial).date(); }

}  // namespace

s_Date &s_Date::instance()
{
    if (!dateDialog())
        dateDialog() = new s_Date;
    return *dateDialog();
}

bool s_Date::exists() { return !dateDialog().isNull(); }

void s_Date::unload() { delete dateDialog().data(); }

s_Date::s_Date() : QDialog(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("s_Date"));
    setModal(true);
    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const QStringList captions{QStringLiteral("Ok"), QStringLiteral("Cancel")};
    for (int index = 0; index < 2; ++index) {
        auto *button = new QPushButton(captions.at(index), this);
        button->setObjectName(QStringLiteral("Command1_%1").arg(index));
        // Enter is answered by previewKey; an auto-default button would react to it as well.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, index] { cmOK(index == 0); });
        Command1[size_t(index)] = button;
    }
    // The Part's twips are the least; a calendar that needs more room gets it, so that no day
    // is cut off.
    shell::setGeometryTwips(*Calendar1, 0, 0, kCalendarWidth, kCalendarHeight);
    const QSize needed = Calendar1->sizeHint().expandedTo(Calendar1->size());
    Calendar1->setGeometry(0, 0, needed.width(), needed.height());
    const int buttonHeight =
        std::max(Command1[0]->sizeHint().height(), platform::win::twipsToPixels(kDateButtonHeight, this));
    // The second button takes the remainder, so an odd width leaves no gap: 251 pixels split into
    // 125 and 126.
    const int half = needed.width() / 2;
    Command1[0]->setGeometry(0, needed.height(), half, buttonHeight);
    Command1[1]->setGeometry(half, needed.height(), needed.width() - half, buttonHeight);
    setFixedSize(needed.width(), needed.height() + buttonHeight);

    connect(Calendar1, &QCalendarWidget::clicked, this, [this] { m_date = core::toSerial(Calendar1->selectedDate()); });
    connect(Calendar1, &QCalendarWidget::activated, this, [this] { cmOK(true); });
    new KeyPreview(*this, [this](QKeyEvent &key) { return previewKey(key); });
}

// Enter accepts and Escape cancels; neither reaches the calendar.
bool s_Date::previewKey(QKeyEvent &key)
{
    return KeyPreview::answerKey(key, [this](bool ok) { cmOK(ok); });
}

void s_Date::dtSet(const QString &sFd, const QString &sDt)
{
    m_field = sFd;
    m_date = zClt::instance().TdCnvDy(sDt);
    Calendar1->setSelectedDate(toDate(m_date));
    m_confirmed = true;
}

void s_Date::Act(std::int32_t nY, std::int32_t nX, std::int32_t nR, data::Array2D &vAns, bool &bOk)
{
    vAns = data::Array2D(1, 2);
    bOk = true;
    int y = nY, x = nX, height = nR;
    Sys::sySbFmPos(*this, y, x, height);
    Sys::syEvent(0);
    QPointer<s_Date> alive(this);
    exec();
    if (!alive) {
        m_reporter.report(QStringLiteral("Act"), QStringLiteral("unloaded while shown"));
        bOk = false;
        return;
    }
    // Filled in after a cancel too, when m_date may already hold a day the user clicked, so
    // callers have to look at bOk before using the answer.
    vAns(0, 0) = m_field;
    vAns(0, 1) = core::Variant::date(m_date);
    bOk = m_confirmed;
}

void s_Date::cmOK(bool confirm)
{
    m_confirmed = confirm;
    // Read again from the calendar because moving the selection with the arrow keys does not emit
    // clicked, so m_date may lag behind.
    if (confirm)
        m_date = core::toSerial(Calendar1->selectedDate());
    // Hiding a modal dialog ends its exec, so Act goes on from here; m_confirmed has to be set
    // before.
    hide();
}

// Closed some other way than its buttons (the window manager's close key): nothing chosen.
void s_Date::reject() { cmOK(false); }

void s_Date::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window is reused, and without this the focus could still be on the button pressed last
    // time.
    Calendar1->setFocus();
}

}  // namespace search
