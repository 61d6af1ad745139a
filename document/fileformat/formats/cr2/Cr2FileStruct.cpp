#include "document/fileformat/formats/cr2/Cr2FileStruct.h"

#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/camera/RawRows.h"
#include "document/fileformat/formats/canon/CanonTables.h"
#include "document/fileformat/formats/jpeg/JpegFileStruct.h"
#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>
#include <cstdint>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

bool present(const PDataNode& node) { return node.ValueCount() > 0 || !node.Attributes().isEmpty(); }

// The raw directory's StripOffsets inside the file at bytes that do not
// begin a JPEG stream: refused quoting it.
FileFormatError noStreamAt(std::uint64_t offset) { return CameraRaw::NoStreamAt("StripOffsets", offset); }

// Restores the stream's byte order when the header parser returns.
struct OrderScope {
    OrderScope(unsigned short& order, unsigned short temporary) : ref(order), saved(order) { ref = temporary; }
    ~OrderScope() { ref = saved; }
    unsigned short& ref;
    unsigned short saved;
};

} // namespace

Cr2FileStruct::Cr2FileStruct(QIODevice* device) : TiffFileStruct(device)
{
    const unsigned short order = ReadFormat();
    if (order != 0x4949 && order != 0x4D4D)
        throw FileFormatError(ErrorKind::BadFileFormat,
                              QCoreApplication::translate("FileFormat", "Can not create Cr2FileStruct!"));
    Seek(0);
    Orientation = 1;
}

Cr2FileStruct::~Cr2FileStruct() = default;

QList<float> Cr2FileStruct::GetLensType(unsigned int lensId) { return CanonLensType(lensId); }

bool Cr2FileStruct::StreamStartsAt(std::uint64_t offset)
{
    // (A stream cut in its first two bytes is a file that ends early.)
    if (offset + 2 > Size())
        return true;
    unsigned char soi[2];
    unsigned long long at = offset;
    return ReadBuffer(soi, 2, at) == 2 && soi[0] == 0xFF && soi[1] == 0xD8;
}

FileFormatError Cr2FileStruct::shortRow()
{
    const std::uint64_t size = Size();
    if (m_codec && m_codec->EndedEarly() && RawDataBytes > 0 && RawDataOffset < size &&
        RawDataBytes <= size - RawDataOffset)
        return FileFormatError(ErrorKind::ReadError,
                               QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') +
                                   QCoreApplication::translate("FileFormat",
                                                               "The image data is corrupt: the stream ends before "
                                                               "its last row, inside the %1 bytes of its strip.")
                                       .arg(RawDataBytes));
    return CameraRaw::RowError(m_codec.get());
}

bool Cr2FileStruct::ReadHeader()
{
    OrderScope order(byteOrder, 0x4D4D);
    if (ReadWord() != 0xFFD8)
        return false;
    for (int segment = 0; segment < 256; ++segment) {
        const unsigned marker = ReadWord();
        if ((marker >> 8) != 0xFF)
            return false;
        const unsigned length = ReadWord();
        if (length < 2)
            return false;
        const unsigned n = length - 2;
        const unsigned long long pos = Position(), size = Size();
        if (pos > size || n > size - pos)
            return false;
        switch (marker) {
        case 0xFFDA: {
            const QByteArray p = Read(n);
            if (p.size() < 1)
                return false;
            const unsigned ns = static_cast<unsigned char>(p[0]);
            if (ns < 1 || ns > 4 || unsigned(p.size()) < 2 * ns + 4)
                return false;
            JpegPredictor = static_cast<unsigned char>(p[int(2 * ns + 1)]);
            JpegPrecision -= static_cast<unsigned char>(p[int(2 * ns + 3)]) & 15;
            ScanDataOffset = Position();
            return true;
        }
        case 0xFFC4: {
            const QByteArray p = Read(n);
            HuffmanTables.assign(p.constData(), p.constData() + p.size());
            break;
        }
        case 0xFFC3: {
            if (n < 8)
                return false;
            JpegPrecision = GetChar();
            JpegHeight = ReadWord();
            JpegWidth = ReadWord();
            if (JpegPrecision == 15)
                JpegWidth >>= 1;
            JpegComponents = GetChar();
            GetChar(); // the first component's id
            const unsigned sampling = GetChar();
            JpegExtraLuma = ((sampling >> 4) * (sampling & 15) + 3) & 3;
            JpegComponents += JpegExtraLuma;
            if (!Skip((long long)n - 8))
                return false;
            break;
        }
        default:
            if (!Skip((long long)n))
                return false;
            break;
        }
    }
    return false;
}

