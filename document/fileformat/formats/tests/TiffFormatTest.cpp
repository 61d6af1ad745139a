// The TIFF format: every sample layout against planes computed from the
// stored samples (files by tests/data/make-tiff-cases.py, checked by
// python3-tifffile), the same files recompressed by tiffcp, 8-bit files
// against tiff2rgba, malformed files, the writer's files against tiffinfo,
// exiftool and tiff2rgba and read back, thumbnails and the save options.
// Outside tools are called by full path; a missing one skips the test with
// a message (scripts/install-deps.sh installs them all).

#include "Tools.h"

#include "cmm/CIE.h"
#include "cmm/cGammaTable.h"
#include "cmm/cProfile.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/ProgressData.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"
#include "document/fileformat/formats/tiff/TiffFileStruct.h"
#include "document/fileformat/formats/tiff/TiffSaveOptions.h"
#include "document/fileformat/formats/tiff/fuzz/TiffFuzzBody.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <tiffio.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <random>

namespace FormatTests {
namespace {

using DataStorage::ChannelSet;
using DataStorage::PixelFormat;

// Full paths, so what PATH holds plays no part: missingTools() checks exactly the file that run()
// later starts.
const char* const kPython = "/usr/bin/python3";
const char* const kTiffcp = "/usr/bin/tiffcp";
const char* const kTiff2rgba = "/usr/bin/tiff2rgba";
const char* const kTiffinfo = "/usr/bin/tiffinfo";

// The tools that are missing, for the failure; empty when all are there.
QString missingTools(std::initializer_list<const char*> paths)
{
    // A path counts as present only when it is a regular file that may be executed, so a folder or
    // a file without the execute bit is listed as missing. The names come back joined with ", ",
    // and an empty string means that nothing is lacking.
    QStringList missing;
    for (const char* path : paths) {
        const QFileInfo info(QString::fromLatin1(path));
        if (!info.isFile() || !info.isExecutable())
            missing << QString::fromLatin1(path);
    }
    return missing.join(QLatin1String(", "));
}

// Answers by letting the interpreter try the import: a module that cannot be imported ends it with
// a nonzero exit code. An interpreter that fails to start, crashes or needs more than 30 seconds
// gives false as well, so false does not prove that the module itself is absent.
bool pythonHas(const char* module)
{
    QProcess p;
    // The import statement is one entry of the argument list. QProcess starts the program without
    // a shell, so the space in it needs no quoting.
    p.start(kPython, {"-c", QStringLiteral("import %1").arg(QLatin1String(module))});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The outside tools a comparison needs are installed by
// scripts/install-deps.sh: without them the comparison fails, never skips.
#define REQUIRE_TOOLS(...)                                                                                       \
    do {                                                                                                         \
        const QString missing = missingTools({__VA_ARGS__});                                                     \
        if (!missing.isEmpty())                                                                                  \
            FAIL() << "missing " << missing.toStdString() << ": run scripts/install-deps.sh";                   \
    } while (0)

// The result of one finished or failed tool run. Both output streams are filled whatever `ok`
// says, so that a failing test can quote the tool's own error text.
struct ToolRun {
    bool ok = false;
    QByteArray out, err;
};

// Runs a tool to its end and collects what it printed. The call blocks, for at most two minutes,
// and reports nothing to the test framework itself: each caller decides whether a failed run is a
// test failure, a file to leave out or an answer.
ToolRun run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    ToolRun r;
    // The order of the three checks matters: the exit status and exit code say something only once
    // the process has finished. A crash can leave an exit code of 0, which is why the status is
    // asked before the code.
    r.ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// The layout cases, made once per test program in the build tree.
const QString& casesDir()
{
    // one folder per test program run: ctest runs the cases in parallel
    static QTemporaryDir holder(QStringLiteral(CORVANTA_FORMATS_WORK "/tiff-cases-XXXXXX"));
    // The initialiser of a static runs once, so the script is started by whichever test asks first
    // and later calls return the same string. After a failed run that string stays empty for the
    // rest of the program and the failure is booked on the first test alone; later tests notice
    // through their own checks on the number of cases. `holder` is a static declared before this
    // one, so the lambda can use it without a capture, and its destructor removes the folder at
    // exit.
    static const QString dir = [] {
        const QString path = holder.path();
        const ToolRun r = run(kPython, {QStringLiteral(CORVANTA_TEST_DATA "/make-tiff-cases.py"), path});
        if (!r.ok) {
            ADD_FAILURE() << "make-tiff-cases.py: " << r.err.toStdString();
            return QString();
        }
        return path;
    }();
    return dir;
}

// The list the script leaves beside its files, one case name a line; skipping empty parts drops
// the piece after the last line break. A list that cannot be opened comes back empty, and a loop
// over it would then pass without testing anything. That is why the tests using it also check how
// many names or comparisons there were.
QStringList caseNames()
{
    QFile f(casesDir() + "/cases.txt");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList names = QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    return names;
}

// What a case's .expect file holds: a text line "width height channels type", then the raw
// samples. The type is "u8", "u16" or "f32". A file that cannot be opened, or whose first line
// does not have four parts, leaves the sizes at 0, and the comparison of the sizes then fails.
struct Expect {
    int width = 0, height = 0, channels = 0;
    QByteArray type;
    QByteArray data;
};

Expect readExpect(const QString& path)
{
    Expect e;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return e;
    // The header has to be read first: readLine() stops after the line break and readAll() then
    // takes the binary rest from that position. The file is opened without the Text flag, so
    // sample bytes that look like line ends are left as they are.
    const QList<QByteArray> head = f.readLine().trimmed().split(' ');
    if (head.size() == 4) {
        e.width = head[0].toInt();
        e.height = head[1].toInt();
        e.channels = head[2].toInt();
        e.type = head[3];
    }
    e.data = f.readAll();
    return e;
}

// The plane's colour samples, with alpha when `withAlpha`, in channel order,
// as samples of the plane's own type.
QByteArray planeSamples(const PixelPlane& plane, bool withAlpha)
{
    // The pixel format decides which channels are copied out and how many samples a pixel has: for
    // RGB three without alpha and four with it.
    const PixelFormat pf =
        plane.pixelFormat(withAlpha ? DataStorage::ChannelFilter(DataStorage::cfColor | DataStorage::cfAlpha)
                                    : DataStorage::cfColor);
    // One sample size serves for all channels, and it is asked of the alpha channel even when
    // alpha is not copied. For 45 x 37 RGB pixels of 16 bits without alpha, the buffer below is 45
    // * 37 * 3 * 2 = 9990 bytes.
    const int bytes = DataStorage::sampleSize(plane.channelType(DataStorage::chAlpha));
    QByteArray out(plane.width() * plane.height() * int(pf.count()) * bytes, '\0');
    // The row stride is exactly the width in bytes, so the rows follow one another without
    // padding. The result can then be compared byte by byte with an .expect file or with another
    // plane's samples.
    DataStorage::getData(plane, plane.rect(), out.data(), unsigned(plane.width() * int(pf.count()) * bytes), pf);
    return out;
}

// Equal samples (floats: the same bits, or both NaN); the first difference.
::testing::AssertionResult sameSamples(const QByteArray& got, const QByteArray& want, const QByteArray& type)
{
    // The sizes are compared first because the loops below run over the length of `got` and index
    // `want` with the same positions.
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "size " << got.size() << " != " << want.size();
    // Floats are compared by value: 0 and -0 pass as equal. NaN needs its own test since it is
    // unequal even to itself, and two NaNs pass whatever their bits are.
    if (type == "f32") {
        const int n = got.size() / 4;
        for (int i = 0; i < n; ++i) {
            // memcpy reads the four bytes without assuming that the byte array is aligned for
            // floats.
            float a, b;
            std::memcpy(&a, got.constData() + 4 * i, 4);
            std::memcpy(&b, want.constData() + 4 * i, 4);
            if (!(a == b || (std::isnan(a) && std::isnan(b))))
                return ::testing::AssertionFailure() << "sample " << i << ": " << a << " != " << b;
        }
        return ::testing::AssertionSuccess();
    }
    // The unit sets how many bytes are compared at once and how the position is reported: in
    // 16-bit data a difference at byte 6 is named as sample 3, in 8-bit data as sample 6.
    const int unit = type == "u16" ? 2 : 1;
    for (int i = 0; i < got.size(); i += unit)
        if (std::memcmp(got.constData() + i, want.constData() + i, std::size_t(unit)) != 0) {
            // Both start at 0 because memcpy fills one or two of the four bytes; the rest must not
            // hold leftovers when the numbers are printed.
            unsigned a = 0, b = 0;
            std::memcpy(&a, got.constData() + i, std::size_t(unit));
            std::memcpy(&b, want.constData() + i, std::size_t(unit));
            return ::testing::AssertionFailure() << "sample " << i / unit << ": " << a << " != " << b;
        }
    return ::testing::AssertionSuccess();
}

// Loads a TIFF file through the format object (with a preview when asked).
bool loadTiff(const QString& path, PixelPlane& plane, QImage* preview = nullptr, QString* error = nullptr,
              shared_ptr<MetaData>* meta = nullptr)
{
    // A new format object for each load, so that the error text read below can come from this load
    // alone.
    FileFormatTiff format;
    // The file is handed over unopened, with just its path set; opening it is left to LoadPlane.
    QFile file(path);
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    const bool ok = format.LoadPlane(&file, plane, profile, metadata, preview, nullptr);
    // The error text and the metadata are given out after a failure too. The refusal tests depend
    // on this: they read the text of a load that returned false.
    if (error)
        *error = format.ErrorText();
    if (meta)
        *meta = metadata;
    return ok;
}

// Compares the file's plane with the expectation; `previewToo` also reads
// it with a preview and checks that the preview is the decimated image.
void checkCase(const QString& tif, const Expect& e, bool previewToo)
{
    // An ASSERT that fails in this helper leaves the helper and not the test, so a caller's loop
    // goes on to its next file. The caller's SCOPED_TRACE is what names the file in the message.
    PixelPlane plane;
    QString error;
    shared_ptr<MetaData> meta;
    ASSERT_TRUE(loadTiff(tif, plane, nullptr, &error, &meta)) << error.toStdString();
    // a sound file: no damage said
    EXPECT_EQ(PictureDamage(meta).toStdString(), "");
    ASSERT_EQ(plane.width(), e.width);
    ASSERT_EQ(plane.height(), e.height);
    // Whether the file has alpha follows from the counts: the plane says how many colour channels
    // its space has, the expectation how many channels were stored. Four stored channels on an RGB
    // plane mean alpha (4 > 3), while four on a CMYK plane do not (4 > 4 is false).
    const int colours = plane.channelSet(DataStorage::cfColor).count();
    const bool alpha = e.channels > colours;
    EXPECT_TRUE(sameSamples(planeSamples(plane, alpha), e.data, e.type));
    if (!alpha) {
        // no alpha in the file: the plane's alpha is full
        const QByteArray all = planeSamples(plane, true);
        // Steps through the alpha samples alone. For 16-bit RGB a sample has 2 bytes and a pixel
        // 8, so alpha lies at bytes 6, 14, 22 and so on.
        const int bytes = e.type == "u8" ? 1 : e.type == "u16" ? 2 : 4;
        const int stride = (colours + 1) * bytes;
        // Full alpha in each sample type: 0xFF, 0xFFFF, or the float 1.0, whose little-endian
        // bytes are 00 00 80 3F. The explicit length of 4 is needed because the literal begins
        // with zero bytes, which would otherwise end it.
        QByteArray full = e.type == "u8" ? QByteArray(1, char(0xFF))
                          : e.type == "u16" ? QByteArray(2, char(0xFF))
                                            : QByteArray::fromRawData("\0\0\x80\x3f", 4);
        for (int i = colours * bytes; i < all.size(); i += stride)
            ASSERT_EQ(all.mid(i, bytes), full) << "alpha at pixel " << i / stride;
    }
    // A load with a preview may take another path through the reader, so the whole image is
    // compared again and not just the preview looked at. The preview is required to exist here;
    // its pixels are compared in PreviewIsEveryNthPixelOfTheSameRead.
    if (previewToo) {
        PixelPlane full;
        QImage preview;
        ASSERT_TRUE(loadTiff(tif, full, &preview, &error)) << error.toStdString();
        EXPECT_TRUE(sameSamples(planeSamples(full, alpha), e.data, e.type)) << "with a preview";
        EXPECT_FALSE(preview.isNull());
    }
}

TEST(TiffLayouts, EveryLayoutGivesThePlaneOfItsConversionRules)
{
    // REQUIRE_TOOLS ends the test through FAIL(), which contains a return, so it has to stand in
    // the test body itself. Together with the import check it comes before caseNames(), which
    // starts the script on first use: a missing module is then reported by its name and not as a
    // failed script.
    REQUIRE_TOOLS(kPython);
    if (!pythonHas("numpy"))
        FAIL() << "python3-numpy is missing: run scripts/install-deps.sh";
    const QStringList names = caseNames();
    // Guards against an empty or shortened list, with which the loop below would pass after
    // testing little or nothing.
    ASSERT_GT(names.size(), 40);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        checkCase(casesDir() + "/" + name + ".tif", readExpect(casesDir() + "/" + name + ".expect"), true);
    }
}

// The image and its preview from one read: the preview holds every d-th
// pixel of every d-th row, d the largest of 8, 4, 2 at which a side still
// reaches the minimum size (else 1).
TEST(TiffLayouts, PreviewIsEveryNthPixelOfTheSameRead)
{
    REQUIRE_TOOLS(kPython);
    if (!pythonHas("numpy"))
        FAIL() << "python3-numpy is missing: run scripts/install-deps.sh";
    // Counts the comparisons made, since the loop passes over names without the "-tall" ending and
    // would be silent if none had it.
    int compared = 0;
    for (const QString& name : caseNames()) {
        if (!name.endsWith("-tall"))
            continue;
        const Expect e = readExpect(casesDir() + "/" + name + ".expect");
        const int bytes = e.type == "u8" ? 1 : e.type == "u16" ? 2 : 4;
        const int pixelBytes = e.channels * bytes;
        // The three minimum sizes are there to reach different divisors. With 1000, a picture
        // whose sides are below that comes down to d = 1, and the preview must then equal the
        // image.
        for (unsigned minSize : {16u, 40u, 1000u}) {
            SCOPED_TRACE((name + " minimum " + QString::number(minSize)).toStdString());
            unsigned d = 8;
            // Halves the divisor while both sides, divided and rounded down, are below the
            // minimum; one side that reaches it is enough to stop. For a 40 x 200 picture and a
            // minimum of 40: 8 gives 5 x 25, too small; 4 gives 10 x 50, and 50 reaches it, so d
            // is 4. At 1 the loop ends whatever the sides are.
            while (d > 1 && unsigned(e.width) / d < minSize && unsigned(e.height) / d < minSize)
                d /= 2;
            QFile file(casesDir() + "/" + name + ".tif");
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            TiffFileStruct tiff(&file);
            // One ReadImage call fills both planes. The image is compared in full as well, so that
            // picking out preview pixels cannot disturb it unnoticed.
            PixelPlane image, preview;
            tiff.ReadImage(image, preview, minSize, nullptr);
            const bool alpha = e.channels > image.channelSet(DataStorage::cfColor).count();
            EXPECT_TRUE(sameSamples(planeSamples(image, alpha), e.data, e.type));
            // The size is rounded up, as pixel 0 of a row is always taken and a started step still
            // gives a pixel. A width of 45 with d = 8 gives (45 + 7) / 8 = 6 columns, taken from x
            // = 0, 8, 16, 24, 32 and 40.
            const int pw = int((unsigned(e.width) + d - 1) / d), ph = int((unsigned(e.height) + d - 1) / d);
            ASSERT_EQ(preview.width(), pw);
            ASSERT_EQ(preview.height(), ph);
            // Builds the wanted preview from the expectation's samples and not from the plane just
            // read. The source pixel of (x, y) is (x * d, y * d), with rows as long as the full
            // image, so an error in the image cannot hide one in the preview.
            QByteArray want;
            for (int y = 0; y < ph; ++y)
                for (int x = 0; x < pw; ++x)
                    want.append(e.data.mid((y * int(d) * e.width + x * int(d)) * pixelBytes, pixelBytes));
            EXPECT_TRUE(sameSamples(planeSamples(preview, alpha), want, e.type));
            ++compared;
        }
    }
    // Three minimum sizes for each of five "-tall" files. When the script gains or loses such a
    // case, this number has to change with it.
    EXPECT_EQ(compared, 15);
}

TEST(TiffLayouts, CompressedCopiesReadTheSame)
{
    REQUIRE_TOOLS(kPython, kTiffcp);
    if (!pythonHas("numpy"))
        FAIL() << "python3-numpy is missing: run scripts/install-deps.sh";
    QScopedPointer<QTemporaryDir> dir(workDir());
    // Needed because copies that tiffcp refuses are skipped without a failure.
    int compared = 0;
    for (const QString& name : caseNames()) {
        // tiffcp 4.5 shifts the planes of this one's copy (tifffile reads
        // the copy differently from the original)
        if (name == "rgba16-tiled-planar-be")
            continue;
        // "lzw:2" is LZW with predictor 2, which stores the differences between neighbouring
        // samples, so it also tests that the reader undoes them.
        for (const char* c : {"lzw", "zip", "packbits", "lzw:2"}) {
            // The colon of "lzw:2" is replaced to keep it out of the file name.
            const QString out = dir->filePath(name + "-" + QString(c).replace(':', '-') + ".tif");
            // tiffcp keeps the layout (strips or tiles, planes); files it
            // cannot recompress (predictor 2 on packed samples) are left out
            if (!run(kTiffcp, {"-c", c, casesDir() + "/" + name + ".tif", out}).ok)
                continue;
            SCOPED_TRACE((name + " " + c).toStdString());
            // These compressions lose nothing, so the copy is held against the expectation of the
            // original file.
            checkCase(out, readExpect(casesDir() + "/" + name + ".expect"), false);
            ++compared;
        }
    }
    // The lower bound makes the test fail when tiffcp refuses copies on a large scale. It is not
    // an exact count, because which files can be recompressed depends on tiffcp.
    EXPECT_GT(compared, 100);
}

// tiff2rgba's RGBA samples of a file (top row first) through tifffile.
QByteArray rgbaOf(const QString& tif, const QString& work)
{
    const QString out = work + "/rgba-" + QFileInfo(tif).fileName();
    // tiff2rgba is told to write its result uncompressed, so reading it back involves no second
    // decoder.
    const ToolRun conv = run(kTiff2rgba, {"-c", "none", tif, out});
    if (!conv.ok) {
        ADD_FAILURE() << "tiff2rgba " << tif.toStdString() << ": " << conv.err.toStdString();
        return {};
    }
    // key=0 takes the first image of the file, and tobytes() gives its samples row by row without
    // gaps, the same form as planeSamples(). A failed dump is reported here and returns what was
    // printed; the caller's size check then ends the comparison.
    const ToolRun dump = run(kPython, {"-c", "import sys, tifffile; sys.stdout.buffer.write(tifffile.imread(sys.argv[1], key=0).tobytes())", out});
    EXPECT_TRUE(dump.ok) << dump.err.toStdString();
    return dump.out;
}

// Our 8-bit plane as RGBA (grey repeated), for the comparison with tiff2rgba.
QByteArray rgbaOf(const PixelPlane& plane)
{
    // Meant for 8-bit planes of one or three colours. planeSamples() is asked for alpha, so grey
    // comes as pairs and RGB in fours; the grey pair (7, 255) becomes 7, 7, 7, 255. A CMYK pixel
    // would have five samples with its alpha and does not fit these steps.
    const bool gray = plane.channelSet(DataStorage::cfColor).colorSpace() == DataStorage::csGray;
    const QByteArray s = planeSamples(plane, true);
    QByteArray out;
    const int n = gray ? 2 : 4;
    for (int i = 0; i < s.size(); i += n) {
        if (gray)
            out.append(s[i]).append(s[i]).append(s[i]).append(s[i + 1]);
        else
            out.append(s.mid(i, 4));
    }
    return out;
}

TEST(TiffLayouts, EightBitFilesEqualTiff2rgba)
{
    REQUIRE_TOOLS(kPython, kTiffcp, kTiff2rgba);
    if (!pythonHas("tifffile"))
        FAIL() << "python3-tifffile is missing: run scripts/install-deps.sh";
    QScopedPointer<QTemporaryDir> dir(workDir());
    const QString c = casesDir();
    // grey, RGB, palette, min-is-white, bilevel, YCbCr JPEG (decoded by the
    // same libjpeg on both sides)
    QStringList files = {c + "/gray8.tif", c + "/rgb8.tif", c + "/rgb8-planar.tif", c + "/pal4.tif", c + "/pal1.tif",
                         c + "/gray1inv.tif", c + "/gray1.tif", c + "/gray4inv.tif", c + "/cmyk8.tif"};
    // JPEG loses detail, but that happens here in tiffcp, before the comparison: both readers
    // decode the same stored stream, so their results can still be required to be equal.
    const QString jpeg = dir->filePath("ycbcr-jpeg.tif");
    ASSERT_TRUE(run(kTiffcp, {"-c", "jpeg:90", "-r", "16", c + "/rgb8.tif", jpeg}).ok);
    files << jpeg;
    const QString jpegTiled = dir->filePath("ycbcr-jpeg-tiled.tif");
    ASSERT_TRUE(run(kTiffcp, {"-c", "jpeg", "-t", "-w", "16", "-l", "16", c + "/rgb8.tif", jpegTiled}).ok);
    files << jpegTiled;
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        if (f.endsWith("cmyk8.tif"))
            continue; // tiff2rgba turns CMYK into RGB; we keep CMYK
        PixelPlane plane;
        QString error;
        ASSERT_TRUE(loadTiff(f, plane, nullptr, &error)) << error.toStdString();
        const QByteArray want = rgbaOf(f, dir->path());
        const QByteArray got = rgbaOf(plane);
        // The sizes are asserted before the samples, so an empty result of a failed tool run stops
        // here and the trace names the file.
        ASSERT_EQ(got.size(), want.size());
        EXPECT_TRUE(sameSamples(got, want, "u8"));
    }
}

// ---------------------------------------------------------------- malformed

struct BadCase {
    // One file of the test data folder and the whole error text it must give. The text is compared
    // as a whole, so a change of wording in the reader has to be repeated in this table.
    const char* file;
    const char* message;
};

// The parameterised tests are registered under the prefix "Files/". That is why plain TESTs
// further down can use the same suite name without using this fixture.
class TiffMalformed : public ::testing::TestWithParam<BadCase> {};

TEST_P(TiffMalformed, IsRefusedWithItsMessage)
{
    PixelPlane plane;
    QString error;
    EXPECT_FALSE(loadTiff(QStringLiteral(CORVANTA_TEST_DATA "/") + GetParam().file, plane, nullptr, &error));
    EXPECT_EQ(error.toStdString(), GetParam().message);
    // a preview load reads the data by the other path: the same refusal
    QImage preview;
    EXPECT_FALSE(loadTiff(QStringLiteral(CORVANTA_TEST_DATA "/") + GetParam().file, plane, &preview, &error));
    EXPECT_EQ(error.toStdString(), GetParam().message);
}

// Made by `make-tiff-cases.py --malformed tests/data`.
INSTANTIATE_TEST_SUITE_P(Files, TiffMalformed,
                         ::testing::Values(BadCase{"tiff-bad-spp.tif", "Unsupported color space!"},
                                           BadCase{"tiff-bad-extra.tif", "Unsupported color space!"},
                                           BadCase{"tiff-bad-7bit.tif", "Unsupported color space!"},
                                           BadCase{"tiff-bad-itulab.tif", "Unsupported color space: ITULab (photometric 10), "
                                                                          "pictures this program does not read"},
                                           // whole files whose Deflate stream is damaged or
                                           // ends early: libtiff's words, not a file cut short
                                           BadCase{"tiff-bad-deflate.tif",
                                                   "Damaged file! The strip 0 cannot be decoded by its "
                                                   "compression 8 (libtiff: \"Decoding error at scanline 0\")"},
                                           BadCase{"tiff-bad-short.tif",
                                                   "Damaged file! The strip 0 cannot be decoded by its "
                                                   "compression 8 (libtiff: \"Decoding error at scanline 0\")"}));

TEST(TiffMalformed, PaletteWithoutAUsableMapIsReadAsGrey)
{
    // libtiff takes a palette image without a colour map it can use (none,
    // or one of the wrong count) for grey; the reader never indexes a map.
    for (const char* name : {"tiff-bad-nomap.tif", "tiff-bad-pal24.tif"}) {
        // The load has to succeed here, unlike for the other malformed files; what proves the rule
        // is the grey colour space of the plane.
        PixelPlane plane;
        QString error;
        ASSERT_TRUE(loadTiff(QStringLiteral(CORVANTA_TEST_DATA "/") + name, plane, nullptr, &error))
            << name << ": " << error.toStdString();
        EXPECT_EQ(plane.channelSet(DataStorage::cfColor).colorSpace(), DataStorage::csGray) << name;
    }
}

TEST(TiffMalformed, BigTiffWithoutDirectoryIsRefusedAndOtherNamesAreNotTiff)
{
    FileFormatTiff format;
    // a BigTIFF header (read through libtiff) whose first directory is at 0
    QByteArray big("II+\0\x08\0\0\0", 8);
    // In the header, '+' is 43, the version number of BigTIFF, and the 8 is the size of its
    // offsets. The first eight of these zero bytes complete the header as the 64-bit position of
    // the first directory; the rest is padding after it.
    big.append(QByteArray(64, '\0'));
    QBuffer buffer(&big);
    // Recognising a file and reading it are separate questions: the header alone is enough for
    // CanLoadFile, and the lack of a directory shows when LoadPlane reads on.
    EXPECT_TRUE(format.CanLoadFile(&buffer));
    PixelPlane bigPlane;
    ProfilePtr bigProfile;
    shared_ptr<MetaData> bigMeta(new MetaData);
    EXPECT_FALSE(format.LoadPlane(&buffer, bigPlane, bigProfile, bigMeta, nullptr, nullptr));
    EXPECT_FALSE(format.ErrorText().isEmpty());

    QScopedPointer<QTemporaryDir> dir(workDir());
    QFile src(QStringLiteral(CORVANTA_TEST_DATA "/tiff-bad-spp.tif"));
    ASSERT_TRUE(src.open(QIODevice::ReadOnly));
    const QByteArray bytes = src.readAll();
    // The three files have the same content, so the name alone makes the difference. Capital
    // letters and a missing dot are accepted, while an ending after "tif" is not. The content is
    // one LoadPlane refuses, which shows that CanLoadFile does not judge whether the picture can
    // be decoded.
    for (const char* name : {"scan.TIFF", "scanTIF", "scan.tif.bak"}) {
        QFile f(dir->filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // A second, unopened QFile, so the answer cannot depend on the state the writing handle
        // was left in.
        QFile probe(dir->filePath(name));
        EXPECT_EQ(format.CanLoadFile(&probe), !QByteArray(name).endsWith(".bak")) << name;
    }
    // a buffer passes on its content alone
    QByteArray copy = bytes;
    QBuffer inMemory(&copy);
    EXPECT_TRUE(format.CanLoadFile(&inMemory));
}

TEST(TiffMalformed, EveryTruncationFailsCleanly)
{
    // Any prefix of a valid file is refused or read, never crashes (the
    // sanitizer build checks the reads).
    REQUIRE_TOOLS(kPython, kTiffcp);
    QScopedPointer<QTemporaryDir> dir(workDir());
    // A tiled LZW file with alpha, so cuts can fall in the header, the directory, the tile tables
    // and the compressed data.
    const QString lzw = dir->filePath("rgba-lzw.tif");
    ASSERT_TRUE(run(kTiffcp, {"-c", "lzw", casesDir() + "/rgba8-tiled.tif", lzw}).ok);
    QFile f(lzw);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // One format object serves all the loads, so a refused file must also leave it fit for the
    // next one.
    FileFormatTiff format;
    int refused = 0;
    // Starts with an empty file. The step of 7 shares no factor with 2, 4 or 12, so the cuts move
    // through all positions within two- and four-byte fields and within the 12-byte directory
    // entries instead of always meeting the same one.
    for (int n = 0; n < bytes.size(); n += 7) {
        QByteArray cut = bytes.left(n);
        QBuffer b(&cut);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> meta;
        if (!format.LoadPlane(&b, plane, profile, meta, nullptr, nullptr))
            ++refused;
    }
    // No exact number is asked for, as a prefix may also be read. The check only makes sure that
    // the loop has met refusals at all.
    EXPECT_GT(refused, 0);
}

// ---------------------------------------------------------------- writer

// A plane of pseudo-random samples with alpha.
PixelPlane makePlane(ColorSpace cs, ChannelType type, int w, int h, unsigned seed)
{
    // The plane has an alpha channel even for cases that save without one; whether alpha reaches
    // the file is decided by the save options. The same arguments give the same samples: mt19937's
    // sequence is laid down by the C++ standard, and the 8-bit branch is a formula.
    PixelPlane plane(ChannelSet::standardChannels(cs, true), type, ISize(w, h), DefaultProfile(cs));
    const PixelFormat pf = plane.pixelFormat(DataStorage::ChannelFilter(DataStorage::cfColor | DataStorage::cfAlpha));
    const int n = int(pf.count());
    std::mt19937 rng(seed);
    QByteArray data;
    if (type == DataStorage::ChannelType_float) {
        // Steps of 1/1000 from 0 to 1 inclusive. The writer clamps floats to that range, so values
        // outside it could not come back exactly.
        std::vector<float> v(std::size_t(w) * h * n);
        for (auto& x : v)
            x = float(rng() % 1001) / 1000.0f;
        data = QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size() * 4));
    } else if (type == DataStorage::ChannelType_u16) {
        // The cast keeps the low 16 bits of each random number, so the whole range of codes can
        // occur.
        std::vector<unsigned short> v(std::size_t(w) * h * n);
        for (auto& x : v)
            x = static_cast<unsigned short>(rng());
        data = QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size() * 2));
    } else {
        // smooth content, so that JPEG stays close
        std::vector<unsigned char> v(std::size_t(w) * h * n);
        // Neighbouring pixels differ by 2. The mask would turn 256 into 0 and so make a sharp
        // edge, which JPEG blurs, but the writer tests stay below it: at 45 x 37 with seed 7 the
        // fifth channel ends at 2 * 44 + 2 * 36 + 4 * 20 + 7 = 247. A larger picture can wrap, and
        // should not be compared through JPEG with a narrow tolerance.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < n; ++c)
                    v[(std::size_t(y) * w + x) * n + c] = static_cast<unsigned char>((x * 2 + y * 2 + c * 20 + seed) & 0xFF);
        data = QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
    }
    // The samples lie without padding, so the row stride is the total size divided by the rows;
    // `h` must therefore not be 0.
    DataStorage::setData(plane, plane.rect(), data.constData(), unsigned(data.size() / h), pf);
    return plane;
}

