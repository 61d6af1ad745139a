#include "document/fileformat/formats/arw/ArwFileStruct.h"
#include "document/fileformat/formats/arw/ArwTags.h"

#include "document/fileformat/formats/camera/RawRows.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/PixelExchange.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/jpeg/JpegFileStruct.h"
#include "document/fileformat/raw/RowBands.h"
#include "document/fileformat/raw/codecs/VendorCodecs.h"
#include "base/ThreadPool.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>
#include <utility>
#include <atomic>
#include <mutex>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;

using Tags = CameraTags::DeclaredTags;

namespace {

FileFormatError arwDamaged()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

// A white-balance factor from the file is taken when it is usable.
bool arwUsableFactor(float f)
{
    return std::isfinite(f) && f >= 1.0f / 64 && f <= 64.0f;
}

void arwSetFactors(float* wb, float red, float blue)
{
    if (arwUsableFactor(red) && arwUsableFactor(blue)) {
        wb[0] = red;
        wb[2] = blue;
    }
}

unsigned short arwTurnQuarter(unsigned short o)
{
    static const unsigned short map[9] = {0, 6, 7, 8, 5, 2, 3, 4, 1};
    return o >= 1 && o <= 8 ? map[o] : o;
}

} // namespace

ArwFileStruct::ArwFileStruct(QIODevice* device) : TagsFileStruct(device, 0x4949)
{
    const FileFormatError cannot(ErrorKind::Generic,
                                 QCoreApplication::translate("FileFormat", "Can not create ArwFileStruct!"));
    if (!device)
        throw cannot;
    ReadFormat();
    if (byteOrder != 0x4949 && byteOrder != 0x4D4D)
        throw cannot;
    Seek(0);
}

ArwFileStruct::~ArwFileStruct() = default;

// ---------------------------------------------------------------- metadata

void ArwFileStruct::refuseUnreadTags(const PContainerNode& root)
{
    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    if (ifd0.IsEmpty())
        return;
    namespace T = ArwTags;
    // (The maker note and the EXIF directory make the file Sony's: without
    // them it is no ARW file, so a pointer to them that cannot be used is
    // refused.)
    if (!m_unfitKey.isEmpty())
        throw FileFormatError(ErrorKind::ReadError, CameraTags::RefusalText(T::SR2SubIFDKey.name, m_unfitKey));
    // The tags the development takes, stored with no values or with
    // values past the end of the file, are refused.
    CameraTags::RefuseNoValues(ifd0, {&T::Orientation, &T::ImageWidth, &T::ImageLength, &T::SubIFDs,
                                      &T::DNGPrivateData, &T::ExifIFD, &T::Make, &T::Model});
    // The gamma, and the maker note's colour temperature and levels, are
    // taken; so are the private blocks' depth, levels and white balance.
    CameraTags::RefuseNoValues(root.GetSubContainer("EXIF"), {&T::Gamma, &T::MakerNote});
    const PContainerNode exifDir = root.GetSubContainer("EXIF");
    for (const auto& pointer : {std::make_pair(&T::SubIFDs, ifd0), std::make_pair(&T::ExifIFD, ifd0),
                                std::make_pair(&T::MakerNote, exifDir)}) {
        const QString why = CameraTags::PointerUnfit(*this, *pointer.first, pointer.second);
        if (!why.isEmpty())
            throw FileFormatError(ErrorKind::ReadError, CameraTags::RefusalText(pointer.first->name, why));
    }
    // (No EXIF directory at all: its pointer is missing. A file named as
    // Sony's is taken without it, CameraRaw::TiffWithMakerNote.)
    if (exifDir.IsEmpty() && !MetadataLeftOut && !ifd0.GetAttribute(kPastEnd).toStringList().contains(QLatin1String(T::ExifIFD.name)))
        throw CameraRaw::TagMissing(T::ExifIFD.name);
    const PContainerNode arwNote = root.FindContainer("/TMP/MakerNote");
    CameraTags::RefuseNoValues(arwNote, {&T::ColorTemperature, &T::MinoltaMakerNote});
    CameraTags::RefuseNoValues(arwNote.IsEmpty() ? arwNote : arwNote.GetSubContainer("MinoltaTags"),
                               {&T::WBInfoA100});
    const PContainerNode arwPrivate = ifd0.GetSubContainer("DNGPrivateData");
    // (The SR2 block past the end of the file is named by its directory.)
    TagsFileStruct::RefuseNoValues(arwPrivate, {"SR2SubIFD"});
    CameraTags::RefuseNoValues(arwPrivate, {&T::MRWInfo});
    CameraTags::RefuseNoValues(arwPrivate.IsEmpty() ? arwPrivate : arwPrivate.GetSubContainer("MRWInfo"), {});
    CameraTags::RefuseNoValues(arwPrivate.IsEmpty() ? arwPrivate : arwPrivate.GetSubContainer("SR2SubIFD"),
                               {&T::WB_RGGBLevels});
    CameraTags::RefuseNoValues(ifd0.GetSubContainer("SubIFD0"),
                               {&T::ImageWidth, &T::ImageLength, &T::BitsPerSample, &T::Compression,
                                &T::StripOffsets, &T::StripByteCounts, &T::CFARepeatPatternDIM, &T::CFAPattern,
                                &T::SonyCurve});
}

