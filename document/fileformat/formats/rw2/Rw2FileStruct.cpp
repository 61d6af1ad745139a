#include "document/fileformat/formats/rw2/Rw2FileStruct.h"

#include "document/fileformat/formats/rw2/Rw2Tags.h"

#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/camera/JpegPreview.h"
#include "document/fileformat/formats/camera/RawRows.h"
#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelExchange.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

FileFormatError cannotCreate()
{
    return FileFormatError(QCoreApplication::translate("FileFormat", "Can not create Rw2FileStruct!"));
}

using Tags = CameraTags::DeclaredTags;
using CameraTags::Declaration;

// The private entries the reader names but does not take (the rest are
// its declarations, Rw2Tags.h).
struct PrivateName {
    unsigned id;
    const char* name;
};

const PrivateName kNamedOnly[] = {{0x0001, "Version"}, {0x0011, "RedBalance"}, {0x0012, "BlueBalance"}};

// Per-model margins (Rw2FileStruct::ModelMargin).
using Margins = Rw2FileStruct::ModelMargin;

const Margins kMargins[] = {
    {0x0608CA2D, 3, 15, 0, 3},    {0x10D030A4, 3, 39, 0, 2},    {0x2140FD82, 0, 182, 0, 0},
    {0x314E5772, 0, 11, 0, 0},    {0x3BD92B8C, 0, 208, 0, 0},   {0x3CB4EF95, 0, 169, 0, 0},
    {0x46B46E87, 0, 42, 0, 0},    {0x4792D4D8, 0, 57, 0, 0},    {0x4AE18166, 0, 28, 0, 0},
    {0x4BB3DF03, 0, 42, 0, 0},    {0x4CDE1B1A, 0, 192, 0, 0},   {0x50526DAB, 0, 17, 0, 0},
    {0x51CDB120, 0, 42, 0, 0},    {0x5647CD14, 0, 210, 0, 0},   {0x56A07539, 0, 128, 0, 0},
    {0x56B2F368, 0, 16, 0, 0},    {0x5D985EC1, 0, 128, 0, 0},   {0x5E89E599, 0, 42, 0, 2},
    {0x60BAC42B, 0, 32, 0, 0},    {0x67D70032, 0, -2, 0, 0}, // right margin by the sensor width
    {0x6CBF871B, 9, 31, 0, 0},    {0x6CBFF4BE, -1, -1, 0, -1},  {0x6CEF2BCA, 0, 208, 0, 0},
    {0x6F790FE3, 0, 56, 0, 6},    {0x858C8EFF, 0, 152, 0, 0},   {0x8EB4A507, 0, -1, 0, 0},
    {0xB44D9D1B, 0, 126, 0, 3},   {0xB530C037, 0, 8, 0, 0},     {0xB554ACF2, 0, 208, 0, 0},
    {0xB60B2342, 0, 196, 0, 0},   {0xB8AE1415, 0, 208, 0, 0},   {0xBF246821, 0, 192, 0, 0},
    {0xBFC3D00C, 0, 72, 0, 0},    {0xC8C4E09A, 0, 72, 0, 0},    {0xCB7CD707, 0, 128, 0, 0},
    {0xCF4E9CAE, 0, 42, 0, 0},    {0xCFA43EEE, 4, 30, 0, 0},    {0xCFA92483, 0, 208, 0, 0},
    {0xD2BA8EB9, 0, 42, 0, 0},    {0xD5D74AA0, 0, 192, 0, 0},   {0xD73506FA, 0, 128, 0, 0},
};

} // namespace

Rw2FileStruct::Rw2FileStruct(QIODevice* device) : TagsFileStruct(device, 0)
{
    if (!device)
        throw cannotCreate();
    if (!Seek(0))
        throw cannotCreate();
    const unsigned short order = ReadFormat();
    if (order != 0x4949 && order != 0x4D4D)
        throw cannotCreate();
    Seek(0);
}

Rw2FileStruct::~Rw2FileStruct() = default;

