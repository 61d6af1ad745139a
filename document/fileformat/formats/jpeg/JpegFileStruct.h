#pragma once
// The JPEG file structure over libjpeg-turbo: the error trap, the device
// source and destination, our own processor of the metadata segments (COM,
// APP1, APP2, APP13), and one decompression (JpegReader) or compression
// (JpegWriter) of one device.
//
// libjpeg reports fatal errors through error_exit, which must not return and
// through which no C++ exception may pass. Every libjpeg call runs inside
// guarded(): error_exit records the library's message and longjmps back to
// that frame, which then throws FileFormatError. Between setjmp and the call
// there is only C code, so no destructor is skipped.

#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"
#include "base/Size.h"
#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/OwnedHandle.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringList>

#include <csetjmp>
#include <cstdio>
#include <functional>
#include <list>
#include <utility>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Jpeg {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // The entropy decoder needed data past the end of a scan's data.
    bool scanCut;
    // libjpeg's warnings of corrupt data since the last header read, and
    // the first one's text. Not counted: the data running out (the
    // cut-short check reports it) and a newer JFIF revision.
    unsigned dataWarnings;
    char firstDataWarning[JMSG_LENGTH_MAX];
    // A scan's data ended at the end-of-image marker (a file cut short
    // that ends with one all the same, or data too short for its image):
    // the cut-short check's, when it finds rows missing; else corrupt data.
    bool endMarkerWarning;
    char endMarkerWarningText[JMSG_LENGTH_MAX];
    void (*defaultEmitMessage)(j_common_ptr, int) = nullptr; // libjpeg's own, when replaced
};

// The source, read in blocks: a whole QIODevice (the JPEG begins at its
// offset 0), or a JPEG that begins `offset` bytes into a typed stream. Its
// positions count from the start of the JPEG. Every header read starts again
// at that start; at the end of the data an EOI is inserted; when the decode
// finishes, the device or stream is left just behind the last byte libjpeg
// took (the end-of-image marker).
struct Source {
    jpeg_source_mgr pub;
    QIODevice* device = nullptr;
    BaseReadWrite* stream = nullptr;
    unsigned long long offset = 0;
    JOCTET buffer[65536];
    // The buffer holds the inserted EOI, not bytes of the data.
    bool inserted;
    bool ended;
    // How often the EOI was inserted: more than once when the first one was
    // taken as bytes of a marker segment (the data ended inside it).
    int endInsertions;
    // Where the entropy data first ended: the scan being read and the iMCU
    // rows of it completed when the source ran dry or the entropy decoder
    // met a marker other than a restart marker inside a scan (0: not seen).
    // With `endedFinally` no scan can follow: the source ran dry or the
    // marker ends the image.
    int endedInScan;
    JDIMENSION endedAtRow;
    bool endedFinally;
    // The output row the decoder had reached when the source ran dry (only
    // meaningful once `ended` is set during a decode).
    JDIMENSION endedAtScanline;
};

// The destination: a QIODevice.
struct Destination {
    jpeg_destination_mgr pub;
    QIODevice* device;
    JOCTET buffer[65536];
    bool failed;
};

// The metadata segments (COM, APP1, APP2, APP13), read by our own marker
// processor: libjpeg's saved-marker list walks to its end for every marker it
// adds, so a file of many small segments would cost quadratic time there.
// Comments beyond the reader limit are skipped, not kept.
struct MarkerStore {
    bool keep = false;
    unsigned maxComments = 0;
    unsigned comments = 0;        // comment segments seen
    std::vector<std::pair<int, std::vector<unsigned char>>> markers; // code, data in file order
};

// Runs f (libjpeg calls only) with the error trap armed.
template <typename F> void guarded(ErrorManager& err, F&& f)
{
    if (setjmp(err.jump)) {
        throw FileFormatError(QString::fromLocal8Bit(err.message));
    }
    f();
}

// The identifier of an XMP packet in an APP1 segment.
extern const char kXmpId[29];

// One decompression of one device, or of a JPEG inside another file. It is
// also a byte stream over the same data (GetChar, Seek and Position count
// from the start of the JPEG and go straight to the source, past libjpeg's
// buffer); the typed reads it inherits work on the device of a device
// reader only.
class JpegReader : public BaseReadWrite {
public:
    // A JPEG that fills `device` from offset 0 (the device is seeked there,
    // whatever its position). A null device throws "Can not create
    // JpegFileStruct!".
    explicit JpegReader(QIODevice* device);
    // A JPEG that begins `offset` bytes into `stream` (seeked there); the
    // stream is not owned.
    JpegReader(BaseReadWrite* stream, unsigned offset);
    ~JpegReader() override;
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    // The next byte of the data; "Read error!" at its end.
    unsigned char GetChar() override;
    bool Seek(unsigned long long pos) override;
    unsigned long long Position() override;
    using BaseReadWrite::GetChar;

    // Reads the header; with `markers` the metadata segments are kept.
    // Returns libjpeg's result (1 an image, 2 tables only). Data that end
    // before the first scan throw FileFormatError::readError() (the file
    // ends); libjpeg's other errors throw with its words.
    int readHeader(bool requireImage, bool markers);

    void collectMarkers();

    // Photoshop image resources: the IPTC block (1028) of the first resource.
    void parseApp13(const JOCTET* d, unsigned n);