void Cr2FileStruct::SetMakerNoteDescription(PDataNode entry)
{
    entry.SetName(CanonMakerNoteTagName(entry.GetAttribute("Id").toUInt()));
}

void Cr2FileStruct::ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int)
{
    const unsigned long long remembered = Position();
    try {
        // A maker note that starts past the end is not there: its entry
        // count is never read from wherever the stream was.
        if (!Seek(offset))
            throw FileFormatError::seekError();
        const unsigned n = ReadWord();
        if (n != 0) {
            // The entries are read one by one: a table cut short keeps the
            // entries before the cut (the read of the first missing one
            // ends the note).
            PContainerNode makerNote = root.TakeContainer("TMP").TakeContainer("MakerNote");
            PDataNode firmware, cameraInfo;
            bool haveFirmware = false, haveCameraInfo = false;
            unsigned modelId = 0;
            auto value = [](const PDataNode& node, int i) { return node.GetUIntValue(i); };
            auto store = [](PContainerNode c, const char* name, unsigned v) { c.AddNode(PDataNode(name, v)); };
            // The first value as bytes: a block as it is, numbers one
            // element to a word of `wordSize` bytes in the file's order.
            auto bytesOf = [this](const PDataNode& node, int wordSize) {
                if (node.ValueCount() == 1 && node.GetValue(0).type() == QVariant::ByteArray)
                    return node.GetByteArrayValue(0);
                QByteArray b;
                for (int i = 0; i < node.ValueCount(); ++i) {
                    const unsigned v = node.GetUIntValue(i);
                    for (int k = 0; k < wordSize; ++k) {
                        const int shift = isLittleEndian() ? 8 * k : 8 * (wordSize - 1 - k);
                        b.append(char((v >> shift) & 0xFF));
                    }
                }
                return b;
            };
            auto words = [this](const QByteArray& b, int wordSize) {
                std::vector<unsigned> w(std::size_t(b.size() / wordSize));
                const unsigned char* p = reinterpret_cast<const unsigned char*>(b.constData());
                for (std::size_t i = 0; i < w.size(); ++i) {
                    unsigned v = 0;
                    for (int k = 0; k < wordSize; ++k) {
                        const unsigned byte = p[i * std::size_t(wordSize) + std::size_t(k)];
                        v |= isLittleEndian() ? byte << (8 * k) : byte << (8 * (wordSize - 1 - k));
                    }
                    w[i] = v;
                }
                return w;
            };
            if (!EntriesFit(offset, n))
                makerNote.SetAttribute(kCut, true);
            for (unsigned i = 0; i < n; ++i) {
                PDataNode entry;
                GetTiffTag(entry, 0);
                SetMakerNoteDescription(entry);
                if (SetAsidePastEnd(makerNote, entry))
                    continue;
                const unsigned id = entry.GetAttribute("Id").toUInt();
                switch (id) {
                case 0x0001: {
                    PContainerNode settings = makerNote.TakeContainer("CameraSettings");
                    store(settings, "LensType", value(entry, 22));
                    break;
                }
                case 0x0004: {
                    PContainerNode shot = makerNote.TakeContainer("ShotInfo");
                    store(shot, "WhiteBalance", value(entry, 7));
                    store(shot, "AutoRotate", value(entry, 27));
                    break;
                }
                case 0x0007:
                    firmware = entry;
                    haveFirmware = true;
                    makerNote.AddNode(entry);
                    break;
                case 0x000D:
                    cameraInfo = entry;
                    haveCameraInfo = true;
                    break;
                case 0x0010:
                    modelId = value(entry, 0);
                    makerNote.AddNode(entry);
                    break;
                case 0x0029: {
                    const std::vector<unsigned> w = words(bytesOf(entry, 4), 4);
                    PDataNode list("CameraWhiteBalance");
                    list.SetAttribute("Id", 0x29);
                    list.SetAttribute("Type", 4);
                    list.SetAttribute("Length", unsigned(w.size()));
                    for (unsigned v : w)
                        list.AddValue(v);
                    makerNote.AddNode(list);
                    break;
                }
                case 0x00E0: {
                    PContainerNode sensor = makerNote.TakeContainer("SensorInfo");
                    static const char* const names[10] = {
                        "SensorWidth",         "SensorHeight",         "SensorLeftBorder",   "SensorTopBorder",
                        "SensorRightBorder",   "SensorBottomBorder",   "BlackMaskLeftBorder", "BlackMaskTopBorder",
                        "BlackMaskRightBorder", "BlackMaskBottomBorder"};
                    static const int index[10] = {1, 2, 5, 6, 7, 8, 9, 10, 11, 12};
                    for (int k = 0; k < 10; ++k)
                        store(sensor, names[k], value(entry, index[k]));
                    break;
                }
                case 0x4001:
                    if (entry.ValueCount() == 1) {
                        const std::vector<unsigned> w = words(bytesOf(entry, 2), 2);
                        PDataNode list("ColorBalance");
                        list.SetAttribute("Id", 0x4001);
                        list.SetAttribute("Type", 3);
                        list.SetAttribute("Length", unsigned(w.size()));
                        for (unsigned v : w)
                            list.AddValue(v);
                        makerNote.AddNode(list);
                    } else {
                        makerNote.AddNode(entry);
                    }
                    break;
                default:
                    makerNote.AddNode(entry);
                    break;
                }
            }
            if (modelId != 0 && haveCameraInfo) {
                const QByteArray block = bytesOf(cameraInfo, 1);
                PContainerNode info = makerNote.TakeContainer("CameraInfo");
                int at = -1;
                switch (modelId) {
                case 0x80000169: case 0x80000176: case 0x80000190: case 0x80000254: at = 0x30; break;
                case 0x80000213: at = 0x27; break;
                case 0x80000218: case 0x80000252: case 0x80000261: at = 0x31; break;
                case 0x80000270: case 0x80000281: at = 0x35; break;
                case 0x80000287: at = 0x36; break;
                case 0x80000286: case 0x80000288: at = 0x38; break;
                case 0x80000302: at = 0x83; break;
                case 0x80000250:
                    if (haveFirmware) {
                        QByteArray text = bytesOf(firmware, 1);
                        const int zero = text.indexOf('\0');
                        if (zero >= 0)
                            text.truncate(zero);
                        text.replace(".", "");
                        const int space = text.lastIndexOf(' ');
                        if (space >= 0)
                            text = text.mid(space + 1);
                        bool ok = false;
                        const unsigned number = text.toUInt(&ok);
                        at = ok && number > 374 ? 0x31 : 0x35;
                    }
                    break;
                default: break;
                }
                if (at >= 0) {
                    const unsigned byte =
                        block.size() > at ? unsigned(int(static_cast<signed char>(block[at]))) : 0u;
                    store(info, "CameraOrientation", byte);
                }
            }
        }
    } catch (...) {
        // A damaged maker note ends here; what was read stays in the tree.
    }
    Seek(remembered);
}