bool ArwFileStruct::ReadMetaData(PContainerNode root)
{
    // (A metadata directory that spends the walks' budget is set aside
    // and said, as for every TIFF file.)
    {
        QStringList leftOut;
        if (!ReadMetaDataSettingAside(root, &leftOut))
            return false;
        NoteLeftOut(leftOut);
    }
    // (The directories follow the sensor data: a file cut before its first
    // one ends before its image.)
    TagsFileStruct::RefuseDirectoriesPastEnd(root.GetSubContainer("TMP"), {"IFD0"});
    ColorPlanes = 3;
    ActiveWidth = ActiveHeight = 0;
    BitsPerSample = 12;
    MosaicType = 5;
    CFARepeatRows = CFARepeatCols = 2;
    unsigned rawStart = 0;
    unsigned depth = 12;
    unsigned patternCode = 0x94949494u;
    std::uint64_t unreadDepth = ~std::uint64_t(0);
    unsigned unfitDepth = 0; // uncompressed rows of this depth whose byte count is not theirs
    std::uint64_t storedBytes = 0;
    bool noByteCount = false;

    const PContainerNode ifd0Node = root.FindContainer("/TMP/IFD0");
    if (ifd0Node.IsEmpty())
        return false;
    refuseUnreadTags(root);
    const Tags ifd0(ifd0Node, this);
    if (ifd0.has(ArwTags::Orientation))
        Orientation = static_cast<unsigned short>(ifd0.u(ArwTags::Orientation));
    if (ifd0.has(ArwTags::Make))
        Make = ifd0.text(ArwTags::Make);
    if (ifd0.has(ArwTags::Model)) {
        Model = ifd0.text(ArwTags::Model);
        ModelId = ModelKey(Model);
    }
    auto resolution = [this](const Tags& d) {
        if (d.has(ArwTags::ResolutionUnit))
            ResolutionUnit = d.u(ArwTags::ResolutionUnit);
        if (d.has(ArwTags::XResolution))
            XResolution = d.d(ArwTags::XResolution);
        if (d.has(ArwTags::YResolution))
            YResolution = d.d(ArwTags::YResolution);
    };
    resolution(ifd0);
    if (ifd0.has(ArwTags::ImageWidth))
        Width = ifd0.u(ArwTags::ImageWidth);
    if (ifd0.has(ArwTags::ImageLength))
        Height = ifd0.u(ArwTags::ImageLength) + 8;

    const PContainerNode rawNode = ifd0Node.GetSubContainer("SubIFD0");
    if (!rawNode.IsEmpty()) {
        const Tags raw(rawNode, this);
        // The raw image's sizes, place, codec and depth: without one the
        // rows cannot be told apart (another layout would be taken).
        for (const CameraTags::Declaration* needed :
             {&ArwTags::ImageWidth, &ArwTags::ImageLength, &ArwTags::StripOffsets, &ArwTags::Compression,
              &ArwTags::BitsPerSample})
            if (!raw.has(*needed))
                throw raw.missing(*needed);
        rawStart = rawNode.GetAttribute("IFD").toUInt();
        if (raw.has(ArwTags::StripOffsets))
            rawStart = raw.u(ArwTags::StripOffsets);
        resolution(raw);
        if (raw.has(ArwTags::ImageWidth))
            Width = raw.u(ArwTags::ImageWidth);
        if (raw.has(ArwTags::ImageLength))
            Height = raw.u(ArwTags::ImageLength);
        // Sizes the development takes (16 to 65535 a side), quoted as
        // stored where they lie outside them.
        if (raw.has(ArwTags::ImageWidth) && (Width < 16 || Width > 65535))
            throw CameraRaw::TagOutside("ImageWidth", Width, 16, 65535);
        if (raw.has(ArwTags::ImageLength) && (Height < 16 || Height > 65535))
            throw CameraRaw::TagOutside("ImageLength", Height, 16, 65535);
        compression = raw.has(ArwTags::Compression) ? raw.u(ArwTags::Compression) : 1;
        // The sensor rows are uncompressed (1) or in one of Sony's own
        // layouts (32767); any other compression is refused quoting it.
        if (compression != 1 && compression != 32767)
            throw FileFormatError(ErrorKind::Unsupported,
                                  QCoreApplication::translate("FileFormat", "Unsupported compression: %1")
                                      .arg(compression));
        const unsigned bits = raw.has(ArwTags::BitsPerSample) ? raw.u(ArwTags::BitsPerSample) : 0;
        // Sony's layouts are told apart by the raw data's byte count.
        noByteCount = !raw.has(ArwTags::StripByteCounts);
        if (!noByteCount)
            storedBytes = raw.u(ArwTags::StripByteCounts);
        rawByteCount = noByteCount ? UINT64_MAX : std::uint64_t(raw.u(ArwTags::StripByteCounts));
        if (raw.has(ArwTags::StripByteCounts) && raw.u(ArwTags::StripByteCounts) == Width * Height)
            BitsPerSample = 8;
        // Two bytes a site: the unpacked samples of the later cameras
        // (their depth from the file, 12 to 16 bits; a depth above what
        // they hold is refused with its reason).
        const bool twoBytes =
            raw.has(ArwTags::StripByteCounts) && std::uint64_t(raw.u(ArwTags::StripByteCounts)) == 2ull * Width * Height;
        if (twoBytes && bits > 16)
            WhiteOfDepth(bits, 16);
        // Every layout (Minolta's too, whose depth its own block gives)
        // holds 8 to 16 bits a sample: a depth the file gives outside them
        // is refused quoting it.
        if (raw.has(ArwTags::BitsPerSample) && (bits < 8 || bits > 16))
            throw FileFormatError(ErrorKind::Unsupported,
                                  QCoreApplication::translate("FileFormat", "Unsupported bit depth: %1").arg(bits));
        if (twoBytes && raw.has(ArwTags::BitsPerSample) && raw.u(ArwTags::BitsPerSample) >= 12 && raw.u(ArwTags::BitsPerSample) <= 16) {
            unpacked = true;
            BitsPerSample = depth = raw.u(ArwTags::BitsPerSample);
        } else if (compression == 1) {
            // Uncompressed rows that are not two bytes a site: TIFF's
            // packing of the depth the file gives (12 bits, high bits
            // first), nothing else. A depth outside what the rows can
            // hold (12 to 16 bits) is refused quoting it (below, unless
            // the private blocks give Minolta's layout); one inside it
            // whose rows do not fit is refused by SetCodec.
            if (bits < 12 || bits > 16)
                unreadDepth = bits;
            // 13 to 16 bits are two bytes a site: a byte count that is not
            // is refused quoting it (below, unless Minolta's layout).
            if (bits > 12 && bits <= 16)
                unfitDepth = bits;
            tiffPacked = bits == 12;
            BitsPerSample = bits == 12 ? 12 : bits == 8 ? 8 : 0;
        }
        if (raw.count(ArwTags::CFARepeatPatternDIM) >= 2) {
            CFARepeatRows = raw.u(ArwTags::CFARepeatPatternDIM, 0);
            CFARepeatCols = raw.u(ArwTags::CFARepeatPatternDIM, 1);
        }
        const QString colours = raw.has(ArwTags::CFAPattern)
                                    ? CameraTags::PatternColoursUnfit(raw.bytes(ArwTags::CFAPattern))
                                    : QString();
        // (A colour that is none of red, green and blue: the pattern is
        // said, and the model's used.)
        if (!colours.isEmpty())
            NoteUnusableInput(QLatin1String(ArwTags::CFAPattern.name), colours);
        if (raw.has(ArwTags::CFAPattern) && colours.isEmpty()) {
            const QByteArray p = raw.bytes(ArwTags::CFAPattern);
            const int n = p.size();
            if (n > 0) { // a pattern of no bytes counts as absent
                const int s = std::max(n, 16);
                CFAPattern = QByteArray(s, '\0');
                for (int r = 0; r < s / n; ++r)
                    for (int i = 0; i < n; ++i)
                        CFAPattern[r * n + i] = char(CfaRgb(static_cast<unsigned char>(p[i])));
            }
        }
        if (raw.count(ArwTags::SonyCurve) >= 4) {
            sonyCurve.push_back(0);
            for (int i = 0; i < 4; ++i)
                sonyCurve.push_back((raw.u(ArwTags::SonyCurve, i) >> 2) & 0xFFF);
            sonyCurve.push_back(0xFFF);
        }
    }

    const PContainerNode exifNode = root.GetSubContainer("EXIF");
    if (!exifNode.IsEmpty()) {
        const Tags exif(exifNode, this);
        if (exif.has(ArwTags::ExposureTime))
            ExposureTime = float(exif.d(ArwTags::ExposureTime));
        if (exif.has(ArwTags::FNumber))
            FNumber = float(exif.d(ArwTags::FNumber));
        if (exif.has(ArwTags::FocalLength))
            FocalLength = float(exif.d(ArwTags::FocalLength));
        if (exif.has(ArwTags::ISOSpeedRatings))
            ISO = exif.u(ArwTags::ISOSpeedRatings);
        if (exif.has(ArwTags::MaxApertureValue))
            ApertureValue = float(exif.d(ArwTags::MaxApertureValue));
        if (exif.has(ArwTags::ApertureValue))
            ApertureValue = float(exif.d(ArwTags::ApertureValue));
        if (exif.has(ArwTags::Gamma))
            Gamma = exif.d(ArwTags::Gamma);
    }

    const PContainerNode noteNode = root.FindContainer("/TMP/MakerNote");
    if (!noteNode.IsEmpty()) {
        const Tags note(noteNode, this);
        // (Reported only: a temperature beyond 16 bits is not taken.)
        if (note.has(ArwTags::ColorTemperature) && note.u(ArwTags::ColorTemperature) <= 65535)
            ColorTempAsShot = static_cast<unsigned short>(note.u(ArwTags::ColorTemperature));
        const PContainerNode minoltaNode = noteNode.GetSubContainer("MinoltaTags");
        const Tags minolta(minoltaNode, this);
        // (The record's three levels, as its walk read them.)
        if (!minoltaNode.IsEmpty() && minolta.count(ArwTags::WBInfoA100) >= 3) {
            const unsigned level[3] = {minolta.u(ArwTags::WBInfoA100, 0), minolta.u(ArwTags::WBInfoA100, 1),
                                       minolta.u(ArwTags::WBInfoA100, 2)};
            if (level[1] != 0)
                arwSetFactors(WhiteBalance, float(level[0]) / float(level[1]), float(level[2]) / float(level[1]));
            else
                NoteUnusableInput(QLatin1String(ArwTags::WBInfoA100.name),
                                  ValueUnusable(QStringLiteral("%1 %2 %3").arg(level[0]).arg(level[1]).arg(level[2])));
        }
        if (note.has(ArwTags::LensType))
            LensInfo = GetLensType(note.u(ArwTags::LensType));
    }

    const PContainerNode privNode = ifd0Node.GetSubContainer("DNGPrivateData");
    if (!privNode.IsEmpty()) {
        // (The block's walk reads these entries; one it set aside is said.)
        const Tags priv(privNode, this);
        for (const CameraTags::Declaration* d :
             {&ArwTags::SR2SubIFDOffset, &ArwTags::SR2SubIFDLength, &ArwTags::SR2SubIFDKey, &ArwTags::MRWInfo})
            priv.has(*d);
        const PContainerNode mrwNode = privNode.GetSubContainer("MRWInfo");
        if (!mrwNode.IsEmpty()) {
            const Tags mrw(mrwNode, this);
            storageMethod = 0x52;
            if (mrw.count(ArwTags::WB_GBRGLevels) >= 4) {
                const unsigned v[4] = {mrw.u(ArwTags::WB_GBRGLevels, 0), mrw.u(ArwTags::WB_GBRGLevels, 1),
                                       mrw.u(ArwTags::WB_GBRGLevels, 2), mrw.u(ArwTags::WB_GBRGLevels, 3)};
                if (v[1] == 1024 && v[2] == 1024)
                    arwSetFactors(WhiteBalance, float(v[0]) / 1024, float(v[3]) / 1024);
                else if (v[0] == 1024 && v[3] == 1024)
                    arwSetFactors(WhiteBalance, float(v[1]) / 1024, float(v[2]) / 1024);
            }
            depth = mrw.has(ArwTags::BitDepth) ? mrw.u(ArwTags::BitDepth) : 12;
            // (a depth below 8 bits is refused quoting it; one above what
            // the samples hold with its reason)
            if (depth < 8)
                throw FileFormatError(ErrorKind::Unsupported,
                                      QCoreApplication::translate("FileFormat", "Unsupported bit depth: %1").arg(depth));
            if (mrw.has(ArwTags::StorageMethod))
                storageMethod = mrw.u(ArwTags::StorageMethod);
            if (mrw.has(ArwTags::BayerPattern) && mrw.u(ArwTags::BayerPattern) == 4) {
                CFAPattern.clear();
                patternCode = 0x49494949u;
            }
        }
        const PContainerNode sr2Node = privNode.GetSubContainer("SR2SubIFD");
        const Tags sr2(sr2Node, this);
        if (!sr2Node.IsEmpty() && sr2.count(ArwTags::WB_RGGBLevels) >= 4 && sr2.u(ArwTags::WB_RGGBLevels, 1) != 0) {
            const float g = float(sr2.u(ArwTags::WB_RGGBLevels, 1));
            arwSetFactors(WhiteBalance, float(sr2.u(ArwTags::WB_RGGBLevels, 0)) / g, float(sr2.u(ArwTags::WB_RGGBLevels, 3)) / g);
        }
    }

    // (No raw directory: the pointer to it is missing.)
    if (rawStart == 0 && rawNode.IsEmpty())
        throw CameraRaw::TagMissing(ArwTags::SubIFDs.name);
    if (rawStart == 0)
        return false;

    for (const ModelMargin& m : ModelMargins())
        if (m.key == ModelId)
            RightMargin = m.right;
    if (ModelId == 0xBAFC5964)
        storageMethod = 0x52;

    // (Minolta's Huffman columns need no byte count.)
    if (storageMethod != 0x52 && compression == 32767 && noByteCount)
        throw FileFormatError(ErrorKind::ReadError,
                              QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') +
                                  QCoreApplication::translate("FileFormat", "The tag %1 is missing.")
                                      .arg(QStringLiteral("StripByteCounts")));
    if (storageMethod != 0x52 && unfitDepth != 0) {
        if (noByteCount)
            throw FileFormatError(ErrorKind::ReadError,
                                  QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') +
                                      QCoreApplication::translate("FileFormat", "The tag %1 is missing.")
                                          .arg(QStringLiteral("StripByteCounts")));
        throw CameraRaw::ByteCountUnfit(storedBytes, Width, Height, unfitDepth, 2ull * Width * Height);
    }
    if (storageMethod != 0x52 && unreadDepth != ~std::uint64_t(0))
        throw FileFormatError(ErrorKind::Unsupported,
                              QCoreApplication::translate("FileFormat", "Unsupported bit depth: %1")
                                  .arg(qulonglong(unreadDepth)));
    if (storageMethod != 0x52) {
        if (ModelId == 0xE053F992 || ModelId == 0x3CC800D2 || ModelId == 0x4BCF3044) {
            // measured from the image by ReadImage
        } else if (ModelId == 0x897AFC1C) {
            BlackLevel.assign(ColorPlanes, 400);
        } else {
            BlackLevel.assign(ColorPlanes, BitsPerSample == 8 ? 256 : 128u << (unpacked ? BitsPerSample - 12 : 0));
        }
    } else {
        const unsigned w = Width;
        Width = Height + 8;
        Height = w;
        BlackLevel.assign(ColorPlanes, 0);
        CFAPattern.clear();
        Orientation = arwTurnQuarter(Orientation);
        patternCode = 0x49494949u;
    }

    // The 8-bit blocks go through the curve to 14-bit values, halved: their
    // white is that of 13 bits, whatever the knots (with or without them,
    // as dcraw and LibRaw take it).
    if (BitsPerSample == 8 && storageMethod != 0x52)
        WhiteLevel = 8191;
    else
        WhiteLevel = WhiteOfDepth(depth, 16);
    if (CFAPattern.isEmpty()) {
        CFAPattern = QByteArray(16, '\0');
        for (int i = 0; i < 16; ++i)
            CFAPattern[i] = char((patternCode >> (2 * i)) & 3);
    }
    Temperature1 = 2850.0;
    Temperature2 = 6500.0;
    AsShotNeutral.assign(ColorPlanes, 1.0);
    for (unsigned i = 0; i < ColorPlanes; ++i)
        AsShotNeutral[i] = 1.0 / double(WhiteBalance[i]);
    // Margins that leave no image (a model's crop wider than the stored
    // rows): no size can be reported. (Sizes the development cannot take
    // are refused by ReadImage.)
    if (std::uint64_t(LeftMargin) + RightMargin >= Width || std::uint64_t(TopMargin) + BottomMargin >= Height)
        throw arwDamaged();
    ActiveHeight = Height - TopMargin - BottomMargin;
    ActiveWidth = Width - LeftMargin - RightMargin;
    stripOffsets.push_back(rawStart);
    rowsPerStrip = stripRow = Height;
    nextStrip = 0;
    return true;
}