// One way of writing a file. `compression` and `planar` are the TIFF tags' own numbers: 1 none, 5
// LZW, 7 JPEG, 8 Deflate and 32773 PackBits; planar 1 interleaved and 2 separate planes. `order`
// is the byte order mark, 0x4949 for "II" and 0x4D4D for "MM". In TiffWriter the name becomes a
// file name and a test name, so it has to be unique and made of letters, digits and underscores.
struct WriteCase {
    const char* name;
    ColorSpace cs;
    ChannelType type;
    std::uint16_t compression;
    ImageDivision division;
    std::uint16_t planar;
    std::uint16_t order;
    bool alpha;
};

class TiffWriter : public ::testing::TestWithParam<WriteCase> {};

// Saves through the format object into `path`; the error text when it fails.
bool saveTiff(const PixelPlane& plane, const QString& path, const WriteCase& c, QString* error,
              shared_ptr<MetaData> metadata = nullptr)
{
    FileFormatTiff format;
    // The features offered are the profile and EXIF for all cases, and alpha where the case asks
    // for it. The plane's own alpha channel is thus dropped from the file unless `c.alpha` is set.
    BaseCapsFlags features(bcProfile | bcExif);
    if (c.alpha)
        features |= bcAlpha;
    SaveOptionsPtr options =
        format.CreateNativeSaveOptions(c.cs, c.type, ISize(plane.width(), plane.height()), features, {});
    // The options start with values chosen for the image; the lines below replace them by those of
    // the case.
    auto* to = dynamic_cast<FileSaveOptionsTiff*>(options.get());
    to->compression = c.compression;
    to->division = c.division;
    to->planar = c.planar;
    to->format = c.order;
    // Sizes that do not divide the 45 x 37 test pictures, so the edges are covered: 37 rows make
    // five strips of 7 and one of 2, and tiles of 32 x 16 make 2 x 3, with partial ones on the
    // right and at the bottom.
    to->rowsPerStrip = 7;
    to->tileWidth = 32;
    to->tileHeight = 16;
    to->quality = 95;
    options->plane = plane;
    options->metadata = metadata;
    QFile file(path);
    // When the target cannot be opened the function returns false before the writer is reached,
    // and `error` keeps what it held.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // With the device set, the format writes straight into this file. The way through
    // FileFormatManager sets `fileName` instead and is tested in FailedSaveReportsAndLeavesNoFile.
    options->device = &file;
    const bool ok = format.Save(options, nullptr);
    if (error)
        *error = format.ErrorText();
    return ok;
}

