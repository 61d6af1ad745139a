#pragma once
// TiffFileStruct: one open TIFF file, a libtiff handle over the program's
// own device (a QIODevice, through client procedures), with the queries
// the reader, writer and preview code ask of the current directory, the
// conversions of its pixel data into planes and the writing members.
//
// Ownership and lifetime: made on the stack by one call of the format
// object, destroyed before the call returns. The device is neither opened,
// closed nor deleted here. Destroying a structure opened for writing closes
// the libtiff handle, which writes the pending directory; a failed write
// leaves an incomplete file that the caller must discard.
//
// Errors: libtiff's error and warning handlers are installed per handle
// (TIFFClientOpenExt with TIFFOpenOptions, libtiff's own handlers being
// process-wide); they only record the message.
// No C++ exception ever passes through libtiff: after a libtiff call fails,
// the member that made it throws FileFormatError (with libtiff's message
// where one was recorded, else the framework's own text). libtiff's own
// single allocations are capped by ReaderLimits::maxAllocation, and every
// buffer of this structure is sized in 64 bits and checked against the
// reader limits before it is allocated.
//
// One thread at a time; several structures may be used on several threads.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/OwnedHandle.h"
#include "document/fileformat/TagsFileStruct.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

struct tiff;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileSaveOptionsTiff;

// TIFFClose, for the structure's owner of its handle.
void closeTiffHandle(tiff* handle);

class TiffFileStruct : public TagsFileStruct {
public:
    // Opens the device (from position 0) for reading. When libtiff cannot
    // read the first directory the file is opened header-only, so that the
    // metadata and other directories stay reachable; reading the first
    // image then fails with libtiff's message. Throws "Can not create
    // TiffFileStruct!" (or libtiff's message) when neither open succeeds.
    explicit TiffFileStruct(QIODevice* device);
    // Opens a new file for writing: 0x4D4D writes big-endian ("MM"), any
    // other value little-endian ("II").
    TiffFileStruct(QIODevice* device, unsigned short byteOrder);
    ~TiffFileStruct() override;
    TiffFileStruct(const TiffFileStruct&) = delete;
    TiffFileStruct& operator=(const TiffFileStruct&) = delete;

    tiff* Handle() const { return m_tif; }
    // The libtiff handles of every structure that are open now, in this
    // process (opened by libtiff and not yet closed through its client
    // procedures): for the tests that no path leaves one open.
    static int OpenHandles();
    // The tag of the program's private directory, registered on every
    // write handle as "NuvelPrivateDirectory" (one IFD offset).
    static constexpr std::uint32_t kPrivateDirectoryTag = 51071;
    // The device's size in bytes: taken once when opened for reading (the
    // file does not change while it is read), asked each time when writing.
    qint64 DeviceSize() const { return m_readSize >= 0 ? m_readSize : device->size(); }

    // libtiff's client reads of a structure opened for reading: `size` bytes
    // at the read position, served from a window of the file kept in memory
    // (kReadWindow bytes, refilled from the device where a read leaves it;
    // larger reads go to the device). The number of bytes read, -1 when the
    // device fails. The device's own position is not the read position.
    bool Reading() const { return m_readSize >= 0; }
    std::int64_t ReadForLibtiff(void* buffer, std::int64_t size);
    qint64 ReadPosition() const { return m_readPos; }
    void SetReadPosition(qint64 pos) { m_readPos = pos; }
    static constexpr qint64 kReadWindow = 64 * 1024;
    // True when the first directory could not be read at open time.
    bool HeaderOnly() const { return m_headerOnly; }
    // Opened header-only: throws the reason the first directory cannot be
    // read. A directory that lies (wholly or in part) past the end of the
    // file is a file cut short (ErrorKind::ReadError, "The file ends before
    // the image is complete (...)", as a cut in the pixel data is);
    // otherwise `otherwise`.
    [[noreturn]] void RefuseFirstDirectory(const FileFormatError& otherwise) const;
    // Opened whole, though values of the first directory run past the end
    // of the file (a cut in the metadata written after the pixels' tags):
    // what was left out, for a load warning; else empty.
    const QString& DirectoryValuesCut() const { return m_directoryValuesCut; }
    // The program's own walk of the metadata directories. It reads classic
    // TIFF (4-byte offsets): a BigTIFF's directories are read through
    // libtiff alone (pixels, profile, resolution), its other metadata is not
    // read (false, the tree left as it was). A metadata directory (EXIF,
    // GPS, Interoperability) whose walk spends the walks' budget is set
    // aside and the rest read (ReadMetaDataSettingAside): the pixels are
    // read without it, and MetaDataLeftOut says so.
    bool ReadMetaData(PContainerNode root) override;
    // After ReadMetaData: the load warnings of the metadata directories it
    // set aside, translated ("The EXIF metadata was left out: File too
    // large: ..."); else empty.
    const QStringList& MetaDataLeftOut() const { return m_metadataLeftOut; }

