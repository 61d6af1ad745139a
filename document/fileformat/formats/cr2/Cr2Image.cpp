// The CR2 sensor data: the codec, the layout check, the Bayer and the
// small-raw readers.

#include "document/fileformat/formats/cr2/Cr2FileStruct.h"

#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/formats/camera/RawRows.h"
#include "document/fileformat/formats/cr2/Cr2Tags.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/raw/Colour.h"
#include "document/fileformat/raw/RowBands.h"
#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::Channel;
using DataStorage::PixelPlane;

namespace {

FileFormatError badFormat() { return FileFormatError::badFileFormat(); }

// The plane is built without a colour profile. Its alpha channel is declared here, but the readers
// below write just red, green and blue.
PixelPlane newPlane(int w, int h)
{
    const Channel ids[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha,
                           DataStorage::chEnd};
    return PixelPlane(DataStorage::ChannelSet(ids), DataStorage::ChannelType_u16, ISize(w, h),
                      PixelPlane::ProfilePtr());
}

// Rows of one slice collected per channel, written 64 rows at a time.
class BandWriter {
public:
    // Each channel gets its own zeroed buffer of 64 rows by w samples, and x0 is the plane column
    // where the slice begins. The plane must outlive the writer, which keeps pointers to its
    // channels.
    BandWriter(PixelPlane& plane, int x0, int w) : m_x0(x0), m_w(w)
    {
        const Channel ids[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
        for (int k = 0; k < 3; ++k) {
            m_channels[k] = plane.channelWriteOnly(ids[k]);
            m_rows[k].assign(std::size_t(w) * kBand, 0);
        }
        m_height = plane.height();
    }
    // The pointer is good for one row: next() moves the position, and after the 64th row it
    // returns to the start of the buffer, so callers fetch it again for each row.
    unsigned short* row(int k) { return m_rows[k].data() + std::size_t(m_count) * std::size_t(m_w); }
    // The current row is complete.
    void next(int y)
    {
        // The first row of a band fixes where the band lands. The rows after it must follow
        // without gaps, because flush() writes m_count consecutive rows from m_y0.
        if (m_count == 0)
            m_y0 = y;
        if (++m_count == kBand)
            flush();
    }
    // Must also be called once after the last row, since a band of fewer than 64 rows otherwise
    // stays in the buffers. With 100 rows, next() writes rows 0 to 63 and this call the other 36.
    // An empty band is a no-op.
    void flush()
    {
        if (m_count == 0 || m_w <= 0)
            return;
        // The end row is exclusive and is held to the plane's height, so a band can't be written
        // past the foot of the picture.
        const int y1 = std::min(m_y0 + m_count, m_height);
        for (int k = 0; k < 3; ++k)
            if (y1 > m_y0)
                DataStorage::setData(*m_channels[k], IRect(m_x0, m_y0, m_x0 + m_w, y1), m_rows[k].data(),
                                     unsigned(m_w * sizeof(unsigned short)));
        m_count = 0;
        for (int k = 0; k < 3; ++k)
            std::fill(m_rows[k].begin(), m_rows[k].end(), 0);
    }

private:
    static constexpr int kBand = 64;
    DataStorage::DataChannel* m_channels[3] = {};
    std::vector<unsigned short> m_rows[3];
    int m_x0, m_w, m_height = 0, m_y0 = 0, m_count = 0;
};

} // namespace

void Cr2FileStruct::checkPrecision() const
{
    // A width of 0 means no frame header was read. The precision then says nothing, and
    // checkLayout refuses the file with its more general header message.
    if (JpegWidth > 0 && (JpegPrecision < 2 || JpegPrecision > 16))
        throw FileFormatError(ErrorKind::ReadError,
                              QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') +
                                  Codecs::LosslessPrecisionReason(JpegPrecision));
}

QString Cr2FileStruct::sliceValues() const
{
    // As the file stores them: count, width, width of the last.
    QStringList values;
    for (unsigned v : SliceTag)
        values << QString::number(v);
    return values.join(QStringLiteral(", "));
}

// Builds the error and leaves the throw to the caller.
FileFormatError Cr2FileStruct::sensorNotInside() const
{
    namespace TM = Cr2Tags::MakerNote;
    // (The borders as stored: the first and last visible column and row.)
    QStringList values;
    for (int v : StoredBorders)
        values << QString::number(v);
    return CameraRaw::TagNotInside(TM::SensorInfo.name, values.join(QStringLiteral(", ")), Width, Height);
}

// Works on the values ReadMetaData left and changes nothing. The order matters: header fields
// first, then sensor and visible size, then the slices, so the arithmetic of each step can rely on
// the ones before. The row readers index their buffers without further checks and depend on what
// is refused here.
void Cr2FileStruct::checkLayout() const
{
    namespace TM = Cr2Tags::MakerNote;
    namespace TR = Cr2Tags::Raw;
    const ReaderLimits& limits = ReaderLimits::current();
    auto damaged = [](const QString& why) {
        return FileFormatError(ErrorKind::ReadError,
                               QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') + why);
    };
    // The lossless-JPEG header's fields, each refused with its reason: the
    // precision, the frame's size and components, the Huffman tables.
    checkPrecision();
    // Six components is the largest unit ReadImage15 takes apart, four lumas with Cb and Cr. The
    // bit range keeps the shift in SetCodec meaningful, and a white level of 0 would wrap where
    // ReadImage15 subtracts 1 from it.
    if (HuffmanTables.empty() || JpegWidth < 1 || JpegHeight < 1 || JpegComponents < 1 || JpegComponents > 6 ||
        BitsPerSample < 2 || BitsPerSample > 16 || WhiteLevel == 0)
        throw damaged(QCoreApplication::translate("FileFormat",
                                                  "The tag %1 points at %2, to a lossless JPEG stream whose header "
                                                  "cannot be read.")
                          .arg(QLatin1String(TR::StripOffsets.name))
                          .arg(RawDataOffset));
    CameraRaw::CheckImageSize(Width, Height);
    if (ActiveWidth < 2 || ActiveHeight < 2)
        throw sensorNotInside();
    limits.checkPixels(Width, Height, "CR2 sensor size");
    limits.checkPixels(unsigned(ActiveWidth), unsigned(ActiveHeight), "CR2 image size");
    const std::size_t n = SliceWidths.size();
    // Summed in 64 bits, so that large stored widths can't wrap round to a total that happens to
    // equal Width.
    std::uint64_t total = 0;
    for (unsigned w : SliceWidths)
        total += w;
    const std::uint64_t decoded = std::uint64_t(JpegWidth) * JpegComponents * JpegHeight;
    // An empty slice is refused for both kinds of raw. The sum is compared with Width for Bayer
    // data alone, because small-raw slices count luma and chroma samples rather than sensor
    // columns.
    if (n < 1 || std::find(SliceWidths.begin(), SliceWidths.end(), 0u) != SliceWidths.end() ||
        (BitsPerSample != 15 && total != Width))
        throw damaged(QCoreApplication::translate("FileFormat",
                                                  "The tag %1 holds %2: slices of %3 columns, where the sensor rows "
                                                  "hold %4.")
                          .arg(QLatin1String(TR::RawImageSegmentation.name), sliceValues())
                          .arg(total)
                          .arg(Width));
    if (BitsPerSample != 15) {
        // Bayer: the slices make up the sensor rows, the margins lie
        // inside the outer slices.
        if (decoded < std::uint64_t(Width) * Height)
            throw damaged(QCoreApplication::translate("FileFormat",
                                                      "The tag %1 gives a sensor of %2 x %3 sites, more than the %4 "
                                                      "samples of the lossless JPEG stream.")
                              .arg(QLatin1String(TM::SensorInfo.name))
                              .arg(Width)
                              .arg(Height)
                              .arg(decoded));
        // ReadMosaic takes the left margin off the first slice and the right margin off the last,
        // and both must keep at least one column or its unsigned width would wrap. With margins of
        // 60 and 40, a single slice of 100 is refused, while slices of 80 and 50 pass and keep 20
        // and 10 columns.
        const std::uint64_t first = SliceWidths.front(), last = SliceWidths.back();
        if (n == 1 ? first <= std::uint64_t(LeftMargin) + RightMargin
                   : (first <= LeftMargin || last <= RightMargin))
            throw damaged(QCoreApplication::translate("FileFormat",
                                                      "The tag %1 holds %2, whose outer slices do not hold the "
                                                      "sensor's margins of %3 and %4 columns.")
                              .arg(QLatin1String(TR::RawImageSegmentation.name), sliceValues())
                              .arg(LeftMargin)
                              .arg(RightMargin));
        return;
    }
    // Small raw: units of JpegComponents samples (luma, then Cb and Cr),
    // each giving two pixels of one or two rows. A precision of 15 marks
    // one: a frame of fewer components cannot be one (the file's count is
    // quoted).
    if (JpegComponents < 4)
        throw damaged(QCoreApplication::translate("FileFormat",
                                                  "The lossless JPEG precision of 15 bits marks a small raw of 4 to 6 "
                                                  "components, but the frame has %1.")
                          .arg(JpegComponents));
    // Repeats the width arithmetic of ReadImage15 in signed 64 bits, so a margin wider than the
    // slice shows up as w below 1. An odd w still needs a whole last unit: 1443 samples at 4
    // components give w = 721 and 361 units, which need 1444 samples, so the slice is refused.
    // 1440 samples give 720 pixels and fit exactly.
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t start = i == 0 ? std::int64_t(LeftMargin) : 0;
        const std::int64_t w = std::int64_t(2) * SliceWidths[i] / JpegComponents - start;
        const std::int64_t units = (w + 1) / 2;
        if (w < 1 || start + units * JpegComponents > std::int64_t(SliceWidths[i]))
            throw damaged(QCoreApplication::translate("FileFormat",
                                                      "The tag %1 holds %2, whose slices do not hold whole units of "
                                                      "%3 samples.")
                              .arg(QLatin1String(TR::RawImageSegmentation.name), sliceValues())
                              .arg(JpegComponents));
    }
}

// Needs the state ReadMetaData fills, and has to succeed before ReadMosaic, ReadImage or
// ReadImage15, which refuse to run without a codec. It leaves the decoder at the first sample of
// the scan.
void Cr2FileStruct::SetCodec()
{
    checkLayout();
    const unsigned long long size = Size();
    // Also guards the subtraction below: an offset at or past the end of the file would leave no
    // bytes or wrap.
    if (ScanDataOffset == 0 || ScanDataOffset >= size)
        throw badFormat();
    // The scan is taken to the end of the file rather than to the end of its strip, so the buffer
    // may hold bytes that follow the stream. The limit is checked before the memory is claimed.
    const std::uint64_t bytes = size - ScanDataOffset;
    ReaderLimits::current().checkAllocation(bytes, "CR2 raw data");
    if (!Seek(ScanDataOffset))
        throw FileFormatError::seekError();
    m_scan.resize(std::size_t(bytes));
    if (ReadBuffer(m_scan.data(), (long long)bytes) != (long long)bytes)
        throw FileFormatError::readError();
    // The second argument is half the sample range, the usual starting prediction of lossless
    // JPEG: 8192 for 14 bits, 16384 for 15.
    m_codec.reset(new Codecs::CanonHuffmanCodec(HuffmanTables, int(1u << ((BitsPerSample - 1) & 31)), int(JpegWidth),
                                                 int(JpegComponents), int(JpegExtraLuma)));
    if (!m_codec->Reset(m_scan.data(), m_scan.size()))
        throw badFormat();
}

// Each call goes on where the last one stopped, and n is a slice width that need not match
// JpegWidth. Callers therefore have to decode every row in stream order, margins included, even
// when they drop the samples.
bool Cr2FileStruct::ReadScanline(unsigned short* buffer, unsigned n)
{
    return m_codec && m_codec->DecodeRow(buffer, int(n)) == int(n);
}

// The stream holds the whole height of one slice before the next slice begins, so the outer loop
// runs over slices and the inner ones over rows. Besides the mosaic it sets Histograms and
// AutoNeutral, fills BlackLevel if that is empty, and lowers WhiteLevel. Call it once per
// ReadMetaData, because a second pass would lower WhiteLevel again.
void Cr2FileStruct::ReadMosaic(std::vector<std::uint16_t>& mosaic, DataStorage::ProgressData* progress)
{
    if (!m_codec)
        throw badFormat();
    const std::size_t stride = std::size_t(ActiveWidth);
    mosaic.assign(stride * std::size_t(ActiveHeight), 0);
    const SensorColor colour(CFAPattern);
    Histograms.assign(3, std::vector<unsigned>(65536, 0));
    // 64-bit sums are needed: about 65,000 samples near the 16-bit maximum already fill 32 bits.
    std::uint64_t sums[3] = {0, 0, 0}, counts[3] = {0, 0, 0};
    std::vector<unsigned short> row(Width);
    const std::size_t n = SliceWidths.size();
    // One step per visible row of each slice, capped so that the count fits an int.
    ProgressHelper helper(progress, int(std::min<std::uint64_t>(std::uint64_t(ActiveHeight) * n, 1u << 30)));
    auto decode = [&](unsigned c0, unsigned count) {
        if (!ReadScanline(row.data() + c0, count))
            throw shortRow();
    };
    // The reference samples (masked columns or rows) by colour, the pattern
    // anchored at the crop origin.
    auto reference = [&](unsigned c, unsigned r) {
        // For columns left of the crop the unsigned difference wraps, which keeps its parity and
        // so its place in a two-column pattern: column 7 with a margin of 10 gives 2^32 - 3, odd
        // like -3. The minimum keeps the index within the three sums.
        const unsigned k = std::min<unsigned>(colour(c - LeftMargin, r), 2);
        sums[k] += row[c];
        ++counts[k];
    };
    unsigned x0 = 0, c1 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // c0 and c1 bound the slice in sensor columns, x0 counts visible columns. Slices of 60 and
        // 40 with margins of 10 and 4 give w = 50 at x0 = 0, then w = 36 at x0 = 50.
        const unsigned c0 = c1;
        c1 = c0 + SliceWidths[i];
        unsigned w = SliceWidths[i];
        if (i == 0)
            w -= LeftMargin;
        if (i == n - 1)
            w -= RightMargin;
        // The mask is clipped to this slice, because row holds fresh samples just between c0 and
        // c1. The right end is exclusive, and an empty range skips the loop.
        const std::int64_t maskLeft = std::max<std::int64_t>(BlackMaskLeft, c0);
        const std::int64_t maskRight = std::min<std::int64_t>(BlackMaskRight, c1);
        for (unsigned r = 0; r < TopMargin; ++r) {
            decode(c0, SliceWidths[i]);
            if (BlackMaskTop < std::int64_t(TopMargin))
                for (std::int64_t c = maskLeft; c < maskRight; ++c)
                    reference(unsigned(c), r - TopMargin);
        }
        // Just the first slice can meet this: checkLayout makes it wider than the left margin, so
        // later slices begin right of any mask that starts inside the margin. A mask left at zero
        // fails the test against c0 and adds no samples.
        const bool maskColumns = BlackMaskLeft < std::int64_t(LeftMargin) && BlackMaskLeft > std::int64_t(c0) &&
                                 BlackMaskRight < std::int64_t(c1);
        const unsigned s = i == 0 ? c0 + LeftMargin : c0;
        for (int y = 0; y < ActiveHeight; ++y) {
            decode(c0, SliceWidths[i]);
            if (maskColumns)
                for (std::int64_t c = BlackMaskLeft; c < maskRight; ++c)
                    reference(unsigned(c), unsigned(y));
            const unsigned short* in = row.data() + s;
            std::uint16_t* out = mosaic.data() + std::size_t(y) * stride + x0;
            for (unsigned j = 0; j < w; ++j) {
                const unsigned short v = in[j];
                // The colour of the visible column (the slice's first
                // column need not be even).
                ++Histograms[std::min<unsigned>(colour(x0 + j, unsigned(y)), 2)][v];
                out[j] = v;
            }
            helper.NextStep();
        }
        // These rows are decoded and dropped to bring the stream to the top of the next slice.
        for (unsigned r = 0; r < BottomMargin; ++r)
            decode(c0, SliceWidths[i]);
        x0 += w;
    }
    // Levels already present are kept. Otherwise the masked samples are averaged, but only if each
    // of the three colours received some, which also rules out a division by zero.
    if (BlackLevel.empty()) {
        unsigned b[3];
        if (counts[0] && counts[1] && counts[2]) {
            for (int k = 0; k < 3; ++k)
                b[k] = unsigned(sums[k] / counts[k]);
        } else {
            // Without usable masked samples the level comes from the histograms. GetMinimum is
            // given the number of sites each colour has in a Bayer pattern: of 12,000,000 sites,
            // 3,000,000 each for red and blue and 6,000,000 for green. The lower bound of 1 covers
            // tiny pictures.
            const std::uint64_t total = std::uint64_t(ActiveWidth) * unsigned(ActiveHeight);
            const unsigned quarter = unsigned(std::min<std::uint64_t>(std::max<std::uint64_t>(total / 4, 1), 1u << 30));
            const unsigned half = unsigned(std::min<std::uint64_t>(std::max<std::uint64_t>(total / 2, 1), 1u << 30));
            b[0] = GetMinimum(Histograms[0], quarter);
            b[1] = GetMinimum(Histograms[1], half);
            b[2] = GetMinimum(Histograms[2], quarter);
        }
        // The measured black made neutral: through Lab with a* = b* = 0.
        RGBstruct<unsigned short> rgb;
        rgb.red = static_cast<unsigned short>(std::min(b[0], 65535u));
        rgb.green = static_cast<unsigned short>(std::min(b[1], 65535u));
        rgb.blue = static_cast<unsigned short>(std::min(b[2], 65535u));
        LabStruct<float> lab;
        RGBtoLAB(lab, rgb);
        lab.a = lab.b = 0.0f;
        LABtoRGB(rgb, lab);
        BlackLevel = {rgb.red, rgb.green, rgb.blue};
    }
    // A black at or above the white level leaves no range to develop.
    CheckLevels();
    // From here on WhiteLevel is the range above the lowest black: 16383 with blacks of 1024, 1026
    // and 1025 becomes 15359. This must follow CheckLevels, or the difference could wrap. The
    // samples in the mosaic keep their black offset.
    const unsigned short black = *std::min_element(BlackLevel.begin(), BlackLevel.begin() + 3);
    WhiteLevel = static_cast<unsigned short>(WhiteLevel - black);
    AutoNeutral = GetAutoWhiteBalance(Histograms, BlackLevel);
}

