// A PSD file GIMP wrote, on disk, with one field edited: image resources
// whose lengths do not add up and a merged image of a compression code the
// format does not have are read as before (the rest of the file is sound)
// and said: by the flat load as its damage, by the layered load (which
// reads the resources, not the merged image) as a warning; psd-tools
// refuses the same bytes.

#include "document/DocumentData.h"
#include "document/MetaData.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/PictureProblem.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "Tools.h"

#include <QFile>

#include <functional>
#include <memory>

using namespace FormatTests;

namespace {

const QString kPsdDamageGimpRgb = QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/tests/data/gimp/gimp-rgb8.psd");

quint32 psdDamageGetBe32(const QByteArray& b, int at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}
void psdDamagePutBe32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}

// Where the fields of gimp-rgb8.psd lie: the image resources section at 30
// (blocks 1005, 1024 and the profile 1039), the merged image's compression
// word after the layer and mask information.
int psdDamageResourceSizeField(const QByteArray& b, int which)
{
    int q = 34 + int(psdDamageGetBe32(b, 26));
    for (int i = 0;; ++i) {
        const int nameLength = static_cast<unsigned char>(b[q + 6]);
        const int sizeAt = q + 6 + ((nameLength + 2) & ~1);
        if (i == which)
            return sizeAt;
        const quint32 size = psdDamageGetBe32(b, sizeAt);
        q = sizeAt + 4 + int(size + (size & 1));
    }
}
int psdDamageMergedCompression(const QByteArray& b)
{
    const int resources = 30 + int(psdDamageGetBe32(b, 26));
    const int layers = resources + 4 + int(psdDamageGetBe32(b, resources));
    return layers + 4 + int(psdDamageGetBe32(b, layers));
}

struct PsdDamageSaid {
    bool loaded = false, flat = false;
    QStringList warnings;
    QString damage;
};

// The layered load (the editor's) and the flat load of the file at `path`,
// as mutdiff-read and the editor make them.
PsdDamageSaid psdDamageLoad(const QString& path)
{
    RegisterImageFormats();
    FileFormatManager manager(true, true, true, true, true);
    manager.SetSilentMode(true);
    PsdDamageSaid r;
    snapshots_t snapshots;
    r.loaded = manager.LoadData(path, snapshots, nullptr);
    r.warnings = manager.LastWarnings();
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    r.flat = manager.LoadPlane(path, plane, metadata, nullptr, nullptr);
    if (r.flat)
        r.damage = DamagedPictureText(path, metadata);
    return r;
}

// psd-tools' verdict: true when it opens the file and decodes its merged
// image and every layer.
bool psdDamagePsdToolsReads(const QString& path)
{
    const char* script = "import sys\n"
                         "from psd_tools import PSDImage\n"
                         "psd = PSDImage.open(sys.argv[1])\n"
                         "psd.topil()\n"
                         "[l.topil() for l in psd.descendants()]\n";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "cannot run python3 with psd-tools (python3-psd-tools)";
        return false;
    }
    return p.exitCode() == 0;
}

struct PsdDamageRow {
    const char* name;
    std::function<void(QByteArray&)> edit;
    const char* said; // the phrase the flat load says; empty: nothing
    bool layered;     // the layered load (which does not read the merged image) says it too
    bool psdTools;    // psd-tools reads the bytes
};

class PsdDataDamage : public ::testing::TestWithParam<PsdDamageRow>
{
};

TEST_P(PsdDataDamage, IsReadAndSaid)
{
    const PsdDamageRow& r = GetParam();
    QFile sound(kPsdDamageGimpRgb);
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    QByteArray bytes = sound.readAll();
    r.edit(bytes);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath("edited.psd");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();

    const PsdDamageSaid got = psdDamageLoad(path);
    ASSERT_TRUE(got.loaded) << r.name;
    ASSERT_TRUE(got.flat) << r.name;
    const QString said = QString::fromLatin1(r.said);
    if (said.isEmpty()) {
        EXPECT_TRUE(got.warnings.isEmpty()) << r.name << ": " << got.warnings.join('|').toStdString();
        EXPECT_TRUE(got.damage.isEmpty()) << r.name << ": " << got.damage.toStdString();
    } else {
        EXPECT_EQ(got.warnings.join('|').contains(said), r.layered) << r.name << ": " << got.warnings.join('|').toStdString();
        EXPECT_TRUE(got.damage.contains(said)) << r.name << ": " << got.damage.toStdString();
    }
    EXPECT_EQ(psdDamagePsdToolsReads(path), r.psdTools) << r.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, PsdDataDamage,
    ::testing::Values(
        PsdDamageRow { "sound", [](QByteArray&) {}, "", false, true },
        // The resolution block's length one more (the next block is read two
        // bytes late) and one less (its last byte is read as the pad).
        PsdDamageRow { "resourceLengthPlusOne",
                    [](QByteArray& b) { psdDamagePutBe32(b, psdDamageResourceSizeField(b, 0), psdDamageGetBe32(b, psdDamageResourceSizeField(b, 0)) + 1); },
                    "its image resources stop at byte", true, false },
        PsdDamageRow { "resourceLengthPlusTwo",
                    [](QByteArray& b) { psdDamagePutBe32(b, psdDamageResourceSizeField(b, 0), psdDamageGetBe32(b, psdDamageResourceSizeField(b, 0)) + 2); },
                    "its image resources stop at byte", true, false },
        // The last block (the profile) running past its section.
        PsdDamageRow { "lastResourcePastItsSection",
                    [](QByteArray& b) { psdDamagePutBe32(b, psdDamageResourceSizeField(b, 2), psdDamageGetBe32(b, psdDamageResourceSizeField(b, 2)) + 8); },
                    "its image resources do not add up: those from byte", true, false },
        // The merged image's compression: one past the highest code the
        // format has, and the largest value.
        PsdDamageRow { "mergedCompression4", [](QByteArray& b) { b[psdDamageMergedCompression(b) + 1] = 4; },
                    "its merged image has the compression code 4, which is none of the format's", false, false },
        PsdDamageRow { "mergedCompressionMax",
                    [](QByteArray& b) { b[psdDamageMergedCompression(b)] = char(0xFF), b[psdDamageMergedCompression(b) + 1] = char(0xFF); },
                    "its merged image has the compression code 65535", false, false }),
    [](const ::testing::TestParamInfo<PsdDamageRow>& info) { return std::string(info.param.name); });

TEST(PsdDataDamage, NewWordsAreInEveryCatalogue)
{
    expectInEveryCatalogue({QStringLiteral("its image resources stop at byte %1, before their section ends at byte %2"),
                            QStringLiteral("its image resources do not add up: those from byte %1 on were left out"),
                            QStringLiteral("its merged image has the compression code %1, which is none of the "
                                           "format's; its data were read as they stand")});
}

} // namespace
