// What a small hostile PNG may cost: ICC profiles that inflate far beyond
// what they declare (or declare far too much), and floods of text chunks.
// The files are made here; each loads quickly.

#include "document/fileformat/formats/png/FileFormatPNG.h"
#include "document/fileformat/ReaderLimits.h"
#include "colorstorage/ProfileRegistry.h"
#include "cmm/cProfile.h"
#include "PngChunks.h"
#include "Tools.h"

#include <QFile>

#include <zlib.h>

#include <cstring>
#include <functional>

using namespace FormatTests;

namespace {

const QByteArray kSig("\x89PNG\r\n\x1a\n", 8);

// One deflate step of `input` with `flush`, appended to `out`.
void deflateStep(z_stream& z, const QByteArray& input, int flush, QByteArray& out)
{
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    z.avail_in = uInt(input.size());
    char buffer[65536];
    do {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        deflate(&z, flush);
        out.append(buffer, int(sizeof buffer - z.avail_out));
    } while (z.avail_out == 0 || z.avail_in > 0);
}

// A zlib stream of `prefix` followed by `zeroMiB` MiB of zero bytes, made
// without compressing them all: the flushed block of one MiB of zeros that
// follows zeros is repeated. Its checksum covers only what was compressed,
// which a reader that stops at the profile's size never reaches.
QByteArray zeroStream(const QByteArray& prefix, int zeroMiB)
{
    z_stream z;
    std::memset(&z, 0, sizeof z);
    EXPECT_EQ(deflateInit(&z, 9), Z_OK);
    const QByteArray mib(1 << 20, '\0');
    QByteArray out;
    deflateStep(z, prefix + mib, Z_SYNC_FLUSH, out);
    QByteArray repeat;
    deflateStep(z, mib, Z_SYNC_FLUSH, repeat);
    for (int i = 1; i < zeroMiB; ++i)
        out += repeat;
    deflateStep(z, QByteArray(), Z_FINISH, out);
    deflateEnd(&z);
    return out;
}

QByteArray deflated(const QByteArray& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(int(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
             uLong(raw.size()));
    out.truncate(int(size));
    return out;
}

// A 1 x 1 RGB file with `middle` between the header and the image data.
QByteArray rgbFile(const QByteArray& middle)
{
    return kSig + ihdr(1, 1, 8, 2) + middle + chunk("IDAT", deflated(QByteArray("\0\x10\x20\x30", 4))) +
           chunk("IEND", {});
}

QByteArray iccp(const QByteArray& stream) { return chunk("iCCP", QByteArray("icc\0\0", 5) + stream); }

// An RGB profile other than sRGB (a file's sRGB profile gives way to the
// default one), kept with the colour engine's tests.
QByteArray rgbProfileBytes()
{
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/compatibleWithAdobeRGB1998.icc"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_GT(bytes.size(), 128);
    return bytes;
}

struct PngLoaded {
    bool ok = false;
    QString error;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
};

PngLoaded loadBoundsPng(const QByteArray& bytes)
{
    PngLoaded r;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    FileFormatPNG format;
    r.ok = format.LoadPlane(&buffer, r.plane, r.profile, r.metadata, nullptr, nullptr);
    r.error = format.ErrorText();
    return r;
}

struct ProfileCase {
    const char* name;
    std::function<QByteArray()> stream;
    bool embedded; // the file's own profile is used (else the default)
};

class PngProfileBounds : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(PngProfileBounds, InflatesNoMoreThanTheDeclaredProfile)
{
    const ProfileCase& c = GetParam();
    const QByteArray bytes = rgbFile(iccp(c.stream()));
    ASSERT_LT(bytes.size(), 1 << 20) << "a small file";
    const PngLoaded r = loadBoundsPng(bytes);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_TRUE(bool(r.profile));
    const ProfilePtr standard = DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csRGB);
    // the default is the registry's shared object; an embedded profile is
    // one of its own
    EXPECT_EQ(r.profile.get() != standard.get(), c.embedded);
    if (c.embedded) {
        const QString* description = r.profile->Tag<QString>(CMM::icSigProfileDescriptionTag);
        ASSERT_TRUE(description);
        EXPECT_TRUE(description->contains(QLatin1String("Adobe RGB"))) << description->toStdString();
    }
}

QByteArray withDeclaredSize(QByteArray profile, quint32 size)
{
    profile[0] = char(size >> 24);
    profile[1] = char(size >> 16);
    profile[2] = char(size >> 8);
    profile[3] = char(size);
    return profile;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, PngProfileBounds,
    ::testing::Values(
        ProfileCase{"real_profile", [] { return deflated(rgbProfileBytes()); }, true},
        // the profile, then 64 MiB more in the same stream: read to its size
        ProfileCase{"real_profile_then_64_mib", [] { return zeroStream(rgbProfileBytes(), 64); }, true},
        // 256 MiB of zeros: a profile size of 0 in the header ends it
        ProfileCase{"zero_bomb_256_mib", [] { return zeroStream(QByteArray(), 256); }, false},
        // a header that declares 2 GiB, then zeros
        ProfileCase{"declares_2_gib", [] { return zeroStream(withDeclaredSize(rgbProfileBytes(), 0x7fffffffu).left(128), 64); },
                    false},
        // just beyond the profile cap
        ProfileCase{"declares_beyond_cap",
                    [] {
                        const quint32 cap = quint32(ReaderLimits::current().maxProfileBytes);
                        return zeroStream(withDeclaredSize(rgbProfileBytes(), cap + 1).left(128), 17);
                    },
                    false},
        // the stream ends before the declared size
        ProfileCase{"cut_short", [] { const QByteArray p = rgbProfileBytes(); return deflated(p.left(p.size() - 100)); }, false},
        ProfileCase{"header_cut_short", [] { return deflated(rgbProfileBytes().left(100)); }, false},
        ProfileCase{"not_zlib", [] { return QByteArray(300, 'x'); }, false}),
    [](const ::testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.name); });

