// JPEG reading and writing over libjpeg-turbo.
//
// libjpeg reports fatal errors through error_exit, which must not return and
// through which no C++ exception may pass. Every libjpeg call runs inside
// guarded(): error_exit records the library's message and longjmps back to
// that frame, which then throws FileFormatError. Between setjmp and the call
// there is only C code, so no destructor is skipped.

#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"

#include "colorstorage/ProfileRegistry.h"
#include "colorstorage/QImageBridge.h"
#include "cmm/cProfile.h"
#include "datastorage/DataChannel.h"
#include "colorstorage/QImageExchange.h"
#include "document/fileformat/CameraSensor.h"
#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/PlaneRows.h"
#include "document/fileformat/formats/SaveOptionsSettings.h"
#include "document/fileformat/formats/jpeg/JpegMarkerWriter.h"
#include "document/fileformat/formats/Software.h"
#include "document/fileformat/formats/panels/SaveOptionsJpeg.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <utility>
#include <vector>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("FileFormat", text);
}

// pub has to stay the first member: libjpeg only knows a jpeg_error_mgr pointer, and the callbacks
// cast cinfo->err back to ErrorManager to reach the other fields. The reader and the writer each
// own one, so a jump lands in the guarded() frame of the object that failed.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // The entropy decoder needed data past the end of a scan's data.
    bool scanCut;
    void (*defaultEmitMessage)(j_common_ptr, int) = nullptr; // libjpeg's own, when replaced
};

