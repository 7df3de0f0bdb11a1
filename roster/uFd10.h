// uFd10, the controller of the delivery and New Year card checks in the checked list window: per
// job the rows' SELECT, the quick conditions and the sort fields; for 届先確認 the quick
// conditions by greeting kind, resolved into conditions on the greeting flags, with the kind
// remembered; each listed person's delivery address of that kind put into the fetched rows (and
// kept from being written over the person's own); the rows in mourning of 年賀確認 coloured; and the tools: the label files, the honorific rule and
// both markings.
#pragma once

#include "windows/lists/Fd10Controller.h"

#include <QPointer>

namespace windows {
class Fd10;
}

namespace roster {

class uFd10 final : public windows::Fd10Controller {
public:
    explicit uFd10(windows::Fd10 *window = nullptr);

    void SetUsr(QString &sJk, QString &sSQ, QString &sJK1, QString &sJK2, QString &sFL, QString &sSrt,
                bool &bVew) override;
    void GetWhrE(QString &sWhr) override;
    void eAftSAry(data::FieldRowArray &vAry) override;
    void eAftrSelect() override;
    void SetLcMnu(QString &sLc) override;
    void RetLcMnu(QString &sCp) override;

    // The kind of the last quick condition resolved ("中元"); empty until one was.
    const QString &kind() const { return m_kind; }
    // The delivery flag of the kind: gifts for 中元 and 歳暮, letters and cards otherwise.
    static QString deliveryFlag(const QString &kind);
    // Puts each person's delivery address (flag bo届先G or bo届先L) into the rows; a person with
    // several takes the last one the database gives.
    static void putDeliveryAddresses(data::FieldRowArray &vAry, const QString &flag);

private:
    // Sets bo年賀 of the listed rows to the target and marks them; target 2 passes rows in mourning.
    void stNenga(int target);
    void colourMourningRows();
    void lockDeliveryRows();

    QPointer<windows::Fd10> m_window;
    QString m_kind;
};

}  // namespace roster