void Cr2FileStruct::readSensorInfo(PContainerNode makerNote)
{
    const PContainerNode info = makerNote.GetSubContainer("SensorInfo");
    if (info.IsEmpty())
        return;
    const PDataNode width = info.GetDataNode("SensorWidth"), height = info.GetDataNode("SensorHeight");
    if (present(width)) {
        Width = width.GetUIntValue(0);
        const PDataNode border = info.GetDataNode("SensorRightBorder");
        if (present(border)) {
            const long long r = (long long)Width - border.GetUIntValue(0) - 1;
            RightMargin = CanonBorders::Right(ModelId, r < 0 ? 0 : int(std::min<long long>(r, 1 << 30)));
        }
    }
    if (present(height)) {
        Height = height.GetUIntValue(0);
        const PDataNode border = info.GetDataNode("SensorBottomBorder");
        if (present(border)) {
            const long long b = (long long)Height - border.GetUIntValue(0) - 1;
            BottomMargin = CanonBorders::Bottom(ModelId, b < 0 ? 0 : int(std::min<long long>(b, 1 << 30)));
        }
    }
    // Left and top are signed values of the file (16-bit words).
    const PDataNode left = info.GetDataNode("SensorLeftBorder"), top = info.GetDataNode("SensorTopBorder");
    if (present(left))
        LeftMargin = CanonBorders::Left(ModelId, int(short(left.GetUIntValue(0) & 0xFFFF)));
    if (present(top))
        TopMargin = CanonBorders::Top(ModelId, int(short(top.GetUIntValue(0) & 0xFFFF)));
}

