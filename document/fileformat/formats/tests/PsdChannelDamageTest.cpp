// PSD files GIMP and psd-tools wrote, on disk, with one field of their
// channel data edited: run-length rows that do not use exactly the bytes
// their byte counts give, zip streams that fail their check or do not hold
// their rows, and rectangles or header sizes that no longer match the data.
// The rows are read as before and the damage said: in the merged image by
// the flat load (as its damage), in a layer by the layered load ("a damaged
// channel was left out"); psd-tools refuses the same bytes. Every sound file
// of both writers reads without a word.

#include "document/DocumentData.h"
#include "document/MetaData.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/PictureProblem.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "PsdToolsInterop.h"
#include "Tools.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <memory>
#include <vector>

using namespace FormatTests;

namespace {

const QString kPsdChannelDamageGimp = QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/tests/data/gimp");


// Where the channel data of a file lie: the merged image (its compression
// word) and, per layer record of the layer info, its rectangle and the
// start and length of each channel's data (compression word included).
struct PsdChannelDamageMap {
    int version = 1;
    qint64 merged = 0;
    struct Channel {
        qint64 at = 0, length = 0, lengthAt = 0;
    };
    struct Record {
        qint64 rect = 0, extraAt = 0;
        std::vector<Channel> channels;
    };
    std::vector<Record> records;
};

PsdChannelDamageMap psdChannelDamageMap(const QByteArray& b)
{
    PsdChannelDamageMap m;
    m.version = int(bigEndianAt(b, 4, 2));
    const int wide = m.version == 2 ? 8 : 4;
    const qint64 resources = 30 + qint64(bigEndianAt(b, 26, 4));
    const qint64 layers = resources + 4 + qint64(bigEndianAt(b, resources, 4));
    m.merged = layers + wide + qint64(bigEndianAt(b, layers, wide));
    const qint64 info = layers + wide;
    qint64 countAt = info + wide;
    if (bigEndianAt(b, info, wide) == 0) {
        // 16 and 32 bits: the records in the first tagged block (after
        // the global layer mask information), the layer info without its
        // length.
        const qint64 mask = info + wide;
        const qint64 block = mask + 4 + qint64(bigEndianAt(b, mask, 4));
        if (block + 12 > m.merged)
            return m;
        countAt = block + 12;
    }
    const int count = std::abs(int(qint16(bigEndianAt(b, countAt, 2))));
    qint64 q = countAt + 2;
    for (int r = 0; r < count; ++r) {
        PsdChannelDamageMap::Record record;
        record.rect = q;
        const int channels = int(bigEndianAt(b, q + 16, 2));
        q += 18;
        for (int c = 0; c < channels; ++c) {
            record.channels.push_back({0, qint64(bigEndianAt(b, q + 2, wide)), q + 2});
            q += 2 + wide;
        }
        q += 12;
        record.extraAt = q;
        q += 4 + qint64(bigEndianAt(b, q, 4));
        m.records.push_back(record);
    }
    for (PsdChannelDamageMap::Record& record : m.records)
        for (PsdChannelDamageMap::Channel& c : record.channels) {
            c.at = q;
            q += c.length;
        }
    return m;
}

// The size field of image resource block `which` (gimp-rgb8.psd: the
// resolution 1005, the layer state 1024, the profile 1039).
qint64 psdChannelDamageResourceSize(const QByteArray& b, int which)
{
    qint64 q = 34 + qint64(bigEndianAt(b, 26, 4));
    for (int i = 0;; ++i) {
        const int nameLength = static_cast<unsigned char>(b[int(q + 6)]);
        const qint64 sizeAt = q + 6 + ((nameLength + 2) & ~1);
        if (i == which)
            return sizeAt;
        const quint64 size = bigEndianAt(b, sizeAt, 4);
        q = sizeAt + 4 + qint64(size + (size & 1));
    }
}

// The byte count of `row` of a run-length coded layer channel.
qint64 psdChannelDamageCountAt(const PsdChannelDamageMap& m, int record, int channel, int row)
{
    return m.records[std::size_t(record)].channels[std::size_t(channel)].at + 2 + qint64(row) * (m.version == 2 ? 4 : 2);
}
void psdChannelDamageAdd(QByteArray& b, const PsdChannelDamageMap& m, qint64 at, int delta)
{
    const int entry = m.version == 2 ? 4 : 2;
    putBigEndianAt(b, at, entry, bigEndianAt(b, at, entry) + quint64(qint64(delta)));
}
// The byte count of `row` of merged channel `channel` (rows per channel:
// the header's height).
qint64 psdChannelDamageMergedCountAt(const QByteArray& b, const PsdChannelDamageMap& m, int channel, int row)
{
    const qint64 height = qint64(bigEndianAt(b, 14, 4));
    return m.merged + 2 + (qint64(channel) * height + row) * (m.version == 2 ? 4 : 2);
}
// The first byte of the rows of the merged image (after its count table).
qint64 psdChannelDamageMergedRows(const QByteArray& b, const PsdChannelDamageMap& m)
{
    const qint64 rows = qint64(bigEndianAt(b, 12, 2)) * qint64(bigEndianAt(b, 14, 4));
    return m.merged + 2 + rows * (m.version == 2 ? 4 : 2);
}

struct PsdChannelDamageSaid {
    bool loaded = false, flat = false;
    QStringList warnings;
    QString damage;
};

PsdChannelDamageSaid psdChannelDamageLoad(const QString& path)
{
    RegisterImageFormats();
    FileFormatManager manager(true, true, true, true, true);
    manager.SetSilentMode(true);
    PsdChannelDamageSaid r;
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
// image and every layer that is not a group.
bool psdChannelDamagePsdToolsReads(const QString& path)
{
    const char* script = "import sys\n"
                         "from psd_tools import PSDImage\n"
                         "psd = PSDImage.open(sys.argv[1])\n"
                         "psd.topil()\n"
                         "[l.topil() for l in psd.descendants() if not l.is_group()]\n";
    QProcess p;
    p.start(QString::fromLatin1(kPythonInterop), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "cannot run python3 with psd-tools (python3-psd-tools)";
        return false;
    }
    return p.exitCode() == 0;
}

// The files psd-tools writes (tests/data/make-psd-cases.py), made once.
QString psdChannelDamageWritten()
{
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir) {
        dir.reset(workDir());
        bool ok = false;
        runTool(QString::fromLatin1(kPythonInterop),
                {QStringLiteral(CORVANTA_TEST_DATA "/make-psd-cases.py"), dir->path()}, &ok);
        EXPECT_TRUE(ok) << "make-psd-cases.py failed";
    }
    return dir->path();
}

QString psdChannelDamageSource(const char* file)
{
    const QString name = QString::fromLatin1(file);
    return name.startsWith(QLatin1String("gimp-")) ? kPsdChannelDamageGimp + "/" + name
                                                   : psdChannelDamageWritten() + "/" + name;
}

const char* const kLeftOut = "a damaged channel was left out";
const char* const kMergedRow = "of its merged image's channel";
const char* const kRefused = "(refused)";

struct PsdChannelDamageRow {
    const char* name;
    const char* file;
    std::function<void(QByteArray&, const PsdChannelDamageMap&)> edit;
    const char* flatSays;    // a phrase of the flat load's damage; empty: none; kRefused: no picture
    const char* layeredSays; // a phrase of the layered load's warnings; empty: none
    bool psdTools;           // psd-tools reads the bytes
};

class PsdChannelDamage : public ::testing::TestWithParam<PsdChannelDamageRow>
{
};

TEST_P(PsdChannelDamage, IsReadAndSaid)
{
    const PsdChannelDamageRow& r = GetParam();
    QFile sound(psdChannelDamageSource(r.file));
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly)) << sound.fileName().toStdString();
    QByteArray bytes = sound.readAll();
    const PsdChannelDamageMap map = psdChannelDamageMap(bytes);
    r.edit(bytes, map);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("edited.psd"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();

    const PsdChannelDamageSaid got = psdChannelDamageLoad(path);
    ASSERT_TRUE(got.loaded) << r.name;
    const QString warnings = got.warnings.join('|');
    const QString flat = QString::fromLatin1(r.flatSays), layered = QString::fromLatin1(r.layeredSays);
    if (flat == QLatin1String(kRefused))
        EXPECT_FALSE(got.flat) << r.name;
    else
        ASSERT_TRUE(got.flat) << r.name;
    if (flat == QLatin1String(kRefused))
        ;
    else if (flat.isEmpty())
        EXPECT_TRUE(got.damage.isEmpty()) << r.name << ": " << got.damage.toStdString();
    else
        EXPECT_TRUE(got.damage.contains(flat)) << r.name << ": " << got.damage.toStdString();
    if (layered.isEmpty())
        EXPECT_TRUE(warnings.isEmpty()) << r.name << ": " << warnings.toStdString();
    else
        EXPECT_TRUE(warnings.contains(layered)) << r.name << ": " << warnings.toStdString();
    EXPECT_EQ(psdChannelDamagePsdToolsReads(path), r.psdTools) << r.name;
}

