// Edited layered documents on disk: one field of a sound document edited at
// a time, read from the file by the format's layered and flat loads.
// corvanta-host --convert does not take a layered document (the format is
// registered but not offered for opening): it says so of every one alike,
// sound or edited, and writes nothing.

#include "NuvelTestSupport.h"

#include "document/fileformat/formats/nuvel/FileFormatNuvel.h"

#include "colorstorage/ProfileRegistry.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/PixelPlane.h"
#include "document/DocumentData.h"
#include "document/LayerCombiner.h"
#include "document/MetaData.h"
#include "document/RasterLayer.h"
#include "document/effects/Emboss.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using namespace NuvelTest;
using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::DataStorage;

namespace {

// CORVANTA_BIN_DIR must expand to a string literal, since QStringLiteral takes nothing else.
// Convert appends the program name to it.
const QString kBin = QStringLiteral(CORVANTA_BIN_DIR);
// Its four bytes differ, so the search in the test cannot stop inside a run of one repeated value;
// 0x5A alone is 90, the blue of the flat image.
constexpr unsigned kSpare = 0x5A5B5C5Du; // the emboss's tenth value: a mark to find its record by

// A status of -1 stands for a run that did not exit by itself, so it cannot be mistaken for the
// exit code the test expects.
struct HostRun {
    int status = -1;
    QString err;
};

// Runs the program to its end and hands back its exit code and error output. The checks are
// EXPECTs because gtest's ASSERT macros need a function returning void; after a failed start the
// function still goes on and returns.
HostRun Convert(const QString& in, const QString& out)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The caller compares the messages as English text. LC_ALL and LC_MESSAGES outrank LANG, and
    // LANGUAGE picks translations, so they are removed or LANG would have no effect on a machine
    // that sets them.
    env.insert("LANG", "C.UTF-8");
    env.remove("LANGUAGE");
    env.remove("LC_ALL");
    env.remove("LC_MESSAGES");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(kBin + "/corvanta-host", { "--convert", in, out });
    EXPECT_TRUE(p.waitForStarted()) << "corvanta-host does not start";
    // Two minutes at most: a hanging program fails the test here.
    EXPECT_TRUE(p.waitForFinished(120000));
    HostRun r;
    // exitCode() has a meaning only after a normal exit, so a crash is mapped to -1.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Red 200, green 40, blue 90 with a darker green block, without alpha. It serves as the layer's
// pixels and as the flat image, and SameAsFlatImage repeats its numbers, so the two functions must
// change together.
PlanePtr FlatImage()
{
    PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(csRGB, false), ChannelType_u8, ISize(60, 149),
        PixelPlane::ProfilePtr()));
    const uint8_t red = 200, green = 40, blue = 90, other = 10;
    plane.data()->channelWriteOnly(chRed)->fillRect(IRect(0, 0, 60, 149), &red);
    plane.data()->channelWriteOnly(chGreen)->fillRect(IRect(0, 0, 60, 149), &green);
    plane.data()->channelWriteOnly(chBlue)->fillRect(IRect(0, 0, 60, 149), &blue);
    // Must follow the full green fill, which would wipe it out. The right and bottom edges are
    // exclusive: columns 10 to 29 and rows 100 to 147.
    plane.data()->channelWriteOnly(chGreen)->fillRect(IRect(10, 100, 30, 148), &other);
    return plane;
}

