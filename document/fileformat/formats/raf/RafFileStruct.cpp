#include "document/fileformat/formats/raf/RafFileStruct.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/formats/camera/RawRows.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/jpeg/JpegFileStruct.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

constexpr unsigned short kII = 0x4949;
constexpr unsigned short kMM = 0x4D4D;

FileFormatError damaged()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

// The pattern of 16 entries that a 32-bit pattern word describes: entry i
// is bits 2i and 2i+1 (0 red, 1 green, 2 blue).
QByteArray patternFromWord(unsigned word)
{
    QByteArray p(16, '\0');
    for (int i = 0; i < 16; ++i)
        p[i] = char((word >> (2 * i)) & 3);
    return p;
}

// Sets the stream's byte order for a scope and puts it back on every path.
struct OrderScope {
    OrderScope(BaseReadWrite& s, unsigned short order) : stream(s), saved(s.byteOrder) { s.byteOrder = order; }
    ~OrderScope() { stream.byteOrder = saved; }
    BaseReadWrite& stream;
    unsigned short saved;
};

// A JPEG decoder on the caller's device from `offset` on.
struct EmbeddedJpeg {
    EmbeddedJpeg(QIODevice* device, unsigned offset)
        : stream(device, 0x4D4D), seeked(stream.Seek(offset)), reader(&stream, offset)
    {
    }
    BaseReadWrite stream;
    bool seeked;
    Jpeg::JpegReader reader;
};

// The reduction (8, 4, 2, 1) that keeps a side of w x h at or above `size`.
unsigned reductionFor(unsigned w, unsigned h, unsigned size)
{
    unsigned s = 8;
    while (s > 1 && w / s < size && h / s < size)
        s /= 2;
    return s;
}

} // namespace

RafFileStruct::RafFileStruct(QIODevice* device) : TagsFileStruct(device, kMM)
{
    if (!device)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Can not create RafFileStruct!"));
    Seek(0);
}

// StripOffsets and the codec's buffers, then the sensor record, then the
// TIFF structure.
RafFileStruct::~RafFileStruct() = default;

bool RafFileStruct::ReadHeader()
{
    const unsigned long long saved = Position();
    Seek(84);
    JpegOffset = ReadLong();
    JpegLength = ReadLong();
    DirectoryOffset = ReadLong();
    DirectoryLength = ReadLong();
    RawOffset = ReadLong();
    if (JpegOffset > 120) {
        Seek(120);
        DirectoryOffset2 = ReadLong();
        ReadLong();
        RawOffset2 = ReadLong();
    }
    if (Seek(JpegOffset)) {
        const QByteArray head = Read(32);
        if (head.contains("MM"))
            RawByteOrder = kMM;
    }
    Seek(saved);
    return true;
}

void RafFileStruct::readRawBlock(PContainerNode root, unsigned offset)
{
    // A raw block that begins at or past the end of the file is named by
    // the header's field and its value (a wild offset, or a file cut before
    // its sensor data); one cut inside its first bytes is a file that ends.
    if (offset >= Size())
        throw FileFormatError(ErrorKind::ReadError,
                              QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') +
                                  QCoreApplication::translate("FileFormat", "The header field %1 points at %2, past "
                                                                            "the end of the file of %3 bytes.")
                                      .arg(offset == RawOffset ? QStringLiteral("CFAOffset")
                                                               : QStringLiteral("CFAOffset2"))
                                      .arg(offset)
                                      .arg(Size()));
    if (std::uint64_t(offset) + 8 > Size())
        throw FileFormatError::readError(); // the raw block past the end of the file
    Seek(offset);
    const unsigned short mark = ReadWord();
    if (mark != kII && mark != kMM)
        return;
    OrderScope order(*this, mark);
    RawByteOrder = kII;
    ReadWord();
    PContainerNode tmp = root.TakeContainer("TMP");
    const unsigned first = ReadLong();
    // Each block's offsets count from its own start: the guard against
    // directory loops starts afresh for it, so that a second block laid
    // out like the first is read too.
    readOffsets.clear();
    ReadIFD(root, tmp, first, "IFD", offset);
}

