// The TIFF structure: libtiff over the device, per-handle message
// handlers, the directory queries and the row and tile reads.

#include "document/fileformat/formats/tiff/TiffFileStruct.h"
#include "document/fileformat/formats/tiff/TiffFaxRle.h"
#include "document/fileformat/formats/tiff/TiffResolutions.h"

#include "document/fileformat/FileProfile.h"
#include "document/fileformat/ReaderLimits.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QSettings>

#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

QIODevice* deviceOf(thandle_t h)
{
    return static_cast<TiffFileStruct*>(h)->Device();
}

tmsize_t readProc(thandle_t h, void* buffer, tmsize_t size)
{
    auto* self = static_cast<TiffFileStruct*>(h);
    if (size <= 0)
        return 0;
    if (self->Reading())
        return tmsize_t(self->ReadForLibtiff(buffer, std::int64_t(size)));
    const qint64 got = self->Device()->read(static_cast<char*>(buffer), qint64(size));
    return got < 0 ? tmsize_t(-1) : tmsize_t(got);
}

tmsize_t writeProc(thandle_t h, void* buffer, tmsize_t size)
{
    QIODevice* d = deviceOf(h);
    if (size <= 0)
        return 0;
    const qint64 put = d->write(static_cast<const char*>(buffer), qint64(size));
    return put < 0 ? tmsize_t(-1) : tmsize_t(put);
}

// Positions in 64 bits; a position below 0 or beyond what the device can
// reach fails (libtiff then reports its own error).
toff_t seekProc(thandle_t h, toff_t offset, int whence)
{
    auto* self = static_cast<TiffFileStruct*>(h);
    QIODevice* d = self->Device();
    const qint64 size = self->DeviceSize();
    long double base = 0;
    if (whence == SEEK_CUR)
        base = (long double)(self->Reading() ? self->ReadPosition() : d->pos());
    else if (whence == SEEK_END)
        base = (long double)size;
    // libtiff passes negative relative offsets as wrapped unsigned values.
    const long double target = base + (long double)(std::int64_t)offset;
    if (target < 0 || target > (long double)INT64_MAX)
        return toff_t(-1);
    const qint64 pos = qint64(target);
    if (!d->isWritable() && pos > size)
        return toff_t(-1);
    if (self->Reading()) {
        self->SetReadPosition(pos);
        return toff_t(pos);
    }
    if (!d->seek(pos))
        return toff_t(-1);
    return toff_t(d->pos());
}

std::atomic<int> openHandles{0};

// TIFFClose's last call on a handle: one open handle fewer.
int closeProc(thandle_t)
{
    --openHandles;
    return 0;
}

toff_t sizeProc(thandle_t h)
{
    const qint64 size = static_cast<TiffFileStruct*>(h)->DeviceSize();
    return size < 0 ? 0 : toff_t(size);
}

int mapProc(thandle_t, void**, toff_t*)
{
    return 0;
}

void unmapProc(thandle_t, void*, toff_t) {}

} // namespace

void closeTiffHandle(tiff* handle)
{
    TIFFClose(handle);
}

int TiffFileStruct::OpenHandles()
{
    return openHandles.load();
}

int TiffFileStruct::onError(tiff*, void* user, const char* module, const char* fmt, va_list ap)
{
    auto* self = static_cast<TiffFileStruct*>(user);
    char text[1024];
    std::vsnprintf(text, sizeof text, fmt, ap);
    // The first message since the last clear names the cause.
    // (libtiff starts some of its words with the name the handle was opened
    // by, "Tiff: ", which names no file of the user's)
    const char* said = std::strncmp(text, "Tiff: ", 6) == 0 ? text + 6 : text;
    if (self && self->m_error.isEmpty())
        self->m_error = QString::fromLocal8Bit(said);
    (void)module;
    return 1; // handled: libtiff's process-wide handler is not called
}

namespace {

// The tags whose values libtiff itself uses to read the pixels (the
// metadata are read by the program's own tag reader), by number and by the
// name libtiff's warnings give them. libtiff says the loss of each one
// itself (its warnings are kept, see changesPixels).
struct LibtiffTag {
    std::uint16_t number;
    const char* quotedName;
};
const LibtiffTag kPixelTags[] = {
    {273, "\"StripOffsets\""},   {279, "\"StripByteCounts\""},  {324, "\"TileOffsets\""},
    {325, "\"TileByteCounts\""}, {256, "\"ImageWidth\""},       {257, "\"ImageLength\""},
    {258, "\"BitsPerSample\""},  {277, "\"SamplesPerPixel\""},  {259, "\"Compression\""},
    {262, "\"PhotometricInterpretation\""}, {284, "\"PlanarConfiguration\""}, {278, "\"RowsPerStrip\""},
    {322, "\"TileWidth\""},      {323, "\"TileLength\""},       {338, "\"ExtraSamples\""},
    {339, "\"SampleFormat\""},   {317, "\"Predictor\""},        {320, "\"ColorMap\""},
    {274, "\"Orientation\""},    {266, "\"FillOrder\""},        {530, "\"YCbCrSubsampling\""},
    {347, "\"JPEGTables\""},     {282, "\"XResolution\""},      {283, "\"YResolution\""},
    {296, "\"ResolutionUnit\""}, {34675, "\"ICC Profile\""}};

bool namesPixelTag(const char* text)
{
    for (const LibtiffTag& tag : kPixelTags)
        if (std::strstr(text, tag.quotedName))
            return true;
    return false;
}

bool isPixelTag(std::uint64_t number)
{
    for (const LibtiffTag& tag : kPixelTags)
        if (tag.number == number)
            return true;
    return false;
}

// Whether a warning libtiff gives while it reads a directory means that the
// pixels it then reads are not the ones the file describes: a tag it needs
// for them dropped or cut (a StripOffsets count one short leaves the last
// strip at offset 0), the strips' byte counts guessed from the image size,
// samples it took as extra samples. Unknown tags, tags out of order and the
// like change nothing that is read through libtiff.
bool changesPixels(const char* text)
{
    // a tag dropped or cut: "Incorrect count for \"StripOffsets\"; tag
    // ignored", "Wrong data type 7 for \"Compression\"; tag ignored",
    // "incorrect count for field \"ExtraSamples\" (2, expecting 1); tag
    // trimmed", "incorrect count for field \"YCbCrSubsampling\", expected 2,
    // got 1"
    const bool dropped = std::strstr(text, "; tag ignored") || std::strstr(text, "; tag trimmed") ||
                         std::strncmp(text, "incorrect count for field", 25) == 0;
    // (The ICC profile is no part of the pixels: a profile dropped is said
    // as a profile that cannot be used, see ICCProfileBytes.)
    if (dropped)
        return namesPixelTag(text) && !std::strstr(text, "\"ICC Profile\"");
    // the strips' byte counts taken from the image size ("TIFF directory is
    // missing required \"StripByteCounts\" field, calculating from
    // imagelength", "Bogus ...", "Wrong ..."), samples taken for extra ones,
    // the offsets or byte counts of the strips or tiles read by a field
    // type the tags do not have ("Invalid data type for tag StripOffsets":
    // a BYTE or a signed type, whose values libtiff takes as they are)
    return std::strstr(text, "calculating from imagelength") ||
           std::strstr(text, "Defining non-color channels as ExtraSamples") ||
           std::strncmp(text, "Invalid data type for tag ", 26) == 0;
}

} // namespace

