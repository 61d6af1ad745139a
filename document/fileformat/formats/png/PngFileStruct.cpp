// The PNG chunk stream: the chunk directory, the header and ancillary chunk
// readers, the colour description, and the chunk writers.

#include "document/fileformat/formats/png/PngFileStruct.h"

#include "cmm/CIE.h"
#include "cmm/cGammaTable.h"
#include "cmm/cProfile.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/codecs/ZStreamOwner.h"
#include "document/fileformat/formats/Software.h"

#include <QBuffer>
#include <QCoreApplication>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace Png {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

const Adam7Pass kAdam7[7] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                             {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};

unsigned passesForFactor(unsigned factor)
{
    switch (factor) {
    case 8: return 1;
    case 4: return 3;
    case 2: return 5;
    default: return 7;
    }
}

} // namespace Png

using namespace Png;

namespace {

constexpr std::uint32_t kIHDR = chunkType("IHDR");
constexpr std::uint32_t kPLTE = chunkType("PLTE");
constexpr std::uint32_t kIDAT = chunkType("IDAT");
constexpr std::uint32_t kIEND = chunkType("IEND");
constexpr std::uint32_t kCgBI = chunkType("CgBI");
constexpr std::uint32_t kpHYs = chunkType("pHYs");
constexpr std::uint32_t ktRNS = chunkType("tRNS");
constexpr std::uint32_t kbKGD = chunkType("bKGD");
constexpr std::uint32_t ktIME = chunkType("tIME");
constexpr std::uint32_t kiCCP = chunkType("iCCP");
constexpr std::uint32_t ksRGB = chunkType("sRGB");
constexpr std::uint32_t kcHRM = chunkType("cHRM");
constexpr std::uint32_t kgAMA = chunkType("gAMA");

// A chunk directory of more entries than this is refused: each costs
// memory, and no real file comes near it.
constexpr std::size_t kMaxChunks = 1u << 22;

FileFormatError damaged()
{
    return FileFormatError(QCoreApplication::translate("FileFormat", "Damaged file!"));
}

FileFormatError crcError()
{
    return FileFormatError(QCoreApplication::translate("FileFormat", "CRC error!"));
}

QString typeName(std::uint32_t type)
{
    QString n;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((type >> shift) & 0xFF);
        n += (c >= 0x20 && c < 0x7F) ? QChar::fromLatin1(c) : QChar(u'?');
    }
    return n;
}

// The PNG standard's rules for a chunk's type: four ASCII letters, and a
// chunk whose first letter is upper case (critical) must be understood.
// Apple's CgBI comes before IHDR in the files that have it.
void checkChunkType(std::uint32_t type)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned c = (type >> shift) & 0xFF;
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            throw FileFormatError(QCoreApplication::translate("FileFormat", "Invalid chunk type!"));
    }
    const bool critical = ((type >> 24) & 0x20) == 0;
    if (critical && type != kIHDR && type != kPLTE && type != kIDAT && type != kIEND && type != kCgBI)
        throw FileFormatError(
            QCoreApplication::translate("FileFormat", "Unknown critical chunk '%1'!").arg(typeName(type)));
}

std::uint32_t be32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Inflates an ICC profile: its 128-byte header first, then only the size
// that header declares, which must lie within `limit`, so that a stream
// that inflates far beyond it costs no more than the profile. A stream that
// ends before that size gives the bytes it holds (the profile loader finds
// them cut short); a damaged stream or a size beyond `limit` gives nothing,
// with the reason in `leftOut`.
QByteArray inflateProfile(const QByteArray& data, bool raw, std::uint64_t limit, QString* leftOut)
{
    const auto damagedStream = [leftOut] {
        *leftOut = QCoreApplication::translate("FileFormat", "its compressed data is damaged");
        return QByteArray();
    };
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if ((raw ? inflateInit2(&z, -15) : inflateInit(&z)) != Z_OK)
        return damagedStream();
    InflateOwner inflating(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    enum class Inflated { Whole, Short, Damaged };
    // Inflates until `out` holds `size` bytes; a short result keeps the
    // bytes the stream held.
    const auto inflateTo = [&z](QByteArray& out, int size) {
        const int start = out.size();
        out.resize(size);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + start);
        z.avail_out = uInt(size - start);
        Inflated result = Inflated::Whole;
        while (z.avail_out > 0) {
            const int rc = inflate(&z, Z_SYNC_FLUSH);
            if (rc == Z_STREAM_END || (rc == Z_BUF_ERROR && z.avail_in == 0)) {
                result = z.avail_out == 0 ? Inflated::Whole : Inflated::Short;
                break;
            }
            if (rc != Z_OK) {
                result = Inflated::Damaged;
                break;
            }
        }
        out.resize(size - int(z.avail_out));
        return result;
    };
    QByteArray out;
    Inflated result = inflateTo(out, 128);
    if (result == Inflated::Whole) {
        const std::uint32_t declared = be32(reinterpret_cast<const unsigned char*>(out.constData()));
        if (declared > limit) {
            qWarning("PNG: ICC profile of %u bytes left out (at most %llu)", declared,
                     static_cast<unsigned long long>(limit));
            *leftOut
                = QCoreApplication::translate("FileFormat", "it is larger than the %1 bytes the readers take")
                      .arg(static_cast<unsigned long long>(limit));
            return QByteArray();
        }
        // A header that counts fewer bytes than itself is the loader's to refuse.
        if (declared > 128)
            result = inflateTo(out, int(declared));
    }
    inflating.reset();
    if (result == Inflated::Damaged)
        return damagedStream();
    return out;
}

