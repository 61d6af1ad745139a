#pragma once
// Types and signatures of the ICC profile format (versions 2 and 4).
//
// A signature is an unsigned 32-bit number whose big-endian bytes are four
// ASCII characters ("RGB " is 0x52474220). Profile streams are big-endian.

#include <cstdint>

namespace Nuvel {
namespace CMM {

typedef uint32_t icSignature;
typedef uint32_t icColorSpaceSignature;
typedef uint32_t icProfileClassSignature;
typedef uint32_t icPlatformSignature;
typedef uint32_t icTagSignature;
typedef uint32_t icTagTypeSignature;
typedef uint32_t icRenderingIntent;

// The signature of four characters, first character in the top byte.
constexpr uint32_t icMakeSig(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8)
        | uint32_t(uint8_t(d));
}

// Rendering intents.
enum : icRenderingIntent {
    icPerceptual = 0,
    icRelativeColorimetric = 1,
    icSaturation = 2,
    icAbsoluteColorimetric = 3,
};

// Profile classes.
enum : icProfileClassSignature {
    icSigInputClass = icMakeSig('s', 'c', 'n', 'r'),
    icSigDisplayClass = icMakeSig('m', 'n', 't', 'r'),
    icSigOutputClass = icMakeSig('p', 'r', 't', 'r'),
    icSigLinkClass = icMakeSig('l', 'i', 'n', 'k'),
    icSigAbstractClass = icMakeSig('a', 'b', 's', 't'),
    icSigColorSpaceClass = icMakeSig('s', 'p', 'a', 'c'),
    icSigNamedColorClass = icMakeSig('n', 'm', 'c', 'l'),
    icMaxEnumClass = 0xFFFFFFFFu,
};

// Colour spaces.
enum : icColorSpaceSignature {
    icSigXYZData = icMakeSig('X', 'Y', 'Z', ' '),
    icSigLabData = icMakeSig('L', 'a', 'b', ' '),
    icSigLuvData = icMakeSig('L', 'u', 'v', ' '),
    icSigYCbCrData = icMakeSig('Y', 'C', 'b', 'r'),
    icSigYxyData = icMakeSig('Y', 'x', 'y', ' '),
    icSigRgbData = icMakeSig('R', 'G', 'B', ' '),
    icSigGrayData = icMakeSig('G', 'R', 'A', 'Y'),
    icSigHsvData = icMakeSig('H', 'S', 'V', ' '),
    icSigHlsData = icMakeSig('H', 'L', 'S', ' '),
    icSigCmykData = icMakeSig('C', 'M', 'Y', 'K'),
    icSigCmyData = icMakeSig('C', 'M', 'Y', ' '),
    icSigLuvKData = icMakeSig('L', 'u', 'v', 'K'),
    icSig2colorData = icMakeSig('2', 'C', 'L', 'R'),
    icSig3colorData = icMakeSig('3', 'C', 'L', 'R'),
    icSig4colorData = icMakeSig('4', 'C', 'L', 'R'),
    icSig5colorData = icMakeSig('5', 'C', 'L', 'R'),
    icSig6colorData = icMakeSig('6', 'C', 'L', 'R'),
    icSig7colorData = icMakeSig('7', 'C', 'L', 'R'),
    icSig8colorData = icMakeSig('8', 'C', 'L', 'R'),
    icSig9colorData = icMakeSig('9', 'C', 'L', 'R'),
    icSig10colorData = icMakeSig('A', 'C', 'L', 'R'),
    icSig11colorData = icMakeSig('B', 'C', 'L', 'R'),
    icSig12colorData = icMakeSig('C', 'C', 'L', 'R'),
    icSig13colorData = icMakeSig('D', 'C', 'L', 'R'),
    icSig14colorData = icMakeSig('E', 'C', 'L', 'R'),
    icSig15colorData = icMakeSig('F', 'C', 'L', 'R'),
    icSigMCH5Data = icMakeSig('M', 'C', 'H', '5'),
    icSigMCH6Data = icMakeSig('M', 'C', 'H', '6'),
    icSigMCH7Data = icMakeSig('M', 'C', 'H', '7'),
    icSigMCH8Data = icMakeSig('M', 'C', 'H', '8'),
    icSigMCH9Data = icMakeSig('M', 'C', 'H', '9'),
    icSigMCHAData = icMakeSig('M', 'C', 'H', 'A'),
    icSigMCHBData = icMakeSig('M', 'C', 'H', 'B'),
    icSigMCHCData = icMakeSig('M', 'C', 'H', 'C'),
    icSigMCHDData = icMakeSig('M', 'C', 'H', 'D'),
    icSigMCHEData = icMakeSig('M', 'C', 'H', 'E'),
    icSigMCHFData = icMakeSig('M', 'C', 'H', 'F'),
};

// Platforms.
enum : icPlatformSignature {
    icSigMacintosh = icMakeSig('A', 'P', 'P', 'L'),
    icSigMicrosoft = icMakeSig('M', 'S', 'F', 'T'),
};

// Tag signatures.
enum : icTagSignature {
    icSigAToB0Tag = icMakeSig('A', '2', 'B', '0'),
    icSigAToB1Tag = icMakeSig('A', '2', 'B', '1'),
    icSigAToB2Tag = icMakeSig('A', '2', 'B', '2'),
    icSigBToA0Tag = icMakeSig('B', '2', 'A', '0'),
    icSigBToA1Tag = icMakeSig('B', '2', 'A', '1'),
    icSigBToA2Tag = icMakeSig('B', '2', 'A', '2'),
    icSigPreview0Tag = icMakeSig('p', 'r', 'e', '0'),
    icSigPreview1Tag = icMakeSig('p', 'r', 'e', '1'),
    icSigPreview2Tag = icMakeSig('p', 'r', 'e', '2'),
    icSigGamutTag = icMakeSig('g', 'a', 'm', 't'),
    icSigRedColorantTag = icMakeSig('r', 'X', 'Y', 'Z'),
    icSigGreenColorantTag = icMakeSig('g', 'X', 'Y', 'Z'),
    icSigBlueColorantTag = icMakeSig('b', 'X', 'Y', 'Z'),
    icSigRedTRCTag = icMakeSig('r', 'T', 'R', 'C'),
    icSigGreenTRCTag = icMakeSig('g', 'T', 'R', 'C'),
    icSigBlueTRCTag = icMakeSig('b', 'T', 'R', 'C'),
    icSigGrayTRCTag = icMakeSig('k', 'T', 'R', 'C'),
    icSigMediaWhitePointTag = icMakeSig('w', 't', 'p', 't'),
    icSigMediaBlackPointTag = icMakeSig('b', 'k', 'p', 't'),
    icSigChromaticAdaptationTag = icMakeSig('c', 'h', 'a', 'd'),
    icSigChromaticityTag = icMakeSig('c', 'h', 'r', 'm'),
    icSigCalibrationDateTimeTag = icMakeSig('c', 'a', 'l', 't'),
    icSigProfileDescriptionTag = icMakeSig('d', 'e', 's', 'c'),
    icSigDeviceMfgDescTag = icMakeSig('d', 'm', 'n', 'd'),
    icSigDeviceModelDescTag = icMakeSig('d', 'm', 'd', 'd'),
    icSigCopyrightTag = icMakeSig('c', 'p', 'r', 't'),
    icSigCharTargetTag = icMakeSig('t', 'a', 'r', 'g'),
    icSigViewingCondDescTag = icMakeSig('v', 'u', 'e', 'd'),
    icSigMediaWhitePoint = icSigMediaWhitePointTag,
};

// Tag types.
enum : icTagTypeSignature {
    icSigTextType = icMakeSig('t', 'e', 'x', 't'),
    icSigTextDescriptionType = icMakeSig('d', 'e', 's', 'c'),
    icSigMultiLocalizedUnicodeType = icMakeSig('m', 'l', 'u', 'c'),
    icSigXYZType = icMakeSig('X', 'Y', 'Z', ' '),
    icSigS15Fixed16ArrayType = icMakeSig('s', 'f', '3', '2'),
    icSigChromaticityType = icMakeSig('c', 'h', 'r', 'm'),
    icSigDateTimeType = icMakeSig('d', 't', 'i', 'm'),
    icSigCurveType = icMakeSig('c', 'u', 'r', 'v'),
    icSigParametricCurveType = icMakeSig('p', 'a', 'r', 'a'),
    icSigLut8Type = icMakeSig('m', 'f', 't', '1'),
    icSigLut16Type = icMakeSig('m', 'f', 't', '2'),
    icSigLutAtoBType = icMakeSig('m', 'A', 'B', ' '),
    icSigLutBtoAType = icMakeSig('m', 'B', 'A', ' '),
};

// Records of the profile stream.
struct icDateTimeNumber {
    uint16_t year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
};

struct icXYZNumber {
    int32_t X = 0, Y = 0, Z = 0; // s15Fixed16
};

struct icHeader {
    uint32_t size = 0;
    int32_t cmmId = 0;
    uint32_t version = 0;
    icProfileClassSignature deviceClass = 0;
    icColorSpaceSignature colorSpace = 0;
    icColorSpaceSignature pcs = 0;
    icDateTimeNumber date;
    icSignature magic = 0;
    icPlatformSignature platform = 0;
    uint32_t flags = 0;
    int32_t manufacturer = 0;
    uint32_t model = 0;
    uint32_t attributes[2] = { 0, 0 };
    icRenderingIntent renderingIntent = 0;
    icXYZNumber illuminant;
    int32_t creator = 0;
    uint8_t profileID[16] = {};
    uint8_t reserved[28] = {};
};

struct icTag {
    icTagSignature sig = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

struct icTagBase {
    icTagTypeSignature sig = 0;
    uint8_t reserved[4] = {};
};

// The file signature at offset 36 of every profile.
constexpr icSignature icMagicNumber = icMakeSig('a', 'c', 's', 'p');

} // namespace CMM
} // namespace Nuvel
