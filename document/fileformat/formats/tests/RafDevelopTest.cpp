// RafDeveloped RAF files: a photograph seen by a camera of each sensor layout
// (its colour matrix, its as-shot white) and written by the tests'
// generator. The Bayer and six-by-six developments agree with dcraw's on
// the same files; the diagonal and EXR ones come out upright, of the
// photograph's size and aligned with it (and with dcraw's turn of the
// diagonal files).

#include "document/fileformat/formats/raf/FileFormatRaf.h"
#include "document/fileformat/formats/raf/RafFileStruct.h"
#include "document/fileformat/formats/tests/DevelopCompare.h"
#include "document/fileformat/formats/tests/RafWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QFile>

#include <cmath>
#include <memory>

using namespace FormatTests;
using RafTesting::Layout;
using RafTesting::RafOptions;
using RafTesting::RafWriter;

namespace {

const char* const kRafDcrawDevelop = "/usr/bin/dcraw";

// The camera's XYZ-to-camera matrix at 6500 K, as the reader has it.
std::vector<double> rafCameraMatrix(const QByteArray& model)
{
    QBuffer none;
    none.open(QIODevice::ReadOnly);
    RafFileStruct raf(&none);
    raf.ModelId = ModelKey(QString::fromLatin1(model));
    raf.ColorPlanes = 3;
    raf.SetMatrix();
    return std::vector<double>(raf.ColorMatrix2.data, raf.ColorMatrix2.data + 9);
}

// What a camera with matrix `cm` records of the photograph at (x, y)
// (bilinear between pixels): the three camera colours, scaled so that the
// white of the photograph gives 1 in its largest colour.
struct RafCamera {
    std::vector<double> cm;
    double neutral[3];
    double top = 1;
    explicit RafCamera(const QByteArray& model) : cm(rafCameraMatrix(model))
    {
        const double one[3] = {1, 1, 1};
        raw(one, neutral);
        top = std::max({neutral[0], neutral[1], neutral[2]});
        for (double& n : neutral)
            n /= top;
    }
    void raw(const double* rgb, double* out) const
    {
        static const double toXYZ[9] = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};
        double xyz[3];
        for (int i = 0; i < 3; ++i)
            xyz[i] = toXYZ[3 * i] * rgb[0] + toXYZ[3 * i + 1] * rgb[1] + toXYZ[3 * i + 2] * rgb[2];
        for (int i = 0; i < 3; ++i)
            out[i] = cm[3 * i] * xyz[0] + cm[3 * i + 1] * xyz[1] + cm[3 * i + 2] * xyz[2];
    }
    // The stored sample of colour k (black 512, 0.8 of the range up to 15872).
    std::uint16_t sample(const Rgb& p, double x, double y, int k) const
    {
        x = std::min(std::max(x, 0.0), double(p.width - 1));
        y = std::min(std::max(y, 0.0), double(p.height - 1));
        const int x0 = std::min(int(x), p.width - 2), y0 = std::min(int(y), p.height - 2);
        const double fx = x - x0, fy = y - y0;
        double rgb[3];
        for (int c = 0; c < 3; ++c)
            rgb[c] = (1 - fy) * ((1 - fx) * p.at(x0, y0, c) + fx * p.at(x0 + 1, y0, c)) +
                     fy * ((1 - fx) * p.at(x0, y0 + 1, c) + fx * p.at(x0 + 1, y0 + 1, c));
        double c[3];
        raw(rgb, c);
        const double v = std::min(std::max(c[k] / top, 0.0), 1.0);
        return std::uint16_t(std::lround(512 + v * 0.8 * (15872 - 512)));
    }
    // WB_GRGBLevels that give the camera's neutral as the as-shot white.
    void whiteLevels(unsigned short* wb) const
    {
        wb[0] = wb[2] = 1000;
        wb[1] = static_cast<unsigned short>(std::lround(1000 * neutral[1] / neutral[0]));
        wb[3] = static_cast<unsigned short>(std::lround(1000 * neutral[1] / neutral[2]));
    }
};

