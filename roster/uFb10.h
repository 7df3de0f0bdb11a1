// uFb10, the controller of the annual update in the batch-run window: the list of every person
// with the flags the update closes off, the run on "実行" (asked, then written in one
// transaction, logged, and the list read again) and the history tools "過去参照" (a year's
// history in the list) and "過去削除" (a year's history deleted).
#pragma once

#include "windows/batch/Fb10Controller.h"

#include <QPointer>

namespace windows {
class Fb10;
}

namespace roster {

class uFb10 final : public windows::Fb10Controller {
public:
    explicit uFb10(windows::Fb10 *window = nullptr);

    void SetUsr(QString &sSQ, QString &sLc) override;
    void RetDt() override;
    void RetLcMnu(QString &sCp) override;

    // The list statement of the annual update.
    static QString listSql();
    // The history of a year in the list's columns; its year is bound.
    static QString historySql();

private:
    void fn年次更新();
    void showHistory(int year);
    void deleteHistory(int year);
    void log(const QString &line);

    QPointer<windows::Fb10> m_window;
};

}  // namespace roster
