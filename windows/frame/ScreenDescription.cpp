/*
 * Gathers the program's and job's values and the caller's own in one zDxm writer, then writes them
 * out once; a failed write is both reported and shown, and ends without the success message.
 */
#include "windows/frame/ScreenDescription.h"

#include "core/Messages.h"
#include "core/Sys.h"

#include <QWidget>

namespace windows {

void writeScreenDescription(const QWidget &window, const core::ErrorReporter &reporter, const zDxm::FileAsk &askFile,
                            const std::function<void(zDxm &writer)> &formValues)
{
    QString file = Sys::sUsrFld + QStringLiteral("Doc/") + Sys::sActJob + QStringLiteral(".dxml");
    zDxm writer(askFile);
    writer.Init();
    writer.Grp(QStringLiteral("App"));
    writer.Val(QStringLiteral("sNam"), Sys::sExeNm);
    writer.Val(QStringLiteral("sPth"), Sys::sUsrFld);
    writer.Val(QStringLiteral("sJb1"), window.objectName());
    writer.Val(QStringLiteral("sJb2"), Sys::sActJob);
    writer.Grp(QStringLiteral("Form"));
    formValues(writer);
    QString error;
    if (!writer.Wrt(file, &error)) {
        reporter.report(QStringLiteral("fnDxml"), error);
        Sys::syMsgBox(QStringLiteral("警告:") + error);
        return;
    }
    // The proposed path is never empty, so an empty name here can only come from Wrt changing it;
    // then no file is announced.
    if (!file.isEmpty())
        Sys::syMsgBox(file + QStringLiteral("を作成しました"));
}

}  // namespace windows
