// The eight program-wide text-format presets of the document editor (three headings, body,
// emphasis, supplement, page header and footer), the line spacing factor and the two Enter
// options, kept in the settings group TX_FORMAT. Every editor view reloads them when it starts.
#pragma once

#include "core/Sys.h"

#include <QString>

namespace documents::Frmt {

// Preset numbers.
enum Style : int { Heading1 = 0, Heading2 = 1, Heading3 = 2, Body = 3, Emphasis = 4, Supplement = 5, Header = 6, Footer = 7 };

// The whole-number fields of a preset after its font, size and colours, in their stored order.
enum Field : int { iBold = 0, iAlign, iFrm1, iFrm2, iFrm3, iIndL, iPrg1, iPrg2, iPrg3, iPrg4 };

// The control's paragraph settings that iPrg1 to iPrg4 are handed to: space before, space after,
// right indent, first-line indent.
inline constexpr int kPrgIdentifiers[4] = {78, 79, 77, 76};

// The frame value of a paragraph without a frame.
inline constexpr int kNoFrame = 7936;

using FmtRec = Sys::TextFormatPreset;

FmtRec defaultPreset(int iNo);
// The program-wide preset iNo (0 to 7).
inline FmtRec &preset(int iNo) { return Sys::uTxFmt.at(std::size_t(iNo)); }
inline int field(const FmtRec &rec, Field f) { return rec.values[std::size_t(f)]; }

// Reads a preset text into preset iNo. A text that is empty or not of 14 parts gives the
// defaults. False when a number does not fit its field: the fields before it keep their new
// values, the rest stay as they were.
bool ftPrsFmt(const QString &sTx, int iNo);
// The preset as its stored text: the 14 fields joined by "|".
void ftFmtTx(QString &sTx, int iNo);
// The look of the marked fields of each kind: red + 256 green + 65536 blue.
inline constexpr int kLinkColour = 128 + 256 * 128 + 65536 * 255;
inline constexpr int kTagColour = 0 + 256 * 128 + 65536 * 128;
inline constexpr int kTipColour = 128 + 256 * 64 + 65536 * 64;

// The kind of a marked field's data text: "TG" for a tag, "TP" for a tooltip (their prefixes
// compared without regard to case; the target is what follows the prefix), "LK" for everything
// else, whose target is the whole text.
QString ftLnkTyp(const QString &sDt, QString *sLnk = nullptr);
// The colour a field of the kind is shown in.
int ftLnkColour(const QString &sKnd);

// Loads the group; bOk false when a value could not be read (what was read before it stays).
void ftLdFmt(bool &bOk);
// Writes the group back into the settings text.
void ftSvFmt();

}  // namespace documents::Frmt
