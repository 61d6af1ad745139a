#include "document/fileformat/formats/hdr/HdrFileStruct.h"

#include "cmm/cGammaTable.h"
#include "cmm/cProfile.h"
#include "datastorage/DataChannel.h"
#include "datastorage/ops/DataProcessing.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/PlaneRows.h"
#include "document/fileformat/formats/hdr/HdrCodecs.h"
#include "document/fileformat/formats/hdr/HdrToneCurve.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

const float kDefaultPrimaries[8] = {0.64f, 0.33f, 0.29f, 0.60f, 0.15f, 0.06f, 0.333f, 0.333f};

// The turn that brings the scanlines of each resolution form upright. The
// X-first forms (5 to 8) store columns as scanlines: they are read as a
// plane of `width` rows of `height` pixels and transposed.
unsigned short uprightTurn(unsigned short orientation)
{
    static const unsigned short turn[9] = {1, 1, 2, 3, 4, 5, 8, 7, 6};
    return orientation <= 8 ? turn[orientation] : 1;
}

void fillAlpha(PixelPlane& plane)
{
    const float opaque = 1.0f;
    if (DataStorage::DataChannel* a = plane.channelReadWrite(DataStorage::chAlpha))
        a->fillRect(plane.rect(), &opaque);
}

// Runs an operation over the colour channels of a float plane in place.
void applyToColours(PixelPlane& plane, const DataStorage::BaseDataProcessing& op)
{
    for (DataStorage::Channel c : {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}) {
        DataStorage::DataChannel* channel = plane.channelReadWrite(c);
        if (!channel)
            continue;
        DataStorage::DataProcessingResult result;
        result.channel = channel;
        result.region = Detail::tRegion<int>(plane.rect());
        DataStorage::DataProcessingArgument in;
        in.channel = channel;
        DataStorage::DataProcessing(op, result, in, nullptr);
    }
}

} // namespace

HdrFileStruct::HdrFileStruct(QIODevice* device) : BaseReadWrite(device, 0x4D4D)
{
    QSettings settings;
    xResolution = yResolution = settings.value(QStringLiteral("Units/ScreenResolution"), 72).toInt();
}

QByteArray HdrFileStruct::ReadLine()
{
    QByteArray line;
    for (;;) {
        const char c = char(GetChar());
        if (c == '\n')
            return line;
        if (line.size() >= HdrLimits::maxLine)
            throw FileFormatError::limitExceeded("HDR header line", std::uint64_t(line.size()) + 1,
                                                 HdrLimits::maxLine);
        line.append(c);
    }
}

int HdrFileStruct::SignatureLength(const QByteArray& head)
{
    for (const char* signature : {"#?RADIANCE\n", "#?RGBE\n"})
        if (head.startsWith(signature))
            return int(std::strlen(signature));
    return 0;
}

void HdrFileStruct::ReadFileHeader(PContainerNode root)
{
    if (!Seek(0))
        throw FileFormatError::readError();
    QByteArray head(kSignaturePeek, '\0');
    const long long got = ReadBuffer(reinterpret_cast<unsigned char*>(head.data()), kSignaturePeek);
    head.truncate(int(std::max(got, 0LL)));
    const int signature = SignatureLength(head);
    if (signature == 0)
        throw FileFormatError::badFileFormat();
    if (!Seek(std::uint64_t(signature)))
        throw FileFormatError::readError();
    PContainerNode ifd0 = root.TakeContainer("IFD0");
    for (int lines = 0;; ++lines) {
        if (lines >= HdrLimits::maxLines)
            throw FileFormatError::limitExceeded("HDR header lines", std::uint64_t(lines) + 1, HdrLimits::maxLines);
        const QByteArray line = ReadLine();
        if (line.isEmpty())
            return;
        const int eq = line.indexOf('=');
        if (eq < 0) {
            ifd0.AddNode(PDataNode("Comment", line));
            continue;
        }
        const QByteArray name = line.left(eq);
        QByteArray raw = line.mid(eq + 1);
        const int zero = raw.indexOf('\0');
        if (zero >= 0)
            raw.truncate(zero);
        const QString value = QString::fromLocal8Bit(raw);
        if (name == "FORMAT") {
            // The samples are RGBE: Radiance's XYZE form holds CIE XYZ, which
            // is not read; any other value is no format (a damaged line).
            const QString format = value.trimmed();
            if (format == QLatin1String("32-bit_rle_xyze"))
                throw FileFormatError(ErrorKind::Unsupported,
                    QCoreApplication::translate("FileFormat", "Unsupported color space!"));
            if (format != QLatin1String("32-bit_rle_rgbe"))
                throw FileFormatError(
                    ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Bad File Format"));
            ifd0.AddNode(PDataNode("FORMAT", value));
        } else if (name == "EXPOSURE") {
            ifd0.AddNode(PDataNode("Exposure", value.trimmed().toDouble()));
        } else if (name == "PRIMARIES") {
            const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() < 8)
                continue;
            float v[8];
            bool all = true;
            for (int i = 0; i < 8 && all; ++i)
                v[i] = parts[i].toFloat(&all);
            if (!all)
                continue;
            for (int i = 0; i < 4; ++i) {
                chromaticities[i][0] = v[2 * i];
                chromaticities[i][1] = v[2 * i + 1];
                chromaticities[i][2] = 1.f;
            }
            PDataNode node("Primaries");
            for (float f : v)
                node.AddValue(QVariant(f));
            ifd0.AddNode(node);
        } else {
            ifd0.AddNode(PDataNode(name, value));
        }
    }
}