    // Fills the tree from the collected segments; true when anything was found.
    bool readMetaData(PContainerNode tree);

    static PContainerNode getOrCreate(PContainerNode parent, const char* name);


    // The EXIF thumbnail ("/TMP/IFD1" "JPEGInterchangeFormatArray") counts
    // when it has the main image's orientation (landscape, portrait; square
    // matches both) and is at most kMaxThumbnailSide on either side.
    static constexpr unsigned kMaxThumbnailSide = 4096;
    bool sameOrientation(unsigned w, unsigned h) const;

    static QByteArray thumbnailBytes(PContainerNode root);

    // Decodes the EXIF thumbnail at full scale, turned by this file's
    // orientation, when it qualifies and its longer side reaches `size`.
    // A damaged thumbnail gives false.
    bool loadThumbnail(PContainerNode root, PixelPlane& plane, unsigned size, ProgressData* progress);

    // The main image's size, then the EXIF thumbnail's when it qualifies.
    std::list<Detail::SizeT<int>> getSizesOfImages(PContainerNode root);

    // The image information from the header and the collected segments:
    // size (exchanged for orientations 5 to 8), components, the decoded
    // colour space and the file's profiles (the EXIF "InterColorProfile",
    // then the APP2 chunks joined), for the profile policy.
    ImageInfoStruct imageInfo(PContainerNode tree) const;

    void getResolution();

    ColorSpace colorSpace() const;

    void readScaledImage(PixelPlane& plane, unsigned denominator, bool withAlpha, unsigned orientation,
                         ProgressData* progress);

    // A file of several scans (progressive, say) is decoded from one buffer
    // of all its coefficients, whatever the output scale: two bytes for each
    // of the 64 coefficients of every block of every component. That buffer
    // must lie within the reader limits.
    void checkCoefficientBuffer();

    // Whether every pixel of `row` has the colour in `colour` (taken from the
    // row's first pixel when `colour` is empty).
    static bool uniformRow(const JSAMPLE* row, int width, std::size_t pixelBytes, std::vector<JSAMPLE>& colour);

    // Back to the start of the stream for a second decode.
    void rewind();

    jpeg_decompress_struct m_cinfo;
    ErrorManager m_err;
    Source m_source;
    MarkerStore m_markers;
    bool m_multipleScans = false; // set before each decode
    // Holds m_cinfo once libjpeg made it: destroyed on every path, also
    // when the constructor throws after making it.
    OwnedHandle<jpeg_decompress_struct, &jpeg_destroy_decompress> m_created;

    QStringList comments;
    QByteArray exif, xmp, iptc;
    // Set by readMetaData when the EXIF segment was set aside (the walks'
    // budget spent): the load warning that says so, with the reason.
    QString exifLeftOut;
    // Set by readMetaData when the EXIF resolution has a term of 0
    // (ResolutionNotTakenWarning): the load warning.
    QString exifResolutionNotTaken;
    // The ICC_PROFILE segments in stored order: their number, their count
    // and what they carry.
    struct IccSegment {
        unsigned number = 0, count = 0;
        QByteArray bytes;
    };
    std::vector<IccSegment> iccSegments;
    // The profile the segments hold: joined by their numbers (the first
    // segment of each number; later ones with other data are said in
    // `ambiguity`), or (numbered against the format's rules) in stored order
    // when that is one whole profile; empty with the reason in `leftOut`
    // when they hold none.
    QByteArray iccProfile(QString* leftOut, QString* ambiguity) const;
    unsigned short orientation = 1;
    // Set by readScaledImage when the data ended inside the image.
    bool truncated = false, progressiveCut = false;
    unsigned truncatedAtRow = 0, decodedRows = 0;
    // Set by readScaledImage: libjpeg's warnings of corrupt data met while
    // the header was read and the image decoded (libjpeg goes on past
    // them, so some pixels may be wrong), and the first one's text.
    unsigned dataWarnings = 0;
    QString firstDataWarning;
    double xResolution = 72, yResolution = 72;
    unsigned resolutionUnit = 2;

private:
    void setUp();
};

// One compression into one device.
class JpegWriter {
public:
    explicit JpegWriter(QIODevice* device);
    ~JpegWriter();
    void writeMarker(int code, const QByteArray& data);
    // The profile as numbered APP2 chunks; left out when it needs more
    // than 255 of them.
    void writeProfile(const QByteArray& profile);

    jpeg_compress_struct m_cinfo;
    ErrorManager m_err;
    Destination m_dest;
    // Holds m_cinfo once libjpeg made it (as the reader's).
    OwnedHandle<jpeg_compress_struct, &jpeg_destroy_compress> m_created;
};

// Opens the device for reading when it is not readable yet.
bool openForReading(QIODevice* device);

// Writes a small 8-bit RGB picture (a thumbnail) as one complete baseline
// JPEG stream to the device: the given quality without chroma subsampling,
// optimised Huffman tables, a JFIF header of 72 x 72 dots per inch and the
// Adobe marker, no other marker. `row(y)` gives row y as interleaved RGB.
// FileFormatError when libjpeg or the device fails.
void WriteRgbThumbnail(QIODevice* device, int width, int height, int quality,
    const std::function<const unsigned char*(int)>& row);

} // namespace Jpeg
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