void Cr2FileStruct::computeActive()
{
    const long long w = (long long)Width - LeftMargin - RightMargin;
    const long long h = (long long)Height - TopMargin - BottomMargin;
    ActiveWidth = w > 0 && w < (1ll << 30) ? int(w) : 0;
    ActiveHeight = h > 0 && h < (1ll << 30) ? int(h) : 0;
}

void Cr2FileStruct::readWhiteBalance(PContainerNode makerNote)
{
    // A ratio counts only when both terms are positive (a zero would give
    // an infinite or zero neutral).
    auto ratio = [](unsigned a, unsigned b, double& out) {
        if (a != 0 && b != 0)
            out = double(float(a) / float(b));
    };
    const PDataNode balance = makerNote.GetDataNode("ColorBalance");
    if (present(balance)) {
        // Words of 16 bits (SHORT, or the one UNDEFINED block of them read
        // as words): a table of another type, one too short for the as-shot
        // levels, or levels of 0 are not used, and said.
        const unsigned type = balance.GetAttribute("Type").toUInt();
        if (type != 3) {
            NoteUnusableInput(QStringLiteral("ColorBalance"), TypeUnusable(type));
            return;
        }
        const int n = balance.ValueCount();
        if (n < 132 && n != 582 && n != 653) {
            NoteUnusableInput(QStringLiteral("ColorBalance"), CountUnfit(unsigned(n), 132));
            return;
        }
        int k = -1;
        if (n == 582) {
            k = 25;
            // (Reported only: a temperature beyond 16 bits is not taken.)
            if (balance.GetUIntValue(29) <= 65535)
                ColorTempAsShot = static_cast<unsigned short>(balance.GetUIntValue(29));
        } else if (n == 653) {
            k = 34;
        } else if (n == 2560) {
            k = 71;
        } else if (n >= 132) {
            k = 63;
        }
        if (k >= 0 && balance.GetUIntValue(k) != 0 && balance.GetUIntValue(k + 3) != 0) {
            AsShotNeutral[0] = double(float(balance.GetUIntValue(k + 1)) / float(balance.GetUIntValue(k)));
            AsShotNeutral[2] = double(float(balance.GetUIntValue(k + 2)) / float(balance.GetUIntValue(k + 3)));
        } else {
            NoteUnusableInput(QStringLiteral("ColorBalance"),
                              ValueUnusable(QCoreApplication::translate("FileFormat", "a level of 0")));
        }
        return;
    }
    const PDataNode cwb = makerNote.GetDataNode("CameraWhiteBalance");
    if (!present(cwb))
        return;
    int k = 10;
    const PContainerNode shot = makerNote.GetSubContainer("ShotInfo");
    if (!shot.IsEmpty() && present(shot.GetDataNode("WhiteBalance"))) {
        const unsigned w = shot.GetDataNode("WhiteBalance").GetUIntValue(0);
        static const char digits[] = "012347800000005896";
        k = w < 18 ? 2 + 8 * (digits[w] - '0') : 2;
    }
    ratio(cwb.GetUIntValue(k), cwb.GetUIntValue(k + 1), AsShotNeutral[0]);
    ratio(cwb.GetUIntValue(k + 3), cwb.GetUIntValue(k + 2), AsShotNeutral[2]);
}