TEST_P(TiffWriter, FileIsValidAndReadsBackExactly)
{
    const WriteCase& c = GetParam();
    QScopedPointer<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QString::fromLatin1(c.name) + ".tif");
    const PixelPlane plane = makePlane(c.cs, c.type, 45, 37, 7);
    QString error;
    ASSERT_TRUE(saveTiff(plane, path, c, &error)) << error.toStdString();
    // A save that succeeds must not leave an error text behind either.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    PixelPlane back;
    ASSERT_TRUE(loadTiff(path, back, nullptr, &error)) << error.toStdString();
    ASSERT_EQ(back.width(), plane.width());
    ASSERT_EQ(back.height(), plane.height());
    EXPECT_EQ(back.channelSet(DataStorage::cfColor).colorSpace(), c.cs);
    // The alpha channel is asked for the sample type as the plane read back has one even when the
    // file has none.
    EXPECT_EQ(back.channelType(DataStorage::chAlpha), c.type);
    // Alpha is compared only where the case wrote it. Otherwise the original has its generated
    // alpha and the plane read back a full one, and the two would differ.
    const QByteArray want = planeSamples(plane, c.alpha), got = planeSamples(back, c.alpha);
    if (c.compression == 7) {
        // JPEG: close, not exact
        ASSERT_EQ(got.size(), want.size());
        int worst = 0;
        for (int i = 0; i < got.size(); ++i)
            worst = std::max(worst, std::abs(int(quint8(got[i])) - int(quint8(want[i]))));
        EXPECT_LE(worst, 12);
    } else if (c.cs == DataStorage::csLab && c.type == DataStorage::ChannelType_u16) {
        // 16-bit Lab: the file holds a* and b* in 1/256 units, the planes in
        // 1/257: each comes back as the nearest the file holds, one plane
        // code at most from where it was (a plane made from the file's
        // values comes back exactly: the sample accessors' tests); L* and
        // alpha exactly.
        ASSERT_EQ(got.size(), want.size());
        // Samples are interleaved, so the index modulo the channel count tells the channel: 0 is
        // L*, 1 and 2 are a* and b*, 3 is alpha if there is one. The two groups are judged apart,
        // as the tolerance belongs to a* and b* alone.
        const int channels = c.alpha ? 4 : 3;
        const auto* g = reinterpret_cast<const quint16*>(got.constData());
        const auto* w = reinterpret_cast<const quint16*>(want.constData());
        int worstAB = 0, otherDiffer = 0;
        for (int i = 0; i < got.size() / 2; ++i) {
            const int channel = i % channels, d = std::abs(int(g[i]) - int(w[i]));
            if (channel == 1 || channel == 2)
                worstAB = std::max(worstAB, d);
            else
                otherDiffer += d != 0;
        }
        // Separate results for the two groups: the largest distance in a* and b*, and the number
        // of L* and alpha samples that differ at all.
        EXPECT_LE(worstAB, 1);
        EXPECT_EQ(otherDiffer, 0);
    } else {
        EXPECT_TRUE(sameSamples(got, want, c.type == DataStorage::ChannelType_u8 ? "u8"
                                           : c.type == DataStorage::ChannelType_u16 ? "u16" : "f32"));
    }

    // These outside checks are an addition: without the tool they are passed over, since the
    // comparison above has already decided the test. With -D tiffinfo also decodes the image data
    // and not just the tags.
    if (missingTools({kTiffinfo}).isEmpty()) {
        const ToolRun info = run(kTiffinfo, {"-D", path});
        EXPECT_TRUE(info.ok) << info.err.toStdString();
        // The word is searched without its first letter so that "Error" and "error" are both
        // found.
        EXPECT_FALSE(info.err.contains("rror")) << info.err.toStdString();
    }
    if (missingTools({kExiftool}).isEmpty()) {
        const ToolRun v = run(kExiftool, {"-validate", "-warning", "-error", "-a", path});
        // Warnings of exiftool are let through here; the word "Error" in its output is what fails
        // the test.
        EXPECT_TRUE(v.ok) << v.err.toStdString();
        EXPECT_FALSE(v.out.contains("Error")) << v.out.toStdString();
    }
    // tiff2rgba decodes JPEG with the same libjpeg: exact there too
    if (c.type == DataStorage::ChannelType_u8 && !c.alpha &&
        (c.cs == DataStorage::csRGB || c.cs == DataStorage::csGray) && missingTools({kTiff2rgba, kPython}).isEmpty() &&
        pythonHas("tifffile")) {
        // `back`, the plane read from the file, is compared and not the original, so what JPEG
        // lost on writing does not count.
        EXPECT_TRUE(sameSamples(rgbaOf(back), rgbaOf(path, dir->path()), "u8")) << "tiff2rgba";
    }
}

// The function at the end names each test after its case, so a single one can be run as
// Layouts/TiffWriter.FileIsValidAndReadsBackExactly/rgb8_jpeg. The JPEG cases are all 8-bit and
// without alpha, and the test relies on that when it reads their samples as bytes.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TiffWriter,
    ::testing::Values(
        WriteCase{"rgb8_none_whole", DataStorage::csRGB, DataStorage::ChannelType_u8, 1, idWhole, 1, 0x4949, false},
        WriteCase{"rgb8_lzw_strips", DataStorage::csRGB, DataStorage::ChannelType_u8, 5, idStrips, 1, 0x4949, false},
        WriteCase{"rgb8_deflate_tiles_mm", DataStorage::csRGB, DataStorage::ChannelType_u8, 8, idTiles, 1, 0x4D4D, false},
        WriteCase{"rgb8_packbits_planar", DataStorage::csRGB, DataStorage::ChannelType_u8, 32773, idStrips, 2, 0x4949, false},
        WriteCase{"rgb8_jpeg", DataStorage::csRGB, DataStorage::ChannelType_u8, 7, idStrips, 1, 0x4949, false},
        WriteCase{"gray8_jpeg_tiles", DataStorage::csGray, DataStorage::ChannelType_u8, 7, idTiles, 1, 0x4949, false},
        WriteCase{"gray8_lzw", DataStorage::csGray, DataStorage::ChannelType_u8, 5, idWhole, 1, 0x4D4D, false},
        WriteCase{"rgba8_deflate_planar_tiles", DataStorage::csRGB, DataStorage::ChannelType_u8, 8, idTiles, 2, 0x4949, true},
        WriteCase{"graya8_none", DataStorage::csGray, DataStorage::ChannelType_u8, 1, idStrips, 1, 0x4949, true},
        WriteCase{"cmyk8_lzw", DataStorage::csCMYK, DataStorage::ChannelType_u8, 5, idStrips, 1, 0x4949, false},
        WriteCase{"lab8_none", DataStorage::csLab, DataStorage::ChannelType_u8, 1, idWhole, 1, 0x4949, true},
        WriteCase{"rgb16_deflate_mm", DataStorage::csRGB, DataStorage::ChannelType_u16, 8, idStrips, 1, 0x4D4D, true},
        WriteCase{"gray16_none_tiles", DataStorage::csGray, DataStorage::ChannelType_u16, 1, idTiles, 1, 0x4949, false},
        WriteCase{"cmyk16_packbits_planar", DataStorage::csCMYK, DataStorage::ChannelType_u16, 32773, idWhole, 2, 0x4D4D, true},
        WriteCase{"lab16_lzw_tiles", DataStorage::csLab, DataStorage::ChannelType_u16, 5, idTiles, 1, 0x4949, false},
        WriteCase{"rgbf_none", DataStorage::csRGB, DataStorage::ChannelType_float, 1, idStrips, 1, 0x4949, true},
        WriteCase{"grayf_deflate_tiles_mm", DataStorage::csGray, DataStorage::ChannelType_float, 8, idTiles, 2, 0x4D4D, false},
        WriteCase{"labf_lzw", DataStorage::csLab, DataStorage::ChannelType_float, 5, idWhole, 1, 0x4949, false}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(TiffWriterFaults, FailedSaveReportsAndLeavesNoFile)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    QString error;
    // JPEG cannot hold 16-bit samples: libtiff's refusal ends the save.
    const PixelPlane plane = makePlane(DataStorage::csRGB, DataStorage::ChannelType_u16, 20, 20, 1);
    // This save goes past the manager, straight into an opened file. The file therefore exists
    // even though the save fails, and is counted at the end of the test.
    EXPECT_FALSE(saveTiff(plane, dir->filePath("j16.tif"), {"", DataStorage::csRGB, DataStorage::ChannelType_u16, 7,
                                                           idStrips, 1, 0x4949, false},
                          &error));
    EXPECT_FALSE(error.isEmpty());

    // Through the manager, which writes a temporary file: the target stays
    // as it was.
    const QString target = dir->filePath("keep.tif");
    {
        // The target gets a known content first, so that any write to it can be seen afterwards.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    FileFormatManager manager;
    FileFormatBase* format = manager.GetCodec(QStringLiteral("tif"), FileFormatManager::actionSave, 0, true);
    ASSERT_NE(format, nullptr);
    SaveOptionsPtr options = format->CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u16,
                                                             ISize(20, 20), BaseCapsFlags(bcProfile), {});
    // The same impossible pair, JPEG with 16-bit samples, so the failure comes while the file is
    // being written and not from choosing the format.
    dynamic_cast<FileSaveOptionsTiff*>(options.get())->compression = 7;
    options->plane = plane;
    // The name is given and no device, so the manager has to open the output itself.
    options->fileName = target;
    EXPECT_FALSE(manager.Save(options, nullptr));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("previous"));
    // A temporary file left behind would raise the count to three.
    EXPECT_EQ(QDir(dir->path()).entryList(QDir::Files).size(), 2); // keep.tif and j16.tif
}

