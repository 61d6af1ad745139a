// The CR2 reader's sound files for the generated camera tag test
// (CameraTagCells.h), and the cells of that reader a user met, each tried
// alone.
#include "document/fileformat/formats/cr2/Cr2Tags.h"
#include "document/fileformat/formats/cr2/FileFormatCr2.h"
#include "document/fileformat/formats/tests/CameraTagCells.h"
#include "document/fileformat/formats/tests/Cr2Writer.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace CameraTagCellsCr2Tests {

using namespace CameraTagCells;
using namespace Nuvel::Document::FileFormat;

// Every declared CR2 tag the development takes (the previews' lengths are
// read for previews only).
std::vector<const Declaration*> cr2Declarations()
{
    std::vector<const Declaration*> all;
    for (const auto& list : {std::vector<const Declaration*>(std::begin(Cr2Tags::Ifd0::kAll), std::end(Cr2Tags::Ifd0::kAll)),
                             std::vector<const Declaration*>(std::begin(Cr2Tags::Exif::kAll), std::end(Cr2Tags::Exif::kAll)),
                             std::vector<const Declaration*>(std::begin(Cr2Tags::MakerNote::kAll),
                                                             std::end(Cr2Tags::MakerNote::kAll)),
                             std::vector<const Declaration*>(std::begin(Cr2Tags::Raw::kAll), std::end(Cr2Tags::Raw::kAll))})
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

// The entries of a declared tag in the directory its declaration names:
// IFD0 to IFD3 of the chain, the EXIF directory, the Canon maker note
// (whose offsets count from the file's start).
std::vector<EntryAt> cr2Entries(const std::vector<unsigned char>& sound, const Declaration& d)
{
    std::vector<unsigned char> f = sound;
    TiffBytes t(f);
    std::vector<EntryAt> found;
    auto fits = [&](std::uint32_t at) { return at >= 8 && std::size_t(at) + 2 <= f.size(); };
    // The entry of `tag` in the directory at `at` (0: none).
    auto pointer = [&](std::uint32_t at, unsigned tag) -> std::uint32_t {
        const std::uint32_t n = t.get(at, 2);
        for (std::uint32_t i = 0; i < n; ++i)
            if (t.get(std::size_t(at) + 2 + 12 * std::size_t(i), 2) == tag)
                return t.get(std::size_t(at) + 2 + 12 * std::size_t(i) + 8, 4);
        return 0;
    };
    auto look = [&](std::uint32_t at, const char* where) {
        if (!fits(at) || std::strcmp(where, d.where) != 0)
            return;
        const std::uint32_t n = t.get(at, 2);
        for (std::uint32_t i = 0; i < n && std::size_t(at) + 2 + 12 * std::size_t(i + 1) <= f.size(); ++i)
            if (t.get(std::size_t(at) + 2 + 12 * std::size_t(i), 2) == d.number)
                found.push_back({std::size_t(at) + 2 + 12 * std::size_t(i), at, n, 0, where});
    };
    std::uint32_t ifd = t.get(4, 4);
    for (int k = 0; k < 4 && fits(ifd); ++k) {
        const std::string name = "IFD" + std::to_string(k);
        look(ifd, name.c_str());
        if (k == 0) {
            const std::uint32_t exif = pointer(ifd, 34665);
            if (fits(exif)) {
                look(exif, "EXIF");
                look(pointer(exif, 37500), "MakerNote");
            }
        }
        ifd = t.get(std::size_t(ifd) + 2 + 12 * std::size_t(t.get(ifd, 2)), 4);
    }
    return found;
}

std::vector<unsigned char> cr2Sound(const Cr2Testing::Cr2Options& o)
{
    return Cr2Testing::Cr2Writer::write(Cr2Testing::testSensor(o, 7), o);
}

// The camera white balance levels of every setting (32-bit words): not
// taken beside the colour data, judged all the same.
std::vector<std::uint32_t> cameraWhiteBalance()
{
    std::vector<std::uint32_t> cwb(80);
    for (std::size_t i = 0; i < cwb.size(); ++i)
        cwb[i] = std::uint32_t(900 + (i * 37) % 1400);
    return cwb;
}

std::vector<Reader> cr2Readers()
{
    std::vector<Reader> r;
    const std::vector<const Declaration*> cr2 = cr2Declarations();
    {
        // Two components in one slice, the colour data's levels, the
        // camera white balance beside them, the level camera.
        Cr2Testing::Cr2Options o;
        o.slices = {1, 128, 128};
        o.cameraWhiteBalance = cameraWhiteBalance();
        o.apertures = true;
        Reader reader{"CR2", [=] { return cr2Sound(o); }, &develop<FileFormatCr2>, cr2};
        reader.entries = &cr2Entries;
        r.push_back(reader);
    }
    {
        // Four components in three slices, the camera turned (the camera
        // information's byte, by the model id), no colour data: the camera
        // white balance of the shot's setting.
        Cr2Testing::Cr2Options o;
        o.components = 4;
        o.slices = {2, 96, 64};
        o.cameraOrientation = 1;
        o.colorBalance = false;
        o.whiteBalance = 5;
        o.cameraWhiteBalance = cameraWhiteBalance();
        o.apertures = true;
        Reader reader{"CR2 turned, camera white balance", [=] { return cr2Sound(o); }, &develop<FileFormatCr2>, cr2};
        reader.entries = &cr2Entries;
        r.push_back(reader);
    }
    return r;
}

const Register cr2Files(ftCR2, "CR2", &cr2Readers);

// The file with the first entry of a declared tag stored with another
// field type.
std::vector<unsigned char> retyped(std::vector<unsigned char> f, const Declaration& d, unsigned type)
{
    const std::vector<EntryAt> entries = cr2Entries(f, d);
    EXPECT_FALSE(entries.empty()) << d.name;
    if (!entries.empty())
        TiffBytes(f).put(entries[0].at + 2, 2, type);
    return f;
}

// The model id retyped was read as another id (its low half as SHORT, its
// bytes as FLOAT): another model's borders, pattern and matrices in
// silence. Now it is said, and the picture is the file's without it; the
// slices retyped were decoded unsliced in silence, now refused naming
// them. (exiftool reads each edit's values as its new type; dcraw reads
// the slices as three SHORT values whatever their type.)
TEST(CameraTagCellsCr2, TheModelIdAndTheSlicesRetypedAreNamed)
{
    Cr2Testing::Cr2Options o;
    o.slices = {1, 128, 128};
    o.cameraOrientation = 1;
    const std::vector<unsigned char> sound = cr2Sound(o);
    const Outcome made = develop<FileFormatCr2>(sound);
    ASSERT_EQ(made.error, QString());
    std::vector<unsigned char> without = sound;
    TiffBytes(without).put(cr2Entries(sound, Cr2Tags::MakerNote::ModelID)[0].at, 2, 0xFEFE);
    const Outcome bare = develop<FileFormatCr2>(without);
    ASSERT_EQ(bare.error, QString());
    ASSERT_NE(bare.picture, made.picture); // (the model's turn and matrices)
    // (IFD, 13, is the type of a place, which the id is not: said too.)
    for (unsigned type : {1u, 2u, 3u, 6u, 7u, 8u, 9u, 11u, 13u}) {
        SCOPED_TRACE(type);
        const Outcome got = develop<FileFormatCr2>(retyped(sound, Cr2Tags::MakerNote::ModelID, type));
        ASSERT_EQ(got.error.toStdString(), "");
        EXPECT_EQ(got.picture, bare.picture);
        ASSERT_EQ(got.warnings.size(), 1);
        EXPECT_TRUE(got.warnings[0].contains(QLatin1String("ModelID"))) << got.warnings[0].toStdString();
    }
    // (Types of 8 bytes take the field for an offset: the id, past the
    // end of the file.)
    for (unsigned type : {5u, 10u, 12u})
        EXPECT_EQ(develop<FileFormatCr2>(retyped(sound, Cr2Tags::MakerNote::ModelID, type)).error.toStdString(),
                  "Damaged file! The values of the tag ModelID lie past the end of the file.");
    for (unsigned type : {1u, 4u, 5u, 8u, 9u, 11u, 12u, 13u}) {
        SCOPED_TRACE(type);
        const Outcome got = develop<FileFormatCr2>(retyped(sound, Cr2Tags::Raw::RawImageSegmentation, type));
        EXPECT_TRUE(got.picture.empty());
        EXPECT_TRUE(got.error.startsWith(QLatin1String("Damaged file! The tag RawImageSegmentation cannot be used (it "
                                                       "is stored with the field type ")))
            << got.error.toStdString();
    }
}

// exiftool reads the edits above as the reader judges them: the model id
// retyped as SHORT is another number (its low half), the slices as LONG
// three other numbers.
TEST(CameraTagCellsCr2, ExiftoolReadsTheRetypedValuesAsOtherValues)
{
    ASSERT_TRUE(toolsPresent({kExiftool}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Cr2Testing::Cr2Options o;
    o.slices = {1, 128, 128};
    const std::vector<unsigned char> sound = cr2Sound(o);
    const QString model = Cr2Testing::writeFile(dir.path(), "model.cr2", retyped(sound, Cr2Tags::MakerNote::ModelID, 3));
    const QString slices =
        Cr2Testing::writeFile(dir.path(), "slices.cr2", retyped(sound, Cr2Tags::Raw::RawImageSegmentation, 4));
    bool ok = false;
    const QString id = QString::fromUtf8(runTool(kExiftool, {"-s3", "-n", "-CanonModelID", model}, &ok)).trimmed();
    ASSERT_TRUE(ok);
    EXPECT_EQ(id, QString::number(o.modelId & 0xFFFF));
    const QString cut = QString::fromUtf8(runTool(kExiftool, {"-s3", "-n", "-CR2CFAPattern", "-RawImageSegmentation",
                                                               slices}, &ok)).trimmed();
    ASSERT_TRUE(ok);
    EXPECT_NE(cut, QStringLiteral("1 128 128"));
}

// A layout the reader cannot decode was "Bad File Format" or "Damaged
// file!" alone (the user read "its data does not follow its format" or
// "the image's size cannot be read"): each refusal names the tag, its
// value and why. Each bound is tried at the value, one below and one
// above.
TEST(CameraTagCellsCr2, LayoutsThatCannotBeDecodedNameTheirTag)
{
    auto with = [](auto edit) {
        Cr2Testing::Cr2Options o;
        o.slices = {2, 96, 64};
        edit(o);
        return cr2Sound(o);
    };
    const std::vector<unsigned char> sound = with([](Cr2Testing::Cr2Options&) {});
    std::vector<unsigned char> noTables = sound;
    for (std::size_t i = 16; i + 1 < noTables.size(); ++i)
        if (noTables[i] == 0xFF && noTables[i + 1] == 0xC4) {
            noTables[i + 1] = 0xE1; // (an application segment in its place)
            break;
        }
    const std::string slices = "Damaged file! The tag RawImageSegmentation holds ";
    const struct {
        const char* name;
        std::vector<unsigned char> file;
        std::string error; // empty: developed
    } cases[] = {
        {"slices of the sensor's width", sound, ""},
        {"slices one column short",
         with([](Cr2Testing::Cr2Options& o) { o.slices = {2, 96, 63}; }),
         slices + "2, 96, 63: slices of 255 columns, where the sensor rows hold 256."},
        {"slices one column over",
         with([](Cr2Testing::Cr2Options& o) { o.slices = {2, 96, 65}; }),
         slices + "2, 96, 65: slices of 257 columns, where the sensor rows hold 256."},
        {"a slice of no columns",
         with([](Cr2Testing::Cr2Options& o) { o.slices = {2, 128, 0}; }),
         slices + "2, 128, 0: slices of 256 columns, where the sensor rows hold 256."},
        // (The 40D's left margin is its border less 10 columns: the first
        // slice must hold more.)
        {"the first slice one column wider than the left margin",
         with([](Cr2Testing::Cr2Options& o) { o.leftBorder = 105; }), ""},
        {"the first slice as wide as the left margin",
         with([](Cr2Testing::Cr2Options& o) { o.leftBorder = 106; }),
         slices + "2, 96, 64, whose outer slices do not hold the sensor's margins of 96 and 0 columns."},
        {"the first slice narrower than the left margin",
         with([](Cr2Testing::Cr2Options& o) { o.leftBorder = 107; }),
         slices + "2, 96, 64, whose outer slices do not hold the sensor's margins of 97 and 0 columns."},
        {"a visible area of 2 columns",
         with([](Cr2Testing::Cr2Options& o) {
             o.slices = {};
             o.leftBorder = 264;
         }),
         ""},
        {"a visible area of 1 column",
         with([](Cr2Testing::Cr2Options& o) {
             o.slices = {};
             o.leftBorder = 265;
         }),
         "Damaged file! The tag SensorInfo holds 265, 12, 251, 165, which does not lie inside the image of 256 x 168."},
        {"no visible column",
         with([](Cr2Testing::Cr2Options& o) {
             o.slices = {};
             o.leftBorder = 266;
         }),
         "Damaged file! The tag SensorInfo holds 266, 12, 251, 165, which does not lie inside the image of 256 x 168."},
        {"no Huffman tables", noTables,
         "Damaged file! The tag StripOffsets points at 16, to a lossless JPEG stream whose header cannot be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome got = develop<FileFormatCr2>(c.file);
        EXPECT_EQ(got.error.toStdString(), c.error);
        EXPECT_EQ(got.picture.empty(), !c.error.empty());
    }
}

// A camera-information block that ends before the model's orientation
// byte, and a camera white balance that ends before the levels of the
// shot's setting, were read as a level camera and as no balance in
// silence; now each is said and the picture is the file's without it.
// (The 40D's byte is at 0x30: a block of 49 bytes holds it. The setting 5
// takes the 32-bit levels 58 to 61: 248 bytes hold them.)
TEST(CameraTagCellsCr2, RecordsThatEndBeforeTheirValueAreSaid)
{
    Cr2Testing::Cr2Options o;
    o.slices = {1, 128, 128};
    o.cameraOrientation = 1;
    o.colorBalance = false;
    o.whiteBalance = 5;
    o.cameraWhiteBalance = cameraWhiteBalance();
    const std::vector<unsigned char> sound = cr2Sound(o);
    const Outcome made = develop<FileFormatCr2>(sound);
    ASSERT_EQ(made.error.toStdString(), "");
    ASSERT_TRUE(made.warnings.isEmpty());
    const struct {
        const Declaration* tag;
        std::uint32_t count;
        const char* said; // empty: as the sound file
    } cases[] = {
        {&Cr2Tags::MakerNote::CameraInfo, 50, ""},
        {&Cr2Tags::MakerNote::CameraInfo, 49, ""},
        {&Cr2Tags::MakerNote::CameraInfo, 48, "The tag CameraInfo cannot be used (it holds 48 values where 49 are needed)"},
        {&Cr2Tags::MakerNote::CameraInfo, 1, "The tag CameraInfo cannot be used (it holds 1 value where 49 are needed)"},
        {&Cr2Tags::MakerNote::CameraWhiteBalance, 249, ""},
        {&Cr2Tags::MakerNote::CameraWhiteBalance, 248, ""},
        {&Cr2Tags::MakerNote::CameraWhiteBalance, 247,
         "The tag CameraWhiteBalance cannot be used (it holds 247 values where 248 are needed)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag->name) + " " + std::to_string(c.count));
        std::vector<unsigned char> edited = sound, without = sound;
        const std::vector<EntryAt> entries = cr2Entries(sound, *c.tag);
        ASSERT_EQ(entries.size(), 1u);
        TiffBytes(edited).put(entries[0].at + 4, 4, c.count);
        TiffBytes(without).put(entries[0].at, 2, 0xFEFE);
        const Outcome got = develop<FileFormatCr2>(edited);
        ASSERT_EQ(got.error.toStdString(), "");
        if (*c.said == 0) {
            EXPECT_TRUE(got.warnings.isEmpty());
            EXPECT_EQ(got.picture, made.picture);
        } else {
            ASSERT_EQ(got.warnings.size(), 1);
            EXPECT_TRUE(got.warnings[0].startsWith(QLatin1String(c.said))) << got.warnings[0].toStdString();
            EXPECT_EQ(got.picture, develop<FileFormatCr2>(without).picture);
            EXPECT_NE(got.picture, made.picture);
        }
    }
}

// A maker-note pointer into the file's header, IFD0 or the EXIF directory
// that holds it read other entries as the maker note, refused for the
// records they lack ("The tag SensorInfo is missing"): now refused naming
// the pointer and where it points.
TEST(CameraTagCellsCr2, AMakerNotePointerIntoAnotherDirectoryIsNamed)
{
    Cr2Testing::Cr2Options o;
    const std::vector<unsigned char> sound = cr2Sound(o);
    std::vector<unsigned char> probe = sound;
    TiffBytes t(probe);
    const std::uint32_t ifd0 = t.get(4, 4);
    const std::vector<EntryAt> exposure = cr2Entries(sound, Cr2Tags::Exif::ExposureTime);
    ASSERT_EQ(exposure.size(), 1u);
    const std::uint32_t exif = exposure[0].directory;
    std::size_t pointer = 0;
    for (std::uint32_t i = 0; i < t.get(exif, 2); ++i)
        if (t.get(std::size_t(exif) + 2 + 12 * std::size_t(i), 2) == 37500)
            pointer = std::size_t(exif) + 2 + 12 * std::size_t(i);
    ASSERT_NE(pointer, 0u);
    const std::string refused = "Damaged file! The tag MakerNote cannot be used (it points ";
    const struct {
        std::uint32_t at;
        std::string error;
    } cases[] = {
        {0, refused + "to 0)."},
        {7, refused + "to 0)."},
        {ifd0, refused + "to IFD0)."},
        {exif, refused + "back into the directory that holds it)."},
        {exif + 2 + 12 * t.get(exif, 2) + 3, refused + "back into the directory that holds it)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        std::vector<unsigned char> f = sound;
        TiffBytes(f).put(pointer + 8, 4, c.at);
        EXPECT_EQ(develop<FileFormatCr2>(f).error.toStdString(), c.error);
    }
}

} // namespace CameraTagCellsCr2Tests
