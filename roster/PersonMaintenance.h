// What the two table maintenance controllers (vDpm, vDpF) answer alike for the person table: the
// list and editor statements, and the editor's question on the workplace, which takes the
// workplace and address of another person, the postcode and address completion, and the
// prefecture from a new telephone number (which the ledger's header takes too).
#pragma once

#include "core/Variant.h"

#include <QString>

#include <cstdint>

namespace slip {
class uDnp;
}

namespace roster::personmaintenance {

// The person table's statements; false (nothing set but the layout name and numbering) for any
// other table.
bool setUp(const QString &sTb, QString &sWhr, QString &sFL, QString &sQK, QString &sQD, bool &bHno);

// The editor's eAsk.
void answerAsk(slip::uDnp &editor, const QString &sFL, const QString &sEn, QString &sQ, QString &sNxt,
               std::int16_t &iAns, bool bMs);

// The postcode or first address line completed through the address component; an answer fills
// the four cells as a program write and puts the editor into edit mode.
void completePersonAddress(slip::uDnp &editor, const QString &sFL);

// The editor's eChng on its telephone cell: a new number gives an address line 1 that is empty
// or holds only a prefecture the prefecture of its area, as a program write.
void prefectureFromTelephone(slip::uDnp &editor, const core::Variant &vVL, const QString &sCel);

// The confirmation flag's check box shows no text beside it.
void clearCheckCaption(slip::uDnp &editor);

}  // namespace roster::personmaintenance