int TiffFileStruct::onWarning(tiff* tif, void* user, const char* module, const char* fmt, va_list ap)
{
    // The warnings of a pixel-data read are kept: the codecs' words for data
    // they read on past (a PackBits run beyond its strip, libjpeg's corrupt
    // data). Of a directory's warnings those that change its pixels are kept
    // with the directory's offset, and counted when its pixels are read.
    auto* self = static_cast<TiffFileStruct*>(user);
    if (!self)
        return 1;
    char text[1024];
    std::vsnprintf(text, sizeof text, fmt, ap);
    if (!self->m_readingData) {
        if (!changesPixels(text))
            return 1;
        const std::pair<std::uint64_t, QString> said(std::uint64_t(TIFFCurrentDirOffset(tif)),
                                                     QString::fromLocal8Bit(text));
        // a directory read again says the same again
        if (std::find(self->m_directoryWarnings.begin(), self->m_directoryWarnings.end(), said) ==
            self->m_directoryWarnings.end())
            self->m_directoryWarnings.push_back(said);
        return 1;
    }
    if (self->m_dataWarnings++ == 0) {
        self->m_firstDataWarning = QString::fromLocal8Bit(text);
        // libtiff's JPEG codec passes libjpeg's warnings on as "JPEGLib".
        self->m_firstWarningFromJpeg = module && std::strcmp(module, "JPEGLib") == 0;
        self->m_firstWarningOwn = false;
    }
    return 1;
}

void TiffFileStruct::CountDirectoryWarnings()
{
    const std::uint64_t directory = TIFFCurrentDirOffset(m_tif);
    if (std::find(m_directoriesCounted.begin(), m_directoriesCounted.end(), directory) !=
        m_directoriesCounted.end())
        return;
    m_directoriesCounted.push_back(directory);
    for (const auto& said : m_directoryWarnings) {
        if (said.first != directory)
            continue;
        if (m_dataWarnings++ == 0) {
            m_firstDataWarning = said.second;
            m_firstWarningFromJpeg = false;
            m_firstWarningOwn = false;
        }
    }
    // More strips or tiles stored than the directory's size takes: libtiff
    // reads the first ones and leaves the others' rows out (an ImageLength
    // that was cut, a RowsPerStrip that grew).
    const std::int64_t stored = StoredChunkCount();
    const std::uint64_t taken = TIFFIsTiled(m_tif) ? TIFFNumberOfTiles(m_tif) : TIFFNumberOfStrips(m_tif);
    if (stored > 0 && std::uint64_t(stored) > taken && m_dataWarnings++ == 0) {
        m_firstDataWarning
            = (TIFFIsTiled(m_tif) ? QCoreApplication::translate(
                   "FileFormat", "the directory stores %1 tiles where its size takes %2")
                                  : QCoreApplication::translate(
                                      "FileFormat", "the directory stores %1 strips where its size takes %2"))
                  .arg(static_cast<long long>(stored))
                  .arg(static_cast<unsigned long long>(taken));
        m_firstWarningFromJpeg = false;
        m_firstWarningOwn = true;
    }
}

std::int64_t TiffFileStruct::StoredChunkCount() const
{
    const std::uint16_t wanted = TIFFIsTiled(m_tif) ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS;
    const bool big = TIFFIsBigTIFF(m_tif) != 0;
    const bool swap = TIFFIsBigEndian(m_tif) != 0;
    auto value = [swap](const unsigned char* p, int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint64_t(p[swap ? n - 1 - i : i]) << (8 * i);
        return v;
    };
    const qint64 at = qint64(TIFFCurrentDirOffset(m_tif));
    const int countSize = big ? 8 : 2, entrySize = big ? 20 : 12;
    if (at <= 0 || !device->seek(at))
        return -1;
    const QByteArray head = device->read(countSize);
    if (head.size() != countSize)
        return -1;
    const std::uint64_t entries = value(reinterpret_cast<const unsigned char*>(head.constData()), countSize);
    if (entries > 0xFFFF)
        return -1;
    const QByteArray list = device->read(qint64(entries) * entrySize);
    if (list.size() != qint64(entries) * entrySize)
        return -1;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const auto* e = reinterpret_cast<const unsigned char*>(list.constData()) + i * std::uint64_t(entrySize);
        if (value(e, 2) == wanted)
            return std::int64_t(std::min<std::uint64_t>(value(e + 4, big ? 8 : 4), std::uint64_t(INT64_MAX)));
    }
    return -1;
}

