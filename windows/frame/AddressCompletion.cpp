/*
 * Holds the one completion function the application installs and asks it on behalf of a dialog's
 * record. completeAddress reads the cells that belong to the field, passes them by reference and
 * takes them back as the answer.
 */
#include "windows/frame/AddressCompletion.h"

#include "platform/win/Twips.h"

#include <QWidget>

namespace windows {

AddressCompletion &usAdComp()
{
    static AddressCompletion completion;
    return completion;
}

QPoint screenTwips(const QWidget &view, int left, int top)
{
    // Qt maps points in pixels, so the twips are converted before the mapping and back after it.
    const QPoint pixels = view.mapToGlobal(platform::win::twipsToPixels(QPoint(left, top), &view));
    return {int(platform::win::pixelsToTwips(pixels.x(), &view)), int(platform::win::pixelsToTwips(pixels.y(), &view))};
}

bool completeAddress(const QString &sFL, const std::function<QString(const QString &field)> &cell,
                     int left, int top, int height, AddressTexts &answer)
{
    // Clears what the caller's struct held, so texts of an earlier answer cannot pass for this
    // one.
    answer = AddressTexts();
    if (sFL == u"sa郵便") {
        answer.postcode = cell(sFL);
        if (answer.postcode.isEmpty())
            return false;
        // The workplace is asked as it stands: an answer about the address must not wipe it.
        answer.workplace = cell(QStringLiteral("sz勤務先"));
    } else if (sFL == u"sz住所1") {
        answer.address1 = cell(sFL);
        if (answer.address1.isEmpty())
            return false;
        answer.address2 = cell(QStringLiteral("sz住所2"));
        answer.workplace = cell(QStringLiteral("sz勤務先"));
    } else {
        return false;
    }
    // Calling an empty std::function would throw.
    if (!usAdComp())
        return false;
    usAdComp()(answer.postcode, answer.address1, answer.address2, answer.workplace, left, top, height);
    // On false the answer may still hold cell texts, so callers use it only on true.
    return !answer.postcode.isEmpty();
}

}  // namespace windows
