// The label tool as the launcher would start it, installed while the object lives: every text
// and role it was handed.
#pragma once

#include "shell/CompanionTools.h"

#include <QString>
#include <QStringList>

namespace roster_test {

class RecordingLabelTool final : public shell::CompanionTools {
public:
    RecordingLabelTool() { shell::setCompanionTools(this); }
    ~RecordingLabelTool() override { shell::setCompanionTools(nullptr); }
    RecordingLabelTool(const RecordingLabelTool &) = delete;
    RecordingLabelTool &operator=(const RecordingLabelTool &) = delete;

    void ActPic(int, QString &, QString &, float &, float &, bool &, bool &) override {}
    void ActGrph(QString &, QString &, bool &) override {}
    void ActChrt(QString &, QString &, bool &) override {}
    void ActAtena(QString &sCsv, QString &sPtn) override
    {
        texts << sCsv;
        csv = sCsv;
        role = sPtn;
        ++calls;
    }
    void clear()
    {
        texts.clear();
        csv.clear();
        role.clear();
        calls = 0;
    }

    QStringList texts;  // in the order handed
    QString csv, role;  // the last ones
    int calls = 0;
};

}  // namespace roster_test