namespace {

// Marks the pixel-data reads of a structure for its warning handler.
class DataRead {
public:
    explicit DataRead(bool& flag) : m_flag(flag) { m_flag = true; }
    ~DataRead() { m_flag = false; }
    DataRead(const DataRead&) = delete;
    DataRead& operator=(const DataRead&) = delete;

private:
    bool& m_flag;
};

} // namespace

namespace {

// Whether the first directory of the file on `device` (its entry count,
// its entries, the link to the next one or the values its entries point
// at) runs past the end of the file, as a file cut short after its pixel
// data (libtiff and ImageMagick write the directory last); `at` receives the
// directory's offset. An offset beyond the end is not taken for a cut (a
// value that points nowhere). Classic TIFF and BigTIFF, either byte order,
// from the header at position 0. With `valuesOfPixelTags` false, the values
// of the pixel tags are not looked at (libtiff says their loss itself).
bool firstDirectoryPastEnd(QIODevice& device, std::uint64_t& at, bool valuesOfPixelTags)
{
    const qint64 size = device.size();
    if (!device.seek(0))
        return false;
    const QByteArray head = device.read(16);
    if (head.size() < 8)
        return false;
    const bool big = head.at(0) == 'M';
    auto number = [big](const QByteArray& bytes, int from, int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint64_t(static_cast<unsigned char>(bytes.at(from + (big ? n - 1 - i : i)))) << (8 * i);
        return v;
    };
    const bool bigTiff = number(head, 2, 2) == 43;
    if (bigTiff && head.size() < 16)
        return false;
    at = bigTiff ? number(head, 8, 8) : number(head, 4, 4);
    const int countSize = bigTiff ? 8 : 2, entrySize = bigTiff ? 20 : 12, linkSize = bigTiff ? 8 : 4;
    const std::uint64_t end = std::uint64_t(size);
    const auto cut = [] { return true; };
    // a first directory at 0 or inside the header is not a cut
    if (at < std::uint64_t(bigTiff ? 16 : 8))
        return false;
    if (at > end || end - at < std::uint64_t(countSize))
        return cut();
    if (!device.seek(qint64(at)))
        return false;
    const QByteArray count = device.read(countSize);
    if (count.size() != countSize)
        return cut();
    const std::uint64_t entries = number(count, 0, countSize);
    const std::uint64_t rest = end - at - std::uint64_t(countSize);
    if (entries > rest / std::uint64_t(entrySize) || rest - entries * std::uint64_t(entrySize) < std::uint64_t(linkSize))
        return cut();
    // the values held outside the entries (libtiff writes them after the
    // directory): one that runs past the end is cut too
    const QByteArray list = device.read(qint64(entries) * entrySize);
    if (list.size() != qint64(entries) * entrySize)
        return cut();
    const int inlineSize = bigTiff ? 8 : 4;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const int e = int(i) * entrySize;
        static const unsigned char typeSizes[19] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 0, 0, 8, 8, 8};
        const std::uint64_t type = number(list, e + 2, 2);
        if (type >= sizeof typeSizes || typeSizes[type] == 0)
            continue;
        if (!valuesOfPixelTags && isPixelTag(number(list, e, 2)))
            continue;
        const std::uint64_t n = bigTiff ? number(list, e + 4, 8) : number(list, e + 4, 4);
        if (n > end / typeSizes[type])
            continue; // more values than any file of this size holds: not a cut
        const std::uint64_t bytes = n * typeSizes[type];
        if (bytes <= std::uint64_t(inlineSize))
            continue;
        const std::uint64_t offset = bigTiff ? number(list, e + 12, 8) : number(list, e + 8, 4);
        if (offset <= end && bytes > end - offset)
            return cut();
    }
    return false;
}

} // namespace

TiffFileStruct::TiffFileStruct(QIODevice* device) : TagsFileStruct(device)
{
    if (!device)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Can not create TiffFileStruct!"));
    open("rm");
    if (!m_budgetError.isEmpty())
        throw FileFormatError(ErrorKind::LimitExceeded, m_budgetError);
    if (!m_tif) {
        // The first directory is damaged: the header alone still gives the
        // metadata and the other directories.
        const QString first = m_error;
        open("rmh");
        if (!m_tif)
            throw FileFormatError(first.isEmpty()
                    ? QCoreApplication::translate("FileFormat", "Can not create TiffFileStruct!")
                    : first);
        m_headerOnly = true;
        m_error = first;
        // A first directory libtiff refuses for a strip or tile tag of a
        // field type the tag does not have (ASCII, RATIONAL, FLOAT...) is
        // refused by that tag and its type, in the words of every reader.
        PContainerNode scratch;
        ReadMetaData(scratch);
        TagsFileStruct::RefuseNoValues(scratch.FindContainer("/TMP/IFD0").GetAttribute(kWrongType).isValid()
                                           ? scratch.FindContainer("/TMP/IFD0")
                                           : PContainerNode(),
                                       {"StripOffsets", "StripByteCounts", "TileOffsets", "TileByteCounts"});
        m_error = first;
    }
    std::uint64_t at = 0;
    // Opened whole, the pixel tags were read by libtiff, which warns of a
    // value of theirs past the end itself (a second word would name the
    // directory, which is whole, as where the file ends).
    if (firstDirectoryPastEnd(*device, at, m_headerOnly)) {
        const long long size = static_cast<long long>(device->size());
        if (m_headerOnly)
            m_firstDirectoryCut = QCoreApplication::translate("FileFormat",
                "The file ends before the image is complete (its directory at byte %1 runs past "
                "the end of its %2 bytes)")
                                      .arg(static_cast<unsigned long long>(at))
                                      .arg(size);
        else
            // the pixels' own tags were read (libtiff refuses the directory
            // otherwise): what lies past the end is metadata
            m_directoryValuesCut = QCoreApplication::translate("FileFormat",
                "The file ends inside its directory at byte %1 (of its %2 bytes): the tags "
                "whose values lie past the end were left out")
                                       .arg(static_cast<unsigned long long>(at))
                                       .arg(size);
    }
    byteOrder = TIFFIsBigEndian(m_tif) ? 0x4D4D : 0x4949;
}

