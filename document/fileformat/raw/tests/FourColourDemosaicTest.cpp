// The four-colour (green, cyan, magenta, yellow) demosaic: the same floats
// as an independent numpy transcription (reference/gcmy_reference.py, run
// with /usr/bin/python3) for two patterns and sizes that put the first and
// last rows, odd sides and band ends to the test; and a photograph seen
// through a complementary sensor, developed and held against the
// photograph itself.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/tests/PhotoSupport.h"

#include "datastorage/ChannelSet.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace FourColourDemosaicTests {

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;
using DataStorage::PixelPlane;

const DataStorage::Channel kGCMY[4] = {DataStorage::chGreen, DataStorage::chCyan, DataStorage::chMagenta,
                                       DataStorage::chYellow};
const DataStorage::Channel kRGB[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};

// Slot of each site: pattern[(y & 7) * 2 + (x & 1)] & 3.
int slotAt(const QByteArray& pattern, int x, int y) { return pattern[(y & 7) * 2 + (x & 1)] & 3; }

// Rows of green and magenta, then cyan and yellow.
QByteArray simplePattern()
{
    QByteArray p;
    for (int r = 0; r < 4; ++r)
        p.append(char(0)).append(char(2)).append(char(1)).append(char(3));
    return p;
}

// Eight rows whose pairs change order from row to row, as the cameras'
// patterns do: G M / Y C / M G / Y C / G M / C Y / M G / C Y.
QByteArray eightRowPattern()
{
    const char rows[16] = {0, 2, 3, 1, 2, 0, 3, 1, 0, 2, 1, 3, 2, 0, 1, 3};
    return QByteArray(rows, 16);
}

