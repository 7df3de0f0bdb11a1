// s_Date: the small calendar the field lookups open below a date cell. It is prepared with the
// field and the cell's text, shown modally, and answers the field, the date and whether the
// user confirmed. One program-wide instance, hidden between uses.
#pragma once

#include "data/Array2D.h"

#include "core/ErrorReport.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCalendarWidget;
class QKeyEvent;
class QPushButton;

namespace search {

class s_Date : public QDialog {
    Q_OBJECT
public:
    // The program-wide instance, made on first use; unload destroys it.
    static s_Date &instance();
    static bool exists();
    static void unload();

    void dtSet(const QString &sFd, const QString &sDt);
    // vAns (0, 0) the field, (0, 1) the date; bOk false when the user cancelled.
    void Act(std::int32_t nY, std::int32_t nX, std::int32_t nR, data::Array2D &vAns, bool &bOk);

    QCalendarWidget *calendar() const { return Calendar1; }
    QPushButton *button(int index) const { return Command1.at(size_t(index)); }
    double date() const { return m_date; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    s_Date();
    void cmOK(bool confirm);
    bool previewKey(QKeyEvent &key);

    QCalendarWidget *Calendar1 = nullptr;
    std::array<QPushButton *, 2> Command1{};
    double m_date = 0;
    QString m_field;
    bool m_confirmed = false;
    core::ErrorReporter m_reporter{QStringLiteral("s_Date")};
};

}  // namespace search
