// Files read and written through the format manager keep what they hold, and
// damaged or non-conforming data is refused rather than loaded as something
// else: colour profiles kept byte for byte over generations of open and
// save, the PNG standard's chunk rules and zlib checksum (against pngcheck),
// TIFF sample formats that cannot be read.

#include "cmm/cProfile.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/PixelPlane.h"
#include "document/MetaData.h"
#include "document/fileformat/FileFormatManager.h"
#include "PngChunks.h"
#include "Tools.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>

#include <tiffio.h>
#include <zlib.h>

#include <memory>

using namespace FormatTests;
using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::PixelPlane;

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray profileBytes(const CMM::cProfile& p)
{
    QBuffer b;
    return p.Save(b) ? b.data() : QByteArray();
}

// The built-in press profile (CMYK, 8-bit LUT tables from Lab) under a name
// of its own, written by our writer from its tags: a profile the program
// has no built-in copy of.
QByteArray pressProfileOfItsOwn()
{
    const QByteArray press = readFile(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/resources/cmyk.icc"));
    CMM::cProfile p;
    if (!p.Load(reinterpret_cast<const unsigned char*>(press.constData()), (unsigned long)press.size()))
        return QByteArray();
    p.SetTag(CMM::icSigProfileDescriptionTag, QStringLiteral("Press of its own"));
    return profileBytes(p);
}

PixelPlane cmykPlane(const QByteArray& icc)
{
    CMM::cProfile::ptr_t profile(new CMM::cProfile);
    EXPECT_TRUE(profile->Load(reinterpret_cast<const unsigned char*>(icc.constData()), (unsigned long)icc.size()));
    PixelPlane plane(ChannelSet::standardChannels(DataStorage::csCMYK, false), DataStorage::ChannelType_u8,
                     ISize(8, 6), profile);
    const std::uint8_t v[4] = {10, 120, 200, 30};
    const Channel ch[4] = {DataStorage::chCyan, DataStorage::chMagenta, DataStorage::chYellow, DataStorage::chBlack};
    for (int i = 0; i < 4; ++i)
        if (DataStorage::DataChannel* c = plane.channelWriteOnly(ch[i]))
            c->fillRect(IRect(0, 0, 8, 6), &v[i]);
    return plane;
}

} // namespace

// A profile with 8-bit LUT tables comes back byte for byte from PSD, PSB
// and TIFF files, five generations of open and save over.
TEST(ProfileRoundTrip, OpenAndSaveKeepsTheProfileByteForByte)
{
    const QByteArray icc = pressProfileOfItsOwn();
    ASSERT_FALSE(icc.isEmpty());
    std::unique_ptr<QTemporaryDir> dir(workDir());
    FileFormatManager manager(false, true, false, true, true);
    manager.SetSilentMode(true);
    for (const char* ext : {"psd", "psb", "tif"}) {
        SCOPED_TRACE(ext);
        PixelPlane plane = cmykPlane(icc);
        shared_ptr<MetaData> metadata(new MetaData);
        for (int generation = 1; generation <= 5; ++generation) {
            SCOPED_TRACE(generation);
            const QString path = dir->filePath(QStringLiteral("g%1.%2").arg(generation).arg(QLatin1String(ext)));
            SaveOptionsPtr options = manager.GetNativeSaveOptions(path, plane, metadata);
            ASSERT_TRUE(options);
            options->SetUsedProfile(true);
            ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
            PixelPlane back;
            shared_ptr<MetaData> backMeta;
            ASSERT_TRUE(manager.LoadPlane(path, back, backMeta, nullptr, nullptr))
                << manager.LastErrorText().toStdString();
            ASSERT_TRUE(back.profile());
            EXPECT_EQ(back.profile()->TakeProductName(), QStringLiteral("Press of its own"));
            EXPECT_EQ(profileBytes(*back.profile()), icc);
            plane = back;
            metadata = backMeta ? backMeta : shared_ptr<MetaData>(new MetaData);
        }
    }
}

namespace {

const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);

// The rows of an 8 x 8 grey image (filter byte 0), with `extra` bytes
// beyond them, as a zlib stream at `level` (0: a stored block, where a
// changed byte is a changed pixel that only the Adler-32 checksum tells).
QByteArray imageStream(int level, int extra = 0)
{
    QByteArray raw;
    for (int y = 0; y < 8; ++y) {
        raw.append('\0');
        for (int x = 0; x < 8; ++x)
            raw.append(char((x * 30 + y * 7) & 255));
    }
    raw.append(QByteArray(extra, '\7'));
    QByteArray out(int(compressBound(uLong(raw.size()))), '\0');
    uLongf n = uLongf(out.size());
    compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(raw.constData()),
              uLong(raw.size()), level);
    out.resize(int(n));
    return out;
}

QByteArray lastByteFlipped(QByteArray b)
{
    b[b.size() - 1] = char(b[b.size() - 1] ^ 1);
    return b;
}

struct PngCase {
    const char* name;
    QByteArray bytes;
    const char* error;  // null: loads
    int pngcheck;       // pngcheck's exit code: 0 no errors, 1 warnings, 2 errors
};

} // namespace