// A document of one state of 60 x 149 (a raster layer with an emboss), its
// flat image beside it, saved by the writer.
QByteArray SoundDocument()
{
    shared_ptr<DocumentData> doc(new DocumentData());
    doc->SetChannelSet(ChannelSet::standardChannels(csRGB, false));
    doc->SetChannelType(ChannelType_u8);
    doc->SetSize(ISize(60, 149));
    doc->SetProfile(ManagerCMM_Profile()->GetDefault(csRGB));
    doc->SetMetaData(shared_ptr<MetaData>(new MetaData()));
    shared_ptr<RasterLayer> layer(new RasterLayer());
    layer->SetName(QStringLiteral("paint"));
    layer->SetPlane(FlatImage());
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner()));
    shared_ptr<Emboss> emboss(new Emboss());
    emboss->rwParams().spare = int(kSpare);
    // Stored as byte 3, one more than the value; the test checks that byte before editing it.
    emboss->rwParams().position = 2;
    layer->AddEffect(emboss, -1);
    shared_ptr<Layer> added = layer;
    layer.reset();
    EXPECT_NE(doc->internalAddLayer(added, 0, 0, imBefore), 0u);
    snapshots_t list;
    // The test finds the state's record by this text, so the name there must be the same.
    list.snapshots.push_back(SnapshotInfo { doc, QStringLiteral("state") });
    list.current = 0;
    list.metadata = shared_ptr<MetaData>(new MetaData());
    FileFormatNuvel format;
    SaveOptionsPtr options = format.CreateNativeSaveOptions(csRGB, ChannelType_u8, ISize(60, 149), format.BaseCaps(),
        LostFeaturesFlags());
    format.FinalizeSaveOptions(options, list, *FlatImage());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Points at a local buffer, so the options must not be used after this function returns.
    options->device = &buffer;
    EXPECT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
    return bytes;
}

bool SameAsFlatImage(const QImage& image)
{
    if (image.size() != QSize(60, 149))
        return false;
    for (int y = 0; y < 149; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 100 && y < 148;
            if (image.pixel(x, y) != qRgb(200, inside ? 10 : 40, 90))
                return false;
        }
    return true;
}

} // namespace