bool HdrFileStruct::ReadResolutionString()
{
    // The whole line, to its line feed: its four fields are parted by blanks
    // (one or more, tabs too), and blanks before and after them are no
    // field, as Radiance's own reader takes them; what follows the fourth
    // field is not looked at.
    QByteArray line;
    for (;;) {
        const char c = char(GetChar());
        if (c == '\n')
            break;
        if (line.size() >= 4 * (HdrLimits::maxToken + 1))
            return false;
        line.append(c);
    }
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 4)
        return false;
    QByteArray tokens[4];
    for (int t = 0; t < 4; ++t) {
        if (fields[t].size() > HdrLimits::maxToken)
            return false;
        tokens[t] = fields[t];
    }
    static const struct {
        const char* first;
        const char* third;
        unsigned short orientation;
    } forms[] = {{"-Y", "+X", 1}, {"-Y", "-X", 2}, {"+Y", "-X", 3}, {"+Y", "+X", 4},
                 {"+X", "-Y", 5}, {"+X", "+Y", 6}, {"-X", "+Y", 7}, {"-X", "-Y", 8}};
    for (const auto& f : forms) {
        if (tokens[0] != f.first || tokens[2] != f.third)
            continue;
        // The conversion allows blanks around a number, so a carriage
        // return left before the line feed (a line ended CR LF) is taken as
        // the end of the last number, as ImageMagick reads such a file.
        bool ok = false;
        const long long a = tokens[1].toLongLong(&ok);
        if (!ok)
            return false;
        const long long b = tokens[3].toLongLong(&ok);
        if (!ok)
            return false;
        const long long x = f.orientation <= 4 ? b : a;
        const long long y = f.orientation <= 4 ? a : b;
        if (x <= 0 || y <= 0 || x > 32767 || y > 32767)
            throw FileFormatError(
                ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported image size!"));
        width = unsigned(x);
        height = unsigned(y);
        orientation = f.orientation;
        return true;
    }
    return false;
}

void HdrFileStruct::SetCodec()
{
    const unsigned long long position = Position(), size = Size();
    const unsigned long long left = size > position ? size - position : 0;
    if (left == std::uint64_t(width) * height * 4) {
        BaseReadWrite::SetCodec(std::make_shared<Codecs::BaseCodec>(this));
        return;
    }
    const QByteArray next = device ? device->peek(2) : QByteArray();
    if (next.size() == 2 && next[0] == 2 && next[1] == 2)
        BaseReadWrite::SetCodec(std::make_shared<Codecs::NewRleCodec>(this));
    else
        BaseReadWrite::SetCodec(std::make_shared<Codecs::OldRleCodec>(this));
}