bool RafFileStruct::ReadMetaData(PContainerNode root)
{
    if (m_readMetaData)
        throw damaged(); // the frame list and pattern would be built twice
    m_readMetaData = true;
    resetBudget();
    const std::uint64_t fileSize = Size();
    BitsPerSample = 14;
    ColorPlanes = 3;
    MosaicType = 5;
    CFARepeatRows = 2;
    CFARepeatCols = 2;

    // The black levels as the file stores them, judged against the white
    // level before they are held to 16 bits.
    std::vector<std::uint64_t> storedBlacks;

    // 1. The raw blocks' TIFF structures.
    readRawBlock(root, RawOffset);
    if (RawOffset2 != 0)
        readRawBlock(root, RawOffset2);

    // 2. The embedded JPEG's metadata.
    if (std::uint64_t(JpegOffset) >= fileSize)
        throw FileFormatError::readError(); // the embedded JPEG past the end of the file
    {
        EmbeddedJpeg jpeg(device, JpegOffset);
        if (!jpeg.seeked || jpeg.reader.readHeader(true, true) != JPEG_HEADER_OK)
            return false;
        if (!jpeg.reader.readMetaData(root))
            return false;
    }

    // 3. The Fuji directory.
    ReadMakerNote(root, DirectoryOffset, 0);

    // 4. Camera and raw-block entries.
    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    if (!ifd0.IsEmpty()) {
        if (ifd0.HasDataNode("Orientation"))
            Orientation = static_cast<unsigned short>(ifd0.GetDataNode("Orientation").GetUIntValue(0));
        if (ifd0.HasDataNode("Make"))
            Make = ifd0.GetDataNode("Make").GetStringValue(0).trimmed();
        if (ifd0.HasDataNode("Model")) {
            Model = ifd0.GetDataNode("Model").GetStringValue(0).trimmed();
            ModelId = ModelKey(Model);
            Rotated = ModelId == RotatedModel;
        }
        if (ifd0.HasDataNode("ResolutionUnit"))
            ResolutionUnit = ifd0.GetDataNode("ResolutionUnit").GetUIntValue(0);
        if (ifd0.HasDataNode("XResolution"))
            XResolution = ifd0.GetDataNode("XResolution").GetDoubleValue(0);
        if (ifd0.HasDataNode("YResolution"))
            YResolution = ifd0.GetDataNode("YResolution").GetDoubleValue(0);
        // (The model chooses the layout and colour tables; the Fuji
        // directory holds the sizes, depth, black level and white balance.)
        TagsFileStruct::RefuseNoValues(ifd0, {"Model", "FujiIFD"});
        const PContainerNode fuji = ifd0.GetSubContainer(QByteArray("SubIFD0"));
        // The raw blocks' tags stored with no values are refused.
        TagsFileStruct::RefuseNoValues(fuji, {"ImageWidth", "ImageHeight", "BitsPerSample", "Packed", "ImageOffset",
                                              "WhiteBalance", "BlackLevel"});
        TagsFileStruct::RefuseNoValues(ifd0.GetSubContainer(QByteArray("SubIFD1")), {"ImageOffset"});
        if (!fuji.IsEmpty()) {
            if (fuji.HasDataNode("ImageWidth"))
                CameraSensor::Width = fuji.GetDataNode("ImageWidth").GetUIntValue(0);
            if (fuji.HasDataNode("ImageHeight"))
                CameraSensor::Height = fuji.GetDataNode("ImageHeight").GetUIntValue(0);
            if (fuji.HasDataNode("BitsPerSample"))
                BitsPerSample = fuji.GetDataNode("BitsPerSample").GetUIntValue(0);
            if (fuji.HasDataNode("Packed")) {
                Packed = true;
                PackedOrder = fuji.GetDataNode("Packed").GetBoolValue(0);
            }
            if (fuji.HasDataNode("ImageOffset"))
                RawOffset = fuji.GetDataNode("ImageOffset").GetAttribute("Offset").toUInt();
            if (fuji.HasDataNode("WhiteBalance")) {
                const PDataNode wb = fuji.GetDataNode("WhiteBalance");
                const double a = wb.GetDoubleValue(0), b = wb.GetDoubleValue(1), c = wb.GetDoubleValue(2);
                if (a > 0 && b > 0 && c > 0) {
                    WhiteBalance[0] = float(b / a);
                    WhiteBalance[2] = float(c / a);
                }
            }
            if (fuji.HasDataNode("BlackLevel")) {
                const PDataNode black = fuji.GetDataNode("BlackLevel");
                BlackLevel.resize(std::size_t(std::max(0, black.ValueCount())));
                storedBlacks.resize(BlackLevel.size());
                for (std::size_t i = 0; i < BlackLevel.size(); ++i) {
                    storedBlacks[i] = black.GetUIntValue(int(i));
                    BlackLevel[i] = static_cast<unsigned short>(std::min<std::uint64_t>(storedBlacks[i], 65535));
                }
            }
        }
        const PContainerNode fuji2 = ifd0.GetSubContainer(QByteArray("SubIFD1"));
        if (!fuji2.IsEmpty() && fuji2.HasDataNode("ImageOffset"))
            RawOffset2 = fuji2.GetDataNode("ImageOffset").GetAttribute("Offset").toUInt();
    }

    // 5. Shot parameters.
    const PContainerNode exif = root.GetSubContainer(QByteArray("EXIF"));
    if (!exif.IsEmpty()) {
        if (exif.HasDataNode("ExposureTime"))
            ExposureTime = float(exif.GetDataNode("ExposureTime").GetDoubleValue(0));
        if (exif.HasDataNode("FNumber"))
            FNumber = float(exif.GetDataNode("FNumber").GetDoubleValue(0));
        if (exif.HasDataNode("FocalLength"))
            FocalLength = float(exif.GetDataNode("FocalLength").GetDoubleValue(0));
        if (exif.HasDataNode("ISOSpeedRatings"))
            ISO = exif.GetDataNode("ISOSpeedRatings").GetUIntValue(0);
        if (exif.HasDataNode("MaxApertureValue"))
            ApertureValue = float(exif.GetDataNode("MaxApertureValue").GetDoubleValue(0));
        if (exif.HasDataNode("ApertureValue"))
            ApertureValue = float(exif.GetDataNode("ApertureValue").GetDoubleValue(0));
    }

    // 6. The Fuji directory's records.
    unsigned patternWord = 0x94949494u;
    const PContainerNode note = root.FindContainer("/TMP/MakerNote");
    // A record whose bytes run past the end of the file is the directory's
    // last: it is named, whichever it is (the records after it are lost).
    if (!note.IsEmpty() && !note.GetAttribute(kPastEnd).toStringList().isEmpty()) {
        const QByteArray first = note.GetAttribute(kPastEnd).toStringList().first().toLatin1();
        TagsFileStruct::RefuseNoValues(note, {first.constData()});
    }
    TagsFileStruct::RefuseNoValues(note, {"FujiLayout", "CFAPattern", "RawImageFullSize", "RawImageSize",
                                          "RawImageSize2", "WB_GRGBLevels"});
    if (!note.IsEmpty()) {
        if (note.HasDataNode("FujiLayout")) {
            const QByteArray layout = note.GetDataNode("FujiLayout").GetByteArrayValue(0);
            // A record of no bytes gives no layout: the sensor is taken as
            // without it (a plain Bayer one), and that is said.
            if (layout.isEmpty())
                NoteUnusableInput(QStringLiteral("FujiLayout"), CountUnfit(0, 1));
            const unsigned b0 = layout.isEmpty() ? 0x08u : unsigned(static_cast<unsigned char>(layout[0]));
            Diagonal = (b0 & 0x08) == 0;
            Pattern6x6 = !layout.isEmpty() && (b0 & 0x0C) == 0x0C;
            if (Diagonal) {
                RowPairs = (b0 & 0x80) != 0;
                if (!RowPairs)
                    CFALayout = 2;
                patternWord = 0x46644664u;
            }
        }
        if (note.HasDataNode("CFAPattern")) {
            const QByteArray p = note.GetDataNode("CFAPattern").GetByteArrayValue(0);
            const int n = p.size();
            if (n >= 1) {
                const int size = std::max(16, n);
                CFAPattern = QByteArray(size, '\0');
                for (int block = 0; block < size / n; ++block)
                    for (int i = 0; i < n; ++i)
                        CFAPattern[block * n + i] = char(CfaRgb(static_cast<unsigned char>(p[n - 1 - i])));
            }
        }
        if (note.HasDataNode("RawImageFullSize")) {
            const PDataNode full = note.GetDataNode("RawImageFullSize");
            CameraSensor::Height = full.GetUIntValue(0);
            CameraSensor::Width = full.GetUIntValue(1);
        }
        const auto half = [](long long raw, long long image) -> unsigned {
            return raw - image > 0 ? unsigned((raw - image) / 2) : 0u;
        };
        const long long rawW = RawWidth(), rawH = RawHeight();
        if (note.HasDataNode("RawImageSize")) {
            const PDataNode size = note.GetDataNode("RawImageSize");
            const long long a = size.GetUIntValue(0), b = size.GetUIntValue(1);
            long long h = a, w = b;
            if (Rotated) {
                h = b / 2;
                w = 2 * a;
                BitsPerSample = 12;
            } else if (RowPairs) {
                h = 2 * a;
                w = b / 2;
            }
            TopMargin = BottomMargin = half(rawH, h);
            LeftMargin = RightMargin = half(rawW, w);
        } else if (note.HasDataNode("RawImageSize2")) {
            const PDataNode size = note.GetDataNode("RawImageSize2");
            const long long a = size.GetUIntValue(0), b = size.GetUIntValue(1), c = size.GetUIntValue(2);
            long long w, h;
            bool rightOnly;
            if (int(size.GetUIntValue(0)) <= 10000) {
                w = a;
                h = b;
                rightOnly = Pattern6x6;
            } else {
                w = b;
                h = c;
                rightOnly = true;
            }
            TopMargin = BottomMargin = half(rawH, h);
            if (rightOnly)
                RightMargin = rawW - w > 0 ? unsigned(rawW - w) : 0u;
            else
                LeftMargin = RightMargin = half(rawW, w);
        }
        if (note.HasDataNode("WB_GRGBLevels")) {
            const PDataNode wb = note.GetDataNode("WB_GRGBLevels");
            const double g1 = wb.GetUIntValue(0), r = wb.GetUIntValue(1), g2 = wb.GetUIntValue(2),
                         b = wb.GetUIntValue(3);
            // Four words: a shorter record's levels would be the bytes
            // after it. Factors of 0 would make the as-shot neutral
            // infinite. Neither is used, and both are said.
            const unsigned length = wb.GetAttribute("Length").toUInt();
            if (length < 8)
                NoteUnusableInput(QStringLiteral("WB_GRGBLevels"), CountUnfit(length / 2, 4));
            else if (g1 > 0 && g2 > 0 && r > 0 && b > 0) {
                WhiteBalance[0] = float(r / g1);
                WhiteBalance[2] = float(b / g2);
            } else
                NoteUnusableInput(QStringLiteral("WB_GRGBLevels"),
                                  ValueUnusable(QCoreApplication::translate("FileFormat", "a level of 0")));
        }
    }

    // 7. White level, model corrections, pattern, calibration.
    // (Every codec of the format delivers 16-bit samples: a depth above
    // that is refused with its reason.)
    if (BitsPerSample < 1)
        throw FileFormatError(ErrorKind::Unsupported,
                              QCoreApplication::translate("FileFormat", "Unsupported bit depth: %1").arg(BitsPerSample));
    WhiteLevel = WhiteOfDepth(BitsPerSample, 16);
    RefuseLevels(WhiteLevel, storedBlacks);
    applyModelCorrections(patternWord);
    if (CFAPattern.isEmpty())
        CFAPattern = patternFromWord(patternWord);
    if (Pattern6x6 && CFAPattern.size() < 36)
        throw damaged(); // a six-by-six sensor needs its 36-entry pattern
    Temperature1 = 2850.0;
    Temperature2 = 6500.0;
    AsShotNeutral.assign(ColorPlanes, 1.0);
    for (unsigned i = 0; i < ColorPlanes && i < 4; ++i)
        AsShotNeutral[i] = 1.0 / double(WhiteBalance[i]);

    // 8. Layout and plane size.
    DualSample = !Diagonal && RawOffset2 != 0;
    if (DualSample || Diagonal) {
        DefaultScaleH = 0.70710677f;
        DefaultScaleV = 1.4142135f;
    }
    if (Pattern6x6) {
        MosaicType = 4;
        CFARepeatRows = CFARepeatCols = 6;
    } else if (Diagonal) {
        MosaicType = 2;
        CFARepeatRows = 2;
        CFARepeatCols = 4;
    }
    checkGeometry();
    Height = RawHeight() - TopMargin - BottomMargin;
    Width = RawWidth() - LeftMargin - RightMargin;
    if (RowPairs) {
        Height /= 2;
        Width *= 2;
    }
    // Per-position black levels: each site's own on rectangular sites in
    // the pattern's frame (Bayer, six by six), else one per colour (their
    // mean).
    const unsigned positions = unsigned(BlackLevel.size());
    unsigned side = 1;
    while ((side + 1) * (side + 1) <= positions)
        ++side;
    const bool ownSites = positions > 3 && side * side == positions && !RowPairs && CFALayout != 2 &&
                          SetSiteBlacks(std::vector<unsigned>(BlackLevel.begin(), BlackLevel.end()), side, side);
    if (!ownSites && (BlackLevel.size() > 3 || (!BlackLevel.empty() && BlackLevel.size() < 3))) {
        std::vector<unsigned short> perColour(3, BlackLevel[0]);
        const unsigned n = unsigned(BlackLevel.size());
        unsigned k = 1;
        while ((k + 1) * (k + 1) <= n)
            ++k;
        if (n > 3 && k * k == n) {
            double sum[3] = {0, 0, 0};
            unsigned count[3] = {0, 0, 0};
            for (unsigned r = 0; r < k; ++r)
                for (unsigned c = 0; c < k; ++c) {
                    unsigned colour;
                    if (Pattern6x6)
                        colour = SensorColor6x6(CFAPattern)(c, r);
                    else if (CFALayout == 2)
                        colour = SensorColor2(CFAPattern)(c, r);
                    else
                        colour = SensorColor(CFAPattern)(c, r);
                    colour = std::min(colour, 2u);
                    sum[colour] += BlackLevel[r * k + c];
                    ++count[colour];
                }
            for (int c = 0; c < 3; ++c)
                if (count[c])
                    perColour[std::size_t(c)] = static_cast<unsigned short>(std::lround(sum[c] / count[c]));
        } else if (n > 3) {
            perColour.assign(BlackLevel.begin(), BlackLevel.begin() + 3);
        }
        BlackLevel = perColour;
    }
    MovingMosaic();

    // 9. The frames.
    // (Frames past the end of the file: the file ends before the image.)
    if (std::uint64_t(RawOffset) >= fileSize)
        throw FileFormatError::readError();
    StripOffsets.push_back(RawOffset);
    if (DualSample) {
        if (std::uint64_t(RawOffset2) >= fileSize)
            throw FileFormatError::readError();
        MosaicType = 3;
        StripOffsets.push_back(RawOffset2);
        Width *= 2;
    }
    ReaderLimits::current().checkPixels(Width, Height, "RAF plane");
    // The frames must be in proportion to the file: sizes that the file
    // holds less than an eighth of end past it (12-bit packing, 1.5 bytes a
    // sample, is the densest form); a frame cut short otherwise is refused
    // when the readers load it.
    for (unsigned offset : StripOffsets)
        if ((fileSize - offset) * 8 < std::uint64_t(RawWidth()) * RawHeight() * 3 / 2)
            throw FileFormatError::readError();
    StripIndex = 0;
    RowsPerStrip = StripRow = RawHeight();
    return true;
}

