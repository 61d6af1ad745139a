#include "document/fileformat/formats/raf/RafFileStruct.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/formats/camera/RawRows.h"
#include "document/fileformat/formats/camera/TagDeclarations.h"
#include "document/fileformat/formats/raf/RafTags.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/jpeg/JpegFileStruct.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

constexpr unsigned short kII = 0x4949;
constexpr unsigned short kMM = 0x4D4D;
// Records of the Fuji directory the reader does not take, named (and the
// colour temperature's word kept) for the metadata.
constexpr unsigned kColorTemperature = 0x1005, kExrMode = 0x1034;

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

// The `length` bytes of the file from `offset` on (fewer at its end); the
// device's position is kept.
QByteArray bytesAt(QIODevice* device, unsigned offset, unsigned length)
{
    const qint64 saved = device->pos();
    QByteArray bytes;
    if (qint64(offset) < device->size() && device->seek(qint64(offset)))
        bytes = device->read(std::min<qint64>(qint64(length), device->size() - qint64(offset)));
    device->seek(saved);
    return bytes;
}

// A JPEG decoder of the embedded JPEG: the header's JpegLength bytes at
// JpegOffset.
struct EmbeddedJpeg {
    EmbeddedJpeg(QIODevice* device, unsigned offset, unsigned length)
        : bytes(bytesAt(device, offset, length)), buffer(&bytes), seeked(buffer.open(QIODevice::ReadOnly) && !bytes.isEmpty()),
          reader(&buffer)
    {
    }
    QByteArray bytes;
    QBuffer buffer;
    bool seeked;
    Jpeg::JpegReader reader;
};

// "Damaged file! <sentence>".
FileFormatError damagedWith(const QString& why)
{
    return FileFormatError(ErrorKind::ReadError,
                           QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') + why);
}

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
    namespace H = RafTags::Header;
    const unsigned long long saved = Position();
    const auto field = [this](const CameraTags::Declaration& d) {
        Seek(d.number);
        return ReadLong();
    };
    JpegOffset = field(H::JpegOffset);
    JpegLength = field(H::JpegLength);
    DirectoryOffset = field(H::DirectoryOffset);
    DirectoryLength = field(H::DirectoryLength);
    RawOffset = field(H::CFAOffset);
    RawBlock = RawOffset;
    RawBlockLength = field(H::CFALength);
    if (JpegOffset > H::kSecondFrom) {
        DirectoryOffset2 = field(H::DirectoryOffset2);
        RawOffset2 = field(H::CFAOffset2);
    }
    if (Seek(JpegOffset)) {
        const QByteArray head = Read(32);
        if (head.contains("MM"))
            RawByteOrder = kMM;
    }
    Seek(saved);
    return true;
}

unsigned RafFileStruct::JpegBytes()
{
    if (JpegLength != 0)
        return JpegLength;
    const std::uint64_t size = Size();
    if (JpegOffset >= size)
        return 0;
    std::uint64_t end = size;
    for (unsigned next : {DirectoryOffset, RawOffset, DirectoryOffset2, RawOffset2})
        if (next > JpegOffset && next < end)
            end = next;
    return unsigned(std::min<std::uint64_t>(end - JpegOffset, 0xFFFFFFFFu));
}

