// The File Information Block at the start of the WordDocument stream: where each table of a
// Word 97-2003 file lies. Shared by the reader and the writer, which lay it out the same way.
#pragma once

#include <cstdint>

namespace platform::wordfile::fib {

inline constexpr std::uint16_t Ident = 0xA5EC;
inline constexpr std::uint16_t Word97 = 0x00C1;  // the oldest version read; Word 6 and 95 are below

// FibBase flags
inline constexpr std::uint16_t FlagComplex = 0x0004;
inline constexpr std::uint16_t FlagEncrypted = 0x0100;
inline constexpr std::uint16_t FlagWhichTable = 0x0200;  // set: the table stream is 1Table
inline constexpr std::uint16_t FlagExtChar = 0x1000;
inline constexpr std::uint16_t FlagFarEast = 0x4000;
inline constexpr std::uint16_t FlagObfuscated = 0x8000;

// Byte offsets of the fixed part.
inline constexpr int OffsetIdent = 0;
inline constexpr int OffsetNFib = 2;
inline constexpr int OffsetLid = 6;
inline constexpr int OffsetFlags = 10;
inline constexpr int OffsetNFibBack = 12;
inline constexpr int OffsetCsw = 32;
inline constexpr int RgWCount = 14;
inline constexpr int RgWLidFE = 13;
inline constexpr int RgLwCount = 22;
inline constexpr int RgLwCbMac = 0;
inline constexpr int RgLwCcpText = 3;
inline constexpr int RgLwCcpFtn = 4;
inline constexpr int RgLwCcpHdd = 5;
inline constexpr int RgLwCcpAtn = 7;
inline constexpr int RgLwCcpEdn = 8;
inline constexpr int RgLwCcpTxbx = 9;
inline constexpr int RgFcLcb97Count = 0x5D;

// Indexes of the fc/lcb pairs of FibRgFcLcb97 that the codec uses.
enum Pair {
    Stshf = 1,
    PlcffndRef = 2,
    PlcffndTxt = 3,
    PlcfSed = 6,
    PlcfHdd = 11,
    PlcfBteChpx = 12,
    PlcfBtePapx = 13,
    SttbfFfn = 15,
    PlcfFldMom = 16,
    PlcfFldHdr = 17,
    Dop = 31,
    Clx = 33,
    PlcSpaMom = 40,
    PlcftxbxTxt = 56,
};

// The formatted disk pages that hold character and paragraph properties.
inline constexpr int FkpSize = 512;

// The stories of a section in the header document, by the engine's header and footer flag; 0 for
// the even-page stories, which a document without facing pages does not use.
inline constexpr int HeaderStoryOrder[6] = {0, 1, 0, 4, 2, 8};

}  // namespace platform::wordfile::fib