// The PNG standard's rules, through the format manager, with pngcheck as
// the outside reference: a zlib stream that fails its checksum, IHDR not
// first or twice, an unknown critical chunk and chunk types that are not
// four letters are errors (an unknown critical chunk of a private name is
// only a warning to pngcheck; the standard makes it an error). Data beyond
// the rows is read up to the checksum.
TEST(PngChunkRules, RefusedAsPngcheckDoes)
{
    ASSERT_TRUE(toolsPresent({kPngcheck}));
    const QByteArray z = imageStream(0);
    QByteArray flipped = z;
    flipped[20] = char(flipped[20] ^ 0x10);
    // More data than the rows take: the rows end before the stream does.
    const QByteArray longer = imageStream(9, 50);
    const QByteArray head = kSignature + ihdr(8, 8, 8, 0);
    const QByteArray iend = chunk("IEND", {});
    const PngCase cases[] = {
        {"good", head + chunk("IDAT", z) + iend, nullptr, 0},
        {"pixelChanged", head + chunk("IDAT", flipped) + iend, "incorrect data check", 2},
        {"checksumChanged", head + chunk("IDAT", lastByteFlipped(z)) + iend, "incorrect data check", 2},
        {"dataBeyondTheRows", head + chunk("IDAT", longer) + iend, nullptr, 0},
        {"checksumChangedBeyondTheRows", head + chunk("IDAT", lastByteFlipped(longer)) + iend, "incorrect data check",
         2},
        // pngcheck does not follow the stream into a later chunk here.
        {"checksumInALaterChunk", head + chunk("IDAT", longer.left(longer.size() - 2))
             + chunk("IDAT", lastByteFlipped(longer).right(2)) + iend,
         "incorrect data check", 0},
        // Nothing is left to check.
        {"checksumMissing", head + chunk("IDAT", z.left(z.size() - 4)) + iend, nullptr, 0},
        {"dataSplitAcrossChunks", head + chunk("IDAT", z.left(30)) + chunk("IDAT", z.mid(30)) + iend, nullptr, 0},
        {"textFirst", kSignature + chunk("tEXt", QByteArray("a\0b", 3)) + ihdr(8, 8, 8, 0) + chunk("IDAT", z) + iend,
         "The 'IHDR' chunk must come first!", 2},
        {"secondHeader", head + ihdr(8, 8, 8, 0) + chunk("IDAT", z) + iend, "Duplicate 'IHDR' chunk!", 2},
        {"unknownCritical", head + chunk("ABCD", "x") + chunk("IDAT", z) + iend, "Unknown critical chunk 'ABCD'!", 2},
        // The standard's rule; pngcheck warns of it.
        {"unknownCriticalPrivate", head + chunk("AbCD", "x") + chunk("IDAT", z) + iend,
         "Unknown critical chunk 'AbCD'!", 1},
        {"digitInType", head + chunk("ab1d", "x") + chunk("IDAT", z) + iend, "Invalid chunk type!", 2},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    FileFormatManager manager(false, false, false, true, false);
    manager.SetSilentMode(true);
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir->filePath(QLatin1String(c.name) + QStringLiteral(".png"));
        ASSERT_TRUE(writeFile(path, c.bytes));
        PixelPlane plane;
        shared_ptr<MetaData> metadata;
        const bool loaded = manager.LoadPlane(path, plane, metadata, nullptr, nullptr);
        EXPECT_EQ(loaded, c.error == nullptr);
        if (c.error) {
            EXPECT_EQ(manager.LastErrorText().toStdString(), c.error);
        } else if (loaded) {
            EXPECT_EQ(plane.width(), 8);
        }

        QProcess check;
        check.start(QString::fromLatin1(kPngcheck), {QStringLiteral("-q"), path});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), c.pngcheck) << check.readAllStandardOutput().toStdString();
    }
}

namespace {

// A one-strip TIFF of 4 x 2 grey samples with the given sample format and
// width, written with libtiff.
bool writeTiff(const QString& path, int sampleFormat, int bits)
{
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 4);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, sampleFormat);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 2);
    std::vector<unsigned char> data(size_t(8 * bits / 8), 0x3C);
    const bool ok = TIFFWriteEncodedStrip(t, 0, data.data(), tmsize_t(data.size())) == tmsize_t(data.size());
    TIFFClose(t);
    return ok;
}

} // namespace

// Floating-point samples exist in 16, 24, 32 and 64 bits: 8-bit "float"
// samples are refused, never read as integers.
TEST(TiffSampleFormat, FloatOfEightBitsIsRefused)
{
    std::unique_ptr<QTemporaryDir> dir(workDir());
    FileFormatManager manager(false, false, false, true, false);
    manager.SetSilentMode(true);
    const struct {
        const char* name;
        int format, bits;
        bool loads;
    } cases[] = {
        {"float8", SAMPLEFORMAT_IEEEFP, 8, false},
        {"uint8", SAMPLEFORMAT_UINT, 8, true},
        {"float32", SAMPLEFORMAT_IEEEFP, 32, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir->filePath(QLatin1String(c.name) + QStringLiteral(".tif"));
        ASSERT_TRUE(writeTiff(path, c.format, c.bits));
        PixelPlane plane;
        shared_ptr<MetaData> metadata;
        EXPECT_EQ(manager.LoadPlane(path, plane, metadata, nullptr, nullptr), c.loads)
            << manager.LastErrorText().toStdString();
        if (!c.loads) {
            EXPECT_EQ(manager.LastErrorText(), QStringLiteral("Unsupported sample type!"));
        }
    }
}