void RafFileStruct::checkGeometry()
{
    // Raw size and margins: an image area of at least 2 x 2 inside the
    // raw area (the statistics take a quarter of it per colour).
    const std::uint64_t w = RawWidth(), h = RawHeight();
    CameraRaw::CheckImageSize(w, h);
    if (w > 65535 || h > 65535)
        throw damaged();
    if (std::uint64_t(LeftMargin) + RightMargin + 2 > w || std::uint64_t(TopMargin) + BottomMargin + 2 > h)
        throw damaged();
    if (RowPairs && (h - TopMargin - BottomMargin) < 4)
        throw damaged();
    ReaderLimits::current().checkPixels(w, h, "RAF raw size");
}

void RafFileStruct::applyModelCorrections(unsigned& patternWord)
{
    switch (ModelId) {
    case 0x92E413BCu: case 0x44AF1558u: case 0x5DB42419u: case 0x7398358Au:
        WhiteBalance[0] *= 0.9009f;
        WhiteBalance[2] *= 0.884955f;
        break;
    case 0x9B58AC89u: case 0xA152CDF9u: case 0xD4FE33EDu: case 0xD52C5157u: case 0xE224A33Cu:
    case 0xE99E1A5Du:
        LeftMargin = 34;
        RightMargin = 32;
        break;
    case 0x8F993FFEu: case 0x11FDAA5Du: case 0x5AB1C722u:
        LeftMargin = 4;
        RightMargin = 52;
        break;
    case 0xDF20234Fu: case 0x15CCF982u: case 0x6A134EA3u: case 0x7D6A9104u:
        patternWord = 0x16161616u;
        break;
    case 0x5BBEC64Du:
        RightMargin = 64;
        patternWord = 0x16161616u;
        break;
    case 0xE9FF7807u:
        patternWord = 0x61616161u;
        break;
    default:
        break;
    }
}