TEST(TiffWriterFaults, UnsupportedColourSpaceFailsInsteadOfWritingNothing)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    // Compression 1 and 8-bit samples are used so that the indexed colour space is the one thing
    // left to refuse; the exact text proves that this was the reason.
    PixelPlane plane(ChannelSet::standardChannels(DataStorage::csIndexed, false), DataStorage::ChannelType_u8,
                     ISize(8, 8), ProfilePtr());
    QString error;
    EXPECT_FALSE(saveTiff(plane, dir->filePath("x.tif"), {"", DataStorage::csIndexed, DataStorage::ChannelType_u8, 1,
                                                         idWhole, 1, 0x4949, false},
                          &error));
    EXPECT_EQ(error.toStdString(), "Unsupported color space!");
}

// The directories of a file as tiffdump reads them: for each directory, the
// tag numbers with their type and values as tiffdump prints them.
struct DumpEntry {
    // Both parts are tiffdump's own text: the type by name, and what it prints between the angle
    // brackets, with several values separated by spaces.
    QString type;
    QString values;
};
// The result has one map for each directory, in the file's order. A failed tool run is reported
// without stopping, and the list is then short or empty, so callers assert its size before they
// index it.
std::vector<std::map<int, DumpEntry>> tiffdumpDirectories(const QString& path)
{
    std::vector<std::map<int, DumpEntry>> dirs;
    const ToolRun r = run(QStringLiteral("/usr/bin/tiffdump"), {path});
    EXPECT_TRUE(r.ok) << r.err.toStdString();
    // "Name (tag) TYPE (code) count<values>", or "tag (0xhex) TYPE ..." for
    // a tag tiffdump has no name for
    const QRegularExpression entry(
        QStringLiteral("(?:\\((\\d+)\\)|^(\\d+) \\(0x[0-9a-f]+\\)) (\\S+) \\(\\d+\\) \\d+<(.*)>\\s*$"));
    for (const QString& line : QString::fromLatin1(r.out).split('\n')) {
        // A heading starts a new map, and the entries after it belong to that directory. Lines
        // before the first heading, such as the one about the file header, are dropped by the
        // check for an empty list below.
        if (line.startsWith(QLatin1String("Directory "))) {
            dirs.emplace_back();
            continue;
        }
        // For "ImageWidth (256) SHORT (3) 1<45>" the first group is 256, the type SHORT and the
        // values 45. For a tag without a name, "51071 (0xc77f) IFD (13) 1<0x4d2>", the first group
        // stays empty and the number comes from the second.
        const QRegularExpressionMatch m = entry.match(line);
        if (m.hasMatch() && !dirs.empty())
            dirs.back()[(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt()] = {m.captured(3),
                                                                                             m.captured(4)};
    }
    return dirs;
}

// One save and what tiffdump must print for the tags that depend on it. The expectations are text,
// since they are compared with tiffdump's output as it stands, so "3 3 3 3" means four values.
struct TagCase {
    const char* name;
    WriteCase write;
    const char* rowsPerStrip; // IFD0's value, null when the tag must be absent
    const char* tileWidth;    // null when the tag must be absent
    const char* tileLength;
    const char* photometric;
    const char* extraSamples; // null when absent
    const char* sampleFormat; // null when absent
};

class TiffWriterTags : public ::testing::TestWithParam<TagCase> {};

// The tags of both directories against tiffdump: what each division, colour
// space, compression and alpha writes, and the preview directory.
TEST_P(TiffWriterTags, DirectoriesHoldTheirTags)
{
    REQUIRE_TOOLS("/usr/bin/tiffdump");
    const TagCase& c = GetParam();
    QScopedPointer<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QString::fromLatin1(c.name) + ".tif");
    // The size is 45 x 37 again, so the rows of 7 and the tiles of 32 x 16 set by saveTiff() are
    // what the table's strip and tile values refer to. Undivided files have one strip of all 37
    // rows.
    const PixelPlane plane = makePlane(c.write.cs, c.write.type, 45, 37, 3);
    QString error;
    ASSERT_TRUE(saveTiff(plane, path, c.write, &error)) << error.toStdString();
    const auto dirs = tiffdumpDirectories(path);
    ASSERT_EQ(dirs.size(), 2u);
    const auto& ifd0 = dirs[0];
    // A missing tag becomes the text "(absent)", so absence can be compared like any value and a
    // failure shows it in plain words.
    auto value = [](const std::map<int, DumpEntry>& d, int tag) -> std::string {
        const auto it = d.find(tag);
        return it == d.end() ? std::string("(absent)") : it->second.values.toStdString();
    };
    // A null expectation asks for the tag to be absent. This is how the table requires, for
    // example, that a tiled file has no RowsPerStrip and a stripped one no tile sizes.
    auto expectTag = [&](const std::map<int, DumpEntry>& d, int tag, const char* want) {
        EXPECT_EQ(value(d, tag), want ? std::string(want) : std::string("(absent)")) << "tag " << tag;
    };
    expectTag(ifd0, 254, "0");
    expectTag(ifd0, 256, "45");
    expectTag(ifd0, 257, "37");
    // The number is turned into a temporary byte array, which lives until the end of the full
    // expression, so the pointer stays valid during the call.
    expectTag(ifd0, 259, QByteArray::number(c.write.compression).constData());
    expectTag(ifd0, 262, c.photometric);
    expectTag(ifd0, 274, "1");
    expectTag(ifd0, 278, c.rowsPerStrip);
    expectTag(ifd0, 284, QByteArray::number(c.write.planar).constData());
    expectTag(ifd0, 322, c.tileWidth);
    expectTag(ifd0, 323, c.tileLength);
    expectTag(ifd0, 338, c.extraSamples);
    expectTag(ifd0, 339, c.sampleFormat);
    EXPECT_EQ(ifd0.count(305), 1u) << "Software";
    EXPECT_EQ(ifd0.count(306), 1u) << "DateTime";
    EXPECT_EQ(ifd0.count(34675), 1u) << "ICC profile";

    // The preview: one Deflate strip of 8-bit RGB, at most 256 pixels.
    const auto& ifd1 = dirs[1];
    // The value 1 marks a reduced-resolution image, where the main directory has 0. This one keeps
    // the full 45 x 37 size since that is already below the limit.
    expectTag(ifd1, 254, "1");
    // The preview is 8-bit RGB for all the cases, including CMYK, Lab, grey and float files, but
    // it follows the main image in having alpha or not.
    expectTag(ifd1, 258, c.write.alpha ? "8 8 8 8" : "8 8 8");
    expectTag(ifd1, 259, "8");
    expectTag(ifd1, 262, "2");
    expectTag(ifd1, 274, "1");
    expectTag(ifd1, 277, c.write.alpha ? "4" : "3");
    expectTag(ifd1, 278, "37"); // one strip of the preview's rows
    expectTag(ifd1, 284, "1");
    expectTag(ifd1, 338, c.extraSamples);
    // Tag 273 holds the strip offsets. A space in the printed value would mean that there are
    // several.
    EXPECT_EQ(value(ifd1, 273).find(' '), std::string::npos) << "one strip: " << value(ifd1, 273);
}

// Photometric 6 in the JPEG case is YCbCr, although the plane is RGB. SampleFormat is expected in
// the float case alone, one 3 for each of L*, a*, b* and alpha; integer files leave the tag out.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TiffWriterTags,
    ::testing::Values(
        TagCase{"whole", {"", DataStorage::csRGB, DataStorage::ChannelType_u8, 1, idWhole, 1, 0x4949, false},
                "37", nullptr, nullptr, "2", nullptr, nullptr},
        TagCase{"strips", {"", DataStorage::csGray, DataStorage::ChannelType_u16, 5, idStrips, 1, 0x4D4D, true},
                "7", nullptr, nullptr, "1", "2", nullptr},
        TagCase{"tiles", {"", DataStorage::csCMYK, DataStorage::ChannelType_u8, 8, idTiles, 2, 0x4949, false},
                nullptr, "32", "16", "5", nullptr, nullptr},
        TagCase{"jpeg", {"", DataStorage::csRGB, DataStorage::ChannelType_u8, 7, idWhole, 1, 0x4949, false},
                "37", nullptr, nullptr, "6", nullptr, nullptr},
        TagCase{"float", {"", DataStorage::csLab, DataStorage::ChannelType_float, 1, idStrips, 1, 0x4949, true},
                "7", nullptr, nullptr, "8", "2", "3 3 3 3"}),
    [](const ::testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

// The sample type of each BitsPerSample value.
TEST(TiffStructure, ChannelTypeOfEveryDepth)
{
    // The values lie on both sides of each change: 8 and 9, 16 and 17, 64 and 65. Depths between
    // the plane types go to the next larger one, so 9 bits need 16; anything above 64 has no type
    // and gives 0.
    const struct {
        unsigned short bits;
        ChannelType type;
    } cases[] = {{0, DataStorage::ChannelType_u8},     {1, DataStorage::ChannelType_u8},
                 {8, DataStorage::ChannelType_u8},     {9, DataStorage::ChannelType_u16},
                 {16, DataStorage::ChannelType_u16},   {17, DataStorage::ChannelType_float},
                 {32, DataStorage::ChannelType_float}, {64, DataStorage::ChannelType_float},
                 {65, ChannelType(0)},                 {0xFFFF, ChannelType(0)}};
    for (const auto& c : cases)
        EXPECT_EQ(TiffFileStruct::GetChannelType(c.bits), c.type) << c.bits;
}

// A write handle knows the private directory tag, so a writer can set it;
// WriteProfile stores the given bytes as the ICC profile. Read by tiffdump.
TEST(TiffStructure, WriteHandleTakesThePrivateDirectoryAndAProfile)
{
    REQUIRE_TOOLS("/usr/bin/tiffdump");
    QScopedPointer<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath("private.tif");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The second argument makes this a writing handle and sets the byte order, here
        // big-endian.
        TiffFileStruct tiff(&file, 0x4D4D);
        TIFF* tif = tiff.Handle();
        // libtiff refuses to set a tag it has no description for, so the field has to be known on
        // this handle before TIFFSetField below can work.
        const TIFFField* field = TIFFFindField(tif, TiffFileStruct::kPrivateDirectoryTag, ::TIFF_ANY);
        ASSERT_NE(field, nullptr);
        EXPECT_STREQ(TIFFFieldName(field), "NuvelPrivateDirectory");
        EXPECT_EQ(TIFFFieldDataType(field), ::TIFF_IFD);
        // The least that makes a writable image: two grey pixels in one row. The tags have to be
        // set before the first scanline, as libtiff settles the layout when writing begins.
        ASSERT_EQ(TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 2u), 1);
        ASSERT_EQ(TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1u), 1);
        ASSERT_EQ(TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8), 1);
        ASSERT_EQ(TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1), 1);
        ASSERT_EQ(TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK), 1);
        // Just a number to recognise again; no directory is written at that place, and tiffdump
        // prints the value without following it.
        ASSERT_EQ(TIFFSetField(tif, TiffFileStruct::kPrivateDirectoryTag, 1234u), 1);
        const unsigned char icc[] = {1, 2, 3, 4, 5, 6, 7, 8};
        ASSERT_EQ(tiff.WriteProfile(icc, sizeof icc), 1);
        unsigned char row[2] = {10, 20};
        ASSERT_EQ(TIFFWriteScanline(tif, row, 0, 0), 1);
        // Ends the writing while the file is still open; the block then closes it, so tiffdump
        // finds a complete file.
        tiff.Finish();
    }
    const auto dirs = tiffdumpDirectories(path);
    // The handle used by itself writes one directory. The preview seen in TiffWriterTags is added
    // by the format's save.
    ASSERT_EQ(dirs.size(), 1u);
    // The number is written out instead of the constant, so a change of the constant, which would
    // leave older files unread, fails here.
    ASSERT_EQ(dirs[0].count(51071), 1u);
    EXPECT_EQ(dirs[0].at(51071).type.toStdString(), "IFD");
    EXPECT_EQ(dirs[0].at(51071).values.toStdString(), "0x4d2"); // 1234
    ASSERT_EQ(dirs[0].count(34675), 1u);
    EXPECT_EQ(dirs[0].at(34675).values.toStdString(), "0x1 0x2 0x3 0x4 0x5 0x6 0x7 0x8");
}

