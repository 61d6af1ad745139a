// Every writer's list of what a save loses, against what the written file
// gives back: each plane of a table (grey, RGB, CMYK and Lab, with and
// without transparency, 8 and 16-bit and floating-point samples) is saved
// through the manager in each format that writes pictures and read back.
// What comes back other than it went (another colour space, fewer levels a
// sample, transparency or the colour profile gone) is in the save's lost
// features, and what is in them is gone: nothing is lost unsaid.

#include "Tools.h"

#include "cmm/cProfile.h"
#include "datastorage/DataChannel.h"
#include "document/fileformat/FileFormatManager.h"

#include <QFile>

#include <memory>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

struct WriterLossPlane {
    const char* name;
    DataStorage::ColorSpace space;
    DataStorage::ChannelType type;
    bool alpha;   // with an alpha below opaque
    bool profile; // with a profile of its own (Adobe RGB compatible)
};

const char* const kWriterLossProfile = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc"; // icc-profiles-free

ProfilePtr writerLossProfile()
{
    QFile f(QString::fromLatin1(kWriterLossProfile));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << kWriterLossProfile << " is missing: run scripts/install-deps.sh";
    const QByteArray icc = f.readAll();
    CMM::cProfile::ptr_t profile(new CMM::cProfile);
    EXPECT_TRUE(profile->Load(reinterpret_cast<const unsigned char*>(icc.constData()), (unsigned long)icc.size()));
    return profile;
}

PixelPlane writerLossPlane(const WriterLossPlane& p)
{
    PixelPlane plane(ChannelSet::standardChannels(p.space, p.alpha), p.type, ISize(4, 3),
                     p.profile ? writerLossProfile() : ProfilePtr());
    int i = 0;
    for (const Channel ch : plane.channelSet(DataStorage::cfColor | DataStorage::cfAlpha)) {
        DataStorage::DataChannel* c = plane.channelWriteOnly(ch);
        if (!c)
            continue;
        const double level = ch == DataStorage::chAlpha ? 0.5 : 0.2 + 0.15 * i++;
        if (p.type == DataStorage::ChannelType_u8) {
            const std::uint8_t v = std::uint8_t(level * 255);
            c->fillRect(IRect(0, 0, 4, 3), &v);
        } else if (p.type == DataStorage::ChannelType_u16) {
            const std::uint16_t v = std::uint16_t(level * 65535 + 1); // no 8-bit level
            c->fillRect(IRect(0, 0, 4, 3), &v);
        } else {
            const float v = float(level) + 1e-4f;
            c->fillRect(IRect(0, 0, 4, 3), &v);
        }
    }
    return plane;
}

// The lowest alpha sample of a plane scaled to 0..1, or 1 without alpha.
double writerLossLowestAlpha(const PixelPlane& plane)
{
    const DataStorage::DataChannel* alpha = plane.channelReadOnly(DataStorage::chAlpha);
    if (!alpha)
        return 1.0;
    const int n = plane.width() * plane.height();
    double lowest = 1.0;
    if (alpha->type() == DataStorage::ChannelType_u8) {
        std::vector<std::uint8_t> v(static_cast<std::size_t>(n));
        DataStorage::getData(*alpha, plane.rect(), v.data(), unsigned(plane.width()));
        for (const std::uint8_t x : v)
            lowest = std::min(lowest, x / 255.0);
    } else if (alpha->type() == DataStorage::ChannelType_u16) {
        std::vector<std::uint16_t> v(static_cast<std::size_t>(n));
        DataStorage::getData(*alpha, plane.rect(), v.data(), unsigned(plane.width() * 2));
        for (const std::uint16_t x : v)
            lowest = std::min(lowest, x / 65535.0);
    } else {
        std::vector<float> v(static_cast<std::size_t>(n));
        DataStorage::getData(*alpha, plane.rect(), v.data(), unsigned(plane.width() * 4));
        for (const float x : v)
            lowest = std::min(lowest, double(x));
    }
    return lowest;
}

int writerLossRank(DataStorage::ChannelType type)
{
    switch (type) {
    case DataStorage::ChannelType_u8: return 1;
    case DataStorage::ChannelType_u16: return 2;
    default: return 3;
    }
}

} // namespace

