// The CRW file structure: opening, the sensor description, the low-bits
// test and the colour matrices.

#include "document/fileformat/formats/crw/CrwFileStruct.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/canon/CanonTables.h"
#include "document/fileformat/formats/crw/CrwTables.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

FileFormatError cannotCreate()
{
    return FileFormatError(ErrorKind::BadFileFormat,
                           QCoreApplication::translate("FileFormat", "Can not create CrwFileStruct!"));
}

QByteArray patternBytes(std::uint32_t word)
{
    QByteArray p(16, '\0');
    for (int i = 0; i < 16; ++i)
        p[i] = char((word >> (2 * i)) & 3);
    return p;
}

bool present(const PDataNode& node)
{
    return node.ValueCount() > 0 || !node.Attributes().isEmpty();
}

// "Damaged file!" and why, a record's values that cannot be where the
// record says (a record moved onto other bytes of its heap).
FileFormatError recordDamaged(const QString& why)
{
    return FileFormatError(ErrorKind::ReadError,
                           QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') + why);
}

// A white-balance factor num / den, kept only when it is a usable one.
bool factor(float& out, unsigned num, unsigned den)
{
    if (den == 0)
        return false;
    const float f = float(num) / float(den);
    if (!(f > 0.0f) || !std::isfinite(f))
        return false;
    out = f;
    return true;
}

} // namespace

CrwFileStruct::CrwFileStruct(QIODevice* device) : BaseReadWrite(device, 0x4949)
{
    if (!device)
        throw cannotCreate();
    Seek(0);
    const unsigned short word = ReadWord();
    byteOrder = word;
    if (word != 0x4949 && word != 0x4D4D) {
        if (!Crw::FindPowerShotDump(Size()))
            throw cannotCreate();
        Headerless = true;
        byteOrder = 0x4949;
    }
    Seek(0);
    std::fill(std::begin(WhiteBalance), std::end(WhiteBalance), 1.0f);
}

CrwFileStruct::~CrwFileStruct() = default;

bool CrwFileStruct::HasLowbits()
{
    if (!Seek(RawDataOffset))
        throw FileFormatError::seekError();
    // 16384 counted bytes and, after each 0xFF among them, one more.
    const QByteArray bytes = Read(2 * 16384);
    const unsigned char* d = reinterpret_cast<const unsigned char*>(bytes.constData());
    const int n = bytes.size();
    bool result = true;
    int i = 0;
    for (int counted = 0; counted < 16384; ++counted) {
        if (i >= n)
            throw FileFormatError::readError();
        if (d[i++] != 0xFF)
            continue;
        if (i >= n)
            throw FileFormatError::readError();
        if (d[i++] != 0x00)
            return true;
        result = false;
    }
    return result;
}

