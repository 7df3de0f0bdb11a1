// The companion programs (picture editor, graph and chart tools, label tool) belong to the
// output layer above the shell; the application installs their launcher here at start-up, and
// the document editor and the label jobs call it through this interface. Until then every
// operation does nothing and reports no result.
#pragma once

#include <QString>

namespace shell {

class CompanionTools {
public:
    virtual ~CompanionTools() = default;
    // The picture editor on folder sPh at the size gWd x gHi; iTy 3 offers every file type.
    virtual void ActPic(int iTy, QString &sPh, QString &sFL, float &gWd, float &gHi, bool &bGf, bool &bOk) = 0;
    virtual void ActGrph(QString &sPh, QString &sFL, bool &bOk) = 0;
    virtual void ActChrt(QString &sPh, QString &sFL, bool &bOk) = 0;
    // The label tool with the label text and the role code of its columns.
    virtual void ActAtena(QString &sCsv, QString &sPtn) = 0;
};

// nullptr takes the launcher out again; the launcher must outlive its installation.
void setCompanionTools(CompanionTools *tools);
// The installed launcher, nullptr when none is.
CompanionTools *companionTools();

}  // namespace shell
