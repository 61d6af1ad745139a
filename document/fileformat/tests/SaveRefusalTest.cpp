// Saves the manager refuses before anything is written: an image past the
// format's side (by name, with the formats that hold it), and a format
// that throws while the save is prepared or written. Either way the file
// that was there stays as it was and nothing is left beside it.

#include "FakeFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <stdexcept>

using namespace TestFormats;

namespace {

QByteArray readRefused(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeRefused(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

PixelPlane planeRefused(int width, int height)
{
    return PixelPlane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                      DataStorage::ChannelType_u8, ISize(width, height), ProfilePtr());
}

// A format that throws what no format should let out: from the save's
// preparation or from the write itself (after writing some bytes).
class ThrowingFormat : public FakeFormat {
public:
    ThrowingFormat() : FakeFormat("THR!", "thr", "Throwing (*.thr)", eFileType(250), 0x3f) {}
    using FileFormatBase::FinalizeSaveOptions;
    void FinalizeSaveOptions(SaveOptionsPtr& options, const PixelPlane& plane, const ProfilePtr& profile,
                             const shared_ptr<MetaData>& metadata) const override
    {
        FileFormatBase::FinalizeSaveOptions(options, plane, profile, metadata);
        if (throwInFinalize)
            throw std::logic_error("TileDescriptor limit reached");
    }
    bool Save(const SaveOptionsPtr& options, ProgressData*) const override
    {
        options->device->write("half a file");
        if (throwInSave == 1)
            throw std::bad_alloc();
        if (throwInSave == 2)
            throw FileFormatError::limitExceeded("text layer raster", 10, 5);
        return true;
    }
    bool throwInFinalize = false;
    int throwInSave = 0;
};

class SaveRefusal : public ::testing::Test {
protected:
    void SetUp() override { m.addImageFormats(); }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    QTemporaryDir dir;
    TestManager m;
};

} // namespace

TEST_F(SaveRefusal, ImagePastTheSideIsRefusedByNameWithTheFormatsThatHoldIt)
{
    // The look-alike JPEG holds 65535 on a side and keeps profile and EXIF:
    // of the others only TIFF keeps both.
    const struct {
        int width, height;
        const char* error; // empty: saved
    } cases[] = {
        {65535, 1, ""},
        {1, 65535, ""},
        {65536, 1, "The image is 65536 x 1 pixels: JPEG holds at most 65535 pixels on a side (TIFF holds it)"},
        {3, 65536, "The image is 3 x 65536 pixels: JPEG holds at most 65535 pixels on a side (TIFF holds it)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const QString target = dir.filePath("out.jpg");
        writeRefused(target, "old contents");
        const PixelPlane plane = planeRefused(c.width, c.height);
        SaveOptionsPtr options = m.GetNativeSaveOptions(target, plane, nullptr);
        if (!*c.error) {
            ASSERT_TRUE(options);
            ASSERT_TRUE(m.Save(options, nullptr)) << m.LastErrorText().toStdString();
            EXPECT_EQ(QByteArray("JPG!partial"), readRefused(target));
        } else {
            EXPECT_FALSE(options);
            EXPECT_EQ(QString::fromLatin1(c.error), m.LastErrorText());
            // Options made by the format itself (as a dialog makes them) are
            // refused by the save in the same words.
            BaseCapsFlags features;
            LostFeaturesFlags lost;
            SaveOptionsPtr direct = m.jpeg->CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                                    plane.size(), features, lost);
            m.jpeg->FinalizeSaveOptions(direct, plane, ProfilePtr(), nullptr);
            direct->fileName = target;
            EXPECT_FALSE(m.Save(direct, nullptr));
            EXPECT_EQ(QString::fromLatin1(c.error), m.LastErrorText());
            EXPECT_EQ(QByteArray("old contents"), readRefused(target));
        }
        EXPECT_EQ(QStringList{"out.jpg"}, entries());
    }
}

TEST_F(SaveRefusal, SeveralHoldersAreNamedInOrderAndNoneIsSaidWhenNoneHoldsIt)
{
    // Alpha and profile are kept by the PNG and TIFF look-alikes (the BMP
    // one keeps no profile, the JPEG one no alpha): a format of those
    // features and a side of 100 names the two, in order.
    auto* small = new FakeFormat("SML!", "sml", "Small (*.sml)", eFileType(251), 7, 100);
    m.AddFormat(small);
    SaveOptionsPtr options = m.GetNativeSaveOptions(dir.filePath("x.sml"), planeRefused(101, 1), nullptr);
    EXPECT_FALSE(options);
    EXPECT_EQ("The image is 101 x 1 pixels: SML holds at most 100 pixels on a side (PNG, TIFF hold it)",
              m.LastErrorText().toStdString());
    // A side no other format of its features holds: no holder is named.
    auto* tiny = new FakeFormat("TNY!", "tny", "Tiny (*.tny)", eFileType(252), 0x7f, 10);
    m.AddFormat(tiny);
    EXPECT_EQ("The image is 11 x 2 pixels: TNY holds at most 10 pixels on a side",
              m.SideRefusal(*tiny, 11, 2).toStdString());
    EXPECT_TRUE(m.SideRefusal(*tiny, 10, 10).isEmpty());
    EXPECT_EQ(QStringList(), entries());
}

// The largest side is held inclusively, on each axis, by the format and by
// the formats named as holders: a side at a format's largest, one below and
// one above, wide and tall; a holder whose largest is the side holds it,
// one a pixel short does not.
TEST_F(SaveRefusal, TheLargestSideIsHeldAtTheValueOnEachAxisAndByEachHolder)
{
    auto* tiny = new FakeFormat("TNY!", "tny", "Tiny (*.tny)", eFileType(252), 0x7f, 10);
    m.AddFormat(tiny);
    const struct {
        int width, height;
        bool refused;
    } sides[] = {{10, 3, false}, {3, 10, false}, {9, 9, false}, {10, 10, false},
                 {11, 3, true},  {3, 11, true},  {11, 10, true}, {10, 11, true}};
    for (const auto& c : sides)
        EXPECT_EQ(m.SideRefusal(*tiny, c.width, c.height).isEmpty(), !c.refused) << c.width << " x " << c.height;

    // Holders of the small format's features (alpha, profile) with a largest
    // side one short of the image's, at it and one over: the last two hold it.
    auto* small = new FakeFormat("SML!", "sml", "Small (*.sml)", eFileType(251), 7, 100);
    m.AddFormat(small);
    m.AddFormat(new FakeFormat("HLA!", "hla", "Short (*.hla)", eFileType(253), 7, 100));
    m.AddFormat(new FakeFormat("HLB!", "hlb", "At (*.hlb)", eFileType(254), 7, 101));
    m.AddFormat(new FakeFormat("HLC!", "hlc", "Over (*.hlc)", eFileType(249), 7, 102));
    for (const auto& size : {std::pair<int, int>(101, 2), std::pair<int, int>(2, 101)})
        EXPECT_EQ("The image is " + std::to_string(size.first) + " x " + std::to_string(size.second) +
                      " pixels: SML holds at most 100 pixels on a side (HLB, HLC, PNG, TIFF hold it)",
                  m.SideRefusal(*small, size.first, size.second).toStdString());
    EXPECT_EQ(QStringList(), entries());
}

TEST_F(SaveRefusal, ExceptionsOfAFormatBecomeNamedErrorsAndKeepTheOldFile)
{
    auto* thrower = new ThrowingFormat;
    m.AddFormat(thrower);
    const QString target = dir.filePath("out.thr");
    const PixelPlane plane = planeRefused(4, 3);
    const struct {
        bool inFinalize;
        int inSave;
        const char* error;
    } cases[] = {
        {true, 0, "The THR writer failed: TileDescriptor limit reached"},
        {false, 1, "The THR writer failed: std::bad_alloc"},
        {false, 2, "File too large: text layer raster is 10, the limit is 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        writeRefused(target, "old contents");
        thrower->throwInFinalize = c.inFinalize;
        thrower->throwInSave = c.inSave;
        SaveOptionsPtr options;
        ASSERT_NO_THROW(options = m.GetNativeSaveOptions(target, plane, nullptr));
        if (c.inFinalize) {
            EXPECT_FALSE(options);
        } else {
            ASSERT_TRUE(options);
            bool saved = true;
            ASSERT_NO_THROW(saved = m.Save(options, nullptr));
            EXPECT_FALSE(saved);
        }
        EXPECT_EQ(QString::fromLatin1(c.error), m.LastErrorText());
        EXPECT_EQ(QByteArray("old contents"), readRefused(target));
        EXPECT_EQ(QStringList{"out.thr"}, entries());
    }
    // Without a throw the file is replaced.
    thrower->throwInFinalize = false;
    thrower->throwInSave = 0;
    SaveOptionsPtr options = m.GetNativeSaveOptions(target, plane, nullptr);
    ASSERT_TRUE(options);
    ASSERT_TRUE(m.Save(options, nullptr)) << m.LastErrorText().toStdString();
    EXPECT_EQ(QByteArray("half a file"), readRefused(target));
}