void TiffFileStruct::RefuseFirstDirectory(const FileFormatError& otherwise) const
{
    if (!m_firstDirectoryCut.isEmpty())
        throw FileFormatError(ErrorKind::ReadError, m_firstDirectoryCut);
    throw otherwise;
}

TiffFileStruct::TiffFileStruct(QIODevice* device, unsigned short order)
    : TagsFileStruct(device, order == 0x4D4D ? 0x4D4D : 0x4949)
{
    if (!device)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Can not create TiffFileStruct!"));
    m_writing = true;
    open(order == 0x4D4D ? "wmb" : "wml");
    if (!m_tif)
        throw FileFormatError(ErrorKind::WriteError,
            m_error.isEmpty() ? QCoreApplication::translate("FileFormat", "Can not create TiffFileStruct!")
                              : m_error);
    // The program's private directory (an IFD offset) is known to every
    // write handle, so that a writer may set it like any other tag.
    static const TIFFFieldInfo privateDirectory[] = {
        {TiffFileStruct::kPrivateDirectoryTag, 1, 1, ::TIFF_IFD, FIELD_CUSTOM, 1, 0,
         const_cast<char*>("NuvelPrivateDirectory")}};
    Require(TIFFMergeFieldInfo(m_tif, privateDirectory, 1) == 0, ErrorKind::WriteError,
        QCoreApplication::translate("FileFormat", "Can not create TiffFileStruct!"));
}

bool TiffFileStruct::ReadMetaData(PContainerNode root)
{
    m_metadataLeftOut.clear();
    if (m_tif && TIFFIsBigTIFF(m_tif))
        return false;
    return ReadMetaDataSettingAside(root, &m_metadataLeftOut);
}

void TiffFileStruct::open(const char* mode)
{
    device->seek(0);
    m_error.clear();
    m_readSize = mode[0] == 'r' ? device->size() : -1;
    m_readPos = 0;
    m_window.clear();
    m_windowStart = 0;
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts)
        return;
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(ReaderLimits::current().maxAllocation));
    TIFFOpenOptionsSetErrorHandlerExtR(opts, &TiffFileStruct::onError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, &TiffFileStruct::onWarning, this);
    m_tif.reset(TIFFClientOpenExt("Tiff", mode, thandle_t(this), readProc, writeProc, seekProc, closeProc,
                                  sizeProc, mapProc, unmapProc, opts));
    TIFFOpenOptionsFree(opts);
    if (m_tif)
        ++openHandles;
}

std::int64_t TiffFileStruct::ReadForLibtiff(void* buffer, std::int64_t size)
{
    if (size <= 0)
        return 0;
    // What libtiff reads of directories and their values costs the same
    // byte budget as the program's own walks: libtiff reads every entry's
    // values as it reads a directory, so a directory of many entries whose
    // values share bytes would be read at a cost out of proportion to the
    // file. (No exception crosses libtiff: the read fails, and the error is
    // thrown once libtiff returns. The read gives no bytes, as at the end of
    // the file: libtiff's old-JPEG codec asserts on a failed read.)
    if (!m_readingData) {
        if (!m_budgetError.isEmpty())
            return 0;
        try {
            chargeRead(std::uint64_t(size));
        } catch (const FileFormatError& e) {
            m_budgetError = e.message();
            return 0;
        }
    }
    const qint64 windowEnd = m_windowStart + qint64(m_window.size());
    if (m_readPos >= m_windowStart && size <= windowEnd - m_readPos) {
        std::memcpy(buffer, m_window.data() + (m_readPos - m_windowStart), std::size_t(size));
        m_readPos += size;
        return size;
    }
    if (!device->seek(m_readPos))
        return -1;
    if (size >= kReadWindow) {
        const qint64 got = device->read(static_cast<char*>(buffer), size);
        if (got > 0)
            m_readPos += got;
        return got < 0 ? -1 : got;
    }
    m_window.resize(std::size_t(kReadWindow));
    const qint64 got = device->read(m_window.data(), kReadWindow);
    if (got < 0) {
        m_window.clear();
        return -1;
    }
    m_window.resize(std::size_t(got));
    m_windowStart = m_readPos;
    const std::int64_t n = std::min<std::int64_t>(size, got);
    std::memcpy(buffer, m_window.data(), std::size_t(n));
    m_readPos += n;
    return n;
}

TiffFileStruct::~TiffFileStruct()
{
    // A structure left by an exception: libtiff still frees its handle (and,
    // writing, flushes what it holds; the caller discards the file).
    m_tif.reset();
}

void TiffFileStruct::Finish()
{
    if (!m_tif)
        return;
    m_error.clear();
    bool ok = true;
    if (m_writing)
        ok = TIFFFlush(m_tif) == 1;
    m_tif.reset();
    Require(ok && m_error.isEmpty(), ErrorKind::WriteError, FileFormatError::writeError().message());
}