extern "C" void errorExit(j_common_ptr cinfo)
{
    // The text is formatted into our own buffer before the jump, because guarded() builds the
    // exception from it. Control does not come back here or to the libjpeg function that failed.
    ErrorManager* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

extern "C" void outputMessage(j_common_ptr) {}


// ---- source: a QIODevice, read in blocks; at the end an EOI is inserted
struct Source {
    // fillInputBuffer and emitMessage cast cinfo->src back to Source, which works only while pub
    // is the first member. libjpeg reads through next_input_byte and bytes_in_buffer, which point
    // into buffer.
    jpeg_source_mgr pub;
    QIODevice* device;
    JOCTET buffer[65536];
    // Set once the device gives no more bytes. From then on the device is not read again until
    // rewind() clears the flag, and each refill supplies a two-byte end marker.
    bool ended;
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

// libjpeg's warnings as its default handler treats them (counted, nothing
// printed), a scan whose data ran out noted in the error manager, and the
// point where the image data ended noted in the source.
extern "C" void emitMessage(j_common_ptr cinfo, int level)
{
    // libjpeg passes warnings with level -1 and trace messages with level 0 or higher.
    // JWRN_HIT_MARKER means that the entropy decoder ran into a marker and goes on with zero bits,
    // so what it decodes from there is filler. readScaledImage uses this flag to decide whether
    // the image is truncated.
    if (level < 0 && cinfo->err->msg_code == JWRN_HIT_MARKER)
        reinterpret_cast<ErrorManager*>(cinfo->err)->scanCut = true;
    if (level < 0 && cinfo->is_decompressor && cinfo->err->msg_code == JWRN_HIT_MARKER) {
        j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(cinfo);
        Source* src = reinterpret_cast<Source*>(d->src);
        // after a restart marker the data resumes; after any other marker
        // none comes in this scan
        const bool restart = d->unread_marker >= JPEG_RST0 && d->unread_marker <= JPEG_RST0 + 7;
        // Only the first end is recorded, as a later scan would otherwise overwrite the point
        // where data was first lost. The value 0 can stand for not seen because libjpeg numbers
        // scans from 1.
        if (!restart && src->endedInScan == 0) {
            src->endedInScan = d->input_scan_number;
            src->endedAtRow = d->input_iMCU_row;
            // An EOI ends the whole image, so no later scan can refine these rows. Another marker
            // leaves that open.
            src->endedFinally = d->unread_marker == JPEG_EOI;
        }
    }
    reinterpret_cast<ErrorManager*>(cinfo->err)->defaultEmitMessage(cinfo, level);
}

extern "C" void initSource(j_decompress_ptr) {}

extern "C" boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    Source* src = reinterpret_cast<Source*>(cinfo->src);
    const qint64 n = src->ended ? 0 : src->device->read(reinterpret_cast<char*>(src->buffer), sizeof src->buffer);
    if (n <= 0) {
        // The output row is noted once, at the moment the data runs out; later calls find ended
        // set and leave it alone.
        if (!src->ended)
            src->endedAtScanline = cinfo->output_scanline;
        if (!src->ended && src->endedInScan == 0) {
            src->endedInScan = cinfo->input_scan_number;
            src->endedAtRow = cinfo->input_iMCU_row;
            src->endedFinally = true;
        }
        src->ended = true;
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // A made-up end-of-image marker lets libjpeg finish in an orderly way: it pads the missing
        // data and still delivers an image of full size. Returning FALSE would mean suspension
        // instead, which readScaledImage would take for a read error.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        src->pub.next_input_byte = src->buffer;
        src->pub.bytes_in_buffer = 2;
        return TRUE;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = std::size_t(n);
    return TRUE;
}

extern "C" void skipInputData(j_decompress_ptr cinfo, long count)
{
    Source* src = reinterpret_cast<Source*>(cinfo->src);
    while (count > 0) {
        // A skip may span several blocks. Skipping 100,000 bytes with 40,000 buffered uses those
        // up, refills, and drops the other 60,000 from the new block if it holds that many. Past
        // the end each refill supplies two bytes, so the loop still finishes.
        if (src->pub.bytes_in_buffer == 0)
            fillInputBuffer(cinfo);
        const long step = std::min<long>(count, long(src->pub.bytes_in_buffer));
        src->pub.next_input_byte += step;
        src->pub.bytes_in_buffer -= std::size_t(step);
        count -= step;
    }
}

// Unused bytes in the buffer are not given back, so the device position after a decode is not the
// end of the JPEG data. CanLoadFile therefore seeks back itself.
extern "C" void termSource(j_decompress_ptr) {}

// ---- destination: a QIODevice
struct Destination {
    jpeg_destination_mgr pub;
    QIODevice* device;
    JOCTET buffer[65536];
    bool failed;
};

extern "C" void initDestination(j_compress_ptr cinfo)
{
    Destination* dst = reinterpret_cast<Destination*>(cinfo->dest);
    dst->pub.next_output_byte = dst->buffer;
    dst->pub.free_in_buffer = sizeof dst->buffer;
}

extern "C" boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
    Destination* dst = reinterpret_cast<Destination*>(cinfo->dest);
    // libjpeg calls this when the buffer is full, and the whole of it has to be written, whatever
    // free_in_buffer says at that moment. A short write counts as a failure. ERREXIT leaves
    // through errorExit, so the lines that reset the buffer run only after a full write.
    if (dst->device->write(reinterpret_cast<const char*>(dst->buffer), sizeof dst->buffer) !=
        qint64(sizeof dst->buffer)) {
        dst->failed = true;
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
    dst->pub.next_output_byte = dst->buffer;
    dst->pub.free_in_buffer = sizeof dst->buffer;
    return TRUE;
}

extern "C" void termDestination(j_compress_ptr cinfo)
{
    Destination* dst = reinterpret_cast<Destination*>(cinfo->dest);
    // The last block is usually partly filled: with 65,000 of 65,536 bytes free, 536 are written.
    // libjpeg calls this from jpeg_finish_compress, so a save that fails earlier lacks its tail.
    const qint64 n = qint64(sizeof dst->buffer - dst->pub.free_in_buffer);
    if (n > 0 && dst->device->write(reinterpret_cast<const char*>(dst->buffer), n) != n) {
        dst->failed = true;
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
}

// ---- metadata segments (COM, APP1, APP2, APP13), read by our own marker
// processor: libjpeg's saved-marker list walks to its end for every marker it
// adds, so a file of many small segments would cost quadratic time there.
// Comments beyond the reader limit are skipped, not kept.
struct MarkerStore {
    // Cleared for a pass that needs no metadata. The marker processors stay installed across
    // rewind(), so this flag, and not their removal, stops a second pass from collecting the
    // segments again.
    bool keep = false;
    unsigned maxComments = 0;
    unsigned comments = 0;        // comment segments seen
    std::vector<std::pair<int, std::vector<unsigned char>>> markers; // code, data in file order
};

// The next `n` bytes of the source into `out`, or skipped when `out` is null.
// The source never suspends (at its end it repeats an inserted EOI).
void sourceBytes(j_decompress_ptr cinfo, unsigned char* out, std::size_t n)
{
    jpeg_source_mgr* src = cinfo->src;
    while (n > 0) {
        // Segments can cross block borders, so the copy goes piece by piece: 500 bytes wanted with
        // 200 buffered takes the 200, refills, and takes the other 300.
        if (src->bytes_in_buffer == 0)
            (*src->fill_input_buffer)(cinfo);
        const std::size_t step = std::min(n, src->bytes_in_buffer);
        if (out) {
            std::memcpy(out, src->next_input_byte, step);
            out += step;
        }
        src->next_input_byte += step;
        src->bytes_in_buffer -= step;
        n -= step;
    }
}

extern "C" boolean keepMarker(j_decompress_ptr cinfo)
{
    MarkerStore* store = static_cast<MarkerStore*>(cinfo->client_data);
    unsigned char length[2];
    sourceBytes(cinfo, length, 2);
    // The length field counts its own two bytes: a value of 16 means that 14 data bytes follow. A
    // field of 0 or 1 would give a negative count, which is raised to 0.
    const std::size_t n = std::max(0, ((length[0] << 8) | length[1]) - 2);
    const int code = cinfo->unread_marker;
    bool keep = store->keep;
    // Each comment is counted even when it is not kept, so that collectMarkers can report the full
    // number. With a limit of 2, the third comment is skipped but the counter reaches 3.
    if (keep && code == JPEG_COM)
        keep = store->comments++ < store->maxComments;
    unsigned char* out = nullptr;
    bool failed = false;
    if (keep) {
        // A C++ exception must not pass through libjpeg's C frames, so a failed allocation is only
        // noted here. ERREXIT follows outside the handler, since a longjmp out of a catch block
        // would skip the end of the exception's handling.
        try {
            store->markers.emplace_back(code, std::vector<unsigned char>(n));
            out = store->markers.back().second.data();
        } catch (...) {
            failed = true;
        }
    }
    if (failed)
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    // A null out skips the bytes. They have to be consumed either way, or libjpeg would look for
    // the next marker inside this segment.
    sourceBytes(cinfo, out, n);
    return TRUE;
}

// Runs f (libjpeg calls only) with the error trap armed.
template <typename F> void guarded(ErrorManager& err, F&& f)
{
    // setjmp returns 0 on the direct call, and f runs. After errorExit jumps back it returns 1,
    // and the throw happens here, in a C++ frame, with no C frame left between it and the caller's
    // handler.
    if (setjmp(err.jump)) {
        throw FileFormatError(QString::fromLocal8Bit(err.message));
    }
    f();
}

// 28 characters plus the terminating zero: 29 bytes stand before the XMP packet, both when reading
// and when writing.
const char kXmpId[] = "http://ns.adobe.com/xap/1.0/";

// One decompression of one device.
class JpegReader {
public:
    explicit JpegReader(QIODevice* device)
    {
        // The error manager must be in place before jpeg_create_decompress, which can already
        // fail. That call clears the rest of the struct except client_data, so src is set only
        // afterwards.
        std::memset(&m_cinfo, 0, sizeof m_cinfo);
        m_cinfo.err = jpeg_std_error(&m_err.pub);
        m_err.pub.error_exit = errorExit;
        m_err.pub.output_message = outputMessage;
        // jpeg_std_error has just filled in the default handler. It is saved before being
        // replaced, as emitMessage passes messages on to it, and it counts the warnings.
        m_err.defaultEmitMessage = m_err.pub.emit_message;
        m_err.pub.emit_message = emitMessage;
        m_err.scanCut = false;
        m_err.message[0] = 0;
        // The image may start in the middle of a device; rewind() and the file size test in
        // checkCoefficientBuffer count from here.
        m_start = device->pos();
        m_source.device = device;
        guarded(m_err, [&] { jpeg_create_decompress(&m_cinfo); });
        m_created = true;
        m_source.pub.init_source = initSource;
        m_source.pub.fill_input_buffer = fillInputBuffer;
        m_source.pub.skip_input_data = skipInputData;
        m_source.pub.resync_to_restart = jpeg_resync_to_restart;
        m_source.pub.term_source = termSource;
        m_source.pub.bytes_in_buffer = 0;
        m_source.pub.next_input_byte = nullptr;
        m_source.ended = false;
        m_source.endedInScan = 0;
        m_source.endedAtRow = 0;
        m_source.endedFinally = false;
        m_source.endedAtScanline = 0;
        m_cinfo.src = &m_source.pub;
        m_cinfo.client_data = &m_markers;
    }
    ~JpegReader()
    {
        if (m_created)
            jpeg_destroy_decompress(&m_cinfo);
    }

    // Reads the header; with `markers` the metadata segments are kept.
    // Returns libjpeg's result (1 an image, 2 tables only).
    int readHeader(bool requireImage, bool markers)
    {
        int result = 0;
        m_markers.markers.clear();
        m_markers.comments = 0;
        m_markers.keep = markers;
        m_markers.maxComments = ReaderLimits::current().maxTextEntries;
        guarded(m_err, [&] {
            if (markers) {
                for (const int code : {int(JPEG_COM), JPEG_APP0 + 1, JPEG_APP0 + 2, JPEG_APP0 + 13})
                    jpeg_set_marker_processor(&m_cinfo, code, keepMarker);
            }
            // With requireImage false, a stream of tables alone returns 2 and leaves the image
            // size at 0; with true, libjpeg raises an error for it.
            result = jpeg_read_header(&m_cinfo, requireImage ? TRUE : FALSE);
        });
        if (result == JPEG_HEADER_OK) {
            // The size of an image is checked before readScaledImage builds a plane from it.
            // sameOrientation divides by the height, so a zero must not get past this point once
            // an image was found.
            if (m_cinfo.image_width == 0 || m_cinfo.image_height == 0)
                throw FileFormatError::badFileFormat();
            ReaderLimits::current().checkPixels(m_cinfo.image_width, m_cinfo.image_height, "JPEG image size");
        }
        if (markers)
            collectMarkers();
        return result;
    }

    void collectMarkers()
    {
        const std::uint64_t limit = ReaderLimits::current().maxMetadataBytes;
        std::uint64_t iccTotal = 0;
        if (m_markers.comments > m_markers.maxComments)
            qWarning("JPEG: %u comment segments, only the first %u are read", m_markers.comments,
                     m_markers.maxComments);
        for (const auto& marker : m_markers.markers) {
            const int code = marker.first;
            const unsigned char* data = marker.second.data();
            const char* d = reinterpret_cast<const char*>(data);
            const unsigned n = unsigned(marker.second.size());
            if (code == JPEG_COM) {
                comments.append(QString::fromLatin1(d, int(n)));
            } else if (code == JPEG_APP0 + 1) {
                // The identifier is Exif plus two bytes, so the payload starts at offset 6. A
                // later EXIF or XMP segment replaces an earlier one.
                if (n >= 6 && std::memcmp(d, "Exif", 4) == 0)
                    exif = QByteArray(d + 6, int(n - 6));
                else if (n >= 29 && std::memcmp(d, kXmpId, 28) == 0 && d[28] == 0)
                    xmp = QByteArray(d + 29, int(n - 29));
            } else if (code == JPEG_APP0 + 2) {
                // Each chunk carries a head of 14 bytes: the 12-byte identifier with its zero, the
                // chunk number counted from 1, and the chunk count. Chunk 2 of 3 goes to icc[1]
                // whatever its place in the file, so loadIccProfile can join the slots in order.
                // The first chunk with a count above 0 fixes the number of slots; a number outside
                // them is skipped.
                if (n < 14 || std::memcmp(d, "ICC_PROFILE", 12) != 0)
                    continue;
                const unsigned number = data[12];
                const unsigned total = data[13];
                if (icc.empty())
                    icc.resize(total);
                if (number == 0 || number > icc.size())
                    continue;
                // Summed before the data is appended, so the limit holds for all chunks together
                // and not only for a single one.
                iccTotal += n - 14;
                if (iccTotal > limit)
                    throw FileFormatError::limitExceeded("ICC profile bytes", iccTotal, limit);
                icc[number - 1].append(d + 14, int(n - 14));
            } else if (code == JPEG_APP0 + 13) {
                parseApp13(data, n);
            }
        }
    }

    // Photoshop image resources: the IPTC block (1028) of the first resource.
    void parseApp13(const JOCTET* d, unsigned n)
    {
        if (n < 25)
            return;
        unsigned pos = 0;
        while (pos < n && pos < 16 && d[pos] != 0)
            ++pos;
        if (pos >= n || std::memcmp(d, "Photoshop", 9) != 0)
            return;
        ++pos;
        // Seven bytes are needed from here: the 4-byte tag, the 2-byte resource id and the length
        // byte of the name.
        if (n - pos < 7 || std::memcmp(d + pos, "8BIM", 4) != 0)
            return;
        pos += 4;
        const unsigned id = (d[pos] << 8) | d[pos + 1];
        pos += 2;
        if (id != 1028)
            return;
        const unsigned nameLength = d[pos];
        // The name with its length byte is padded to an even size: an empty name takes 2 bytes,
        // one of 3 characters takes 4, one of 4 takes 6. The OR rounds the length up to an odd
        // number, and the length byte makes the sum even.
        pos += 1 + (nameLength | 1);
        // A long name can carry pos past the end of the segment. That test must come first,
        // because the unsigned n - pos would wrap to a huge value.
        if (pos > n || n - pos < 4)
            return;
        const std::uint32_t size = (std::uint32_t(d[pos]) << 24) | (d[pos + 1] << 16) | (d[pos + 2] << 8) | d[pos + 3];
        pos += 4;
        if (size == 0)
            return;
        // Data of odd length is followed by one padding byte, and a size larger than the segment
        // is cut to what is there.
        const std::uint32_t take = std::min<std::uint32_t>(size + (size & 1), n - pos);
        iptc = QByteArray(reinterpret_cast<const char*>(d + pos), int(take));
    }

    // Fills the tree from the collected segments; true when anything was found.
    bool readMetaData(PContainerNode tree)
    {
        bool any = false;
        if (!comments.isEmpty()) {
            PContainerNode tmp = getOrCreate(tree, "TMP");
            PContainerNode text = getOrCreate(tmp, "TEXT");
            for (int i = 0; i < comments.size(); ++i)
                text.AddNode(PDataNode(QByteArray::number(i), comments[i]));
            any = true;
        }
        if (!exif.isEmpty()) {
            QBuffer buffer(&exif);
            buffer.open(QIODevice::ReadOnly);
            TagsFileStruct tags(&buffer);
            any |= tags.ReadMetaData(tree);
            PContainerNode ifd0 = tree.FindContainer("/TMP/IFD0");
            // Orientation and resolution go from IFD0 into the reader's own fields, where the
            // callers pick them up. This method therefore has to run before a decode that should
            // be turned by the file's orientation.
            if (!ifd0.IsEmpty()) {
                PDataNode o = ifd0.GetDataNode("Orientation");
                if (o.ValueCount() > 0)
                    orientation = static_cast<unsigned short>(o.GetUIntValue(0));
                PDataNode xr = ifd0.GetDataNode("XResolution"), yr = ifd0.GetDataNode("YResolution"),
                          ru = ifd0.GetDataNode("ResolutionUnit");
                if (xr.ValueCount() > 0 && yr.ValueCount() > 0 && ru.ValueCount() > 0) {
                    const unsigned unit = ru.GetUIntValue(0);
                    const double x = xr.GetDoubleValue(0), y = yr.GetDoubleValue(0);
                    // Only inch (2) and centimetre (3) are accepted, and only with both values
                    // positive; otherwise the earlier resolution stays.
                    if ((unit == 2 || unit == 3) && x > 0 && y > 0) {
                        xResolution = x;
                        yResolution = y;
                        resolutionUnit = unit;
                    }
                }
            }
        }
        if (!iptc.isEmpty())
            any |= TagsFileStruct::ParseIPTC(tree, iptc);
        if (!xmp.isEmpty()) {
            PContainerNode x = getOrCreate(tree, "XMP");
            x.AddNode(PDataNode("XMP", xmp));
            any = true;
        }
        return any;
    }

    static PContainerNode getOrCreate(PContainerNode parent, const char* name)
    {
        // Reuses a container that an earlier step has added, so that comments, EXIF data and file
        // hints can share one TMP node.
        PContainerNode c = parent.GetSubContainer(QByteArray(name));
        if (c.IsEmpty()) {
            c = PContainerNode(QByteArray(name));
            parent.AddNode(c);
        }
        return c;
    }

    bool loadIccProfile(ProfilePtr& profile) const
    {
        // A missing chunk is an empty slot and adds nothing to the joined data; the result of Load
        // then decides whether the profile counts.
        if (icc.empty())
            return false;
        QByteArray joined;
        for (const QByteArray& chunk : icc)
            joined += chunk;
        profile = ProfilePtr(new CMM::cProfile());
        return profile->Load(reinterpret_cast<const unsigned char*>(joined.constData()),
                             static_cast<unsigned long>(joined.size()));
    }

    // The EXIF thumbnail ("/TMP/IFD1" "JPEGInterchangeFormatArray") counts
    // when it has the main image's orientation (landscape, portrait; square
    // matches both) and is at most kMaxThumbnailSide on either side.
    static constexpr unsigned kMaxThumbnailSide = 4096;
    bool sameOrientation(unsigned w, unsigned h) const
    {
        // The range test comes first: a thumbnail stream of tables alone has size 0, and the
        // division below needs a height. For a 4000 x 3000 image (1.33) a 160 x 120 thumbnail
        // passes, and a 120 x 160 one (0.75) does not.
        if (w == 0 || h == 0 || w > kMaxThumbnailSide || h > kMaxThumbnailSide)
            return false;
        const double main = double(m_cinfo.image_width) / double(m_cinfo.image_height);
        const double thumb = double(w) / double(h);
        return (main >= 1 && thumb >= 1) || (main <= 1 && thumb <= 1);
    }

    static QByteArray thumbnailBytes(PContainerNode root)
    {
        const PContainerNode ifd1 = root.FindContainer("/TMP/IFD1");
        if (ifd1.IsEmpty())
            return QByteArray();
        const PDataNode node = ifd1.GetDataNode("JPEGInterchangeFormatArray");
        return node.ValueCount() > 0 ? node.GetByteArrayValue(0) : QByteArray();
    }

    // Decodes the EXIF thumbnail at full scale, turned by this file's
    // orientation, when it qualifies and its longer side reaches `size`.
    // A damaged thumbnail gives false.
    bool loadThumbnail(PContainerNode root, PixelPlane& plane, unsigned size, ProgressData* progress)
    {
        QByteArray bytes = thumbnailBytes(root);
        if (bytes.isEmpty())
            return false;
        try {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            JpegReader thumb(&buffer);
            // The thumbnail is read without its metadata, so a thumbnail inside the thumbnail is
            // not followed and the nesting stops at one level.
            if (thumb.readHeader(true, false) != JPEG_HEADER_OK)
                return false;
            const unsigned w = thumb.m_cinfo.image_width, h = thumb.m_cinfo.image_height;
            if (!sameOrientation(w, h) || std::max(w, h) < size)
                return false;
            // Decoded into a local plane, so that the caller's plane is untouched when the decode
            // fails halfway.
            PixelPlane decoded;
            thumb.readScaledImage(decoded, 1, false, orientation, progress);
            plane = decoded;
            return true;
        } catch (const FileFormatError&) {
            return false;
        }
    }

    // The main image's size, then the EXIF thumbnail's when it qualifies.
    std::list<Detail::SizeT<int>> getSizesOfImages(PContainerNode root)
    {
        std::list<Detail::SizeT<int>> sizes;
        sizes.emplace_back(int(m_cinfo.image_width), int(m_cinfo.image_height));
        QByteArray bytes = thumbnailBytes(root);
        if (bytes.isEmpty())
            return sizes;
        try {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            JpegReader thumb(&buffer);
            // Tables alone are accepted here without an error; their size of 0 then fails
            // sameOrientation. A thumbnail that cannot be read is left out, and the main size is
            // still returned.
            thumb.readHeader(false, false);
            const unsigned w = thumb.m_cinfo.image_width, h = thumb.m_cinfo.image_height;
            if (sameOrientation(w, h))
                sizes.emplace_back(int(w), int(h));
        } catch (const FileFormatError&) {
        }
        return sizes;
    }

    // The EXIF "InterColorProfile", else the APP2 chunks, checked against the
    // decoded colour space; the space's default when there is none.
    ProfilePtr profileFor(PContainerNode tree, ColorSpace cs) const
    {
        ProfilePtr profile;
        PDataNode exifProfile = tree.FindContainer("/EXIF").GetDataNode("InterColorProfile");
        bool loaded = false;
        if (exifProfile.ValueCount() > 0) {
            const QByteArray bytes = exifProfile.GetByteArrayValue(0);
            profile = ProfilePtr(new CMM::cProfile());
            loaded = profile->Load(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   static_cast<unsigned long>(bytes.size()));
        }
        // An EXIF profile that fails to load falls back to the APP2 chunks, and only when both
        // give nothing is the registry asked for its default. Without a registry the result is an
        // empty pointer.
        if (!loaded)
            loaded = loadIccProfile(profile);
        if (loaded) {
            FileFormatBase::VerificationProfile(profile, cs);
        } else {
            const DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile();
            profile = registry ? registry->GetDefault(cs) : ProfilePtr();
        }
        return profile;
    }

    void getResolution()
    {
        QSettings settings;
        const int screen = settings.value(QStringLiteral("Units/ScreenResolution"), 72).toInt();
        // The setting is the fallback. LoadPlane calls this method before readMetaData, so a JFIF
        // density replaces the setting and a usable EXIF resolution replaces both.
        xResolution = yResolution = screen;
        resolutionUnit = 2;
        if (m_cinfo.saw_JFIF_marker && m_cinfo.X_density > 0 && m_cinfo.Y_density > 0) {
            // JFIF counts 1 for inch and 2 for centimetre, EXIF 2 and 3, so 118 dots per
            // centimetre becomes resolution 118 with unit 3. JFIF unit 0 gives only a pixel aspect
            // ratio, so the screen value stays.
            if (m_cinfo.density_unit == 1 || m_cinfo.density_unit == 2) {
                resolutionUnit = m_cinfo.density_unit == 1 ? 2 : 3;
                xResolution = m_cinfo.X_density;
                yResolution = m_cinfo.Y_density;
            }
        }
    }

    ColorSpace colorSpace() const
    {
        // Tests the colour space that libjpeg delivers, not the one stored: after the header,
        // YCbCr files show up as RGB and YCCK files as CMYK. The answer is valid once readHeader
        // has found an image.
        switch (m_cinfo.out_color_space) {
        case JCS_GRAYSCALE:
            return DataStorage::csGray;
        case JCS_CMYK:
            return DataStorage::csCMYK;
        case JCS_RGB:
            return DataStorage::csRGB;
        default:
            return ColorSpace(0);
        }
    }

    void readScaledImage(PixelPlane& plane, unsigned denominator, bool withAlpha, unsigned orientation,
                         ProgressData* progress)
    {
        // Must precede jpeg_start_decompress, which allocates the coefficient buffer and, for a
        // file of several scans, already reads through all of them.
        checkCoefficientBuffer();
        guarded(m_err, [&] {
            // libjpeg scales within the inverse DCT: denominator 8 turns each 8 x 8 block into one
            // pixel, which makes a small preview much cheaper than a full decode. The output size
            // is rounded up, so 4001 pixels become 501.
            m_cinfo.scale_num = 1;
            m_cinfo.scale_denom = denominator;
            jpeg_start_decompress(&m_cinfo);
        });
        const ColorSpace cs = colorSpace();
        std::vector<DataStorage::Channel> order;
        if (cs == DataStorage::csGray)
            order = {DataStorage::chGray};
        else if (cs == DataStorage::csRGB)
            order = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
        else if (cs == DataStorage::csCMYK)
            order = {DataStorage::chCyan, DataStorage::chMagenta, DataStorage::chYellow, DataStorage::chBlack};
        else
            throw FileFormatError(ErrorKind::Unsupported, tr("Unsupported color space!"));
        // The row writer is set up for one byte per channel in order. A different component count
        // would shift the samples or run past the row.
        if (int(order.size()) != m_cinfo.output_components)
            throw FileFormatError(ErrorKind::Unsupported, tr("Unsupported color space!"));
        const int width = int(m_cinfo.output_width), height = int(m_cinfo.output_height);
        ProgressHelper helper(progress, height);
        plane = PixelPlane(DataStorage::ChannelSet::standardChannels(cs, withAlpha), DataStorage::ChannelType_u8,
                           ISize(width, height), ProfilePtr());
        // CMYK files with this marker store inverted ink values. After the inversion 0 means no
        // ink and 255 full ink, which is the form that the preview code and Save work with.
        const bool invert = cs == DataStorage::csCMYK && m_cinfo.saw_Adobe_marker;
        const std::size_t rowBytes = std::size_t(width) * order.size();
        const std::size_t pixelBytes = order.size();
        // When the image data ended inside the first scan, the blocks of the
        // later iMCU rows hold no coefficient at all: their rows decode to one
        // uniform padding colour. Once a whole iMCU row, two past the one in
        // which the data ended (upsampling reaches into its neighbours), came
        // out uniform and of one colour, the remaining rows are filled with
        // that colour instead of being decoded: what libjpeg would give, at no
        // cost per row. Any other row keeps the decode going.
        const JDIMENSION iMcuHeight = JDIMENSION(m_cinfo.max_v_samp_factor * m_cinfo.min_DCT_scaled_size);
        std::vector<JSAMPLE> padding; // the colour of the uniform rows seen so far
        JDIMENSION uniformRows = 0;
        bool stoppedEarly = false;
        {
            PlaneRowWriter writer(plane, order, 1);
            while (m_cinfo.output_scanline < m_cinfo.output_height) {
                JSAMPROW row = writer.row();
                JDIMENSION got = 0;
                guarded(m_err, [&] { got = jpeg_read_scanlines(&m_cinfo, &row, 1); });
                if (got != 1)
                    throw FileFormatError::readError();
                if (invert)
                    for (std::size_t i = 0; i < rowBytes; ++i)
                        row[i] = JSAMPLE(255 - row[i]);
                // in a file of several scans, a later scan may still bring
                // data for these rows unless the image ended
                const bool pastData = m_source.endedInScan == 1 && (m_source.endedFinally || !m_multipleScans) &&
                                      m_cinfo.output_scanline > (m_source.endedAtRow + 2) * iMcuHeight;
                // output_scanline has already moved past the row just read. With iMCU rows of 16
                // lines and an end in iMCU row 10, the limit is (10 + 2) x 16 = 192, so the test
                // starts with row 192, counted from 0. If rows 192 to 207 are uniform and of one
                // colour, the loop ends there.
                if (pastData && uniformRow(row, width, pixelBytes, padding)) {
                    ++uniformRows;
                } else {
                    // One row that differs ends the run, and the colour is dropped with it, so the
                    // next row tested sets a new one.
                    uniformRows = 0;
                    padding.clear();
                }
                writer.commit();
                helper.NextStep();
                // The second condition leaves an image whose last row has been read to the normal
                // finish.
                if (uniformRows >= iMcuHeight && m_cinfo.output_scanline < m_cinfo.output_height) {
                    stoppedEarly = true;
                    break;
                }
            }
        }
        // The writer's block has closed by now, so the two do not work on the plane at the same
        // time. padding was taken after the CMYK inversion, so it holds plane values, one for each
        // channel in order.
        if (stoppedEarly) {
            const IRect rest(0, int(m_cinfo.output_scanline), width, height);
            for (std::size_t c = 0; c < order.size(); ++c)
                plane.channelReadWrite(order[c])->fillRect(rest, &padding[c]);
        }
        // JPEG has no alpha, so a requested alpha channel is filled as fully opaque.
        if (withAlpha) {
            const unsigned char opaque = 255;
            plane.channelReadWrite(DataStorage::chAlpha)->fillRect(plane.rect(), &opaque);
        }
        // Data that ran out inside a scan, or a marker that cut a scan
        // short: libjpeg filled in the rest, or the decode stopped early and
        // the padding colour did. A file that lacks only its end-of-image
        // marker loses no pixels and is not counted.
        if (m_err.scanCut && (m_source.ended || stoppedEarly)) {
            // Decided before jpeg_finish_decompress, which reads on to the end-of-image marker and
            // could set ended only then, after the last pixel row was delivered.
            truncated = true;
            progressiveCut = m_cinfo.progressive_mode != 0;
            decodedRows = unsigned(height);
            // libjpeg decodes a band of rows ahead of the rows handed out.
            const unsigned endedRow = m_source.ended ? unsigned(m_source.endedAtScanline)
                                                     : unsigned(m_source.endedAtRow) * unsigned(iMcuHeight);
            // A row counted from 0 and held at or below the last one. After an early stop for a
            // marker in iMCU row 10 with 16 lines each it is 160, and addDamage reports rows 161
            // onwards.
            truncatedAtRow = std::min(endedRow, decodedRows > 0 ? decodedRows - 1 : 0u);
        }
        // jpeg_finish_decompress raises an error while output rows are still unread, so an early
        // stop has to abort.
        if (stoppedEarly)
            guarded(m_err, [&] { jpeg_abort_decompress(&m_cinfo); });
        else
            guarded(m_err, [&] { jpeg_finish_decompress(&m_cinfo); });
        // Turned last: the rows are written, counted and padded in file order, and truncatedAtRow
        // refers to that order.
        CameraSensor::Rotate(plane, static_cast<unsigned short>(orientation));
    }

    // A file of several scans (progressive, say) is decoded from one buffer
    // of all its coefficients, whatever the output scale: two bytes for each
    // of the 64 coefficients of every block of every component. That buffer
    // must lie within the reader limits.
    void checkCoefficientBuffer()
    {
        bool multiple = false;
        guarded(m_err, [&] { multiple = jpeg_has_multiple_scans(&m_cinfo); });
        m_multipleScans = multiple;
        if (!multiple)
            return;
        std::uint64_t bytes = 0;
        for (int c = 0; c < m_cinfo.num_components; ++c) {
            const jpeg_component_info& comp = m_cinfo.comp_info[c];
            const std::uint64_t h = std::max(comp.h_samp_factor, 1), v = std::max(comp.v_samp_factor, 1);
            // Block counts are rounded up to whole MCUs. For 4000 x 3000 pixels with chroma halved
            // both ways, luma has 500 x 376 = 188,000 blocks and each chroma component 250 x 188 =
            // 47,000. Together that is 282,000 blocks of 128 bytes, or 36,096,000 bytes.
            const std::uint64_t columns = (comp.width_in_blocks + h - 1) / h * h;
            const std::uint64_t rows = (comp.height_in_blocks + v - 1) / v * v;
            bytes += mulSaturated(mulSaturated(columns, rows), 64 * sizeof(JCOEF));
        }
        ReaderLimits::current().checkAllocation(bytes, "JPEG coefficient buffer");
        // Every block is coded in the first scan of its component with at
        // least one bit (a Huffman code): a file of less than half that
        // (the buffer counts blocks padded to whole MCUs) cannot fill its
        // declared size, and would cost the whole buffer anyway.
        QIODevice* device = m_source.device;
        // A sequential device has no known size to compare with, so the test below is left out.
        if (device->isSequential())
            return;
        const std::uint64_t blocks = bytes / (64 * sizeof(JCOEF));
        const std::uint64_t fileBytes = std::uint64_t(std::max<qint64>(0, device->size() - m_start));
        // For the 282,000 blocks of the example above, a file of fewer than 17,625 bytes is
        // refused.
        if (fileBytes < blocks / 16)
            throw FileFormatError(ErrorKind::ReadError,
                                  tr("Corrupt JPEG file: %1 bytes cannot hold the scans of %2 x %3 pixels")
                                      .arg(fileBytes)
                                      .arg(m_cinfo.image_width)
                                      .arg(m_cinfo.image_height));
    }

    // Whether every pixel of `row` has the colour in `colour` (taken from the
    // row's first pixel when `colour` is empty).
    static bool uniformRow(const JSAMPLE* row, int width, std::size_t pixelBytes, std::vector<JSAMPLE>& colour)
    {
        // The colour is kept across calls, so later rows are compared with the first row of the
        // run and not only within themselves. The caller clears it when a run ends.
        if (colour.empty())
            colour.assign(row, row + pixelBytes);
        for (int x = 0; x < width; ++x, row += pixelBytes)
            if (std::memcmp(row, colour.data(), pixelBytes) != 0)
                return false;
        return true;
    }

    // Back to the start of the stream for a second decode.
    void rewind()
    {
        // The abort brings the decompressor back to its start state, while the source and the
        // marker processors stay in place. The buffer is emptied because its bytes belong to the
        // old position. readHeader has to be called again before the next decode.
        guarded(m_err, [&] { jpeg_abort_decompress(&m_cinfo); });
        m_source.device->seek(m_start);
        m_source.pub.bytes_in_buffer = 0;
        m_source.ended = false;
        m_source.endedInScan = 0;
        m_source.endedAtRow = 0;
        m_source.endedFinally = false;
    }

    // m_cinfo holds pointers to m_err, m_source and m_markers, so a reader must not be copied or
    // moved: the copy would work through the members of the original.
    jpeg_decompress_struct m_cinfo;
    ErrorManager m_err;
    Source m_source;
    MarkerStore m_markers;
    bool m_multipleScans = false; // set before each decode
    qint64 m_start = 0;
    bool m_created = false;

    QStringList comments;
    QByteArray exif, xmp, iptc;
    std::vector<QByteArray> icc;
    unsigned short orientation = 1;
    // Set by readScaledImage when the data ended inside the image.
    bool truncated = false, progressiveCut = false;
    unsigned truncatedAtRow = 0, decodedRows = 0;
    double xResolution = 72, yResolution = 72;
    unsigned resolutionUnit = 2;
};

bool openForReading(QIODevice* device)
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable())
        return device->open(QIODevice::ReadOnly);
    return true;
}

void addHints(PContainerNode tree, const JpegReader& r)
{
    PContainerNode hints = JpegReader::getOrCreate(JpegReader::getOrCreate(tree, "TMP"), "FileHints");
    hints.AddNode(PDataNode("FileFormat", QStringLiteral("JPEG")));
    PContainerNode std = JpegReader::getOrCreate(tree, "STD");
    std.AddNode(PDataNode("XResolution", r.xResolution));
    std.AddNode(PDataNode("YResolution", r.yResolution));
    std.AddNode(PDataNode("ResolutionUnit", r.resolutionUnit));
    // Width and Height are those stored in the file, before any turning by orientation, in
    // contrast to GetImageInfo.
    std.AddNode(PDataNode("Width", unsigned(r.m_cinfo.image_width)));
    std.AddNode(PDataNode("Height", unsigned(r.m_cinfo.image_height)));
}

// A decode that ran out of data: "/TMP/FileHints" "Damaged" says so (in the
// file's row order, before any orientation), so that a caller can refuse the
// partial image; libjpeg's fill-in keeps the size.
void addDamage(PContainerNode tree, const JpegReader& r)
{
    PContainerNode hints = JpegReader::getOrCreate(JpegReader::getOrCreate(tree, "TMP"), "FileHints");
    // In a progressive file a scan can cover the whole image, so no single row marks where the
    // loss begins, and the text names only the number of rows. Otherwise a truncatedAtRow of 160
    // in an image of 480 rows reads as rows 161 to 480 of 480.
    const QString text =
        r.progressiveCut
            ? tr("The file ends before the image is complete (a scan of its %1 rows is cut short)").arg(r.decodedRows)
            : tr("The file ends before the image is complete (rows %1 to %2 of %2 are filled in)")
                  .arg(r.truncatedAtRow + 1)
                  .arg(r.decodedRows);
    hints.AddNode(PDataNode("Damaged", text));
}

// ---- writing

class JpegWriter {
public:
    explicit JpegWriter(QIODevice* device)
    {
        std::memset(&m_cinfo, 0, sizeof m_cinfo);
        // The same order as in the reader: the error manager first, then the create call, which
        // clears dest, then the destination.
        m_cinfo.err = jpeg_std_error(&m_err.pub);
        m_err.pub.error_exit = errorExit;
        m_err.pub.output_message = outputMessage;
        m_err.message[0] = 0;
        guarded(m_err, [&] { jpeg_create_compress(&m_cinfo); });
        m_created = true;
        m_dest.device = device;
        m_dest.failed = false;
        m_dest.pub.init_destination = initDestination;
        m_dest.pub.empty_output_buffer = emptyOutputBuffer;
        m_dest.pub.term_destination = termDestination;
        m_cinfo.dest = &m_dest.pub;
    }
    ~JpegWriter()
    {
        if (m_created)
            jpeg_destroy_compress(&m_cinfo);
    }
    void writeMarker(int code, const QByteArray& data)
    {
        // The two-byte length field also counts itself, so 65,535 - 2 = 65,533 data bytes are the
        // most a segment can hold.
        if (data.size() > 65533)
            throw FileFormatError(tr("Bogus marker length"));
        // libjpeg accepts markers only after jpeg_start_compress and before the first scanline.
        guarded(m_err, [&] {
            jpeg_write_marker(&m_cinfo, code, reinterpret_cast<const JOCTET*>(data.constData()),
                              unsigned(data.size()));
        });
    }
    // The profile as numbered APP2 chunks; left out when it needs more
    // than 255 of them.
    void writeProfile(const QByteArray& profile)
    {
        for (const QByteArray& chunk : IccChunks(profile))
            writeMarker(JPEG_APP0 + 2, chunk);
    }

    jpeg_compress_struct m_cinfo;
    ErrorManager m_err;
    Destination m_dest;
    bool m_created = false;
};

} // namespace