void psdChannelDamageNone(QByteArray&, const PsdChannelDamageMap&) {}

// The ID of record `record`'s channel whose ID is `from` set to `to`.
void psdChannelDamageSetId(QByteArray& b, const PsdChannelDamageMap& m, int record, int from, int to)
{
    for (const PsdChannelDamageMap::Channel& c : m.records[std::size_t(record)].channels)
        if (qint16(bigEndianAt(b, c.lengthAt - 2, 2)) == from) {
            putBigEndianAt(b, c.lengthAt - 2, 2, quint16(qint16(to)));
            return;
        }
    ADD_FAILURE() << "no channel " << from << " in record " << record;
}

INSTANTIATE_TEST_SUITE_P(Rows, PsdChannelDamage,
    ::testing::Values(
        PsdChannelDamageRow { "gimpSound", "gimp-rgb8.psd", psdChannelDamageNone, "", "", true },
        PsdChannelDamageRow { "zipSound", "pt-rgb8-zip.psd", psdChannelDamageNone, "", "", true },
        // A layer channel's ID made one no layer channel has (below -3;
        // past the mode's colours, up to 55, the last of the file's 56
        // channels: the file's extra channels belong to the merged image
        // alone; or past them), one the record gave before, or another
        // colour's place left empty (red made an extra channel): the
        // channel's data are skipped and the layer said. (psd-tools takes
        // IDs up to 9, whatever the mode, and refuses those above.)
        PsdChannelDamageRow { "layerAlphaIdMadeTheLastChannel", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageSetId(b, m, 1, -1, 55); },
            "", kLeftOut, false },
        PsdChannelDamageRow { "layerAlphaIdMadeTheFirstPastRgb", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageSetId(b, m, 1, -1, 3); },
            "", kLeftOut, true },
        PsdChannelDamageRow { "layerAlphaIdMadePsdToolsLast", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageSetId(b, m, 1, -1, 9); },
            "", kLeftOut, true },
        PsdChannelDamageRow { "layerAlphaIdMadePastPsdTools", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageSetId(b, m, 1, -1, 10); },
            "", kLeftOut, false },
        PsdChannelDamageRow { "greyLayerAlphaIdMadeTheFirstPastGrey", "gimp-grey8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageSetId(b, m, 1, -1, 1); },
            "", kLeftOut, true },
        PsdChannelDamageRow { "cmykLayerAlphaIdMadeTheFirstPastCmyk", "pt-cmyk8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageSetId(b, m, 1, -1, 4); },
            "", kLeftOut, true },
        PsdChannelDamageRow { "cmykSound", "pt-cmyk8.psd", psdChannelDamageNone, "", "", true },
        PsdChannelDamageRow { "layerAlphaIdMadePastTheChannels", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageSetId(b, m, 1, -1, 56); },
            "", kLeftOut, false },
        PsdChannelDamageRow { "layerAlphaIdMadeMinusFour", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageSetId(b, m, 1, -1, -4); },
            "", kLeftOut, false },
        PsdChannelDamageRow { "layerAlphaIdMadeLarge", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageSetId(b, m, 1, -1, 4096); },
            "", kLeftOut, false },
        // (psd-tools takes these two, and draws the layer without green or
        // without red: the layer has lost a colour either way.)
        PsdChannelDamageRow { "layerGreenIdMadeRed", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageSetId(b, m, 0, 1, 0); },
            "", kLeftOut, true },
        PsdChannelDamageRow { "layerRedIdMadeAnExtraChannel", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageSetId(b, m, 0, 0, 3); },
            "", kLeftOut, true },
        // A layer's run-length row count one more and one less than the
        // bytes its row uses (the exact count is the sound file), in the
        // first row, the last row (whose extra byte lies past the channel)
        // and in PSB's four-byte counts.
        PsdChannelDamageRow { "layerRowCountPlusOne", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageAdd(b, m, psdChannelDamageCountAt(m, 0, 0, 0), 1); },
            "", kLeftOut, false },
        PsdChannelDamageRow { "layerRowCountMinusOne", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageAdd(b, m, psdChannelDamageCountAt(m, 0, 0, 0), -1); },
            "", kLeftOut, false },
        PsdChannelDamageRow { "layerLastRowCountMinusOne", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageAdd(b, m, psdChannelDamageCountAt(m, 0, 2, 29), -1); },
            "", kLeftOut, false },
        // The last row's count one past its channel's data: both readers
        // take the bytes there are, from which the row comes whole.
        PsdChannelDamageRow { "layerLastRowCountPastItsChannel", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageAdd(b, m, psdChannelDamageCountAt(m, 0, 2, 29), 1); },
            "", "", true },
        PsdChannelDamageRow { "layer16RowCountMinusOne", "gimp-rgb16.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageAdd(b, m, psdChannelDamageCountAt(m, 0, 1, 3), -1); },
            "", kLeftOut, false },
        PsdChannelDamageRow { "psbLayerRowCountPlusOne", "pt-rgb8-psb.psb",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageAdd(b, m, psdChannelDamageCountAt(m, 0, 0, 0), 1); },
            "", kLeftOut, false },
        // A layer's rectangle one row shorter and one row taller than its
        // run-length data.
        PsdChannelDamageRow { "layerBottomMinusOne", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) {
                const qint64 at = m.records[1].rect + 8;
                putBigEndianAt(b, at, 4, bigEndianAt(b, at, 4) - 1);
            }, "", kLeftOut, false },
        PsdChannelDamageRow { "layerBottomPlusOne", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) {
                const qint64 at = m.records[1].rect + 8;
                putBigEndianAt(b, at, 4, bigEndianAt(b, at, 4) + 1);
            }, "", kLeftOut, false },
        // The merged image's counts: the first row of the first channel
        // one more and one less; the last row of the last channel one less.
        PsdChannelDamageRow { "mergedRowCountPlusOne", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageAdd(b, m, psdChannelDamageMergedCountAt(b, m, 0, 0), 1); },
            "row 1 of its merged image's channel 1 does not decode from the", "", false },
        PsdChannelDamageRow { "mergedRowCountMinusOne", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageAdd(b, m, psdChannelDamageMergedCountAt(b, m, 0, 0), -1); },
            "row 1 of its merged image's channel 1 does not decode from the", "", false },
        PsdChannelDamageRow { "mergedLastRowCountMinusOne", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageAdd(b, m, psdChannelDamageMergedCountAt(b, m, 2, 29), -1); },
            "row 30 of its merged image's channel 3 does not decode from the", "", false },
        PsdChannelDamageRow { "psbMergedRowCountMinusOne", "pt-rgb8-psb.psb",
            [](QByteArray& b, const PsdChannelDamageMap& m) { psdChannelDamageAdd(b, m, psdChannelDamageMergedCountAt(b, m, 1, 2), -1); },
            "row 3 of its merged image's channel 2 does not decode from the", "", false },
        // A run in the merged image's first row that runs past the row.
        PsdChannelDamageRow { "mergedRunPastItsRow", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { b[int(psdChannelDamageMergedRows(b, m))] = char(0x81); },
            kMergedRow, "", false },
        // The header's height one less: the count table is read one row
        // short per channel.
        PsdChannelDamageRow { "headerHeightMinusOne", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap&) { putBigEndianAt(b, 14, 4, bigEndianAt(b, 14, 4) - 1); },
            kMergedRow, "", false },
        // A layer rectangle turned inside out (right one left of left, and
        // right -1) while its channels hold rows; at right == left the
        // layer is empty, as writers store empty layers (psd-tools too
        // reads it so).
        PsdChannelDamageRow { "layerRightLeftOfLeft", "gimp-grey16.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) {
                const qint64 at = m.records[1].rect;
                putBigEndianAt(b, at + 12, 4, bigEndianAt(b, at + 4, 4) - 1);
            }, "", kLeftOut, false },
        PsdChannelDamageRow { "layerRightMinusOne", "gimp-grey16.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { putBigEndianAt(b, m.records[1].rect + 12, 4, 0xFFFFFFFFu); },
            "", kLeftOut, false },
        PsdChannelDamageRow { "layerRightAtLeft", "gimp-grey16.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) {
                const qint64 at = m.records[1].rect;
                putBigEndianAt(b, at + 12, 4, bigEndianAt(b, at + 4, 4));
            }, "", "", true },
        // A layer channel of length 0 (no room for its compression word)
        // and one of a compression code the format lacks, read as raw (the
        // photo layer's run-length channel is long enough for raw rows).
        PsdChannelDamageRow { "layerChannelLengthZero", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) {
                putBigEndianAt(b, m.records.back().channels.back().lengthAt, 4, 0);
            }, "", kLeftOut, false },
        PsdChannelDamageRow { "layerCompressionCode4", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { putBigEndianAt(b, m.records[0].channels[1].at, 2, 4); },
            "", kLeftOut, false },
        // A layer record's extra data too short for the mask and blending
        // ranges lengths, 7 and 0 bytes (8 is the least): the records are
        // damaged and the merged image is the one layer.
        PsdChannelDamageRow { "layerExtraLength7", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { putBigEndianAt(b, m.records.back().extraAt, 4, 7); },
            "", "The layer records are damaged; the merged image was loaded as one layer.", false },
        // At 8 the record is taken (without its name); the rest of its
        // extra data is then read as the start of the channel data.
        PsdChannelDamageRow { "layerExtraLength8", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { putBigEndianAt(b, m.records.back().extraAt, 4, 8); },
            "", kLeftOut, false },
        PsdChannelDamageRow { "layerExtraLength0", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) { putBigEndianAt(b, m.records.back().extraAt, 4, 0); },
            "", "The layer records are damaged; the merged image was loaded as one layer.", false },
        // Raw merged rows: a second channel in the header whose rows the
        // file does not hold (the shown channel's rows are all there).
        PsdChannelDamageRow { "mergedRawChannelsPlusOne", "pt-duotone8.psd",
            [](QByteArray& b, const PsdChannelDamageMap&) { putBigEndianAt(b, 12, 2, 2); },
            "its merged image holds 130 bytes of rows where its channels need 260", "", false },
        PsdChannelDamageRow { "mergedRawSound", "pt-duotone8.psd", psdChannelDamageNone, "", "", true },
        // The resolution block one and two bytes short of its 16 (one
        // short ends the block where it ended, its pad byte being the
        // last); the layer state block one short of its 2.
        PsdChannelDamageRow { "resolutionLength15", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap&) { putBigEndianAt(b, psdChannelDamageResourceSize(b, 0), 4, 15); },
            "its image resource 1005 holds 15 bytes, fewer than the 16 its fields take; it was left out",
            "its image resource 1005 holds 15 bytes", false },
        PsdChannelDamageRow { "resolutionLength14", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap&) {
                // The block two shorter, the section with it.
                const qint64 at = psdChannelDamageResourceSize(b, 0);
                putBigEndianAt(b, at, 4, 14);
                b.remove(int(at + 4 + 14), 2);
                const qint64 section = 30 + qint64(bigEndianAt(b, 26, 4));
                putBigEndianAt(b, section, 4, bigEndianAt(b, section, 4) - 2);
            },
            "its image resource 1005 holds 14 bytes, fewer than the 16", "its image resource 1005 holds 14 bytes", false },
        PsdChannelDamageRow { "layerStateLength1", "gimp-rgb8.psd",
            [](QByteArray& b, const PsdChannelDamageMap&) { putBigEndianAt(b, psdChannelDamageResourceSize(b, 1), 4, 1); },
            "its image resource 1024 holds 1 bytes, fewer than the 2", "its image resource 1024 holds 1 bytes", false },
        // Zip: the Adler-32 check of a layer channel's stream and of the
        // merged image's, with and without prediction (the merged image's
        // rows of these small files are inflated up to the check, which
        // fails the flat load); the merged stream without its check; a
        // layer rectangle one row shorter than its stream inflates to.
        PsdChannelDamageRow { "layerZipCheck", "pt-rgb8-zip.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) {
                const auto& c = m.records[0].channels[0];
                b[int(c.at + c.length - 1)] = char(b[int(c.at + c.length - 1)] ^ 1);
            }, "", kLeftOut, false },
        PsdChannelDamageRow { "layerPredictZipCheck", "pt-rgb16-pred.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) {
                const auto& c = m.records[1].channels[2];
                b[int(c.at + c.length - 1)] = char(b[int(c.at + c.length - 1)] ^ 0x80);
            }, "", kLeftOut, false },
        PsdChannelDamageRow { "layerZipBottomMinusOne", "pt-rgb8-zip.psd",
            [](QByteArray& b, const PsdChannelDamageMap& m) {
                const qint64 at = m.records[0].rect + 8;
                putBigEndianAt(b, at, 4, bigEndianAt(b, at, 4) - 1);
            }, "", kLeftOut, false },
        PsdChannelDamageRow { "mergedZipCheck", "pt-rgb8-zip.psd",
            [](QByteArray& b, const PsdChannelDamageMap&) { b[b.size() - 1] = char(b[b.size() - 1] ^ 1); },
            kRefused, "", false },
        PsdChannelDamageRow { "mergedPredictZipCheck", "pt-rgb16-pred.psd",
            [](QByteArray& b, const PsdChannelDamageMap&) { b[b.size() - 2] = char(b[b.size() - 2] ^ 4); },
            kRefused, "", false },
        PsdChannelDamageRow { "mergedZipWithoutCheck", "pt-rgb8-zip.psd",
            [](QByteArray& b, const PsdChannelDamageMap&) { b.chop(4); },
            "its merged image's zip data end before their stream does, after 390 of the 390 bytes", "", false }),
    [](const ::testing::TestParamInfo<PsdChannelDamageRow>& info) { return std::string(info.param.name); });