std::vector<Rw2FileStruct::ModelMargin> Rw2FileStruct::ModelMargins()
{
    return std::vector<ModelMargin>(std::begin(kMargins), std::end(kMargins));
}

unsigned Rw2FileStruct::PatternWord(unsigned filters)
{
    switch (filters) {
    case 1:
        return 0x94949494u;
    case 3:
        return 0x49494949u;
    case 4:
        return 0x16161616u;
    default:
        return 0x61616161u;
    }
}

void Rw2FileStruct::SetDescription(PDataNode node)
{
    const unsigned id = node.GetAttribute("Id").toUInt();
    for (const Declaration* d : Rw2Tags::kAll) {
        if (Rw2Tags::Private(*d) && d->number == id) {
            node.SetName(d->name);
            return;
        }
    }
    for (const PrivateName& entry : kNamedOnly) {
        if (entry.id == id) {
            node.SetName(entry.name);
            return;
        }
    }
    TagsFileStruct::SetDescription(node);
}

bool Rw2FileStruct::ReadMetaData(PContainerNode root)
{
    // (A metadata directory that spends the walks' budget is set aside
    // and said, as for every TIFF file.)
    {
        QStringList leftOut;
        if (!ReadMetaDataSettingAside(root, &leftOut))
            return false;
        NoteLeftOut(leftOut);
    }
    ColorPlanes = 3;
    Orientation = 1;
    MosaicType = 5;
    CFARepeatRows = 2;
    CFARepeatCols = 2;
    PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    if (ifd0.IsEmpty())
        return false;
    // The raw image's tags stored with no values, or with values past the
    // end of the file, are refused by name.
    for (const Declaration* d : Rw2Tags::kAll)
        if (std::strcmp(d->where, "IFD0") == 0 && d != &Rw2Tags::JpgFromRaw && d != &Rw2Tags::Make &&
            d != &Rw2Tags::ExifIFD && d != &Rw2Tags::StripByteCounts &&
            d != &Rw2Tags::BaselineBitsPerSample)
            CameraTags::RefuseNoValues(ifd0, {d});
    const Tags t0(ifd0, this);

    if (t0.has(Rw2Tags::Orientation))
        Orientation = static_cast<unsigned short>(t0.u(Rw2Tags::Orientation));
    if (t0.has(Rw2Tags::Make))
        Make = t0.text(Rw2Tags::Make);
    if (t0.has(Rw2Tags::Model)) {
        Model = t0.text(Rw2Tags::Model);
        ModelId = ModelKey(Model);
    }
    // Without the sensor's size the stored rows cannot be told apart: the
    // defaults would make a picture of a few samples from the first bytes.
    for (const Declaration* size : {&Rw2Tags::SensorWidth, &Rw2Tags::SensorHeight})
        if (!t0.has(*size))
            throw t0.missing(*size);
    CameraSensor::Width = t0.u(Rw2Tags::SensorWidth);
    CameraSensor::Height = t0.u(Rw2Tags::SensorHeight);
    // (The top and left borders are kept to the sensor; one at or past its
    // edge leaves no active area, refused below unless the model's own
    // margins replace it.)
    if (t0.has(Rw2Tags::SensorLeftBorder))
        LeftMargin = std::min(t0.u(Rw2Tags::SensorLeftBorder), CameraSensor::Width);
    if (t0.has(Rw2Tags::SensorTopBorder))
        TopMargin = std::min(t0.u(Rw2Tags::SensorTopBorder), CameraSensor::Height);
    if (t0.has(Rw2Tags::SensorRightBorder)) {
        const long long right = (long long)CameraSensor::Width - LeftMargin - t0.i(Rw2Tags::SensorRightBorder);
        RightMargin = right > 0 ? unsigned(right) : 0u;
    }
    if (t0.has(Rw2Tags::SensorBottomBorder)) {
        const long long bottom = (long long)CameraSensor::Height - TopMargin - t0.i(Rw2Tags::SensorBottomBorder);
        BottomMargin = bottom > 0 ? unsigned(bottom) : 0u;
    }
    // The stored levels + 15, as unsigned (a level near 65535 is not
    // wrapped round to a small one before the check below); only when all
    // three are there and usable (one said where it is not).
    std::vector<std::uint64_t> blacks;
    const Declaration* const blackTags[] = {&Rw2Tags::BlackLevelRed, &Rw2Tags::BlackLevelGreen,
                                            &Rw2Tags::BlackLevelBlue};
    bool allBlacks = true;
    for (const Declaration* level : blackTags)
        allBlacks = t0.has(*level) && allBlacks;
    if (allBlacks) {
        for (const Declaration* level : blackTags)
            blacks.push_back(15 + std::uint64_t(t0.u(*level)));
        BlackLevel.clear();
        for (std::uint64_t black : blacks)
            BlackLevel.push_back(static_cast<unsigned short>(std::min<std::uint64_t>(black, 65535)));
    }
    // The as-shot levels: taken only when all three are there and usable
    // (a level of 0 is outside the declaration); one missing or unusable
    // (said) leaves the white balance unused, as one level alone cannot be
    // set against the others.
    const Declaration* const balanceTags[] = {&Rw2Tags::WBRedLevel, &Rw2Tags::WBGreenLevel, &Rw2Tags::WBBlueLevel};
    bool balanceUsable = true;
    for (const Declaration* level : balanceTags)
        balanceUsable = t0.has(*level) && balanceUsable;
    // (The depth and the codec are needed: without them another codec, or
    // no white, would be taken.)
    for (const Declaration* needed : {&Rw2Tags::BitsPerSample, &Rw2Tags::Compression})
        if (!t0.has(*needed))
            throw t0.missing(*needed);
    BitsPerSample = t0.u(Rw2Tags::BitsPerSample);
    if (t0.has(Rw2Tags::ISO))
        ISO = t0.u(Rw2Tags::ISO);
    unsigned filters = 2;
    if (t0.has(Rw2Tags::CFAPattern))
        filters = t0.u(Rw2Tags::CFAPattern);
    if (t0.has(Rw2Tags::Compression))
        CompressionCode = 10 * t0.u(Rw2Tags::Compression);
    m_paramGiven = t0.has(Rw2Tags::CompressionParam);
    if (m_paramGiven)
        CompressionCode += t0.u(Rw2Tags::CompressionParam);
    // (The 16-bit words' depth: the baseline entry where the file gives
    // one, Rw2Tags.h.)
    const bool wordsCodec = CompressionCode != 343164 && CompressionCode != 343163 && CompressionCode != 343162;
    if (wordsCodec && t0.has(Rw2Tags::BaselineBitsPerSample))
        BitsPerSample = t0.u(Rw2Tags::BaselineBitsPerSample);
    RowsPerStrip = CameraSensor::Height;
    if (t0.has(Rw2Tags::RowsPerStrip))
        RowsPerStrip = t0.u(Rw2Tags::RowsPerStrip);
    // (StripOffsets of 2^32 - 1 stands for RawDataOffset: with none, it is
    // the offset, past the end.)
    const bool strips = t0.has(Rw2Tags::StripOffsets);
    const bool rawOffset = t0.has(Rw2Tags::RawDataOffset);
    const Declaration* offsets = nullptr;
    if (strips && t0.u(Rw2Tags::StripOffsets) != 0xFFFFFFFFu)
        offsets = &Rw2Tags::StripOffsets;
    else if (rawOffset)
        offsets = &Rw2Tags::RawDataOffset;
    else if (!t0.whySetAside(Rw2Tags::RawDataOffset).isEmpty() || strips)
        throw t0.missing(Rw2Tags::RawDataOffset);
    else
        throw t0.missing(Rw2Tags::StripOffsets);
    if (offsets) {
        StripOffsets.resize(std::size_t(t0.count(*offsets)));
        for (int i = 0; i < t0.count(*offsets); ++i)
            StripOffsets[std::size_t(i)] = t0.u(*offsets, i);
        m_offsetsTag = offsets->name;
    }
    m_stripBytes = 0;
    for (int i = 0; i < t0.count(Rw2Tags::StripByteCounts); ++i)
        m_stripBytes += t0.u(Rw2Tags::StripByteCounts, i);

    // The EXIF directory's pointer as IFD0 stores it (the tag engine
    // follows it and keeps no entry): one the declaration cannot use leads
    // to no EXIF values, and is said.
    bool exifUsable = true;
    {
        PContainerNode pointers("IFD0");
        pointers.SetAttribute("IFD", ifd0.GetAttribute("IFD"));
        pointers.SetAttribute("Entries", ifd0.GetAttribute("Entries"));
        const std::uint64_t at = ifd0.GetAttribute("IFD").toULongLong();
        const unsigned entries = ifd0.GetAttribute("Entries").toUInt();
        const unsigned long long back = Position();
        for (unsigned i = 0; i < entries && EntriesFit(at, i + 1); ++i) {
            if (!Seek(at + 2 + 12ull * i) || ReadWord() != Rw2Tags::ExifIFD.number)
                continue;
            Seek(at + 2 + 12ull * i);
            PDataNode entry;
            GetTiffTag(entry, 0);
            SetDescription(entry);
            pointers.AddNode(entry);
            const Tags tp(pointers, this);
            exifUsable = tp.has(Rw2Tags::ExifIFD);
            // Where the EXIF directory lies, for the values placed inside it.
            PContainerNode exif = root.GetSubContainer("EXIF");
            const unsigned exifAt = exifUsable ? tp.u(Rw2Tags::ExifIFD) : 0;
            if (!exif.IsEmpty() && exifAt >= 8 && std::uint64_t(exifAt) + 2 <= Size() && Seek(exifAt)) {
                exif.SetAttribute("IFD", exifAt);
                exif.SetAttribute("Entries", unsigned(ReadWord()));
            }
            break;
        }
        Seek(back);
    }
    PContainerNode exif = exifUsable ? root.GetSubContainer("EXIF") : PContainerNode();
    if (!exif.IsEmpty()) {
        const Tags te(exif, this);
        CameraTags::ReadExposure(te, CORVANTA_EXPOSURE_ROWS(Rw2Tags), *this, false);
        // (The EXIF speed where the private entry gives none.)
        if (te.has(Rw2Tags::ISOSpeedRatings) && !t0.has(Rw2Tags::ISO))
            ISO = te.u(Rw2Tags::ISOSpeedRatings);
    }

    const unsigned word = PatternWord(filters);
    CFAPattern.resize(16);
    for (int i = 0; i < 16; ++i)
        CFAPattern[i] = char((word >> (2 * i)) & 3);
    if (balanceUsable) {
        const float r = float(t0.u(Rw2Tags::WBRedLevel)), g = float(t0.u(Rw2Tags::WBGreenLevel)),
                    b = float(t0.u(Rw2Tags::WBBlueLevel));
        WhiteBalance[0] = r / g;
        WhiteBalance[2] = b / g;
    }
    // The depth each codec holds: 12 bits for the block codec and the
    // packed rows, 16 for the 16-bit words. A depth above it puts the white
    // level where no sample reaches (a picture of a sixteenth of its light
    // at 16 bits over 12-bit samples), or past every level of 16 bits.
    const bool twelve = CompressionCode == 343164 || CompressionCode == 343163 || CompressionCode == 343162;
    const unsigned holds = twelve ? 12 : 16;
    // The 16-bit words hold a sample in their top bits: a depth of 8 bits
    // or less takes a byte or less of each word (every sample 0 when the
    // words hold 12-bit values, as the cameras' do), and neither dcraw nor
    // LibRaw reads the words as samples of 8 bits.
    WhiteLevel = WhiteOfDepth(BitsPerSample, holds, twelve ? 0 : 9);
    // A white level at or below a black level the file gives leaves no
    // sample between them (a depth of 0 among them); black levels the file
    // does not give are measured from the samples and checked with them.
    RefuseLevels(WhiteLevel, blacks);

    // (Whether the left and top margins are still the borders' values.)
    bool leftByTag = t0.has(Rw2Tags::SensorLeftBorder), topByTag = t0.has(Rw2Tags::SensorTopBorder);
    for (const Margins& m : kMargins) {
        if (m.key != ModelId)
            continue;
        if (m.left >= 0) {
            LeftMargin = unsigned(m.left);
            leftByTag = false;
        }
        if (m.top >= 0) {
            TopMargin = unsigned(m.top);
            topByTag = false;
        }
        if (m.bottom >= 0)
            BottomMargin = unsigned(m.bottom);
        if (m.right >= 0) {
            RightMargin = unsigned(m.right);
        } else if (m.right == -2) {
            if (CameraSensor::Width == 4060)
                RightMargin = 78;
            else if (CameraSensor::Width == 3836)
                RightMargin = 42;
            else if (CameraSensor::Width == 3724)
                RightMargin = 57;
        }
        break;
    }
    CameraRaw::CheckImageSize(CameraSensor::Width, CameraSensor::Height);
    // Margins that leave no active area, or would wrap its size: a top or
    // left border at or past the sensor's edge is refused by name (a bottom
    // or right one of 0 is outside its declaration), else the sensor size,
    // with the least it must have for the model's margins.
    if (std::uint64_t(LeftMargin) + RightMargin >= CameraSensor::Width) {
        if (leftByTag && t0.u(Rw2Tags::SensorLeftBorder) >= CameraSensor::Width)
            throw CameraRaw::TagOutside(Rw2Tags::SensorLeftBorder.name, t0.u(Rw2Tags::SensorLeftBorder), 0,
                                        CameraSensor::Width - 1);
        throw CameraRaw::TagOutside(Rw2Tags::SensorWidth.name, CameraSensor::Width,
                                    std::uint64_t(LeftMargin) + RightMargin + 1, 65535);
    }
    if (std::uint64_t(TopMargin) + BottomMargin >= CameraSensor::Height) {
        if (topByTag && t0.u(Rw2Tags::SensorTopBorder) >= CameraSensor::Height)
            throw CameraRaw::TagOutside(Rw2Tags::SensorTopBorder.name, t0.u(Rw2Tags::SensorTopBorder), 0,
                                        CameraSensor::Height - 1);
        throw CameraRaw::TagOutside(Rw2Tags::SensorHeight.name, CameraSensor::Height,
                                    std::uint64_t(TopMargin) + BottomMargin + 1, 65535);
    }
    MovingMosaic();
    Temperature1 = 2850.0;
    Temperature2 = 6500.0;
    AsShotNeutral.assign(ColorPlanes, 1.0);
    for (unsigned i = 0; i < ColorPlanes; ++i)
        AsShotNeutral[i] = 1.0 / double(WhiteBalance[i]);
    Height = CameraSensor::Height - TopMargin - BottomMargin;
    Width = CameraSensor::Width - LeftMargin - RightMargin;
    StripIndex = 0;
    StripRow = RowsPerStrip;
    return true;
}