// Decodes the complete mosaic first, then spreads it. The result is swapped in at the very end, so
// a stream that fails leaves the caller's plane as it was.
void Cr2FileStruct::ReadImage(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    std::vector<std::uint16_t> mosaic;
    ReadMosaic(mosaic, progress);
    // Each site's sample into the channel of its colour.
    PixelPlane result = newPlane(ActiveWidth, ActiveHeight);
    const Channel ids[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    DataStorage::DataChannel* channels[3];
    for (int k = 0; k < 3; ++k)
        channels[k] = result.channelWriteOnly(ids[k]);
    const SensorColor colour(CFAPattern);
    const int w = ActiveWidth;
    // Each band has its own buffers, reads the finished mosaic and writes just its rows y0 to y1 -
    // 1, so no band depends on another.
    RawDetail::forBands(ActiveHeight, nullptr, [&](int y0, int y1) {
        const std::size_t count = std::size_t(w) * std::size_t(y1 - y0);
        std::vector<std::uint16_t> rows[3];
        // The zeros stay wherever a site has another colour: a red site ends up with its sample in
        // red and 0 in green and blue.
        for (auto& r : rows)
            r.assign(count, 0);
        for (int y = y0; y < y1; ++y) {
            const std::uint16_t* in = mosaic.data() + std::size_t(y) * std::size_t(w);
            const std::size_t base = std::size_t(y - y0) * std::size_t(w);
            for (int x = 0; x < w; ++x)
                rows[std::min<unsigned>(colour(unsigned(x), unsigned(y)), 2)][base + std::size_t(x)] = in[x];
        }
        for (int k = 0; k < 3; ++k)
            RawDetail::writeRows(*channels[k], w, y0, y1, rows[k].data());
    });
    plane.swap(result);
}

// Turns each run of a slice into one or two RGB rows, slice after slice as in ReadMosaic. The
// caller's plane is replaced only when all slices were complete. Unlike ReadMosaic it leaves
// WhiteLevel alone.
void Cr2FileStruct::ReadImage15(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    if (!m_codec)
        throw badFormat();
    PixelPlane result = newPlane(ActiveWidth, ActiveHeight);
    Histograms.assign(3, std::vector<unsigned>(65536, 0));
    const std::size_t n = SliceWidths.size();
    const unsigned comps = JpegComponents;
    // Four components are two lumas for one row, six are four lumas for two rows. In both cases Cb
    // and Cr come last in the unit and serve all its pixels.
    const unsigned lumas = comps - 2;
    const unsigned rowsPerRun = comps / 2 - 1;
    const bool oldFormula = ModelId <= 0x80000217u;
    // Offset added to the scaled chroma below. Sampling of 2 x 1 gives JpegExtraLuma 1 and an
    // offset of 8, 2 x 2 gives 3 and 16.
    const int e = int(4 * JpegExtraLuma + 4);
    ProgressHelper helper(progress, int(std::min<std::uint64_t>(std::uint64_t(ActiveHeight) * n, 1u << 30)));
    auto clamp16 = [](int v) { return static_cast<unsigned short>(v < 0 ? 0 : (v > 65535 ? 65535 : v)); };
    bool complete = true;
    unsigned x0 = 0;
    for (std::size_t i = 0; i < n && complete; ++i) {
        const unsigned start = i == 0 ? LeftMargin : 0;
        // Pixels this slice adds to each row: a unit of comps samples covers two columns, so 1440
        // samples at 6 components give 480 pixels, less the margin in the first slice.
        const unsigned w = 2 * SliceWidths[i] / comps - start;
        std::vector<unsigned short> run(SliceWidths[i]);
        for (unsigned r = 0; r < TopMargin && complete; ++r)
            complete = ReadScanline(run.data(), SliceWidths[i]);
        if (!complete)
            break;
        BandWriter band(result, int(x0), int(w));
        int y = 0;
        // The height is tested first, so that no run beyond the last visible row is taken from the
        // stream; the bottom margin and the next slice would otherwise start one run late.
        while (y < ActiveHeight && ReadScanline(run.data(), SliceWidths[i])) {
            // With two rows per run and an odd height the second row of the last run is dropped:
            // 101 rows take 51 runs, and the last one gives row 100 alone.
            for (unsigned q = 0; q < rowsPerRun && y < ActiveHeight; ++q) {
                unsigned s = start;
                unsigned short* out[3] = {band.row(0), band.row(1), band.row(2)};
                for (unsigned p = 0; p < w; p += 2) {
                    const unsigned short* unit = run.data() + s;
                    s += comps;
                    const int cb = unit[lumas], cr = unit[lumas + 1];
                    // The second test drops the unit's right pixel when w is odd, which would lie
                    // outside the band's row.
                    for (unsigned m = 0; m < 2 && p + m < w; ++m) {
                        // Lumas are stored row by row, so q = 1 reads unit[2] and unit[3]. Read as
                        // signed 16-bit values, lumas above 32767 turn negative.
                        const int Y = short(unit[2 * q + m]);
                        int R, G, B;
                        if (oldFormula) {
                            // Removes the midpoint of 15-bit samples, so a chroma of 16384 is
                            // neutral. With Y = 3000, cr1 = 100 and cb1 = 0 the pixel becomes R
                            // 2588, G 2438 and B 2488.
                            const int cb1 = short(static_cast<unsigned short>(cb - 16384));
                            const int cr1 = short(static_cast<unsigned short>(cr - 16384));
                            R = Y + cr1 - 512;
                            B = Y + cb1 - 512;
                            G = Y - (2048 * cr1 + 778 * cb1) / 4096 - 512;
                        } else {
                            // The cut to 16 bits removes the midpoint here, since 4 x 16384 is
                            // 65536 and wraps to 0. With e = 8, a chroma of 16500 gives 66008,
                            // which becomes 472, and 16300 gives 65208, which becomes -328.
                            const int cb1 = short(static_cast<unsigned short>(4 * cb + e));
                            const int cr1 = short(static_cast<unsigned short>(4 * cr + e));
                            R = Y + (22929 * cr1 + 200 * cb1) / 16384;
                            G = Y + (-5640 * cb1 - 11751 * cr1) / 16384;
                            B = Y + (29040 * cb1 - 101 * cr1) / 16384;
                        }
                        const unsigned short v[3] = {clamp16(R), clamp16(G), clamp16(B)};
                        for (int k = 0; k < 3; ++k) {
                            ++Histograms[std::size_t(k)][v[k]];
                            out[k][p + m] = v[k];
                        }
                    }
                }
                band.next(y);
                ++y;
                helper.NextStep();
            }
        }
        // A stream that ends before the last row is a damaged file, not a
        // picture with blank rows at its foot.
        complete = y == ActiveHeight;
        // Writes the rows left over from the last band before the next slice gets its own writer.
        band.flush();
        for (unsigned r = 0; r < BottomMargin && complete; ++r)
            complete = ReadScanline(run.data(), SliceWidths[i]);
        x0 += w;
    }
    if (!complete)
        throw shortRow();
    if (BlackLevel.empty()) {
        // Every pixel has all three colours here, so each histogram is given the full pixel count
        // instead of the quarter and half of the Bayer case.
        const unsigned total =
            unsigned(std::min<std::uint64_t>(std::max<std::uint64_t>(std::uint64_t(ActiveWidth) * unsigned(ActiveHeight), 1), 1u << 30));
        unsigned b = 0;
        for (int k = 0; k < 3; ++k)
            b = std::max(b, GetMinimum(Histograms[std::size_t(k)], total));
        // One level for all three channels, the highest of their minima, held below the white
        // level so that some range remains. checkLayout has refused a white level of 0, so the
        // subtraction can't wrap.
        const unsigned short level = static_cast<unsigned short>(std::min(b, unsigned(WhiteLevel) - 1));
        BlackLevel.assign(3, level);
    }
    AutoNeutral = GetAutoWhiteBalance(Histograms, BlackLevel);
    plane.swap(result);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