// ---- save options

FileSaveOptionsJpeg::FileSaveOptionsJpeg(const FileFormatBase* format, ColorSpace cs, ChannelType, BaseCapsFlags present,
                                         LostFeaturesFlags lost, bool withPanel)
    : FileSaveOptionsBase(format, present, lost)
{
    // Loaded first, so that the stored values are in place when the panel receives this object.
    LoadOptions();
    // Three values are in use: 1 for gray, 2 for RGB and 4 for CMYK. Save picks the channels and
    // the libjpeg input space from them.
    jpegColorSpace = cs == DataStorage::csGray ? 1 : cs == DataStorage::csCMYK ? 4 : 2;
    if (withPanel)
        panel = new SaveOptionsJpeg(this);
}

// The choices are written back when the object goes away, and this includes objects made without a
// panel.
FileSaveOptionsJpeg::~FileSaveOptionsJpeg() { SaveOptions(); }

void FileSaveOptionsJpeg::LoadOptions()
{
    SetUsedAlpha(false);
    const std::unique_ptr<QSettings> settings = SaveOptionsSettings();
    // Without a settings store both features are on, and quality keeps the value it already has.
    if (!settings) {
        SetUsedProfile(true);
        SetUsedExif(true);
        return;
    }
    SetUsedProfile(settings->value(QStringLiteral("FileOptions/Jpeg/UsedProfile"), true).toBool());
    SetUsedExif(settings->value(QStringLiteral("FileOptions/Jpeg/UsedExif"), true).toBool());
    // The value is unsigned, so only the upper end needs a limit: a stored 250 becomes 100.
    quality = std::min(100u, settings->value(QStringLiteral("FileOptions/Jpeg/Quality"), 90).toUInt());
}