void TiffFileStruct::Require(bool ok, ErrorKind kind, const QString& fallback)
{
    if (ok)
        return;
    const QString text = m_error.isEmpty() ? fallback : m_error;
    m_error.clear();
    throw FileFormatError(kind, text);
}

// ---------------------------------------------------------------- queries

ChannelType TiffFileStruct::GetChannelType(unsigned short bitsPerSample)
{
    if (bitsPerSample <= 8)
        return DataStorage::ChannelType_u8;
    if (bitsPerSample <= 16)
        return DataStorage::ChannelType_u16;
    if (bitsPerSample <= 64)
        return DataStorage::ChannelType_float;
    return ChannelType(0);
}

int TiffFileStruct::WriteProfile(const unsigned char* data, std::uint32_t size)
{
    return TIFFSetField(m_tif, TIFFTAG_ICCPROFILE, size, data);
}

unsigned short TiffFileStruct::GetPhotometric() const
{
    std::uint16_t photometric = 0;
    if (TIFFGetField(m_tif, TIFFTAG_PHOTOMETRIC, &photometric) == 1)
        return photometric;
    std::uint16_t extra = 0;
    std::uint16_t* kinds = nullptr;
    if (TIFFGetField(m_tif, TIFFTAG_EXTRASAMPLES, &extra, &kinds) != 1)
        extra = 0;
    std::uint16_t spp = 0;
    if (TIFFGetField(m_tif, TIFFTAG_SAMPLESPERPIXEL, &spp) != 1 || spp < 1 || spp > 4)
        return PHOTOMETRIC_RGB;
    switch (spp) {
    case 1: return PHOTOMETRIC_MINISBLACK;
    case 2: return extra ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB;
    case 3: return PHOTOMETRIC_RGB;
    default: return extra ? PHOTOMETRIC_RGB : PHOTOMETRIC_SEPARATED;
    }
}

ColorSpace TiffFileStruct::GetColorSpace()
{
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_COMPRESSION, &compression);
    switch (GetPhotometric()) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MASK:
        return DataStorage::csGray;
    case PHOTOMETRIC_RGB:
    case PHOTOMETRIC_PALETTE:
        return DataStorage::csRGB;
    case PHOTOMETRIC_SEPARATED:
        return DataStorage::csCMYK;
    case PHOTOMETRIC_YCBCR:
        if (compression == COMPRESSION_OJPEG || compression == COMPRESSION_JPEG) {
            TIFFSetField(m_tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
            return DataStorage::csRGB;
        }
        return DataStorage::csNone;
    case PHOTOMETRIC_CIELAB:
    case PHOTOMETRIC_ICCLAB: // ICC's Lab encoding (see withLayout)
        return DataStorage::csLab;
    case PHOTOMETRIC_LOGLUV:
        // SGILog's codec decodes into CIE XYZ floats (three 32-bit samples,
        // the directory's BitsPerSample and SampleFormat set so), which the
        // reader makes sRGB
        if (compression == COMPRESSION_SGILOG || compression == COMPRESSION_SGILOG24) {
            TIFFSetField(m_tif, TIFFTAG_SGILOGDATAFMT, SGILOGDATAFMT_FLOAT);
            return DataStorage::csRGB;
        }
        return DataStorage::csNone;
    case PHOTOMETRIC_LOGL:
        // ... and its luminance alone into linear luminance floats (one
        // 32-bit sample), made grey on the grey profile's curve
        if (compression == COMPRESSION_SGILOG) {
            TIFFSetField(m_tif, TIFFTAG_SGILOGDATAFMT, SGILOGDATAFMT_FLOAT);
            return DataStorage::csGray;
        }
        return DataStorage::csNone;
    default:
        return DataStorage::csNone;
    }
}

ProfilePtr TiffFileStruct::LogLProfile() const
{
    ImageInfoStruct info;
    info.colorModel = int(DataStorage::csGray);
    const QByteArray icc = ICCProfileBytes();
    if (!icc.isEmpty())
        info.iccProfiles.push_back(icc);
    return ImageProfile(info);
}