// ---------------------------------------------------------------- samples

void ArwFileStruct::SetCodec()
{
    // Uncompressed rows are two-byte samples or TIFF's 12-bit packing; the
    // Sony layouts belong to Sony's own compression.
    if (storageMethod != 0x52 && compression == 1 && !unpacked && !tiffPacked)
        throw arwDamaged();
    if (storageMethod == 0x52)
        m_codec.reset(new Codecs::SonyHuffmanCodec());
    else if (BitsPerSample == 8)
        m_codec.reset(new Codecs::Sony8BitCodec(sonyCurve));
    else if (unpacked)
        m_codec.reset(new Codecs::PackedCodec(16, !isLittleEndian()));
    else
        m_codec.reset(new Codecs::StreamPackedCodec(packing(), !isLittleEndian()));
    // The raw data's byte count tells the fixed layouts apart (one byte, two
    // bytes or three bytes for two sites): a count below what the layout it
    // leaves takes fits none of them (a count damaged to 1, say), and rows
    // read past it would be other data taken as samples.
    if (storageMethod != 0x52 && rawByteCount != UINT64_MAX) {
        const std::uint64_t sites = std::uint64_t(Width) * Height;
        const std::uint64_t need = BitsPerSample == 8 ? sites : unpacked ? 2 * sites : (sites * 3 + 1) / 2;
        if (rawByteCount < need)
            throw arwDamaged();
    }
}