// The photograph through the layout's sensor into the raw frames of `o`
// (sizes set here). The diagonal layouts' sites (plane column j, row q)
// lie at j / sqrt 2, (2q + (j mod 2)) / sqrt 2 of the photograph.
std::vector<std::vector<std::uint16_t>> shootRaf(const Rgb& p, RafOptions& o, const RafCamera& cam)
{
    const double s = std::sqrt(2.0);
    const bool diagonal = o.layout == Layout::DiagonalPairs || o.layout == Layout::DiagonalSingle ||
                          o.layout == Layout::Exr;
    // The plane's size, then the raw frames' (margins of 4 all round).
    unsigned pw, ph;
    if (diagonal) {
        pw = unsigned((p.width - 1) * s) + 1;
        ph = unsigned(((p.height - 1) * s - 1) / 2) + 1;
        pw &= ~3u;
        ph &= ~3u;
    } else {
        pw = unsigned(p.width) & ~7u;
        ph = unsigned(p.height) & ~7u;
    }
    const unsigned m = 4;
    switch (o.layout) {
    case Layout::DiagonalPairs: // two raw rows of pw / 2 per plane row
        o.imageHeight = ph;      // h = 2a raw rows
        o.imageWidth = pw;       // w = b / 2 samples
        o.rawWidth = pw / 2 + 2 * m;
        o.rawHeight = 2 * ph + 2 * m;
        break;
    case Layout::Exr: // two frames of pw / 2 columns each
        o.imageHeight = ph;
        o.imageWidth = pw / 2;
        o.rawWidth = pw / 2 + 2 * m;
        o.rawHeight = ph + 2 * m;
        break;
    default:
        o.imageHeight = ph;
        o.imageWidth = pw;
        o.rawWidth = pw + 2 * m;
        o.rawHeight = ph + 2 * m;
        break;
    }
    cam.whiteLevels(o.wb);
    o.blackLevel = {512};
    // The colours the reader will look up (its pattern words, the 6 x 6
    // record), by plane position.
    static const unsigned char bayer[2][2] = {{0, 1}, {1, 2}};
    static const unsigned char diag[4][4] = {{0, 1, 2, 1}, {2, 1, 0, 1}, {0, 1, 2, 1}, {2, 1, 0, 1}};
    static const unsigned char exr[2][2] = {{0, 1}, {1, 2}};
    const QByteArray x6 = o.cfa36;
    auto colour = [&](unsigned x, unsigned y) -> int {
        switch (o.layout) {
        case Layout::SixBySix: return x6[int(35 - (((y + m) % 6) * 6 + (x + m) % 6))];
        case Layout::DiagonalPairs:
        case Layout::DiagonalSingle: return diag[y & 3][x & 3];
        case Layout::Exr: return exr[y & 1][(x >> 1) & 1];
        default: return bayer[y & 1][x & 1];
        }
    };
    std::vector<std::vector<std::uint16_t>> frames(o.layout == Layout::Exr ? 2 : 1,
                                                   std::vector<std::uint16_t>(std::size_t(o.rawWidth) * o.rawHeight, 512));
    for (unsigned y = 0; y < ph; ++y)
        for (unsigned x = 0; x < pw; ++x) {
            const double px = diagonal ? x / s : x, py = diagonal ? (2 * y + (x & 1)) / s : y;
            const std::uint16_t v = cam.sample(p, px, py, colour(x, y));
            std::size_t frame = 0, row = y + m, col = x + m;
            if (o.layout == Layout::DiagonalPairs) {
                row = m + 2 * y + (x & 1);
                col = m + x / 2;
            } else if (o.layout == Layout::Exr) {
                frame = (x & 1) ? 0 : 1;
                col = m + x / 2;
            }
            frames[frame][row * o.rawWidth + col] = v;
        }
    return frames;
}

// The linear developed image (the float plane the loading keeps before
// the tone curve) and the finished plane's size.
struct RafDeveloped {
    Rgb linear;
    int width = 0, height = 0;
    bool ok = false;
    QString error;
};

RafDeveloped developRaf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatRaf format;
    format.SetLoadingCapabilities(LoadCapabilities(lcRawProcessing));
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    RafDeveloped d;
    d.ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    d.error = format.ErrorText();
    d.width = plane.width();
    d.height = plane.height();
    const QVariant raw = metadata->GetSection("/TMP/FILTER_Raw")->GetValue("rawData");
    if (raw.isValid())
        d.linear = fromPlane(raw.value<PixelPlane>());
    return d;
}