void HdrFileStruct::SetProfile(ProfilePtr& profile)
{
    bool differs = false;
    for (int i = 0; i < 8; ++i) {
        const double diff = (double(chromaticities[i / 2][i % 2]) - double(kDefaultPrimaries[i])) * 1000.0;
        if (!(std::fabs(diff) < 3.0)) // also a NaN
            differs = true;
    }
    if (!differs)
        return;
    const float params[5] = {2.4f, float(1 / 1.055), float(0.055 / 1.055), float(1 / 12.92), 0.04045f};
    CMM::cGammaTable curve;
    curve.Build(1024, 4, params);
    const CMM::cGammaTable curves[3] = {curve, curve, curve};
    const CMM::sCIExyY white(chromaticities[3][0], chromaticities[3][1], 1.0f);
    CMM::sCIExyYTriple primaries;
    primaries.Red = CMM::sCIExyY(chromaticities[0][0], chromaticities[0][1], 1.0f);
    primaries.Green = CMM::sCIExyY(chromaticities[1][0], chromaticities[1][1], 1.0f);
    primaries.Blue = CMM::sCIExyY(chromaticities[2][0], chromaticities[2][1], 1.0f);
    ProfilePtr made = CMM::cProfile::CreateRGB(&white, &primaries, curves);
    if (made)
        profile = made;
}

bool HdrFileStruct::ReadScanline(unsigned char* buffer, unsigned count)
{
    return ReadDecoded(buffer, count) == int(count);
}

unsigned HdrFileStruct::DecimationFactor(unsigned w, unsigned h, unsigned minSize)
{
    unsigned f = 8;
    while (f >= 2 && w / f < minSize && h / f < minSize)
        f /= 2;
    return f;
}

void HdrFileStruct::ReadScaledImage(PixelPlane& plane, unsigned factor, ProgressData* progress)
{
    decode(nullptr, &plane, std::max(1u, factor), progress);
}

void HdrFileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    decode(nullptr, &plane, 1, progress);
}

void HdrFileStruct::ReadImage(PixelPlane& image, PixelPlane& preview, unsigned minSize, ProgressData* progress)
{
    decode(&image, &preview, DecimationFactor(width, height, minSize), progress);
}

