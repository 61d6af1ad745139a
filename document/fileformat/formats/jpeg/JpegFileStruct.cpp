// The JPEG file structure: libjpeg's callbacks, the marker processor, and
// the decompression and compression objects.

#include "document/fileformat/formats/jpeg/JpegFileStruct.h"

#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/TagTables.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/PlaneRows.h"
#include "document/fileformat/formats/jpeg/JpegBands.h"
#include "document/fileformat/formats/jpeg/JpegMarkerWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <jerror.h>
}

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Jpeg {

const char kXmpId[29] = "http://ns.adobe.com/xap/1.0/";

namespace {

extern "C" void errorExit(j_common_ptr cinfo)
{
    ErrorManager* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

extern "C" void outputMessage(j_common_ptr) {}


// libjpeg's warnings as its default handler treats them (counted, nothing
// printed), a scan whose data ran out noted in the error manager, and the
// point where the image data ended noted in the source. The warnings of
// corrupt data are counted apart, the first one's text kept: not the end of
// the data (the source's own warning, and a marker met inside a scan or
// bytes before a marker after it, which the cut-short check reports), nor a
// newer JFIF revision, whose file is read as the known one.
extern "C" void emitMessage(j_common_ptr cinfo, int level)
{
    ErrorManager* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && cinfo->is_decompressor) {
        const int code = cinfo->err->msg_code;
        const Source* src = reinterpret_cast<const Source*>(reinterpret_cast<j_decompress_ptr>(cinfo)->src);
        // (once an inserted end marker was taken into a segment, the bytes
        // met before the next one are its own: not the file's)
        const bool dataEnd = code == JWRN_JPEG_EOF || (code == JWRN_HIT_MARKER && src && src->ended) ||
                             (code == JWRN_EXTRANEOUS_DATA && src && src->endInsertions > 1);
        const bool atEndMarker = code == JWRN_HIT_MARKER && !dataEnd &&
                                 reinterpret_cast<j_decompress_ptr>(cinfo)->unread_marker == JPEG_EOI;
        if (atEndMarker) {
            if (!err->endMarkerWarning)
                (*cinfo->err->format_message)(cinfo, err->endMarkerWarningText);
            err->endMarkerWarning = true;
        } else if (!dataEnd && code != JWRN_JFIF_MAJOR) {
            if (err->dataWarnings == 0)
                (*cinfo->err->format_message)(cinfo, err->firstDataWarning);
            ++err->dataWarnings;
        }
    }
    if (level < 0 && cinfo->err->msg_code == JWRN_HIT_MARKER)
        err->scanCut = true;
    if (level < 0 && cinfo->is_decompressor && cinfo->err->msg_code == JWRN_HIT_MARKER) {
        j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(cinfo);
        Source* src = reinterpret_cast<Source*>(d->src);
        // after a restart marker the data resumes; after any other marker
        // none comes in this scan
        const bool restart = d->unread_marker >= JPEG_RST0 && d->unread_marker <= JPEG_RST0 + 7;
        if (!restart && src->endedInScan == 0) {
            src->endedInScan = d->input_scan_number;
            src->endedAtRow = d->input_iMCU_row;
            src->endedFinally = d->unread_marker == JPEG_EOI;
        }
    }
    err->defaultEmitMessage(cinfo, level);
}

// The source's own steps, on its device or on its stream behind the offset.
bool sourceSeek(Source* src, unsigned long long pos)
{
    if (src->stream)
        return src->stream->Seek(pos + src->offset);
    // a sequential device (a pipe) is read from where it stands
    return !src->device->isSequential() && src->device->seek(qint64(pos));
}

unsigned long long sourcePosition(const Source* src)
{
    if (src->stream) {
        const unsigned long long p = src->stream->Position();
        return p > src->offset ? p - src->offset : 0;
    }
    const qint64 p = src->device->pos();
    return p > 0 ? (unsigned long long)p : 0;
}

qint64 sourceRead(Source* src, JOCTET* buffer, qint64 n)
{
    if (src->stream)
        return src->stream->ReadBuffer(buffer, n);
    return src->device->read(reinterpret_cast<char*>(buffer), n);
}

// Bytes of data from the start of the JPEG, or -1 when not known.
qint64 sourceSize(const Source* src)
{
    if (src->stream) {
        const unsigned long long size = src->stream->Size();
        return size > src->offset ? qint64(size - src->offset) : 0;
    }
    if (src->device->isSequential())
        return -1;
    return src->device->size();
}

void resetSource(Source* src)
{
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = src->buffer;
    src->inserted = false;
    src->ended = false;
    src->endInsertions = 0;
    src->endedInScan = 0;
    src->endedAtRow = 0;
    src->endedFinally = false;
    src->endedAtScanline = 0;
}

// Each header read starts at the first byte of the JPEG, so a finished
// object can read and decode the same image again.
extern "C" void initSource(j_decompress_ptr cinfo)
{
    Source* src = reinterpret_cast<Source*>(cinfo->src);
    sourceSeek(src, 0);
    resetSource(src);
}

extern "C" boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    Source* src = reinterpret_cast<Source*>(cinfo->src);
    const qint64 n = src->ended ? 0 : sourceRead(src, src->buffer, qint64(sizeof src->buffer));
    if (n <= 0) {
        if (!src->ended)
            src->endedAtScanline = cinfo->output_scanline;
        if (!src->ended && src->endedInScan == 0) {
            src->endedInScan = cinfo->input_scan_number;
            src->endedAtRow = cinfo->input_iMCU_row;
            src->endedFinally = true;
        }
        src->ended = true;
        ++src->endInsertions;
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        src->pub.next_input_byte = src->buffer;
        src->pub.bytes_in_buffer = 2;
        src->inserted = true;
        return TRUE;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = std::size_t(n);
    src->inserted = false;
    return TRUE;
}

extern "C" void skipInputData(j_decompress_ptr cinfo, long count)
{
    Source* src = reinterpret_cast<Source*>(cinfo->src);
    while (count > 0) {
        if (src->pub.bytes_in_buffer == 0)
            fillInputBuffer(cinfo);
        const long step = std::min<long>(count, long(src->pub.bytes_in_buffer));
        src->pub.next_input_byte += step;
        src->pub.bytes_in_buffer -= std::size_t(step);
        count -= step;
    }
}

// The device or stream just behind the last byte libjpeg took.
extern "C" void termSource(j_decompress_ptr cinfo)
{
    Source* src = reinterpret_cast<Source*>(cinfo->src);
    if (src->inserted)
        return; // the data ended: the device stands at its end
    const unsigned long long pos = sourcePosition(src);
    const unsigned long long unread = src->pub.bytes_in_buffer;
    if (unread > 0 && unread <= pos && sourceSeek(src, pos - unread))
        src->pub.bytes_in_buffer = 0;
}


extern "C" void initDestination(j_compress_ptr cinfo)
{
    Destination* dst = reinterpret_cast<Destination*>(cinfo->dest);
    dst->pub.next_output_byte = dst->buffer;
    dst->pub.free_in_buffer = sizeof dst->buffer;
}

// A short write (fewer bytes than asked, as a full disk gives) fails like a
// write that reports -1: taking it as done would leave a JPEG with a hole
// in it and report the save as a success.
extern "C" boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
    Destination* dst = reinterpret_cast<Destination*>(cinfo->dest);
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
    const qint64 n = qint64(sizeof dst->buffer - dst->pub.free_in_buffer);
    if (n > 0 && dst->device->write(reinterpret_cast<const char*>(dst->buffer), n) != n) {
        dst->failed = true;
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
}


// The next `n` bytes of the source into `out`, or skipped when `out` is null.
// The source never suspends (at its end it repeats an inserted EOI).
void sourceBytes(j_decompress_ptr cinfo, unsigned char* out, std::size_t n)
{
    jpeg_source_mgr* src = cinfo->src;
    while (n > 0) {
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
    const std::size_t n = std::max(0, ((length[0] << 8) | length[1]) - 2);
    const int code = cinfo->unread_marker;
    bool keep = store->keep;
    if (keep && code == JPEG_COM)
        keep = store->comments++ < store->maxComments;
    unsigned char* out = nullptr;
    bool failed = false;
    if (keep) {
        try {
            store->markers.emplace_back(code, std::vector<unsigned char>(n));
            out = store->markers.back().second.data();
        } catch (...) {
            failed = true;
        }
    }
    if (failed)
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    sourceBytes(cinfo, out, n);
    return TRUE;
}

// Runs f (libjpeg calls only) with the error trap armed.

} // namespace

JpegReader::JpegReader(QIODevice* device)
    : BaseReadWrite(device, 0x4D4D)
{
    if (!device)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Can not create JpegFileStruct!"));
    m_source.device = device;
    setUp();
    sourceSeek(&m_source, 0);
}

JpegReader::JpegReader(BaseReadWrite* stream, unsigned offset)
    : BaseReadWrite(nullptr, 0x4D4D)
{
    if (!stream)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Can not create JpegFileStruct!"));
    m_source.stream = stream;
    m_source.offset = offset;
    setUp();
    sourceSeek(&m_source, 0);
}

void JpegReader::setUp()
{
    std::memset(&m_cinfo, 0, sizeof m_cinfo);
    m_cinfo.err = jpeg_std_error(&m_err.pub);
    m_err.pub.error_exit = errorExit;
    m_err.pub.output_message = outputMessage;
    m_err.defaultEmitMessage = m_err.pub.emit_message;
    m_err.pub.emit_message = emitMessage;
    m_err.scanCut = false;
    m_err.dataWarnings = 0;
    m_err.firstDataWarning[0] = 0;
    m_err.endMarkerWarning = false;
    m_err.endMarkerWarningText[0] = 0;
    m_err.message[0] = 0;
    guarded(m_err, [&] { jpeg_create_decompress(&m_cinfo); });
    m_created.reset(&m_cinfo);
    m_source.pub.init_source = initSource;
    m_source.pub.fill_input_buffer = fillInputBuffer;
    m_source.pub.skip_input_data = skipInputData;
    m_source.pub.resync_to_restart = jpeg_resync_to_restart;
    m_source.pub.term_source = termSource;
    resetSource(&m_source);
    m_cinfo.src = &m_source.pub;
    m_cinfo.client_data = &m_markers;
}

unsigned char JpegReader::GetChar()
{
    JOCTET c = 0;
    if (sourceRead(&m_source, &c, 1) != 1)
        throw FileFormatError::readError();
    return c;
}

bool JpegReader::Seek(unsigned long long pos)
{
    return sourceSeek(&m_source, pos);
}

unsigned long long JpegReader::Position()
{
    return sourcePosition(&m_source);
}

// (m_created destroys the decompressor.)
JpegReader::~JpegReader() = default;

int JpegReader::readHeader(bool requireImage, bool markers)
{
    int result = 0;
    m_markers.markers.clear();
    m_markers.comments = 0;
    m_markers.keep = markers;
    m_markers.maxComments = ReaderLimits::current().maxTextEntries;
    m_err.dataWarnings = 0;
    m_err.firstDataWarning[0] = 0;
    m_err.endMarkerWarning = false;
    m_err.endMarkerWarningText[0] = 0;
    // Data that end inside the header segments (the source met the end of
    // the file before the first scan, and libjpeg then stopped or found no
    // image): the file ends, whatever libjpeg made of the end marker the
    // source put in (djpeg: "Premature end of JPEG file"). Data that do not
    // start as a JPEG stay "Not a JPEG file".
    try {
        guarded(m_err, [&] {
            if (markers) {
                for (const int code : {int(JPEG_COM), JPEG_APP0 + 1, JPEG_APP0 + 2, JPEG_APP0 + 13})
                    jpeg_set_marker_processor(&m_cinfo, code, keepMarker);
            }
            result = jpeg_read_header(&m_cinfo, requireImage ? TRUE : FALSE);
        });
    } catch (const FileFormatError& e) {
        if (m_source.ended && !e.message().contains(QLatin1String("Not a JPEG file")))
            throw FileFormatError::readError();
        throw;
    }
    if (result != JPEG_HEADER_OK && m_source.ended)
        throw FileFormatError::readError();
    if (result == JPEG_HEADER_OK) {
        if (m_cinfo.image_width == 0 || m_cinfo.image_height == 0)
            throw FileFormatError::badFileFormat();
    }
    if (markers)
        collectMarkers();
    return result;
}

void JpegReader::collectMarkers()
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
            if (n >= 6 && std::memcmp(d, "Exif", 4) == 0)
                exif = QByteArray(d + 6, int(n - 6));
            else if (n >= 29 && std::memcmp(d, kXmpId, 28) == 0 && d[28] == 0)
                xmp = QByteArray(d + 29, int(n - 29));
        } else if (code == JPEG_APP0 + 2) {
            if (n < 14 || std::memcmp(d, "ICC_PROFILE", 12) != 0)
                continue;
            iccTotal += n - 14;
            if (iccTotal > limit)
                throw FileFormatError::limitExceeded("ICC profile bytes", iccTotal, limit);
            IccSegment segment;
            segment.number = data[12];
            segment.count = data[13];
            segment.bytes = QByteArray(d + 14, int(n - 14));
            iccSegments.push_back(std::move(segment));
        } else if (code == JPEG_APP0 + 13) {
            parseApp13(data, n);
        }
    }
}

