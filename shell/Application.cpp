#include "shell/Application.h"

namespace shell {
namespace {

class QuietApplication final : public Application {
public:
    void usStart() override {}
    QWidget *usJobFrm(const QString &) override { return nullptr; }
};

QuietApplication quietApplication;
Application *installed = nullptr;

}  // namespace

void setApplication(Application *application)
{
    installed = application;
}

Application &application()
{
    return installed ? *installed : quietApplication;
}

}  // namespace shell
