// zClt: the desktop services the framework needs: the input method of Japanese entry, opening
// files and addresses, the computer's name, the screen's work area and the pointer in twips,
// look-ups of installed programs in the registry, key strokes, sounds, and grid recolouring.
#include "data/zClt.h"

#include "data/ColumnValues.h"

#include "platform/registry/Registry.h"
#include "platform/win/DesktopOpen.h"
#include "platform/win/InputMethod.h"
#include "platform/win/KeyStrokes.h"
#include "platform/win/Sound.h"
#include "platform/win/Twips.h"
#include "platform/win/WorkArea.h"

#include "core/Sys.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <QWidget>

#include <cmath>
#include <optional>

using platform::spread::GridCells;

namespace {

// The conversion mode an IME mode of the field metadata asks for; none for a mode that keeps
// the present one.
std::optional<int> conversionOfMode(int mode)
{
    using namespace platform::win;
    switch (mode) {
    case 1:
    case 4:
        return ImeNative | ImeFullShape | ImeRoman;  // hiragana
    case 5:
        return ImeNative | ImeKatakana | ImeFullShape | ImeRoman;
    case 6:
        return ImeNative | ImeKatakana | ImeRoman;
    case 7:
        return ImeFullShape | ImeRoman;
    case 8:
        return ImeRoman;  // half-width alphanumerics
    default:
        return std::nullopt;
    }
}

// The widget that receives typed text: the focus widget, else the main window.
QWidget *entryWidget(QWidget *mainWindow)
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus : mainWindow;
}

// The default value of a key under HKEY_CLASSES_ROOT, where programs and components register.
std::optional<QString> AsGetReg(const QString &key)
{
    return platform::registry::Registry().value(QStringLiteral("HKEY_CLASSES_ROOT\\") + key);
}

// The program of an open command: the quoted path, or the text before its first switch (a
// blank then "/" or "-"); quotes removed. A path on this machine holds "/" itself, so a switch
// is known by the blank before it.
QString A_GtExFile(const QString &key)
{
    QString command = data::trimBlanks(AsGetReg(key).value_or(QString()));
    if (command.startsWith(u'"')) {
        const qsizetype close = command.indexOf(u'"', 1);
        command = close > 0 ? command.mid(1, close - 1) : command;
    } else {
        for (const QString &switchStart : {QStringLiteral(" /"), QStringLiteral(" -")}) {
            if (const qsizetype at = command.indexOf(switchStart); at >= 0)
                command.truncate(at);
        }
    }
    return data::trimBlanks(command.remove(u'"'));
}

}  // namespace

// Grey protected cells and buttons take the desktop's button colours.
void zClt::A_CngSyClr(GridCells &vSp, int vLfCL)
{
    constexpr GridCells::Color face = 0x80000000;        // system colour 0
    constexpr GridCells::Color buttonText = 0x80000012;  // system colour 18
    constexpr GridCells::Color grey = 0xC0C0C0;
    for (int col = vLfCL; col <= vSp.maxCols(); ++col) {
        if (vSp.colHidden(col))
            continue;
        for (int row = 1; row <= vSp.maxRows(); ++row) {
            const int type = vSp.cellType(col, row);
            if (type == GridCells::Edit && vSp.backColor(col, row) == grey && vSp.locked(col, row)) {
                vSp.setBackColor(col, row, face);
                vSp.setForeColor(col, row, buttonText);
            } else if (type == GridCells::Button) {
                vSp.setButtonColors(col, row, face, buttonText);
            }
        }
    }
}

// Closed means Latin input only; every other mode opens the input method, and the modes of
// the table also say whether it starts with native or Latin letters.
void zClt::A_IME(std::int16_t iMd)
{
    platform::win::watchComposition();
    if (Sys::bBusy)
        return;
    QWidget *widget = entryWidget(nHwnd);
    if (!widget) {
        ErrRpt(QStringLiteral("A_IME"), QStringLiteral("there is no window to take the input"));
        return;
    }
    const bool closed = iMd == 0 || iMd == 2 || iMd == 3;
    platform::win::setInputMethod(*widget, !closed, conversionOfMode(iMd));
}

void zClt::A_ShllEx(const QString &sFL)
{
    if (!sFL.isEmpty())
        platform::win::openWithDesktop(sFL);
}

void zClt::A_ViewIE(const QString &sLnk)
{
    if (!sLnk.isEmpty())
        platform::win::openWithDesktop(sLnk);
}

// The machine's short name in upper case, as terminals name themselves on a network.
QString zClt::AsCmpNm()
{
    const QString host = QSysInfo::machineHostName();
    return host.left(host.indexOf(u'.')).toUpper();
}

void zClt::A_ScrnSz(std::int32_t &nLf, std::int32_t &nWd, std::int32_t &nTp, std::int32_t &nHi)
{
    const QRect pixels = platform::win::workArea(nHwnd);
    if (pixels.isEmpty())
        return;
    const QRect area = platform::win::pixelsToTwips(pixels, nHwnd);
    nLf = area.x();
    nWd = area.width();
    nTp = area.y();
    nHi = area.height();
}

void zClt::A_CrsrPs(std::int32_t &nX, std::int32_t &nY)
{
    const QPoint pointer = QCursor::pos();
    nX = std::int32_t(std::lround(platform::win::pixelsToTwips(pointer.x(), nHwnd)));
    nY = std::int32_t(std::lround(platform::win::pixelsToTwips(pointer.y(), nHwnd)));
}

void zClt::A_GtExWd(QString &sXls, QString *vWrd)
{
    sXls = A_GtExFile(QStringLiteral("Excel.Workspace\\shell\\Open\\command"));
    if (!vWrd)
        return;
    *vWrd = A_GtExFile(QStringLiteral("Word.Document.8\\shell\\Open\\command"));
    if (vWrd->isEmpty())
        *vWrd = A_GtExFile(QStringLiteral("wordhtmlfile\\shell\\Open\\command"));
}

// Registered: the class's key holds a default value under ClsID.
bool zClt::AbChkDLL(const QString &sApp)
{
    return AsGetReg(sApp + QStringLiteral("\\ClsID")).has_value();
}

void zClt::A_CtrlKy(std::int32_t vKy)
{
    if (QWidget *widget = entryWidget(nHwnd))
        platform::win::postCtrlKey(*widget, vKy);
}

void zClt::A_WAV(const QString &sFL)
{
    platform::win::playWav(sFL);
}