void RafFileStruct::readRawBlock(PContainerNode root, unsigned offset)
{
    // A raw block that begins at or past the end of the file is named by
    // the header's field and its value (a wild offset, or a file cut before
    // its sensor data); one cut inside its first bytes is a file that ends.
    checkHeaderOffset(offset == RawOffset ? RafTags::Header::CFAOffset : RafTags::Header::CFAOffset2, offset);
    if (std::uint64_t(offset) + 8 > Size())
        throw FileFormatError::readError(); // the raw block past the end of the file
    Seek(offset);
    const unsigned short mark = ReadWord();
    if (mark != kII && mark != kMM)
        return;
    OrderScope order(*this, mark);
    RawByteOrder = kII;
    ReadWord();
    PContainerNode blocks = root.TakeContainer("TMP").TakeContainer("RawBlock");
    const unsigned first = ReadLong();
    // The FujiIFD pointer at the block's header or back at the directory
    // that holds it leads to no sizes, depth or samples: refused by name
    // (its sizes would be the header's or the directory's bytes).
    if (std::uint64_t(offset) + first + 2 <= Size() && Seek(std::uint64_t(offset) + first)) {
        const unsigned n = ReadWord();
        const std::uint64_t end = std::uint64_t(first) + 2 + 12ull * n + 4;
        for (unsigned i = 0; i < n && std::uint64_t(offset) + first + 2 + 12ull * (i + 1) <= Size(); ++i) {
            const unsigned tag = ReadWord(), type = ReadWord(), count = ReadLong(), value = ReadLong();
            if (tag != RafTags::RawIfd0::FujiIFD.number || (type != 4 && type != 13))
                continue;
            const char* name = RafTags::RawIfd0::FujiIFD.name;
            // (A 32-bit pointer is followed whatever its count: one of
            // another count is no pointer.)
            if (count != 1)
                throw FileFormatError(ErrorKind::ReadError, CameraTags::RefusalText(name, CountUnfit(count, 1)));
            if (std::uint64_t(offset) + value > 0xFFFFFFFFu)
                throw damagedWith(QCoreApplication::translate("FileFormat",
                                                              "The tag %1 points at %2, past the end of the file of %3 "
                                                              "bytes.")
                                      .arg(QLatin1String(name))
                                      .arg(std::uint64_t(offset) + value)
                                      .arg(Size()));
            if (value < 8)
                throw damagedWith(QCoreApplication::translate("FileFormat", "The tag %1 points at %2, inside the file's header.")
                                      .arg(QLatin1String(name))
                                      .arg(value));
            if (value >= first && value < end)
                throw FileFormatError(ErrorKind::ReadError,
                                      CameraTags::RefusalText(name, PointerUnusable(QCoreApplication::translate(
                                                                        "FileFormat", "at %1, inside its own directory")
                                                                                        .arg(value))));
        }
    }
    // Each block's offsets count from its own start: the guard against
    // directory loops starts afresh for it, so that a second block laid
    // out like the first is read too.
    readOffsets.clear();
    ReadIFD(root, blocks, first, "IFD", offset);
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
    // The raw block's own frame (its ImageWidth and ImageHeight), where
    // the block states it.
    long long blockW = -1, blockH = -1;

    namespace H = RafTags::Header;
    namespace D = RafTags::Directory;
    namespace R0 = RafTags::RawIfd0;
    namespace F = RafTags::FujiIfd;
    namespace I0 = RafTags::Ifd0;
    namespace E = RafTags::Exif;

    // 1. The header's offsets, then the raw blocks' TIFF structures.
    checkHeaderOffset(H::JpegOffset, JpegOffset);
    checkHeaderOffset(H::DirectoryOffset, DirectoryOffset);
    // (0: no second directory; one elsewhere marks the two-word rows of a
    // row-pair file.)
    if (DirectoryOffset2 != 0)
        checkHeaderOffset(H::DirectoryOffset2, DirectoryOffset2);
    readRawBlock(root, RawOffset);
    if (RawOffset2 != 0)
        readRawBlock(root, RawOffset2);

    // 2. The embedded JPEG's metadata (within its JpegLength bytes).
    {
        EmbeddedJpeg jpeg(device, JpegOffset, JpegBytes());
        bool header = false;
        try {
            header = jpeg.seeked && jpeg.reader.readHeader(true, true) == JPEG_HEADER_OK;
        } catch (const FileFormatError&) {
            header = false; // (libjpeg's refusal of what is no JPEG)
        }
        if (!header)
            throw damagedWith(QCoreApplication::translate("FileFormat",
                                                          "The header fields %1 and %2 give %3 bytes at %4, where no "
                                                          "JPEG picture begins.")
                                  .arg(QLatin1String(H::JpegOffset.name), QLatin1String(H::JpegLength.name))
                                  .arg(JpegLength)
                                  .arg(JpegOffset));
        if (!jpeg.reader.readMetaData(root))
            throw damagedWith(QCoreApplication::translate("FileFormat",
                                                          "The embedded JPEG of %1 bytes at %2 (the header fields %3 "
                                                          "and %4) holds no metadata.")
                                  .arg(JpegLength)
                                  .arg(JpegOffset)
                                  .arg(QLatin1String(H::JpegLength.name), QLatin1String(H::JpegOffset.name)));
    }

    // 3. The Fuji directory.
    ReadMakerNote(root, DirectoryOffset, 0);

    // 4. Camera and raw-block entries.
    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    if (!ifd0.IsEmpty()) {
        const CameraTags::DeclaredTags t0(ifd0, this);
        if (t0.has(I0::Orientation))
            Orientation = static_cast<unsigned short>(t0.u(I0::Orientation));
        if (t0.has(I0::Make))
            Make = t0.text(I0::Make);
        if (t0.has(I0::Model)) {
            Model = t0.text(I0::Model);
            ModelId = ModelKey(Model);
            Rotated = ModelId == RotatedModel;
        }
        if (t0.has(I0::ResolutionUnit))
            ResolutionUnit = t0.u(I0::ResolutionUnit);
        if (t0.has(I0::XResolution))
            XResolution = t0.d(I0::XResolution);
        if (t0.has(I0::YResolution))
            YResolution = t0.d(I0::YResolution);
        // (The model chooses the layout and colour tables.)
        TagsFileStruct::RefuseNoValues(ifd0, {I0::Model.name});
    }
    // The raw block's: the Fuji directory holds the sizes, depth, black
    // level and white balance.
    const PContainerNode raw0 = root.FindContainer("/TMP/RawBlock/IFD0");
    if (!raw0.IsEmpty()) {
        const unsigned block = RawOffset, block2 = RawOffset2;
        const CameraTags::DeclaredTags tr(raw0, this);
        TagsFileStruct::RefuseNoValues(raw0, {R0::FujiIFD.name});
        // (The pointer is followed, not kept, when it is a 32-bit value;
        // kept, it is of another type or count, and judged. A raw block of
        // the TIFF form holds its samples where its FujiIFD says.)
        tr.has(R0::FujiIFD);
        const PContainerNode fuji = raw0.GetSubContainer(QByteArray("SubIFD0"));
        if (fuji.IsEmpty())
            throw tr.missing(R0::FujiIFD);
        // Values out of line whose offset from the block's start wraps past
        // 2^32 lie past the end of any file (not in the bytes before the
        // block).
        for (const auto& dir : {std::make_pair(fuji, block),
                                std::make_pair(raw0.GetSubContainer(QByteArray("SubIFD1")), block2)})
            for (const CameraTags::Declaration* d : F::kAll) {
                PContainerNode c = dir.first;
                const QByteArray name = CameraTags::EntryName(c, *d);
                if (c.IsEmpty() || !c.HasDataNode(name))
                    continue;
                const QVariant at = c.GetDataNode(name).GetAttribute("ValuesAt");
                if (at.isValid() && std::uint64_t(at.toUInt()) + dir.second > 0xFFFFFFFFu) {
                    c.RemoveDataNode(name);
                    MarkPastEnd(c, name);
                }
            }
        // The raw blocks' tags stored with no values are refused.
        CameraTags::RefuseNoValues(fuji, {&F::ImageWidth, &F::ImageHeight, &F::BitsPerSample, &F::Packed,
                                          &F::ImageOffset, &F::WhiteBalance, &F::BlackLevel});
        CameraTags::RefuseNoValues(raw0.GetSubContainer(QByteArray("SubIFD1")), {&F::ImageOffset});
        if (!fuji.IsEmpty()) {
            const CameraTags::DeclaredTags tf(fuji, this);
            if (tf.has(F::ImageWidth))
                CameraSensor::Width = unsigned(blockW = tf.u(F::ImageWidth));
            if (tf.has(F::ImageHeight))
                CameraSensor::Height = unsigned(blockH = tf.u(F::ImageHeight));
            DepthGiven = tf.has(F::BitsPerSample);
            PackingGiven = tf.has(F::Packed);
            if (tf.has(F::BitsPerSample))
                BitsPerSample = tf.u(F::BitsPerSample);
            if (tf.has(F::Packed)) {
                Packed = true;
                PackedOrder = tf.u(F::Packed) != 0;
            }
            // (From the block's start, modulo 2^32 as every offset.)
            if (tf.has(F::ImageOffset))
                RawOffset = unsigned(block + tf.u(F::ImageOffset));
            if (tf.has(F::WhiteBalance)) {
                const double a = tf.d(F::WhiteBalance, 0), b = tf.d(F::WhiteBalance, 1), c = tf.d(F::WhiteBalance, 2);
                if (a > 0 && b > 0 && c > 0) {
                    WhiteBalance[0] = float(b / a);
                    WhiteBalance[2] = float(c / a);
                } else
                    NoteUnusableInput(QLatin1String(F::WhiteBalance.name),
                                      ValueUnusable(QCoreApplication::translate("FileFormat", "a level of 0")));
            }
            if (tf.has(F::BlackLevel)) {
                BlackLevel.resize(std::size_t(tf.count(F::BlackLevel)));
                storedBlacks.resize(BlackLevel.size());
                for (std::size_t i = 0; i < BlackLevel.size(); ++i) {
                    storedBlacks[i] = tf.u(F::BlackLevel, int(i));
                    BlackLevel[i] = static_cast<unsigned short>(std::min<std::uint64_t>(storedBlacks[i], 65535));
                }
            }
        }
        const PContainerNode fuji2 = raw0.GetSubContainer(QByteArray("SubIFD1"));
        if (!fuji2.IsEmpty()) {
            const CameraTags::DeclaredTags tf2(fuji2, this);
            if (tf2.has(F::ImageOffset))
                RawOffset2 = unsigned(block2 + tf2.u(F::ImageOffset));
        }
    }

    // 5. Shot parameters.
    const PContainerNode exif = root.GetSubContainer(QByteArray("EXIF"));
    if (!exif.IsEmpty()) {
        const CameraTags::DeclaredTags te(exif, this);
        if (te.has(E::ExposureTime))
            ExposureTime = float(te.d(E::ExposureTime));
        if (te.has(E::FNumber))
            FNumber = float(te.d(E::FNumber));
        if (te.has(E::FocalLength))
            FocalLength = float(te.d(E::FocalLength));
        if (te.has(E::ISOSpeedRatings))
            ISO = te.u(E::ISOSpeedRatings);
        if (te.has(E::MaxApertureValue))
            ApertureValue = float(te.d(E::MaxApertureValue));
        if (te.has(E::ApertureValue))
            ApertureValue = float(te.d(E::ApertureValue));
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
    TagsFileStruct::RefuseNoValues(note, {D::FujiLayout.name, D::CFAPattern.name, D::RawImageFullSize.name,
                                          D::RawImageSize.name, D::RawImageSize2.name, D::WB_GRGBLevels.name});
    if (!note.IsEmpty()) {
        const CameraTags::DeclaredTags td(note, this);
        if (td.has(D::FujiLayout)) {
            const unsigned b0 = unsigned(static_cast<unsigned char>(td.bytes(D::FujiLayout).at(0)));
            Diagonal = (b0 & 0x08) == 0;
            Pattern6x6 = (b0 & 0x0C) == 0x0C;
            if (Diagonal) {
                RowPairs = (b0 & 0x80) != 0;
                if (!RowPairs)
                    CFALayout = 2;
                patternWord = 0x46644664u;
            }
        }
        if (td.has(D::CFAPattern)) {
            const QByteArray p = td.bytes(D::CFAPattern);
            const int n = p.size();
            // (A colour beyond 3, the second green, is no site's: a
            // FujiLayout record renamed into this one makes such.)
            for (int i = 0; i < n; ++i)
                if (static_cast<unsigned char>(p[i]) > 3)
                    throw FileFormatError(
                        ErrorKind::ReadError,
                        CameraTags::RefusalText(D::CFAPattern.name,
                                                QCoreApplication::translate("FileFormat",
                                                                            "its value %1 is the colour %2, not one "
                                                                            "of 0 to 3 (red, green, blue, green)")
                                                    .arg(i + 1)
                                                    .arg(static_cast<unsigned char>(p[i]))));
            // (Nor is a pattern without red, green or blue a sensor's: its
            // picture would lack that colour; the renamed layout record of
            // a diagonal file, four zeros, is all red.)
            bool seen[3] = {false, false, false};
            for (int i = 0; i < n; ++i)
                seen[CfaRgb(static_cast<unsigned char>(p[i]))] = true;
            if (n > 0 && !(seen[0] && seen[1] && seen[2]))
                throw FileFormatError(
                    ErrorKind::ReadError,
                    CameraTags::RefusalText(D::CFAPattern.name,
                                            QCoreApplication::translate("FileFormat",
                                                                        "its colours do not hold red, green and "
                                                                        "blue each at least once")));
            // Thirty-six colours are the six-by-six layout, also where
            // no FujiLayout record says so (dcraw and LibRaw take the
            // record of 36 colours for that layout by itself).
            if (n == 36 && !td.has(D::FujiLayout))
                Pattern6x6 = true;
            const int size = std::max(16, n);
            CFAPattern = QByteArray(size, '\0');
            for (int block = 0; block < size / n; ++block)
                for (int i = 0; i < n; ++i)
                    CFAPattern[block * n + i] = char(CfaRgb(static_cast<unsigned char>(p[n - 1 - i])));
        }
        if (td.has(D::RawImageFullSize)) {
            const long long h = td.u(D::RawImageFullSize, 0), w = td.u(D::RawImageFullSize, 1);
            // The frame read is the raw block's samples: a frame of more
            // rows or columns than the block's own is not this file's (the
            // turned model's and row pairs' are not judged).
            if (!Rotated && !RowPairs && blockW >= 0 && blockH >= 0 && (w > blockW || h > blockH))
                throw damagedWith(QCoreApplication::translate("FileFormat",
                                                              "The tag %1 holds %2, which does not lie inside the "
                                                              "image of %3 x %4.")
                                      .arg(QLatin1String(D::RawImageFullSize.name),
                                           QStringLiteral("%1 x %2").arg(w).arg(h))
                                      .arg(blockW)
                                      .arg(blockH));
            CameraSensor::Height = unsigned(h);
            CameraSensor::Width = unsigned(w);
        }
        const auto half = [](long long raw, long long image) -> unsigned {
            return raw - image > 0 ? unsigned((raw - image) / 2) : 0u;
        };
        const long long rawW = RawWidth(), rawH = RawHeight();
        // An image area of more rows or columns than the raw image, or of
        // fewer than 2, is not this raw image's (the record as stored: rows,
        // columns; the turned model's and row pairs' are not judged).
        const auto refuseArea = [&](const CameraTags::Declaration& d, long long w, long long h, const QString& value) {
            if (!Rotated && !RowPairs && (w > rawW || h > rawH || ((w < 2 || h < 2) && rawW >= 2 && rawH >= 2)))
                throw damagedWith(QCoreApplication::translate("FileFormat",
                                                              "The tag %1 holds %2, which does not lie inside the "
                                                              "image of %3 x %4.")
                                      .arg(QLatin1String(d.name), value)
                                      .arg(rawW)
                                      .arg(rawH));
        };
        if (td.has(D::RawImageSize)) {
            const long long a = td.u(D::RawImageSize, 0), b = td.u(D::RawImageSize, 1);
            long long h = a, w = b;
            if (Rotated) {
                h = b / 2;
                w = 2 * a;
                BitsPerSample = 12;
            } else if (RowPairs) {
                h = 2 * a;
                w = b / 2;
            }
            refuseArea(D::RawImageSize, b, a, QStringLiteral("%1 x %2").arg(b).arg(a));
            TopMargin = BottomMargin = half(rawH, h);
            LeftMargin = RightMargin = half(rawW, w);
        } else if (td.has(D::RawImageSize2)) {
            const long long a = td.u(D::RawImageSize2, 0), b = td.u(D::RawImageSize2, 1),
                            c = td.u(D::RawImageSize2, 2);
            long long w, h;
            bool rightOnly;
            if (a <= 10000) {
                w = a;
                h = b;
                rightOnly = Pattern6x6;
            } else {
                w = b;
                h = c;
                rightOnly = true;
            }
            refuseArea(D::RawImageSize2, w, h, QStringLiteral("%1 x %2").arg(w).arg(h));
            TopMargin = BottomMargin = half(rawH, h);
            if (rightOnly)
                RightMargin = rawW - w > 0 ? unsigned(rawW - w) : 0u;
            else
                LeftMargin = RightMargin = half(rawW, w);
        }
        if (td.has(D::WB_GRGBLevels)) {
            const double g1 = td.u(D::WB_GRGBLevels, 0), r = td.u(D::WB_GRGBLevels, 1),
                         g2 = td.u(D::WB_GRGBLevels, 2), b = td.u(D::WB_GRGBLevels, 3);
            // Factors of 0 would make the as-shot neutral infinite: not
            // used, and said.
            if (g1 > 0 && g2 > 0 && r > 0 && b > 0) {
                WhiteBalance[0] = float(r / g1);
                WhiteBalance[2] = float(b / g2);
            } else
                NoteUnusableInput(QLatin1String(D::WB_GRGBLevels.name),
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
    // (Named by their tag: levels read otherwise than stored, a count
    // that takes other bytes, say, are met here.)
    for (std::uint64_t b : storedBlacks)
        if (b >= WhiteLevel && WhiteLevel > 0)
            throw damagedWith(
                QCoreApplication::translate("FileFormat", "The white level %1 is not above the black level %2 (tag %3).")
                    .arg(WhiteLevel)
                    .arg(qulonglong(b))
                    .arg(QLatin1String(RafTags::FujiIfd::BlackLevel.name)));
    RefuseLevels(WhiteLevel, storedBlacks);
    applyModelCorrections(patternWord);
    if (CFAPattern.isEmpty())
        CFAPattern = patternFromWord(patternWord);
    // (A six-by-six sensor needs its 36-entry pattern, no more, no less.)
    if (Pattern6x6 && CFAPattern.size() != 36) {
        const PContainerNode note = root.FindContainer("/TMP/MakerNote");
        const CameraTags::DeclaredTags td(note, nullptr);
        if (td.has(D::CFAPattern))
            throw FileFormatError(ErrorKind::ReadError,
                                  CameraTags::RefusalText(D::CFAPattern.name, CountUnfit(td.count(D::CFAPattern), 36)));
        throw td.missing(D::CFAPattern);
    }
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
        std::vector<std::pair<unsigned, QByteArray>> takenRecords;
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
                throw damagedWith(QCoreApplication::translate("FileFormat",
                                                              "The record %1 runs past the end of its directory of %2 "
                                                              "bytes (the header field %3).")
                                      .arg(QString::fromLatin1(node.GetName()))
                                      .arg(DirectoryLength)
                                      .arg(QLatin1String(RafTags::Header::DirectoryLength.name)));
            // A record the reader takes, given a second time with other
            // bytes, says two things of one value (a renamed record can
            // make one): which is the file's is not known.
            const unsigned id = node.GetAttribute("Id").toUInt();
            const bool taken = std::any_of(std::begin(RafTags::Directory::kAll), std::end(RafTags::Directory::kAll),
                                           [id](const CameraTags::Declaration* d) { return d->number == id; });
            if (taken) {
                const unsigned long long after = Position();
                Seek(start + 4);
                const QByteArray bytes = Read(node.GetAttribute("Length").toUInt());
                Seek(after);
                const auto seen = std::find_if(takenRecords.begin(), takenRecords.end(),
                                               [id](const std::pair<unsigned, QByteArray>& r) { return r.first == id; });
                if (seen != takenRecords.end() && seen->second != bytes)
                    throw damagedWith(QCoreApplication::translate("FileFormat",
                                                                  "The record %1 is in the Fuji directory twice, "
                                                                  "with other values.")
                                          .arg(QString::fromLatin1(node.GetName())));
                if (seen == takenRecords.end())
                    takenRecords.push_back({id, bytes});
            }
            note.AddNode(node);
        }
    }
    Seek(saved);
}

bool RafFileStruct::GetTag(PDataNode node)
{
    namespace D = RafTags::Directory;
    const unsigned tag = ReadWord();
    const unsigned size = ReadWord();
    node.SetAttribute("Id", int(tag));
    // (A record's bytes are its values, UNDEFINED, the size its count.)
    node.SetAttribute("Type", 7);
    node.SetAttribute("Length", int(size));
    if (Position() + size > Size()) {
        node.SetAttribute(kPastEnd, true);
        return false;
    }
    const QByteArray bytes = Read(size);
    if (bytes.size() != int(size))
        throw FileFormatError(ErrorKind::BadTag, QCoreApplication::translate("FileFormat", "Bad tag!"));
    const auto byte = [&bytes](int i) { return unsigned(static_cast<unsigned char>(bytes[i])); };
    // The sizes and levels: big-endian words; the second size record:
    // little-endian 32-bit words; the rest as stored. (The next record
    // starts `size` bytes after this one's size field.)
    if (tag == D::RawImageFullSize.number || tag == D::RawImageSize.number || tag == D::WB_GRGBLevels.number ||
        tag == kColorTemperature) {
        for (int i = 0; i < 4 && 2 * i + 1 < bytes.size(); ++i)
            node.AddValue(int(byte(2 * i) << 8 | byte(2 * i + 1)));
    } else if (tag == D::RawImageSize2.number) {
        for (int i = 0; i < 4 && 4 * i + 3 < bytes.size(); ++i)
            node.AddValue(byte(4 * i) | byte(4 * i + 1) << 8 | byte(4 * i + 2) << 16 | byte(4 * i + 3) << 24);
    } else if (tag == D::FujiLayout.number || tag == D::CFAPattern.number)
        node.AddValue(bytes);
    return true;
}

void RafFileStruct::SetMakerNoteDescription(PDataNode node)
{
    const int id = node.GetAttribute("Id").toInt();
    for (const CameraTags::Declaration* d : RafTags::Directory::kAll)
        if (d->number == id) {
            node.SetName(QByteArray(d->name));
            return;
        }
    // (Records the reader does not take, named for the metadata.)
    const char* name = id == kColorTemperature ? "ColorTemperature" : id == kExrMode ? "EXRMode" : nullptr;
    node.SetName(name ? QByteArray(name) : "Unknown (" + QByteArray::number(id) + ")");
}

bool RafFileStruct::PointsToDirectory(unsigned int id) const
{
    return id == RafTags::RawIfd0::FujiIFD.number;
}

void RafFileStruct::checkHeaderOffset(const CameraTags::Declaration& field, unsigned value)
{
    namespace H = RafTags::Header;
    // (The fields read: up to the first raw block's offset, or the second
    // set when the JPEG begins after it.)
    const unsigned fields = JpegOffset > H::kSecondFrom ? H::kSecondEnd : H::kFirstEnd;
    if (value < fields)
        throw damagedWith(QCoreApplication::translate("FileFormat", "The tag %1 points at %2, inside the file's header.")
                              .arg(QLatin1String(field.name))
                              .arg(value));
    if (value >= Size())
        throw damagedWith(QCoreApplication::translate("FileFormat", "The header field %1 points at %2, past "
                                                                    "the end of the file of %3 bytes.")
                              .arg(QLatin1String(field.name))
                              .arg(value)
                              .arg(Size()));
}

void RafFileStruct::SetDescription(PDataNode node)
{
    const int id = node.GetAttribute("Id").toInt();
    if (id == RafTags::RawIfd0::FujiIFD.number) {
        node.SetName(QByteArray(RafTags::RawIfd0::FujiIFD.name));
        return;
    }
    for (const CameraTags::Declaration* d : RafTags::FujiIfd::kAll)
        if (d->number == id) {
            node.SetName(QByteArray(d->name));
            return;
        }
    // (The samples' length, which the reader does not take.)
    if (id == 0xF008)
        node.SetName(QByteArrayLiteral("ImageLength"));
    else
        TagsFileStruct::SetDescription(node);
}

std::list<Detail::SizeT<int>> RafFileStruct::GetSizesOfImages(PContainerNode root)
{
    EmbeddedJpeg jpeg(device, JpegOffset, JpegBytes());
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
    EmbeddedJpeg jpeg(device, JpegOffset, JpegBytes());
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
