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

void CrwFileStruct::readWhiteBalance(const CrwTags::DeclaredRecords& records, unsigned index, std::uint32_t& pattern)
{
    namespace CE = CrwTags::Exif;
    bool hasCi2 = records.has(CE::ColorInfo2);
    auto v2 = [&](int i) { return records.u(CE::ColorInfo2, i); };
    // The four-colour form's levels are its words 60 to 63.
    if (hasCi2 && v2(0) >= 513 && records.count(CE::ColorInfo2) < 64) {
        NoteUnusableInput(QLatin1String(CE::ColorInfo2.name), CountUnfit(unsigned(records.count(CE::ColorInfo2)), 64));
        hasCi2 = false;
    }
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
    // ColorInfo1 is stored as bytes and holds 16-bit words.
    bool hasCi1 = records.has(CE::ColorInfo1);
    if (hasCi1 && records.size(CE::ColorInfo1) % 2 != 0) {
        NoteUnusableInput(QLatin1String(CE::ColorInfo1.name),
                          QCoreApplication::translate("FileFormat", "its %1 bytes are no whole number of values of %2 bytes")
                              .arg(records.size(CE::ColorInfo1))
                              .arg(2));
        hasCi1 = false;
    }
    if (hasCi1) {
        const unsigned words = records.size(CE::ColorInfo1) / 2;
        auto v1 = [&](int i) { return records.u(CE::ColorInfo1, i); };
        if (words == 384) {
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
            // An index past the table gives no factor; the setting's four
            // levels must lie in the record.
            if (index < 18) {
                const unsigned s = unsigned(table[index] - zero);
                if (words < 4 * s + 44) {
                    NoteUnusableInput(QLatin1String(CE::ColorInfo1.name), CountUnfit(words, 4 * s + 44));
                } else {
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
    }
    if (records.has(CE::WhiteBalanceTable)) {
        const int values = records.count(CE::WhiteBalanceTable);
        bool usable = true;
        if (values > 33) {
            if (index < 10)
                index = unsigned("0134567028"[index] - '0');
            else
                usable = false;
        }
        // The setting's four levels must lie in the table, its greens
        // above 0: a table too short for them or a green of 0 is not used,
        // and said (the white balance is then measured).
        if (usable && std::uint64_t(values) < 4ull * index + 5) {
            NoteUnusableInput(QLatin1String(CE::WhiteBalanceTable.name), CountUnfit(unsigned(values), 4ull * index + 5));
        } else if (usable) {
            unsigned w[4];
            for (unsigned c = 0; c < 4; ++c)
                w[c] = records.u(CE::WhiteBalanceTable, int(4 * index + 1 + c));
            if (w[1] != 0 && w[2] != 0) {
                factor(WhiteBalance[0], w[0], w[1]);
                factor(WhiteBalance[2], w[3], w[2]);
                MeasureWhiteBalance = false;
            } else {
                NoteUnusableInput(QLatin1String(CE::WhiteBalanceTable.name),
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
    // The record that gave the stored size (none: the size table's).
    const CameraTags::Declaration* sizeFrom = nullptr;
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
                // A table that ends at its pointer with room for other than
                // its count, whose records there all lie before it and hold
                // the sensor data and the image properties: a whole file
                // whose count is damaged, said so (a cut file's last bytes,
                // taken for a pointer, do not give such a table: its records
                // run into the part cut).
                const std::uint64_t room = size - heap - 4 - table - 2;
                if (room % 10 == 0 && room / 10 != count) {
                    bool raw = false, props = false, inside = true;
                    for (std::uint64_t i = 0; i < room / 10 && inside && Seek(heap + table + 2 + 10 * i); ++i) {
                        const unsigned tag = ReadWord();
                        const std::uint64_t length = ReadLong(), at = ReadLong();
                        const unsigned id = tag & 0x3FFF;
                        // (Records of values in their entry, 0x4000, have
                        // no place in the heap.)
                        inside = (tag & 0xC000) == 0x4000 || at + length <= table;
                        raw = raw || id == CrwTags::Root::RawData.number;
                        props = props || id == CrwTags::Root::ImageProps.number;
                    }
                    if (raw && props && inside)
                        throw HeapRefusal{recordDamaged(
                            QCoreApplication::translate("FileFormat", "The root heap's record table has room for "
                                                                      "%1 records, and its count gives %2.")
                                .arg(room / 10)
                                .arg(count))};
                    Seek(heap + table + 2);
                }
                if (table + 2 + 10 * count > size - heap - 4)
                    throw HeapRefusal{FileFormatError::readError()};
                // A camera's table ends where its pointer begins; one that
                // ends elsewhere may be a cut file's (its last four bytes
                // taken from inside it): what its walk cannot use is said
                // as a file cut short, not as a structure out of format.
                tableWhole = table + 2 + 10 * count + 4 == size - heap;
            }
            std::uint32_t pattern = 0x94949494;
            m_heaps.clear();
            m_heapNames.clear();
            if (!ReadIFD(root, QByteArrayLiteral("TMP"), std::uint32_t(heap), std::uint32_t(size - heap)))
                return cutOr(false);
            namespace CR = CrwTags::Root;
            namespace CP = CrwTags::ImageProps;
            namespace CC = CrwTags::CameraObject;
            namespace CE = CrwTags::Exif;
            const CrwTags::DeclaredRecords records(m_heaps, isLittleEndian(), this);
            // (A table of another place that leaves out the sensor data or
            // the image properties: what a cut file's last bytes give.)
            const bool propsWalked = std::any_of(m_heaps.begin(), m_heaps.end(), [](const CrwTags::Heap& h) {
                return h.path == CP::ImageInfo.where;
            });
            if (!records.stored(CR::RawData) || !propsWalked)
                cutOr(false);
            // Every declared record is judged, whether or not this file's
            // development comes to it.
            for (const CameraTags::Declaration* d : CrwTags::Judged())
                records.has(*d);
            if (!records.has(CR::RawData))
                throw CrwTags::RecordRefusal{records.missing(CR::RawData)};
            if (!records.has(CR::ImageProps))
                throw CrwTags::RecordRefusal{records.missing(CR::ImageProps)};
            RawDataOffset = std::uint32_t(records.at(CR::RawData));
            RawDataStart = RawDataOffset;
            RawDataEnd = std::uint64_t(RawDataOffset) + records.size(CR::RawData);
            bool sized = false;
            if (records.has(CP::ImageInfo)) {
                // Width, height, aspect, rotation: 32-bit values.
                unsigned long long pos = records.at(CP::ImageInfo);
                const unsigned width = ReadLong(pos);
                const unsigned height = ReadLong(pos);
                ReadLong(pos);
                const unsigned rotation = ReadLong(pos);
                Width = width + 16;
                Height = height;
                sized = true;
                sizeFrom = &CP::ImageInfo;
                switch (rotation) {
                case 90: Orientation = 6; break;
                case 180: Orientation = 3; break;
                case 270: Orientation = 8; break;
                default: Orientation = 1; break;
                }
            }
            if (records.has(CC::RawMakeModel)) {
                Make = records.text(CC::RawMakeModel, 0).trimmed();
                Model = records.text(CC::RawMakeModel, 1).trimmed();
                ModelId = ModelKey(Model);
            }
            if (records.has(CrwTags::CameraSpecification::BaseISO))
                ISO = records.u(CrwTags::CameraSpecification::BaseISO, 0);
            if (records.has(CE::ModelID))
                ModelId = records.u(CE::ModelID, 0);
            if (records.has(CE::FocalLength))
                FocalLength = float(records.u(CE::FocalLength, 0));
            if (records.has(CE::ColorTemperature))
                ColorTempAsShot = static_cast<unsigned short>(records.u(CE::ColorTemperature, 0));
            const unsigned index = records.u(CE::ShotInfo, 7);
            if (records.has(CE::CameraSettings))
                LensInfo = CanonLensType(records.u(CE::CameraSettings, 22));
            // (The codec's table and where the sensor data begin: without
            // them, or without the EXIF heap that holds them, the data
            // cannot be decoded.)
            if (!records.has(CE::DecoderTable))
                m_codecRecordMissing = records.has(CP::EXIF) ? CE::DecoderTable.name : CP::EXIF.name;
            if (records.has(CE::DecoderTable)) {
                DecoderTable = records.u(CE::DecoderTable, 0);
                // The sensor data begin that many bytes into the raw
                // record: a skip that leaves the record is not one.
                const std::uint64_t skip = records.u(CE::DecoderTable, 2);
                if (std::uint64_t(RawDataOffset) + skip >= RawDataEnd)
                    throw HeapRefusal{recordDamaged(
                        QCoreApplication::translate("FileFormat", "The record %1 (0x%2) puts the sensor data %3 "
                                                                  "bytes into the record %4 (0x%5) of %6 bytes.")
                            .arg(QLatin1String(CE::DecoderTable.name))
                            .arg(CE::DecoderTable.number, 4, 16, QLatin1Char('0'))
                            .arg(skip)
                            .arg(QLatin1String(CR::RawData.name))
                            .arg(CR::RawData.number, 4, 16, QLatin1Char('0'))
                            .arg(RawDataEnd - RawDataOffset))};
                RawDataOffset += std::uint32_t(skip);
            }
            if (records.has(CE::SensorInfo)) {
                // Borders the geometry takes (left, right and top) that do
                // not lie inside the sensor are not a sensor's.
                const unsigned w = records.u(CE::SensorInfo, 1), h = records.u(CE::SensorInfo, 2);
                const unsigned l = records.u(CE::SensorInfo, 5), t = records.u(CE::SensorInfo, 6);
                const unsigned r = records.u(CE::SensorInfo, 7);
                if (!(l <= r && r < w && t < h))
                    throw HeapRefusal{recordDamaged(
                        QCoreApplication::translate("FileFormat", "The record %1 (0x%2) gives the borders %3 to "
                                                                  "%4 across and the top border %5, which do not "
                                                                  "lie inside its sensor of %6 by %7.")
                            .arg(QLatin1String(CE::SensorInfo.name))
                            .arg(CE::SensorInfo.number, 4, 16, QLatin1Char('0'))
                            .arg(l)
                            .arg(r)
                            .arg(t)
                            .arg(w)
                            .arg(h))};
                const Crw::SensorBorders borders = Crw::BordersOf(ModelId);
                Width = w;
                Height = h;
                sized = true;
                sizeFrom = &CE::SensorInfo;
                RightMargin = unsigned(std::max(0, int(Width) - int(r) - borders.right));
                LeftMargin = unsigned(std::max(0, int(l) - borders.left));
                TopMargin = unsigned(std::max(0, int(t) - borders.top));
                if (borders.bottom >= 0)
                    BottomMargin = unsigned(borders.bottom);
            }
            // The stored size comes from the sensor's record, else the
            // image's.
            if (!sized)
                throw CrwTags::RecordRefusal{records.missing(CE::SensorInfo)};
            readWhiteBalance(records, index, pattern);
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
        } catch (const CrwTags::RecordRefusal& unfit) {
            // (What a cut file's last bytes lead to is a file cut short.)
            if (!tableWhole)
                throw FileFormatError::readError();
            throw unfit.error;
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
    if (Width == 0 || Height == 0 || Width > 65535 || Height > 65535 || across + 2 > Width || down + 2 > Height) {
        // (A heap file's size is its record's: said with it.)
        if (sizeFrom && tableWhole)
            throw FileFormatError(
                ErrorKind::ReadError,
                QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') +
                    QCoreApplication::translate("FileFormat", "The record %1 (0x%2) leaves a visible area of %3 x %4 "
                                                              "sites of its sensor of %5 by %6, not 2 x 2 to 65535 x "
                                                              "65535.")
                        .arg(QLatin1String(sizeFrom->name))
                        .arg(sizeFrom->number, 4, 16, QLatin1Char('0'))
                        .arg(qlonglong(Width) - qlonglong(across))
                        .arg(qlonglong(Height) - qlonglong(down))
                        .arg(Width)
                        .arg(Height));
        return cutOr(false);
    }
    ImageWidth = unsigned(Width - across);
    ImageHeight = unsigned(Height - down);
    if (std::uint64_t(ImageWidth) * ImageHeight > ReaderLimits::current().maxPixels) {
        if (sizeFrom && tableWhole)
            ReaderLimits::current().checkPixels(ImageWidth, ImageHeight, "CRW picture");
        return cutOr(false);
    }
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
