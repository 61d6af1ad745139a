// Every writer's largest side, through the manager a user's save goes
// through: an image one pixel past it (in width or in height) is refused by
// name before anything is written, naming the formats that hold it, and
// the file that was there stays; an image at it is written and read back
// (PSD and PSB also by psd-tools).

#include "document/fileformat/FileFormatManager.h"
#include "PsdToolsInterop.h"
#include "Tools.h"

#include <QDir>
#include <QFile>

#include <memory>

using namespace FormatTests;

namespace {

// A file that cannot be opened gives an empty array here, which the comparison with the old
// contents then reports as a difference.
QByteArray readSide(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// No sample is set: the tests look only at the sizes, so the content of the plane plays no part.
PixelPlane planeSide(int width, int height)
{
    PixelPlane plane(ChannelSet::standardChannels(DataStorage::csRGB, false), DataStorage::ChannelType_u8,
                     ISize(width, height), ProfilePtr());
    return plane;
}

} // namespace

TEST(SaveSideLimits, EachWriterRefusesOnePixelPastItsSideByNameAndKeepsTheOldFile)
{
    const struct {
        const char* extension;
        // The largest side accepted. It sizes the image (one more than this) and is also the
        // number expected in the message.
        int side;
        const char* name;
        // Put straight after "on a side", hence the leading space. A format whose own limit is too
        // small is left out: at 65501 pixels the JPEG row does not name PSD, which ends at 30000.
        const char* holders; // "" for none
    } cases[] = {
        {"psd", 30000, "PSD", " (NUVEL, PSB hold it)"},
        {"psb", 300000, "PSB", ""},
        {"nuvel", 300000, "NUVEL", ""},
        {"jpg", 65500, "JPEG", " (NUVEL, PSB, TIFF hold it)"},
        {"hdr", 32767, "HDR", " (BMP, JPEG, NUVEL, PNG, PSB, TIFF hold it)"},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    FileFormatManager manager(true, true, false, true, true);
    manager.SetSilentMode(true);
    for (const auto& c : cases) {
        for (bool wide : {true, false}) {
            SCOPED_TRACE(std::string(c.extension) + (wide ? " wide" : " tall"));
            const QString target = dir->path() + "/out." + c.extension;
            {
                // The inner scope closes the file, and so flushes it, before the manager runs.
                // Otherwise the old bytes could still sit in the buffer when the target is read
                // back.
                QFile old(target);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("old contents");
            }
            // Just one side is past the limit and the other stays tiny, which keeps the plane
            // small: for PSD 30001 x 2, then 3 x 30001.
            const int width = wide ? c.side + 1 : 3;
            const int height = wide ? 2 : c.side + 1;
            const PixelPlane plane = planeSide(width, height);
            // The refusal comes already when the options are asked for: the pointer is null, the
            // reason is in LastErrorText, and Save is not called.
            SaveOptionsPtr options = manager.GetNativeSaveOptions(target, plane, shared_ptr<MetaData>());
            EXPECT_FALSE(options);
            const QString expected = QString("The image is %1 x %2 pixels: %3 holds at most %4 pixels on a side%5")
                                         .arg(width)
                                         .arg(height)
                                         .arg(c.name)
                                         .arg(c.side)
                                         .arg(c.holders);
            EXPECT_EQ(expected.toStdString(), manager.LastErrorText().toStdString());
            EXPECT_EQ(QByteArray("old contents"), readSide(target));
            // Hidden files are listed too, so a temporary file left beside the target fails the
            // test.
            EXPECT_EQ(QStringList{QString("out.") + c.extension},
                      QDir(dir->path()).entryList(QDir::Files | QDir::Hidden));
            // The directory serves all the cases, so a file left here would show up in the listing
            // of the next extension.
            QFile::remove(target);
        }
    }
    // The singular "holds it" and the writer failure are not produced by the cases above, so their
    // texts are checked only here.
    expectInEveryCatalogue({QStringLiteral("The image is %1 x %2 pixels: %3 holds at most %4 pixels on a side"),
                            QStringLiteral(" (%1 holds it)"), QStringLiteral(" (%1 hold it)"),
                            QStringLiteral("The %1 writer failed: %2")});
}

TEST(SaveSideLimits, ImageAtTheSideIsWrittenAndReadBack)
{
    const struct {
        const char* extension;
        int width, height;
    } cases[] = {
        {"psd", 30000, 2}, {"psd", 2, 30000}, {"psb", 300000, 1}, {"nuvel", 300000, 1},
        {"jpg", 65500, 1}, {"hdr", 32767, 1},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    FileFormatManager manager(true, true, false, true, true);
    manager.SetSilentMode(true);
    QStringList psdFiles;
    QStringList psdSizes;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.width) + " x " + std::to_string(c.height));
        // The size is part of the name because PSD comes twice, and its files must both last until
        // psd-tools opens them after the loop.
        const QString target = dir->path() + QString("/at-%1x%2.%3").arg(c.width).arg(c.height).arg(c.extension);
        const PixelPlane plane = planeSide(c.width, c.height);
        SaveOptionsPtr options = manager.GetNativeSaveOptions(target, plane, shared_ptr<MetaData>());
        ASSERT_TRUE(options) << manager.LastErrorText().toStdString();
        ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
        PixelPlane back;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(target, back, metadata, nullptr, nullptr))
            << manager.LastErrorText().toStdString();
        EXPECT_EQ(ISize(c.width, c.height), back.size());
        // Matches psd and psb. Paths and sizes are appended together, so line n of the tool's
        // output belongs to entry n of the sizes.
        if (QString(c.extension).startsWith("ps")) {
            psdFiles << target;
            psdSizes << QString("%1 %2").arg(c.width).arg(c.height);
        }
    }
    QString why;
    // A missing psd-tools fails the test instead of skipping it.
    if (!psdToolsPresent(&why))
        FAIL() << why.toStdString();
    bool ok = false;
    const QByteArray out = runTool(QString::fromLatin1(kPythonInterop),
                                   QStringList{"-c",
                                               "import sys\nfrom psd_tools import PSDImage\n"
                                               "for p in sys.argv[1:]:\n"
                                               "    i = PSDImage.open(p)\n"
                                               "    print(i.width, i.height)\n"} +
                                       psdFiles,
                                   &ok);
    ASSERT_TRUE(ok) << out.toStdString();
    // The output ends in a newline, and skipping empty parts drops the blank piece after it,
    // leaving "30000 2", "2 30000" and "300000 1".
    EXPECT_EQ(psdSizes, QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts));
}