// Normalised cross-correlation of 8x reduced luminance over shifts of up
// to two reduced pixels; the best shift and its correlation.
double rafAlignment(const Rgb& truth, const Rgb& b, int& bx, int& by)
{
    auto reduce = [](const Rgb& p, int w, int h) {
        std::vector<double> r(std::size_t(w / 8) * (h / 8));
        for (int y = 0; y < h / 8 * 8; ++y)
            for (int x = 0; x < w / 8 * 8; ++x)
                r[std::size_t(y / 8) * (w / 8) + x / 8] += p.at(x, y, 0) + p.at(x, y, 1) + p.at(x, y, 2);
        return r;
    };
    const int w = std::min(truth.width, b.width), h = std::min(truth.height, b.height);
    const std::vector<double> ra = reduce(truth, w, h), rb = reduce(b, w, h);
    const int rw = w / 8, rh = h / 8;
    double best = -2;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            double sab = 0, saa = 0, sbb = 0, ma = 0, mb = 0;
            int n = 0;
            for (int y = 2; y < rh - 2; ++y)
                for (int x = 2; x < rw - 2; ++x) {
                    ma += ra[std::size_t(y) * rw + x];
                    mb += rb[std::size_t(y + dy) * rw + x + dx];
                    ++n;
                }
            ma /= n;
            mb /= n;
            for (int y = 2; y < rh - 2; ++y)
                for (int x = 2; x < rw - 2; ++x) {
                    const double va = ra[std::size_t(y) * rw + x] - ma, vb = rb[std::size_t(y + dy) * rw + x + dx] - mb;
                    sab += va * vb;
                    saa += va * va;
                    sbb += vb * vb;
                }
            const double corr = sab / std::sqrt(saa * sbb);
            if (corr > best) {
                best = corr;
                bx = dx;
                by = dy;
            }
        }
    return best;
}

QByteArray rafXtrans()
{
    static const char pattern[37] = "\1\1\0\1\1\2"
                                    "\1\1\2\1\1\0"
                                    "\2\0\1\0\2\1"
                                    "\1\1\2\1\1\0"
                                    "\1\1\0\1\1\2"
                                    "\0\2\1\2\0\1";
    QByteArray record(36, '\0');
    for (int i = 0; i < 36; ++i)
        record[35 - i] = pattern[i];
    return record;
}

} // namespace

TEST(RafDevelop, BayerAndSixBySixAgreeWithDcraw)
{
    ASSERT_TRUE(toolsPresent({kRafDcrawDevelop}));
    const Rgb truth = photo();
    ASSERT_GT(truth.width, 0);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    // PSNR against the photograph: within `margin` dB of dcraw's -q 3
    // (dcraw's six-by-six interpolation, a three-pass directional one, is
    // ahead of the core's by about 3 dB on this photograph).
    struct Case {
        const char* name;
        Layout layout;
        QByteArray model;
        double margin;
    };
    for (const Case& c : {Case{"Bayer", Layout::Bayer, "FinePix E900", 1.5},
                          Case{"six by six", Layout::SixBySix, "X-Pro1", 3.5}}) {
        SCOPED_TRACE(c.name);
        RafOptions o;
        o.layout = c.layout;
        o.model = c.model;
        o.cfa36 = rafXtrans();
        const RafCamera cam(c.model);
        const QByteArray bytes = RafWriter::write(shootRaf(truth, o, cam), o);
        const QString path = dir->path() + "/developRaf-" + QString::number(int(c.layout)) + ".raf";
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        RafDeveloped ours = developRaf(bytes);
        ASSERT_TRUE(ours.ok) << ours.error.toStdString();
        ASSERT_EQ(ours.linear.width, int(o.imageWidth));
        ASSERT_EQ(ours.linear.height, int(o.imageHeight));
        bool ok = false;
        Rgb q3 = fromPpm(parsePnm(runTool(kRafDcrawDevelop, {"-w", "-q", "3", "-4", "-o", "1", "-t", "0", "-c", path}, &ok)));
        ASSERT_TRUE(ok);
        ASSERT_EQ(q3.width, ours.linear.width);
        ASSERT_EQ(q3.height, ours.linear.height);
        Rgb fitted = ours.linear;
        fitGreen(fitted, q3);
        const double median = medianDeltaE(fitted, q3);
        EXPECT_LE(median, 2.0);
        // Against the photograph (the sensor saw 0.8 of its range).
        const Rgb cropped = cropTo(truth, ours.linear.width, ours.linear.height);
        Rgb a = ours.linear, b = q3;
        fitGreen(a, cropped);
        fitGreen(b, cropped);
        const double pOurs = psnr(a, cropped), pDcraw = psnr(b, cropped);
        EXPECT_GE(pOurs, pDcraw - c.margin) << pOurs << " vs dcraw -q 3 " << pDcraw;
        std::printf("RAF %s development: median dE2000 %.3f vs dcraw -q 3; PSNR ours %.2f, dcraw %.2f\n", c.name,
                    median, pOurs, pDcraw);
    }
}