unsigned short TiffFileStruct::GetResolution()
{
    {
        QSettings settings;
        xResolution = yResolution = settings.value(QStringLiteral("Units/ScreenResolution"), 72).toInt();
    }
    resolutionUnit = RESUNIT_INCH;
    std::uint16_t unit = 0;
    float x = 0, y = 0;
    // A directory without ResolutionUnit gives its resolutions in inches,
    // the format's default unit (libtiff's TIFFGetFieldDefaulted and
    // ImageMagick read XResolution 300 alone as 300 per inch). A stored unit
    // libtiff refused ("Bad value") is found and said below.
    if (TIFFGetField(m_tif, TIFFTAG_RESOLUTIONUNIT, &unit) != 1)
        unit = RESUNIT_INCH;
    if (TIFFGetField(m_tif, TIFFTAG_XRESOLUTION, &x) != 1)
        x = 0;
    if (TIFFGetField(m_tif, TIFFTAG_YRESOLUTION, &y) != 1)
        y = 0;
    m_resolutionNotTaken.clear();
    if (device) {
        // What libtiff drops or misreads in silence: a ResolutionUnit other
        // than 1 to 3 ("Bad value 4 for \"ResolutionUnit\" tag"), and an
        // SRATIONAL resolution below 0 (-300/1 dropped, 300/-1 taken as
        // 300/4294967295): the screen resolution, said.
        const qint64 at = device->pos();
        const std::uint64_t ifd = TIFFCurrentDirOffset(m_tif);
        std::uint32_t storedUnit = 0;
        StoredResolution sx, sy;
        ReadStoredResolutionTerms(*device, ifd, sx, sy);
        if (ReadStoredUnsigned(*device, ifd, TIFFTAG_RESOLUTIONUNIT, storedUnit) &&
            (storedUnit < RESUNIT_NONE || storedUnit > RESUNIT_CENTIMETER)) {
            m_resolutionNotTaken = ResolutionUnitNotTakenWarning(storedUnit, xResolution);
        } else if (unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER) {
            if (sx.present && sx.negative())
                m_resolutionNotTaken = NegativeResolutionWarning("XResolution", sx.numerator, sx.denominator, xResolution);
            else if (sy.present && sy.negative())
                m_resolutionNotTaken = NegativeResolutionWarning("YResolution", sy.numerator, sy.denominator, xResolution);
            else if (sx.present && sy.present && (sx.isSigned || sy.isSigned))
                // a term of 0 in a signed rational, as in an unsigned one below
                m_resolutionNotTaken = ResolutionNotTakenWarning(
                    std::uint32_t(sx.numerator), std::uint32_t(sx.denominator), std::uint32_t(sy.numerator),
                    std::uint32_t(sy.denominator), xResolution);
        }
        device->seek(at);
        if (!m_resolutionNotTaken.isEmpty())
            return unit;
    }
    if ((unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER) && !(x > 0 && y > 0) && device) {
        // a rational of denominator 0 (libtiff reads 5/0 as 0) or of
        // numerator 0: the screen resolution is taken, and said
        const qint64 at = device->pos();
        URational sx, sy;
        if (ReadStoredResolutions(*device, TIFFCurrentDirOffset(m_tif), sx, sy))
            m_resolutionNotTaken =
                ResolutionNotTakenWarning(sx.numerator, sx.denominator, sy.numerator, sy.denominator, xResolution);
        device->seek(at);
    }
    if ((unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER) && x > 0 && y > 0) {
        xResolution = x;
        yResolution = y;
        resolutionUnit = unit;
        // libtiff's float is not the stored value (1/25, 1 / (2^32 - 1),
        // whole numbers above 2^24): the rationals as stored
        if (device) {
            const qint64 at = device->pos();
            URational sx, sy;
            if (ReadStoredResolutions(*device, TIFFCurrentDirOffset(m_tif), sx, sy) && sx.denominator != 0
                && sy.denominator != 0 && sx.numerator != 0 && sy.numerator != 0) {
                xResolution = double(sx);
                yResolution = double(sy);
            }
            device->seek(at);
        }
    }
    return unit;
}

namespace {

// The directory's width and height as shown, that is after its orientation
// (orientations 5 to 8 turn the picture by a quarter).
std::pair<std::uint32_t, std::uint32_t> orientedSize(TIFF* tif)
{
    std::uint32_t w = 0, h = 0;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) != 1 || TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h) != 1 ||
        TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation) != 1)
        throw FileFormatError::badTiffTag();
    const bool turned = orientation >= 5 && orientation <= 8;
    return turned ? std::make_pair(h, w) : std::make_pair(w, h);
}

} // namespace

FileFormatError TiffFileStruct::firstDirectoryRefused() const
{
    // libtiff's words name the tag and its value ("Bad value 0 for
    // \"SampleFormat\" tag")
    if (m_error.isEmpty())
        return FileFormatError::badTiffTag();
    return FileFormatError(ErrorKind::BadTag,
        FileFormatError::badTiffTag().message() + QLatin1Char(' ')
            + QCoreApplication::translate("FileFormat", "(libtiff: \"%1\")").arg(m_error));
}

unsigned TiffFileStruct::Width() const
{
    if (m_headerOnly)
        RefuseFirstDirectory(firstDirectoryRefused());
    return orientedSize(m_tif).first;
}

unsigned TiffFileStruct::Height() const
{
    if (m_headerOnly)
        RefuseFirstDirectory(firstDirectoryRefused());
    return orientedSize(m_tif).second;
}

QByteArray TiffFileStruct::ICCProfileBytes(QString* leftOut) const
{
    std::uint32_t count = 0;
    void* data = nullptr;
    if (m_headerOnly || TIFFGetField(m_tif, TIFFTAG_ICCPROFILE, &count, &data) != 1 || !data || count == 0) {
        // a profile whose bytes lie (wholly or in part) past the end of the
        // file, which libtiff drops
        if (!m_headerOnly && leftOut && device) {
            const qint64 at = device->pos();
            if (StoredValuePastEnd(*device, TIFFCurrentDirOffset(m_tif), TIFFTAG_ICCPROFILE))
                *leftOut = QCoreApplication::translate("FileFormat",
                                                       "the value of its tag ICCProfile lies past the end of the file");
            device->seek(at);
        }
        return QByteArray();
    }
    const std::uint64_t limit = ReaderLimits::current().maxProfileBytes;
    if (count > limit) {
        if (leftOut)
            *leftOut
                = QCoreApplication::translate("FileFormat", "it is larger than the %1 bytes the readers take")
                      .arg(static_cast<unsigned long long>(limit));
        return QByteArray();
    }
    return QByteArray(static_cast<const char*>(data), int(count));
}

void TiffFileStruct::AddStdContainer(PContainerNode root) const
{
    PContainerNode std = root.TakeContainer("STD");
    std.AddNode(PDataNode("XResolution", xResolution));
    std.AddNode(PDataNode("YResolution", yResolution));
    std.AddNode(PDataNode("ResolutionUnit", int(resolutionUnit)));
    std.AddNode(PDataNode("Width", Width()));
    std.AddNode(PDataNode("Height", Height()));
    root.TakeContainer("TMP").TakeContainer("FileHints").AddNode(PDataNode("FileFormat", QStringLiteral("TIFF")));
}