// The current state's size against its flat image of 60 x 149, its channel
// set with the bits beyond the channel ids, and the emboss's position and
// disabled bytes, each edited in a sound document on disk.
TEST(NuvelHostConvert, EditedDocumentsOnDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray sound = SoundDocument();
    const QString name = QStringLiteral("state");
    // The name is searched as UTF-16 with its closing zero: 5 * 2 + 2 = 12 bytes. The size follows
    // it directly, then the channel set.
    const int nameAt = sound.indexOf(QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2 + 2));
    ASSERT_GT(nameAt, 0);
    const int sizeAt = nameAt + name.size() * 2 + 2;
    // Pins the layout: if the fields move, the test stops here instead of editing unrelated bytes.
    // 0x3c is 60 and 0x95 is 149, low byte first.
    ASSERT_EQ(sound.mid(sizeAt, 8).toHex(), QByteArray("3c00000095000000")); // 60 x 149
    const int setAt = sizeAt + 8;
    // 0x1c sets bits 2, 3 and 4. The fourth byte of this word holds bits 24 to 31, so 0x02 written
    // there is bit 25 and 0xfe is bits 25 to 31.
    ASSERT_EQ(sound.mid(setAt, 4).toHex(), QByteArray("1c000000")); // red, green, blue
    QByteArray spare;
    PutU32(spare, kSpare);
    const int spareAt = sound.indexOf(spare);
    ASSERT_GT(spareAt, 0);
    // Both bytes are found relative to the mark; the two checks below confirm the distances on the
    // unedited bytes.
    const int positionAt = spareAt + 4, disabledAt = spareAt - 69;
    ASSERT_EQ(int(uint8_t(sound[positionAt])), 3);
    ASSERT_EQ(int(uint8_t(sound[disabledAt])), 0);

    const QString differs = QStringLiteral("The document is %1 x %2 pixels, but its flat image is 60 x 149 pixels.");
    // An edit replaces as many bytes as it brings, so nothing after it moves. An offset of 0 means
    // no edit.
    const struct {
        const char* what;
        int at;
        QByteArray bytes;
        QString error; // empty: converts
        // Byte 1 reads as 0 and byte 3 as 2, while 0, 4 and 7 read as 1. Refused rows hold a 0
        // that is not compared.
        int position;  // the emboss as the layered load reads it
        bool disabled;
    } rows[] = {
        { "sound", 0, QByteArray(), QString(), 2, false },
        { "height 148", sizeAt + 4, QByteArray("\x94", 1), differs.arg(60).arg(148), 0, false },
        { "height 149", sizeAt + 4, QByteArray("\x95", 1), QString(), 2, false },
        { "height 150", sizeAt + 4, QByteArray("\x96", 1), differs.arg(60).arg(150), 0, false },
        { "width 61", sizeAt, QByteArray("\x3d", 1), differs.arg(61).arg(149), 0, false },
        { "channel bit 25", setAt + 3, QByteArray("\x02", 1), QString(), 2, false },
        { "channel bits 25 to 31", setAt + 3, QByteArray("\xfe", 1), QString(), 2, false },
        { "channel bit 24 (no channel of a state)", setAt + 3, QByteArray("\x01", 1), QStringLiteral("Damaged file!"),
            0, false },
        { "position byte 0", positionAt, QByteArray("\x00", 1), QString(), 1, false },
        { "position byte 4", positionAt, QByteArray("\x04", 1), QString(), 1, false },
        { "position byte 7", positionAt, QByteArray("\x07", 1), QString(), 1, false },
        { "position byte 1", positionAt, QByteArray("\x01", 1), QString(), 0, false },
        { "disabled byte 1", disabledAt, QByteArray("\x01", 1), QString(), 2, true },
        { "disabled byte 5", disabledAt, QByteArray("\x05", 1), QString(), 2, true },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        QByteArray bytes = sound;
        if (r.at)
            bytes.replace(r.at, r.bytes.size(), r.bytes);
        const QString in = dir.filePath(QStringLiteral("edited.nuvel"));
        const QString out = dir.filePath(QStringLiteral("converted.png"));
        // Both file names are reused from row to row, so a leftover output would spoil the check
        // that nothing was written.
        QFile::remove(out);
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        const HostRun run = Convert(in, out);
        EXPECT_EQ(run.status, 3) << run.err.toStdString();
        // The program opens no layered document: a file the library still
        // knows as one is named by its kind, any other is no picture.
        bool known = false;
        {
            QFile probe(in);
            FileFormatNuvel nuvel;
            known = probe.open(QIODevice::ReadOnly) && nuvel.CanLoadFile(&probe);
        }
        const QString said = known ? in + QStringLiteral(" is a Nuvel picture, which this program does not open")
                                   : in + QStringLiteral(" is not a picture this program reads");
        EXPECT_TRUE(run.err.contains(said)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));

        // The flat load of the file: the flat image, or the refusal.
        FileFormatNuvel format;
        QFile device(in);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData());
        EXPECT_EQ(format.LoadPlane(&device, plane, profile, metadata, nullptr, nullptr), r.error.isEmpty());
        EXPECT_EQ(format.ErrorText(), r.error);
        if (r.error.isEmpty()) {
            QImage image(60, 149, QImage::Format_RGB32);
            for (int y = 0; y < 149; ++y)
                for (int x = 0; x < 60; ++x) {
                    uint8_t rgb[3];
                    // In the order of qRgb's arguments; each sample is read through a 1 x 1
                    // rectangle.
                    const Channel channels[3] = { chRed, chGreen, chBlue };
                    for (int i = 0; i < 3; ++i)
                        getData(*plane.channelReadOnly(channels[i]), IRect(x, y, x + 1, y + 1), rgb + i, 1);
                    image.setPixel(x, y, qRgb(rgb[0], rgb[1], rgb[2]));
                }
            EXPECT_TRUE(SameAsFlatImage(image));
        }

        // The layered load of the file.
        snapshots_t loaded;
        QFile again(in);
        const bool ok = format.LoadData(&again, loaded, nullptr);
        EXPECT_EQ(ok, r.error.isEmpty()) << format.ErrorText().toStdString();
        // A refused row has no document to look at, so it ends here.
        if (!ok) {
            EXPECT_EQ(format.ErrorText(), r.error);
            continue;
        }
        ASSERT_EQ(loaded.snapshots.size(), 1u);
        const DocumentData& doc = *loaded.snapshots[0].document;
        EXPECT_EQ(doc.Size(), ISize(60, 149));
        // Holds for the rows with bits 25 to 31 set too: the extra bits do not change the colour
        // space.
        EXPECT_EQ(doc.ChannelSet().colorSpace(), csRGB);
        ASSERT_EQ(doc.Root()->Children().size(), 1u);
        const Layer& layer = *doc.Root()->Children()[0];
        ASSERT_EQ(layer.Effects().size(), 1u);
        const Emboss* emboss = dynamic_cast<const Emboss*>(layer.Effects()[0].get());
        ASSERT_NE(emboss, nullptr);
        EXPECT_EQ(emboss->Params().position, r.position);
        EXPECT_EQ(emboss->IsDisabled(), r.disabled);
    }
}