Codecs::StreamPackedCodec::Layout ArwFileStruct::packing() const
{
    return tiffPacked ? Codecs::StreamPackedCodec::Raw12Bit : Codecs::StreamPackedCodec::Raw12BitR;
}

bool ArwFileStruct::startStrip(std::size_t index)
{
    if (index >= stripOffsets.size() || !m_codec)
        return false;
    const std::uint64_t size = Size();
    const std::uint64_t start = stripOffsets[index];
    if (start >= size)
        return false;
    // The bytes the rows can take: all that is left for the Huffman
    // columns, the rows' own size for the fixed layouts.
    std::uint64_t need = size - start;
    const std::uint64_t sites = std::uint64_t(Width) * Height;
    if (storageMethod != 0x52)
        need = std::min(need, BitsPerSample == 8 ? sites : unpacked ? 2 * sites : (sites * 3 + 1) / 2);
    ReaderLimits::current().checkAllocation(need, "ARW raw data");
    m_strip.resize(std::size_t(need));
    unsigned long long at = start;
    const long long got = ReadBuffer(m_strip.data(), (long long)need, at);
    if (got <= 0)
        return false;
    m_strip.resize(std::size_t(got));
    return m_codec->Reset(m_strip.data(), m_strip.size());
}

bool ArwFileStruct::ReadScanline(unsigned short* buffer, unsigned int count)
{
    if (stripRow == rowsPerStrip) {
        stripRow = 0;
        if (!startStrip(nextStrip++))
            return false;
    }
    const int got = m_codec ? m_codec->DecodeRow(buffer, int(count)) : 0;
    ++stripRow;
    return got == int(count);
}

