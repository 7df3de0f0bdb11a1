// uFe00, the controller of the settings editor for the roster: the eighteen preferences shown
// under their three headings, and the installed printers as the pick list of the two printer
// settings.
#pragma once

#include "admin/Fe00Controller.h"

#include <QStringList>

namespace roster {

class uFe00 final : public admin::Fe00Controller {
public:
    void SetUsr(QString &sFds, QString &sPr) override;
    void eAskSQ(QString &sFld, QString &sEn, QString &sSQ) override;

    // The fixed pick list of a printer setting: the key, "⇒" and the device names joined by ",".
    static QString printerPickList(const QString &key, const QStringList &printers);
};

}  // namespace roster