// The profile name of an iCCP chunk: printable Latin-1 without leading,
// trailing or doubled spaces, at most 79 bytes; "P" when nothing is left.
QByteArray profileName(const QString* description)
{
    QByteArray name;
    if (description) {
        for (const QChar ch : *description) {
            const ushort u = ch.unicode();
            const bool printable = (u >= 32 && u <= 126) || (u >= 161 && u <= 255);
            if (!printable)
                continue;
            if (u == ' ' && (name.isEmpty() || name.endsWith(' ')))
                continue;
            name.append(char(u));
            if (name.size() == 79)
                break;
        }
        while (name.endsWith(' '))
            name.chop(1);
    }
    return name.isEmpty() ? QByteArray("P") : name;
}

} // namespace

// ---------------------------------------------------------------- set-up

PngFileStruct::PngFileStruct(QIODevice* device) : BaseReadWrite(device, 0x4D4D)
{
    Seek(0);
}

PngFileStruct::~PngFileStruct() = default;

std::vector<unsigned long long> PngFileStruct::DataChunks() const
{
    std::vector<unsigned long long> out;
    const auto range = chunks.equal_range(kIDAT);
    for (auto it = range.first; it != range.second; ++it)
        out.push_back(it->second);
    std::sort(out.begin(), out.end());
    return out;
}

// ---------------------------------------------------------------- chunk reading

bool PngFileStruct::openChunk(std::uint32_t type, std::uint32_t& length)
{
    const auto it = chunks.find(type);
    if (it == chunks.end())
        return false;
    if (!Seek(it->second))
        throw FileFormatError::seekError();
    length = ReadLong();
    const std::uint32_t t = ReadLong();
    const unsigned char b[4] = {static_cast<unsigned char>(t >> 24), static_cast<unsigned char>(t >> 16),
                                static_cast<unsigned char>(t >> 8), static_cast<unsigned char>(t)};
    m_crc = std::uint32_t(crc32(0, b, 4));
    return true;
}

std::uint8_t PngFileStruct::crcByte()
{
    const unsigned char c = GetChar();
    m_crc = std::uint32_t(crc32(m_crc, &c, 1));
    return c;
}

std::uint16_t PngFileStruct::crcWord()
{
    const unsigned hi = crcByte();
    return static_cast<std::uint16_t>((hi << 8) | crcByte());
}

std::uint32_t PngFileStruct::crcLong()
{
    const std::uint32_t hi = crcWord();
    return (hi << 16) | crcWord();
}

std::uint32_t PngFileStruct::readCrcAndCompare()
{
    const std::uint32_t stored = ReadLong();
    m_crcOk = stored == m_crc;
    return stored;
}