// The samples as stored: Lab a* and b* turned from the plane's offset form
// into TIFF's signed form, floats clamped to 0..1; and 64 x 64 tiles over a
// 100 x 100 image, four of them. Read back with libtiff itself.
TEST(TiffWriterSamples, StoredSamplesAndTiles)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    FileFormatTiff format;
    // Saves uncompressed, interleaved and little-endian, so that the bytes read back are the
    // writer's samples with no coding in between. Alpha is not among the features, so a row holds
    // just the colour channels.
    auto save = [&](const PixelPlane& plane, ChannelType type, const QString& path, ImageDivision division) {
        const ColorSpace cs = plane.channelSet(DataStorage::cfColor).colorSpace();
        SaveOptionsPtr options = format.CreateNativeSaveOptions(cs, type,
                                                                ISize(plane.width(), plane.height()),
                                                                BaseCapsFlags(bcProfile), {});
        auto* to = dynamic_cast<FileSaveOptionsTiff*>(options.get());
        to->compression = 1;
        to->planar = 1;
        to->format = 0x4949;
        to->division = division;
        to->tileWidth = to->tileHeight = 64;
        options->plane = plane;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        options->device = &file;
        EXPECT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
    };
    // An ASSERT that fails here leaves the lambda alone, and `row` stays empty; the callers check
    // the size of the row before they use it. TIFFReadScanline returns the samples in the
    // machine's byte order.
    auto firstRow = [](const QString& path, std::vector<unsigned char>& row) {
        TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
        ASSERT_NE(tif, nullptr);
        row.assign(std::size_t(TIFFScanlineSize(tif)), 0);
        EXPECT_EQ(TIFFReadScanline(tif, row.data(), 0, 0), 1);
        TIFFClose(tif);
    };

    // Lab 8-bit: L 100, a 128, b 128 (neutral) is stored as 100, 0, 0.
    {
        PixelPlane lab(ChannelSet::standardChannels(DataStorage::csLab, false), DataStorage::ChannelType_u8,
                       ISize(2, 1), DefaultProfile(DataStorage::csLab));
        // Two pixels. The signed form is the offset form minus 128, in one byte: 128 becomes 0, 0
        // becomes -128 (0x80) and 255 becomes 127 (0x7F). L* is stored unchanged, so 100 and 200
        // stay.
        const unsigned char px[] = {100, 128, 128, 200, 0, 255};
        DataStorage::setData(lab, lab.rect(), px, sizeof px, lab.pixelFormat(DataStorage::cfColor));
        const QString path = dir->filePath("lab8.tif");
        save(lab, DataStorage::ChannelType_u8, path, idWhole);
        std::vector<unsigned char> row;
        firstRow(path, row);
        ASSERT_EQ(row.size(), 6u);
        EXPECT_EQ(std::vector<unsigned char>(row.begin(), row.end()),
                  (std::vector<unsigned char>{100, 0, 0, 200, 0x80, 0x7F}));
    }
    // Floats: -0.5 stored as 0, 1.7 as 1, 0.25 as it is.
    {
        PixelPlane grey(ChannelSet::standardChannels(DataStorage::csGray, false), DataStorage::ChannelType_float,
                        ISize(3, 1), DefaultProfile(DataStorage::csGray));
        // One value below the range, one above it and one inside that a float holds exactly, so
        // the comparisons need no tolerance.
        const float px[] = {-0.5f, 1.7f, 0.25f};
        DataStorage::setData(grey, grey.rect(), px, sizeof px, grey.pixelFormat(DataStorage::cfColor));
        const QString path = dir->filePath("float.tif");
        save(grey, DataStorage::ChannelType_float, path, idWhole);
        std::vector<unsigned char> row;
        firstRow(path, row);
        ASSERT_EQ(row.size(), sizeof px);
        float got[3];
        std::memcpy(got, row.data(), sizeof got);
        EXPECT_EQ(got[0], 0.0f);
        EXPECT_EQ(got[1], 1.0f);
        EXPECT_EQ(got[2], 0.25f);
    }
    // Tiles: 100 x 100 in 64 x 64 tiles is 2 x 2 tiles.
    {
        // The side of 100 needs two tiles of 64, the second one reaching past the image, which
        // gives 2 x 2.
        const PixelPlane rgb = makePlane(DataStorage::csRGB, DataStorage::ChannelType_u8, 100, 100, 5);
        const QString path = dir->filePath("tiles.tif");
        save(rgb, DataStorage::ChannelType_u8, path, idTiles);
        TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
        ASSERT_NE(tif, nullptr);
        EXPECT_TRUE(TIFFIsTiled(tif));
        EXPECT_EQ(TIFFNumberOfTiles(tif), 4u);
        // TIFFGetField takes untyped pointers, so the variables must have exactly the 32-bit type
        // libtiff writes for these tags.
        std::uint32_t tw = 0, tl = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tl);
        EXPECT_EQ(tw, 64u);
        EXPECT_EQ(tl, 64u);
        TIFFClose(tif);
    }
}

// The resolution a save writes, read by libtiff: the document's pair in its
// unit when the unit is one of the file's (2 inches, 3 centimetres, the
// last), each axis its own value; any other unit, below the first or past
// the last, the screen's per inch.
TEST(TiffWriterMetadata, ResolutionUnitAtEachEndOfItsValues)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    // The fallback value depends on the settings of the machine the test runs on, so it is read
    // here and not written as a number; 72 is used where the setting is missing.
    const double screen = QSettings().value(QStringLiteral("Units/ScreenResolution"), 72).toInt();
    const struct {
        unsigned unit;
        double wantX, wantY;
        std::uint16_t wantUnit;
    } cases[] = {{0, screen, screen, RESUNIT_INCH},  {1, screen, screen, RESUNIT_INCH},
                 {2, 300, 150, RESUNIT_INCH},        {3, 300, 150, RESUNIT_CENTIMETER},
                 {4, screen, screen, RESUNIT_INCH},  {65535, screen, screen, RESUNIT_INCH}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        const QString path = dir->filePath(QStringLiteral("unit%1.tif").arg(c.unit));
        PixelPlane plane = makePlane(DataStorage::csRGB, DataStorage::ChannelType_u8, 8, 6, 3);
        shared_ptr<MetaData> metadata(new MetaData);
        metadata->rwGetSection("/STD").reset(new MetaDataSection);
        // The two axes get different values, so a writer that stored one for both, or swapped
        // them, would be found out.
        metadata->rwGetSection("/STD")->SetValue("XResolution", 300.0);
        metadata->rwGetSection("/STD")->SetValue("YResolution", 150.0);
        metadata->rwGetSection("/STD")->SetValue("ResolutionUnit", c.unit);
        QString error;
        ASSERT_TRUE(saveTiff(plane, path, {"", DataStorage::csRGB, DataStorage::ChannelType_u8, 1, idStrips, 1, 0x4949,
                                           false},
                             &error, metadata))
            << error.toStdString();
        TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
        ASSERT_NE(tif, nullptr);
        // The types are those libtiff writes through the pointers: float for the two resolutions,
        // although the file stores fractions, and 16 bits for the unit. A double here would be
        // filled wrongly.
        float x = 0, y = 0;
        std::uint16_t unit = 0;
        EXPECT_EQ(TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x), 1);
        EXPECT_EQ(TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y), 1);
        EXPECT_EQ(TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit), 1);
        TIFFClose(tif);
        EXPECT_FLOAT_EQ(x, float(c.wantX));
        EXPECT_FLOAT_EQ(y, float(c.wantY));
        EXPECT_EQ(unit, c.wantUnit);
    }
}

TEST(TiffWriterMetadata, ExifProfileAndTextsSurvive)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath("meta.tif");
    PixelPlane plane = makePlane(DataStorage::csRGB, DataStorage::ChannelType_u8, 64, 48, 3);
    shared_ptr<MetaData> metadata(new MetaData);
    // The section is created before values are set in it. rwGetSection returns the shared pointer
    // itself by reference, so reset() puts the new section into the metadata.
    metadata->rwGetSection("/STD").reset(new MetaDataSection);
    metadata->rwGetSection("/STD")->SetValue("Author", QStringLiteral("Ada Painter"));
    metadata->rwGetSection("/STD")->SetValue("XResolution", 300.0);
    metadata->rwGetSection("/STD")->SetValue("YResolution", 300.0);
    metadata->rwGetSection("/STD")->SetValue("ResolutionUnit", 2);
    metadata->rwGetSection("/EXIF").reset(new MetaDataSection);
    metadata->rwGetSection("/EXIF")->SetValue("ExposureTime", 0.004);
    QString error;
    ASSERT_TRUE(saveTiff(plane, path, {"", DataStorage::csRGB, DataStorage::ChannelType_u8, 5, idStrips, 1, 0x4949,
                                       false},
                         &error, metadata))
        << error.toStdString();

    // the profile read back is the one written
    FileFormatTiff format;
    QFile file(path);
    ImageInfoStruct info;
    ASSERT_TRUE(format.GetImageInfo(&file, info));
    PixelPlane back;
    shared_ptr<MetaData> meta;
    ASSERT_TRUE(loadTiff(path, back, nullptr, &error, &meta)) << error.toStdString();
    // The reader fills the same sections the writer took its values from, so the check goes once
    // around without outside help before exiftool is asked.
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("XResolution").toDouble(), 300.0);
    EXPECT_TRUE(meta->GetSection("/EXIF")) << "EXIF directory read back";

    // Placed here and not at the top, so the program's own reading back is tested even where
    // exiftool is missing.
    REQUIRE_TOOLS(kExiftool);
    const ToolRun r = run(kExiftool, {"-s", "-Artist", "-ExifVersion", "-ExposureTime", "-ProfileDescription",
                                  "-Software", "-ColorSpace", path});
    // The author of "/STD" has to appear as the TIFF artist. ExifVersion was never set by this
    // test, so its presence shows that the writer adds it to the EXIF directory.
    EXPECT_TRUE(r.out.contains("Ada Painter")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("ExifVersion")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("ExposureTime")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("ProfileDescription")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("sRGB")) << r.out.toStdString();
    const ToolRun v = run(kExiftool, {"-validate", "-warning", "-error", "-a", path});
    EXPECT_FALSE(v.out.contains("Error")) << v.out.toStdString();
}

// What the metadata switch decides: the descriptive tags of "/TMP/IFD0" and
// "/STD" (the author before IFD0's artist), Software and DateTime always;
// the EXIF directory only when metadata is written. EXIF ColorSpace: sRGB
// for RGB without a written profile, uncalibrated for CMYK. Read by tiffdump
// and exiftool.
TEST(TiffWriterMetadata, MetadataSwitchAndExifColourSpace)
{
    REQUIRE_TOOLS("/usr/bin/tiffdump", kExiftool);
    QScopedPointer<QTemporaryDir> dir(workDir());
    shared_ptr<MetaData> metadata(new MetaData);
    // A reference to the pointer held in the metadata; with a copy, a section made by the reset
    // below would never reach the save.
    auto& ifd0 = metadata->rwGetSection("/TMP/IFD0");
    if (!ifd0)
        ifd0.reset(new MetaDataSection("/TMP/IFD0"));
    ifd0->SetValue("DocumentName", QStringLiteral("doc"));
    ifd0->SetValue("Make", QStringLiteral("Maker"));
    ifd0->SetValue("HostComputer", QStringLiteral("host"));
    // A second author beside the one in "/STD", so the file shows which of them wins.
    ifd0->SetValue("Artist", QStringLiteral("ifd0 artist"));
    ifd0->SetValue("Copyright", QStringLiteral("c0"));
    metadata->rwGetSection("/STD").reset(new MetaDataSection);
    metadata->rwGetSection("/STD")->SetValue("Author", QStringLiteral("std author"));
    metadata->rwGetSection("/EXIF").reset(new MetaDataSection);
    metadata->rwGetSection("/EXIF")->SetValue("ExposureTime", 0.004);

    // An RGB profile of the given description (none when null).
    auto described = [](const char* description) {
        // The green primary (0.21, 0.71) and the plain 2.2 curve are not those of sRGB. A case can
        // still expect ColorSpace 1 from such a profile, which shows that the description decides
        // and the colours do not.
        const CMM::sCIExyY white(0.3127f, 0.3290f, 1.0f);
        CMM::sCIExyYTriple primaries;
        primaries.Red = CMM::sCIExyY(0.64f, 0.33f, 1.0f);
        primaries.Green = CMM::sCIExyY(0.21f, 0.71f, 1.0f);
        primaries.Blue = CMM::sCIExyY(0.15f, 0.06f, 1.0f);
        CMM::cGammaTable curve;
        const float g = 2.2f;
        curve.Build(256, 1, &g);
        const CMM::cGammaTable curves[3] = {curve, curve, curve};
        ProfilePtr p = CMM::cProfile::CreateRGB(&white, &primaries, curves);
        // Removed in any case, so the null description gives a profile with no such tag at all
        // instead of one with the name it was created with.
        p->RemoveTag(CMM::icSigProfileDescriptionTag);
        if (description)
            p->SetTag(CMM::icSigProfileDescriptionTag, QString::fromLatin1(description));
        return p;
    };
    // A marker that is compared by its address, not by its text. Rows that want the plane's own
    // default profile must use this constant, and null keeps its separate meaning of a profile
    // without a description.
    const char* const kDefault = "(default)";
    const BaseCapsFlags both(bcExif | bcProfile);
    // `used` is what the save is told to write. In the file, ColorSpace 1 means sRGB and 65535
    // uncalibrated. The descriptions try the edges of the comparison: exactly "sRGB", one letter
    // short of it, and the word after a leading space.
    const struct {
        const char* name;
        ColorSpace cs;
        BaseCapsFlags used;
        bool exif;
        const char* colorSpace;  // EXIF ColorSpace, null without EXIF
        const char* description; // of the plane's profile: kDefault, or one made (null: without one)
    } cases[] = {{"off", DataStorage::csRGB, BaseCapsFlags(bcProfile), false, nullptr, kDefault},
                 {"rgb", DataStorage::csRGB, BaseCapsFlags(bcExif), true, "1", kDefault},
                 {"cmyk", DataStorage::csCMYK, BaseCapsFlags(bcExif), true, "65535", kDefault},
                 // with the profile written, its description decides: "sRGB" at its start
                 {"srgb-described", DataStorage::csRGB, both, true, "1", "sRGB IEC61966-2.1"},
                 {"srgb-exactly", DataStorage::csRGB, both, true, "1", "sRGB"},
                 {"srg", DataStorage::csRGB, both, true, "65535", "sRG"},
                 {"srgb-not-first", DataStorage::csRGB, both, true, "65535", " sRGB"},
                 {"other", DataStorage::csRGB, both, true, "65535", "Wide Gamut RGB"},
                 {"undescribed", DataStorage::csRGB, both, true, "65535", nullptr},
                 // without it the file holds the default sRGB profile, which
                 // ColorSpace describes, whatever the plane's profile was
                 {"other-not-written", DataStorage::csRGB, BaseCapsFlags(bcExif), true, "1", "Wide Gamut RGB"},
                 {"undescribed-not-written", DataStorage::csRGB, BaseCapsFlags(bcExif), true, "1", nullptr}};
    for (const auto& c : cases) {
        const QString path = dir->filePath(QString::fromLatin1(c.name) + ".tif");
        FileFormatTiff format;
        PixelPlane plane = makePlane(c.cs, DataStorage::ChannelType_u8, 20, 10, 1);
        if (c.description != kDefault)
            plane.setProfile(described(c.description));
        SaveOptionsPtr options = format.CreateNativeSaveOptions(c.cs, DataStorage::ChannelType_u8, ISize(20, 10),
                                                                BaseCapsFlags(bcProfile | bcExif), {});
        // Set after the options are made, so the same features are on offer in each case and just
        // the choice among them differs.
        options->usedFeatures = c.used;
        auto* to = dynamic_cast<FileSaveOptionsTiff*>(options.get());
        to->compression = 1;
        to->division = idWhole;
        to->planar = 1;
        options->plane = plane;
        options->metadata = metadata;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        options->device = &file;
        ASSERT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
        // Closed before the tools run, so that everything written has reached the file.
        file.close();

        const auto dirs = tiffdumpDirectories(path);
        ASSERT_GE(dirs.size(), 1u) << c.name;
        const auto& d = dirs[0];
        // tiffdump shows the zero byte that ends a TIFF text as the two characters \0, which are
        // cut off so that the text can be compared with the string that was set.
        auto text = [&](int tag) {
            const auto it = d.find(tag);
            if (it == d.end())
                return std::string("(absent)");
            QString v = it->second.values;
            if (v.endsWith(QLatin1String("\\0")))
                v.chop(2);
            return v.toStdString();
        };
        EXPECT_EQ(text(269), "doc") << c.name;
        EXPECT_EQ(text(271), "Maker") << c.name;
        EXPECT_EQ(text(316), "host") << c.name;
        EXPECT_EQ(text(315), "std author") << c.name;
        EXPECT_EQ(text(33432), "c0") << c.name;
        EXPECT_EQ(d.count(305), 1u) << c.name;
        EXPECT_EQ(d.count(306), 1u) << c.name;
        EXPECT_EQ(d.count(34675), 1u) << c.name << ": a profile always";
        // The tag that points to the EXIF directory is there exactly when the case writes
        // metadata, although the metadata holds an EXIF section in all of them.
        EXPECT_EQ(d.count(34665), c.exif ? 1u : 0u) << c.name;
        if (!c.exif) {
            EXPECT_EQ(d.count(33723), 0u) << c.name;
        }
        // With -n the value is printed as a number, with -s3 without the tag's name. A missing tag
        // prints nothing, which matches the empty text used for a null expectation.
        const ToolRun r = run(kExiftool, {"-n", "-s3", "-ExifIFD:ColorSpace", path});
        EXPECT_EQ(r.out.trimmed().toStdString(), c.colorSpace ? c.colorSpace : "") << c.name;
        // the embedded profile: the plane's when written, else the default
        const bool written = c.used.testFlag(bcProfile) && c.description != kDefault;
        const ToolRun icc = run(kExiftool, {"-s3", "-ICC_Profile:ProfileDescription", path});
        // Both sides are trimmed because of the description with a leading space. A profile
        // without a description prints nothing and is expected as an empty text, as a null pointer
        // gives an empty string.
        if (written) {
            // (exiftool trims the text it shows)
            EXPECT_EQ(icc.out.trimmed().toStdString(), QString::fromLatin1(c.description).trimmed().toStdString())
                << c.name;
        } else if (c.cs == DataStorage::csRGB) {
            // The default profile is checked by name for RGB alone; for CMYK the presence of the
            // profile tag above is what is tested.
            EXPECT_TRUE(icc.out.startsWith("sRGB")) << c.name << ": " << icc.out.toStdString();
        }
    }
}

