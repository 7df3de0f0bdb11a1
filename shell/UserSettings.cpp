/*
 * Answers from one reader shared by the whole process, or from zClt while that reader is empty.
 */
#include "shell/UserSettings.h"

#include "data/zClt.h"

#include "core/Convert.h"

namespace shell {
namespace {

SettingReader &reader()
{
    // Built on first use, so it exists however early a caller comes.
    static SettingReader installed;
    return installed;
}

}  // namespace

void setUserSettingReader(SettingReader settingReader)
{
    reader() = std::move(settingReader);
}

core::Variant userSetting(const QString &key)
{
    return reader() ? reader()(key) : zClt::instance().PvGtCL(key);
}

bool userFlag(const QString &key)
{
    return core::toDouble(userSetting(key)) == 1.0;
}

}  // namespace shell