    // The plane sample type of a BitsPerSample value: up to 8 bits 8-bit,
    // up to 16 bits 16-bit, up to 64 bits float, more none (0).
    static ChannelType GetChannelType(unsigned short bitsPerSample);
    // Sets the ICCProfile tag of the handle to `size` bytes at `data`;
    // libtiff's result (1 on success).
    int WriteProfile(const unsigned char* data, std::uint32_t size);

    // ---- queries on the current directory
    // The PhotometricInterpretation tag, or a guess from the samples per
    // pixel and extra samples when it is absent.
    unsigned short GetPhotometric() const;
    // Gray, RGB (also palette and JPEG-compressed YCbCr, for which libtiff's
    // JPEG colour mode is switched to RGB), CMYK, Lab, or csNone.
    ColorSpace GetColorSpace();
    // The profile a LogL picture (SGILog's luminance alone) of the current
    // directory is read with: its own grey profile, else the default grey
    // (ImageProfile's rule); its curve makes the luminance grey.
    ProfilePtr LogLProfile() const;
    // Sets the resolution fields from the file (ResolutionUnit 2 or 3 with
    // both resolutions > 0; no ResolutionUnit is 2, inch, the format's
    // default), else from the screen resolution per inch; returns the file's
    // unit (2, the default, also when absent or when libtiff refused it).
    unsigned short GetResolution();
    // After GetResolution: why the file's resolution was not taken when its
    // XResolution or YResolution holds a numerator or a denominator of 0
    // (with ResolutionUnit 2 or 3), naming the stored values and the
    // resolution taken instead; else empty.
    const QString& ResolutionNotTaken() const { return m_resolutionNotTaken; }
    // The image size as displayed (orientations 5 to 8 exchange the sides).
    // Throws "Bad TIFF tag!" when a dimension tag is missing (opened
    // header-only: with libtiff's reason for refusing the directory).
    unsigned Width() const;
    unsigned Height() const;
    // The bytes of the ICCProfile tag; empty when absent, or larger than the
    // reader limits (then with the reason in `leftOut` when given).
    QByteArray ICCProfileBytes(QString* leftOut = nullptr) const;
    // The standard facts ("STD": resolution, displayed size; "TMP/FileHints":
    // "FileFormat" = "TIFF") into a metadata tree.
    void AddStdContainer(PContainerNode root) const;

    // One row of plane 0 into `buffer` (TIFFScanlineSize bytes), also for
    // subsampled YCbCr data decoded by the JPEG codec into RGB. Strips of up
    // to kMaxStripBuffer bytes are decoded whole into a buffer kept for the
    // strip's next rows. Throws "Read error!" when the row cannot be read.
    void ReadScanline(void* buffer, std::uint32_t row);
    // One row of one sample plane, as above; throws "Read error!" (see
    // RefuseFailedRead).
    void ReadScanline(void* buffer, std::uint32_t row, std::uint16_t sample);
    // The largest strip (and, for the writer, band of rows) decoded or
    // encoded at once.
    static constexpr std::uint64_t kMaxStripBuffer = std::uint64_t(32) << 20;
    // One tile (x, y, sample plane); throws "Read error!" (see
    // RefuseFailedRead).
    void ReadTile(void* buffer, std::uint32_t x, std::uint32_t y, std::uint16_t sample);