void FileSaveOptionsJpeg::SaveOptions() const
{
    const std::unique_ptr<QSettings> settings = SaveOptionsSettings();
    if (!settings)
        return;
    settings->setValue(QStringLiteral("FileOptions/Jpeg/UsedProfile"), bool(usedFeatures & bcProfile));
    settings->setValue(QStringLiteral("FileOptions/Jpeg/UsedExif"), bool(usedFeatures & bcExif));
    settings->setValue(QStringLiteral("FileOptions/Jpeg/Quality"), quality);
}

// ---- the format

ColorSpace FileFormatJpeg::TrueColorSpace(ColorSpace space) const
{
    if (space == DataStorage::csGray || space == DataStorage::csCMYK)
        return space;
    return DataStorage::csRGB;
}

bool FileFormatJpeg::CanLoadFile(QIODevice* device) const
{
    if (!openForReading(device))
        return false;
    // The position is restored on success and on failure, because the callers go on to build a new
    // JpegReader at the same place.
    const qint64 start = device->pos();
    bool ok = false;
    try {
        JpegReader reader(device);
        ok = reader.readHeader(false, false) == JPEG_HEADER_OK;
        if (!ok)
            SetBadFileFormat();
    } catch (const FileFormatError& e) {
        // errorExit hands on only the message text, so the wording of libjpeg's error for a
        // missing start marker is what tells a foreign file from a damaged JPEG here.
        if (e.message().contains(QLatin1String("Not a JPEG file")))
            SetBadFileFormat();
        else
            SetError(e.kind(), e.message());
    } catch (...) {
        SetBadFileFormat();
    }
    device->seek(start);
    return ok;
}

