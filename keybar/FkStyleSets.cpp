/*
 * Links style sets to their collection and control: a new set gets the collection and the
 * container's font, a leaving one loses collection, window and active role.
 */
#include "keybar/FkStyleSets.h"

#include "keybar/FkModule.h"
#include "keybar/Fkey.h"

namespace keybar {

using namespace com;

FkStyleSets::FkStyleSets(Fkey *control) : FkCollection(FkModule::instance().lock(), control) {}

void FkStyleSets::initElement(FkStyleSet &set)
{
    const ComPtr<IFontDisp> ambientFont = control() ? control()->ambientFont() : nullptr;
    set.InitStyleSet(this, ambientFont.get());
}

void FkStyleSets::releaseElement(FkStyleSet &set)
{
    set.detachCollection();
    set.setWindow(nullptr);
    if (control())
        control()->forgetStyleSet(&set);
}

}  // namespace keybar