void RafFileStruct::ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int)
{
    const unsigned long long saved = Position();
    // A directory whose count does not lie whole in the file (at its end,
    // past it, or begun in its last bytes) holds white balance, pattern and
    // sizes that are all lost: it is marked, as a directory that runs past
    // the end is, and refused.
    if (std::uint64_t(offset) + 4 > Size() || !Seek(offset)) {
        root.TakeContainer("TMP").TakeContainer("MakerNote").SetAttribute(kCut, true);
        Seek(saved);
        return;
    }
    // The directory's own end, when the header gives its length.
    const std::uint64_t end = DirectoryLength ? std::min<std::uint64_t>(Size(), std::uint64_t(offset) + DirectoryLength)
                                              : Size();
    const unsigned n = ReadLong();
    // A count above 255 is no directory read; but one whose records (four
    // bytes at least each) cannot lie in the rest of the file is a
    // directory that runs past its end (a count word of its last bytes, or
    // a wild count), its white balance and sizes lost: refused as such.
    if (n > 255 && std::uint64_t(offset) + 4 + 4ull * n > Size()) {
        root.TakeContainer("TMP").TakeContainer("MakerNote").SetAttribute(kCut, true);
        Seek(saved);
        return;
    }
    // One whose records would fit is not read either (as dcraw does not):
    // its white balance, pattern and sizes are not used, and said.
    if (n > 255)
        NoteUnusableInput(QStringLiteral("FujiDirectory"), CountAbove(n, 255));
    if (n >= 1 && n <= 255) {
        PContainerNode tmp = root.TakeContainer("TMP");
        PContainerNode note = tmp.TakeContainer("MakerNote");
        for (unsigned i = 0; i < n; ++i) {
            // Each record is a tag, a size and that many bytes: a record
            // that does not fit in the file is named (its values past the
            // end) and ends the directory, whose later records are lost.
            if (Position() + 4 > Size()) {
                note.SetAttribute(kCut, true);
                break;
            }
            const unsigned long long start = Position();
            PDataNode node;
            const bool whole = GetTag(node);
            SetMakerNoteDescription(node);
            if (!whole) {
                // (Named, and refused by its name whichever it is.)
                SetAsidePastEnd(note, node);
                break;
            }
            // A record that runs past the end of its directory (into the
            // data after it) holds bytes that are not its own.
            if (start + 4 + node.GetAttribute("Length").toUInt() > end)
                throw FileFormatError(ErrorKind::ReadError,
                                      QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') +
                                          QCoreApplication::translate("FileFormat",
                                                                      "The record %1 runs past the end of its "
                                                                      "directory.")
                                              .arg(QString::fromLatin1(node.GetName())));
            note.AddNode(node);
        }
    }
    Seek(saved);
}

