/*
 * Gives a key set its items, and on release empties it and cuts its ties to window and control.
 */
#include "keybar/FkKeySets.h"

#include "keybar/FkModule.h"
#include "keybar/Fkey.h"

namespace keybar {

using namespace com;

FkKeySets::FkKeySets(Fkey *control) : FkCollection(FkModule::instance().lock(), control) {}

void FkKeySets::initElement(FkKeySet &set)
{
    set.InitKeyItems();
}

void FkKeySets::releaseElement(FkKeySet &set)
{
    set.cleanup();
    set.setWindow(nullptr);
    // The control may be null by now.
    if (control())
        control()->forgetKeySet(&set);
}

}  // namespace keybar
