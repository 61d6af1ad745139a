// PSD files of outside writers (psd-tools, GIMP, ImageMagick), on disk, with
// one field of their layer and mask section edited: the layer info's length
// one byte longer or shorter, the global mask's length, a global block's
// signature, bytes after the blocks; and a group's section block ("lsct"):
// its kind, the signature before its blend key and the key. What the
// library's open says, whether it reads the layers as from the sound file,
// beside psd-tools' reading of the same bytes. Zero padding and the layouts
// the writers make read without a word.

#include "document/DocumentData.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "PsdToolsInterop.h"
#include "Tools.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

using namespace FormatTests;

namespace {


// Where the parts of the layer and mask section lie: its length field, the
// layer info's length field, the global mask's length field (where the
// section holds one), the first global block and the section's end.
struct PsdSectionLayout {
    int wide = 4;
    qint64 section = 0, info = 0, global = -1, blocks = -1, end = 0;
};

PsdSectionLayout psdSectionLayout(const QByteArray& b)
{
    PsdSectionLayout m;
    m.wide = bigEndianAt(b, 4, 2) == 2 ? 8 : 4;
    const qint64 resources = 30 + qint64(bigEndianAt(b, 26, 4));
    m.section = resources + 4 + qint64(bigEndianAt(b, resources, 4));
    m.end = m.section + m.wide + qint64(bigEndianAt(b, m.section, m.wide));
    m.info = m.section + m.wide;
    const qint64 global = m.info + m.wide + qint64(bigEndianAt(b, m.info, m.wide));
    if (global + 4 <= m.end) {
        m.global = global;
        m.blocks = global + 4 + qint64(bigEndianAt(b, global, 4));
    }
    return m;
}

void psdSectionAdd(QByteArray& b, qint64 at, int bytes, int delta)
{
    putBigEndianAt(b, at, bytes, bigEndianAt(b, at, bytes) + quint64(qint64(delta)));
}

// Bytes put in at the section's end, its length grown with them.
void psdSectionAppend(QByteArray& b, const QByteArray& bytes)
{
    const PsdSectionLayout m = psdSectionLayout(b);
    b.insert(int(m.end), bytes);
    psdSectionAdd(b, m.section, m.wide, bytes.size());
}

// The section block of the first group record (its kind 1 or 2): where its
// kind lies (the signature and the blend key follow).
qint64 psdSectionGroupKind(const QByteArray& b)
{
    const PsdSectionLayout m = psdSectionLayout(b);
    for (int at = b.indexOf("8BIMlsct", int(m.info)); at >= 0 && at < m.end; at = b.indexOf("8BIMlsct", at + 1)) {
        const quint64 kind = bigEndianAt(b, at + 12, 4);
        if ((kind == 1 || kind == 2) && bigEndianAt(b, at + 8, 4) >= 12)
            return at + 12;
    }
    ADD_FAILURE() << "no group record";
    return 0;
}

// The files psd-tools writes (tests/data/make-psd-cases.py), made once.
QString psdSectionWritten()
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

// gimp-*: GIMP's files of the tests' data; seed-im-*: ImageMagick's files
// of the fuzz corpus (three zero bytes after the layer info, where the
// global mask's length would begin); the others psd-tools' and
// ImageMagick's of make-psd-cases.py.
QString psdSectionSource(const QString& name)
{
    if (name.startsWith(QLatin1String("gimp-")))
        return QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/tests/data/gimp/") + name;
    if (name.startsWith(QLatin1String("seed-")))
        return QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/psd/fuzz/corpus/") + name;
    return psdSectionWritten() + "/" + name;
}

// The library's open of a file: its words, and its layers as text (names,
// kinds, blend keys, places and pixels; empty when the open fails).
struct PsdSectionLoad {
    QStringList warnings;
    QByteArray layers;
};

PsdSectionLoad psdSectionOpen(const QString& path)
{
    RegisterImageFormats();
    FileFormatManager manager(true, true, true, true, true);
    manager.SetSilentMode(true);
    PsdSectionLoad r;
    snapshots_t snapshots;
    if (manager.LoadData(path, snapshots, nullptr) && !snapshots.snapshots.empty()) {
        const shared_ptr<DocumentData> doc = snapshots.snapshots.front().document;
        QJsonArray layers;
        for (auto it = doc->Root()->Children().rbegin(); it != doc->Root()->Children().rend(); ++it)
            describeLayers(**it, doc->ChannelSet().colorSpace(), layers);
        r.layers = QJsonDocument(layers).toJson(QJsonDocument::Compact);
    }
    r.warnings = manager.LastWarnings();
    return r;
}

// psd-tools' reading: "refuses" when it fails on the file, its merged image
// or the pixels of a layer that is not a group; "warns" when it logs or
// warns; else "reads".
QString psdSectionPsdTools(const QString& path)
{
    const char* script = "import logging, sys, warnings\n"
                         "logging.basicConfig(level=logging.WARNING, format='%(message)s')\n"
                         "warnings.simplefilter('always')\n"
                         "from psd_tools import PSDImage\n"
                         "psd = PSDImage.open(sys.argv[1])\n"
                         "psd.topil()\n"
                         "[l.topil() for l in psd.descendants() if not l.is_group()]\n";
    QProcess p;
    p.start(QString::fromLatin1(kPythonInterop), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "cannot run python3 with psd-tools (python3-psd-tools)";
        return QString();
    }
    if (p.exitCode() != 0)
        return QStringLiteral("refuses");
    return p.readAllStandardError().trimmed().isEmpty() ? QStringLiteral("reads") : QStringLiteral("warns");
}

const char* const kPsdSectionOdd = "which no padding explains";
const char* const kPsdSectionUnsigned = "The layer and mask section holds a block without a signature at byte";
const char* const kPsdSectionPast = "The layer and mask section holds a length at byte";
const char* const kPsdSectionRecords = "The layer records are damaged";
const char* const kPsdSectionChannel = "a damaged channel was left out";

struct PsdSectionRow {
    const char* name;
    const char* file;
    std::function<void(QByteArray&)> edit;
    const char* says;     // a phrase of the open's words; empty: none
    bool layersAsSound;   // the layers read as from the sound file
    const char* psdTools; // psd-tools' reading: reads, warns or refuses
};

class PsdSectionDamage : public ::testing::TestWithParam<PsdSectionRow>
{
};

TEST_P(PsdSectionDamage, IsSaidWhereTheSectionDoesNotAddUp)
{
    const PsdSectionRow& r = GetParam();
    const QString source = psdSectionSource(QString::fromLatin1(r.file));
    QFile sound(source);
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly)) << source.toStdString();
    QByteArray bytes = sound.readAll();
    r.edit(bytes);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("edited.psd"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();

    const PsdSectionLoad before = psdSectionOpen(source), got = psdSectionOpen(path);
    ASSERT_FALSE(before.layers.isEmpty()) << source.toStdString();
    // (the words of the sound file, ImageMagick's blend modes drawn
    // otherwise, are not the edit's)
    QStringList added = got.warnings;
    for (const QString& w : before.warnings)
        added.removeOne(w);
    const QString words = added.join('|');
    if (QByteArray(r.says).isEmpty())
        EXPECT_TRUE(words.isEmpty()) << r.name << ": " << words.toStdString();
    else
        EXPECT_TRUE(words.contains(QString::fromLatin1(r.says))) << r.name << ": " << words.toStdString();
    EXPECT_EQ(got.layers == before.layers, r.layersAsSound) << r.name;
    EXPECT_EQ(psdSectionPsdTools(path).toStdString(), std::string(r.psdTools)) << r.name;
}