// No word on any sound file of GIMP or psd-tools, in every mode, depth,
// compression and in PSB.
TEST(PsdChannelDamage, SoundFilesOfBothWritersReadWithoutWord)
{
    QStringList files;
    for (const QString& f : QDir(kPsdChannelDamageGimp).entryList({QStringLiteral("*.psd")}))
        files << kPsdChannelDamageGimp + "/" + f;
    const QString written = psdChannelDamageWritten();
    for (const QString& f : QDir(written).entryList({QStringLiteral("*.psd"), QStringLiteral("*.psb")}))
        files << written + "/" + f;
    ASSERT_GE(files.size(), 20);
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const PsdChannelDamageSaid got = psdChannelDamageLoad(path);
        EXPECT_TRUE(got.loaded);
        EXPECT_TRUE(got.flat);
        EXPECT_TRUE(got.damage.isEmpty()) << got.damage.toStdString();
        for (const QString& w : got.warnings)
            EXPECT_FALSE(w.contains(QLatin1String(kLeftOut))) << w.toStdString();
        // psd-tools' merged image of ImageMagick's indexed file differs
        // in size from its palette picture ("images do not match").
        if (!path.endsWith(QLatin1String("im-indexed8.psd"))) {
            EXPECT_TRUE(psdChannelDamagePsdToolsReads(path));
        }
    }
}

TEST(PsdChannelDamage, NewWordsAreInEveryCatalogue)
{
    expectInEveryCatalogue(
        {QStringLiteral("row %1 of its merged image's channel %2 does not decode from the %3 bytes its byte count gives"),
         QStringLiteral("its merged image's zip data %1"), QStringLiteral("do not inflate (%1)"),
         QStringLiteral("inflate to more than the %1 bytes its rows need"),
         QStringLiteral("end before their stream does, after %1 of the %2 bytes its rows need"),
         QStringLiteral("inflate to %1 bytes, where its rows need %2"),
         QStringLiteral("its merged image holds %1 bytes of rows where its channels need %2"),
         QStringLiteral("its image resource %1 holds %2 bytes, fewer than the %3 its fields take; it was left out")});
}

} // namespace
