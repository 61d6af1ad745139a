// The registry through which the manager creates its formats. The tests
// register stand-ins for types no format library of this build registers
// (TIFF, PSD) and remove them again; the program's own formats are
// registered by the test program's main().

#include "FakeFormat.h"

#include "document/fileformat/FormatRegistry.h"
#include "document/fileformat/formats/RegisterFormats.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <memory>

using namespace TestFormats;

namespace {

FileFormatBase* makeTiff() { return new FakeFormat("TIF!", "tif", "Tagged Image File Format (*.tif *.tiff)", ftTIFF, 0xf); }
FileFormatBase* makeOtherTiff() { return new FakeFormat("TIF2", "tiff", "Other TIFF (*.tiff)", ftTIFF, 0x3); }
FileFormatBase* makePsd() { return new FakeFormat("8BPS", "psd", "Photoshop (*.psd)", ftPSD, 0xf); }

QStringList extensions(const FileFormatManager& m)
{
    QStringList list;
    for (const FileFormatBase* f : m.Formats())
        list << f->Extension();
    return list;
}

// The tests register stand-ins in the TIFF and PSD slots: the program's own
// TIFF and PSB formats are taken away for each test and registered again
// after it (PSB rides on the PSD switch).
class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFormat(ftTIFF, nullptr);
        RegisterFormat(ftPSB, nullptr);
    }
    void TearDown() override
    {
        RegisterFormat(ftPSD, nullptr);
        RegisterImageFormats();
    }
};

} // namespace

TEST_F(Registry, ManagerCreatesTheRegisteredTypesOfItsSwitchesInItsOrder)
{
    RegisterFormat(ftTIFF, &makeTiff);
    RegisterFormat(ftPSD, &makePsd);
    // The PSD switch alone: only PSD, although TIFF is registered too.
    EXPECT_EQ(QStringList{"psd"}, extensions(FileFormatManager(false, true, false, false, false)));
    // The image switch: TIFF after the image formats the program registered.
    const QStringList images = extensions(FileFormatManager(false, false, false, true, false));
    ASSERT_FALSE(images.isEmpty());
    EXPECT_EQ("tif", images.last());
    EXPECT_FALSE(images.contains("psd"));
    // Both: PSD comes first, as in the manager's order.
    const QStringList both = extensions(FileFormatManager(false, true, false, true, false));
    EXPECT_EQ("psd", both.first());
    EXPECT_EQ("tif", both.last());
}

TEST_F(Registry, RegisteringAgainReplacesAndNullRemoves)
{
    EXPECT_EQ(nullptr, CreateFormat(ftTIFF));
    RegisterFormat(ftTIFF, &makeTiff);
    RegisterFormat(ftTIFF, &makeOtherTiff);
    std::unique_ptr<FileFormatBase> format(CreateFormat(ftTIFF));
    ASSERT_NE(nullptr, format);
    EXPECT_STREQ("tiff", format->Extension());
    FileFormatManager manager(false, false, false, true, false);
    EXPECT_TRUE(manager.IsSupportedExtension("tiff", FileFormatManager::actionLoad));
    EXPECT_FALSE(manager.IsSupportedExtension("tif", FileFormatManager::actionLoad));

    RegisterFormat(ftTIFF, nullptr);
    EXPECT_EQ(nullptr, CreateFormat(ftTIFF));
    EXPECT_FALSE(FileFormatManager(false, false, false, true, false).IsSupportedExtension("tiff", FileFormatManager::actionLoad));
}

TEST_F(Registry, EveryCreationIsANewObjectOfTheCaller)
{
    RegisterFormat(ftPSD, &makePsd);
    std::unique_ptr<FileFormatBase> a(CreateFormat(ftPSD));
    std::unique_ptr<FileFormatBase> b(CreateFormat(ftPSD));
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(ftPSD, a->FileFormatType());
}

namespace {
QStringList g_warnings;
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}
} // namespace

TEST_F(Registry, AManagerWithNothingRegisteredSaysWhy)
{
    // Everything the program registered is taken away for the test and
    // registered again after it.
    struct Restore {
        ~Restore() { RegisterImageFormats(); }
    } restore;
    for (int type = ftNuvel; type <= ftPSB; ++type)
        RegisterFormat(eFileType(type), nullptr);
    ASSERT_FALSE(AnyFormatRegistered());

    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    const FileFormatManager manager;
    FileFormatManager(false, false, false, false, false); // no switch on: nothing wanted, nothing said
    qInstallMessageHandler(previous);

    EXPECT_TRUE(manager.Formats().empty());
    ASSERT_EQ(1, g_warnings.size());
    EXPECT_TRUE(g_warnings[0].contains("no file format is registered")) << g_warnings[0].toStdString();
}