TEST(RafDevelop, DiagonalLayoutsTurnUprightOntoThePhotograph)
{
    const Rgb truth = photo();
    ASSERT_GT(truth.width, 0);
    struct Case {
        const char* name;
        Layout layout;
    };
    for (const Case& c : {Case{"row pairs", Layout::DiagonalPairs}, Case{"single rows", Layout::DiagonalSingle},
                          Case{"EXR", Layout::Exr}}) {
        SCOPED_TRACE(c.name);
        RafOptions o;
        o.layout = c.layout;
        o.model = c.layout == Layout::Exr ? "FinePix S200EXR" : "FinePix S5000";
        const RafCamera cam(o.model);
        const QByteArray bytes = RafWriter::write(shootRaf(truth, o, cam), o);
        // The plane the readers make, and the turned size it gives.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        RafFileStruct raf(&buffer);
        raf.ReadHeader();
        PContainerNode root;
        ASSERT_TRUE(raf.ReadMetaData(root));
        const int turnedW = int(float(raf.Width) * 0.70710677f + 0.5f);
        const int turnedH = int(float(raf.Height) * 1.4142135f + 0.5f);
        const Detail::SizeT<int> reported = raf.ReportedSize();
        EXPECT_EQ(reported.width, turnedW);
        EXPECT_EQ(reported.height, turnedH);

        RafDeveloped ours = developRaf(bytes);
        ASSERT_TRUE(ours.ok) << ours.error.toStdString();
        EXPECT_EQ(ours.width, turnedW);
        EXPECT_EQ(ours.height, turnedH);
        // The generator keeps whole groups of four plane rows and columns.
        EXPECT_NEAR(ours.width, truth.width, 8);
        EXPECT_NEAR(ours.height, truth.height, 8);
        int dx = 99, dy = 99;
        const double corr = rafAlignment(truth, ours.linear, dx, dy);
        EXPECT_EQ(dx, 0);
        EXPECT_EQ(dy, 0);
        EXPECT_GT(corr, 0.95);
        std::printf("RAF %s: turned %dx%d, correlation with the photograph %.4f at (%d, %d)\n", c.name, ours.width,
                    ours.height, corr, dx, dy);
        if (c.layout != Layout::Exr) {
            // dcraw's own turn of the same file lies the same way up.
            std::unique_ptr<QTemporaryDir> dir(workDir());
            const QString path = dir->path() + "/diagonal.raf";
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.close();
            bool ok = false;
            const Rgb theirs =
                fromPpm(parsePnm(runTool(kRafDcrawDevelop, {"-w", "-q", "0", "-4", "-o", "1", "-t", "0", "-c", path}, &ok)));
            ASSERT_TRUE(ok);
            int tx = 99, ty = 99;
            const double withDcraw = rafAlignment(ours.linear, theirs, tx, ty);
            std::printf("RAF %s: dcraw turned %dx%d, correlation with ours %.4f at (%d, %d)\n", c.name, theirs.width,
                        theirs.height, withDcraw, tx, ty);
            EXPECT_GT(withDcraw, 0.95);
            EXPECT_EQ(tx, 0);
            EXPECT_EQ(ty, 0);
            EXPECT_NEAR(theirs.width, ours.width, 4);
            EXPECT_NEAR(theirs.height, ours.height, 4);
        }
    }
}