void Cr2FileStruct::refuseUnreadTags(const PContainerNode& root)
{
    // The tags the development takes, stored with no values or with values
    // past the end of the file, are refused: of the raw image, and the
    // maker note's sensor, model, white balance and orientation. The file
    // its header names as CR2 whose directories up to the raw one's lie past
    // its end is cut short.
    TagsFileStruct::RefuseDirectoriesPastEnd(root.GetSubContainer("TMP"), {"IFD0", "IFD1", "IFD2", "IFD3"});
    TagsFileStruct::RefuseNoValues(root.FindContainer("/TMP/IFD0"), {"Orientation", "Exif IFD Pointer"});
    TagsFileStruct::RefuseNoValues(root.GetSubContainer("EXIF"), {"MakerNote"});
    TagsFileStruct::RefuseNoValues(root.FindContainer("/TMP/MakerNote"),
                                   {"ShotInfo", "CameraInfo", "ModelID", "CameraWhiteBalance", "SensorInfo",
                                    "ColorBalance"});
    TagsFileStruct::RefuseNoValues(root.FindContainer("/TMP/IFD3"),
                                   {"Compression", "StripOffsets", "RawImageSegmentation"});
}

bool Cr2FileStruct::ReadMetaData(PContainerNode root)
{
    if (!TagsFileStruct::ReadMetaData(root))
        return false;
    ColorPlanes = 3;
    MosaicType = 5;
    AsShotNeutral.assign(3, 1.0);
    CFARepeatRows = CFARepeatCols = 2;

    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    refuseUnreadTags(root);
    if (!ifd0.IsEmpty()) {
        if (present(ifd0.GetDataNode("Orientation")))
            Orientation = static_cast<unsigned short>(ifd0.GetDataNode("Orientation").GetUIntValue(0));
        if (present(ifd0.GetDataNode("Make")))
            Make = ifd0.GetDataNode("Make").GetStringValue(0).trimmed();
        if (present(ifd0.GetDataNode("Model")))
            Model = ifd0.GetDataNode("Model").GetStringValue(0).trimmed();
        if (present(ifd0.GetDataNode("ResolutionUnit")))
            resolutionUnit = static_cast<unsigned short>(ifd0.GetDataNode("ResolutionUnit").GetUIntValue(0));
        if (present(ifd0.GetDataNode("XResolution")))
            xResolution = ifd0.GetDataNode("XResolution").GetDoubleValue(0);
        if (present(ifd0.GetDataNode("YResolution")))
            yResolution = ifd0.GetDataNode("YResolution").GetDoubleValue(0);
    }
    const PContainerNode exif = root.GetSubContainer("EXIF");
    if (!exif.IsEmpty()) {
        auto real = [&exif](const char* name, float& field) {
            const PDataNode node = exif.GetDataNode(name);
            if (present(node))
                field = float(node.GetDoubleValue(0));
        };
        real("ExposureTime", ExposureTime);
        real("FNumber", FNumber);
        real("FocalLength", FocalLength);
        if (present(exif.GetDataNode("ISOSpeedRatings")))
            ISO = exif.GetDataNode("ISOSpeedRatings").GetUIntValue(0);
        real("MaxApertureValue", ApertureValue);
        real("ApertureValue", ApertureValue);
    }

    const PContainerNode makerNote = root.FindContainer("/TMP/MakerNote");
    if (makerNote.IsEmpty())
        return false;
    if (present(makerNote.GetDataNode("ModelID")))
        ModelId = makerNote.GetDataNode("ModelID").GetUIntValue(0);
    const PContainerNode cameraInfo = makerNote.GetSubContainer("CameraInfo");
    if (present(cameraInfo.GetDataNode("CameraOrientation"))) {
        const unsigned o = cameraInfo.GetDataNode("CameraOrientation").GetUIntValue(0);
        if (o == 0)
            Orientation = 1;
        else if (o == 1)
            Orientation = 6;
        else if (o == 2)
            Orientation = 8;
    }
    if (!makerNote.GetSubContainer("SensorInfo").IsEmpty()) {
        readSensorInfo(makerNote);
        const PContainerNode info = makerNote.GetSubContainer("SensorInfo");
        auto mask = [&info](const char* name, int& field) {
            const PDataNode node = info.GetDataNode(name);
            if (present(node))
                field = int(short(node.GetUIntValue(0) & 0xFFFF));
        };
        mask("BlackMaskLeftBorder", BlackMaskLeft);
        mask("BlackMaskTopBorder", BlackMaskTop);
        mask("BlackMaskRightBorder", BlackMaskRight);
        mask("BlackMaskBottomBorder", BlackMaskBottom);
        if ((BlackMaskLeft == 0 || BlackMaskTop == 0 || BlackMaskRight == 0 || BlackMaskBottom == 0) &&
            ModelId != 0x80000281) {
            BlackMaskTop = int(std::min<unsigned>(TopMargin, 1u << 30));
            BlackMaskBottom = int(std::max<long long>(0, (long long)Height - BottomMargin));
            BlackMaskLeft = int(std::min<unsigned>(LeftMargin / 2, 1u << 30));
            BlackMaskRight = BlackMaskLeft + 3;
        }
    }
    readWhiteBalance(makerNote);
    const PContainerNode settings = makerNote.GetSubContainer("CameraSettings");
    if (present(settings.GetDataNode("LensType")))
        LensInfo = GetLensType(settings.GetDataNode("LensType").GetUIntValue(0));

    const PContainerNode raw = root.FindContainer("/TMP/IFD3");
    if (raw.IsEmpty())
        return false;
    const PDataNode compression = raw.GetDataNode("Compression");
    const unsigned c = present(compression) ? compression.GetUIntValue(0) : 1u;
    // The sensor data are lossless JPEG (6); another compression (TIFF's
    // default 1 when the tag is absent) is refused quoting it.
    if (c != 6)
        throw FileFormatError(ErrorKind::Unsupported,
                              QCoreApplication::translate("FileFormat", "Unsupported compression: %1").arg(c));
    const PDataNode offsets = raw.GetDataNode("StripOffsets");
    if (present(raw.GetDataNode("StripByteCounts")))
        RawDataBytes = raw.GetDataNode("StripByteCounts").GetUIntValue(0);
    if (c == 6 && present(offsets)) {
        RawDataOffset = offsets.GetUIntValue(0);
        if (RawDataOffset >= Size())
            throw CameraRaw::TagPastEnd("StripOffsets", RawDataOffset, Size());
        if (!StreamStartsAt(RawDataOffset))
            throw noStreamAt(RawDataOffset);
        if (Seek(RawDataOffset) && ReadHeader())
            BitsPerSample = unsigned(std::max(0, JpegPrecision));
    }
    readSlices(raw);

    // Lossless JPEG holds samples of up to 16 bits.
    WhiteLevel = WhiteOfDepth(BitsPerSample, 16);
    Temperature1 = 2850.0;
    Temperature2 = 6500.0;
    AnalogBalance.MakeUnit(int(ColorPlanes), int(ColorPlanes));
    if (BitsPerSample == 15) {
        for (unsigned i = 0; i < ColorPlanes; ++i)
            if (AsShotNeutral[i] > 0.0)
                AnalogBalance(int(i), int(i)) = 1.0 / AsShotNeutral[i];
        AsShotNeutral[0] = AsShotNeutral[2] = 1.0;
        BottomMargin = 0;
        MosaicType = 0;
    }

    CFAPattern = CanonBorders::PatternCodes(CanonBorders::PatternWord(ModelId));
    MovingMosaic();
    computeActive();
    fitSmallRaw();
    return true;
}