void JpegReader::parseApp13(const JOCTET* d, unsigned n)
{
    if (n < 25)
        return;
    unsigned pos = 0;
    while (pos < n && pos < 16 && d[pos] != 0)
        ++pos;
    if (pos >= n || std::memcmp(d, "Photoshop", 9) != 0)
        return;
    if (pos < 16)
        ++pos; // the terminating zero; a signature of 16 bytes has none
    if (n - pos < 7 || std::memcmp(d + pos, "8BIM", 4) != 0)
        return;
    pos += 4;
    const unsigned id = (d[pos] << 8) | d[pos + 1];
    pos += 2;
    if (id != 1028)
        return;
    const unsigned nameLength = d[pos];
    pos += 1 + (nameLength | 1);
    if (pos > n || n - pos < 4)
        return;
    const std::uint32_t size = (std::uint32_t(d[pos]) << 24) | (d[pos + 1] << 16) | (d[pos + 2] << 8) | d[pos + 3];
    pos += 4;
    if (size == 0)
        return;
    const std::uint32_t take = std::min<std::uint32_t>(size + (size & 1), n - pos);
    iptc = QByteArray(reinterpret_cast<const char*>(d + pos), int(take));
}

bool JpegReader::readMetaData(PContainerNode tree)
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
        any |= TagsFileStruct::ReadEmbeddedBlock(exif, tree, &exifLeftOut);
        PContainerNode ifd0 = tree.FindContainer("/TMP/IFD0");
        if (!ifd0.IsEmpty()) {
            PDataNode o = ifd0.GetDataNode("Orientation");
            if (o.ValueCount() > 0) {
                // A value beyond 16 bits (stored as a LONG) is no orientation,
                // as 9 is none: the picture stays as stored (65542 is not 6).
                const unsigned stored = o.GetUIntValue(0);
                orientation = stored <= 0xFFFFu ? static_cast<unsigned short>(stored) : 0;
            }
            PDataNode xr = ifd0.GetDataNode("XResolution"), yr = ifd0.GetDataNode("YResolution"),
                      ru = ifd0.GetDataNode("ResolutionUnit");
            // A resolution whose value lies past the end of the EXIF block
            // (set aside by the walk) is none: the JFIF density stays, said.
            const QStringList pastEnd = ifd0.GetAttribute(TagsFileStruct::kPastEnd).toStringList();
            for (const char* tag : {"XResolution", "YResolution"})
                if (exifResolutionNotTaken.isEmpty() && pastEnd.contains(QLatin1String(tag)))
                    exifResolutionNotTaken = ResolutionPastBlockWarning(tag, xResolution);
            if (exifResolutionNotTaken.isEmpty() && ru.ValueCount() > 0 &&
                (ru.GetUIntValue(0) < 1 || ru.GetUIntValue(0) > 3))
                exifResolutionNotTaken = ResolutionUnitNotTakenWarning(ru.GetUIntValue(0), xResolution);
            if (exifResolutionNotTaken.isEmpty() && xr.ValueCount() > 0 && yr.ValueCount() > 0 &&
                ru.ValueCount() > 0) {
                const unsigned unit = ru.GetUIntValue(0);
                const double x = xr.GetDoubleValue(0), y = yr.GetDoubleValue(0);
                // (A term of 0, 5/0 read as an infinity among them, is no
                // resolution: the one rule of the TIFF reader too.)
                // (A value of no kept terms is named as the writers store it:
                // 600 as 600/1.)
                auto term = [](const PDataNode& n, int i) -> std::uint32_t {
                    const QVariantList terms = n.GetAttribute(TagsFileStruct::kTerms).toList();
                    if (terms.size() > i)
                        return terms[i].toUInt();
                    const URational r = FloatToURational(n.GetDoubleValue(0));
                    return i == 0 ? r.numerator : r.denominator;
                };
                // A signed rational below 0 (-300/1, 300/-1) is no resolution
                // either, said as the TIFF reader says it.
                for (const PDataNode* n : {&xr, &yr}) {
                    if ((unit != 2 && unit != 3) || !exifResolutionNotTaken.isEmpty() ||
                        n->GetAttribute("Type").toInt() != 10)
                        continue;
                    const std::int32_t numerator = std::int32_t(term(*n, 0)), denominator = std::int32_t(term(*n, 1));
                    if (numerator < 0 || denominator < 0)
                        exifResolutionNotTaken = NegativeResolutionWarning(
                            n == &xr ? "XResolution" : "YResolution", numerator, denominator, xResolution);
                }
                if ((unit == 2 || unit == 3) && exifResolutionNotTaken.isEmpty())
                    exifResolutionNotTaken = ResolutionNotTakenWarning(term(xr, 0), term(xr, 1), term(yr, 0),
                                                                       term(yr, 1), xResolution);
                if ((unit == 2 || unit == 3) && exifResolutionNotTaken.isEmpty() && x > 0 && y > 0 &&
                    std::isfinite(x) && std::isfinite(y)) {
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

PContainerNode JpegReader::getOrCreate(PContainerNode parent, const char* name)
{
    PContainerNode c = parent.GetSubContainer(QByteArray(name));
    if (c.IsEmpty()) {
        c = PContainerNode(QByteArray(name));
        parent.AddNode(c);
    }
    return c;
}

bool JpegReader::sameOrientation(unsigned w, unsigned h) const
{
    if (w == 0 || h == 0 || w > kMaxThumbnailSide || h > kMaxThumbnailSide)
        return false;
    const double main = double(m_cinfo.image_width) / double(m_cinfo.image_height);
    const double thumb = double(w) / double(h);
    return (main >= 1 && thumb >= 1) || (main <= 1 && thumb <= 1);
}

QByteArray JpegReader::thumbnailBytes(PContainerNode root)
{
    const PContainerNode ifd1 = root.FindContainer("/TMP/IFD1");
    if (ifd1.IsEmpty())
        return QByteArray();
    const PDataNode node = ifd1.GetDataNode("JPEGInterchangeFormatArray");
    return node.ValueCount() > 0 ? node.GetByteArrayValue(0) : QByteArray();
}

bool JpegReader::loadThumbnail(PContainerNode root, PixelPlane& plane, unsigned size, ProgressData* progress)
{
    QByteArray bytes = thumbnailBytes(root);
    if (bytes.isEmpty())
        return false;
    try {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        JpegReader thumb(&buffer);
        if (thumb.readHeader(true, false) != JPEG_HEADER_OK)
            return false;
        const unsigned w = thumb.m_cinfo.image_width, h = thumb.m_cinfo.image_height;
        if (!sameOrientation(w, h) || std::max(w, h) < size)
            return false;
        PixelPlane decoded;
        thumb.readScaledImage(decoded, 1, false, orientation, progress);
        plane = decoded;
        return true;
    } catch (...) {
        // whatever stops the thumbnail's decode (damage, memory, the
        // limits), the caller decodes the main image instead
        return false;
    }
}

std::list<Detail::SizeT<int>> JpegReader::getSizesOfImages(PContainerNode root)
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
        thumb.readHeader(false, false);
        const unsigned w = thumb.m_cinfo.image_width, h = thumb.m_cinfo.image_height;
        if (sameOrientation(w, h))
            sizes.emplace_back(int(w), int(h));
    } catch (...) {
        // a thumbnail that cannot be read is not listed
    }
    return sizes;
}

ImageInfoStruct JpegReader::imageInfo(PContainerNode tree) const
{
    ImageInfoStruct info;
    info.width = int(m_cinfo.image_width);
    info.height = int(m_cinfo.image_height);
    // Only the orientations that turn the plane by a quarter (5 to 8)
    // exchange the sides; a value beyond 8 leaves the plane as stored.
    if (orientation >= 5 && orientation <= 8)
        std::swap(info.width, info.height);
    info.bitsPerSample = 8;
    info.samplesPerPixel = m_cinfo.num_components;
    info.colorModel = int(colorSpace());
    info.channelType = DataStorage::ChannelType_u8;
    PDataNode exifProfile = tree.FindContainer("/EXIF").GetDataNode("InterColorProfile");
    if (exifProfile.ValueCount() > 0)
        info.iccProfiles.push_back(exifProfile.GetByteArrayValue(0));
    if (!iccSegments.empty()) {
        const QByteArray profile = iccProfile(&info.profileLeftOut, &info.profileAmbiguity);
        if (!profile.isEmpty())
            info.iccProfiles.push_back(profile);
    }
    return info;
}

QByteArray JpegReader::iccProfile(QString* leftOut, QString* ambiguity) const
{
    // By the format: the first segment's count N, each segment numbered 1
    // to N (segments numbered otherwise are passed over); the chunks joined
    // in the order of their numbers. A number met again is passed over too:
    // the first segment of each number is used (said when the later one
    // holds other data: the profile is ambiguous, whatever their order).
    const unsigned total = iccSegments.front().count;
    std::vector<QByteArray> chunks(total);
    std::vector<bool> present(total, false);
    std::vector<unsigned> repeated; // numbers met again with other data
    const IccSegment* stray = nullptr;
    for (const IccSegment& segment : iccSegments) {
        if (segment.number == 0 || segment.number > total || segment.count == 0) {
            if (!stray)
                stray = &segment;
            continue;
        }
        const unsigned i = segment.number - 1;
        if (present[i]) {
            if (segment.bytes != chunks[i] &&
                std::find(repeated.begin(), repeated.end(), segment.number) == repeated.end())
                repeated.push_back(segment.number);
            continue;
        }
        chunks[i] = segment.bytes;
        present[i] = true;
    }
    auto sayAmbiguity = [&] {
        if (!ambiguity || repeated.empty())
            return;
        std::sort(repeated.begin(), repeated.end());
        QStringList numbers;
        for (const unsigned n : repeated)
            numbers << QString::number(n);
        //: %1 lists segment numbers ("2" or "1, 2"), %2 is the count of segments the profile has.
        *ambiguity = QCoreApplication::translate("FileFormat",
            "its JPEG segments hold segment %1 of %2 more than once, with different data; the first of each in "
            "the file was used")
                         .arg(numbers.join(QStringLiteral(", ")))
                         .arg(total);
    };
    QByteArray joined;
    for (const QByteArray& chunk : chunks)
        joined += chunk;
    // The size an ICC header gives (its first four bytes, big-endian).
    auto declaredSize = [](const QByteArray& b) -> std::uint64_t {
        if (b.size() < 4)
            return 0;
        return (std::uint64_t(std::uint8_t(b[0])) << 24) | (std::uint64_t(std::uint8_t(b[1])) << 16)
            | (std::uint64_t(std::uint8_t(b[2])) << 8) | std::uint64_t(std::uint8_t(b[3]));
    };
    const bool complete = total > 0 && std::find(present.begin(), present.end(), false) == present.end();
    if (!stray || (complete && declaredSize(joined) == std::uint64_t(joined.size()))) {
        sayAmbiguity();
        return joined; // the profile loader says what is wrong with it
    }

    // Segments numbered against the rules (a count of 0, a number of 0 or
    // above the count): the profile is used as stored when it is one whole
    // profile (the size its header gives, exactly) in an order the numbers
    // do not contradict, as other readers take it byte for byte.
    QByteArray stored;
    bool ordered = true;
    for (std::size_t i = 0; i < iccSegments.size(); ++i) {
        stored += iccSegments[i].bytes;
        if (i > 0 && iccSegments[i].number < iccSegments[i - 1].number)
            ordered = false;
    }
    const std::uint64_t declared = declaredSize(stored);
    if (ordered && declared == std::uint64_t(stored.size()))
        return stored;
    if (complete) {
        sayAmbiguity();
        return joined;
    }
    if (leftOut && leftOut->isEmpty()) {
        if (!ordered)
            *leftOut = QCoreApplication::translate("FileFormat",
                "its JPEG segments are numbered against the rules, segment %1 of %2, and out of their stored order")
                           .arg(stray->number)
                           .arg(stray->count);
        else
            //: %1 and %2: a segment's number and the count it gives; %3 and %4: bytes.
            *leftOut = QCoreApplication::translate("FileFormat",
                "its JPEG segments are numbered against the rules, segment %1 of %2, and hold %3 bytes, not the %4 "
                "its header gives")
                           .arg(stray->number)
                           .arg(stray->count)
                           .arg(stored.size())
                           .arg(declared);
    }
    return QByteArray();
}

void JpegReader::getResolution()
{
    QSettings settings;
    const int screen = settings.value(QStringLiteral("Units/ScreenResolution"), 72).toInt();
    xResolution = yResolution = screen;
    resolutionUnit = 2;
    // A JFIF density of 0 in either direction keeps the screen resolution,
    // as a header without a unit does: a resolution of 0 would divide the
    // print size by zero.
    if (m_cinfo.saw_JFIF_marker && m_cinfo.X_density > 0 && m_cinfo.Y_density > 0) {
        if (m_cinfo.density_unit == 1 || m_cinfo.density_unit == 2) {
            resolutionUnit = m_cinfo.density_unit == 1 ? 2 : 3;
            xResolution = m_cinfo.X_density;
            yResolution = m_cinfo.Y_density;
        }
    }
}

ColorSpace JpegReader::colorSpace() const
{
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

void JpegReader::readScaledImage(PixelPlane& plane, unsigned denominator, bool withAlpha, unsigned orientation,
                     ProgressData* progress)
{
    checkCoefficientBuffer();
    guarded(m_err, [&] {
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
        throw FileFormatError(
            ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported color space!"));
    if (int(order.size()) != m_cinfo.output_components)
        throw FileFormatError(
            ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported color space!"));
    const int width = int(m_cinfo.output_width), height = int(m_cinfo.output_height);
    ProgressHelper helper(progress, height);
    plane = PixelPlane(DataStorage::ChannelSet::standardChannels(cs, withAlpha), DataStorage::ChannelType_u8,
                       ISize(width, height), ProfilePtr());
    const bool invert = cs == DataStorage::csCMYK && m_cinfo.saw_Adobe_marker;
    const std::size_t pixelBytes = order.size();
    // When the image data ended inside the first scan, the blocks of the
    // later iMCU rows hold no coefficient at all: their rows decode to one
    // uniform padding colour. Once a whole iMCU row, two past the one in
    // which the data ended (upsampling reaches into its neighbours), came
    // out uniform and of one colour, the remaining rows are filled with
    // that colour instead of being decoded: what libjpeg would give, at no
    // cost per row. Any other row keeps the decode going.
    const JDIMENSION iMcuHeight = JDIMENSION(m_cinfo.max_v_samp_factor * m_cinfo.min_DCT_scaled_size);
    std::vector<JSAMPLE> padding; // the colour of the uniform rows seen so far (as decoded)
    JDIMENSION uniformRows = 0;
    bool stoppedEarly = false;
    JDIMENSION stopRow = 0; // with stoppedEarly: the first row not kept
    {
        // Chunks of rows: libjpeg decodes a chunk into a buffer, which
        // then goes straight into the tiles (on a large plane, on the band
        // writer's thread while the next chunks are decoded).
        constexpr int kBand = BandWriter::kChunkRows;
        BandWriter bands(plane, order, invert);
        JSAMPROW rows[kBand];
        for (int top = 0; top < height && !stoppedEarly; top += kBand) {
            JSAMPLE* band = bands.buffer();
            const int want = std::min(kBand, height - top);
            for (int i = 0; i < want; ++i)
                rows[i] = band + std::size_t(i) * bands.stride();
            int kept = 0;
            while (kept < want && !stoppedEarly) {
                // libjpeg hands out at most the rows of one row group a
                // call, decoding the iMCU row they come from in that call.
                JDIMENSION got = 0;
                guarded(m_err, [&] { got = jpeg_read_scanlines(&m_cinfo, rows + kept, JDIMENSION(want - kept)); });
                if (got == 0)
                    throw FileFormatError::readError();
                // in a file of several scans, a later scan may still bring
                // data for these rows unless the image ended
                const bool dataEnded =
                    m_source.endedInScan == 1 && (m_source.endedFinally || !m_multipleScans);
                for (JDIMENSION i = 0; i < got; ++i) {
                    const JDIMENSION scanline = JDIMENSION(top + kept) + 1; // rows handed out so far
                    const bool pastData = dataEnded && scanline > (m_source.endedAtRow + 2) * iMcuHeight;
                    if (pastData && uniformRow(rows[kept], width, pixelBytes, padding)) {
                        ++uniformRows;
                    } else {
                        uniformRows = 0;
                        padding.clear();
                    }
                    ++kept;
                    helper.NextStep();
                    if (uniformRows >= iMcuHeight && scanline < m_cinfo.output_height) {
                        stoppedEarly = true;
                        stopRow = scanline;
                        break;
                    }
                }
            }
            bands.submit(top, kept);
        }
        // every chunk in the tiles (a failure of the move thrown here)
        // before the plane is filled or turned
        bands.finish();
    }
    if (stoppedEarly) {
        const IRect rest(0, int(stopRow), width, height);
        for (std::size_t c = 0; c < order.size(); ++c) {
            const JSAMPLE value = invert ? JSAMPLE(255 - padding[c]) : padding[c];
            plane.channelReadWrite(order[c])->fillRect(rest, &value);
        }
    }
    if (withAlpha) {
        const unsigned char opaque = 255;
        plane.channelReadWrite(DataStorage::chAlpha)->fillRect(plane.rect(), &opaque);
    }
    // Data that ran out inside a scan, or a marker that cut a scan
    // short: libjpeg filled in the rest, or the decode stopped early and
    // the padding colour did. A file that lacks only its end-of-image
    // marker loses no pixels and is not counted. A progressive file whose
    // data ran out between two scans, or inside the tables or header of a
    // later scan, cuts no scan: there the coefficients left short of their
    // last bits tell the cut (the input was read whole before the first row
    // came out; an end marker would have said that the encoder stopped).
    bool progressionShort = false;
    if (m_cinfo.progressive_mode && m_source.ended && m_cinfo.coef_bits) {
        for (int c = 0; c < m_cinfo.num_components && !progressionShort; ++c)
            for (int k = 0; k < DCTSIZE2 && !progressionShort; ++k)
                progressionShort = m_cinfo.coef_bits[c][k] != 0;
    }
    if ((m_err.scanCut && (m_source.ended || stoppedEarly)) || progressionShort) {
        truncated = true;
        progressiveCut = m_cinfo.progressive_mode != 0;
        decodedRows = unsigned(height);
        // libjpeg decodes a band of rows ahead of the rows handed out.
        const unsigned endedRow = m_source.ended ? unsigned(m_source.endedAtScanline)
                                                 : unsigned(m_source.endedAtRow) * unsigned(iMcuHeight);
        truncatedAtRow = std::min(endedRow, decodedRows > 0 ? decodedRows - 1 : 0u);
    }
    if (stoppedEarly)
        guarded(m_err, [&] { jpeg_abort_decompress(&m_cinfo); });
    else
        guarded(m_err, [&] { jpeg_finish_decompress(&m_cinfo); });
    // (the warnings at the end of the data included: stray bytes before the
    // end-of-image marker)
    dataWarnings = m_err.dataWarnings;
    firstDataWarning = QString::fromLatin1(m_err.firstDataWarning);
    if (m_err.endMarkerWarning && !truncated) {
        // no rows found missing: the data was short of its image all the same
        if (dataWarnings == 0)
            firstDataWarning = QString::fromLatin1(m_err.endMarkerWarningText);
        ++dataWarnings;
    }
    // beyond 16 bits no orientation (65542 is not 6): as stored
    CameraSensor::Rotate(plane, orientation <= 0xFFFFu ? static_cast<unsigned short>(orientation) : 0);
}

void JpegReader::checkCoefficientBuffer()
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
        const std::uint64_t columns = (comp.width_in_blocks + h - 1) / h * h;
        const std::uint64_t rows = (comp.height_in_blocks + v - 1) / v * v;
        bytes += mulSaturated(mulSaturated(columns, rows), 64 * sizeof(JCOEF));
    }
    ReaderLimits::current().checkAllocation(bytes, "JPEG coefficient buffer");
    // Every block is coded in the first scan of its component with at
    // least one bit (a Huffman code): a file of less than half that
    // (the buffer counts blocks padded to whole MCUs) cannot fill its
    // declared size, and would cost the whole buffer anyway.
    const qint64 size = sourceSize(&m_source);
    if (size < 0)
        return;
    const std::uint64_t blocks = bytes / (64 * sizeof(JCOEF));
    const std::uint64_t fileBytes = std::uint64_t(size);
    if (fileBytes < blocks / 16)
        throw FileFormatError(ErrorKind::ReadError,
            QCoreApplication::translate(
                "FileFormat", "Corrupt JPEG file: %1 bytes cannot hold the scans of %2 x %3 pixels")
                .arg(fileBytes)
                .arg(m_cinfo.image_width)
                .arg(m_cinfo.image_height));
}

bool JpegReader::uniformRow(const JSAMPLE* row, int width, std::size_t pixelBytes, std::vector<JSAMPLE>& colour)
{
    if (colour.empty())
        colour.assign(row, row + pixelBytes);
    for (int x = 0; x < width; ++x, row += pixelBytes)
        if (std::memcmp(row, colour.data(), pixelBytes) != 0)
            return false;
    return true;
}

void JpegReader::rewind()
{
    guarded(m_err, [&] { jpeg_abort_decompress(&m_cinfo); });
    sourceSeek(&m_source, 0);
    resetSource(&m_source);
}

JpegWriter::JpegWriter(QIODevice* device)
{
    std::memset(&m_cinfo, 0, sizeof m_cinfo);
    m_cinfo.err = jpeg_std_error(&m_err.pub);
    m_err.pub.error_exit = errorExit;
    m_err.pub.output_message = outputMessage;
    m_err.scanCut = false;
    m_err.dataWarnings = 0;
    m_err.firstDataWarning[0] = 0;
    m_err.endMarkerWarning = false;
    m_err.endMarkerWarningText[0] = 0;
    m_err.message[0] = 0;
    guarded(m_err, [&] { jpeg_create_compress(&m_cinfo); });
    m_created.reset(&m_cinfo);
    m_dest.device = device;
    m_dest.failed = false;
    m_dest.pub.init_destination = initDestination;
    m_dest.pub.empty_output_buffer = emptyOutputBuffer;
    m_dest.pub.term_destination = termDestination;
    m_cinfo.dest = &m_dest.pub;
}

// (m_created destroys the compressor.)
JpegWriter::~JpegWriter() = default;

void JpegWriter::writeMarker(int code, const QByteArray& data)
{
    if (data.size() > 65533)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Bogus marker length"));
    guarded(m_err, [&] {
        jpeg_write_marker(&m_cinfo, code, reinterpret_cast<const JOCTET*>(data.constData()),
                          unsigned(data.size()));
    });
}

void JpegWriter::writeProfile(const QByteArray& profile)
{
    for (const QByteArray& chunk : IccChunks(profile))
        writeMarker(JPEG_APP0 + 2, chunk);
}

void WriteRgbThumbnail(QIODevice* device, int width, int height, int quality,
    const std::function<const unsigned char*(int)>& row)
{
    JpegWriter w(device);
    jpeg_compress_struct& c = w.m_cinfo;
    guarded(w.m_err, [&] {
        c.image_width = JDIMENSION(width);
        c.image_height = JDIMENSION(height);
        c.input_components = 3;
        c.in_color_space = JCS_RGB;
        jpeg_set_defaults(&c);
        jpeg_set_quality(&c, quality, TRUE);
        for (int i = 0; i < c.num_components; ++i)
            c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
        c.optimize_coding = TRUE;
        c.write_JFIF_header = TRUE;
        c.density_unit = 1;
        c.X_density = c.Y_density = 72;
        c.write_Adobe_marker = TRUE;
        jpeg_start_compress(&c, TRUE);
    });
    for (int y = 0; y < height; ++y) {
        JSAMPROW r = const_cast<JSAMPROW>(row(y));
        guarded(w.m_err, [&] { jpeg_write_scanlines(&c, &r, 1); });
    }
    guarded(w.m_err, [&] { jpeg_finish_compress(&c); });
    if (w.m_dest.failed)
        throw FileFormatError::writeError();
}

bool openForReading(QIODevice* device)
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable())
        return device->open(QIODevice::ReadOnly);
    return true;
}

} // namespace Jpeg
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