    // ---- reading images (TiffRead.cpp)
    // The current directory into `image` at full size and into `preview`
    // reduced by the largest of 8, 4, 2 for which a side still reaches
    // `minSize` (else 1), read once; both then turned by the orientation.
    void ReadImage(PixelPlane& image, PixelPlane& preview, unsigned minSize, ProgressData* progress);
    // The current directory into `plane`, reduced by `factor` (1, 2, 4 or
    // 8), turned by its Orientation tag or else by `defaultOrientation`.
    void ReadScaledImage(PixelPlane& plane, unsigned factor, unsigned defaultOrientation, ProgressData* progress);
    // The two-plane (preview null: one-plane) conversion of one sample
    // layout, chosen by ReadImage and ReadScaledImage.
    template <class Layout>
    void Processing(ColorSpace cs, PixelPlane& image, PixelPlane* preview, unsigned factor, ProgressData* progress);
    // A directory whose alpha is associated (ExtraSamples 1): the plane's
    // premultiplied colours made straight.
    void StraightenAssociatedAlpha(ColorSpace cs, PixelPlane& plane) const;

    // ---- previews (TiffPreview.cpp)
    // The smallest embedded image (of the image list's `kinds`) whose larger
    // side reaches `minSize`, else the main one, decoded into `plane` with its
    // profile (directories) or none (JPEG streams). False when none could be
    // decoded. Leaves the handle on the directory it read.
    bool LoadThumbnail(PContainerNode root, PixelPlane& plane, unsigned kinds, unsigned minSize,
                       ProgressData* progress);

    // ---- writing (TiffWrite.cpp)
    void WriteCommonTags(const shared_ptr<MetaData>& metadata);
    void WriteIPTC(const shared_ptr<MetaData>& metadata);
    // IFD0: tags, the profile bytes, the samples, the EXIF directory of
    // `exif` (none when null), the directory.
    void WriteImage(const FileSaveOptionsTiff& options, const PixelPlane& plane, bool alpha,
                    const shared_ptr<MetaData>& exif, const QByteArray& profile, ProgressData* progress);
    // IFD1: an RGB preview of at most 256 pixels, Deflate, one strip.
    void WriteThumbnail(const FileSaveOptionsTiff& options, const PixelPlane& plane, bool alpha);
    // Closes the handle, writing what is pending; throws "Write error!" (or
    // libtiff's message) when that fails.
    void Finish();

    double xResolution = 72.0;
    double yResolution = 72.0;
    unsigned short resolutionUnit = 2;