void Cr2FileStruct::readSlices(PContainerNode raw)
{
    SliceWidths.assign(1, Width);
    const PDataNode slices = raw.GetDataNode("RawImageSegmentation");
    if (present(slices) && slices.GetUIntValue(0) != 0) {
        const unsigned n = slices.GetUIntValue(0);
        SliceWidths.clear();
        // More slices than a sensor row has samples cannot fit; the layout
        // check refuses them before anything is allocated for them.
        if (n <= 4096) {
            SliceWidths.assign(n, slices.GetUIntValue(1));
            SliceWidths.push_back(slices.GetUIntValue(2));
        }
    }
}

void Cr2FileStruct::fitSmallRaw()
{
    if (BitsPerSample != 15 || JpegComponents < 4 || JpegComponents > 6)
        return;
    // The small raw is smaller than the sensor the maker note describes:
    // the picture is what its units give, no blank columns or rows beyond
    // them.
    long long width = 0;
    for (std::size_t i = 0; i < SliceWidths.size(); ++i)
        width += 2ll * SliceWidths[i] / JpegComponents - (i == 0 ? (long long)LeftMargin : 0);
    const long long rows = ((long long)JpegHeight - TopMargin) * (JpegComponents / 2 - 1);
    ActiveWidth = int(std::max(0ll, std::min<long long>(ActiveWidth, width)));
    ActiveHeight = int(std::max(0ll, std::min<long long>(ActiveHeight, rows)));
}