bool FileFormatJpeg::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                               shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("FileFormatJpeg::LoadPlane()", true, [&] {
        JpegReader reader(device);
        if (reader.readHeader(true, true) != JPEG_HEADER_OK)
            throw FileFormatError::badFileFormat();
        PContainerNode tree;
        // The order matters: readMetaData may override the resolution set by getResolution, and it
        // finds the orientation that readScaledImage is given. It also fills the tree in which
        // profileFor looks for an EXIF profile.
        reader.getResolution();
        reader.readMetaData(tree);
        reader.readScaledImage(plane, 1, true, reader.orientation, progress);
        const ColorSpace cs = reader.colorSpace();
        profile = reader.profileFor(tree, cs);
        if (metadata) {
            // Done after the decode, because truncated is known only then.
            addHints(tree, reader);
            if (reader.truncated)
                addDamage(tree, reader);
            NodeContainerToMetaData(metadata, tree);
        }
        PixelPlane thumbnail;
        if (preview && reader.loadThumbnail(tree, thumbnail, 256, nullptr)) {
            // The file's own thumbnail spares a second decode.
            *preview = QImage();
            DataStorage::ThumbnailToQImage(*preview, thumbnail, 256);
        } else if (preview) {
            *preview = QImage();
            unsigned d = 8;
            // Finds the largest reduction among 8, 4 and 2 that leaves at least one side at
            // TwoMaxThumbnailSize or more, and ends at 1 when none does. The plane may already be
            // turned, which does not matter as both sides are tested.
            while (d > 1 && unsigned(plane.width()) / d < TwoMaxThumbnailSize &&
                   unsigned(plane.height()) / d < TwoMaxThumbnailSize)
                d /= 2;
            PixelPlane small;
            if (d == 1) {
                small = plane;
            } else {
                // Another scale needs a second pass over the stream. The header is read without
                // markers this time, so the metadata is not collected twice.
                reader.rewind();
                reader.readHeader(true, false);
                reader.readScaledImage(small, d, false, reader.orientation, nullptr);
            }
            QImage image(small.width(), small.height(), QImage::Format_RGB32);
            std::vector<DataStorage::Channel> order =
                cs == DataStorage::csGray ? std::vector<DataStorage::Channel>{DataStorage::chGray}
                                          : cs == DataStorage::csCMYK
                                                ? std::vector<DataStorage::Channel>{DataStorage::chCyan,
                                                                                    DataStorage::chMagenta,
                                                                                    DataStorage::chYellow,
                                                                                    DataStorage::chBlack}
                                                : std::vector<DataStorage::Channel>{DataStorage::chRed,
                                                                                    DataStorage::chGreen,
                                                                                    DataStorage::chBlue};
            PlaneRowReader rows(small, order, 1);
            for (int y = 0; y < small.height(); ++y) {
                const std::uint8_t* s = rows.row(y);
                QRgb* d2 = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < small.width(); ++x) {
                    if (order.size() == 1)
                        d2[x] = qRgb(s[x], s[x], s[x]);
                    else if (order.size() == 3)
                        d2[x] = qRgb(s[3 * x], s[3 * x + 1], s[3 * x + 2]);
                    else {
                        // Converts ink to light. With cyan 0 and black 128, k is 127 and red
                        // becomes 255 x 127 / 255 = 127; with black at 255 all three colours
                        // become 0.
                        const int k = 255 - s[4 * x + 3];
                        d2[x] = qRgb((255 - s[4 * x]) * k / 255, (255 - s[4 * x + 1]) * k / 255,
                                     (255 - s[4 * x + 2]) * k / 255);
                    }
                }
            }
            *preview = image.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        CheckMonotone(plane);
        return true;
    });
}

