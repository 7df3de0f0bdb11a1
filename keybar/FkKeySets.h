// The key sets of a control.
#pragma once

#include "keybar/FkCollection.h"
#include "keybar/FkKeySet.h"
#include "keybar/IFkKeySets.h"

namespace keybar {

class FkKeySets final : public FkCollection<FkKeySets, IFkKeySets, FkKeySet, IFkKeySet> {
public:
    static constexpr char16_t bagPrefix[] = u"fkks";

    explicit FkKeySets(Fkey *control);
    ~FkKeySets() override { Clear(); }

    void initElement(FkKeySet &set);
    // The set lets go of its items and stops being the control's active set.
    void releaseElement(FkKeySet &set);
};

}  // namespace keybar