    // ---- libtiff errors
    // Throws FileFormatError of `kind` with the message recorded since the
    // last call (or `fallback` when libtiff said nothing) unless `ok`.
    void Require(bool ok, ErrorKind kind, const QString& fallback);
    void ClearError() { m_error.clear(); }
    const QString& LastError() const { return m_error; }
    // The warnings libtiff gave while reading pixel data (a codec that met
    // damaged data and read on past it: "Discarding 38 bytes to avoid buffer
    // overrun", libjpeg's "Corrupt JPEG data: ..."), and those it gave while
    // reading the directory of pixels read that mean they are not the ones
    // the file describes (a tag it needs for them dropped: "Incorrect count
    // for \"StripOffsets\"; tag ignored", strip byte counts guessed),
    // counted over the life of the structure; the first one's text, and
    // whether libjpeg said it.
    int DataWarnings() const { return m_dataWarnings; }
    const QString& FirstDataWarning() const { return m_firstDataWarning; }
    bool FirstDataWarningFromJpeg() const { return m_firstWarningFromJpeg; }
    // Whether the first one is this reader's own (a directory that stores
    // more strips or tiles than its size takes, which libtiff leaves unread
    // without a word), not libtiff's.
    bool FirstDataWarningOwn() const { return m_firstWarningOwn; }
    // The number of StripOffsets (tiled: TileOffsets) values the current
    // directory stores, as the file holds them; -1 when it cannot be read.
    std::int64_t StoredChunkCount() const;

private:
    template <class Save>
    void SaveProcessing(const PixelPlane& plane, bool alpha, int division, std::uint16_t planar,
                        std::uint32_t rowsPerStrip, unsigned tileWidth, unsigned tileHeight, ProgressData* progress);
    unsigned exifBlock(const shared_ptr<MetaData>& metadata, const char* section);
    void open(const char* mode);
    static int onError(tiff*, void* user, const char* module, const char* fmt, va_list ap);
    static int onWarning(tiff*, void* user, const char* module, const char* fmt, va_list ap);
    // Adds the kept warnings of the current directory to the data warnings,
    // once per directory; called when its pixels are read.
    void CountDirectoryWarnings();
    // Refuses an uncompressed strip or tile (`index`) whose byte count holds
    // fewer than the `needed` bytes of its samples: libtiff reads such a
    // chunk of a file it does not map whole from its offset, on past its end.
    void RequireStoredBytes(std::uint32_t index, std::uint64_t needed, bool tile) const;
    // After libtiff failed to read the strip or tile `index`: throws "Read
    // error!" (a file cut short) when the chunk runs past the end of the
    // file or libtiff said nothing, else "Damaged file!" with the chunk, its
    // compression and libtiff's words (a whole chunk its codec cannot
    // decode).
    [[noreturn]] void RefuseFailedRead(std::uint32_t index, bool tile) const;
    // Whether the strips are CCITT RLEW of 1-bit samples, which this reader
    // decodes itself (TiffFaxRle.h: libtiff's decoder misreads sound rows).
    bool OwnRlewDecoding() const;
    // Decodes the RLEW strip `strip` (its first row `firstRow`) into
    // m_strip (zeroed, rows `rowBytes` apart): false when its bytes cannot
    // be read (libtiff's error recorded); throws "Read error!" for a strip
    // that runs past the end of the file. Rows whose codes fail are kept as
    // far as decoded, the rest 0, and said as corrupt data.
    bool DecodeRlewStrip(std::uint32_t strip, std::uint32_t firstRow, std::uint32_t rowsPerStrip,
                         std::size_t rowBytes);
    // After libtiff failed to read the strip or tile `index`: whether its
    // codec stopped inside data that the file holds whole, having said why in
    // warnings of its own since `warnedBefore` and no error (the fax codecs
    // at a code that is none of theirs: "Premature EOL at line 40 of strip
    // 0"). The rows it decoded are kept and the rest left 0, and the warnings
    // say the data is corrupt, as the other codecs' words for data they read
    // on past do.
    bool DecodedAsFarAsItWent(std::uint32_t index, int warnedBefore) const;
    // Opened header-only: the refusal of a query on the first directory,
    // "Bad TIFF tag!" with libtiff's reason when it gave one.
    FileFormatError firstDirectoryRefused() const;

    bool m_headerOnly = false;
    // Opened header-only because the first directory lies past the end of
    // the file: the reason, else empty.
    QString m_firstDirectoryCut;
    QString m_directoryValuesCut;
    QStringList m_metadataLeftOut;
    QString m_resolutionNotTaken;
    bool m_writing = false;
    qint64 m_readSize = -1;
    qint64 m_readPos = 0;
    qint64 m_windowStart = 0;
    std::vector<char> m_window;
    QString m_error;
    bool m_readingData = false;
    // The walks' byte budget spent by libtiff's reads of directories and
    // their values (outside the pixel data): its error, thrown once libtiff
    // is out of the call that read them.
    QString m_budgetError;
    int m_dataWarnings = 0;
    QString m_firstDataWarning;
    bool m_firstWarningFromJpeg = false;
    bool m_firstWarningOwn = false;
    // The kept warnings of the directories read (offset, text), and the
    // directories whose warnings were counted.
    std::vector<std::pair<std::uint64_t, QString>> m_directoryWarnings;
    std::vector<std::uint64_t> m_directoriesCounted;
    // The decoded strip that rows are handed out from: its index and the
    // offset of its directory.
    std::uint32_t m_stripIndex = 0;
    std::uint64_t m_stripDirectory = 0;
    std::vector<unsigned char> m_strip;
    bool m_stripValid = false;
    // A strip read row by row (larger than kMaxStripBuffer) whose codec
    // stopped at a row: its strip, directory and that row; the strip's later
    // rows are 0.
    bool m_rowsStopped = false;
    std::uint32_t m_rowsStoppedStrip = 0;
    std::uint64_t m_rowsStoppedDirectory = 0;
    std::uint32_t m_rowsStoppedRow = 0;
    // The libtiff handle: closed by its owner on every path, also when a
    // constructor refuses the file after opening it. Declared last, so that
    // it is closed first, while the members libtiff's callbacks touch are
    // still there.
    OwnedHandle<tiff, &closeTiffHandle> m_tif;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
