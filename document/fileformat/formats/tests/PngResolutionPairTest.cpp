// The PNG resolution pair at its edges: each axis read and written as its
// own value, either one zero, the unit byte, the rounding of pixels per
// metre at its half and the top of the 31-bit field.

#include "document/fileformat/formats/png/FileFormatPNG.h"
#include "PngChunks.h"
#include "Tools.h"

#include <QBuffer>

#include <zlib.h>

using namespace FormatTests;

namespace {

QByteArray resBe32(quint32 v)
{
    QByteArray d;
    d.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    return d;
}

quint32 resBe32At(const QByteArray& b, int at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// A 1 x 1 grey file with `middle` after IHDR.
QByteArray greyFile(const QByteArray& middle)
{
    const QByteArray row("\0\x10", 2);
    uLongf size = compressBound(uLong(row.size()));
    QByteArray z(int(size), '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(row.constData()),
             uLong(row.size()));
    z.truncate(int(size));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + ihdr(1, 1, 8, 0) + middle + chunk("IDAT", z) + chunk("IEND", {});
}

// The pHYs chunk of a written file: x, y and the unit; found false without one.
struct Phys {
    bool found = false;
    quint32 x = 0, y = 0;
    int unit = -1;
};

Phys physOf(const QByteArray& file)
{
    Phys p;
    int pos = 8;
    while (pos + 12 <= file.size()) {
        const quint32 length = resBe32At(file, pos);
        if (file.mid(pos + 4, 4) == "pHYs" && length == 9) {
            p.found = true;
            p.x = resBe32At(file, pos + 8);
            p.y = resBe32At(file, pos + 12);
            p.unit = uchar(file[pos + 16]);
        }
        pos += 12 + int(length);
    }
    return p;
}

// Each axis is read from its own field; either zero or a unit other than
// the metre leaves both at 72.
TEST(PngResolutionPair, EachAxisIsReadFromItsOwnField)
{
    const struct {
        quint32 x, y;
        int unit;
        double wantX, wantY;
    } cases[] = {
        {2835, 5670, 1, 72.009, 144.018},
        {5670, 2835, 1, 144.018, 72.009},
        {1, 1, 1, 0.0254, 0.0254},
        {0xFFFFFFFFu, 1, 1, 4294967295.0 * 0.0254, 0.0254},
        {0, 2835, 1, 72, 72},
        {2835, 0, 1, 72, 72},
        {2835, 5670, 0, 72, 72},
        {2835, 5670, 2, 72, 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y << " unit " << c.unit);
        QByteArray bytes = greyFile(chunk("pHYs", resBe32(c.x) + resBe32(c.y) + QByteArray(1, char(c.unit))));
        QBuffer in(&bytes);
        FileFormatPNG format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&in, plane, profile, metadata, nullptr, nullptr))
            << format.ErrorText().toStdString();
        const auto std = metadata->GetSection("/STD");
        ASSERT_TRUE(bool(std));
        EXPECT_NEAR(std->GetValue("XResolution").toDouble(), c.wantX, 1e-6);
        EXPECT_NEAR(std->GetValue("YResolution").toDouble(), c.wantY, 1e-6);
        EXPECT_EQ(std->GetValue("ResolutionUnit").toInt(), 2);
    }
}

// Written: per inch divided by 0.0254, per centimetre (any other unit) times 100, each axis
// its own, taken to the nearest whole pixel per metre with halves away from
// zero, held from 1 to 2^31 - 1 (an axis above 0 is never 0); an axis of zero
// or below writes no pHYs.
TEST(PngResolutionPair, EachAxisIsWrittenRoundedHalvesUp)
{
    const struct {
        double x, y;
        unsigned unit;
        bool found;
        quint32 wantX, wantY;
    } cases[] = {
        {300, 150, 2, true, 11811, 5906},
        {150, 300, 2, true, 5906, 11811},
        {118.11, 59.055, 3, true, 11811, 5906},
        {0.125, 0.375, 3, true, 13, 38},     // 12.5 and 37.5: halves away from zero
        {0.12, 0.13, 3, true, 12, 13},
        {0.1171875, 0.1328125, 3, true, 12, 13}, // 11.72 and 13.28
        {0.005, 0.005, 3, true, 1, 1},       // 0.5 per metre: one
        {0.0025, 1, 3, true, 1, 100},        // 0.25 per metre: the field's least, one
        {1e-12, 1e-12, 3, true, 1, 1},
        {21474836.46, 21474836.47, 3, true, 2147483646u, 2147483647u},
        {3e7, 1e12, 3, true, 2147483647u, 2147483647u},
        {0, 300, 2, false, 0, 0},
        {300, 0, 2, false, 0, 0},
        {-300, 300, 2, false, 0, 0},
        {300, -1, 3, false, 0, 0},
        // any unit but the inch is the centimetre
        {1, 2, 1, true, 100, 200},
        {1, 2, 4, true, 100, 200},
        {1, 2, 0, true, 100, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y << " unit " << c.unit);
        PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csGray, false),
                         DataStorage::ChannelType_u8, ISize(2, 2), ProfilePtr());
        FileFormatPNG format;
        SaveOptionsPtr options = format.CreateNativeSaveOptions(DataStorage::csGray, DataStorage::ChannelType_u8,
                                                                Detail::SizeT<int>(2, 2), BaseCapsFlags(),
                                                                LostFeaturesFlags());
        options->plane = plane;
        static_cast<FileSaveOptionsPNG*>(options.get())->resolution = true;
        options->metadata = shared_ptr<MetaData>(new MetaData);
        options->metadata->rwGetSection("/STD")->SetValue("XResolution", c.x);
        options->metadata->rwGetSection("/STD")->SetValue("YResolution", c.y);
        options->metadata->rwGetSection("/STD")->SetValue("ResolutionUnit", c.unit);
        QByteArray bytes;
        QBuffer out(&bytes);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        options->device = &out;
        ASSERT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
        options->device = nullptr;
        const Phys p = physOf(bytes);
        EXPECT_EQ(p.found, c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(p.x, c.wantX);
        EXPECT_EQ(p.y, c.wantY);
        EXPECT_EQ(p.unit, 1);
    }
}

} // namespace