// One image directory of a classic TIFF as stored: its position, entries
// (tag, type, count, value or offset) and where its directory and its
// out-of-line values end.
struct RawDirectory {
    std::uint32_t at = 0;
    // `value` is the entry's last field: the value itself when it fits into four bytes, otherwise
    // the position of the values in the file. `first` saves the caller from telling the two apart.
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t count, value;
        std::uint32_t first; // the first of its SHORT or LONG values
    };
    std::vector<Entry> entries;
    // Lets a test say what lies behind the directory, with its values stored elsewhere in the file
    // counted in.
    std::uint32_t end = 0; // one past the last byte of the directory or a value
    const Entry* find(std::uint16_t tag) const
    {
        for (const Entry& e : entries)
            if (e.tag == tag)
                return &e;
        return nullptr;
    }
};

// Reads a directory straight from the bytes, as its position and extent are what the EXIF test is
// about. A directory that does not fit into the file gives no entries, so find() returns null for
// any tag.
RawDirectory rawDirectory(const QByteArray& file, std::uint32_t at)
{
    const bool big = file.startsWith("MM");
    // The bytes are taken as unsigned first: where char is signed, 0x80 and above would become
    // negative and spoil the combined number.
    auto u16 = [&](std::uint32_t p) -> std::uint16_t {
        const auto a = std::uint8_t(file[int(p)]), b = std::uint8_t(file[int(p) + 1]);
        return big ? std::uint16_t(a << 8 | b) : std::uint16_t(b << 8 | a);
    };
    auto u32 = [&](std::uint32_t p) -> std::uint32_t {
        // Built from two 16-bit reads: the first half is the high one in a big-endian file and the
        // low one in a little-endian file.
        return big ? std::uint32_t(u16(p)) << 16 | u16(p + 2) : std::uint32_t(u16(p + 2)) << 16 | u16(p);
    };
    RawDirectory d;
    d.at = at;
    if (at + 2 > std::uint32_t(file.size()))
        return d;
    const std::uint16_t n = u16(at);
    // Two bytes for the count, 12 for each entry and four for the position of the next directory:
    // three entries take 2 + 36 + 4 = 42 bytes.
    d.end = at + 2 + 12u * n + 4;
    if (d.end > std::uint32_t(file.size()))
        return d;
    // The bytes per value, indexed by the TIFF type number: 2 for a SHORT (3), 4 for a LONG (4), 8
    // for a RATIONAL (5). Types begin at 1, so index 0 is a filler.
    static const unsigned sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    for (unsigned i = 0; i < n; ++i) {
        const std::uint32_t e = at + 2 + 12 * i;
        RawDirectory::Entry entry{u16(e), u16(e + 2), u32(e + 4), 0, 0};
        const unsigned size = entry.type < 14 ? sizes[entry.type] * entry.count : 0;
        // Small values stand at the start of the four-byte field. A single SHORT of 2 in a
        // big-endian file is 00 02 00 00: read as 16 bits it is 2, as 32 bits it would be 131072.
        // Longer values leave their position in the field.
        entry.value = size <= 4 && size > 0 ? (entry.type == 3 && entry.count == 1 ? u16(e + 8) : u32(e + 8))
                                            : u32(e + 8);
        entry.first = entry.value;
        // More than four bytes lie elsewhere, so the end moves behind them if they reach further
        // than what was seen so far. The first value is read only if all of them lie within the
        // file; otherwise `first` keeps the position.
        if (size > 4) {
            d.end = std::max(d.end, entry.value + size);
            if (entry.value + size <= std::uint32_t(file.size()))
                entry.first = entry.type == 3 ? u16(entry.value) : u32(entry.value);
        } else if (entry.type == 3 && entry.count == 2) {
            // Two SHORTs fill the field together, so the first has to be taken from its first two
            // bytes.
            entry.first = u16(e + 8);
        }
        d.entries.push_back(entry);
    }
    return d;
}

// Bytes 4 to 7 of the header, in the file's byte order, are the position of the first directory. A
// file too short for a header gives 0.
std::uint32_t firstDirectory(const QByteArray& file)
{
    if (file.size() < 8)
        return 0;
    const bool big = file.startsWith("MM");
    const auto b = [&](int i) { return std::uint32_t(std::uint8_t(file[i])); };
    return big ? b(4) << 24 | b(5) << 16 | b(6) << 8 | b(7) : b(7) << 24 | b(6) << 16 | b(5) << 8 | b(4);
}

// The EXIF directory lies after the image data at an even place, IFD0
// after it, written once and whole: in either byte order, with 16-bit
// samples and alpha (whose ExtraSamples array a second write of IFD0 would
// store swapped in a big-endian file), strips, JPEG and tiles. The EXIF
// directory holds the values written (FlashpixVersion added), the file
// reads back, tiffinfo has nothing to say and exiftool -validate nothing
// but its opinions of what baseline TIFF holds (PixelX/YDimension, which
// the EXIF rules ask for, "not allowed in TIFF"; JPEG, Deflate and tiles).
TEST(TiffWriterExif, DirectoryFollowsTheImageDataAndTheFileValidates)
{
    REQUIRE_TOOLS(kTiffinfo, kExiftool);
    QScopedPointer<QTemporaryDir> dir(workDir());
    // The two descriptions have 9 and 10 characters, with their closing zero byte 10 and 11, so
    // both an even and an odd length are stored while the directories must still start at even
    // places.
    const struct {
        const char* name;
        std::uint16_t order;
        const char* description;
        std::uint16_t compression;
        ImageDivision division;
        ChannelType type;
        bool alpha;
    } cases[] = {
        {"ii", 0x4949, "nine char", 1, idWhole, DataStorage::ChannelType_u8, false},
        {"ii-longer-text", 0x4949, "ten chars!", 1, idWhole, DataStorage::ChannelType_u8, false},
        {"mm", 0x4D4D, "nine char", 1, idWhole, DataStorage::ChannelType_u8, false},
        {"mm-16-alpha", 0x4D4D, "ten chars!", 1, idWhole, DataStorage::ChannelType_u16, true},
        {"ii-16-alpha", 0x4949, "ten chars!", 1, idWhole, DataStorage::ChannelType_u16, true},
        {"lzw-strips", 0x4949, "nine char", 5, idStrips, DataStorage::ChannelType_u8, false},
        {"jpeg-strips", 0x4949, "ten chars!", 7, idStrips, DataStorage::ChannelType_u8, false},
        {"deflate-tiles-mm-alpha", 0x4D4D, "nine char", 8, idTiles, DataStorage::ChannelType_u8, true},
    };
    // exiftool's words on what baseline TIFF does not hold
    const QRegularExpression baseline(QStringLiteral(
        "^Warning +: (\\[minor\\] ExifIFD tag 0xa00[23] ExifImage(Width|Height) is not allowed in TIFF|"
        "Invalid value for IFD0 tag 0x0103 Compression|Invalid value for IFD0 tag 0x0106 PhotometricInterpretation|"
        "Missing required TIFF IFD0 tag 0x011[167] (StripOffsets|RowsPerStrip|StripByteCounts))$"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir->filePath(QString::fromLatin1(c.name) + ".tif");
        const PixelPlane plane = makePlane(DataStorage::csRGB, c.type, 40, 30, 4);
        shared_ptr<MetaData> metadata(new MetaData);
        metadata->rwGetSection("/TMP/IFD0").reset(new MetaDataSection("/TMP/IFD0"));
        metadata->rwGetSection("/TMP/IFD0")->SetValue("ImageDescription", QString::fromLatin1(c.description));
        metadata->rwGetSection("/STD").reset(new MetaDataSection);
        metadata->rwGetSection("/STD")->SetValue("Author", QStringLiteral("Ada Painter"));
        metadata->rwGetSection("/EXIF").reset(new MetaDataSection);
        metadata->rwGetSection("/EXIF")->SetValue("ExposureTime", 0.004);
        QString error;
        ASSERT_TRUE(saveTiff(plane, path, {"", DataStorage::csRGB, c.type, c.compression, c.division, 1, c.order,
                                           c.alpha},
                             &error, metadata))
            << error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // IFD0 is found through the header and the EXIF directory through IFD0's pointer to it,
        // the same way any reader of the file goes.
        const RawDirectory ifd0 = rawDirectory(bytes, firstDirectory(bytes));
        const RawDirectory::Entry* exif = ifd0.find(34665);
        ASSERT_NE(exif, nullptr);
        const std::uint32_t at = exif->value;
        EXPECT_EQ(at % 2, 0u) << "the EXIF directory starts at an even place";
        const RawDirectory exifIfd = rawDirectory(bytes, at);
        // IFD0 once, after the EXIF directory and its values (within a pad
        // byte), and the image data before both
        EXPECT_GE(ifd0.at, exifIfd.end);
        // At most one byte of padding may lie between them: if the EXIF values end at 1001, IFD0
        // may start at 1002. A larger gap would hint at an earlier copy of IFD0 left in the file.
        EXPECT_LE(ifd0.at, exifIfd.end + 1);
        // Tag 324 holds the offsets of tiles, 273 those of strips. `first` is compared below
        // because with several strips or tiles `value` is the position of the list and not of the
        // image data.
        const RawDirectory::Entry* data = ifd0.find(c.division == idTiles ? 324 : 273);
        ASSERT_NE(data, nullptr);
        EXPECT_LT(data->first, at);
        const RawDirectory::Entry* extra = ifd0.find(338);
        if (c.alpha) {
            ASSERT_NE(extra, nullptr);
            // An array stored in the wrong byte order would read as 0x0200, that is 512, and not
            // as 2.
            EXPECT_EQ(extra->value, 2u) << "ExtraSamples: unassociated alpha";
        } else {
            EXPECT_EQ(extra, nullptr);
        }
        EXPECT_NE(exifIfd.find(0x829A), nullptr) << "ExposureTime";
        EXPECT_NE(exifIfd.find(0x9000), nullptr) << "ExifVersion";
        EXPECT_NE(exifIfd.find(0xA000), nullptr) << "FlashpixVersion";
        EXPECT_NE(exifIfd.find(0xA001), nullptr) << "ColorSpace";

        const ToolRun info = run(kTiffinfo, {path});
        EXPECT_TRUE(info.ok);
        // tiffinfo prints its warnings to the error stream, and none are accepted here, which is
        // stricter than the check in TiffWriter.
        EXPECT_EQ(info.err.toStdString(), "");
        const ToolRun v = run(kExiftool, {"-validate", "-warning", "-error", "-a", path});
        // Collects the lines that are neither the summary line "Validate" nor one of the known
        // opinions, so that a failure shows all of them at once.
        QStringList said;
        for (const QString& line : QString::fromUtf8(v.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!line.startsWith(QLatin1String("Validate")) && !baseline.match(line).hasMatch())
                said << line;
        EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('\n')).toStdString();
        PixelPlane back;
        shared_ptr<MetaData> meta;
        ASSERT_TRUE(loadTiff(path, back, nullptr, &error, &meta)) << error.toStdString();
        ASSERT_TRUE(meta && meta->GetSection("/EXIF"));
        // Compared without a tolerance: the form in which the file stores the exposure time must
        // give the same double back.
        EXPECT_EQ(meta->GetSection("/EXIF")->GetValue("ExposureTime").toDouble(), 0.004);
        EXPECT_EQ(meta->GetSection("/TMP/IFD0")->GetValue("ImageDescription").toString().toStdString(),
                  c.description);
    }
}

// The progress of a tiled save: one step a tile, the estimate the number
// of tiles (partial ones at the right and bottom edges counted), so that
// the bar starts at 0, moves by equal shares and reaches the whole exactly
// at the last tile: an image smaller than a tile is one tile, one a pixel
// wider than a tile two.
class RecordingProgress : public DataStorage::ProgressData {
public:
    // The base class counts the step first, and the state is recorded after it, so entry k holds
    // the progress with tile k + 1 finished. In the other order the list would begin at 0 and
    // never hold the whole.
    void incStep() override
    {
        DataStorage::ProgressData::incStep();
        estimates.push_back(estimate());
        dones.push_back(done());
    }
    // One entry for each step in both lists; their length is the number of steps the writer
    // reported.
    std::vector<int> estimates;
    std::vector<double> dones;
};

TEST(TiffWriterProgress, TileStepsReachTheWholeAtTheLastTile)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    // The sides are chosen around the tile size of 64: 129 needs three tiles, so 129 x 129 makes
    // 9. Separate planes do not raise the number of steps: 100 x 100 stays at 4.
    const struct {
        int width, height;
        std::uint16_t planar;
        int tiles;
    } cases[] = {
        {20, 20, 1, 1},   {63, 64, 1, 1},   {64, 64, 1, 1},   {65, 64, 1, 2},   {64, 65, 1, 2},
        {100, 100, 1, 4}, {128, 128, 1, 4}, {129, 129, 1, 9}, {100, 100, 2, 4}, {20, 20, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " planar " +
                     std::to_string(c.planar));
        const PixelPlane plane = makePlane(DataStorage::csRGB, DataStorage::ChannelType_u8, c.width, c.height, 2);
        FileFormatTiff format;
        SaveOptionsPtr options = format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                                ISize(c.width, c.height), BaseCapsFlags(bcProfile), {});
        auto* to = dynamic_cast<FileSaveOptionsTiff*>(options.get());
        to->compression = 1;
        to->planar = c.planar;
        to->division = idTiles;
        to->tileWidth = to->tileHeight = 64;
        options->plane = plane;
        QFile file(dir->filePath("tiles.tif"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        options->device = &file;
        RecordingProgress progress;
        // Nothing may count as done before the save starts.
        EXPECT_EQ(progress.done(), 0.0);
        ASSERT_TRUE(format.Save(options, &progress)) << format.ErrorText().toStdString();
        // An exact count, so writing the preview or the tags may not add steps of its own. It also
        // protects the loop below, which indexes both lists up to this number.
        ASSERT_EQ(progress.dones.size(), std::size_t(c.tiles));
        for (int k = 0; k < c.tiles; ++k) {
            // The estimate has to be right from the first step on; one that grew during the save
            // would make the bar jump back.
            EXPECT_EQ(progress.estimates[std::size_t(k)], c.tiles);
            EXPECT_DOUBLE_EQ(progress.dones[std::size_t(k)], double(k + 1) / c.tiles) << "after tile " << k + 1;
        }
        file.close();
        TIFF* tif = TIFFOpen(file.fileName().toLocal8Bit().constData(), "r");
        ASSERT_NE(tif, nullptr);
        // With separate planes the file has one tile for each plane at each place: 100 x 100 in
        // RGB gives 4 x 3 = 12 tiles for 4 steps, so a step stands for a place and not for a
        // stored tile.
        EXPECT_EQ(TIFFNumberOfTiles(tif), std::uint32_t(c.tiles * (c.planar == 2 ? 3 : 1)));
        TIFFClose(tif);
    }
}

// ---------------------------------------------------------------- previews

TEST(TiffThumbnails, SmallestLargeEnoughImageIsDecoded)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath("big.tif");
    const PixelPlane plane = makePlane(DataStorage::csRGB, DataStorage::ChannelType_u8, 600, 400, 5);
    QString error;
    ASSERT_TRUE(saveTiff(plane, path, {"", DataStorage::csRGB, DataStorage::ChannelType_u8, 8, idStrips, 1, 0x4949,
                                       false},
                         &error))
        << error.toStdString();
    FileFormatTiff format;
    QFile file(path);
    // The list starts with the main image and ends with the stored preview. The longer side of the
    // preview is brought to 256, and the other follows: 400 * 256 / 600 = 170.67, rounded to 171.
    const auto sizes = format.GetThumbnailSizes(&file);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes.front(), Detail::SizeT<int>(600, 400));
    EXPECT_EQ(sizes.back(), Detail::SizeT<int>(256, 171));
    QImage small, large;
    // For 128 the stored preview of 256 is large enough, for 400 only the main image is. In both
    // cases the longer side of the result must be exactly the size asked for.
    ASSERT_TRUE(format.LoadThumbnail(&file, small, 128, nullptr)) << format.ErrorText().toStdString();
    EXPECT_EQ(std::max(small.width(), small.height()), 128);
    ASSERT_TRUE(format.LoadThumbnail(&file, large, 400, nullptr)) << format.ErrorText().toStdString();
    EXPECT_EQ(std::max(large.width(), large.height()), 400);
    // a preview with the full load, at most 256 pixels
    PixelPlane full;
    QImage preview;
    ASSERT_TRUE(loadTiff(path, full, &preview, &error)) << error.toStdString();
    EXPECT_LE(std::max(preview.width(), preview.height()), 256);
    EXPECT_GT(preview.width(), 0);
}

