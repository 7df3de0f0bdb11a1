// The companion tools as the editor reaches them: each picture, graph or chart request is noted
// and answered with a prepared file, or with nothing when the user "closes the tool".
#pragma once

#include "shell/CompanionTools.h"

#include <QString>
#include <QStringList>

namespace documents_test {

class FakeCompanionTools : public shell::CompanionTools {
public:
    FakeCompanionTools() { shell::setCompanionTools(this); }
    ~FakeCompanionTools() override { shell::setCompanionTools(nullptr); }
    FakeCompanionTools(const FakeCompanionTools &) = delete;
    FakeCompanionTools &operator=(const FakeCompanionTools &) = delete;

    QString file;
    bool ok = true;
    QStringList asked;

    void ActPic(int iTy, QString &, QString &sFL, float &gWd, float &gHi, bool &, bool &bOk) override
    {
        asked << QStringLiteral("pic %1 %2x%3").arg(iTy).arg(gWd).arg(gHi);
        deliver(sFL, bOk);
    }
    void ActGrph(QString &, QString &sFL, bool &bOk) override
    {
        asked << QStringLiteral("graph");
        deliver(sFL, bOk);
    }
    void ActChrt(QString &, QString &sFL, bool &bOk) override
    {
        asked << QStringLiteral("chart");
        deliver(sFL, bOk);
    }
    void ActAtena(QString &, QString &) override {}

private:
    void deliver(QString &sFL, bool &bOk)
    {
        sFL = ok ? file : QString();
        bOk = ok;
    }
};

}  // namespace documents_test