// ---------------------------------------------------------------- rows

void TiffFileStruct::ReadScanline(void* buffer, std::uint32_t row)
{
    ReadScanline(buffer, row, 0);
}

void TiffFileStruct::ReadScanline(void* buffer, std::uint32_t row, std::uint16_t sample)
{
    // Strips are decoded whole, once, and handed out row by row: libtiff's
    // codecs are fastest on whole strips (its Deflate codec uses libdeflate
    // only then), and JPEG-compressed YCbCr is upsampled to RGB by the codec
    // only on whole strips. Other strips larger than kMaxStripBuffer are read
    // row by row through libtiff.
    std::uint16_t photometric = 0, compression = COMPRESSION_NONE;
    TIFFGetField(m_tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_COMPRESSION, &compression);
    const bool upsampled = photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG;
    const bool rlew = OwnRlewDecoding();
    const tmsize_t line = TIFFScanlineSize(m_tif);
    const tmsize_t size = TIFFStripSize(m_tif);
    if (!upsampled && !rlew && (size <= 0 || std::uint64_t(size) > kMaxStripBuffer)) {
        // The rule of whole strips (DecodedAsFarAsItWent) row by row: a row
        // whose codec failed with warnings and no error, in a strip lying
        // wholly inside the file, is kept as far as decoded, the rest of it
        // and the strip's later rows 0.
        const std::uint32_t strip = TIFFComputeStrip(m_tif, row, sample);
        const std::uint64_t directory = TIFFCurrentDirOffset(m_tif);
        if (line > 0)
            std::memset(buffer, 0, std::size_t(line));
        if (m_rowsStopped && m_rowsStoppedStrip == strip && m_rowsStoppedDirectory == directory &&
            row > m_rowsStoppedRow)
            return;
        m_error.clear();
        const int warnedBefore = m_dataWarnings;
        bool read = false;
        {
            const DataRead marked(m_readingData);
            read = TIFFReadScanline(m_tif, buffer, row, sample) >= 0;
        }
        if (!read && !DecodedAsFarAsItWent(strip, warnedBefore))
            RefuseFailedRead(strip, false);
        if (!read) {
            m_rowsStopped = true;
            m_rowsStoppedStrip = strip;
            m_rowsStoppedDirectory = directory;
            m_rowsStoppedRow = row;
        }
        return;
    }
    std::uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    if (size <= 0 || line <= 0 || rowsPerStrip == 0)
        throw FileFormatError::readError();
    const std::uint32_t strip = TIFFComputeStrip(m_tif, row, sample);
    if (strip >= TIFFNumberOfStrips(m_tif))
        throw FileFormatError::readError();
    const std::uint64_t directory = TIFFCurrentDirOffset(m_tif);
    if (!m_stripValid || m_stripIndex != strip || m_stripDirectory != directory) {
        if (compression == COMPRESSION_NONE) {
            std::uint32_t height = 0;
            TIFFGetField(m_tif, TIFFTAG_IMAGELENGTH, &height);
            const std::uint32_t first = row - row % rowsPerStrip;
            const std::uint32_t rows = height > first ? std::min(rowsPerStrip, height - first) : 0;
            RequireStoredBytes(strip, std::uint64_t(TIFFVStripSize64(m_tif, rows)), false);
        }
        ReaderLimits::current().checkAllocation(std::uint64_t(size), "TIFF strip");
        // zeroed: a codec that stops early leaves the rest of the strip 0
        m_strip.assign(std::size_t(size), 0);
        m_stripValid = false;
        m_error.clear();
        const int warnedBefore = m_dataWarnings;
        tmsize_t got = -1;
        if (rlew) {
            got = DecodeRlewStrip(strip, row - row % rowsPerStrip, rowsPerStrip, std::size_t(line)) ? size : -1;
        } else {
            const DataRead marked(m_readingData);
            got = TIFFReadEncodedStrip(m_tif, strip, m_strip.data(), size);
        }
        if (got < 0 && DecodedAsFarAsItWent(strip, warnedBefore))
            got = size;
        if (got < 0)
            RefuseFailedRead(strip, false);
        m_strip.resize(std::size_t(got));
        m_stripIndex = strip;
        m_stripDirectory = directory;
        m_stripValid = true;
    }
    const std::uint64_t at = std::uint64_t(row % rowsPerStrip) * std::uint64_t(line);
    if (at + std::uint64_t(line) > m_strip.size())
        throw FileFormatError::readError();
    std::memcpy(buffer, m_strip.data() + at, std::size_t(line));
}

bool TiffFileStruct::OwnRlewDecoding() const
{
    std::uint16_t compression = COMPRESSION_NONE, bits = 1, samples = 1;
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // (other samples: libtiff's codec refuses them in its words)
    return compression == COMPRESSION_CCITTRLEW && bits == 1 && samples == 1 && !TIFFIsTiled(m_tif);
}