TEST(WriterLostFeatures, WhatComesBackOtherwiseIsListedAsLost)
{
    const WriterLossPlane planes[] = {
        {"grey8", DataStorage::csGray, DataStorage::ChannelType_u8, false, false},
        {"grey8 alpha", DataStorage::csGray, DataStorage::ChannelType_u8, true, false},
        {"grey16 alpha", DataStorage::csGray, DataStorage::ChannelType_u16, true, false},
        {"greyf", DataStorage::csGray, DataStorage::ChannelType_float, false, false},
        {"rgb8 alpha", DataStorage::csRGB, DataStorage::ChannelType_u8, true, false},
        {"rgb8 profile", DataStorage::csRGB, DataStorage::ChannelType_u8, false, true},
        {"rgb16", DataStorage::csRGB, DataStorage::ChannelType_u16, false, false},
        {"rgb16 alpha profile", DataStorage::csRGB, DataStorage::ChannelType_u16, true, true},
        {"rgbf alpha", DataStorage::csRGB, DataStorage::ChannelType_float, true, false},
        {"cmyk8", DataStorage::csCMYK, DataStorage::ChannelType_u8, false, false},
        {"cmyk8 alpha", DataStorage::csCMYK, DataStorage::ChannelType_u8, true, false},
        {"cmyk16", DataStorage::csCMYK, DataStorage::ChannelType_u16, false, false},
        {"lab8", DataStorage::csLab, DataStorage::ChannelType_u8, false, false},
        {"lab16 alpha", DataStorage::csLab, DataStorage::ChannelType_u16, true, false},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    FileFormatManager manager(false, true, false, true, true);
    manager.SetSilentMode(true);
    for (const char* ext : {"bmp", "png", "jpg", "tif", "psd", "hdr"}) {
        for (const WriterLossPlane& p : planes) {
            SCOPED_TRACE(std::string(ext) + " " + p.name);
            const PixelPlane plane = writerLossPlane(p);
            const QString path = dir->filePath(QStringLiteral("out.%1").arg(QLatin1String(ext)));
            QFile::remove(path);
            shared_ptr<MetaData> metadata(new MetaData);
            SaveOptionsPtr options = manager.GetNativeSaveOptions(path, plane, metadata);
            if (!options) {
                ADD_FAILURE() << manager.LastErrorText().toStdString();
                continue;
            }
            const LostFeaturesFlags lost = options->lostFeatures;
            if (!manager.Save(options, nullptr)) {
                ADD_FAILURE() << "not saved: " << manager.LastErrorText().toStdString();
                continue;
            }
            PixelPlane back;
            shared_ptr<MetaData> backMeta;
            if (!manager.LoadPlane(path, back, backMeta, nullptr, nullptr)) {
                ADD_FAILURE() << "not read back: " << manager.LastErrorText().toStdString();
                continue;
            }
            const DataStorage::ColorSpace space = back.channelSet(DataStorage::cfColor).colorSpace();
            EXPECT_EQ(space != p.space, lost.testFlag(lfColorSpace)) << "colour space " << int(space);
            // fewer levels are said; a type said as changed is changed (more
            // levels, or another form: HDR's shared exponents)
            if (writerLossRank(back.colorChannelType()) < writerLossRank(p.type)) {
                EXPECT_TRUE(lost.testFlag(lfBitDepth)) << "sample type " << int(back.colorChannelType());
            }
            if (lost.testFlag(lfBitDepth)) {
                EXPECT_NE(back.colorChannelType(), p.type);
            }
            if (p.profile) {
                // the profile comes back, or its loss is said (and the
                // colours are converted into the default profile)
                const bool kept = back.profile() && back.profile()->TakeProductName() ==
                                                        plane.profile()->TakeProductName();
                EXPECT_EQ(!kept, lost.testFlag(lfProfile) || lost.testFlag(lfColorSpace))
                    << "profile " << (back.profile() ? back.profile()->TakeProductName().toStdString() : "none");
            }
            if (p.alpha) {
                const double lowest = writerLossLowestAlpha(back);
                EXPECT_EQ(lowest > 0.9, lost.testFlag(lfAlpha)) << "lowest alpha " << lowest;
            }
        }
    }
}