void ArwFileStruct::decodeArea(std::vector<unsigned short>& samples, DataStorage::ProgressData* progress)
{
    // Sizes the development can take: the image area inside the stored
    // rows, 16 to 65535 a side, within the reader's pixel limit; levels
    // of 8 to 16 bits.
    if (Width > 65535 || Height > 65535 || std::uint64_t(LeftMargin) + RightMargin + 16 > Width ||
        std::uint64_t(TopMargin) + BottomMargin + 16 > Height || WhiteLevel < 255 || CFAPattern.size() < 16)
        throw arwDamaged();
    ReaderLimits::current().checkPixels(ActiveWidth, ActiveHeight, "ARW image");
    const unsigned w = ActiveWidth, h = ActiveHeight;
    // The stored rows must fit in what the file holds after the raw data's
    // start (the Huffman columns take at least two bits a sample), before
    // any plane is made: a short file is a read error, not a picture.
    {
        const std::uint64_t size = Size();
        const std::uint64_t start = stripOffsets.empty() ? size : stripOffsets[0];
        // (The first strip's offset is the raw directory's own, inside the
        // file, unless StripOffsets gave it.)
        CameraRaw::RequireFirstStripInFile("StripOffsets", stripOffsets, size);
        const std::uint64_t sites = std::uint64_t(Width) * Height;
        const std::uint64_t need = storageMethod == 0x52 ? (sites + 3) / 4
                                   : BitsPerSample == 8  ? sites
                                   : unpacked            ? 2 * sites
                                                         : (sites * 3 + 1) / 2;
        if (start >= size || size - start < need)
            throw FileFormatError::readError();
    }
    const SensorColor colour(CFAPattern);
    Histograms.assign(3, std::vector<unsigned>(65536, 0));
    samples.assign(std::size_t(w) * h, 0);
    ProgressHelper steps(progress, int(h));
    // Rows of a fixed size (two-byte samples, 12-bit pairs of an even
    // width) start at known bytes: bands of them decode in parallel, each
    // with a codec of its own.
    const bool fixedRows = storageMethod != 0x52 && BitsPerSample != 8 && (unpacked || Width % 2 == 0);
    if (fixedRows) {
        const std::size_t rowBytes = unpacked ? 2 * std::size_t(Width) : std::size_t(Width) / 2 * 3;
        if (!startStrip(0) || m_strip.size() < rowBytes * h)
            throw FileFormatError::readError();
        std::mutex lock;
        std::atomic<bool> failed{false};
        RawDetail::forBands(int(h), progress, [&](int y0, int y1) {
            std::unique_ptr<Codecs::RawCodec> codec;
            if (unpacked)
                codec.reset(new Codecs::PackedCodec(16, !isLittleEndian()));
            else
                codec.reset(new Codecs::StreamPackedCodec(packing(), !isLittleEndian()));
            codec->Reset(m_strip.data() + std::size_t(y0) * rowBytes, std::size_t(y1 - y0) * rowBytes);
            std::vector<std::vector<unsigned>> local(3, std::vector<unsigned>(65536, 0));
            std::vector<unsigned short> row(Width);
            // Two-byte samples beyond the file's depth: a damaged file (dcraw
            // says "Corrupt data near"), kept as stored and said.
            const unsigned depth = unpacked && BitsPerSample < 16 ? BitsPerSample : 16;
            std::uint64_t beyond = 0;
            for (int y = y0; y < y1; ++y) {
                if (codec->DecodeRow(row.data(), int(Width)) != int(Width)) {
                    failed = true;
                    return;
                }
                unsigned short* out = samples.data() + std::size_t(y) * w;
                for (unsigned x = 0; x < w; ++x) {
                    const unsigned short v = row[x];
                    ++local[std::min<unsigned>(colour(x, unsigned(y)), 2)][v];
                    if (v >> depth)
                        ++beyond;
                    out[x] = v;
                }
            }
            std::lock_guard<std::mutex> guard(lock);
            if (beyond) {
                BeyondDepthSamples += beyond;
                BeyondDepthBits = depth;
            }
            for (int k = 0; k < 3; ++k)
                for (std::size_t i = 0; i < 65536; ++i)
                    Histograms[std::size_t(k)][i] += local[std::size_t(k)][i];
        });
        if (failed)
            throw FileFormatError::readError();
        for (unsigned y = 0; y < h; ++y)
            steps.NextStep();
    } else {
        std::vector<unsigned short> row(Width);
        for (unsigned y = 0; y < h; ++y) {
            // A row the data cannot fill: the file is damaged.
            if (!ReadScanline(row.data(), Width))
                throw CameraRaw::RowError(m_codec.get());
            unsigned short* out = samples.data() + std::size_t(y) * w;
            for (unsigned x = 0; x < w; ++x) {
                const unsigned short v = row[x];
                ++Histograms[std::min<unsigned>(colour(x, y), 2)][v];
                out[x] = v;
            }
            steps.NextStep();
        }
    }
    std::vector<unsigned char>().swap(m_strip); // read whole
    if (BlackLevel.empty()) {
        const unsigned n = w * h;
        BlackLevel.push_back(static_cast<unsigned short>(GetMinimum(Histograms[0], n / 4)));
        BlackLevel.push_back(static_cast<unsigned short>(GetMinimum(Histograms[1], n / 2)));
        BlackLevel.push_back(static_cast<unsigned short>(GetMinimum(Histograms[2], n / 4)));
    }
    // Every black is known now (those measured from the samples too).
    CheckLevels();
    AutoNeutral = GetAutoWhiteBalance(Histograms, BlackLevel);
}

void ArwFileStruct::ReadImage(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    std::vector<unsigned short> samples;
    decodeArea(samples, progress);
    const unsigned w = ActiveWidth, h = ActiveHeight;
    const DataStorage::Channel ids[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                        DataStorage::chAlpha, DataStorage::chEnd};
    PixelPlane result(DataStorage::ChannelSet(ids), DataStorage::ChannelType_u16, ISize(int(w), int(h)),
                      PixelPlane::ProfilePtr());
    DataStorage::DataChannel* channels[3] = {result.channelWriteOnly(DataStorage::chRed),
                                             result.channelWriteOnly(DataStorage::chGreen),
                                             result.channelWriteOnly(DataStorage::chBlue)};
    const SensorColor colour(CFAPattern);
    RawDetail::forBands(int(h), nullptr, [&](int y0, int y1) {
        const std::size_t n = std::size_t(w) * std::size_t(y1 - y0);
        std::vector<unsigned short> bands[3];
        for (auto& b : bands)
            b.assign(n, 0);
        for (int y = y0; y < y1; ++y) {
            const unsigned short* in = samples.data() + std::size_t(y) * w;
            const std::size_t base = std::size_t(y - y0) * w;
            for (unsigned x = 0; x < w; ++x)
                bands[std::min<unsigned>(colour(x, unsigned(y)), 2)][base + x] = in[x];
        }
        for (int k = 0; k < 3; ++k)
            DataStorage::setData(*channels[k], IRect(0, y0, int(w), y1), bands[k].data(),
                                 unsigned(w * sizeof(unsigned short)));
    });
    plane.swap(result);
}

