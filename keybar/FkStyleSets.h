// The style sets of a control.
#pragma once

#include "keybar/FkCollection.h"
#include "keybar/FkStyleSet.h"
#include "keybar/IFkStyleSets.h"

namespace keybar {

class FkStyleSets final : public FkCollection<FkStyleSets, IFkStyleSets, FkStyleSet, IFkStyleSet> {
public:
    static constexpr char16_t bagPrefix[] = u"fkss";

    explicit FkStyleSets(Fkey *control);
    ~FkStyleSets() override { Clear(); }

    // A new set takes its own copy of the container's font.
    void initElement(FkStyleSet &set);
    // The set stops being the control's active set and no longer looks up parents here.
    void releaseElement(FkStyleSet &set);
};

}  // namespace keybar