void CrwFileStruct::readWhiteBalance(const PContainerNode& exif, unsigned index, std::uint32_t& pattern)
{
    const PDataNode ci2 = exif.GetDataNode("ColorInfo2");
    const bool hasCi2 = present(ci2);
    auto v2 = [&](int i) { return ci2.GetUIntValue(i); };
    if (hasCi2) {
        if (v2(0) >= 513) {
            FourColor = true;
            if (Orientation >= 5)
                Orientation = 1;
            pattern = 0x78787878;
            if (v2(60) != 0) {
                factor(WhiteBalance[0], v2(62), v2(60));
                factor(WhiteBalance[2], v2(63), v2(60));
                factor(WhiteBalance[3], v2(61), v2(60));
                MeasureWhiteBalance = false;
            }
        } else if (v2(50) != 0 && v2(53) != 0) {
            factor(WhiteBalance[0], v2(51), v2(50));
            factor(WhiteBalance[2], v2(52), v2(53));
            MeasureWhiteBalance = false;
        }
    }
    const PDataNode ci1 = exif.GetDataNode("ColorInfo1");
    if (present(ci1)) {
        auto v1 = [&](int i) { return ci1.GetUIntValue(i); };
        if (ci1.ValueCount() == 384) {
            factor(WhiteBalance[0], 1024, v1(36));
            factor(WhiteBalance[1], 1024, v1(37));
            factor(WhiteBalance[2], 1024, v1(39));
            factor(WhiteBalance[3], 1024, v1(38));
            MeasureWhiteBalance = false;
        } else if (!hasCi2) {
            const char* table;
            unsigned masks[2] = {0, 0};
            int zero = '0';
            if (v1(0) == 0x0410) {
                masks[0] = 0x0410;
                masks[1] = 0x45F3;
                table = Model.contains(QLatin1String("Pro1")) ? "012346000000000000" : "01345:000000006008";
                zero = '.';
            } else {
                table = "323457000000006000";
            }
            // An index past the table gives no factor.
            if (index < 18) {
                const unsigned s = unsigned(table[index] - zero);
                unsigned w[4];
                for (unsigned c = 0; c < 4; ++c)
                    w[c] = v1(int(4 * s + 40 + c)) ^ masks[c & 1];
                if (w[0] != 0 && w[3] != 0) {
                    factor(WhiteBalance[0], w[1], w[0]);
                    factor(WhiteBalance[2], w[2], w[3]);
                    MeasureWhiteBalance = false;
                }
            }
        }
    }
    const PDataNode table = exif.GetDataNode("WhiteBalanceTable");
    if (present(table)) {
        bool usable = true;
        if (table.ValueCount() > 33) {
            if (index < 10)
                index = unsigned("0134567028"[index] - '0');
            else
                usable = false;
        }
        // The setting's four levels must lie in the table, its greens
        // above 0: a table too short for them or a green of 0 is not used,
        // and said (the white balance is then measured).
        if (usable && std::uint64_t(table.ValueCount()) < 4ull * index + 5) {
            NoteUnusableInput(QStringLiteral("WhiteBalanceTable"),
                              CountUnfit(unsigned(table.ValueCount()), 4ull * index + 5));
        } else if (usable) {
            unsigned w[4];
            for (unsigned c = 0; c < 4; ++c)
                w[c] = table.GetUIntValue(int(4 * index + 1 + c));
            if (w[1] != 0 && w[2] != 0) {
                factor(WhiteBalance[0], w[0], w[1]);
                factor(WhiteBalance[2], w[3], w[2]);
                MeasureWhiteBalance = false;
            } else {
                NoteUnusableInput(QStringLiteral("WhiteBalanceTable"),
                                  ValueUnusable(QCoreApplication::translate("FileFormat", "a level of 0")));
            }
        }
    }
}