bool RafFileStruct::GetTag(PDataNode node)
{
    const unsigned tag = ReadWord();
    const unsigned size = ReadWord();
    node.SetAttribute("Id", int(tag));
    node.SetAttribute("Length", int(size));
    if (Position() + size > Size()) {
        node.SetAttribute(kPastEnd, true);
        return false;
    }
    long long read = 0;
    switch (tag) {
    case 0x0100: case 0x0110: case 0x0111: case 0x0112: case 0x0113: case 0x0121: case 0x0141:
        node.AddValue(int(ReadWord()));
        node.AddValue(int(ReadWord()));
        read = 4;
        break;
    case 0x1005:
        node.AddValue(int(ReadWord()));
        read = 2;
        break;
    case 0x2FF0:
        for (int i = 0; i < 4; ++i)
            node.AddValue(int(ReadWord()));
        read = 8;
        break;
    case 0xC000: {
        OrderScope order(*this, kII);
        for (int i = 0; i < 4; ++i)
            node.AddValue(ReadLong());
        read = 16;
        break;
    }
    case 0x0130: case 0x0131: {
        const QByteArray bytes = Read(size);
        if (bytes.size() != int(size))
            throw FileFormatError(ErrorKind::BadTag, QCoreApplication::translate("FileFormat", "Bad tag!"));
        node.AddValue(bytes);
        return true;
    }
    default:
        break;
    }
    // The next record starts `size` bytes after this one's size field.
    Skip(static_cast<long long>(size) - read);
    return true;
}