// ---------------------------------------------------------------- options

TEST(TiffSaveOptions, BoundsFollowTheImage)
{
    // The expected limits for these RGB images agree with 8,388,608 / (width * bytes per sample),
    // rounded down and at most 320: 279 for 30000 pixels of 8 bits, 69 for floats, and 320 for a
    // width of 1000, where the division gives 8388. At 8388609 pixels not even one row fits, so
    // strips are ruled out and tiles are chosen. Between 4999 and 5000 rows at that width the
    // choice changes from one whole strip to several.
    FileFormatTiff format;
    struct {
        ColorSpace cs;
        ChannelType type;
        int width, height;
        std::uint32_t maxRows;
        ImageDivision division;
    } cases[] = {
        {DataStorage::csRGB, DataStorage::ChannelType_u8, 30000, 10, 279, idWhole},
        {DataStorage::csRGB, DataStorage::ChannelType_u8, 1000, 4999, 320, idWhole},
        {DataStorage::csRGB, DataStorage::ChannelType_u8, 1000, 5000, 320, idStrips},
        {DataStorage::csRGB, DataStorage::ChannelType_float, 30000, 10, 69, idWhole},
        {DataStorage::csRGB, DataStorage::ChannelType_u8, 8388609, 1, 0, idTiles},
    };
    for (const auto& c : cases) {
        SaveOptionsPtr o = format.CreateNativeSaveOptions(c.cs, c.type, ISize(c.width, c.height), {}, {});
        const auto* to = dynamic_cast<const FileSaveOptionsTiff*>(o.get());
        ASSERT_TRUE(to);
        EXPECT_EQ(to->maxRowsPerStrip, c.maxRows) << c.width;
        EXPECT_EQ(to->stripsAllowed, c.maxRows != 0);
        EXPECT_EQ(to->division, c.division) << c.width << "x" << c.height;
    }
}

TEST(TiffSaveOptions, SettingsRoundTripAndRepairs)
{
    // A settings file in the test's own folder, so neither the user's settings nor another test
    // can be read or changed.
    QScopedPointer<QTemporaryDir> dir(workDir());
    QSettings settings(dir->filePath("s.ini"), QSettings::IniFormat);
    FileFormatTiff format;
    struct {
        const char* key;
        QVariant stored;
        std::uint16_t compression, planar, order;
        std::uint32_t quality;
    } cases[] = {
        {"FileOptions/Tiff/Compression", 32946, 8, 1, 0x4949, 100},
        {"FileOptions/Tiff/Compression", 6, 1, 1, 0x4949, 100},
        {"FileOptions/Tiff/Quality", 150, 1, 1, 0x4949, 100},
        {"FileOptions/Tiff/Planar", 3, 1, 1, 0x4949, 100},
        {"FileOptions/Tiff/Format", 0x4D4D, 1, 1, 0x4D4D, 100},
        {"FileOptions/Tiff/Format", 0x1234, 1, 1, 0x4949, 100},
    };
    for (const auto& c : cases) {
        // Cleared each time, so one stored key is tested by itself and the other options show
        // their defaults: no compression, interleaved, "II" and quality 100.
        settings.clear();
        settings.setValue(c.key, c.stored);
        SaveOptionsPtr o = format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                          ISize(100, 100), {}, {});
        auto* to = dynamic_cast<FileSaveOptionsTiff*>(o.get());
        // Values the options cannot use are replaced on loading. 32946 is the older code for
        // Deflate and becomes 8; the others, such as compression 6 or planar 3, fall back to the
        // default.
        to->LoadOptions(&settings);
        EXPECT_EQ(to->compression, c.compression) << c.key;
        EXPECT_EQ(to->planar, c.planar) << c.key;
        EXPECT_EQ(to->format, c.order) << c.key;
        EXPECT_EQ(to->quality, c.quality) << c.key;
    }
    // what one save stores is what the next one starts from; division, tile
    // size and rows per strip start from the image each time
    SaveOptionsPtr first = format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                          ISize(100, 100), BaseCapsFlags(bcAlpha), {});
    // Each value set here differs from what new options start with, so a value found later in
    // `second` must have come through the settings, and a starting value there shows that it was
    // not taken over.
    auto* a = dynamic_cast<FileSaveOptionsTiff*>(first.get());
    a->compression = 5;
    a->planar = 2;
    a->format = 0x4D4D;
    a->quality = 42;
    a->tileWidth = 128;
    a->rowsPerStrip = 99;
    a->division = idTiles;
    a->SetUsedAlpha(false);
    // Saving and loading use two separate option objects; what they share is the settings file
    // alone.
    a->SaveOptions(settings);
    SaveOptionsPtr second = format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                           ISize(100, 100), BaseCapsFlags(bcAlpha), {});
    auto* b = dynamic_cast<FileSaveOptionsTiff*>(second.get());
    b->LoadOptions(&settings);
    EXPECT_EQ(b->compression, 5);
    EXPECT_EQ(b->planar, 2);
    EXPECT_EQ(b->format, 0x4D4D);
    EXPECT_EQ(b->quality, 42u);
    // Transparency is on offer in both objects and was switched off in the first, so the stored
    // choice has to win over what the image offers.
    EXPECT_FALSE(b->usedFeatures & bcAlpha);
    EXPECT_EQ(b->compressionMask, 0x1F); // transparency not written: JPEG allowed
    // 128, 99 and tiles were set in the first object; the values expected here are those a 100 x
    // 100 image starts with.
    EXPECT_EQ(b->tileWidth, 64u);
    EXPECT_EQ(b->rowsPerStrip, 20u);
    EXPECT_EQ(b->division, idWhole);
    EXPECT_FALSE(settings.value("FileOptions/Tiff/UsedLayers").toBool());
}

// Each flag of a save is stored under its own key and read back as itself:
// each one alone on and each one alone off, so that no key holds another
// flag's value (transparency, profile, EXIF and layers; the last is stored
// for the program's other formats' dialogs, the TIFF save starts without it).
TEST(TiffSaveOptions, EachFlagIsStoredUnderItsOwnKey)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    QSettings settings(dir->filePath("flags.ini"), QSettings::IniFormat);
    FileFormatTiff format;
    // All four flags are on offer, so a flag found off in the results was switched off and not
    // simply unavailable.
    const BaseCapsFlags present(bcAlpha | bcProfile | bcExif | bcLayers);
    const struct {
        eBaseCaps flag;
        const char* key;
    } flags[] = {{bcAlpha, "FileOptions/Tiff/UsedAlpha"},
                 {bcProfile, "FileOptions/Tiff/UsedProfile"},
                 {bcExif, "FileOptions/Tiff/UsedExif"},
                 {bcLayers, "FileOptions/Tiff/UsedLayers"}};
    // Eight rounds: each of the four flags once as the only one on and once as the only one off.
    // Two flags sharing a key would need the same value in all rounds, which these patterns do not
    // allow.
    for (const auto& alone : flags)
        for (const bool on : {true, false}) {
            SCOPED_TRACE(std::string(alone.key) + (on ? " alone on" : " alone off"));
            settings.clear();
            SaveOptionsPtr first = format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                                  ISize(100, 100), present, {});
            auto* a = dynamic_cast<FileSaveOptionsTiff*>(first.get());
            ASSERT_TRUE(a);
            for (const auto& f : flags) {
                // With `on` true this holds for the chosen flag alone; with `on` false the
                // comparison turns round, and it holds for the three others.
                const bool want = (f.flag == alone.flag) == on;
                if (f.flag == bcAlpha)
                    a->SetUsedAlpha(want);
                else if (f.flag == bcProfile)
                    a->SetUsedProfile(want);
                else if (f.flag == bcExif)
                    a->SetUsedExif(want);
                else
                    a->SetUsedLayers(want);
            }
            // The keys are first checked directly in the settings and then through a second
            // object. Saving and loading with the same two keys swapped would otherwise cancel out
            // and pass.
            a->SaveOptions(settings);
            for (const auto& f : flags)
                EXPECT_EQ(settings.value(f.key).toBool(), (f.flag == alone.flag) == on) << f.key;
            SaveOptionsPtr second = format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                                   ISize(100, 100), present, {});
            auto* b = dynamic_cast<FileSaveOptionsTiff*>(second.get());
            ASSERT_TRUE(b);
            b->LoadOptions(&settings);
            for (const auto& f : flags)
                if (f.flag != bcLayers) {
                    EXPECT_EQ(bool(b->usedFeatures & f.flag), (f.flag == alone.flag) == on) << f.key;
                }
        }
}

} // namespace
} // namespace FormatTests