bool TiffFileStruct::DecodeRlewStrip(std::uint32_t strip, std::uint32_t firstRow, std::uint32_t rowsPerStrip,
                                     std::size_t rowBytes)
{
    // A strip that runs past the end of the file is a file cut short, as
    // for every other coding.
    const std::uint64_t offset = TIFFGetStrileOffset(m_tif, strip);
    const std::uint64_t bytes = TIFFGetStrileByteCount(m_tif, strip);
    const std::uint64_t fileSize = std::uint64_t(std::max<qint64>(DeviceSize(), 0));
    if (offset > fileSize || bytes > fileSize - offset)
        throw FileFormatError::readError();
    ReaderLimits::current().checkAllocation(bytes, "TIFF strip");
    std::vector<unsigned char> coded(static_cast<std::size_t>(bytes));
    if (bytes > 0) {
        tmsize_t got = -1;
        {
            const DataRead marked(m_readingData);
            got = TIFFReadRawStrip(m_tif, strip, coded.data(), tmsize_t(bytes));
        }
        if (got != tmsize_t(bytes))
            return false;
    }
    std::uint32_t width = 0, height = 0;
    std::uint16_t fillOrder = FILLORDER_MSB2LSB;
    TIFFGetField(m_tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(m_tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_FILLORDER, &fillOrder);
    const std::uint32_t rows = height > firstRow ? std::min(rowsPerStrip, height - firstRow) : 0;
    if (std::uint64_t(rows) * rowBytes > m_strip.size() || std::uint64_t(width) > rowBytes * 8)
        throw FileFormatError::readError();
    const FaxRleDecoded decoded = DecodeFaxRlew(coded.data(), coded.size(), width, rows, rowBytes,
                                                fillOrder == FILLORDER_LSB2MSB, m_strip.data());
    if (decoded.fault == FaxRleDecoded::Fault::None)
        return true;
    // kept as far as decoded, the rest 0, and said as corrupt data, as the
    // other fax codecs' damaged rows are
    if (m_dataWarnings++ == 0) {
        const std::uint32_t at = firstRow + decoded.rows;
        m_firstDataWarning
            = (decoded.fault == FaxRleDecoded::Fault::NoCode
                      ? QCoreApplication::translate(
                          "FileFormat", "row %1 of the CCITT RLEW strip %2 holds bits that are no run's code")
                      : decoded.fault == FaxRleDecoded::Fault::PastWidth
                      ? QCoreApplication::translate(
                          "FileFormat", "the runs of row %1 of the CCITT RLEW strip %2 go past its %3 pixels")
                      : QCoreApplication::translate(
                          "FileFormat", "the CCITT RLEW strip %2 ends inside its row %1"))
                  .arg(at)
                  .arg(strip)
                  .arg(width);
        m_firstWarningFromJpeg = false;
        m_firstWarningOwn = true;
    }
    return true;
}

void TiffFileStruct::RequireStoredBytes(std::uint32_t index, std::uint64_t needed, bool tile) const
{
    const std::uint64_t stored = TIFFGetStrileByteCount(m_tif, index);
    if (stored >= needed)
        return;
    // "Damaged file!" and the reason, as the readers say a structure the
    // format does not allow (not a file cut short)
    throw FileFormatError(ErrorKind::ReadError,
        QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ')
            + (tile ? QCoreApplication::translate(
                   "FileFormat", "The tile %1 holds %2 bytes of the %3 its samples take.")
                    : QCoreApplication::translate(
                        "FileFormat", "The strip %1 holds %2 bytes of the %3 its rows take."))
                  .arg(index)
                  .arg(static_cast<unsigned long long>(stored))
                  .arg(static_cast<unsigned long long>(needed)));
}

void TiffFileStruct::ReadTile(void* buffer, std::uint32_t x, std::uint32_t y, std::uint16_t sample)
{
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_COMPRESSION, &compression);
    if (compression == COMPRESSION_NONE)
        RequireStoredBytes(TIFFComputeTile(m_tif, x, y, 0, sample), std::uint64_t(TIFFTileSize64(m_tif)), true);
    m_error.clear();
    const int warnedBefore = m_dataWarnings;
    const tmsize_t tileBytes = TIFFTileSize(m_tif);
    if (tileBytes > 0)
        std::memset(buffer, 0, std::size_t(tileBytes));
    bool read = false;
    {
        const DataRead marked(m_readingData);
        read = TIFFReadTile(m_tif, buffer, x, y, 0, sample) >= 0;
    }
    const std::uint32_t index = TIFFComputeTile(m_tif, x, y, 0, sample);
    if (!read && !DecodedAsFarAsItWent(index, warnedBefore))
        RefuseFailedRead(index, true);
}

bool TiffFileStruct::DecodedAsFarAsItWent(std::uint32_t index, int warnedBefore) const
{
    const std::uint64_t offset = TIFFGetStrileOffset(m_tif, index);
    const std::uint64_t bytes = TIFFGetStrileByteCount(m_tif, index);
    const std::uint64_t size = std::uint64_t(std::max<qint64>(DeviceSize(), 0));
    const bool whole = offset <= size && bytes <= size - offset;
    return whole && m_error.isEmpty() && m_dataWarnings > warnedBefore;
}

void TiffFileStruct::RefuseFailedRead(std::uint32_t index, bool tile) const
{
    // A chunk that ends past the end of the file is a file cut short
    // ("Read error!", said as such); so is a failure libtiff gave no
    // words for.
    const std::uint64_t offset = TIFFGetStrileOffset(m_tif, index);
    const std::uint64_t bytes = TIFFGetStrileByteCount(m_tif, index);
    const std::uint64_t size = std::uint64_t(std::max<qint64>(DeviceSize(), 0));
    const bool whole = offset <= size && bytes <= size - offset;
    if (!whole || m_error.isEmpty())
        throw FileFormatError::readError();
    // The file holds every byte of the chunk: its codec could not decode it
    // (a compression for other samples or photometric interpretations,
    // data that is not the codec's stream), in libtiff's words.
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(m_tif, TIFFTAG_COMPRESSION, &compression);
    throw FileFormatError(ErrorKind::ReadError,
        QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ')
            + (tile ? QCoreApplication::translate(
                   "FileFormat", "The tile %1 cannot be decoded by its compression %2 (libtiff: \"%3\")")
                    : QCoreApplication::translate("FileFormat",
                        "The strip %1 cannot be decoded by its compression %2 (libtiff: \"%3\")"))
                  .arg(index)
                  .arg(compression)
                  .arg(m_error));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