void ArwFileStruct::DevelopSensor(PixelPlane& plane, bool finish, DataStorage::ProgressData* progress,
                                  const CameraRaw::Weigh& weigh)
{
    // ReadImage, BuildLinearizationTable, Linearize, SetMatrix,
    // PreTransform, SetWhiteBalance and DeMosaic with the same arithmetic,
    // fused: linearization with white balance is one table per colour, the
    // demosaicing reads one flat mosaic (or, finished, the samples through
    // the tables, and Transform and SetToneCurve follow on each band).
    std::vector<unsigned short> samples;
    weigh(0.44);
    decodeArea(samples, progress);
    BuildLinearizationTable();
    weigh(0.03);
    if (WhiteLevel == 0 || LinearizationTable.empty() || BlackLevel.size() < 3)
        throw arwDamaged();
    SetMatrix();
    PreTransform();
    const unsigned w = ActiveWidth, h = ActiveHeight;
    const float* table = LinearizationTable.data();
    const unsigned last = unsigned(std::min<std::size_t>(LinearizationTable.size() - 1, 65535));
    std::vector<float> lut[3];
    for (int k = 0; k < 3; ++k) {
        const float black = float(BlackLevel[std::size_t(k)]) / float(WhiteLevel);
        const float factor = WhiteBalance[k];
        lut[k].resize(65536);
        for (unsigned v = 0; v < 65536; ++v)
            lut[k][v] = std::min(std::max(0.0f, table[std::min(v, last)] - black) * factor, 1.0f);
    }
    if (finish) {
        weigh(0.53);
        const RgbFinish finisher(CameraToPCS, ToneCurve);
        const float* const tables[3] = {lut[0].data(), lut[1].data(), lut[2].data()};
        PixelPlane result(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                          DataStorage::ChannelType_u16, ISize(int(w), int(h)), PixelPlane::ProfilePtr());
        DataStorage::DataChannel* rgb[3] = {result.channelWriteOnly(DataStorage::chRed),
                                            result.channelWriteOnly(DataStorage::chGreen),
                                            result.channelWriteOnly(DataStorage::chBlue)};
        DeMosaic(samples.data(), tables, int(w), int(h), CFAPattern, [&](int y0, int y1, float* const* rows) {
            const std::size_t n = std::size_t(w) * std::size_t(y1 - y0);
            std::vector<unsigned short> out(n * 3);
            unsigned short* const to[3] = {out.data(), out.data() + n, out.data() + 2 * n};
            finisher(rows, to, n);
            for (int k = 0; k < 3; ++k)
                DataStorage::setData(*rgb[k], IRect(0, y0, int(w), y1), to[k], unsigned(w * sizeof(unsigned short)));
        }, progress);
        plane.swap(result);
        return;
    }
    const SensorColor colour(CFAPattern);
    std::vector<float> mosaic(std::size_t(w) * h);
    parallelForPieces(int(h), 64, [&](int first, int lastRow) {
        for (int y = first; y < lastRow; ++y) {
            const std::size_t base = std::size_t(y) * w;
            for (unsigned x = 0; x < w; ++x)
                mosaic[base + x] = lut[std::min<unsigned>(colour(x, unsigned(y)), 2)][samples[base + x]];
        }
    });
    std::vector<unsigned short>().swap(samples);
    weigh(0.03);
    weigh(0.47);
    PixelPlane result(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                      DataStorage::ChannelType_float, ISize(int(w), int(h)), PixelPlane::ProfilePtr());
    DataStorage::DataChannel* rgb[3] = {result.channelWriteOnly(DataStorage::chRed),
                                        result.channelWriteOnly(DataStorage::chGreen),
                                        result.channelWriteOnly(DataStorage::chBlue)};
    DeMosaic(mosaic.data(), int(w), int(h), CFAPattern, rgb, progress);
    plane.swap(result);
}

// ---------------------------------------------------------------- colour matrices

namespace {

struct ArwMatrixRow {
    std::initializer_list<unsigned> keys;
    short m1[9], m2[9];
};

const ArwMatrixRow kArwMatrices[] = {
    {{0x897AFC1C}, {6486, -1903, -25, -3661, 11315, 2685, -700, 1611, 5382},
     {6679, -1825, -745, -5047, 13256, 1953, -1580, 2422, 5183}},
    {{0x9255DEC9, 0x9397B4FE}, {11085, -4387, -219, -7253, 14836, 2615, -415, 458, 6948},
     {9847, -3091, -929, -8485, 16346, 2225, -714, 595, 7103}},
    {{0xA20BEA0A}, {7216, -2921, 350, -4204, 11461, 3143, -767, 1485, 7418},
     {4913, -541, -202, -6130, 13513, 2906, -1564, 2151, 7183}},
    {{0xA364780D}, {6425, -2411, 35, -3975, 11576, 2736, -454, 1038, 6909},
     {5991, -1732, -443, -4100, 11989, 2381, -704, 1467, 5992}},
    {{0xB4EF08DC}, {5599, -1508, -159, -7208, 14120, 3430, -919, 1251, 8534},
     {5209, -1072, -397, -8845, 16120, 2919, -1618, 1803, 8654}},
    {{0xB8BAE73D, 0xB9788D0A}, {11084, -4387, -219, -7253, 14836, 2614, -415, 458, 6948},
     {9847, -3091, -928, -8485, 16345, 2225, -715, 595, 7103}},
    {{0xBAFC5964}, {10336, -3752, -202, -7347, 14918, 2626, -433, 478, 7015},
     {9437, -2811, -774, -8405, 16215, 2290, -710, 596, 7181}},
    {{0xBDF5F1B8}, {9548, -5128, 467, -4471, 11739, 3117, -177, 673, 8320},
     {6046, -1127, -278, -5574, 13076, 2786, -691, 1419, 7625}},
    {{0xBE7125D6}, {6150, -1189, -137, -7291, 14699, 2826, -1103, 1608, 7414},
     {5775, -805, -359, -8574, 16295, 2391, -1943, 2341, 7249}},
    {{0x68BA3643, 0x69785C74, 0x71A10702, 0xC40F794F}, {6459, -1991, -211, -7683, 14944, 2987, -408, 428, 7224},
     {6038, -1484, -579, -9145, 16746, 2512, -875, 746, 7218}},
    {{0xC08205FD, 0xC1406FCA, 0xEBAF563E}, {7702, -3694, 411, -4124, 11197, 3370, -219, 739, 7934},
     {4950, -580, -103, -5228, 12542, 3029, -709, 1435, 7371}},
    {{0x752C7BB0, 0xB25FBB41}, {6031, -1780, -178, -4219, 11316, 3336, -501, 1133, 7046},
     {5932, -1492, -411, -4813, 12285, 2856, -741, 1524, 6739}},
    {{0xC85A96AE}, {8236, -4393, 195, -4619, 11797, 3221, -145, 534, 8908},
     {5413, -1162, -365, -5665, 13098, 2866, -608, 1179, 8440}},
    {{0x19FA4159, 0x707EFDCB, 0x991D58FE}, {6710, -1934, -172, -4303, 11507, 3202, -527, 1307, 7431},
     {6549, -1550, -436, -4880, 12435, 2753, -854, 1868, 6976}},
    {{0x52E31B7A}, {5988, -1393, -128, -4585, 11727, 3265, -652, 1446, 7403},
     {6069, -1221, -366, -5221, 12779, 2734, -1024, 2066, 6834}},
    {{0x771339D2, 0x83ED0DAD}, {5644, -1547, -28, -4237, 11032, 3701, -460, 1056, 7676},
     {5491, -1192, -363, -4951, 12342, 2948, -911, 1722, 7192}},
    {{0x17F00D29, 0x2AC6FC68, 0xA6BD8C8F}, {6637, -2083, -145, -4384, 11498, 3308, -459, 1154, 7567},
     {6344, -1612, -462, -4863, 12477, 2681, -865, 1786, 6899}},
    {{0x00140944, 0x0DFB1D16, 0x4FA0E6DF, 0xE498B823}, {6442, -2082, 10, -4194, 11154, 3502, -458, 986, 7206},
     {6129, -1545, -418, -4930, 12490, 2743, -977, 1693, 6615}},
    {{0x4BCF3044, 0xE053F992}, {9105, -3443, -742, -3030, 11080, 2233, -80, 639, 5008},
     {8651, -2754, -1057, -3464, 12207, 1373, -568, 1398, 4434}},
    {{0x03D478E5, 0x335C66ED, 0x3A38D375, 0x4E2B92A8, 0x558EDF63, 0x936B6574, 0xC647DD5E, 0xD51E525B, 0xE2EEE8B5,
      0xE32C8282, 0xF1992D6C},
     {6123, -1803, -213, -4145, 11075, 3541, -410, 927, 7033},
     {5991, -1456, -455, -4764, 12135, 2980, -707, 1425, 6701}},
    {{0x37F85267, 0x63F10857}, {7491, -3027, 351, -4231, 11579, 3031, -818, 1721, 7466},
     {5271, -712, -347, -6153, 13653, 2763, -1601, 2366, 7242}},
    {{0x3CC800D2}, {7366, -3213, 380, -3609, 11127, 2852, -218, 694, 5821},
     {6596, -2079, -562, -4782, 13016, 1933, -970, 1581, 5181}},
    {{0xD50CDA9C}, {6263, -1964, 102, -4375, 12428, 2171, -660, 1559, 7146},
     {5838, -1430, -246, -3497, 11477, 2297, -748, 1885, 5778}},
};

const ArwMatrixRow kArwDefaultMatrices = {{},
                                    {6710, -1934, -172, -4303, 11507, 3202, -527, 1307, 7431},
                                    {6549, -1550, -436, -4880, 12435, 2753, -854, 1868, 6976}};

} // namespace