bool Rw2FileStruct::GetImageInfo(ImageInfoStruct& info)
{
    PContainerNode root;
    if (!ReadMetaData(root))
        return false;
    info.width = int(Width);
    info.height = int(Height);
    if (Orientation > 4)
        std::swap(info.width, info.height);
    info.bitsPerSample = int(BitsPerSample);
    info.samplesPerPixel = 1;
    info.colorModel = 2;
    info.channelType = DataStorage::ChannelType_u16;
    return Width != 0 && Height != 0;
}

void Rw2FileStruct::ReportedSize(unsigned& w, unsigned& h) const
{
    if (Orientation > 4)
        std::swap(w, h);
}

// ---------------------------------------------------------------- sensor data

void Rw2FileStruct::SetCodec()
{
    switch (CompressionCode) {
    case 343164:
        m_codec.reset(new Codecs::PanasonicCodec(0x2008));
        break;
    case 343163:
        m_codec.reset(new Codecs::PanasonicCodec(0));
        break;
    case 343162:
        m_codec.reset(new Codecs::StreamPackedCodec(Codecs::StreamPackedCodec::PackedRaw, false));
        break;
    default:
        m_codec.reset(new Codecs::StreamPackedCodec(Codecs::StreamPackedCodec::PanasonicUnpacked,
                                                    byteOrder == 0x4D4D, int(std::min(BitsPerSample, 16u))));
        break;
    }
    loadSensorBytes();
}

