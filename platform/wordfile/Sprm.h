// The property modifiers (sprms) of Word 97-2003 files that the codec reads or writes, and the
// size of an operand, which every reader of a property list needs to step over the ones it
// does not know.
#pragma once

#include <cstdint>

namespace platform::wordfile::sprm {

enum : std::uint16_t {
    // character
    CIstd = 0x4A30,
    CFBold = 0x0835,
    CFItalic = 0x0836,
    CFStrike = 0x0837,
    CFDStrike = 0x2A53,
    CKul = 0x2A3E,
    CIco = 0x2A42,
    CHps = 0x4A43,
    CHighlight = 0x2A0C,
    CRgFtc0 = 0x4A4F,
    CRgFtc1 = 0x4A50,
    CRgFtc2 = 0x4A51,
    CRgLid0_80 = 0x486D,
    CRgLid1_80 = 0x486E,
    CRgLid0 = 0x4873,
    CRgLid1 = 0x4874,
    CCv = 0x6870,
    CShd80 = 0x4866,
    CShd = 0xCA71,
    CFSpec = 0x0855,
    CPicLocation = 0x6A03,
    // paragraph
    PIstd = 0x4600,
    PJc80 = 0x2403,
    PJc = 0x2461,
    PFPageBreakBefore = 0x2407,
    PDxaRight80 = 0x840E,
    PDxaLeft80 = 0x840F,
    PDxaLeft180 = 0x8411,
    PDxaRight = 0x845D,
    PDxaLeft = 0x845E,
    PDxaLeft1 = 0x8460,
    PDyaLine = 0x6412,
    PDyaBefore = 0xA413,
    PDyaAfter = 0xA414,
    PFInTable = 0x2416,
    PFTtp = 0x2417,
    PItap = 0x6649,
    PHugePapx = 0x6646,
    PIlfo = 0x460B,
    PFInnerTableCell = 0x244B,
    PFInnerTtp = 0x244C,
    PChgTabs = 0xC615,
    PPc = 0x261B,
    PBrcTop80 = 0x6424,
    PBrcLeft80 = 0x6425,
    PBrcBottom80 = 0x6426,
    PBrcRight80 = 0x6427,
    PBrcTop = 0xC64E,
    PBrcLeft = 0xC64F,
    PBrcBottom = 0xC650,
    PBrcRight = 0xC651,
    PDxaAbs = 0x8418,
    PDyaAbs = 0x8419,
    PDxaWidth = 0x841A,
    PWr = 0x2423,
    PWHeightAbs = 0x442B,
    PDyaFromText = 0x842E,
    PDxaFromText = 0x842F,
    // section
    SFTitlePage = 0x300A,
    SBOrientation = 0x301D,
    SXaPage = 0xB01F,
    SYaPage = 0xB020,
    SDxaLeft = 0xB021,
    SDxaRight = 0xB022,
    SDyaTop = 0x9023,
    SDyaBottom = 0x9024,
    // table
    TDefTable = 0xD608,
    TDefTableShd80 = 0xD609,
    TDefTableShd = 0xD612,     // the exact colours of cells 1 to 22
    TDefTableShd2nd = 0xD616,  // of cells 23 to 44
    TDefTableShd3rd = 0xD60C,  // of cells 45 to 63
    TDyaRowHeight = 0x9407,
};

// The operand size fixed by the sprm's kind (spra), or -1 when the operand says its own size.
inline int fixedOperandSize(std::uint16_t sprm)
{
    switch (sprm >> 13) {
    case 0:
    case 1: return 1;
    case 2:
    case 4:
    case 5: return 2;
    case 3: return 4;
    case 7: return 3;
    default: return -1;
    }
}

}  // namespace platform::wordfile::sprm