void psdSectionNone(QByteArray&) {}

INSTANTIATE_TEST_SUITE_P(Rows, PsdSectionDamage,
    ::testing::Values(
        // The writers' own layouts: the layer info padded to 4 (psd-tools,
        // 2 or 3 zero bytes after the channel data), to 2 (1 zero byte),
        // or exact and odd (GIMP); a global mask length of 0 and nothing
        // after it; and ImageMagick's three zero bytes with no global mask
        // length (psd-tools refuses ImageMagick's byte-reversed blend keys).
        PsdSectionRow { "psdToolsPaddedTo4Sound", "pt-rgb8-zip.psd", psdSectionNone, "", true, "reads" },
        PsdSectionRow { "psdToolsPaddedTo2Sound", "pt-rgb8.psd", psdSectionNone, "", true, "reads" },
        PsdSectionRow { "psdTools16BitSound", "pt-grey16.psd", psdSectionNone, "", true, "reads" },
        PsdSectionRow { "gimpExactOddSound", "gimp-grey8.psd", psdSectionNone, "", true, "reads" },
        PsdSectionRow { "imageMagickThreeZerosSound", "seed-im-rgb-raw.psd", psdSectionNone, "", true, "refuses" },
        // The layer info one or two bytes longer or shorter. Padding makes
        // a length of a multiple of 2 with at most 1 byte after the channel
        // data, or of a multiple of 4 with at most 3: other bytes after the
        // channel data are no padding, and are said (the records read
        // whole).
        PsdSectionRow { "paddedTo4InfoPlusOne", "pt-rgb8-zip.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).info, 4, 1); }, kPsdSectionOdd, true, "warns" },
        PsdSectionRow { "paddedTo4InfoMinusOne", "pt-rgb8-zip.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).info, 4, -1); }, kPsdSectionOdd, true, "warns" },
        PsdSectionRow { "paddedTo2InfoPlusOne", "pt-rgb8.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).info, 4, 1); }, kPsdSectionOdd, true, "warns" },
        PsdSectionRow { "exactEvenInfoPlusOne", "im-rgb8.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).info, 4, 1); }, kPsdSectionOdd, true, "warns" },
        PsdSectionRow { "paddedTo4InfoPlusTwo", "pt-rgb8-zip.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).info, 4, 2); }, kPsdSectionOdd, true, "warns" },
        PsdSectionRow { "paddedTo4ByThreeInfoPlusOne", "pt-grey8.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).info, 4, 1); }, kPsdSectionOdd, true, "warns" },
        PsdSectionRow { "exactMultipleOf4InfoPlusTwo", "im-cmyk8.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).info, 4, 2); }, kPsdSectionOdd, true, "warns" },
        PsdSectionRow { "exactMultipleOf4InfoPlusFour", "im-cmyk8.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).info, 4, 4); }, kPsdSectionOdd, true, "reads" },
        // One shorter where the pad byte was the only one: the records end
        // at the new length exactly, a zero global mask length and a zero
        // byte follow, a layout a writer makes (an exact layer info and the
        // section padded to an even length), with nothing left unread.
        PsdSectionRow { "paddedTo2InfoMinusOne", "pt-rgb8.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).info, 4, -1); }, "", true, "warns" },
        // Likewise two shorter over two pad bytes, and two longer over an
        // exact length of a multiple of 2: the records end under the new
        // length as padding to 4 leaves them, zeros follow.
        PsdSectionRow { "paddedTo4InfoMinusTwo", "pt-rgb8-zip.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).info, 4, -2); }, "", true, "warns" },
        PsdSectionRow { "exactEvenInfoPlusTwo", "im-rgb8.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).info, 4, 2); }, "", true, "warns" },
        // Without padding: one shorter cuts the last channel, one longer
        // runs past the section.
        PsdSectionRow { "exactEvenInfoMinusOne", "im-rgb8.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).info, 4, -1); }, kPsdSectionChannel, false, "refuses" },
        PsdSectionRow { "gimpInfoPlusOne", "gimp-rgb8.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).info, 4, 1); }, kPsdSectionRecords, false, "warns" },
        PsdSectionRow { "gimpInfoMinusOne", "gimp-rgb8.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).info, 4, -1); }, kPsdSectionChannel, false, "refuses" },
        // A 16-bit file's empty layer info made 1 byte: no room for the
        // count; the global mask length 1: the records' block is missed.
        PsdSectionRow { "emptyInfoMadeOne", "pt-grey16.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).info, 4, 1); }, kPsdSectionRecords, false, "refuses" },
        PsdSectionRow { "globalMaskLengthPlusOne", "pt-grey16.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).global, 4, 1); }, kPsdSectionUnsigned, false, "warns" },
        PsdSectionRow { "recordsBlockSignatureFlipped", "pt-grey16.psd",
            [](QByteArray& b) { b[int(psdSectionLayout(b).blocks + 3)] = 'N'; }, kPsdSectionUnsigned, false, "warns" },
        // The global mask length past the section's end: the records read
        // before it are kept.
        PsdSectionRow { "globalMaskLengthPastTheEnd", "pt-rgb8.psd",
            [](QByteArray& b) { putBigEndianAt(b, psdSectionLayout(b).global, 4, 0xFFFFFFFFu); }, kPsdSectionPast, true, "refuses" },
        PsdSectionRow { "globalMaskLengthOnePastTheEnd", "pt-rgb8.psd",
            [](QByteArray& b) { psdSectionAdd(b, psdSectionLayout(b).global, 4, 1); }, kPsdSectionPast, true, "warns" },
        // Bytes after the global part: zeros are padding; others are said.
        // (psd-tools warns of any four bytes there, zeros too.)
        PsdSectionRow { "fourZerosAfterTheGlobalPart", "pt-rgb8.psd",
            [](QByteArray& b) { psdSectionAppend(b, QByteArray(4, '\0')); }, "", true, "warns" },
        PsdSectionRow { "twelveZerosAfterTheGlobalPart", "pt-rgb8.psd",
            [](QByteArray& b) { psdSectionAppend(b, QByteArray(12, '\0')); }, "", true, "warns" },
        PsdSectionRow { "fourBytesAfterTheGlobalPart", "pt-rgb8.psd",
            [](QByteArray& b) { psdSectionAppend(b, QByteArray("\0\0\0\x01", 4)); }, kPsdSectionUnsigned, true, "warns" },
        PsdSectionRow { "twelveBytesAfterTheGlobalPart", "pt-rgb8.psd",
            [](QByteArray& b) { psdSectionAppend(b, QByteArray("8BIXabcd\0\0\0\0", 12)); }, kPsdSectionUnsigned, true, "warns" },
        PsdSectionRow { "bytesAfterTheRecordsBlock", "pt-grey16.psd",
            [](QByteArray& b) { psdSectionAppend(b, QByteArray("\x01\x02\x03\x04", 4)); }, kPsdSectionUnsigned, true, "warns" },
        // ImageMagick's three bytes after the layer info other than zeros.
        PsdSectionRow { "imageMagickThreeBytesNotZero", "seed-im-rgb-raw.psd",
            [](QByteArray& b) { b[int(psdSectionLayout(b).end - 1)] = 1; }, kPsdSectionUnsigned, true, "refuses" },
        // A group's section block (GIMP's groups: "norm" in the block and
        // in the record): a kind the format lacks (taken as a group, as
        // before), no signature before its blend key (the record's own key
        // draws the group), a key the format lacks (drawn as normal).
        PsdSectionRow { "groupKindFour", "gimp-rgb8.psd",
            [](QByteArray& b) { putBigEndianAt(b, psdSectionGroupKind(b), 4, 4); }, "its section kind is 4", true, "refuses" },
        PsdSectionRow { "groupKindLarge", "gimp-rgb8.psd",
            [](QByteArray& b) { putBigEndianAt(b, psdSectionGroupKind(b), 4, 0x100); }, "its section kind is 256", true, "refuses" },
        PsdSectionRow { "groupKeySignatureFlipped", "gimp-rgb8.psd",
            [](QByteArray& b) { b[int(psdSectionGroupKind(b) + 7)] = 'L'; }, "its section block holds no signature", true, "refuses" },
        PsdSectionRow { "groupKeyOneLetterOff", "gimp-rgb8.psd",
            [](QByteArray& b) { b[int(psdSectionGroupKind(b) + 11)] = 'z'; }, "its blend mode key \"norz\" is none", true, "refuses" }),
    [](const ::testing::TestParamInfo<PsdSectionRow>& info) { return std::string(info.param.name); });

TEST(PsdSectionDamageTexts, NewWordsAreInEveryCatalogue)
{
    expectInEveryCatalogue(
        {QStringLiteral("The layer info gives its length as %1 bytes where its records and channel data take %2, "
                        "which no padding explains: what follows it was read from where that length ends."),
         QStringLiteral("The layer and mask section holds a block without a signature at byte %1: what follows it "
                        "was left out."),
         QStringLiteral("The layer and mask section holds a length at byte %1 that runs past its end at byte %2: what "
                        "follows it was left out."),
         QStringLiteral("Layer \"%1\": its section kind is %2, which the format does not define: it was taken as a "
                        "group."),
         QStringLiteral("Layer \"%1\": its section block holds no signature before its blend key: the key was left "
                        "out.")});
}

} // namespace