const std::vector<ArwFileStruct::ModelMargin>& ArwFileStruct::ModelMargins()
{
    static const std::vector<ModelMargin> rows = {
        {0x17F00D29, 16}, {0x2AC6FC68, 16}, {0x897AFC1C, 16}, {0xA6BD8C8F, 16}, {0x3A38D375, 32},
        {0xC647DD5E, 32}, {0xD51E525B, 32}, {0xE32C8282, 32}, {0xF1992D6C, 32}, {0x771339D2, 24},
        {0xE2EEE8B5, 26}, {0xE498B823, 10},
    };
    return rows;
}

void ArwFileStruct::SetMatrix()
{
    const int rows = int(std::max(ColorPlanes, 3u));
    ColorMatrix1 = MatrixDynamic<double>(3, rows);
    ColorMatrix2 = MatrixDynamic<double>(3, rows);
    const ArwMatrixRow* chosen = &kArwDefaultMatrices;
    for (const ArwMatrixRow& row : kArwMatrices)
        if (std::find(row.keys.begin(), row.keys.end(), ModelId) != row.keys.end()) {
            chosen = &row;
            break;
        }
    for (int i = 0; i < 9; ++i) {
        ColorMatrix1[std::size_t(i)] = double(chosen->m1[i]) / 10000.0;
        ColorMatrix2[std::size_t(i)] = double(chosen->m2[i]) / 10000.0;
    }
}

// ---------------------------------------------------------------- lenses

QList<float> ArwFileStruct::GetLensType(unsigned int lensType)
{
    struct Lens {
        unsigned id;
        float shortest, longest, fShort, fLong;
    };
    static const Lens lenses[] = {
        {0, 28, 85, 3.5f, 4.5f},    {1, 80, 200, 2.8f, 2.8f},   {2, 28, 70, 2.8f, 2.8f},
        {3, 28, 80, 4, 5.6f},       {4, 85, 85, 1.4f, 1.4f},    {5, 35, 70, 3.5f, 4.5f},
        {6, 24, 85, 3.5f, 4.5f},    {7, 100, 300, 4.5f, 5.6f},  {8, 70, 210, 4.5f, 5.6f},
        {9, 50, 50, 3.5f, 3.5f},    {10, 28, 105, 3.5f, 4.5f},  {11, 300, 300, 4, 4},
        {12, 100, 100, 2.8f, 2.8f}, {13, 75, 300, 4.5f, 5.6f},  {14, 100, 400, 4.5f, 6.7f},
        {15, 400, 400, 4.5f, 4.5f}, {16, 17, 35, 3.5f, 3.5f},   {17, 20, 35, 3.5f, 4.5f},
        {18, 28, 80, 3.5f, 5.6f},   {19, 35, 35, 1.4f, 1.4f},   {20, 135, 135, 2.8f, 2.8f},
        {22, 35, 80, 4, 5.6f},      {23, 200, 200, 4, 4},       {24, 24, 105, 3.5f, 4.5f},
        {25, 100, 300, 4.5f, 5.6f}, {27, 85, 85, 1.4f, 1.4f},   {28, 100, 100, 2.8f, 2.8f},
        {29, 75, 300, 4.5f, 5.6f},  {30, 28, 80, 3.5f, 5.6f},   {31, 50, 50, 2.8f, 2.8f},
        {32, 300, 300, 2.8f, 2.8f}, {33, 70, 200, 2.8f, 2.8f},  {35, 85, 85, 1.4f, 1.4f},
        {36, 28, 100, 3.5f, 5.6f},  {38, 17, 35, 2.8f, 4},      {39, 28, 75, 2.8f, 2.8f},
        {40, 18, 70, 3.5f, 5.6f},   {41, 11, 18, 4.5f, 5.6f},   {42, 18, 200, 3.5f, 6.3f},
        {43, 35, 35, 1.4f, 1.4f},   {44, 50, 50, 1.4f, 1.4f},   {48, 24, 70, 2.8f, 2.8f},
        {49, 55, 200, 4, 5.6f},     {50, 18, 250, 3.5f, 6.3f},  {51, 16, 105, 3.5f, 5.6f},
        {52, 70, 300, 4.5f, 5.6f},  {53, 70, 400, 4, 5.6f},     {54, 16, 35, 2.8f, 2.8f},
        {55, 18, 55, 3.5f, 5.6f},   {56, 55, 200, 4, 5.6f},     {57, 50, 50, 1.8f, 1.8f},
        {58, 30, 30, 2.8f, 2.8f},   {59, 28, 75, 2.8f, 2.8f},   {60, 24, 24, 2, 2},
        {61, 85, 85, 2.8f, 2.8f},   {62, 35, 35, 1.8f, 1.8f},   {63, 16, 50, 2.8f, 2.8f},
        {64, 500, 500, 4, 4},       {65, 18, 135, 3.5f, 5.6f},  {66, 300, 300, 2.8f, 2.8f},
        {68, 55, 300, 4.5f, 5.6f},  {69, 70, 400, 4, 5.6f},     {70, 50, 50, 1.4f, 1.4f},
    };
    QList<float> info;
    for (const Lens& l : lenses)
        if (l.id == lensType) {
            info << l.shortest << l.longest << l.fShort << l.fLong;
            break;
        }
    return info;
}

// ---------------------------------------------------------------- image information