bool FileFormatJpeg::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    if (!CanLoadFile(device) || !metadata)
        return false;
    return RunEntry("FileFormatJpeg::LoadMetaInfo()", false, [&] {
        JpegReader reader(device);
        if (reader.readHeader(true, true) != JPEG_HEADER_OK)
            return false;
        PContainerNode tree;
        // A file without metadata counts as a failure here, in contrast to LoadPlane, which
        // ignores this result.
        if (!reader.readMetaData(tree))
            return false;
        addHints(tree, reader);
        NodeContainerToMetaData(metadata, tree);
        return true;
    });
}

bool FileFormatJpeg::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("FileFormatJpeg::GetImageInfo()", false, [&] {
        JpegReader reader(device);
        if (reader.readHeader(false, true) != JPEG_HEADER_OK)
            throw FileFormatError::badFileFormat();
        PContainerNode tree;
        reader.readMetaData(tree);
        info.width = int(reader.m_cinfo.image_width);
        info.height = int(reader.m_cinfo.image_height);
        // Orientations 5 to 8 include a quarter turn, so the size reported is the one after
        // turning: 4000 x 3000 with orientation 6 gives 3000 x 4000.
        if (reader.orientation > 4)
            std::swap(info.width, info.height);
        info.bitsPerSample = 8;
        info.samplesPerPixel = reader.m_cinfo.num_components;
        // This is the colour space that libjpeg delivers, so a YCbCr file is reported as RGB,
        // while samplesPerPixel is the number of components in the file.
        switch (reader.m_cinfo.out_color_space) {
        case JCS_GRAYSCALE: info.colorModel = 1; break;
        case JCS_RGB: info.colorModel = 2; break;
        case JCS_CMYK: info.colorModel = 3; break;
        default: info.colorModel = 0;
        }
        info.channelType = DataStorage::ChannelType_u8;
        return info.width != 0 && info.height != 0;
    });
}