bool Cr2FileStruct::GetImageInfo(ImageInfoStruct& info)
{
    PContainerNode root;
    if (!TagsFileStruct::ReadMetaData(root))
        return false;
    refuseUnreadTags(root);
    Orientation = 1;
    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    if (present(ifd0.GetDataNode("Orientation")))
        Orientation = static_cast<unsigned short>(ifd0.GetDataNode("Orientation").GetUIntValue(0));
    const PContainerNode makerNote = root.FindContainer("/TMP/MakerNote");
    if (makerNote.IsEmpty())
        return false;
    const PDataNode o = makerNote.GetSubContainer("CameraInfo").GetDataNode("CameraOrientation");
    if (present(o)) {
        const unsigned v = o.GetUIntValue(0);
        if (v == 0)
            Orientation = 1;
        else if (v == 1)
            Orientation = 6;
        else if (v == 2)
            Orientation = 8;
    }
    if (present(makerNote.GetDataNode("ModelID")))
        ModelId = makerNote.GetDataNode("ModelID").GetUIntValue(0);
    if (!makerNote.GetSubContainer("SensorInfo").IsEmpty()) {
        readSensorInfo(makerNote);
        computeActive();
    }
    const PContainerNode raw = root.FindContainer("/TMP/IFD3");
    if (raw.IsEmpty())
        return false;
    const PDataNode compression = raw.GetDataNode("Compression");
    const unsigned c = present(compression) ? compression.GetUIntValue(0) : 1u;
    // The sensor data are lossless JPEG (6); another compression (TIFF's
    // default 1 when the tag is absent) is refused quoting it.
    if (c != 6)
        throw FileFormatError(ErrorKind::Unsupported,
                              QCoreApplication::translate("FileFormat", "Unsupported compression: %1").arg(c));
    const PDataNode offsets = raw.GetDataNode("StripOffsets");
    if (c == 6 && present(offsets)) {
        RawDataOffset = offsets.GetUIntValue(0);
        if (RawDataOffset >= Size())
            throw CameraRaw::TagPastEnd("StripOffsets", RawDataOffset, Size());
        if (!StreamStartsAt(RawDataOffset))
            throw noStreamAt(RawDataOffset);
        if (Seek(RawDataOffset) && ReadHeader())
            BitsPerSample = unsigned(std::max(0, JpegPrecision));
        checkPrecision();
    }
    readSlices(raw);
    if (BitsPerSample == 15 && ActiveWidth > 0) {
        // as ReadMetaData: no bottom margin, the units' size
        BottomMargin = 0;
        computeActive();
        fitSmallRaw();
    }
    info.width = Orientation > 4 ? ActiveHeight : ActiveWidth;
    info.height = Orientation > 4 ? ActiveWidth : ActiveHeight;
    info.bitsPerSample = int(BitsPerSample);
    info.samplesPerPixel = 1;
    info.colorModel = 2;
    return ActiveWidth != 0 && ActiveHeight != 0 && BitsPerSample != 0;
}