bool ArwFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    PContainerNode root;
    // (A metadata directory that spends the walks' budget is set aside
    // and said, as for every TIFF file.)
    {
        QStringList leftOut;
        if (!ReadMetaDataSettingAside(root, &leftOut))
            return false;
        NoteLeftOut(leftOut);
    }
    refuseUnreadTags(root);
    Width = 3872;
    Height = 2608;
    long long vw = 3872, vh = 2608;
    BitsPerSample = 12;
    unsigned method = 0x59;
    const PContainerNode ifd0Node = root.FindContainer("/TMP/IFD0");
    if (!ifd0Node.IsEmpty()) {
        const Tags ifd0(ifd0Node, nullptr);
        if (ifd0.has(ArwTags::Orientation))
            Orientation = static_cast<unsigned short>(ifd0.u(ArwTags::Orientation));
        if (ifd0.has(ArwTags::Make))
            Make = ifd0.text(ArwTags::Make);
        if (ifd0.has(ArwTags::Model))
            Model = ifd0.text(ArwTags::Model);
        method = Model == QLatin1String("DSLR-A100") ? 0x52 : 0x59;
        const PContainerNode privNode = ifd0Node.GetSubContainer("DNGPrivateData");
        const PContainerNode mrwNode = privNode.IsEmpty() ? privNode : privNode.GetSubContainer("MRWInfo");
        if (!mrwNode.IsEmpty()) {
            const Tags mrw(mrwNode, nullptr);
            if (mrw.has(ArwTags::SensorHeight))
                vh = Height = mrw.u(ArwTags::SensorHeight);
            if (mrw.has(ArwTags::SensorWidth))
                vw = Width = mrw.u(ArwTags::SensorWidth);
            if (mrw.has(ArwTags::StorageMethod))
                method = mrw.u(ArwTags::StorageMethod);
        }
        const PContainerNode rawNode = ifd0Node.GetSubContainer("SubIFD0");
        if (!rawNode.IsEmpty()) {
            const Tags raw(rawNode, nullptr);
            if (raw.has(ArwTags::ImageWidth))
                vw = Width = raw.u(ArwTags::ImageWidth);
            if (raw.has(ArwTags::ImageLength))
                vh = Height = raw.u(ArwTags::ImageLength);
            if (raw.has(ArwTags::StripByteCounts) && raw.u(ArwTags::StripByteCounts) == unsigned(vh) * unsigned(vw))
                BitsPerSample = 8;
        }
    }
    // The crops are taken in signed arithmetic: a damaged small width
    // gives no size rather than a wrapped one.
    if (Model == QLatin1String("NEX-7"))
        vw -= 24;
    else if (Model == QLatin1String("SLT-A99V"))
        vw -= 16;
    if (method == 0x52) {
        std::swap(vw, vh);
        Orientation = arwTurnQuarter(Orientation);
    }
    const bool usable = vw > 0 && vh > 0 && vw <= 0xFFFFFFFFll && BitsPerSample != 0;
    vw = std::max(vw, 0ll);
    vh = std::max(vh, 0ll);
    ActiveWidth = unsigned(vw);
    ActiveHeight = unsigned(vh);
    const bool turned = Orientation >= 5;
    const long long iw = turned ? vh : vw, ih = turned ? vw : vh;
    info.width = int(std::min(iw, 0x7FFFFFFFll));
    info.height = int(std::min(ih, 0x7FFFFFFFll));
    info.bitsPerSample = int(BitsPerSample);
    info.samplesPerPixel = 1;
    info.colorModel = 2;
    return usable;
}

// ---------------------------------------------------------------- previews

bool ArwFileStruct::LoadThumbnail(PContainerNode meta, PixelPlane& out, unsigned int size,
                                  DataStorage::ProgressData* progress)
{
    const std::list<QByteArray> paths = GetListOfImages(meta, 3);
    unsigned orientation = 1;
    // (The preview's directories are judged by the declarations; one that
    // cannot be used is passed over, in silence: a preview is no picture
    // of the sensor.)
    namespace T = ArwTags;
    const Tags ifd0(meta.FindContainer("/TMP/IFD0"), nullptr);
    try {
        if (ifd0.has(T::Orientation))
            orientation = static_cast<unsigned short>(ifd0.u(T::Orientation));
    } catch (const FileFormatError&) {
    }
    if (paths.empty())
        return false;
    const ReaderLimits& limits = ReaderLimits::current();
    try {
        for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
            const bool first = std::next(it) == paths.rend();
            const Tags c(meta.FindContainer(*it), nullptr);
            if (c.dir().IsEmpty())
                continue;
            const bool hasJpeg = c.has(T::JPEGInterchangeFormat) && c.has(T::JPEGInterchangeFormatLength);
            // The stream: kept by the tag reader, else read from the file
            // within its length and the file.
            auto jpegBytes = [&]() -> QByteArray {
                if (c.has(T::JPEGInterchangeFormatArray))
                    return c.node(T::JPEGInterchangeFormatArray).GetByteArrayValue(0);
                const std::uint64_t at = c.u(T::JPEGInterchangeFormat);
                const std::uint64_t length = c.u(T::JPEGInterchangeFormatLength);
                if (at >= Size() || length == 0)
                    return QByteArray();
                limits.checkAllocation(length, "ARW preview");
                if (!Seek(at))
                    return QByteArray();
                return Read((long long)length);
            };
            unsigned w = 0, h = 0;
            QByteArray jpeg;
            if (c.has(T::ImageWidth) && c.has(T::ImageLength)) {
                w = c.u(T::ImageWidth);
                h = c.u(T::ImageLength);
            } else if (hasJpeg) {
                try {
                    jpeg = jpegBytes();
                    QBuffer buffer(&jpeg);
                    buffer.open(QIODevice::ReadOnly);
                    Jpeg::JpegReader reader(&buffer);
                    if (jpeg.isEmpty() || reader.readHeader(false, false) != 1)
                        continue;
                    w = reader.m_cinfo.image_width;
                    h = reader.m_cinfo.image_height;
                } catch (...) {
                    continue; // a header that cannot be read passes the candidate over
                }
            } else {
                continue;
            }
            if (std::max(w, h) < size && !first)
                continue;
            if (!hasJpeg)
                continue;
            if (c.has(T::Orientation))
                orientation = static_cast<unsigned short>(c.u(T::Orientation));
            if (jpeg.isEmpty())
                jpeg = jpegBytes();
            if (jpeg.isEmpty())
                return false;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::ReadOnly);
            Jpeg::JpegReader reader(&buffer);
            reader.readHeader(true, false);
            if (reader.m_cinfo.image_width > 8192 || reader.m_cinfo.image_height > 8192)
                return false;
            limits.checkPixels(reader.m_cinfo.image_width, reader.m_cinfo.image_height, "ARW preview");
            reader.readScaledImage(out, 1, false, orientation, progress);
            return true;
        }
    } catch (...) {
        return false;
    }
    return false;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