void PngFileStruct::ReadHeader()
{
    if (!Seek(8))
        throw FileFormatError::readError();
    // First walk: IHDR is the first chunk, or the second behind CgBI.
    for (int index = 0;; ++index) {
        const unsigned long long pos = Position();
        const std::uint32_t length = ReadLong();
        const std::uint32_t type = ReadLong();
        if (length > 0x7FFFFFFFu)
            throw damaged();
        if (type == kCgBI && index == 0)
            chunks.emplace(type, pos);
        else if (type != kIHDR)
            throw FileFormatError(
                QCoreApplication::translate("FileFormat", "The 'IHDR' chunk must come first!"));
        if (!Skip((long long)length + 4))
            throw FileFormatError::readError();
        if (type == kIHDR) {
            chunks.emplace(type, pos);
            break;
        }
    }
    // Second walk: every chunk up to IEND; a chunk that runs past the end
    // of the data ends the walk.
    const unsigned long long size = Size();
    while (Position() < size) {
        const unsigned long long pos = Position();
        const std::uint32_t length = ReadLong();
        const std::uint32_t type = ReadLong();
        if (length > 0x7FFFFFFFu)
            throw damaged();
        checkChunkType(type);
        if (type == kIHDR)
            throw FileFormatError(QCoreApplication::translate("FileFormat", "Duplicate 'IHDR' chunk!"));
        if (chunks.size() >= kMaxChunks)
            throw FileFormatError::limitExceeded("PNG chunk count", chunks.size() + 1, kMaxChunks);
        chunks.emplace(type, pos);
        if (type == kIEND)
            break;
        if (pos + 12 + length > size || !Skip((long long)length + 4))
            break;
    }
    // The walk ends at IEND or where the data ends: without IEND the file
    // was cut short (a read error, as any other end of the data).
    const bool cutShort = chunks.find(kIEND) == chunks.end();
    if (chunks.find(kIDAT) == chunks.end())
        throw FileFormatError(cutShort ? ErrorKind::ReadError : ErrorKind::Generic,
            QCoreApplication::translate("FileFormat", "Missing 'IDAT' chunk!"));
    if (cutShort)
        throw FileFormatError(
            ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Missing 'IEND' chunk!"));
    ReadIHDR();
    checkEnd();
    // The chunks that may appear once: the first is read, the others said.
    for (const std::uint32_t type : {kPLTE, kpHYs, ktRNS, kbKGD, ktIME, kiCCP, ksRGB, kcHRM, kgAMA}) {
        const std::size_t n = chunks.count(type);
        if (n > 1)
            //: %1 is a chunk type ("pHYs"), %2 how often it appears.
            AddDamage(QCoreApplication::translate(
                "FileFormat", "the '%1' chunk appears %2 times: only the first was used")
                          .arg(typeName(type))
                          .arg(n));
    }
    ReadPLTE();
    ReadpHYs();
    hasCgBI = chunks.find(kCgBI) != chunks.end();

    if (colorType & 1) {
        if (palette.empty())
            throw FileFormatError(QCoreApplication::translate("FileFormat", "Missing 'PLTE' chunk!"));
        samplesPerPixel = 1;
        const bool described =
            chunks.count(kcHRM) != 0 || chunks.count(ksRGB) != 0 || chunks.count(kiCCP) != 0;
        colorSpace = !described && IsGrayPalette() ? DataStorage::csGray : DataStorage::csRGB;
    } else if (colorType & 2) {
        colorSpace = DataStorage::csRGB;
        samplesPerPixel = (colorType & 4) ? 4 : 3;
    } else {
        colorSpace = DataStorage::csGray;
        samplesPerPixel = (colorType & 4) ? 2 : 1;
    }
    channelType = bitDepth == 16 ? DataStorage::ChannelType_u16 : DataStorage::ChannelType_u8;
}

void PngFileStruct::checkEnd()
{
    // IEND holds no data: its length is 0 and its CRC that of its type
    // alone. Nothing of the picture depends on it, but another length, a
    // wrong or a missing CRC is damage (libpng refuses the file), said.
    const auto it = chunks.find(kIEND);
    if (it == chunks.end() || !Seek(it->second))
        return;
    const QByteArray bytes = Read(12);
    static const char sound[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', char(0xAE), 0x42, 0x60, char(0x82)};
    if (bytes != QByteArray::fromRawData(sound, 12))
        //: %1 is the chunk type ("IEND").
        AddDamage(QCoreApplication::translate("FileFormat",
            "the '%1' chunk that ends the file is damaged: nothing of the picture depends on it")
                      .arg(typeName(kIEND)));
}

void PngFileStruct::ReadIHDR()
{
    std::uint32_t length = 0;
    if (!openChunk(kIHDR, length) || length != 13)
        throw damaged();
    width = crcLong();
    if (width == 0)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Image width is zero!"));
    height = crcLong();
    if (height == 0)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Image height is zero!"));
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        throw damaged();
    bitDepth = crcByte();
    if (bitDepth != 1 && bitDepth != 2 && bitDepth != 4 && bitDepth != 8 && bitDepth != 16)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Invalid bit depth!"));
    colorType = crcByte();
    if (colorType != 0 && colorType != 2 && colorType != 3 && colorType != 4 && colorType != 6)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Invalid color type!"));
    // The pairs the PNG standard allows: packed depths only for grey and
    // palette images, 16 bits for none of the palette images.
    if ((bitDepth < 8 && colorType != 0 && colorType != 3) || (bitDepth == 16 && colorType == 3))
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Invalid bit depth!"));
    compressionMethod = crcByte();
    if (compressionMethod != 0)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Unknown compression method!"));
    filterMethod = crcByte();
    if (filterMethod != 0)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Unknown filter method!"));
    interlaceMethod = crcByte();
    if (interlaceMethod > 1)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Unknown interlace method!"));
    readCrcAndCompare();
    if (!m_crcOk)
        throw crcError();
}

void PngFileStruct::ReadPLTE()
{
    std::uint32_t length = 0;
    if (!openChunk(kPLTE, length))
        return;
    // Grey pictures have no palette: libpng leaves the chunk out, and so
    // does the reader, saying so.
    if (!(colorType & 2)) {
        //: %1 is a chunk type ("PLTE").
        AddDamage(QCoreApplication::translate(
            "FileFormat", "the '%1' chunk has no place in a grey picture: it was not used")
                      .arg(typeName(kPLTE)));
        return;
    }
    const std::uint32_t entries = length / 3;
    const std::uint32_t addressable = (colorType & 1) ? (1u << std::min<unsigned>(bitDepth, 8)) : 256u;
    // A truecolour picture's palette is only a suggestion for displays of
    // few colours: its pixels do not need it. libpng leaves a chunk of a
    // wrong length out with a warning (one of no entries it refuses); the
    // reader leaves either out, saying so.
    if (!(colorType & 1) && length == 0) {
        LengthDamage(kPLTE, length, QCoreApplication::translate("FileFormat", "the suggested palette"));
        return;
    }
    if (length >= 769 || length % 3 != 0 || entries > addressable) {
        if (!(colorType & 1)) {
            LengthDamage(kPLTE, length, QCoreApplication::translate("FileFormat", "the suggested palette"));
            return;
        }
        // A palette picture's entries past the ones its bit depth addresses
        // can never be used: libpng drops them and reads the picture, and so
        // does the reader, saying so. A length no palette has is refused.
        if (length >= 769 || length % 3 != 0)
            throw FileFormatError(QCoreApplication::translate("FileFormat", "Invalid palette size!"));
    }
    palette.resize(entries);
    for (PaletteEntry& e : palette) {
        e.r = crcByte();
        e.g = crcByte();
        e.b = crcByte();
    }
    readCrcAndCompare();
    if (!m_crcOk)
        throw crcError();
    if (entries > addressable) {
        palette.resize(addressable);
        //: %1 is a chunk type ("PLTE"), %2 its count of entries, %3 the count a picture of %4 bits per index uses.
        AddDamage(QCoreApplication::translate("FileFormat",
            "the '%1' chunk has %2 entries, more than the %3 of a %4-bit picture: the entries past the "
            "first %3 were not used")
                      .arg(typeName(kPLTE))
                      .arg(entries)
                      .arg(addressable)
                      .arg(unsigned(bitDepth)));
    }
}

bool PngFileStruct::ReadpHYs()
{
    std::uint32_t length = 0;
    if (!openChunk(kpHYs, length))
        return false;
    const QString lost = QCoreApplication::translate("FileFormat", "the resolution");
    if (length != 9) {
        LengthDamage(kpHYs, length, lost);
        return false;
    }
    const std::uint32_t x = crcLong();
    const std::uint32_t y = crcLong();
    const std::uint8_t unit = crcByte();
    readCrcAndCompare();
    if (!m_crcOk) {
        CrcDamage(kpHYs, lost);
        return false;
    }
    // Units 0 (an aspect ratio alone) and 1 (metres) are the standard's.
    if (unit > 1)
        ValueDamage(kpHYs, lost);
    if (x == 0 || y == 0 || unit != 1)
        return false;
    xResolution = x * 0.0254;
    yResolution = y * 0.0254;
    return true;
}

bool PngFileStruct::ReadtRNS()
{
    std::uint32_t length = 0;
    if (!openChunk(ktRNS, length))
        return false;
    const QString lost = QCoreApplication::translate("FileFormat", "the transparency");
    // Colour types 4 and 6 have transparency of their own: the chunk plays
    // no part there, as libpng leaves it out.
    if (colorType & 4) {
        //: %1 is a chunk type ("tRNS").
        AddDamage(QCoreApplication::translate(
            "FileFormat", "the '%1' chunk has no place in a picture with an alpha channel: it was not used")
                      .arg(typeName(ktRNS)));
        return false;
    }
    switch (colorType & 3) {
    case 0:
        if (length != 2) {
            LengthDamage(ktRNS, length, lost);
            return false;
        }
        transparentGray = crcWord();
        break;
    case 2:
        if (length != 6) {
            LengthDamage(ktRNS, length, lost);
            return false;
        }
        for (std::uint16_t& v : transparentRGB)
            v = crcWord();
        break;
    case 3:
        if (length > palette.size()) {
            LengthDamage(ktRNS, length, lost);
            return false;
        }
        paletteAlpha.resize(length);
        for (std::uint8_t& v : paletteAlpha)
            v = crcByte();
        break;
    default:
        return false;
    }
    readCrcAndCompare();
    if (!m_crcOk)
        CrcDamage(ktRNS, lost);
    return m_crcOk;
}

bool PngFileStruct::ReadbKGD()
{
    std::uint32_t length = 0;
    if (!openChunk(kbKGD, length))
        return false;
    const QString lost = QCoreApplication::translate("FileFormat", "the background colour");
    // One palette index, one grey sample or three RGB samples, by the
    // colour type.
    const std::uint32_t expected = (colorType & 1) ? 1u : (colorType & 2) ? 6u : 2u;
    if (length != expected) {
        LengthDamage(kbKGD, length, lost);
        return false;
    }
    switch (length) {
    case 6:
        for (std::uint16_t& v : backgroundRGB)
            v = crcWord();
        break;
    case 2:
        backgroundGray = crcWord();
        break;
    case 1:
        backgroundIndex = crcByte();
        break;
    default:
        LengthDamage(kbKGD, length, lost);
        return false;
    }
    readCrcAndCompare();
    if (!m_crcOk) {
        CrcDamage(kbKGD, lost);
        return false;
    }
    // A level beyond the samples' depth is no colour of the picture (as
    // libpng takes it): never clipped to the largest.
    if (!(colorType & 1) && bitDepth < 16) {
        const unsigned most = (1u << bitDepth) - 1;
        const bool beyond = (length == 2 && backgroundGray > most) ||
                            (length == 6 && (backgroundRGB[0] > most || backgroundRGB[1] > most ||
                                             backgroundRGB[2] > most));
        if (beyond) {
            ValueDamage(kbKGD, lost);
            return false;
        }
    }
    return true;
}

bool PngFileStruct::ReadtIME()
{
    std::uint32_t length = 0;
    if (!openChunk(ktIME, length))
        return false;
    const QString lost = QCoreApplication::translate("FileFormat", "the modification time");
    if (length != 7) {
        LengthDamage(ktIME, length, lost);
        return false;
    }
    const int year = crcWord();
    const int month = crcByte(), day = crcByte(), hour = crcByte(), minute = crcByte(), second = crcByte();
    readCrcAndCompare();
    if (!m_crcOk) {
        CrcDamage(ktIME, lost);
        return false;
    }
    // A leap second (60) is the standard's; QTime has none.
    const QDate date(year, month, day);
    const QTime time(hour, minute, std::min(second, 59), 0);
    if (!date.isValid() || !time.isValid() || second > 60) {
        ValueDamage(ktIME, lost);
        return false;
    }
    const QDateTime value(date, time, Qt::LocalTime);
    if (!value.isValid())
        return false;
    modificationTime = value;
    return true;
}

void PngFileStruct::ReadProfile(ImageInfoStruct& info)
{
    std::uint32_t length = 0;
    // The colour chunks of a fixed length: one of another length is said,
    // as libpng and pngcheck do, and plays no part.
    const QString colours = QCoreApplication::translate("FileFormat", "the colour space");
    const bool srgbSound = !openChunk(ksRGB, length) || length == 1;
    if (!srgbSound)
        LengthDamage(ksRGB, length, colours);
    const bool chrmSound = !openChunk(kcHRM, length) || length == 32;
    if (!chrmSound)
        LengthDamage(kcHRM, length, colours);
    bool gamaSound = !openChunk(kgAMA, length) || length == 4;
    if (!gamaSound)
        LengthDamage(kgAMA, length, QCoreApplication::translate("FileFormat", "the gamma"));
    // The values libpng takes: an intent of 0 to 3 (another gives the
    // default's intent), a gamma of 16 to 625000000 hundred-thousandths.
    bool srgbUsable = srgbSound;
    if (srgbUsable && openChunk(ksRGB, length)) {
        const std::uint8_t intent = crcByte();
        readCrcAndCompare();
        // (checked here too where an iCCP profile leaves it unused)
        if (!m_crcOk) {
            CrcDamage(ksRGB, colours);
            srgbUsable = false;
        } else if (intent > 3) {
            ValueDamage(ksRGB, QCoreApplication::translate("FileFormat", "the rendering intent"));
        }
    }
    if (gamaSound && openChunk(kgAMA, length)) {
        const std::uint32_t gamma = crcLong();
        readCrcAndCompare();
        // The CRC is checked even where a profile or sRGB leaves the gamma
        // unused: the damage is said either way.
        if (!m_crcOk) {
            CrcDamage(kgAMA, QCoreApplication::translate("FileFormat", "the gamma"));
            gamaSound = false;
        } else if (gamma < 16 || gamma > 625000000u) {
            ValueDamage(kgAMA, QCoreApplication::translate("FileFormat", "the gamma"));
            gamaSound = false;
        }
    }
    // Chromaticities a colour can have: for the white point and each
    // primary x and y above 0, x + y at most 1 (z not below 0) and x at
    // most 0.8 (pngcheck's bound: the colours end at x 0.7347, and no RGB's
    // imaginary primary lies beyond). A y above 0.8 stays: ProPhoto RGB's
    // green has 0.8404. Others (a y of 0 divides by zero) give no profile
    // and are said, used or not.
    bool chrmPossible = true;
    if (chrmSound && openChunk(kcHRM, length)) {
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t x = crcLong(), y = crcLong();
            if (x == 0 || y == 0 || x > 80000u || x + y > 100000u)
                chrmPossible = false;
        }
        readCrcAndCompare();
        if (!m_crcOk) {
            CrcDamage(kcHRM, colours);
            chrmPossible = false;
        } else if (!chrmPossible) {
            ValueDamage(kcHRM, colours);
        }
    }

    // 1. iCCP, whatever becomes of it: a name of 1 to 79 bytes ended by a
    // zero, the compression method, the compressed profile.
    if (openChunk(kiCCP, length)) {
        std::uint32_t nameLength = 0;
        bool named = false;
        while (nameLength < length && nameLength <= 79) {
            ++nameLength;
            if (crcByte() == 0) {
                named = true;
                break;
            }
        }
        const QString profile = QCoreApplication::translate("FileFormat", "the colour profile");
        if (!named && nameLength >= length) {
            LengthDamage(kiCCP, length, profile);
        } else if (!named || nameLength == 1) {
            // a name of more than 79 bytes, or an empty one
            ValueDamage(kiCCP, profile);
        } else if (nameLength + 1 > length) {
            LengthDamage(kiCCP, length, profile);
        } else {
            const std::uint8_t method = crcByte();
            const std::uint64_t dataLength = std::uint64_t(length) - nameLength - 1;
            const ReaderLimits& limits = ReaderLimits::current();
            if (dataLength > limits.maxMetadataBytes)
                throw FileFormatError::limitExceeded("PNG iCCP length", dataLength, limits.maxMetadataBytes);
            const QByteArray data = Read((long long)dataLength);
            if (std::uint64_t(data.size()) != dataLength)
                throw FileFormatError::readError();
            m_crc = std::uint32_t(crc32(m_crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
            readCrcAndCompare();
            // An ancillary chunk that fails its CRC or holds a compression
            // method other than 0 (deflate, the only one) gives no profile:
            // libpng warns and reads the picture without it, and so does
            // the reader, saying so; the colours then come as without iCCP.
            if (!m_crcOk) {
                CrcDamage(kiCCP, profile);
            } else if (method != 0) {
                //: %1 is a chunk type ("iCCP"), %2 the method's number, %3 what it gives ("the colour profile").
                AddDamage(QCoreApplication::translate(
                    "FileFormat", "the '%1' chunk's compression method %2 is unknown: %3 was not used")
                              .arg(typeName(kiCCP))
                              .arg(unsigned(method))
                              .arg(profile));
            } else {
                const QByteArray icc = inflateProfile(data, hasCgBI, limits.maxProfileBytes, &info.profileLeftOut);
                if (!icc.isEmpty())
                    info.iccProfiles.push_back(icc);
                else if (info.profileLeftOut.isEmpty())
                    info.profileLeftOut = QCoreApplication::translate("FileFormat", "it holds no data");
                return;
            }
        }
    }
    // 2. sRGB: the default profile of the picture's colours (grey or RGB)
    // with the chunk's intent (a copy: the shared default is never changed)
    if (srgbUsable && openChunk(ksRGB, length)) {
        const std::uint8_t intent = crcByte();
        readCrcAndCompare();
        if (!m_crcOk)
            throw crcError();
        const ProfilePtr standard = DefaultProfile(colorSpace);
        if (!standard)
            return;
        if (intent > 3 || CMM::icRenderingIntent(intent) == standard->RenderingIntent()) {
            info.describedProfile = standard;
        } else {
            ProfilePtr copy(new CMM::cProfile(*standard));
            copy->SetRenderingIntent(CMM::icRenderingIntent(intent));
            info.describedProfile = copy;
        }
        return;
    }
    // 3. cHRM with gAMA (or the sRGB curve)
    if (!chrmSound || !chrmPossible || !openChunk(kcHRM, length))
        return;
    double chrm[8];
    for (double& value : chrm)
        value = crcLong() / 100000.0;
    readCrcAndCompare();
    if (!m_crcOk)
        throw crcError();
    CMM::sCIExyY reference;
    reference.SetWhitePointFromTemp(6504);
    const double sRGB[8] = {reference.x, reference.y, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    bool isSRGB = true;
    for (int i = 0; i < 8; ++i)
        if (std::fabs(std::trunc((chrm[i] - sRGB[i]) * 1000.0)) > 2.0)
            isSRGB = false;
    if (isSRGB)
        return;
    CMM::cGammaTable curve;
    bool built = false;
    if (gamaSound && openChunk(kgAMA, length)) {
        const std::uint32_t gamma = crcLong();
        readCrcAndCompare();
        if (!m_crcOk)
            throw crcError();
        const float parameter = float(gamma / 100000.0);
        curve.Build(1024, -1, &parameter);
        built = true;
    }
    if (!built) {
        const float params[5] = {2.4f, float(1 / 1.055), float(0.055 / 1.055), float(1 / 12.92), 0.04045f};
        curve.Build(1024, 4, params);
    }
    const CMM::sCIExyY white(static_cast<float>(chrm[0]), static_cast<float>(chrm[1]), 1.0f);
    // A grey picture takes the white point and the curve: its profile is
    // a grey one.
    if (colorSpace == DataStorage::csGray) {
        const ProfilePtr made = CMM::cProfile::CreateGray(&white, &curve);
        if (made)
            info.describedProfile = made;
        return;
    }
    const CMM::cGammaTable curves[3] = {curve, curve, curve};
    CMM::sCIExyYTriple primaries;
    primaries.Red = CMM::sCIExyY(float(chrm[2]), float(chrm[3]), 1.0f);
    primaries.Green = CMM::sCIExyY(float(chrm[4]), float(chrm[5]), 1.0f);
    primaries.Blue = CMM::sCIExyY(float(chrm[6]), float(chrm[7]), 1.0f);
    const ProfilePtr made = CMM::cProfile::CreateRGB(&white, &primaries, curves);
    if (made)
        info.describedProfile = made;
    else // three primaries on one line: no colour space
        ValueDamage(kcHRM, colours);
}

bool PngFileStruct::IsGrayPalette() const
{
    const unsigned depth = std::min<unsigned>(bitDepth, 16);
    const std::size_t n = std::min<std::size_t>(std::size_t(1) << depth, palette.size());
    if (n == 0)
        return false;
    const unsigned step = 255 / (((1u << depth) - 1) % 256);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned value = unsigned(i) * step;
        if (palette[i].r != value || palette[i].g != value || palette[i].b != value)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- damage said

void PngFileStruct::AddDamage(const QString& text)
{
    if (!chunkDamage.contains(text))
        chunkDamage << text;
}

void PngFileStruct::CrcDamage(std::uint32_t type, const QString& lost)
{
    //: %1 is a chunk type ("tRNS"), %2 what it gives the picture ("the transparency").
    AddDamage(QCoreApplication::translate("FileFormat", "the '%1' chunk fails its CRC check: %2 was not used")
                  .arg(typeName(type), lost));
}

void PngFileStruct::LengthDamage(std::uint32_t type, std::uint32_t length, const QString& lost)
{
    //: %1 is a chunk type ("pHYs"), %2 its length, %3 what it gives the picture ("the resolution").
    AddDamage(QCoreApplication::translate(
        "FileFormat", "the '%1' chunk has a wrong length (%2 bytes): %3 was not used")
                  .arg(typeName(type))
                  .arg(length)
                  .arg(lost));
}

void PngFileStruct::ValueDamage(std::uint32_t type, const QString& lost)
{
    //: %1 is a chunk type ("tIME"), %2 what it gives the picture ("the modification time").
    AddDamage(
        QCoreApplication::translate("FileFormat", "the '%1' chunk holds an invalid value: %2 was not used")
            .arg(typeName(type), lost));
}

// ---------------------------------------------------------------- chunk writing

void PngFileStruct::beginChunk(const char* type, std::uint32_t length)
{
    WriteLong(length);
    const unsigned char* t = reinterpret_cast<const unsigned char*>(type);
    WriteBuffer(t, 4);
    m_crc = std::uint32_t(crc32(0, t, 4));
}

void PngFileStruct::putBytes(const unsigned char* data, std::size_t n)
{
    WriteBuffer(data, (long long)n);
    m_crc = std::uint32_t(crc32(m_crc, data, uInt(n)));
}

void PngFileStruct::putByte(std::uint8_t v)
{
    putBytes(&v, 1);
}

void PngFileStruct::putWord(std::uint16_t v)
{
    const unsigned char b[2] = {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    putBytes(b, 2);
}

void PngFileStruct::putLong(std::uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    putBytes(b, 4);
}

void PngFileStruct::endChunk()
{
    WriteLong(m_crc);
}

void PngFileStruct::WriteHeader()
{
    WriteBuffer(kSignature, 8);
    beginChunk("IHDR", 13);
    putLong(width);
    putLong(height);
    putByte(bitDepth);
    putByte(colorType);
    putByte(compressionMethod);
    putByte(filterMethod);
    putByte(interlaceMethod);
    endChunk();
}

void PngFileStruct::WritetIME()
{
    const QDate d = modificationTime.date();
    const QTime t = modificationTime.time();
    beginChunk("tIME", 7);
    putWord(static_cast<std::uint16_t>(d.year()));
    putByte(static_cast<std::uint8_t>(d.month()));
    putByte(static_cast<std::uint8_t>(d.day()));
    putByte(static_cast<std::uint8_t>(t.hour()));
    putByte(static_cast<std::uint8_t>(t.minute()));
    putByte(static_cast<std::uint8_t>(t.second()));
    endChunk();
}

void PngFileStruct::WritetEXt()
{
    static const char keyword[] = "Software";
    const std::size_t textLength = std::strlen(NuvelSoftware);
    beginChunk("tEXt", std::uint32_t(sizeof keyword - 1 + textLength + 1));
    putBytes(reinterpret_cast<const unsigned char*>(keyword), sizeof keyword); // with its zero
    putBytes(reinterpret_cast<const unsigned char*>(NuvelSoftware), textLength);
    endChunk();
}

void PngFileStruct::WritepHYs(unsigned x, unsigned y)
{
    beginChunk("pHYs", 9);
    putLong(x);
    putLong(y);
    putByte(1);
    endChunk();
}

void PngFileStruct::WriteProfile(const ProfilePtr& profile)
{
    if (!profile)
        return;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    if (!profile->Save(buffer))
        return;
    const QByteArray raw = buffer.data();
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        return;
    DeflateOwner deflating(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    z.avail_in = uInt(raw.size());
    std::vector<unsigned char> packed;
    unsigned char step[4096];
    int rc;
    do {
        z.next_out = step;
        z.avail_out = sizeof step;
        rc = deflate(&z, Z_FINISH);
        if (rc == Z_STREAM_ERROR)
            break;
        packed.insert(packed.end(), step, step + (sizeof step - z.avail_out));
    } while (rc != Z_STREAM_END);
    deflating.reset();
    if (rc != Z_STREAM_END)
        return;
    const QByteArray name = profileName(profile->Tag<QString>(CMM::icSigProfileDescriptionTag));
    beginChunk("iCCP", std::uint32_t(name.size() + packed.size() + 2));
    putBytes(reinterpret_cast<const unsigned char*>(name.constData()), std::size_t(name.size()));
    putByte(0); // end of the name
    putByte(0); // compression method
    putBytes(packed.data(), packed.size());
    endChunk();
}

void PngFileStruct::WriteEnd()
{
    beginChunk("IEND", 0);
    endChunk();
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