void RafFileStruct::SetMakerNoteDescription(PDataNode node)
{
    const int id = node.GetAttribute("Id").toInt();
    const char* name = nullptr;
    switch (id) {
    case 0x0100: name = "RawImageFullSize"; break;
    case 0x0121: name = "RawImageSize"; break;
    case 0x0130: name = "FujiLayout"; break;
    case 0x0131: name = "CFAPattern"; break;
    case 0x1005: name = "ColorTemperature"; break;
    case 0x1034: name = "EXRMode"; break;
    case 0x2FF0: name = "WB_GRGBLevels"; break;
    case 0xC000: name = "RawImageSize2"; break;
    default: break;
    }
    node.SetName(name ? QByteArray(name) : "Unknown (" + QByteArray::number(id) + ")");
}

bool RafFileStruct::PointsToDirectory(unsigned int id) const
{
    return id == 0xF000;
}

void RafFileStruct::SetDescription(PDataNode node)
{
    const int id = node.GetAttribute("Id").toInt();
    const char* name = nullptr;
    switch (id) {
    case 0xF000: name = "FujiIFD"; break;
    case 0xF001: name = "ImageWidth"; break;
    case 0xF002: name = "ImageHeight"; break;
    case 0xF003: name = "BitsPerSample"; break;
    case 0xF006: name = "Packed"; break;
    case 0xF007: name = "ImageOffset"; break;
    case 0xF008: name = "ImageLength"; break;
    case 0xF00A: name = "BlackLevel"; break;
    case 0xF00E: name = "WhiteBalance"; break;
    default:
        TagsFileStruct::SetDescription(node);
        return;
    }
    node.SetName(QByteArray(name));
}