TEST(PngTextBounds, AFloodKeepsTheFirstChunksInOrder)
{
    const unsigned limit = ReaderLimits::current().maxTextEntries;
    const struct {
        int count;
        int kept;
    } cases[] = {{0, 0}, {3, 3}, {int(limit), int(limit)}, {int(limit) + 1, int(limit)}, {6000, int(limit)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        QByteArray texts;
        for (int i = 0; i < c.count; ++i)
            texts += chunk("tEXt", "Comment" + QByteArray(1, '\0') + QByteArray::number(i));
        const QByteArray bytes = rgbFile(texts);
        const PngLoaded r = loadBoundsPng(bytes);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.plane.width(), 1);
        const auto section = r.metadata->GetSection("/TMP/TEXT");
        if (c.kept == 0) {
            EXPECT_FALSE(section && !section->Entries().empty());
            continue;
        }
        ASSERT_TRUE(bool(section));
        EXPECT_EQ(int(section->Entries().size()), c.kept);
        EXPECT_EQ(section->GetValue("0").toString(), QStringLiteral("Comment=0"));
        EXPECT_EQ(section->GetValue(QByteArray::number(c.kept - 1).constData()).toString(),
                  QStringLiteral("Comment=%1").arg(c.kept - 1));
    }
}

} // namespace

namespace {

// A file whose remaining bytes could not inflate to its declared image data
// is refused before anything is decoded, with the error that running out of
// data gives; data that deflate packs as tightly as it can still loads.
TEST(PngDataBounds, DeclaredSizeBeyondWhatTheDataCanHold)
{
    const QByteArray tiny = deflated(QByteArray(10, '\0'));
    const struct {
        const char* name;
        QByteArray bytes;
        bool loads;
    } cases[] = {
        {"interlaced_256_mib_from_a_few_bytes",
         kSig + ihdr(8192, 8192, 8, 6, 1) + chunk("IDAT", tiny) + chunk("IEND", {}),
         false},
        {"rows_268_mp_from_a_few_bytes", kSig + ihdr(16384, 16384, 8, 0) + chunk("IDAT", tiny) + chunk("IEND", {}),
         false},
        // 4000 rows of 4001 zero bytes at zlib's best ratio
        {"zeros_at_the_best_ratio",
         kSig + ihdr(4000, 4000, 8, 0) + chunk("IDAT", deflated(QByteArray(4000 * 4001, '\0'))) + chunk("IEND", {}),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PngLoaded r = loadBoundsPng(c.bytes);
        EXPECT_EQ(r.ok, c.loads) << r.error.toStdString();
        if (!c.loads) {
            EXPECT_EQ(r.error.toStdString(), "Corrupt PNG file: image data too short");
        } else {
            EXPECT_EQ(r.plane.width(), 4000);
        }
    }
}

} // namespace