SaveOptionsPtr FileFormatJpeg::CreateNativeSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>&,
                                                       BaseCapsFlags features, LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsJpeg(this, space, type, features, lost, false));
}

SaveOptionsPtr FileFormatJpeg::CreateSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>&,
                                                 BaseCapsFlags features, LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsJpeg(this, space, type, features, lost, true));
}

bool FileFormatJpeg::Save(const SaveOptionsPtr& options, ProgressData* progress) const
{
    return RunEntry("FileFormatJpeg::Save()", true, [&] {
        // Options made for another format fail the cast and end as a write error, as does a
        // missing device.
        const FileSaveOptionsJpeg* jo = dynamic_cast<const FileSaveOptionsJpeg*>(options.get());
        if (!jo || !options->device)
            throw FileFormatError::writeError();
        const PixelPlane& plane = options->plane;
        // 65,500 is the largest side libjpeg accepts. The test comes before the writer exists, so
        // nothing has reached the device when it fails.
        if (plane.width() <= 0 || plane.height() <= 0 || plane.width() > 65500 || plane.height() > 65500)
            throw FileFormatError(ErrorKind::Unsupported, tr("Unsupported image size!"));
        std::vector<DataStorage::Channel> order;
        J_COLOR_SPACE in;
        ColorSpace cs;
        if (jo->jpegColorSpace == 1) {
            order = {DataStorage::chGray};
            in = JCS_GRAYSCALE;
            cs = DataStorage::csGray;
        } else if (jo->jpegColorSpace == 4) {
            order = {DataStorage::chCyan, DataStorage::chMagenta, DataStorage::chYellow, DataStorage::chBlack};
            in = JCS_CMYK;
            cs = DataStorage::csCMYK;
        } else {
            order = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
            in = JCS_RGB;
            cs = DataStorage::csRGB;
        }
        // Nothing is converted here: the plane must already hold the chosen channels as 8-bit
        // samples.
        for (DataStorage::Channel c : order)
            if (!plane.hasChannel(c) || plane.channelType(c) != DataStorage::ChannelType_u8)
                throw FileFormatError(ErrorKind::Unsupported, tr("Unsupported color space!"));

        double xRes = 72, yRes = 72;
        unsigned unit = 2;
        {
            QSettings settings;
            xRes = yRes = settings.value(QStringLiteral("Units/ScreenResolution"), 72).toInt();
        }
        QString author, copyright;
        QDateTime creationDate;
        if (options->metadata) {
            auto std = options->metadata->GetSection("/STD");
            if (std) {
                const QVariant x = std->GetValue("XResolution"), y = std->GetValue("YResolution"),
                               u = std->GetValue("ResolutionUnit");
                // Both resolutions are taken together or not at all, so one axis does not come
                // from the setting and the other from the metadata. A unit other than 3 is treated
                // as inch.
                if (x.isValid() && y.isValid() && x.toDouble() > 0 && y.toDouble() > 0) {
                    xRes = x.toDouble();
                    yRes = y.toDouble();
                    unit = u.isValid() && u.toUInt() == 3 ? 3 : 2;
                }
                creationDate = std->GetValue("CreationDate").toDateTime();
                author = std->GetValue("Author").toString();
                copyright = std->GetValue("Copyright").toString();
            }
        }

        JpegWriter w(options->device);
        jpeg_compress_struct& c = w.m_cinfo;
        c.image_width = JDIMENSION(plane.width());
        c.image_height = JDIMENSION(plane.height());
        c.input_components = int(order.size());
        c.in_color_space = in;
        guarded(w.m_err, [&] {
            // jpeg_set_defaults needs the input colour space set above and resets the other
            // parameters, so our own values have to come after it.
            jpeg_set_defaults(&c);
            jpeg_set_quality(&c, int(std::min(100u, jo->quality)), TRUE);
            // A factor of 1 for every component keeps chroma at full resolution; the defaults for
            // colour images would halve it in both directions.
            for (int i = 0; i < c.num_components; ++i)
                c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
            c.optimize_coding = TRUE;
            c.density_unit = UINT8(unit == 3 ? 2 : 1);
            // Rounded to whole dots and capped to fit the 16-bit field: 299.7 becomes 300, and
            // 100,000 becomes 65,535.
            c.X_density = UINT16(std::min(65535.0, xRes + 0.5));
            c.Y_density = UINT16(std::min(65535.0, yRes + 0.5));
            // readScaledImage inverts CMYK only when it sees this marker, so the marker and the
            // inversion in the row loop belong together.
            if (in == JCS_CMYK)
                c.write_Adobe_marker = TRUE;
            jpeg_start_compress(&c, TRUE);
        });
        if (options->metadata) {
            // APP1 EXIF (left out when too long), APP1 XMP, APP13 IPTC.
            JpegExifInput in;
            in.metadata = options->metadata;
            in.xResolution = xRes;
            in.yResolution = yRes;
            in.resolutionUnit = unit;
            in.author = author;
            in.copyright = copyright;
            in.creationDate = creationDate;
            in.width = plane.width();
            in.height = plane.height();
            in.planeProfile = plane.profile();
            in.jpegColorSpace = jo->jpegColorSpace;
            in.withExif = (options->presentFeatures & bcExif) && (options->usedFeatures & bcExif);
            const QByteArray exif = ExifPayload(MakeExifIfd0(in), MakeExifIfd1(MakeThumbnail(plane)));
            if (!exif.isEmpty())
                w.writeMarker(JPEG_APP0 + 1, exif);
            auto x = options->metadata->GetSection("/XMP");
            if (x) {
                const QByteArray packet = x->GetValue("XMP").toByteArray();
                // A packet longer than 65,533 - 29 = 65,504 bytes does not fit into one segment
                // and is left out; writeMarker would throw and end the save.
                if (!packet.isEmpty() && packet.size() + 29 <= 65533)
                    w.writeMarker(JPEG_APP0 + 1, QByteArray(kXmpId, 29) + packet);
            }
            const QByteArray iptc = IptcPayload(options->metadata);
            if (!iptc.isEmpty())
                w.writeMarker(JPEG_APP0 + 13, iptc);
        }
        ProfilePtr profile;
        if ((options->presentFeatures & bcProfile) && (options->usedFeatures & bcProfile))
            profile = plane.profile();
        // Also reached when the profile option is off or the plane has no profile. The registry's
        // default for the colour space is then written, if there is one.
        if (!profile) {
            const DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile();
            profile = registry ? registry->GetDefault(cs) : ProfilePtr();
        }
        if (profile) {
            QBuffer buffer;
            buffer.open(QIODevice::ReadWrite);
            if (profile->Save(buffer))
                w.writeProfile(buffer.data());
        }
        ProgressHelper helper(progress, plane.height());
        PlaneRowReader rows(plane, order, 1);
        // CMYK is stored inverted, as the Adobe marker says
        std::vector<JSAMPLE> inverted(in == JCS_CMYK ? std::size_t(plane.width()) * 4 : 0);
        for (int y = 0; y < plane.height(); ++y) {
            // libjpeg's interface takes a pointer without const, but it only reads the row. The
            // CMYK inversion goes to a separate buffer, so the plane keeps its values.
            JSAMPROW row = const_cast<JSAMPROW>(rows.row(y));
            if (in == JCS_CMYK) {
                for (std::size_t i = 0; i < inverted.size(); ++i)
                    inverted[i] = JSAMPLE(255 - row[i]);
                row = inverted.data();
            }
            guarded(w.m_err, [&] { jpeg_write_scanlines(&c, &row, 1); });
            helper.NextStep();
        }
        // With optimize_coding the Huffman tables depend on the whole image, so the coded image
        // data is written during this call, and a write error may show up only now.
        guarded(w.m_err, [&] { jpeg_finish_compress(&c); });
        return true;
    });
}