bool CrwFileStruct::ReadMetaData(PContainerNode root)
{
    // Whether the root heap's record table ends at its pointer, as a whole
    // file's does (true for the headerless dumps, which have none). A heap
    // that cannot be described otherwise is a file cut short.
    bool tableWhole = true;
    const auto cutOr = [&tableWhole](bool result) {
        if (!tableWhole)
            throw FileFormatError::readError();
        return result;
    };
    ColorPlanes = 3;
    MosaicType = 5;
    CFARepeatRows = 2;
    CFARepeatCols = 2;
    if (Headerless) {
        const Crw::PowerShotDump* dump = Crw::FindPowerShotDump(Size());
        if (!dump)
            return false;
        Make = QStringLiteral("Canon");
        Model = QString::fromLatin1(dump->model);
        Width = dump->rawWidth;
        Height = dump->rawHeight;
        TopMargin = dump->cropTop;
        LeftMargin = dump->cropLeft;
        RightMargin = dump->cropRight;
        if (dump->cropBottom >= 0)
            BottomMargin = unsigned(dump->cropBottom);
        if (dump->red > 0) {
            WhiteBalance[0] = dump->red;
            WhiteBalance[2] = dump->blue;
            MeasureWhiteBalance = false;
        }
        ModelId = ModelKey(Model);
        RawDataOffset = 0;
        // The three SX dumps hold 12-bit samples (their size says so).
        BitsPerSample = dump->bits;
        CFAPattern = patternBytes(0x94949494);
    } else {
        // The walk's budgets count from here (also on a second description).
        m_records = 0;
        m_valueBytes = 0;
        m_heapPath.clear();
        try {
            Seek(0);
            byteOrder = ReadWord();
            const std::uint64_t heap = ReadLong();
            const std::uint64_t size = Size();
            if (heap > size || size - heap > 0xFFFFFFFFull)
                return false;
            // The root heap runs to the end of the file, and its record
            // table, which the camera writes last, is found through its last
            // four bytes: a table that cannot lie in the heap (or no room for
            // one) is a file cut short, which ends before the image is
            // complete.
            if (size - heap < 6 || !Seek(size - 4))
                throw HeapRefusal{FileFormatError::readError()};
            {
                const std::uint64_t table = ReadLong();
                if (table + 2 > size - heap - 4 || !Seek(heap + table))
                    throw HeapRefusal{FileFormatError::readError()};
                const std::uint64_t count = ReadWord();
                if (table + 2 + 10 * count > size - heap - 4)
                    throw HeapRefusal{FileFormatError::readError()};
                // A camera's table ends where its pointer begins; one that
                // ends elsewhere may be a cut file's (its last four bytes
                // taken from inside it): what its walk cannot use is said
                // as a file cut short, not as a structure out of format.
                tableWhole = table + 2 + 10 * count + 4 == size - heap;
            }
            if (!ReadIFD(root, QByteArrayLiteral("TMP"), std::uint32_t(heap), std::uint32_t(size - heap)))
                return cutOr(false);
            std::uint32_t pattern = 0x94949494;
            const PContainerNode tmp = root.GetSubContainer("TMP");
            const PContainerNode props = tmp.GetSubContainer("ImageProps");
            const PContainerNode exif = props.GetSubContainer("EXIF");
            // (A table of another place that leaves out the sensor data or
            // the image properties: what a cut file's last bytes give.)
            if (tmp.IsEmpty() || props.IsEmpty() || !present(tmp.GetDataNode("RawData")))
                cutOr(false);
            if (!tmp.IsEmpty()) {
                const PDataNode raw = tmp.GetDataNode("RawData");
                RawDataOffset = raw.GetAttribute("Offset").toUInt();
                RawDataStart = RawDataOffset;
                if (present(raw))
                    RawDataEnd = std::uint64_t(RawDataOffset) + raw.GetAttribute("Length").toUInt();
            }
            if (!tmp.IsEmpty() && !props.IsEmpty()) {
                const PContainerNode info = props.GetSubContainer("ImageInfo");
                if (present(info.GetDataNode("ImageWidth")))
                    Width = info.GetDataNode("ImageWidth").GetUIntValue(0) + 16;
                if (present(info.GetDataNode("ImageHeight")))
                    Height = info.GetDataNode("ImageHeight").GetUIntValue(0);
                if (present(info.GetDataNode("Rotation"))) {
                    switch (info.GetDataNode("Rotation").GetUIntValue(0)) {
                    case 90: Orientation = 6; break;
                    case 180: Orientation = 3; break;
                    case 270: Orientation = 8; break;
                    default: Orientation = 1; break;
                    }
                }
                const PContainerNode camera = props.GetSubContainer("CameraObject");
                if (present(camera.GetDataNode("Make")))
                    Make = camera.GetDataNode("Make").GetStringValue(0).trimmed();
                if (present(camera.GetDataNode("Model"))) {
                    Model = camera.GetDataNode("Model").GetStringValue(0).trimmed();
                    ModelId = ModelKey(Model);
                }
                const PDataNode iso = camera.GetSubContainer("CameraSpecification").GetDataNode("BaseISO");
                if (present(iso))
                    ISO = iso.GetUIntValue(0);
            }
            if (!tmp.IsEmpty() && !props.IsEmpty() && !exif.IsEmpty()) {
                if (present(exif.GetDataNode("ModelID")))
                    ModelId = exif.GetDataNode("ModelID").GetUIntValue(0);
                if (present(exif.GetDataNode("FocalLength")))
                    FocalLength = float(exif.GetDataNode("FocalLength").GetDoubleValue(0));
                if (present(exif.GetDataNode("ColorTemperature")))
                    ColorTempAsShot = static_cast<unsigned short>(exif.GetDataNode("ColorTemperature").GetUIntValue(0));
                const unsigned index = exif.GetSubContainer("ShotInfo").GetDataNode("WhiteBalance").GetUIntValue(0);
                const PDataNode lens = exif.GetSubContainer("CameraSettings").GetDataNode("LensType");
                if (present(lens))
                    LensInfo = CanonLensType(lens.GetUIntValue(0));
                const PDataNode decoder = exif.GetDataNode("DecoderTable");
                if (present(decoder)) {
                    DecoderTable = decoder.GetUIntValue(0);
                    // The sensor data begin that many bytes into the raw
                    // record: a skip that leaves the record is not one.
                    const std::uint64_t skip = decoder.GetUIntValue(2);
                    const std::uint64_t end = RawDataEnd ? RawDataEnd : Size();
                    if (std::uint64_t(RawDataOffset) + skip >= end)
                        throw HeapRefusal{recordDamaged(
                            QCoreApplication::translate("FileFormat", "The record %1 (0x%2) puts the sensor data %3 "
                                                                      "bytes into a record of %4 bytes.")
                                .arg(QStringLiteral("DecoderTable"))
                                .arg(0x1835, 4, 16, QLatin1Char('0'))
                                .arg(skip)
                                .arg(end - RawDataOffset))};
                    RawDataOffset += std::uint32_t(skip);
                }
                const PContainerNode sensor = exif.GetSubContainer("SensorInfo");
                if (!sensor.IsEmpty()) {
                    // Borders the geometry takes (left, right and top)
                    // that do not lie inside the sensor are not a sensor's.
                    auto word = [&](const char* name) { return sensor.GetDataNode(name).GetUIntValue(0); };
                    const unsigned w = word("SensorWidth"), h = word("SensorHeight");
                    const unsigned l = word("SensorLeftBorder"), t = word("SensorTopBorder");
                    const unsigned r = word("SensorRightBorder");
                    if (!(l <= r && r < w && t < h))
                        throw HeapRefusal{recordDamaged(
                            QCoreApplication::translate("FileFormat", "The record %1 (0x%2) gives the borders %3 to "
                                                                      "%4 across and the top border %5, which do not "
                                                                      "lie inside its sensor of %6 by %7.")
                                .arg(QStringLiteral("SensorInfo"))
                                .arg(0x1031, 4, 16, QLatin1Char('0'))
                                .arg(l)
                                .arg(r)
                                .arg(t)
                                .arg(w)
                                .arg(h))};
                    const Crw::SensorBorders borders = Crw::BordersOf(ModelId);
                    auto value = [&](const char* name, bool& has) {
                        const PDataNode n = sensor.GetDataNode(name);
                        has = present(n);
                        return n.GetIntValue(0);
                    };
                    bool has = false;
                    const int width = value("SensorWidth", has);
                    if (has) {
                        Width = unsigned(width);
                        const int right = value("SensorRightBorder", has);
                        if (has)
                            RightMargin = unsigned(std::max(0, int(Width) - right - borders.right));
                    }
                    const int height = value("SensorHeight", has);
                    if (has)
                        Height = unsigned(height);
                    const int left = value("SensorLeftBorder", has);
                    if (has)
                        LeftMargin = unsigned(std::max(0, left - borders.left));
                    const int top = value("SensorTopBorder", has);
                    if (has)
                        TopMargin = unsigned(std::max(0, top - borders.top));
                    if (borders.bottom >= 0)
                        BottomMargin = unsigned(borders.bottom);
                }
                readWhiteBalance(exif, index, pattern);
            }
            BitsPerSample = HasLowbits() ? 12 : 10;
            if (Model == QLatin1String("Canon PowerShot Pro70")) {
                FourColor = true;
                BitsPerSample = 10;
                CFARepeatRows = 8;
                CFARepeatCols = 2;
                pattern = 0x2D878D27;
            }
            CFAPattern = patternBytes(pattern);
            MovingMosaic();
        } catch (const HeapRefusal& outside) {
            throw outside.error;
        } catch (...) {
            return cutOr(false);
        }
    }
    Temperature1 = 2850.0;
    Temperature2 = 6500.0;
    if (FourColor) {
        ColorPlanes = 4;
        MosaicType = 1;
    }
    AsShotNeutral.assign(ColorPlanes, 1.0);
    for (unsigned i = 0; i < ColorPlanes; ++i)
        AsShotNeutral[i] = 1.0 / double(WhiteBalance[i]);
    WhiteLevel = WhiteOfDepth(BitsPerSample, 16);
    // The visible area must lie inside the stored one, at least 2 x 2 and
    // within the reader limits.
    const std::uint64_t across = std::uint64_t(LeftMargin) + RightMargin;
    const std::uint64_t down = std::uint64_t(TopMargin) + BottomMargin;
    if (Width == 0 || Height == 0 || Width > 65535 || Height > 65535 || across + 2 > Width || down + 2 > Height)
        return cutOr(false);
    ImageWidth = unsigned(Width - across);
    ImageHeight = unsigned(Height - down);
    if (std::uint64_t(ImageWidth) * ImageHeight > ReaderLimits::current().maxPixels)
        return cutOr(false);
    return true;
}

bool CrwFileStruct::ReadCanonMetaData(PContainerNode root)
{
    if (!ReadMetaData(root))
        throw FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
    return true;
}

void CrwFileStruct::ReadSensorImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
{
    if (FourColor)
        ReadGCMYImage(plane, progress);
    else
        ReadImage(plane, progress);
}

void CrwFileStruct::SetMatrix()
{
    const int n = int(ColorPlanes);
    ColorMatrix1.resize(3, n);
    ColorMatrix2.resize(3, n);
    const Crw::ColourMatrices m = Crw::MatricesOf(ModelId);
    // A four-row entry meeting a three-colour sensor keeps its first rows.
    const int rows = std::min(m.rows, n);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c) {
            ColorMatrix1(c, r) = m.first[3 * r + c];
            if (m.second)
                ColorMatrix2(c, r) = m.second[3 * r + c];
        }
    if (!m.second)
        ColorMatrix2 = ColorMatrix1;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