std::list<Detail::SizeT<int>> RafFileStruct::GetSizesOfImages(PContainerNode root)
{
    EmbeddedJpeg jpeg(device, JpegOffset);
    if (!jpeg.seeked || jpeg.reader.readHeader(false, false) != JPEG_HEADER_OK)
        return {};
    return jpeg.reader.getSizesOfImages(root);
}

bool RafFileStruct::LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                                  DataStorage::ProgressData* progress)
{
    const ReaderLimits& limits = ReaderLimits::current();
    QByteArray thumb = Jpeg::JpegReader::thumbnailBytes(root);
    if (!thumb.isEmpty()) {
        QBuffer buffer(&thumb);
        buffer.open(QIODevice::ReadOnly);
        Jpeg::JpegReader reader(&buffer);
        if (reader.readHeader(true, false) == JPEG_HEADER_OK) {
            const unsigned w = reader.m_cinfo.image_width, h = reader.m_cinfo.image_height;
            if (std::max(w, h) >= size) {
                limits.checkPixels(w, h, "RAF thumbnail");
                reader.readScaledImage(plane, reductionFor(w, h, size), false, Orientation, progress);
                return true;
            }
        }
    }
    EmbeddedJpeg jpeg(device, JpegOffset);
    if (!jpeg.seeked || jpeg.reader.readHeader(true, false) != JPEG_HEADER_OK)
        return false;
    const unsigned w = jpeg.reader.m_cinfo.image_width, h = jpeg.reader.m_cinfo.image_height;
    limits.checkPixels(w, h, "RAF preview");
    jpeg.reader.readScaledImage(plane, reductionFor(w, h, size), false, Orientation, progress);
    return true;
}

Detail::SizeT<int> RafFileStruct::ReportedSize() const
{
    int w = int(float(Width) * DefaultScaleH + 0.5f);
    int h = int(float(Height) * DefaultScaleV + 0.5f);
    if (Rotated != (Orientation > 4))
        std::swap(w, h);
    return Detail::SizeT<int>(w, h);
}

void RafFileStruct::ReportedSize(unsigned& w, unsigned& h) const
{
    const Detail::SizeT<int> size = ReportedSize();
    w = unsigned(size.width);
    h = unsigned(size.height);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
