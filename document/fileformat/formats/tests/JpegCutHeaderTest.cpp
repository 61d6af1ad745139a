// A JPEG file cut inside its header segments (before its first scan's
// data), on disk, through `corvanta-host --convert`: the file ends, said as
// for any picture cut short, nothing written, where djpeg says "Premature
// end of JPEG file" for the same bytes. The cuts: the start, the two bytes
// after each marker, the middle and the last byte of each segment, of a
// file ImageMagick writes (APP0, two quantization tables, the frame, four
// Huffman tables, the scan header).

#include "HostConvert.h"
#include "Tools.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

using namespace FormatTests;

namespace {

// Where each segment before the first scan's data starts, and where the
// scan data start.
std::vector<int> segmentStarts(const QByteArray& jpeg, int* dataStart)
{
    std::vector<int> starts;
    int pos = 2;
    while (pos + 4 <= jpeg.size()) {
        const int marker = std::uint8_t(jpeg[pos + 1]);
        const int length = (std::uint8_t(jpeg[pos + 2]) << 8) | std::uint8_t(jpeg[pos + 3]);
        starts.push_back(pos);
        pos += 2 + length;
        if (marker == 0xDA)
            break;
    }
    *dataStart = pos;
    return starts;
}

TEST(JpegCutHeader, TheFileEndsAtEveryCutBeforeTheScanData)
{
    ASSERT_TRUE(toolsPresent({kConvert, kDjpeg}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString made = dir->filePath(QStringLiteral("made.jpg"));
    bool ok = false;
    runTool(QString::fromLatin1(kConvert), {QStringLiteral("-seed"), QStringLiteral("5"), QStringLiteral("-size"),
                                            QStringLiteral("40x30"), QStringLiteral("plasma:fractal"),
                                            QStringLiteral("-quality"), QStringLiteral("90"), made},
            &ok);
    ASSERT_TRUE(ok);
    QFile file(made);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sound = file.readAll();
    int dataStart = 0;
    const std::vector<int> starts = segmentStarts(sound, &dataStart);
    ASSERT_GE(starts.size(), 5u) << "ImageMagick's header segments";
    std::set<int> cuts = {2, 3};
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] : dataStart;
        for (const int at : {starts[i] + 1, starts[i] + 2, starts[i] + 3, (starts[i] + end) / 2, end - 1})
            cuts.insert(at);
    }
    for (const int n : cuts) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, dataStart);
        const QString in = dir->filePath(QStringLiteral("cut.jpg"));
        QFile out(in);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(sound.left(n));
        out.close();
        // the outside reader's verdict on the same bytes
        QProcess djpeg;
        djpeg.start(QString::fromLatin1(kDjpeg), {in});
        ASSERT_TRUE(djpeg.waitForFinished(60000));
        EXPECT_TRUE(djpeg.readAllStandardError().contains("Premature end of JPEG file"));

        const HostConvert got = hostConvert(in, dir->filePath(QStringLiteral("out.png")));
        EXPECT_NE(got.status, 0);
        EXPECT_TRUE(got.written.isNull());
        EXPECT_TRUE(got.said.contains(QStringLiteral("cut.jpg is damaged: the file ends before the image is complete")))
            << got.said.toStdString();
        EXPECT_FALSE(got.said.contains(QLatin1String("not a picture"))) << got.said.toStdString();
    }
    // the sound file reads, and a file of one byte is no JPEG one can tell
    const HostConvert whole = hostConvert(made, dir->filePath(QStringLiteral("whole.png")));
    EXPECT_EQ(whole.status, 0) << whole.said.toStdString();
    const QString one = dir->filePath(QStringLiteral("one.jpg"));
    QFile b(one);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write(sound.left(1));
    b.close();
    EXPECT_TRUE(hostConvert(one, dir->filePath(QStringLiteral("one.png")))
                    .said.contains(QLatin1String("one.jpg is not a picture this program reads")));
}

} // namespace
