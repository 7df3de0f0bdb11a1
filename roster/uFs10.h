// uFs10, the controller of the six person lists shown in the search list window: per job the
// list statement and the standard conditions of a person list, and the tools menu. For 宛名印刷
// the tools are the label workbench: label data for the label tool, label documents and a mail
// merge in the word processor, the honorific rules and blank label positions. No job has a pick
// list or a sort list, so each list is ordered by its first column.
#pragma once

#include "windows/lists/Fs10Controller.h"

#include <QPointer>
#include <QStringList>

namespace roster {

class uFs10 final : public windows::Fs10Controller {
public:
    void SetUsr(QString &sJk, QString &sSQ, QString &sJK1, QString &sJK2, QString &sSrt, float &gRwHi, QString &sFmr,
                QString &sGrp) override;
    void SetLcMnu(QString &sLc) override;
    void RetLcMnu(QString &sCp) override;

    // The list statement of a job; empty for a job outside the six.
    static QString listSql(const QString &job);
    // The tools menu of a job, given the label documents of 宛名印刷.
    static QString toolsList(const QString &job, const QStringList &templates);

private:
    // The window that was current at the last SetUsr: the one the tools act on.
    QPointer<windows::Fs10> m_window;
};

}  // namespace roster