namespace {

// The embedded images a preview may come from: the JPEG previews and
// reduced images, not the raw directory nor the uncompressed strip of IFD2.
bool previewCandidate(const TagsFileStruct::ImageData_t& image)
{
    if (image.path == "/TMP/IFD2" || image.path == "/TMP/IFD3")
        return false;
    if (image.subfileType & 3)
        return true;
    return image.compression == 6 && image.offset != 0 && image.width > 0 && image.height > 0;
}

} // namespace

std::list<Detail::SizeT<int>> Cr2FileStruct::GetSizesOfImages(PContainerNode root)
{
    std::list<Detail::SizeT<int>> sizes;
    for (const ImageData_t& image : GetImageDataList(root))
        if (previewCandidate(image))
            sizes.emplace_back(int(image.width), int(image.height));
    return sizes;
}

bool Cr2FileStruct::LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned minSize,
                                  DataStorage::ProgressData* progress)
{
    const std::list<ImageData_t> list = GetImageDataList(root);
    const ImageData_t* chosen = nullptr;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!previewCandidate(*it))
            continue;
        if (std::max(it->width, it->height) >= minSize) {
            chosen = &*it;
            break;
        }
    }
    if (!chosen)
        return true;
    if (!chosen->path.isEmpty() && chosen->compression != 6)
        return TiffFileStruct::LoadThumbnail(root, plane, 3, minSize, progress);
    if (chosen->compression != 6 || chosen->offset == 0)
        return true;
    // The JPEG stream: to the end of its strip when the directory says
    // where that is, else to the end of the file.
    const unsigned long long size = Size();
    if (chosen->offset >= size)
        return true;
    unsigned long long length = size - chosen->offset;
    const PContainerNode dir = root.FindContainer(chosen->path);
    const PDataNode counts = dir.GetDataNode("StripByteCounts");
    const PDataNode jpegLength = dir.GetDataNode("JPEGInterchangeFormatLength");
    if (present(counts) && counts.GetUIntValue(0) > 0)
        length = std::min<unsigned long long>(length, counts.GetUIntValue(0));
    else if (present(jpegLength) && jpegLength.GetUIntValue(0) > 0)
        length = std::min<unsigned long long>(length, jpegLength.GetUIntValue(0));
    ReaderLimits::current().checkAllocation(length, "CR2 preview");
    if (!Seek(chosen->offset))
        throw FileFormatError::seekError();
    QByteArray jpeg = Read((long long)length);
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::ReadOnly);
    Jpeg::JpegReader reader(&buffer);
    reader.readHeader(true, false);
    ReaderLimits::current().checkPixels(reader.m_cinfo.image_width, reader.m_cinfo.image_height, "CR2 preview");
    reader.readScaledImage(plane, 1, false, Orientation, progress);
    return true;
}

bool Cr2FileStruct::LoadPreview(PContainerNode root, DataStorage::PixelPlane& plane)
{
    // A damaged embedded JPEG costs the preview, not the picture.
    try {
        return LoadThumbnail(root, plane, RawThumbnailSize, nullptr) && plane.width() > 0;
    } catch (const FileFormatError&) {
        plane = DataStorage::PixelPlane();
        return false;
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