namespace FormatTests {
namespace {

TEST(TiffFuzzReplay, CorpusAndMalformedInputsRunCleanly)
{
    QFileInfoList files =
        QDir(QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/tiff/fuzz/corpus")).entryInfoList(QDir::Files);
    // The corpus has to be there: a moved or empty folder would otherwise make the test pass
    // without a single input.
    ASSERT_GE(files.size(), 20);
    // The malformed files of the other tests and the inputs that once crashed are run as well, so
    // a new file with one of these prefixes is covered without a change here.
    files += QDir(QStringLiteral(CORVANTA_TEST_DATA)).entryInfoList({"tiff-bad-*", "crash-tiff-*"}, QDir::Files);
    for (const QFileInfo& f : files) {
        QFile file(f.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.filePath().toStdString();
        const QByteArray data = file.readAll();
        // The same body the fuzzer runs. No result is compared: the test passes when all inputs
        // return, and faults in memory use show in a sanitizer build.
        TiffFuzz::runOnce(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size()));
    }
}

} // namespace
} // namespace FormatTests

// ---------------------------------------------------------------- panel

#include "document/fileformat/formats/panels/SaveOptionsTiff.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>

namespace FormatTests {
namespace {

// A save panel over options of a 1000 x 800 image, without a dialog around it. The constructor
// puts the options into the state that stored settings would leave, and makes the panel last, as
// the panel takes its first state from them and may correct them at once.
struct PanelFixture {
    PanelFixture(ColorSpace cs, ChannelType type, BaseCapsFlags present, std::uint16_t compression = 1,
                 bool usedAlpha = true)
        : format(new FileFormatTiff),
          options(new FileSaveOptionsTiff(format.get(), cs, type, ISize(1000, 800), present, {}, false))
    {
        options->compression = compression;
        options->SetUsedAlpha(usedAlpha);
        const bool alphaWritten = (present & bcAlpha) && usedAlpha;
        // The compression mask is worked out as the tests expect it of the options: 0x1F includes
        // JPEG, 0x0F does not. JPEG needs 8-bit samples and no alpha in the file, so an image with
        // alpha still gets 0x1F when alpha is not used.
        options->compressionMask = (options->bitsPerSample == 8 && !alphaWritten) ? 0x1F : 0x0F;
        panel.reset(new SaveOptionsTiff(options.get()));
    }
    // Finds a widget by its object name and class. The names are those of the panel's form, so
    // renaming a widget there breaks the tests here; a failed search is reported with the name.
    template <class W>
    W* get(const char* name) const
    {
        W* w = panel->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The order of the members matters: the options are made with a pointer to the format and the
    // panel with one to the options. Members are destroyed in reverse, so the panel goes first and
    // the format last.
    std::unique_ptr<FileFormatTiff> format;
    SmartPtr<FileSaveOptionsTiff> options;
    std::unique_ptr<SaveOptionsTiff> panel;
};

TEST(TiffPanel, LabelShowsColourSpaceDepthAndAlpha)
{
    struct {
        ColorSpace cs;
        ChannelType type;
        bool alpha;
        const char* text;
    } cases[] = {
        {DataStorage::csRGB, DataStorage::ChannelType_u8, true, "RGB 8 (Alpha)"},
        {DataStorage::csGray, DataStorage::ChannelType_u16, false, "Gray 16"},
        {DataStorage::csCMYK, DataStorage::ChannelType_float, false, "CMYK 32"},
        {DataStorage::csLab, DataStorage::ChannelType_u8, true, "CIE Lab 8 (Alpha)"},
        {DataStorage::csIndexed, DataStorage::ChannelType_u8, false, "RGB 8"},
    };
    for (const auto& c : cases) {
        // The label's "(Alpha)" depends on the transparency on offer, which is passed in here, and
        // not on any plane. An indexed image is shown as RGB.
        PanelFixture f(c.cs, c.type, c.alpha ? BaseCapsFlags(bcAlpha) : BaseCapsFlags());
        EXPECT_EQ(f.get<QLabel>("LabelCS")->text().toStdString(), c.text);
        // isHidden() tells whether the box was hidden on purpose. isVisible() would not do, as it
        // is false for all widgets of a panel that is never shown.
        EXPECT_TRUE(f.get<QGroupBox>("groupBox_7")->isHidden()); // division is the options' own choice
        EXPECT_TRUE(f.get<QCheckBox>("chLayers")->isHidden());
    }
}

TEST(TiffPanel, StoredJpegOnSixteenBitsFallsBackToNone)
{
    // Settings stored from an 8-bit save can name JPEG when the next image has 16 bits. The panel
    // has to correct the options as well as its buttons, or the save would still try JPEG.
    PanelFixture f(DataStorage::csRGB, DataStorage::ChannelType_u16, {}, 7);
    EXPECT_FALSE(f.get<QRadioButton>("radioButtonJPEG")->isEnabled());
    EXPECT_TRUE(f.get<QRadioButton>("radioButtonNone")->isChecked());
    EXPECT_EQ(f.options->compression, 1);
}

TEST(TiffPanel, StoredJpegOnEightBitsKeepsInterleavedStripsOfSixteen)
{
    // The constructor alone has to bring about this state: nothing is clicked, so the stored
    // compression must have the same effects as choosing JPEG by hand.
    PanelFixture f(DataStorage::csRGB, DataStorage::ChannelType_u8, {}, 7);
    EXPECT_TRUE(f.get<QRadioButton>("radioButtonJPEG")->isChecked());
    EXPECT_TRUE(f.get<QGroupBox>("groupBox_5")->isEnabled());
    EXPECT_TRUE(f.get<QRadioButton>("radioButtonContig")->isChecked());
    EXPECT_FALSE(f.get<QRadioButton>("radioButtonPlanar")->isEnabled());
    EXPECT_EQ(f.options->planar, 1);
    EXPECT_EQ(f.options->rowsPerStrip, 16u);
    EXPECT_EQ(f.options->minRowsPerStrip, 16u);
}

TEST(TiffPanel, JpegOnAnImageTooWideForSixteenRowsLeavesTheRowsToTheSpinBox)
{
    // 600,000 pixels wide, 8-bit RGB: a strip holds at most 13 rows.
    std::unique_ptr<FileFormatTiff> format(new FileFormatTiff);
    SmartPtr<FileSaveOptionsTiff> options(new FileSaveOptionsTiff(
        format.get(), DataStorage::csRGB, DataStorage::ChannelType_u8, ISize(600000, 2), {}, {}, false));
    // 8,388,608 / 600000 = 13.98, so 13 rows: fewer than the 16 that JPEG asks for, which is the
    // conflict this test is about. The panel is built by hand because the fixture's image is 1000
    // pixels wide.
    ASSERT_EQ(options->maxRowsPerStrip, 13u);
    options->compression = 1;
    options->compressionMask = 0x1F;
    SaveOptionsTiff panel(options.get());
    auto* spin = panel.findChild<QSpinBox*>(QStringLiteral("spinBoxRPS"));
    auto* stripped = panel.findChild<QRadioButton*>(QStringLiteral("radioButtonS"));
    auto* jpeg = panel.findChild<QRadioButton*>(QStringLiteral("radioButtonJPEG"));
    ASSERT_TRUE(spin && stripped && jpeg);
    // Sets a value other than the default first, so the change made by choosing JPEG can be seen.
    spin->setValue(5);
    EXPECT_EQ(options->rowsPerStrip, 5u);
    jpeg->click();
    EXPECT_EQ(options->compression, 7);
    EXPECT_FALSE(stripped->isEnabled());
    // The spin box shows JPEG's 16 rows, while the options keep to the limit of the image and hold
    // 13. The two differ on purpose in this test, and the button for strips is disabled.
    EXPECT_EQ(spin->value(), 16);
    EXPECT_EQ(options->minRowsPerStrip, 16u);
    EXPECT_EQ(options->rowsPerStrip, 13u);
    // back to LZW: the spin box takes single rows again
    panel.findChild<QRadioButton*>(QStringLiteral("radioButtonLZW"))->click();
    EXPECT_EQ(options->compression, 5);
    EXPECT_EQ(options->minRowsPerStrip, 1u);
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_TRUE(stripped->isEnabled());
}

TEST(TiffPanel, WritingTransparencyRulesJpegOut)
{
    // Transparency is on offer but not used, so JPEG is allowed at the start and is the stored
    // choice.
    PanelFixture f(DataStorage::csRGB, DataStorage::ChannelType_u8, BaseCapsFlags(bcAlpha), 7, false);
    ASSERT_TRUE(f.get<QRadioButton>("radioButtonJPEG")->isChecked());
    // Created after the panel, so signals sent while the panel was being built are not counted.
    QSignalSpy attention(f.panel.get(), &SaveOptionsTiff::Attention);
    // Switching transparency on takes JPEG away while it is selected, so the panel has to choose
    // something else: Deflate here, where a stored JPEG that was never possible becomes no
    // compression.
    f.get<QCheckBox>("chAlpha")->click();
    EXPECT_TRUE(f.options->usedFeatures & bcAlpha);
    EXPECT_TRUE(f.get<QRadioButton>("radioButtonDeflate")->isChecked());
    EXPECT_EQ(f.options->compression, 8);
    EXPECT_FALSE(f.get<QRadioButton>("radioButtonJPEG")->isEnabled());
    EXPECT_FALSE(f.get<QGroupBox>("groupBox_5")->isEnabled());
    EXPECT_TRUE(f.get<QRadioButton>("radioButtonPlanar")->isEnabled());
    EXPECT_EQ(f.options->minRowsPerStrip, 1u);
    // One click gives one signal, although it changes both the feature and the compression. Its
    // argument is the set of features that would be lost; with alpha written, the bit for it is
    // clear.
    ASSERT_EQ(attention.size(), 1);
    EXPECT_FALSE(attention.at(0).at(0).toInt() & lfAlpha);
    // and off again: JPEG is offered again, the loss is announced
    f.get<QCheckBox>("chAlpha")->click();
    EXPECT_TRUE(f.get<QRadioButton>("radioButtonJPEG")->isEnabled());
    ASSERT_EQ(attention.size(), 2);
    EXPECT_TRUE(attention.at(1).at(0).toInt() & lfAlpha);
    // A feature that will be lost is marked by an icon on its box.
    EXPECT_FALSE(f.get<QCheckBox>("chAlpha")->icon().isNull());
}

TEST(TiffPanel, SixteenBitTransparencyOffWarnsAndKeepsJpegAway)
{
    // Transparency is used from the start, since the fixture switches it on unless told otherwise.
    PanelFixture f(DataStorage::csRGB, DataStorage::ChannelType_u16, BaseCapsFlags(bcAlpha));
    QSignalSpy attention(f.panel.get(), &SaveOptionsTiff::Attention);
    QCheckBox* alpha = f.get<QCheckBox>("chAlpha");
    EXPECT_TRUE(alpha->isEnabled());
    EXPECT_TRUE(alpha->isChecked());
    alpha->click();
    EXPECT_FALSE(alpha->icon().isNull());
    // The loss is kept in the options as well as sent with the signal, so it can still be asked
    // for later.
    EXPECT_TRUE(f.options->lostFeatures & lfAlpha);
    ASSERT_EQ(attention.size(), 1);
    EXPECT_TRUE(attention.at(0).at(0).toInt() & lfAlpha);
    // Without alpha JPEG would be possible in an 8-bit image; here the sample depth still rules it
    // out, so switching transparency off must not bring it back.
    EXPECT_FALSE(f.get<QRadioButton>("radioButtonJPEG")->isEnabled());
}

TEST(TiffPanel, FeatureBoxesAnnounceEveryChange)
{
    PanelFixture f(DataStorage::csRGB, DataStorage::ChannelType_u8, BaseCapsFlags(bcProfile | bcExif));
    EXPECT_FALSE(f.get<QCheckBox>("chAlpha")->isEnabled()); // the data has no transparency
    EXPECT_FALSE(f.get<QCheckBox>("chAlpha")->isChecked());
    // No warning icon: transparency the image never had cannot be lost.
    EXPECT_TRUE(f.get<QCheckBox>("chAlpha")->icon().isNull());
    QSignalSpy attention(f.panel.get(), &SaveOptionsTiff::Attention);
    // Each box is clicked off and on again, the profile before EXIF. The order fixes the meaning
    // of the four recorded signals below: 0 and 1 belong to the profile, 2 and 3 to EXIF.
    for (const char* name : {"chProfile", "chExif"}) {
        QCheckBox* box = f.get<QCheckBox>(name);
        box->click();
        EXPECT_FALSE(box->icon().isNull()) << name;
        box->click();
        EXPECT_TRUE(box->icon().isNull()) << name;
    }
    ASSERT_EQ(attention.size(), 4);
    EXPECT_TRUE(attention.at(0).at(0).toInt() & lfProfile);
    EXPECT_FALSE(attention.at(1).at(0).toInt() & lfProfile);
    EXPECT_TRUE(attention.at(2).at(0).toInt() & lfExif);
    EXPECT_FALSE(attention.at(3).at(0).toInt() & lfExif);
    // After two clicks each, both features are in use again as at the start.
    EXPECT_TRUE(f.options->usedFeatures & bcProfile);
    EXPECT_TRUE(f.options->usedFeatures & bcExif);
}

TEST(TiffPanel, ControlsWriteTheOptions)
{
    PanelFixture f(DataStorage::csRGB, DataStorage::ChannelType_u8, {});
    // The slider and the spin box show the same number and have to follow each other in both
    // directions, so each of them is moved once.
    f.get<QSlider>("SliderQ")->setValue(40);
    EXPECT_EQ(f.get<QSpinBox>("spinBoxQ")->value(), 40);
    EXPECT_EQ(f.options->quality, 40u);
    f.get<QSpinBox>("spinBoxQ")->setValue(70);
    EXPECT_EQ(f.get<QSlider>("SliderQ")->value(), 70);
    // setChecked() sends toggled() but not clicked(), so the panel has to react to the change of
    // state and not just to a click of the mouse.
    f.get<QRadioButton>("radioButtonMM")->setChecked(true);
    EXPECT_EQ(f.options->format, 0x4D4D);
    f.get<QRadioButton>("radioButtonII")->setChecked(true);
    EXPECT_EQ(f.options->format, 0x4949);
    f.get<QRadioButton>("radioButtonPlanar")->setChecked(true);
    EXPECT_EQ(f.options->planar, 2);
    // No compression comes last because it is selected at the start: setting a button that is
    // already checked changes nothing and would test nothing. It also ends JPEG's hold on the rows
    // per strip before they are set below.
    const struct {
        const char* button;
        std::uint16_t compression;
    } compressions[] = {{"radioButtonLZW", 5}, {"radioButtonPB", 32773}, {"radioButtonDeflate", 8},
                        {"radioButtonJPEG", 7}, {"radioButtonNone", 1}};
    for (const auto& c : compressions) {
        f.get<QRadioButton>(c.button)->setChecked(true);
        EXPECT_EQ(f.options->compression, c.compression) << c.button;
    }
    f.get<QSpinBox>("spinBoxRPS")->setValue(150);
    // The smaller of the typed value and the limit of the image; at a width of 1000 the limit is
    // 320, so 150 is kept.
    EXPECT_EQ(f.options->rowsPerStrip, std::min(150u, f.options->maxRowsPerStrip));
    f.get<QSpinBox>("spinBoxWd")->setValue(128);
    EXPECT_EQ(f.options->tileWidth, 128u);
    f.get<QSpinBox>("spinBoxHg")->setValue(2000); // the spin box stops at 640
    EXPECT_EQ(f.options->tileHeight, 640u);
}

} // namespace
} // namespace FormatTests

namespace FormatTests {
namespace {

TEST(TiffPanel, RendersIntoTheBuildFolder)
{
    // The picture (build folder, tiff-panel.png) is for looking at.
    PanelFixture f(DataStorage::csRGB, DataStorage::ChannelType_u8, BaseCapsFlags(bcAlpha | bcProfile | bcExif));
    // The panel was never shown and so has no size from a layout yet; its size hint is the one it
    // would get in a dialog.
    f.panel->resize(f.panel->sizeHint());
    // grab() draws the widget into a pixmap without a window on the screen.
    const QImage image = f.panel->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 200);
    EXPECT_TRUE(image.save(QStringLiteral(CORVANTA_FORMATS_WORK "/tiff-panel.png")));
}

} // namespace
} // namespace FormatTests
