/*
 * Lets callers size and lock panes by text keys such as "pDnp/W", on whichever window is current.
 * Each call looks the splitter up afresh through oActFrm, splits the key into pane and direction,
 * and leaves the work to PaneSplitter. A pane that cannot be found is reported by syPnGS and
 * syPnSS, but passed over by syPnIni and syPnUnLk.
 */
#include "shell/Panes.h"

#include "core/ErrorReport.h"
#include "core/Sys.h"
#include "shell/HostWindow.h"
#include "shell/PaneSplitter.h"
#include "shell/TwipsGeometry.h"
#include "shell/Events.h"
#include "shell/uFky.h"

#include <QStringList>

namespace Sys {
namespace {

using shell::PaneSplitter;

PaneSplitter *currentSplitter()
{
    const shell::HostWindow *host = shell::hostWindow(oActFrm.data());
    return host ? host->Splitter() : nullptr;
}

struct PaneKey {
    QString pane;
    Qt::Orientation direction;
};

Qt::Orientation directionOf(const QString &letter)
{
    return letter.compare(u"W", Qt::CaseInsensitive) == 0 ? Qt::Horizontal : Qt::Vertical;
}

// "pDnp/W": the pane is the text less its last two characters, the direction its last one.
PaneKey parseKey(const QString &key)
{
    // chopped needs a count within the text's length; a key of one character or none gives an
    // empty pane name.
    return {key.chopped(std::min<qsizetype>(2, key.size())), directionOf(key.right(1))};
}

}  // namespace

void syPnIni()
{
    PaneSplitter *splitter = currentSplitter();
    if (!splitter)
        return;
    const QString keyBar = QStringLiteral("pFky");
    splitter->setPaneLocked(keyBar, Qt::Vertical, false);
    const shell::uFky *bar = splitter->findChild<shell::uFky *>();
    // The bar's own height is used where there is one, else 270; the lock follows because it pins
    // whatever size the pane has by then.
    splitter->setPaneSize(keyBar, Qt::Vertical, bar ? bar->barHeightTwips() : 270);
    splitter->setPaneLocked(keyBar, Qt::Vertical, true);
    splitter->setBorderStyle(1);
    splitter->setSplitterBarWidth(3);
}

double syPnGS(const QString &key)
{
    const PaneSplitter *splitter = currentSplitter();
    const PaneKey parsed = parseKey(key);
    const std::optional<double> size = splitter ? splitter->paneSize(parsed.pane, parsed.direction) : std::nullopt;
    if (!size) {
        sySysErr(QStringLiteral("syPnGS"), QStringLiteral("no pane ") + key);
        return 0;
    }
    return *size;
}

void syPnSS(const QString &key, double size, bool lock)
{
    // Too small a size ends the call before the key is looked at, so even an unknown pane goes
    // unreported.
    if (size < 3)
        return;
    PaneSplitter *splitter = currentSplitter();
    const PaneKey parsed = parseKey(key);
    if (!splitter || !splitter->paneSize(parsed.pane, parsed.direction)) {
        sySysErr(QStringLiteral("syPnSS"), QStringLiteral("no pane ") + key);
        return;
    }
    const QRect own = shell::geometryTwips(*splitter);
    const int room = parsed.direction == Qt::Horizontal ? own.width() : own.height();
    // A size beyond the whole splitter changes nothing, and the pane is not locked either.
    if (size <= room) {
        // paneSize answers for any known pane, so a direction without a splitter shows up only
        // here.
        if (!splitter->setPaneSize(parsed.pane, parsed.direction, size))
            sySysErr(QStringLiteral("syPnSS"), QStringLiteral("no room for pane ") + key);
        else if (lock)
            splitter->setPaneLocked(parsed.pane, parsed.direction, true);
    }
    shell::letMessagesRun();
}

void syPnUnLk(const QString &list)
{
    PaneSplitter *splitter = currentSplitter();
    if (!splitter)
        return;
    QString items = list;
    items.remove(u' ');
    // "pDnp/H, pDnp/W," becomes "pDnp/H,pDnp/W", so the split gives no empty last item.
    while (items.endsWith(u','))
        items.chop(1);
    for (const QString &item : items.split(u',')) {
        const qsizetype slash = item.indexOf(u'/');
        const QString pane = slash < 0 ? item : item.left(slash);
        // An item without a slash has no letter and so unlocks the height.
        const QString letter = slash < 0 ? QString() : item.mid(slash + 1);
        splitter->setPaneLocked(pane, directionOf(letter), false);
    }
}

}  // namespace Sys
