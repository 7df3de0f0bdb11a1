// The lookups a grid or slip cell opens: the field's lookup is prepared (which list or calendar it
// gets), then the reference pick list or the date picker is shown modally beside the cell. The
// views reach them only through this interface; the shell installs its field lookups, tests a fake.
#pragma once

#include "data/Array2D.h"

#include <QString>

#include <cstdint>

namespace services {

class LookupDialogs {
public:
    virtual ~LookupDialogs() = default;

    // Prepares the lookup of a field of a table. Entered text, kind, statement (or fixed list),
    // the force-list flag and multiple choice are in and out. The readiness code: 0 the entry
    // answered already (take readyAnswer), 1 something to show, 2 nothing to offer, 3 no lookup.
    virtual std::int16_t prepare(const QString &table, const QString &field, QString &entered,
                                 std::int16_t &kind, QString &statement, bool &forceList, bool &multiple) = 0;
    // The answer already chosen by the preparation: (i, 0) column name, (i, 1) value.
    virtual data::Array2D readyAnswer() = 0;
    // Shows the dialog of kind (1 to 9; 2 and 3 are dates) with its top left at the given
    // place (twips) below a cell of the given height. False when the user gave no answer.
    virtual bool show(std::int16_t kind, std::int32_t top, std::int32_t left, std::int32_t height,
                      data::Array2D &answer) = 0;
};

// The installed dialogs; null while none are installed. The object must outlive its installation.
LookupDialogs *lookupDialogs();
void setLookupDialogs(LookupDialogs *dialogs);

}  // namespace services