// The planes first receive each channel's RGBE code (exponent << 8 |
// mantissa) as a 32-bit integer in the float sample; once the statistics of
// the whole picture are known, one table lookup per sample turns the codes
// into tone-corrected floats (the same values as decoding and then
// correcting with HdrCorrection, at a fraction of the cost).
void HdrFileStruct::decode(PixelPlane* full, PixelPlane* scaled, unsigned f, ProgressData* progress)
{
    if (width == 0 || height == 0)
        throw FileFormatError::badFileFormat();
    // X-first forms store `width` scanlines of `height` pixels
    const bool columns = orientation >= 5;
    const unsigned lineCount = columns ? width : height;
    const unsigned lineLength = columns ? height : width;
    const std::uint64_t lineBytes = std::uint64_t(lineLength) * 4;
    ReaderLimits::current().checkAllocation(lineBytes, "HDR scanline");

    // Every scanline takes bytes in the file (a run-length one at least its
    // opening and two bytes per 127 values of each component): a file too
    // short for its size fails before the planes are made.
    {
        const unsigned long long position = Position(), size = Size();
        const std::uint64_t left = size > position ? size - position : 0;
        const bool runLength = dynamic_cast<const Codecs::NewRleCodec*>(GetCodec().get()) != nullptr;
        const std::uint64_t perLine = runLength ? 4 + 8 * ((std::uint64_t(lineLength) + 126) / 127) : lineBytes;
        if (left < perLine * (lineCount - 1) + std::min<std::uint64_t>(perLine, 4))
            throw FileFormatError::readError();
    }

    const DataStorage::ChannelSet channels = DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true);
    const unsigned sw = (lineLength + f - 1) / f, sh = (lineCount + f - 1) / f;
    if (full)
        *full = PixelPlane(channels, DataStorage::ChannelType_float, ISize(int(lineLength), int(lineCount)),
                           ProfilePtr());
    if (scaled)
        *scaled = PixelPlane(channels, DataStorage::ChannelType_float, ISize(int(sw), int(sh)), ProfilePtr());
    const std::vector<DataStorage::Channel> order = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};

    std::vector<unsigned char> line(std::size_t(lineBytes) + 4, 0);
    HdrToneStatistics stats;
    auto readLine = [&] {
        if (ReadDecoded(line.data(), unsigned(lineBytes)) != int(lineBytes))
            throw FileFormatError::readError();
    };
    // pixel x of the line -> three codes at `out`; counted in the statistics
    auto codes = [&](const unsigned char* p, std::uint32_t* out) {
        const unsigned e = p[3];
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t code = e ? (e << 8) | p[c] : 0u;
            out[c] = code;
            stats.add(code);
        }
    };
    {
        std::unique_ptr<PlaneRowWriter> fullWriter, scaledWriter;
        if (full)
            fullWriter.reset(new PlaneRowWriter(*full, order, 4));
        if (scaled)
            scaledWriter.reset(new PlaneRowWriter(*scaled, order, 4));
        if (full) {
            ProgressHelper helper(progress, int(lineCount));
            for (unsigned r = 0; r < lineCount; ++r) {
                readLine();
                std::uint32_t* out = reinterpret_cast<std::uint32_t*>(fullWriter->row());
                for (unsigned x = 0; x < lineLength; ++x)
                    codes(line.data() + std::size_t(x) * 4, out + std::size_t(x) * 3);
                if (scaled && r % f == 0) {
                    std::uint32_t* to = reinterpret_cast<std::uint32_t*>(scaledWriter->row());
                    for (unsigned x = 0; x < sw; ++x)
                        std::memcpy(to + std::size_t(x) * 3, out + std::size_t(x) * f * 3, 12);
                    scaledWriter->commit();
                }
                fullWriter->commit();
                helper.NextStep();
            }
        } else {
            ProgressHelper helper(progress, int(sh));
            for (unsigned k = 0; k < sh; ++k) {
                readLine();
                std::uint32_t* out = reinterpret_cast<std::uint32_t*>(scaledWriter->row());
                for (unsigned x = 0; x < sw; ++x)
                    codes(line.data() + std::size_t(x) * f * 4, out + std::size_t(x) * 3);
                scaledWriter->commit();
                if (k + 1 < sh)
                    for (unsigned j = 1; j < f; ++j)
                        ReadDecoded(line.data(), unsigned(lineBytes));
                helper.NextStep();
            }
        }
    }

    float low = 0, middle = 0, high = 0;
    bool valid = toneCorrection && stats.cuts(low, middle, high);
    HdrToneCurve curve;
    if (valid)
        curve = HdrToneCurve::make(low, middle, high, &valid);
    const HdrCodeCurve lookup(valid ? &curve : nullptr);
    const unsigned short turn = uprightTurn(orientation);
    for (PixelPlane* plane : {full, scaled}) {
        if (!plane)
            continue;
        applyToColours(*plane, lookup);
        CameraSensor::Rotate(*plane, turn);
        fillAlpha(*plane);
    }
}

void HdrFileStruct::Correction(PixelPlane& plane, float low, float middle, float high)
{
    bool valid = false;
    const HdrToneCurve curve = HdrToneCurve::make(low, middle, high, &valid);
    if (!valid)
        return;
    const HdrCorrection<-3> op(curve.low, curve.range, curve.exponent);
    applyToColours(plane, op);
}

void HdrFileStruct::WriteImage(const PixelPlane& plane, ProgressData* progress)
{
    auto codec = std::make_shared<Codecs::NewRleCodec>(this);
    BaseReadWrite::SetCodec(codec);
    const int w = plane.width(), h = plane.height();
    ProgressHelper helper(progress, h);
    PlaneRowReader rows(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 4);
    std::vector<unsigned char> line(std::size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        const float* s = reinterpret_cast<const float*>(rows.row(y));
        for (int x = 0; x < w; ++x, s += 3) {
            unsigned char* p = line.data() + std::size_t(x) * 4;
            // NaN counts as 0; infinities as the largest float
            float c[3];
            for (int i = 0; i < 3; ++i)
                c[i] = std::isnan(s[i]) ? 0.f : std::min(s[i], 3.0e38f);
            const double v = std::max({c[0], c[1], c[2]});
            if (v <= 1e-32) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            int e = 0;
            const double m = std::frexp(v, &e);
            const double scale = m * 255.9999 / v;
            for (int i = 0; i < 3; ++i)
                p[i] = c[i] > 0 ? static_cast<unsigned char>(c[i] * scale) : 0;
            p[3] = static_cast<unsigned char>(e + 128);
        }
        if (WriteEncoded(line.data(), unsigned(line.size())) == 0 && w > 0)
            throw FileFormatError::writeError();
        helper.NextStep();
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