// A plane with each site's value in its colour's channel (the other three
// channels hold 0.5, which the step must not read).
PixelPlane mosaicPlane(const QByteArray& pattern, int w, int h, const std::vector<float>& sites)
{
    PixelPlane p(DataStorage::ChannelSet(4, kGCMY[0], kGCMY[1], kGCMY[2], kGCMY[3]), DataStorage::ChannelType_float,
                 ISize(w, h), PixelPlane::ProfilePtr());
    for (int k = 0; k < 4; ++k) {
        std::vector<float> v(sites.size(), 0.5f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (slotAt(pattern, x, y) == k)
                    v[std::size_t(y) * std::size_t(w) + std::size_t(x)] = sites[std::size_t(y) * std::size_t(w) + std::size_t(x)];
        DataStorage::setData(*p.channelReadWrite(kGCMY[k]), p.rect(), v.data(), unsigned(w * sizeof(float)));
    }
    return p;
}

// The developed plane as h x w x 3 interleaved floats.
std::vector<float> developed(const PixelPlane& p)
{
    const std::size_t n = std::size_t(p.width()) * std::size_t(p.height());
    std::vector<float> rgb(n * 3), v(n);
    for (int k = 0; k < 3; ++k) {
        DataStorage::getData(*p.channelReadOnly(kRGB[k]), p.rect(), v.data(), unsigned(p.width() * sizeof(float)));
        for (std::size_t i = 0; i < n; ++i)
            rgb[i * 3 + std::size_t(k)] = v[i];
    }
    return rgb;
}

std::vector<float> reference(const QByteArray& pattern, int w, int h, const std::vector<float>& sites)
{
    QTemporaryFile in;
    EXPECT_TRUE(in.open());
    in.write(pattern);
    const std::int32_t dims[2] = {w, h};
    in.write(reinterpret_cast<const char*>(dims), sizeof dims);
    in.write(reinterpret_cast<const char*>(sites.data()), qint64(sites.size() * sizeof(float)));
    in.flush();
    QProcess python;
    python.start("/usr/bin/python3",
                 {QString(CORVANTA_SOURCE_DIR) + "/document/fileformat/raw/tests/reference/gcmy_reference.py",
                  in.fileName()});
    EXPECT_TRUE(python.waitForFinished(300000));
    const QByteArray theirs = python.readAllStandardOutput();
    std::vector<float> t(std::size_t(w) * std::size_t(h) * 3);
    EXPECT_EQ(qint64(theirs.size()), qint64(t.size() * sizeof(float)))
        << "python3 with numpy must be installed: " << python.readAllStandardError().constData();
    if (std::size_t(theirs.size()) == t.size() * sizeof(float))
        std::memcpy(t.data(), theirs.constData(), t.size() * sizeof(float));
    return t;
}

TEST(RawFourColourDemosaic, PlaneEqualsAnIndependentTranscription)
{
    struct Case {
        const char* name;
        QByteArray pattern;
        int w, h;
    };
    const Case cases[] = {
        {"G M / C Y, 37 x 29 (odd sides)", simplePattern(), 37, 29},
        {"eight rows, 150 x 130 (three bands, the last of two rows)", eightRowPattern(), 150, 130},
        {"eight rows, 2 x 65 (two columns, a last band of one row)", eightRowPattern(), 2, 65},
        {"G M / C Y, 9 x 2 (two rows)", simplePattern(), 9, 2},
        {"eight rows, 8 x 3 (three rows)", eightRowPattern(), 8, 3},
    };
    std::mt19937 g(41);
    std::uniform_real_distribution<float> u(0, 1);
    for (const Case& c : cases) {
        std::vector<float> sites(std::size_t(c.w) * std::size_t(c.h));
        for (float& v : sites)
            v = u(g) * u(g) * 1.2f; // dark and bright sites, some above white
        PixelPlane plane = mosaicPlane(c.pattern, c.w, c.h, sites);
        CameraSensor::GCMYDeMosaic(plane, c.pattern, nullptr);
        ASSERT_TRUE(plane.hasChannel(DataStorage::chAlpha)) << c.name;
        const std::vector<float> ours = developed(plane);
        const std::vector<float> theirs = reference(c.pattern, c.w, c.h, sites);
        for (std::size_t i = 0; i < ours.size(); ++i)
            ASSERT_EQ(ours[i], theirs[i]) << c.name << ": pixel " << i / 3 % std::size_t(c.w) << ","
                                          << i / 3 / std::size_t(c.w) << " channel " << i % 3;
    }
}

TEST(RawFourColourDemosaic, FirstRowTakesTheChromaOfTheMirrorRowAbove)
{
    // Rows of G M and C Y, each flat along itself; green is 0.2 on row 0
    // and 0.6 on the even rows below, every other colour 0.2. Worked by
    // hand (slots G, C, M, Y of the derived rows):
    //   row -1: C, Y of row 1 (0.2) with G, M of row 0 (0.2): D1 = D2 = 0
    //   row 0:  G, M 0.2 with C, Y of rows -1 and 1 (0.2): S = 0.2, D1 = D2 = 0
    //   row 1:  C, Y 0.2 with G = (0.2 + 0.6) / 2, M = 0.2: D1 = D2 = -0.2
    // so the first row's chroma is (0 + 0 - 0.2) / 3 in both differences.
    // (Taking row 1 for row -1 would give -0.4 / 3.)
    const QByteArray pattern = simplePattern();
    const int w = 6, h = 8;
    std::vector<float> sites(std::size_t(w) * h, 0.2f);
    for (int y = 2; y < h; y += 2)
        for (int x = 0; x < w; x += 2)
            sites[std::size_t(y) * w + x] = 0.6f; // green on the even columns of the even rows
    PixelPlane plane = mosaicPlane(pattern, w, h, sites);
    CameraSensor::GCMYDeMosaic(plane, pattern, nullptr);
    const std::vector<float> rgb = developed(plane);
    const float s = 0.2f, c = -0.2f / 3;
    const float expected[3] = {s + 1.40234375f * c, s - 0.34375f * c - 0.7138671875f * c, s + 1.772461f * c};
    for (int x = 0; x < w; ++x)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(rgb[std::size_t(x) * 3 + std::size_t(k)], expected[k], 1e-6f) << "column " << x << " channel " << k;
}

// The step's fixed conversion of a flat field: (G, C, M, Y) to the
// developed red, green and blue.
void convertFlat(const double q[4], double out[3])
{
    const double s = (q[0] + q[1] + q[2] + q[3]) * 0.25;
    const double d1 = (q[2] + q[1]) - (q[3] + q[0]);
    const double d2 = (q[2] + q[3]) - (q[1] + q[0]);
    out[0] = s + 1.40234375 * d2;
    out[1] = s - 0.34375 * d1 - 0.7138671875 * d2;
    out[2] = s + 1.772461 * d1;
}

TEST(RawFourColourDemosaic, PhotographThroughAComplementarySensorHoldsItsQuality)
{
    // A complementary sensor sees G = g, C = g + b, M = r + b, Y = r + g of
    // the photograph, over a pedestal of 1.5 that keeps every developed
    // value above 0 (the step holds negative ones at 0, which no linear
    // correction undoes). The step's conversion of a flat field is linear,
    // RGB' = A rgb + pedestal; the developed picture taken back through A
    // must match the photograph: on the whole picture, on the outer rows
    // and columns, and on the first and last rows alone. A plain
    // interpolation of each colour from its sites in the 3 x 3 block,
    // converted the same way, is the baseline.
    using namespace RawPhotoSupport;
    const Picture truth = photo();
    ASSERT_GT(truth.w, 100);
    const int w = truth.w, h = truth.h;
    const double pedestal = 1.5;
    auto sense = [&](int x, int y, int k) {
        const double r = truth.at(x, y, 0), g = truth.at(x, y, 1), b = truth.at(x, y, 2);
        const double q[4] = {g, g + b, r + b, r + g};
        return float(q[k] + pedestal);
    };
    // A and its inverse (by cofactors).
    double A[3][3];
    for (int j = 0; j < 3; ++j) {
        const double rgb[3] = {j == 0 ? 1.0 : 0.0, j == 1 ? 1.0 : 0.0, j == 2 ? 1.0 : 0.0};
        const double q[4] = {rgb[1], rgb[1] + rgb[2], rgb[0] + rgb[2], rgb[0] + rgb[1]};
        double out[3];
        convertFlat(q, out);
        for (int i = 0; i < 3; ++i)
            A[i][j] = out[i];
    }
    double inv[3][3];
    const double det = A[0][0] * (A[1][1] * A[2][2] - A[1][2] * A[2][1]) -
                       A[0][1] * (A[1][0] * A[2][2] - A[1][2] * A[2][0]) +
                       A[0][2] * (A[1][0] * A[2][1] - A[1][1] * A[2][0]);
    ASSERT_GT(std::fabs(det), 1e-3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            inv[i][j] = (A[r0][c0] * A[r1][c1] - A[r0][c1] * A[r1][c0]) / det;
        }
    auto back = [&](const double developed[3], Picture& p, int x, int y) {
        for (int i = 0; i < 3; ++i) {
            double v = 0;
            for (int j = 0; j < 3; ++j)
                v += inv[i][j] * (developed[j] - pedestal);
            p.at(x, y, i) = float(v);
        }
    };
    for (const QByteArray& pattern : {simplePattern(), eightRowPattern()}) {
        std::vector<float> sites(std::size_t(w) * std::size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                sites[std::size_t(y) * std::size_t(w) + std::size_t(x)] = sense(x, y, slotAt(pattern, x, y));
        PixelPlane plane = mosaicPlane(pattern, w, h, sites);
        CameraSensor::GCMYDeMosaic(plane, pattern, nullptr);
        const std::vector<float> rgb = developed(plane);
        Picture ours = truth, plain = truth;
        double lowest = 1e9;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3;
                const double d[3] = {rgb[i], rgb[i + 1], rgb[i + 2]};
                lowest = std::min({lowest, d[0], d[1], d[2]});
                back(d, ours, x, y);
                double q[4] = {0, 0, 0, 0}, n[4] = {0, 0, 0, 0};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= w || yy >= h)
                            continue;
                        const int k = slotAt(pattern, xx, yy);
                        q[k] += sites[std::size_t(yy) * std::size_t(w) + std::size_t(xx)];
                        n[k] += 1;
                    }
                for (int k = 0; k < 4; ++k)
                    q[k] = n[k] > 0 ? q[k] / n[k] : pedestal;
                double p[3];
                convertFlat(q, p);
                back(p, plain, x, y);
            }
        ASSERT_GT(lowest, 0.0) << "a developed value held at 0: the pedestal is too low";
        auto all = [](int, int) { return true; };
        auto outer = [&](int x, int y) { return x < 2 || y < 2 || x >= w - 2 || y >= h - 2; };
        auto first = [](int, int y) { return y == 0; };
        auto last = [&](int, int y) { return y == h - 1; };
        const double pWhole = psnr(ours, truth, all), pOuter = psnr(ours, truth, outer);
        const double pFirst = psnr(ours, truth, first), pLast = psnr(ours, truth, last);
        const double pPlain = psnr(plain, truth, all);
        std::printf("GCMY %s: PSNR %.2f dB against the photograph (plain interpolation %.2f), outer two rows and "
                    "columns %.2f, first row %.2f, last row %.2f\n",
                    pattern == simplePattern() ? "two-row pattern" : "eight-row pattern", pWhole, pPlain, pOuter,
                    pFirst, pLast);
        // Measured: 34.13 and 34.21 dB whole (plain 30.88 and 31.90), the
        // outer rows and columns 36.44 and 36.91, the first row 32.51 and
        // 33.28, the last 33.86 and 34.37.
        EXPECT_GT(pWhole, 34.0);
        EXPECT_GT(pWhole - pPlain, 2.0);
        EXPECT_GT(pOuter, 36.2);
        EXPECT_GT(pFirst, 32.3);
        EXPECT_GT(pLast, 33.6);
    }
}

} // namespace FourColourDemosaicTests