void Rw2FileStruct::loadSensorBytes()
{
    m_bytes.clear();
    const ReaderLimits& limits = ReaderLimits::current();
    const std::uint64_t size = Size();
    // At most two bytes a sample and a block of slack for the block codec.
    const std::uint64_t rowBytes = std::uint64_t(CameraSensor::Width) * 2;
    const std::uint64_t rows = std::uint64_t(TopMargin) + Height;
    const std::uint64_t perStrip = RowsPerStrip ? std::min<std::uint64_t>(RowsPerStrip, rows) : rows;
    const std::size_t strips = RowsPerStrip ? std::size_t((rows + RowsPerStrip - 1) / RowsPerStrip) : 1;
    std::uint64_t total = 0;
    CameraRaw::RequireFirstStripInFile(m_offsetsTag, StripOffsets, size);
    // The strips' own length, where they lie wholly inside the file (a
    // length past its end is a file cut short), against the rows of the
    // codec the file's codes chose: the 16-bit words take two bytes a
    // sample, the packed rows 16 bytes for 10 samples. Where the file does
    // not hold those rows from the strips on, strips that it holds whole
    // and that are too short for them are no file cut short but codes that
    // disagree, named (a missing CompressionParam, where the strips hold
    // the packed rows); where it holds the rows, they are read as before.
    const bool words = CompressionCode != 343164 && CompressionCode != 343163 && CompressionCode != 343162;
    if (m_stripBytes > 0 && (words || CompressionCode == 343162) && !StripOffsets.empty() &&
        std::uint64_t(StripOffsets.front()) + m_stripBytes <= size) {
        const std::uint64_t samples = rows * CameraSensor::Width;
        const std::uint64_t needed = words ? 2 * samples : samples * 16 / 10;
        const unsigned bits = words ? std::min(BitsPerSample, 16u) : 12u;
        if (m_stripBytes < needed && size - StripOffsets.front() < needed) {
            // (Strips of the packed rows' length, to their last block of
            // 16 bytes: the missing CompressionParam chose the words.)
            if (words && !m_paramGiven && m_stripBytes >= samples * 16 / 10 &&
                m_stripBytes <= (samples + 9) / 10 * 16)
                throw CameraRaw::ByteCountUnfitWithout(Rw2Tags::CompressionParam.name, m_stripBytes,
                                                       CameraSensor::Width, rows, bits, needed, 16);
            throw CameraRaw::ByteCountUnfit(m_stripBytes, CameraSensor::Width, rows, bits, needed, words ? 16 : 0);
        }
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    for (std::size_t i = 0; i < std::min(strips, StripOffsets.size()); ++i) {
        const std::uint64_t start = StripOffsets[i];
        if (start >= size)
            break;
        std::uint64_t end = std::min(size, start + perStrip * rowBytes + 0x8000);
        if (i + 1 < StripOffsets.size() && StripOffsets[i + 1] > start)
            end = std::min<std::uint64_t>(end, StripOffsets[i + 1]);
        ranges.emplace_back(start, end - start);
        total += end - start;
    }
    limits.checkAllocation(total, "RW2 sensor data");
    m_bytes.resize(std::size_t(total));
    std::size_t at = 0;
    for (const auto& range : ranges) {
        unsigned long long pos = range.first;
        const long long got = ReadBuffer(m_bytes.data() + at, (long long)range.second, pos);
        if (got < 0)
            break;
        at += std::size_t(got);
    }
    m_bytes.resize(at);
    // The densest coding of each codec: 14 samples in 16 bytes, 10 in 16,
    // 16 bits.
    const double bits = CompressionCode == 343164 || CompressionCode == 343163 ? 128.0 / 14
                        : CompressionCode == 343162                            ? 12.8
                                                                               : 16.0;
    CameraRaw::CheckSensorData(m_bytes.size(), rows * CameraSensor::Width, bits);
    m_codec->Reset(m_bytes.data(), m_bytes.size());
}

bool Rw2FileStruct::ReadScanline(unsigned short* row, unsigned count)
{
    if (!m_codec)
        return false;
    if (StripRow == RowsPerStrip) {
        // The codec's bytes hold the strips one after the other.
        if (StripIndex >= StripOffsets.size())
            return false;
        StripRow = 0;
        ++StripIndex;
    }
    const int got = m_codec->DecodeRow(row, int(count));
    ++StripRow;
    return got == int(count);
}

void Rw2FileStruct::estimateLevels()
{
    if (BlackLevel.empty()) {
        const unsigned n = Width * Height;
        BlackLevel = {static_cast<unsigned short>(GetMinimum(Histograms[0], n / 4)),
                      static_cast<unsigned short>(GetMinimum(Histograms[1], n / 2)),
                      static_cast<unsigned short>(GetMinimum(Histograms[2], n / 4))};
    }
    AutoNeutral = GetAutoWhiteBalance(Histograms, BlackLevel);
}

void Rw2FileStruct::ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
{
    const unsigned rawWidth = CameraSensor::Width;
    CameraRaw::MosaicWriter out(plane, Width, Height, CFAPattern);
    Histograms.assign(3, std::vector<unsigned>(65536, 0));
    ProgressHelper helper(progress, int(Height));
    std::vector<unsigned short> row(rawWidth, 0);
    // Sensor data that ends before the last row is a damaged file, not a
    // picture whose foot is black.
    for (unsigned y = 0; y < TopMargin; ++y) {
        if (!ReadScanline(row.data(), rawWidth))
            throw CameraRaw::RowError(m_codec.get());
        CountBeyondDepth(row.data(), rawWidth, BitsPerSample);
    }
    for (unsigned y = 0; y < Height; ++y) {
        if (!ReadScanline(row.data(), rawWidth))
            throw CameraRaw::RowError(m_codec.get());
        CountBeyondDepth(row.data(), rawWidth, BitsPerSample);
        out.putRow(y, row.data() + LeftMargin, Histograms);
        helper.NextStep();
    }
    const unsigned read = TopMargin + Height;
    CountRowsBelow(CameraSensor::Height > read ? CameraSensor::Height - read : 0, rawWidth, BitsPerSample,
                   [this, rawWidth](unsigned short* r) { return ReadScanline(r, rawWidth); });
    out.finish();
    estimateLevels();
    releaseSensorBytes();
}

void Rw2FileStruct::releaseSensorBytes()
{
    // The codec reads from the bytes: a new read starts with SetCodec.
    m_codec.reset();
    std::vector<unsigned char>().swap(m_bytes);
}

void Rw2FileStruct::ReadScaledImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
{
    const unsigned rawWidth = CameraSensor::Width;
    const unsigned w = Width / 2, h = Height / 2;
    {
        DataStorage::PixelPlane fresh(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                                      DataStorage::ChannelType_u16, ISize(int(w), int(h)),
                                      DataStorage::PixelPlane::ProfilePtr());
        plane.swap(fresh);
    }
    const DataStorage::PixelFormat format = plane.pixelFormat(DataStorage::cfColor);
    const SensorColor colour(CFAPattern);
    Histograms.assign(3, std::vector<unsigned>(65536, 0));
    ProgressHelper helper(progress, int(h));
    std::vector<unsigned short> a(rawWidth, 0), b(rawWidth, 0), pixels(std::size_t(w) * 3, 0);
    for (unsigned y = 0; y < TopMargin; ++y)
        if (!ReadScanline(a.data(), rawWidth))
            throw CameraRaw::RowError(m_codec.get());
    for (unsigned r = 0; r < h; ++r) {
        if (!ReadScanline(a.data(), rawWidth) || !ReadScanline(b.data(), rawWidth))
            throw CameraRaw::RowError(m_codec.get());
        const unsigned c0 = colour(0, 2 * r);
        const bool greenFirst = c0 == 1;
        const unsigned cA = greenFirst ? colour(1, 2 * r) : colour(0, 2 * r);
        const unsigned cB = greenFirst ? colour(0, 2 * r + 1) : colour(1, 2 * r + 1);
        for (unsigned i = 0; i < w; ++i) {
            const unsigned p = LeftMargin + 2 * i;
            const unsigned g = greenFirst ? (unsigned(a[p]) + b[p + 1]) / 2 : (unsigned(a[p + 1]) + b[p]) / 2;
            const unsigned short sa = greenFirst ? a[p + 1] : a[p];
            const unsigned short sb = greenFirst ? b[p] : b[p + 1];
            ++Histograms[1][g];
            ++Histograms[std::min(cA, 2u)][sa];
            ++Histograms[std::min(cB, 2u)][sb];
            unsigned short* px = pixels.data() + std::size_t(i) * 3;
            px[1] = static_cast<unsigned short>(g);
            px[std::min(cA, 2u)] = sa;
            px[std::min(cB, 2u)] = sb;
        }
        DataStorage::setData(plane, IRect(0, int(r), int(w), int(r) + 1), pixels.data(), unsigned(w * 6), format);
        helper.NextStep();
    }
    estimateLevels();
    releaseSensorBytes();
}

void Rw2FileStruct::DemosaicPlane(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress,
                                  const CameraRaw::Weigh& weigh)
{
    weigh(0.47);
    DeMosaic(plane, CFAPattern, progress);
}

// ---------------------------------------------------------------- previews

namespace {

QByteArray jpgFromRaw(PContainerNode& root)
{
    // (A preview is no development input: one its declaration cannot use
    // is absent, in silence.)
    const Tags t0(root.FindContainer("/TMP/IFD0"), nullptr);
    const PDataNode node = t0.node(Rw2Tags::JpgFromRaw);
    if (!node.HasAttribute("Offset"))
        return QByteArray(); // a value of 4 bytes or fewer holds no preview
    return node.GetByteArrayValue(0);
}

} // namespace

std::list<Detail::SizeT<int>> Rw2FileStruct::GetSizesOfImages(PContainerNode root)
{
    std::list<Detail::SizeT<int>> sizes;
    unsigned w = 0, h = 0;
    if (CameraRaw::JpegPreviewSize(jpgFromRaw(root), w, h))
        sizes.push_back(Detail::SizeT<int>(int(w), int(h)));
    else
        sizes.push_back(Detail::SizeT<int>(int(Width / 2), int(Height / 2)));
    return sizes;
}

bool Rw2FileStruct::LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                                  DataStorage::ProgressData* progress)
{
    const QByteArray jpeg = jpgFromRaw(root);
    if (!jpeg.isEmpty()) {
        try {
            CameraRaw::DecodeJpegPreview(jpeg, plane, size, Orientation, progress);
            return true;
        } catch (const FileFormatError&) {
            // the sensor data below
        }
    }
    try {
        StripIndex = 0;
        StripRow = RowsPerStrip;
        SetCodec();
        ReadScaledImage(plane, progress);
        BuildLinearizationTable();
        Linearize(plane, progress);
        SetMatrix();
        PreTransform();
        SetWhiteBalance(plane, WhiteBalance, progress);
        Rotate(plane, Orientation);
        Transform(plane, CameraToPCS);
        SetToneCurve(plane, ToneCurve, progress);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