QByteArray FileFormatJpeg::MakeThumbnail(const PixelPlane& plane)
{
    QImage image;
    DataStorage::ThumbnailToQImage(image, plane, 256);
    PixelPlane small;
    DataStorage::QImage2DataStorage(small, image, false, true);
    UniteWithWhite(small);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        JpegWriter w(&buffer);
        jpeg_compress_struct& c = w.m_cinfo;
        c.image_width = JDIMENSION(small.width());
        c.image_height = JDIMENSION(small.height());
        c.input_components = 3;
        c.in_color_space = JCS_RGB;
        guarded(w.m_err, [&] {
            jpeg_set_defaults(&c);
            c.write_Adobe_marker = TRUE;
            c.density_unit = 1;
            c.X_density = 72;
            c.Y_density = 72;
            c.optimize_coding = TRUE;
            jpeg_set_quality(&c, 90, TRUE);
            // Luma defaults to 2 x 2 and chroma to 1 x 1. Lowering luma to 1 puts all three
            // components at the same size, so chroma is not reduced.
            c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
            jpeg_start_compress(&c, TRUE);
        });
        PlaneRowReader rows(small, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 1);
        for (int y = 0; y < small.height(); ++y) {
            JSAMPROW row = const_cast<JSAMPROW>(rows.row(y));
            guarded(w.m_err, [&] { jpeg_write_scanlines(&c, &row, 1); });
        }
        guarded(w.m_err, [&] { jpeg_finish_compress(&c); });
    }
    buffer.close();
    return bytes;
}

std::list<Detail::SizeT<int>> FileFormatJpeg::GetThumbnailSizes(QIODevice* device) const
{
    std::list<Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    const bool ok = RunEntry("FileFormatJpeg::GetThumbnailSizes()", false, [&] {
        JpegReader reader(device);
        if (reader.readHeader(true, true) != JPEG_HEADER_OK)
            throw FileFormatError::badFileFormat();
        PContainerNode tree;
        // Without metadata there is no embedded thumbnail to look up, so only the main image's
        // size is listed.
        if (reader.readMetaData(tree))
            sizes = reader.getSizesOfImages(tree);
        else
            sizes.emplace_back(int(reader.m_cinfo.image_width), int(reader.m_cinfo.image_height));
        return true;
    });
    if (!ok) {
        sizes.clear();
        if (ErrorText().contains(QLatin1String("Not a JPEG file")))
            SetBadFileFormat();
    }
    return sizes;
}

bool FileFormatJpeg::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("FileFormatJpeg::LoadThumbnail()", false, [&] {
        JpegReader reader(device);
        if (reader.readHeader(true, true) != JPEG_HEADER_OK)
            throw FileFormatError::badFileFormat();
        PContainerNode tree;
        PixelPlane plane;
        // readMetaData has to come first, as it fills the tree in which loadThumbnail looks. The
        // orientation it finds is also used by the fallback below.
        if (reader.readMetaData(tree) && reader.loadThumbnail(tree, plane, size, progress))
            return DataStorage::ThumbnailToQImage(image, plane, int(size));
        // The main image at the smallest scale whose longer side still
        // reaches `size`.
        unsigned s = 8;
        // With size 256, a 1000 x 800 image gives 125 and 100 at 8, 250 and 200 at 4, and 500 at
        // 2, so s ends as 2. An image of 4000 x 3000 stays at 8, as 500 is enough.
        while (s > 1 && reader.m_cinfo.image_width / s < size && reader.m_cinfo.image_height / s < size)
            s /= 2;
        // No rewind() is needed: this reader has read only the header so far, and an embedded
        // thumbnail is decoded by a reader of its own.
        reader.readScaledImage(plane, s, false, reader.orientation, progress);
        plane.setProfile(reader.profileFor(tree, reader.colorSpace()));
        return DataStorage::ThumbnailToQImage(image, plane, int(size));
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
