// The ORF reader against generated files: every storage layout decodes to
// the generator's own mosaic sample for sample and to what dcraw and LibRaw
// read from the same files; the maker-note values agree with exiftool's;
// the tables, the derived sensor values, previews and damaged files.

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/orf/FileFormatOrf.h"
#include "document/fileformat/formats/orf/fuzz/OrfFuzzBody.h"
#include "document/fileformat/formats/orf/OrfFileStruct.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/DevelopCompare.h"
#include "document/fileformat/formats/tests/OrfWriter.h"
#include "document/fileformat/formats/tests/Tools.h"
#include "document/fileformat/raw/RawPlaneVariant.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <random>

using namespace FormatTests;
using OrfTesting::Layout;
using OrfTesting::OrfOptions;
using OrfTesting::OrfWriter;

namespace orftest {

// The paths are absolute, so the tools are taken from these places and not from the search path.
// Each test that runs one first asserts toolsPresent, so a machine where that reports false fails
// the test instead of passing over it.
const char* const kDcraw = "/usr/bin/dcraw";                  // dcraw
const char* const kUnprocessedRaw = "/usr/bin/unprocessed_raw"; // libraw-bin
const char* const kRawIdentify = "/usr/bin/raw-identify";       // libraw-bin

// A mosaic with gradients, edges and noise over the range of `bits`.
std::vector<std::uint16_t> mosaic(int width, int height, int bits, unsigned seed)
{
    // A seeded generator makes the mosaic a function of its arguments: a test can call again with
    // the same size, depth and seed and get the same samples. The distribution's algorithm is left
    // to the standard library, so the noise may differ between toolchains, and no test may rely on
    // a literal noise value.
    std::mt19937 g(seed);
    const int top = (1 << bits) - 1;
    std::uniform_int_distribution<int> noise(0, top);
    std::vector<std::uint16_t> s(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // For 12 bits top is 4095 and the factor is 4095 / 255 + 1 = 17, so one step in x adds
            // 97 * 17 = 1649. At x = 3 in row 0 the product 4947 wraps to 851, which puts hard
            // edges between the ramps. The remainder keeps each value in 0 to top.
            int v = ((x * 97 + y * 31) * (top / 255 + 1)) % (top + 1);
            // In a row one site in eleven gets noise, and the place shifts with y: x = 0, 11, 22
            // in row 0 and x = 3, 14, 25 in row 1. All columns and both row parities are therefore
            // hit over the picture.
            if ((x * 7 + y) % 11 == 0)
                v = noise(g);
            // This runs after the noise so that the corner stays flat, with values 64 to 79. The
            // lowest, 64, equals the black level that the raw-data check in EntryPoints subtracts,
            // so that corner tests samples at black and just above it.
            if (x > width / 2 && y > height / 2)
                v = 64 + ((x + y) & 15); // a flat, dark corner
            s[std::size_t(y) * width + x] = std::uint16_t(v);
        }
    return s;
}

// Writes the bytes under dir and returns the full path for the outside tools. A name used before
// is overwritten, which DevelopedLikeDcraw relies on when it writes "photo.orf" once for each set
// of blacks.
QString writeFile(const QString& dir, const QString& name, const std::vector<unsigned char>& bytes)
{
    const QString path = dir + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The write may still sit in the file object's buffer here. The object is destroyed on return,
    // which flushes and closes the file, so a tool started by the caller sees all the bytes.
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

// Makes a copy, so the result outlives the vector. The length is passed along because the data
// holds zero bytes that would otherwise end the string early.
QByteArray bytesOf(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

// Our 16-bit mosaic of the active area: each site's channel of its colour,
// the other channels checked empty.
std::vector<std::uint16_t> decode(QIODevice* device, int* width = nullptr)
{
    // The steps depend on each other: ReadMetaData fills the structure, SetCodec prepares the
    // decoder from it, and only then can rows be read. The device must already be open and must
    // stay alive through the call.
    OrfFileStruct orf(device);
    PContainerNode root;
    // The function returns a value, so gtest's ASSERT macros, which return nothing, cannot be
    // used. A failure is recorded and the decoding goes on.
    EXPECT_TRUE(orf.ReadMetaData(root));
    orf.SetCodec();
    PixelPlane plane;
    // Value 2 marks rows stored as two fields, as RowsInTwoFields checks, and those need
    // ReadImage2 to put even and odd rows back in place. The other files go through ReadImage,
    // which takes the rows in order.
    if (orf.PhotometricInterpretation == 2)
        orf.ReadImage2(plane, nullptr);
    else
        orf.ReadImage(plane, nullptr);
    // The samples come interleaved as red, green, blue, two bytes each. A 64 x 48 image gives 3072
    // sites, hence 18432 bytes and 9216 values in v, of which one in three ends up in the result.
    const std::vector<std::uint8_t> b =
        samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
    std::vector<std::uint16_t> v(b.size() / 2);
    std::memcpy(v.data(), b.data(), b.size());
    // The colour number from the pattern doubles as the channel's place in each triple, 0 red, 1
    // green, 2 blue. That only holds while the channel list given to samples keeps this order.
    const SensorColor colour(orf.CFAPattern);
    std::vector<std::uint16_t> out(v.size() / 3);
    for (int y = 0; y < plane.height(); ++y)
        for (int x = 0; x < plane.width(); ++x) {
            const std::size_t i = std::size_t(y) * plane.width() + x;
            const unsigned c = colour(unsigned(x), unsigned(y));
            out[i] = v[i * 3 + c];
            // The plane must be a bare mosaic: a value in a channel that is not the site's own
            // would mean that interpolation or a wrong pattern had touched it. The check is exact,
            // since an empty channel is zero and not merely small.
            for (unsigned k = 0; k < 3; ++k) {
                if (k != c) {
                    EXPECT_EQ(v[i * 3 + k], 0) << x << "," << y;
                }
            }
        }
    // This is the active width after the right margin has been dropped, so it can be less than the
    // width stored in the file. Callers hand it to crop to cut the generator's mosaic and the
    // tools' output to the same columns.
    if (width)
        *width = plane.width();
    return out;
}

std::vector<std::uint16_t> decodeFile(const QString& path, int* width = nullptr)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return decode(&f, width);
}

// Keeps the first samples of each row and drops the rest, without gaps between the rows. With
// width 80 and keep 60, row 2 is taken from index 160 up to 220, and 48 rows give 2880 samples.
// keep must not exceed width, or a row would run on into the next.
std::vector<std::uint16_t> crop(const std::vector<std::uint16_t>& s, int width, int height, int keep)
{
    std::vector<std::uint16_t> out;
    for (int y = 0; y < height; ++y)
        out.insert(out.end(), s.begin() + std::ptrdiff_t(y) * width, s.begin() + std::ptrdiff_t(y) * width + keep);
    return out;
}

// Binary PNM stores 16-bit samples with the high byte first whatever the machine, so they are put
// together by hand: 0x0F then 0xFF gives 4095. The casts to unsigned matter, because a plain char
// of 0x80 or more may be negative and would spoil the sum. The input must hold two bytes a sample.
std::vector<std::uint16_t> pnmSamples(const Pnm& p)
{
    std::vector<std::uint16_t> v(std::size_t(p.data.size()) / 2);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint16_t((static_cast<unsigned char>(p.data[int(2 * i)]) << 8) |
                             static_cast<unsigned char>(p.data[int(2 * i + 1)]));
    return v;
}

// One way of storing the same kind of mosaic: the name labels failures, the options go to the
// writer. When referencesRead is false the loop compares with the generator's mosaic and stops
// there, as the outside tools would read other numbers from the file.
struct LayoutCase {
    const char* name;
    OrfOptions o;
    bool referencesRead; // dcraw and LibRaw take the layout as stored
};

std::vector<LayoutCase> layouts()
{
    std::vector<LayoutCase> cases;
    // Each case starts from fresh default options and edits only what makes it different, so a
    // setting cannot leak from one case into the next. The parameter is generic because every
    // lambda has a type of its own.
    auto add = [&](const char* name, auto edit, bool references = true) {
        OrfOptions o;
        edit(o);
        cases.push_back({name, o, references});
    };
    // The empty edit leaves the writer's defaults. TagsOfNoValuesAreRefused takes this case as the
    // front of the list and needs it to develop, so it has to stay first.
    add("12-bit in 32-bit words, IIRO", [](OrfOptions&) {});
    // (Both references read the words little-endian whatever the file's
    // byte order; the reader takes them in the file's order.)
    add("12-bit in 32-bit words, MMOR", [](OrfOptions& o) { o.bigEndian = true; }, false);
    // Both references take every 12-bit Olympus strip of 1.5 bytes a site
    // for 32-bit words: the generator's mosaic is the truth here.
    add("12-bit triples, IIRS", [](OrfOptions& o) {
        o.layout = Layout::Triples12;
        o.roSignature = false;
    }, false);
    add("Olympus Huffman, OLYMPUS maker note", [](OrfOptions& o) {
        o.layout = Layout::Huffman;
        o.model = "E-PL2";
    });
    add("Olympus Huffman, big-endian maker note in a little-endian file", [](OrfOptions& o) {
        o.layout = Layout::Huffman;
        o.makerNoteBigEndian = true;
    });
    add("padded 12-bit triples, one strip", [](OrfOptions& o) {
        o.layout = Layout::Padded12;
        // 80 x 48 sites at 1.5 bytes are 5760 bytes, exactly 384 groups of 15, so no group is left
        // partly filled. The depth is set to 16 while the samples handed to the writer have 12
        // bits, which is how this layout is tagged.
        o.width = 80; // 20 sites of the right margin dropped
        o.bits = 16;
        o.roSignature = false;
    });
    return cases;
}

} // namespace orftest

// Each layout is written, decoded by our reader and compared with the generator first, then with
// the two tools where they can read it. The generator comes first because a mismatch there ends
// the test, and agreement with the tools would say little about a wrong mosaic.
TEST(OrfReader, SensorDataMatchesTheGeneratorDcrawAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({orftest::kDcraw, orftest::kUnprocessedRaw}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    unsigned seed = 10;
    for (const orftest::LayoutCase& c : orftest::layouts()) {
        // The seed goes up before use, so the six layouts get seeds 11 to 16. Each has its own
        // picture and its own file name, and one layout's output cannot be mistaken for another's.
        const std::vector<std::uint16_t> s = orftest::mosaic(c.o.width, c.o.height, 12, ++seed);
        const QString path = orftest::writeFile(dir->path(), QString("layout%1.orf").arg(seed), OrfWriter::write(s, c.o));
        int width = 0;
        const std::vector<std::uint16_t> ours = orftest::decodeFile(path, &width);
        // The truth is cut to the width our reader reported, so a wrong margin would not show in
        // this comparison. The widths themselves are checked against fixed numbers in
        // DerivedSensorValues.
        const std::vector<std::uint16_t> truth = orftest::crop(s, c.o.width, c.o.height, width);
        ASSERT_EQ(ours, truth) << c.name;
        if (!c.referencesRead)
            continue;

        bool ok = false;
        // With -D dcraw writes the raw values without scaling, -4 gives 16 bits without a curve,
        // -t 0 leaves the picture unturned and -c sends it to standard output. Leaving one out
        // would change numbers or positions and break the sample-for-sample comparison.
        const Pnm d = parsePnm(runTool(orftest::kDcraw, {"-D", "-4", "-t", "0", "-c", path}, &ok));
        ASSERT_TRUE(ok) << c.name;
        // (dcraw keeps the padded layout's right margin.)
        ASSERT_GE(d.width, width) << c.name;
        EXPECT_EQ(orftest::crop(orftest::pnmSamples(d), d.width, d.height, width), ours) << c.name << ": dcraw";

        // This tool writes its picture to a file, the input's path with ".pgm" added, so the
        // result is read back from there and not from the output of runTool.
        runTool(orftest::kUnprocessedRaw, {path}, &ok, dir->path());
        ASSERT_TRUE(ok) << c.name;
        QFile out(path + ".pgm");
        ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << c.name;
        const Pnm l = parsePnm(out.readAll());
        // LibRaw gives the whole stored width.
        ASSERT_EQ(l.width, c.o.width) << c.name;
        EXPECT_EQ(orftest::crop(orftest::pnmSamples(l), l.width, l.height, width), ours) << c.name << ": LibRaw";
    }
}

namespace orftest {

// The reader's structure after ReadMetaData over generated bytes.
struct Read {
    // The order of the members matters. The buffer points into bytes and the structure works on
    // the buffer, so bytes must be built first and destroyed last; members are destroyed in
    // reverse order of declaration, which gives exactly that.
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<OrfFileStruct> orf;
    PContainerNode root;
    bool ok = false;
    explicit Read(const std::vector<unsigned char>& b) : bytes(bytesOf(b))
    {
        // QBuffer keeps the pointer and does not copy, and it must be given its array before it is
        // opened, because setBuffer has no effect on an open buffer.
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        orf.reset(new OrfFileStruct(&buffer));
        // The result is stored and not checked here, so that each test can assert it with its own
        // message before it looks at orf or root.
        ok = orf->ReadMetaData(root);
    }
};

// Runs the reduced reader that fits the file's row order. Unlike decode it returns all three
// channels of every reduced pixel, interleaved, and no size, so the result is good for comparing
// two files of the same dimensions.
std::vector<std::uint16_t> halfSize(const std::vector<unsigned char>& file)
{
    Read r(file);
    EXPECT_TRUE(r.ok);
    r.orf->SetCodec();
    PixelPlane plane;
    if (r.orf->PhotometricInterpretation == 2)
        r.orf->ReadReducedImage2(plane, nullptr);
    else
        r.orf->ReadReducedImage(plane, nullptr);
    const std::vector<std::uint8_t> b =
        samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
    std::vector<std::uint16_t> v(b.size() / 2);
    std::memcpy(v.data(), b.data(), b.size());
    return v;
}

} // namespace orftest

// Huffman rows in several strips are one run of the codec: the rows of a
// strip are predicted from the rows above it in the strip before. The
// writer places each strip where its first row's bits begin (a seed whose
// strip ends fall on byte boundaries), so that the references, which read
// the rows as one stream from the first strip, take the same file.
TEST(OrfReader, HuffmanRowsInSeveralStripsRunOn)
{
    ASSERT_TRUE(toolsPresent({orftest::kDcraw, orftest::kUnprocessedRaw}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    OrfOptions o;
    o.layout = Layout::Huffman;
    o.model = "E-PL2";
    o.rowsPerStrip = 16; // three strips of 16 rows
    std::vector<std::uint16_t> s;
    std::vector<unsigned char> file;
    // The writer gives back an empty file when a strip does not end on a byte boundary, and the
    // loop then tries the next seed. Two inner boundaries must both fit, about one seed in 64 if
    // the bit lengths are evenly spread, so 5000 tries are ample. The loop stops at the first
    // file, so s is still the mosaic that belongs to it.
    for (unsigned seed = 1; seed < 5000 && file.empty(); ++seed) {
        s = orftest::mosaic(o.width, o.height, 12, seed);
        file = OrfWriter::write(s, o);
    }
    ASSERT_FALSE(file.empty());
    {
        // Confirms that the file really has three strips of 16 rows. Had the writer put all rows
        // into one strip, the comparisons below would pass without testing the passage from strip
        // to strip.
        orftest::Read r(file);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.orf->StripOffsets.size(), 3u);
        ASSERT_EQ(r.orf->RowsPerStrip, 16u);
    }
    const QString path = orftest::writeFile(dir->path(), "strips.orf", file);
    int width = 0;
    const std::vector<std::uint16_t> ours = orftest::decodeFile(path, &width);
    EXPECT_EQ(ours, orftest::crop(s, o.width, o.height, width));
    bool ok = false;
    const Pnm d = parsePnm(runTool(orftest::kDcraw, {"-D", "-4", "-t", "0", "-c", path}, &ok));
    ASSERT_TRUE(ok);
    EXPECT_EQ(orftest::crop(orftest::pnmSamples(d), d.width, d.height, width), ours) << "dcraw";
    runTool(orftest::kUnprocessedRaw, {path}, &ok, dir->path());
    ASSERT_TRUE(ok);
    QFile out(path + ".pgm");
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const Pnm l = parsePnm(out.readAll());
    EXPECT_EQ(orftest::crop(orftest::pnmSamples(l), l.width, l.height, width), ours) << "LibRaw";
}

// The maker-note target's fixed file around a note of the writer (from its
// "OLYMPUS" header to the end of its file): the note is read whole, its
// sub-directories with it, so that the fuzzer starts inside the reader.
TEST(OrfReader, MakerNoteFuzzWrapperCarriesTheNote)
{
    // The note is tried in both byte orders. The white balance levels 640 and 320 give the factors
    // 2.5 and 1.25, so a note read in the wrong order could not produce the expected values by
    // chance.
    for (const bool bigEndian : {false, true}) {
        OrfOptions o;
        o.makerNoteBigEndian = bigEndian;
        o.wbLevels = {640, 320};
        const std::vector<unsigned char> file = OrfWriter::write(orftest::mosaic(o.width, o.height, 12, 5), o);
        const QByteArray bytes = orftest::bytesOf(file);
        // The length of 8 makes the closing zero part of the pattern, so a longer text that merely
        // begins with the same letters does not match. The assertion turns down both -1 for not
        // found and 0, which would be the file's own header.
        const int at = bytes.indexOf(QByteArray("OLYMPUS\0", 8));
        ASSERT_GT(at, 0);
        const QByteArray note = bytes.mid(at);
        const QByteArray wrapped =
            OrfFuzz::WrapMakerNote(reinterpret_cast<const std::uint8_t*>(note.constData()), std::size_t(note.size()));
        orftest::Read r(std::vector<unsigned char>(wrapped.begin(), wrapped.end()));
        ASSERT_TRUE(r.ok) << bigEndian;
        EXPECT_EQ(r.orf->Model, QStringLiteral("E-510"));
        EXPECT_FLOAT_EQ(r.orf->WhiteBalance[0], 640 / 256.0f) << bigEndian;
        EXPECT_FLOAT_EQ(r.orf->WhiteBalance[2], 320 / 256.0f) << bigEndian;
        EXPECT_FALSE(r.root.FindContainer("/TMP/MakerNote/ImageProcessingTags").IsEmpty()) << bigEndian;
        // The whole file develops.
        OrfFuzz::runMakerNote(reinterpret_cast<const std::uint8_t*>(note.constData()), std::size_t(note.size()));
        // runMakerNote gives nothing back to check, so the same wrapped bytes are developed once
        // more through the public entry point, where success can be asserted.
        QBuffer buffer;
        buffer.setData(wrapped);
        FileFormatOrf format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        EXPECT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr)) << format.ErrorText().toStdString();
        EXPECT_EQ(plane.width(), 16);
    }
}

// Two comparisons: the full read must give back the whole generator mosaic, uncropped, since the
// default model has no margin; and the half-size read must equal that of the same mosaic written
// in normal order.
TEST(OrfReader, RowsInTwoFields)
{
    // Even rows, then the odd ones, in strips of whole rows whose short last
    // strip of the even field tells the gap (the byte counts of compressed
    // strips tell nothing); neither outside reference reads this layout, so
    // the generator's mosaic is the truth.
    for (Layout layout : {Layout::Words12, Layout::Plain16}) {
        OrfOptions o;
        o.layout = layout;
        o.makerNote = 2; // (an "OLYMPUS" note on 16-bit data means Huffman rows)
        o.twoFields = true;
        o.rowsPerStrip = 5; // 24 rows a field: strips of 5, 5, 5, 5, 4
        const std::vector<std::uint16_t> s = orftest::mosaic(o.width, o.height, 12, 7);
        const std::vector<unsigned char> file = OrfWriter::write(s, o);
        orftest::Read r(file);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.orf->PhotometricInterpretation, 2u);
        // Five strips of 5 rows have room for 25 rows while the field has 24, which agrees with a
        // gap of 1. Full strips would give no gap and leave this path untested.
        EXPECT_EQ(r.orf->FieldGap, 1u);
        QByteArray bytes = orftest::bytesOf(file);
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_EQ(orftest::decode(&buffer), s) << int(layout);
        // The half-size readers of both row orders give the same picture.
        OrfOptions inOrder = o;
        // Only the row order differs between the two files, so any difference between the
        // half-size pictures comes from the way the two fields are joined.
        inOrder.twoFields = false;
        EXPECT_EQ(orftest::halfSize(file), orftest::halfSize(OrfWriter::write(s, inOrder))) << int(layout);
    }
}

TEST(OrfReader, FieldGapOutsideTheDataIsRefused)
{
    OrfOptions o;
    o.twoFields = true;
    o.rowsPerStrip = 5;
    // The offset is 16 bytes below the largest signed 32-bit range, and a row of 64 sites at 12
    // bits takes 96 bytes. Sums of offset and row size therefore cross that limit already in the
    // first row, so the reader's arithmetic is tested as well as its range check.
    o.oddFieldOffset = 0x7FFFFFF0; // the odd field lies past the end of the file
    const std::vector<std::uint16_t> s = orftest::mosaic(o.width, o.height, 12, 3);
    QByteArray bytes = orftest::bytesOf(OrfWriter::write(s, o));
    FileFormatOrf format;
    // Both entry points must refuse the file with the same text, because each reads the sensor
    // rows. LoadMetaInfo further down does not need them and has to succeed on the same bytes.
    for (int entry = 0; entry < 2; ++entry) {
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        const bool ok = entry == 0 ? format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr)
                                   : format.LoadRawData(&buffer, plane, profile, metadata, nullptr);
        EXPECT_FALSE(ok);
        // (The odd field's rows lie past the end of the file.)
        EXPECT_EQ(format.ErrorText(), QStringLiteral("Read error!"));
    }
    // The metadata still reads.
    QBuffer buffer(&bytes);
    shared_ptr<MetaData> metadata(new MetaData);
    EXPECT_TRUE(format.LoadMetaInfo(&buffer, metadata));
}

TEST(OrfReader, MakerNoteValuesAgreeWithExiftool)
{
    ASSERT_TRUE(toolsPresent({kExiftool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    struct Case {
        const char* name;
        int makerNote;
        bool noteBigEndian, fileBigEndian, rawInfo;
        std::vector<unsigned> wb, black;
        int validBits;
        // These are the bytes of the note's lens field; bytes 0, 2 and 3 form the key and the
        // others stay zero. {2, 0, 0x11, 0x10, 0, 0} is thus the key "2 11 10".
        std::vector<unsigned char> lens;
    } cases[] = {
        {"OLYMPUS", 1, false, false, false, {512, 384}, {64, 64, 64, 64}, 12, {0, 0, 0x01, 0x10, 0, 0}},
        {"OLYMPUS big-endian in II", 1, true, false, false, {600, 420}, {250, 252, 251, 254}, 12, {0, 0, 0x15, 0x00, 0, 0}},
        {"OLYMPUS in MM", 1, true, true, false, {433, 300}, {128, 128, 128, 128}, 12, {2, 0, 0x11, 0x10, 0, 0}},
        {"OLYMP", 2, false, false, false, {700, 350}, {255, 256, 257, 258}, 12, {1, 0, 0x06, 0x00, 0, 0}},
        {"RAW information", 1, false, false, true, {520, 390}, {100, 101, 102, 103}, 12, {0, 0, 0x04, 0x00, 0, 0}},
    };
    for (const Case& c : cases) {
        OrfOptions o;
        o.makerNote = c.makerNote;
        o.makerNoteBigEndian = c.noteBigEndian;
        o.bigEndian = c.fileBigEndian;
        o.rawInfoInstead = c.rawInfo;
        o.wbLevels = c.wb;
        o.blackLevel2 = c.black;
        o.validBits = c.validBits;
        o.lensType = c.lens;
        const std::vector<unsigned char> file = OrfWriter::write(orftest::mosaic(o.width, o.height, 12, 1), o);
        // The number in the name is not unique: the second and third cases both give 11, the first
        // and last both 10. That does no harm, as each round writes its file and finishes with it
        // before the next round begins.
        const QString path = orftest::writeFile(dir->path(), QString("note-%1.orf").arg(c.makerNote * 10 + c.noteBigEndian),
                                       file);
        bool ok = false;
        const QJsonDocument json =
            QJsonDocument::fromJson(runTool(kExiftool, {"-j", "-n", "-Olympus:all", path}, &ok));
        ASSERT_TRUE(ok) << c.name;
        const QJsonObject tags = json.array().at(0).toObject();
        // exiftool prints several values as one text with spaces, so "512 384" becomes {512, 384};
        // a single number passes through the variant and works the same way. A tag that is absent
        // gives an empty list.
        auto words = [&tags](const char* key) {
            std::vector<unsigned> v;
            for (const QString& w : tags.value(key).toVariant().toString().split(' ', Qt::SkipEmptyParts))
                v.push_back(w.toUInt());
            return v;
        };
        orftest::Read r(file);
        ASSERT_TRUE(r.ok) << c.name;
        const PContainerNode sub = r.root.FindContainer(c.rawInfo ? "TMP/MakerNote/RawInfoTags"
                                                                  : "TMP/MakerNote/ImageProcessingTags");
        // Reads the same tag from our node tree as a list of numbers, so that it can be compared
        // directly with what words returns. Two empty lists would compare equal; the size checks
        // further down make sure that the values were really there.
        auto ours = [&sub](const char* name) {
            std::vector<unsigned> v;
            const PDataNode n = sub.GetDataNode(QByteArray(name));
            for (int i = 0; i < n.ValueCount(); ++i)
                v.push_back(n.GetUIntValue(i));
            return v;
        };
        const char* wbName = c.rawInfo ? "WB_RBLevelsUsed" : "WB_RBLevels";
        const char* bitsName = c.rawInfo ? "ValidPixelDepth" : "ValidBits";
        EXPECT_EQ(ours(wbName), words(wbName)) << c.name;
        EXPECT_EQ(ours("BlackLevel2"), words("BlackLevel2")) << c.name;
        EXPECT_EQ(ours(bitsName), words(bitsName)) << c.name;
        // What the sensor state makes of them.
        const std::vector<unsigned> wb = words(wbName), black = words("BlackLevel2");
        ASSERT_EQ(wb.size(), 2u) << c.name;
        // The stored levels are in units of 1/256 with green as 1: levels of 512 and 384 give 2.0
        // for red and 1.5 for blue.
        EXPECT_FLOAT_EQ(r.orf->WhiteBalance[0], wb[0] / 256.0f) << c.name;
        EXPECT_FLOAT_EQ(r.orf->WhiteBalance[1], 1.0f);
        EXPECT_FLOAT_EQ(r.orf->WhiteBalance[2], wb[1] / 256.0f) << c.name;
        // The size is asserted before the four values are indexed. For blacks of 250, 252, 251 and
        // 254 the three colour levels are 250, 251 and 254, because the two greens share the
        // smaller one. The per-site list must still give back all four.
        ASSERT_EQ(black.size(), 4u);
        // Red, the green of the red rows, the green of the blue rows, blue:
        // each colour the least of its sites, each site its own.
        EXPECT_EQ(r.orf->BlackLevel,
                  (std::vector<unsigned short>{static_cast<unsigned short>(black[0]),
                                               static_cast<unsigned short>(std::min(black[1], black[2])),
                                               static_cast<unsigned short>(black[3])}))
            << c.name;
        EXPECT_EQ(CameraRawTests::SiteBlacksRggb(*r.orf), black) << c.name;
        // Twelve valid bits give (1 << 12) - 1 = 4095. If the tag were missing from exiftool's
        // answer, at(0) would throw and so fail the test.
        EXPECT_EQ(r.orf->WhiteLevel, (1u << words(bitsName).at(0)) - 1) << c.name;
        // exiftool names the lens by "make model sub-model" in hex.
        const PDataNode lens = r.root.FindContainer("TMP/MakerNote/EquipmentTags").GetDataNode("LensType");
        // The make is printed without padding and the other two bytes with two digits, to match
        // exiftool's text. Byte 1 is left out since it is not part of the key.
        const QString key = QString::asprintf("%x %02x %02x", lens.GetUCharValue(0), lens.GetUCharValue(2),
                                              lens.GetUCharValue(3));
        EXPECT_EQ(key, tags.value("LensType").toVariant().toString()) << c.name;
    }
}

// The order in each entry is shortest focal length, longest focal length, aperture at the short
// end, aperture at the long end. A fixed lens repeats its values, as in {50, 50, 2, 2}. An empty
// list means that the key must have no lens, and the last six cases check that.
TEST(OrfReader, LensTable)
{
    // Keys as the maker note stores them (make, model, sub-model); the
    // focal range and the apertures of the lens.
    struct {
        unsigned char make, model, sub;
        std::vector<float> info;
    } cases[] = {
        {0, 0x01, 0x00, {50, 50, 2.0f, 2.0f}},      {0, 0x02, 0x00, {150, 150, 2.0f, 2.0f}},
        {0, 0x05, 0x00, {14, 54, 2.8f, 3.5f}},      {0, 0x15, 0x00, {7, 14, 4.0f, 4.0f}},
        {0, 0x22, 0x00, {17.5f, 45, 3.5f, 5.6f}},   {0, 0x35, 0x00, {14, 54, 2.8f, 3.5f}},
        {0, 0x01, 0x01, {40, 150, 3.5f, 4.5f}},     {0, 0x10, 0x01, {300, 300, 6.3f, 6.3f}},
        {0, 0x08, 0x10, {75, 300, 4.8f, 6.7f}},     {0, 0x01, 0x10, {14, 42, 3.5f, 5.6f}},
        {1, 0x06, 0x00, {50, 500, 4.0f, 6.3f}},     {1, 0x01, 0x10, {30, 30, 2.8f, 2.8f}},
        {1, 0x03, 0x10, {30, 30, 2.8f, 2.8f}},      {1, 0x04, 0x10, {19, 19, 2.8f, 2.8f}},
        {2, 0x03, 0x00, {14, 50, 3.8f, 5.6f}},      {2, 0x03, 0x01, {14, 50, 3.8f, 5.6f}},
        {2, 0x11, 0x10, {12.5f, 12.5f, 12, 12}},    {3, 0x01, 0x00, {14, 50, 2.8f, 3.5f}},
        {3, 0x02, 0x00, {25, 25, 1.4f, 1.4f}},      {0, 0x00, 0x00, {}},
        {0, 0x04, 0x00, {}},                        {0, 0x01, 0x16, {}},
        {2, 0x01, 0x01, {}},                        {4, 0x01, 0x00, {}},
        {2, 0x00, 0x00, {}},
    };
    for (const auto& c : cases) {
        const QList<float> got = OrfFileStruct::GetLensType(c.make, c.model, c.sub);
        EXPECT_EQ(std::vector<float>(got.begin(), got.end()), c.info)
            << int(c.make) << " " << int(c.model) << " " << int(c.sub);
    }
}

TEST(OrfReader, MakerNoteNames)
{
    // The node is passed by value, yet the name set inside shows up in n afterwards, so the node
    // acts as a shared handle. The name "before" is there so that a function which leaves the node
    // alone is noticed.
    auto name = [](void (*describe)(PDataNode), int tag) {
        PDataNode n;
        n.SetAttribute("Id", tag);
        n.SetName("before");
        describe(n);
        return n.GetName();
    };
    OrfFileStruct::SetEquipmentDescription(PDataNode()); // a node without "Id" is tag 0
    // Eight bytes of bare header are enough, because no metadata is read here. The length is given
    // since the text contains zeros.
    QByteArray bytes("IIRO\x08\0\0\0", 8);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    OrfFileStruct orf(&buffer);
    // SetMakerNoteDescription is called on an object, unlike the other functions, which are passed
    // as plain function pointers. That is why it has a helper of its own.
    auto main = [&orf](int tag) {
        PDataNode n;
        n.SetAttribute("Id", tag);
        orf.SetMakerNoteDescription(n);
        return n.GetName();
    };
    EXPECT_EQ(main(0x0000), "MakerNoteVersion");
    // A number without a name is reported in decimal, so 0x1016 becomes "Unknown (4118)". In the
    // cases below the same tag number gets a different name in different directories: 0x0101 has
    // two names in the two development directories and none in the image processing one.
    EXPECT_EQ(main(0x0002), "Unknown (2)");
    EXPECT_EQ(main(0x1016), "Unknown (4118)");
    EXPECT_EQ(main(0x0404), "SerialNumber");
    EXPECT_EQ(main(0x101A), "SerialNumber");
    EXPECT_EQ(main(0x1036), "PreviewImageStart");
    EXPECT_EQ(main(0x102C), "ValidBits");
    EXPECT_EQ(main(0x0100), "ThumbnailImage");
    EXPECT_EQ(main(0x2040), "ImageProcessingIFD");
    EXPECT_EQ(main(0x5000), "UnknownInfoIFD");
    EXPECT_EQ(name(&OrfFileStruct::SetRawDevelopmentDescription, 0x0101), "RawDevWhiteBalanceValue");
    EXPECT_EQ(name(&OrfFileStruct::SetRawDevelopment2Description, 0x0101), "RawDevWhiteBalance");
    EXPECT_EQ(name(&OrfFileStruct::SetImageProcessingDescription, 0x0101), "Unknown (257)");
    EXPECT_EQ(name(&OrfFileStruct::SetImageProcessingDescription, 0x0611), "ValidBits");
    EXPECT_EQ(name(&OrfFileStruct::SetRawInfoDescription, 0x0611), "ValidPixelDepth");
    EXPECT_EQ(name(&OrfFileStruct::SetEquipmentDescription, 0x0201), "LensType");
    EXPECT_EQ(name(&OrfFileStruct::SetCameraSettingsDescription, 0x052C), "MagicFilter");
    EXPECT_EQ(name(&OrfFileStruct::SetFocusInfoDescription, 0x1600), "ImageStabilization");
}

// For every model a small file is written with that name, and the matrix our reader chooses is
// compared with the one LibRaw prints for the same file. The picture content plays no part.
TEST(OrfReader, ColourMatricesEqualLibRawsForTheModelsItKnows)
{
    ASSERT_TRUE(toolsPresent({orftest::kRawIdentify}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const char* model : {"E-510", "E-3", "E-30", "E-PL1", "E-PL2", "E-P1", "E-M1", "E-M5", "E-620", "XZ-1",
                              "E-1", "E-300", "E-500", "E-PM1", "E-P3", "E-M5MarkII"}) {
        OrfOptions o;
        o.model = model;
        const QString path = orftest::writeFile(dir->path(), QString("%1.orf").arg(model),
                                       OrfWriter::write(orftest::mosaic(o.width, o.height, 12, 2), o));
        bool ok = false;
        const QString out = QString::fromLatin1(runTool(orftest::kRawIdentify, {"-v", path}, &ok));
        ASSERT_TRUE(ok) << model;
        const int at = out.indexOf("XYZ->CamRGB matrix:");
        ASSERT_GE(at, 0) << model;
        // The heading is 19 characters long, so the numbers start right after it. Simplifying
        // turns line breaks and runs of blanks into single spaces, and the first nine parts are
        // then the matrix row by row.
        const QStringList numbers = out.mid(at + 19).simplified().split(' ').mid(0, 9);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        OrfFileStruct orf(&f);
        PContainerNode root;
        ASSERT_TRUE(orf.ReadMetaData(root));
        // SetMatrix picks the matrix by the model's id, so the metadata must have been read
        // before. ColourMatrixTable does without a file by setting the id and the number of colour
        // planes by hand.
        orf.SetMatrix();
        ASSERT_EQ(orf.ColorMatrix2.width, 3);
        ASSERT_EQ(orf.ColorMatrix2.height, 3);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(orf.ColorMatrix2.data[i], numbers.value(i).toDouble(), 0.00005) << model << " " << i;
    }
}

TEST(OrfReader, ColourMatrixTable)
{
    QByteArray bytes("IIRO\x08\0\0\0", 8);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    OrfFileStruct orf(&buffer);
    // Nothing has been read from a file here, so the number of planes has to be set before the
    // first call of SetMatrix.
    orf.ColorPlanes = 3;
    auto row = [](const MatrixDynamic<double>& m) { return std::vector<double>(m.data, m.data + 3); };
    orf.ModelId = 384478656u;
    orf.SetMatrix();
    EXPECT_EQ(row(orf.ColorMatrix1), (std::vector<double>{1.1004, -0.4441, -0.0232}));
    EXPECT_EQ(row(orf.ColorMatrix2), (std::vector<double>{0.9487, -0.2875, -0.1115}));
    std::vector<double> shared;
    // These ids must all give the same first matrix. The first round stores its nine values and
    // the later rounds are compared with them, so the list can grow without writing the matrix out
    // here.
    for (unsigned key : {1360214999u, 1655356765u, 2628746826u, 2927581131u, 3855948223u}) {
        orf.ModelId = key;
        orf.SetMatrix();
        const std::vector<double> all(orf.ColorMatrix1.data, orf.ColorMatrix1.data + 9);
        if (shared.empty())
            shared = all;
        EXPECT_EQ(all, shared) << key;
        EXPECT_DOUBLE_EQ(orf.ColorMatrix2.data[8], 0.5438);
    }
    // These ids stand for cameras without a row of their own: both matrices are then the same
    // fallback. The second call checks that SetMatrix replaces its earlier result and does not
    // build on it.
    for (unsigned key : {0u, 12345u}) {
        orf.ModelId = key;
        orf.SetMatrix();
        orf.SetMatrix(); // twice is once
        EXPECT_EQ(row(orf.ColorMatrix1), (std::vector<double>{1.9627, -0.6108, -0.3414}));
        EXPECT_EQ(std::vector<double>(orf.ColorMatrix2.data, orf.ColorMatrix2.data + 9),
                  std::vector<double>(orf.ColorMatrix1.data, orf.ColorMatrix1.data + 9));
    }
}

TEST(OrfReader, DerivedSensorValues)
{
    {
        // 12-bit, maker note with valid bits 12, E-510: no margin; the
        // pattern from EXIF (green, blue / red, green).
        OrfOptions o;
        o.cfa = {1, 2, 0, 1};
        o.height = 47; // an odd height is made even
        o.orientation = 6;
        orftest::Read r(OrfWriter::write(orftest::mosaic(64, 48, 12, 1), o));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.orf->Height, 48u);
        EXPECT_EQ(r.orf->ActiveWidth, 64u);
        EXPECT_EQ(r.orf->WhiteLevel, 4095);
        EXPECT_TRUE(r.orf->ROSignature);
        EXPECT_FALSE(r.orf->MakerNoteHeader); // kept for 16-bit data only
        // The 2 x 2 cell 1, 2, 0, 1 is repeated four times to fill 16 bytes. The length must be
        // given because the pattern contains zero bytes.
        EXPECT_EQ(r.orf->CFAPattern, QByteArray("\1\2\0\1\1\2\0\1\1\2\0\1\1\2\0\1", 16));
        // The neutral is the reciprocal of the white balance factors: factors of 2, 1 and 1.5 give
        // 0.5, 1 and 1 / 1.5.
        EXPECT_EQ(r.orf->AsShotNeutral, (std::vector<double>{0.5, 1.0, 1.0 / 1.5}));
        EXPECT_EQ(r.orf->Orientation, 6);
        EXPECT_FLOAT_EQ(r.orf->ExposureTime, 1.0f / 125);
        EXPECT_FLOAT_EQ(r.orf->FNumber, 5.6f);
        EXPECT_EQ(r.orf->ISO, 200u);
        EXPECT_EQ(r.orf->Model, QStringLiteral("E-510"));
        EXPECT_EQ(std::vector<float>(r.orf->LensInfo.begin(), r.orf->LensInfo.end()),
                  (std::vector<float>{14, 42, 3.5f, 5.6f}));
        EXPECT_DOUBLE_EQ(r.orf->XResolution, 314.0);
        EXPECT_DOUBLE_EQ(r.orf->Temperature1, 2850.0);
        EXPECT_DOUBLE_EQ(r.orf->Temperature2, 6500.0);
    }
    // The table shows when the valid bits decide the white level: they do for 12-bit data and for
    // 16-bit data with the note's header, where 10 bits give 1023. For 14-bit data the depth
    // itself counts, giving 16383, and 16-bit data without a note gives 65535. The active width is
    // 80 less the margin: 4 leaves 76 and 24 leaves 56.
    struct Case {
        const char* name;
        Layout layout;
        int bits;
        int makerNote;
        int validBits;
        const char* model;
        unsigned short white;
        bool header;
        unsigned activeWidth;
    } cases[] = {
        {"12-bit, no maker note", Layout::Words12, 12, 0, 12, "E-510", 4095, false, 80},
        {"16-bit, no maker note", Layout::Plain16, 16, 0, 12, "E-510", 65535, false, 80},
        {"16-bit Huffman, valid bits 12", Layout::Huffman, 16, 1, 12, "E-510", 4095, true, 80},
        {"14-bit unpacked, valid bits 12", Layout::Plain16, 14, 1, 12, "E-510", 16383, false, 80},
        {"E-PL1 margin", Layout::Words12, 12, 1, 12, "E-PL1", 4095, false, 76},
        {"E-PL3 margin", Layout::Words12, 12, 1, 12, "E-PL3", 4095, false, 56},
        {"padded: margin 20 whatever the model", Layout::Padded12, 16, 1, 10, "E-PL3", 1023, true, 60},
    };
    for (const Case& c : cases) {
        OrfOptions o;
        o.layout = c.layout;
        o.bits = c.bits;
        o.makerNote = c.makerNote;
        o.validBits = c.validBits;
        o.model = c.model;
        o.width = 80; // (padded triples: 80 x 48 sites fill whole groups of 15 bytes)
        orftest::Read r(OrfWriter::write(orftest::mosaic(80, 48, 12, 1), o));
        ASSERT_TRUE(r.ok) << c.name;
        EXPECT_EQ(r.orf->WhiteLevel, c.white) << c.name;
        EXPECT_EQ(r.orf->MakerNoteHeader, c.header) << c.name;
        EXPECT_EQ(r.orf->ActiveWidth, c.activeWidth) << c.name;
    }
    {
        // Without a pattern in EXIF: red, green / green, blue.
        OrfOptions o;
        // Leaving out EXIF takes away the colour pattern and the maker note together, so this case
        // checks the defaults for both.
        o.exif = false;
        orftest::Read r(OrfWriter::write(orftest::mosaic(64, 48, 12, 1), o));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.orf->CFAPattern, QByteArray("\0\1\1\2\0\1\1\2\0\1\1\2\0\1\1\2", 16));
        EXPECT_FLOAT_EQ(r.orf->WhiteBalance[0], 1.0f); // no maker note read without EXIF
    }
    {
        // A "MMSR" file reads big-endian and is not an "RO" file.
        OrfOptions o;
        o.bigEndian = true;
        o.roSignature = false;
        orftest::Read r(OrfWriter::write(orftest::mosaic(64, 48, 12, 1), o));
        ASSERT_TRUE(r.ok);
        EXPECT_FALSE(r.orf->ROSignature);
        // The width shows that the directory was read in the right order: a 16-bit 64 with its
        // bytes swapped would come out as 16384.
        EXPECT_EQ(r.orf->Width, 64u);
    }
}

namespace orftest {

// A solid-colour JPEG of the size given.
std::vector<unsigned char> jpegPreview(int w, int h, QRgb colour)
{
    // JPEG is lossy even for a flat picture, so the tests that look for this colour use wide
    // bounds, such as red above 150 for a stored 200, and read a pixel in the middle.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "JPG", 95);
    return std::vector<unsigned char>(out.begin(), out.end());
}

// Returns an invalid value when the section does not exist, so a test can check that something is
// absent without first asking for its section.
QVariant metaValue(const shared_ptr<MetaData>& m, const char* section, const char* name)
{
    return m->GetSection(section) ? m->GetSection(section)->GetValue(name) : QVariant();
}

} // namespace orftest

TEST(OrfReader, SignaturesAndIdentity)
{
    FileFormatOrf format;
    EXPECT_STREQ(format.Extension(), "orf");
    EXPECT_STREQ(format.SupportedExtensions(), "Olympus raw format(*.orf)");
    EXPECT_EQ(format.FileFormatType(), ftORF);
    EXPECT_EQ(int(format.BaseCaps()), 8);
    EXPECT_FALSE(format.Save(SaveOptionsPtr(), nullptr));
    for (const char* head : {"IIRO", "MMOR", "IIRS", "MMSR"}) {
        QByteArray bytes(head);
        bytes += "anything";
        QBuffer buffer(&bytes); // closed: opened read-only by the test
        EXPECT_TRUE(format.CanLoadFile(&buffer)) << head;
        EXPECT_TRUE(buffer.isOpen());
    }
    // Three near misses: a signature one byte short, the start of an ordinary TIFF file and the
    // start of a JPEG. Each must be refused with the error kind and text set, and not just with
    // false.
    for (const QByteArray& other : {QByteArray("MMS"), QByteArray("II*\0\x08\0\0\0", 8), QByteArray("\xFF\xD8\xFF\xE0")}) {
        // QBuffer needs an array it may change, so the constant item is copied first.
        QByteArray bytes = other;
        QBuffer buffer(&bytes);
        EXPECT_FALSE(format.CanLoadFile(&buffer));
        EXPECT_EQ(format.LastErrorKind(), ErrorKind::BadFileFormat);
        EXPECT_EQ(format.ErrorText(), QStringLiteral("Bad File Format"));
    }
    EXPECT_FALSE(format.CanLoadFile(nullptr));
    // Registered among the camera formats (main registers the formats).
    FileFormatManager manager;
    manager.Init(false, false, true, false, false);
    bool found = false;
    for (const FileFormatBase* f : manager.Formats())
        found = found || f->FileFormatType() == ftORF;
    EXPECT_TRUE(found);
}

TEST(OrfReader, EntryPoints)
{
    OrfOptions o;
    o.orientation = 6;
    // The preview is a strong red that the sensor mosaic does not have, so a look at one pixel
    // tells whether a picture came from the JPEG or from the sensor. Its size of 160 x 120 also
    // differs from everything made from 64 x 48 sites.
    o.thumbnail = orftest::jpegPreview(160, 120, qRgb(200, 30, 40));
    const std::vector<std::uint16_t> s = orftest::mosaic(o.width, o.height, 12, 5);
    QByteArray bytes = orftest::bytesOf(OrfWriter::write(s, o));
    FileFormatOrf format;
    {
        // The development: turned by the orientation, opaque, sRGB, with
        // the file hint, the standard values and the development record.
        QBuffer buffer(&bytes);
        // The buffers in these blocks are handed over unopened, so the entry points open the
        // device themselves. Each block takes a new buffer and so does not depend on where the
        // block before left off.
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        QImage preview;
        format.SetLoadingCapabilities(LoadCapabilities(lcRawProcessing));
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr)) << format.ErrorText().toStdString();
        // Orientation 6 is a quarter turn, so 64 x 48 sites become 48 x 64 pixels. The kept linear
        // image further down is turned as well.
        EXPECT_EQ(plane.width(), 48);
        EXPECT_EQ(plane.height(), 64);
        EXPECT_EQ(plane.channelType(DataStorage::chRed), DataStorage::ChannelType_u16);
        const std::vector<std::uint8_t> alpha = samples(plane, {DataStorage::chAlpha}, 2);
        EXPECT_TRUE(std::all_of(alpha.begin(), alpha.end(), [](std::uint8_t b) { return b == 0xFF; }));
        EXPECT_TRUE(profile);
        EXPECT_EQ(orftest::metaValue(metadata, "/TMP/FileHints", "FileFormat").toString(), QStringLiteral("ORF"));
        EXPECT_EQ(orftest::metaValue(metadata, "/STD", "Width").toUInt(), 48u);
        EXPECT_EQ(orftest::metaValue(metadata, "/STD", "Height").toUInt(), 64u);
        EXPECT_DOUBLE_EQ(orftest::metaValue(metadata, "/STD", "XResolution").toDouble(), 314.0);
        for (const char* name : {"ToneCurve", "ColorMatrix1", "ColorMatrix2", "Temperature1", "Temperature2",
                                 "ColorTempAuto", "TintAuto", "LensInfo", "CFAPattern"})
            EXPECT_TRUE(orftest::metaValue(metadata, "/TMP/FILTER_Raw", name).isValid()) << name;
        const PixelPlane kept = orftest::metaValue(metadata, "/TMP/FILTER_Raw", "rawData").value<PixelPlane>();
        EXPECT_EQ(kept.width(), 48);
        EXPECT_EQ(kept.channelType(DataStorage::chRed), DataStorage::ChannelType_float);
        EXPECT_TRUE(metadata->GetSection("/TMP/MakerNote/ImageProcessingTags"));
        // The preview is the maker note's JPEG, turned.
        ASSERT_FALSE(preview.isNull());
        EXPECT_EQ(preview.width(), 120);
        EXPECT_EQ(preview.height(), 160);
        EXPECT_GT(qRed(preview.pixel(60, 80)), 150);
        EXPECT_LT(qGreen(preview.pixel(60, 80)), 80);
    }
    {
        // Without the capability no linear image is kept.
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        // The same format object is used throughout, so the capability set above has to be
        // cleared. It stays cleared for the blocks below, which shows that LoadRawData records the
        // colour matrices without it while LoadPlane does not.
        format.SetLoadingCapabilities(LoadCapabilities());
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr));
        EXPECT_FALSE(orftest::metaValue(metadata, "/TMP/FILTER_Raw", "rawData").isValid());
        EXPECT_FALSE(orftest::metaValue(metadata, "/TMP/FILTER_Raw", "ColorMatrix1").isValid());
    }
    {
        // Raw data: the linear mosaic, not turned, alpha 0, (v - black) / white.
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadRawData(&buffer, plane, profile, metadata, nullptr));
        EXPECT_FALSE(profile);
        ASSERT_EQ(plane.width(), 64);
        ASSERT_EQ(plane.height(), 48);
        std::vector<float> row(64);
        const DataStorage::Channel ids[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
        // Rows 0 and 1 cover both kinds of row in the pattern. Row 30 lies in the lower half,
        // where the right part holds 64 to 79, so it covers samples at the black level and just
        // above.
        for (int y : {0, 1, 30}) {
            for (int c = 0; c < 3; ++c) {
                DataStorage::getData(*plane.channelReadOnly(ids[c]), IRect(0, y, 64, y + 1), row.data(), 64 * 4);
                for (int x = 0; x < 64; ++x) {
                    // The comparison binds more loosely than the sum, so this tests whether the
                    // site's number in the 2 x 2 cell is 0. Even row and even column is red, odd
                    // and odd is blue, the other two are green.
                    const int colour = (y & 1) * 2 + (x & 1) == 0 ? 0 : ((y & 1) && (x & 1) ? 2 : 1);
                    const float v = s[std::size_t(y) * 64 + x];
                    // Black is taken off after the division by white, and the range is not
                    // stretched again: a sample of 4095 gives 4031 / 4095, about 0.984, and not 1.
                    // Samples below 64 are held at 0.
                    const float expected = colour == c ? std::max(0.0f, std::min(v, 4095.0f) / 4095 - 64.0f / 4095) : 0;
                    ASSERT_NEAR(row[std::size_t(x)], expected, 1e-6) << x << "," << y << " " << c;
                }
            }
            DataStorage::getData(*plane.channelReadOnly(DataStorage::chAlpha), IRect(0, y, 64, y + 1), row.data(), 64 * 4);
            EXPECT_TRUE(std::all_of(row.begin(), row.end(), [](float a) { return a == 0; }));
        }
        EXPECT_EQ(orftest::metaValue(metadata, "/STD", "Width").toUInt(), 64u);
        EXPECT_TRUE(orftest::metaValue(metadata, "/TMP/FILTER_Raw", "ColorMatrix2").isValid());
    }
    {
        // Metadata only: the sizes in display orientation.
        QBuffer buffer(&bytes);
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadMetaInfo(&buffer, metadata));
        EXPECT_EQ(orftest::metaValue(metadata, "/STD", "Width").toUInt(), 48u);
        EXPECT_EQ(orftest::metaValue(metadata, "/STD", "Height").toUInt(), 64u);
        EXPECT_EQ(orftest::metaValue(metadata, "/TMP/MakerNote/ImageProcessingTags", "ValidBits").toUInt(), 12u);
        EXPECT_FALSE(orftest::metaValue(metadata, "/TMP/FILTER_Raw", "ToneCurve").isValid());
        // A null metadata pointer must be answered with false and not be followed.
        shared_ptr<MetaData> none;
        QBuffer again(&bytes);
        EXPECT_FALSE(format.LoadMetaInfo(&again, none));
    }
    {
        QBuffer buffer(&bytes);
        ImageInfoStruct info;
        ASSERT_TRUE(format.GetImageInfo(&buffer, info));
        EXPECT_EQ(info.width, 48);
        EXPECT_EQ(info.height, 64);
        // These values describe the data as stored, 12 bits and one sample a pixel, while the
        // width and height above are those of the turned picture.
        EXPECT_EQ(info.bitsPerSample, 12);
        EXPECT_EQ(info.samplesPerPixel, 1);
        EXPECT_EQ(info.colorModel, 2);
    }
    {
        QBuffer buffer(&bytes);
        const std::list<Detail::SizeT<int>> sizes = format.GetThumbnailSizes(&buffer);
        ASSERT_EQ(sizes.size(), 2u);
        // The first entry is the half-size sensor picture, 32 x 24 turned to 24 x 32. The second
        // is the JPEG in the size it is stored in, not turned, although LoadThumbnail returns it
        // turned.
        EXPECT_EQ(sizes.front(), Detail::SizeT<int>(24, 32));
        EXPECT_EQ(sizes.back(), Detail::SizeT<int>(160, 120));
    }
    {
        // 160: the preview; 161: the half-size development of the sensor.
        QBuffer buffer(&bytes);
        QImage image;
        ASSERT_TRUE(format.LoadThumbnail(&buffer, image, 160, nullptr));
        EXPECT_EQ(image.width(), 120);
        EXPECT_GT(qRed(image.pixel(60, 80)), 150);
        QBuffer again(&bytes);
        // One more than the preview's longer side is enough to rule the JPEG out, and the loader
        // falls back to the sensor even though that picture is smaller than the size asked for.
        ASSERT_TRUE(format.LoadThumbnail(&again, image, 161, nullptr));
        EXPECT_EQ(image.width(), 24);
        EXPECT_EQ(image.height(), 32);
    }
}

TEST(OrfReader, PreviewWithoutJpegIsTheSensorImage)
{
    // The preview of a full load comes from the sensor rows once more (the
    // full read has used them up).
    OrfOptions o;
    // A flat value far above black makes the preview clearly bright. A preview made from rows that
    // had already been used up would be dark and fail the check on grey.
    std::vector<std::uint16_t> s(std::size_t(o.width) * o.height, 2000);
    QByteArray bytes = orftest::bytesOf(OrfWriter::write(s, o));
    FileFormatOrf format;
    QBuffer buffer(&bytes);
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    QImage preview;
    ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr));
    ASSERT_EQ(preview.width(), 32);
    EXPECT_GT(qGray(preview.pixel(10, 10)), 40);
}

TEST(OrfReader, DevelopedLikeDcraw)
{
    // A photograph seen by an E-510 (its D65 matrix) through an RGGB
    // pattern, 12 bits with black 64; the kept linear image against
    // `dcraw -w -q 3 -4 -o 1` after one gain on green. Then over a black
    // of each site's own (BlackLevel2: red, the green of the red rows, the
    // green of the blue rows, blue): each comes off its own sites, so the
    // picture is that over one black (to the rounding of the
    // subtractions), and again near dcraw's.
    using namespace FormatTests;
    ASSERT_TRUE(toolsPresent({orftest::kDcraw}));
    QImage image(QStringLiteral(CORVANTA_TEST_DATA "/dng/chelsea.png"));
    ASSERT_FALSE(image.isNull());
    // This format stores three bytes a pixel in the order red, green, blue, which the indexing
    // with 3 * x + k below depends on.
    image = image.convertToFormat(QImage::Format_RGB888);
    static const double toXYZ[9] = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};
    static const double cm[9] = {0.8785, -0.2529, -0.1033, -0.7639, 1.5624, 0.2112, -0.1783, 0.2300, 0.7817};
    // Takes linear sRGB to XYZ and from there to the camera's own colours. This is the path a
    // development has to undo, so a correct one brings back the photograph.
    auto camera = [&](const double* rgb, double* out) {
        double xyz[3];
        for (int i = 0; i < 3; ++i)
            xyz[i] = toXYZ[3 * i] * rgb[0] + toXYZ[3 * i + 1] * rgb[1] + toXYZ[3 * i + 2] * rgb[2];
        for (int i = 0; i < 3; ++i)
            out[i] = cm[3 * i] * xyz[0] + cm[3 * i + 1] * xyz[1] + cm[3 * i + 2] * xyz[2];
    };
    const double one[3] = {1, 1, 1};
    double neutral[3];
    // The camera's answer to white gives the white balance for the file: the levels are green over
    // red and green over blue in units of 1/256, the form the reader divides back.
    camera(one, neutral);
    OrfOptions o;
    // Clearing the lowest bit drops an odd last column or row, so the picture consists of whole 2
    // x 2 cells.
    o.width = image.width() & ~1;
    o.height = image.height() & ~1;
    o.wbLevels = {unsigned(std::lround(256 * neutral[1] / neutral[0])), unsigned(std::lround(256 * neutral[1] / neutral[2]))};
    const double top = *std::max_element(neutral, neutral + 3);
    std::vector<std::uint16_t> s(std::size_t(o.width) * o.height);
    for (int y = 0; y < o.height; ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < o.width; ++x) {
            double rgb[3], c[3];
            for (int k = 0; k < 3; ++k)
                rgb[k] = decode8(line[3 * x + k]);
            camera(rgb, c);
            const int k = (y & 1) * 2 + (x & 1) == 0 ? 0 : ((y & 1) && (x & 1) ? 2 : 1);
            // Dividing by the largest neutral value and taking 0.85 puts white at 3490 at most,
            // which leaves room below 4095 when a site's black goes up to 200 (3490 + 136 = 3626).
            // The lower bound is needed because the matrix has negative entries and strong colours
            // can fall below zero.
            const double v = std::min(std::max(c[k] / top * 0.85, 0.0), 1.0);
            s[std::size_t(y) * o.width + x] = std::uint16_t(std::lround(64 + v * (4095 - 64)));
        }
    }
    std::unique_ptr<QTemporaryDir> dir(workDir());
    Rgb reference;
    // The set with one black for all sites must stay first: its development becomes the reference
    // for the sets after it.
    const std::vector<std::vector<unsigned>> blacks = {
        {64, 64, 64, 64}, {64, 70, 90, 64}, {200, 64, 64, 64}, {64, 64, 64, 200}, {64, 96, 66, 80}};
    for (const std::vector<unsigned>& black : blacks) {
        SCOPED_TRACE(::testing::PrintToString(black));
        o.blackLevel2 = black;
        std::vector<std::uint16_t> t = s;
        for (int y = 0; y < o.height; ++y)
            for (int x = 0; x < o.width; ++x) {
                std::uint16_t& v = t[std::size_t(y) * o.width + x];
                // Replaces the common 64 by the site's own black: with 90 for the green of the
                // blue rows, a sample of 1000 becomes 1026. The samples are at least 64, so the
                // difference cannot go below zero.
                v = std::uint16_t(v - 64 + black[std::size_t((y & 1) * 2 + (x & 1))]);
            }
        const QString path = orftest::writeFile(dir->path(), "photo.orf", OrfWriter::write(t, o));
        FileFormatOrf format;
        format.SetLoadingCapabilities(LoadCapabilities(lcRawProcessing));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&f, plane, profile, metadata, nullptr, nullptr));
        Rgb ours = fromPlane(orftest::metaValue(metadata, "/TMP/FILTER_Raw", "rawData").value<PixelPlane>());
        // The copy is taken before fitGreen, which adjusts ours to dcraw's brightness. Comparing
        // adjusted pictures would hide or add differences between the sets of blacks.
        const Rgb developed = ours;
        bool ok = false;
        Rgb theirs = fromPpm(
            parsePnm(runTool(orftest::kDcraw, {"-w", "-q", "3", "-4", "-o", "1", "-t", "0", "-c", path}, &ok)));
        ASSERT_TRUE(ok);
        ASSERT_EQ(theirs.width, ours.width);
        ASSERT_EQ(theirs.height, ours.height);
        fitGreen(ours, theirs);
        // The median is used because the two programs interpolate differently along edges, where
        // single pixels can lie far apart while the picture as a whole agrees.
        const double median = medianDeltaE(ours, theirs);
        EXPECT_LE(median, 2.0);
        std::printf("ORF development (black %u %u %u %u): median dE2000 %.3f vs dcraw -w -q 3 -4 -o 1\n",
                    black[0], black[1], black[2], black[3], median);
        if (reference.v.empty()) {
            reference = developed;
            continue;
        }
        ASSERT_EQ(developed.v.size(), reference.v.size());
        double apart = 0;
        for (std::size_t i = 0; i < developed.v.size(); ++i)
            apart = std::max(apart, std::fabs(developed.v[i] - reference.v[i]));
        EXPECT_LE(apart, 1e-6);
    }
}

// Depths above what the codec holds and levels that leave no sample
// between black and white are refused with the reason, each site's black
// against the white level once every black is known; levels the format
// allows that make the picture one colour are said.
TEST(OrfReader, LevelsThatLeaveNoPictureAreRefusedOrSaid)
{
    const QString oneColour = QStringLiteral(
        "The picture came out in one colour from sensor data that varies: the file's levels or colour tags "
        "may be damaged.");
    const struct {
        const char* name;
        Layout layout;
        // A depth of -1 leaves the depth to the writer, and valid bits of -1 make the case without
        // them. Other values are put into the file whether or not they fit the data, which is what
        // most cases here are about.
        int bits, validBits;
        std::vector<unsigned> black;
        const char* error; // empty: developed
        QString warning;   // the development's warning; empty: none
    } cases[] = {
        {"as made", Layout::Words12, -1, 12, {64, 64, 64, 64}, "", QString()},
        {"black 5000 over 4095", Layout::Words12, -1, 12, {5000, 5000, 5000, 5000},
         "Damaged file! The white level 4095 is not above the black level 5000 (tag BlackLevel2).", QString()},
        {"black at the white level", Layout::Words12, -1, 12, {4095, 4095, 4095, 4095},
         "Damaged file! The white level 4095 is not above the black level 4095 (tag BlackLevel2).", QString()},
        {"the blue rows' green at the white level", Layout::Words12, -1, 12, {64, 64, 4095, 64},
         "Damaged file! The white level 4095 is not above the black level 4095 (tag BlackLevel2).", QString()},
        {"black one below the white level", Layout::Words12, -1, 12, {4094, 4094, 4094, 4094}, "", oneColour},
        // (The samples reach 2047.)
        {"black above every sample", Layout::Words12, -1, 12, {3000, 3000, 3000, 3000}, "", oneColour},
        {"valid bits 14 over 12-bit words", Layout::Words12, -1, 14, {64, 64, 64, 64},
         "Damaged file! The white level 16383 lies above the largest sample of 12 bits.", QString()},
        {"valid bits 16 over Huffman rows", Layout::Huffman, -1, 16, {64, 64, 64, 64},
         "Damaged file! The white level 65535 lies above the largest sample of 12 bits.", QString()},
        {"valid bits 17 over 12-bit words", Layout::Words12, -1, 17, {64, 64, 64, 64},
         "Damaged file! A depth of 17 bits lies above the 12 bits the samples hold.", QString()},
        {"Huffman rows without valid bits", Layout::Huffman, -1, -1, {64, 64, 64, 64}, "", QString()},
        // Rows of exactly the bytes of 12-bit samples under another depth:
        // the depth is refused by name (16 would read them as Huffman
        // rows, every pixel changed; dcraw: "Corrupt data near").
        {"12-bit words tagged 13 bits", Layout::Words12, 13, 12, {64, 64, 64, 64},
         "Damaged file! The tag BitsPerSample cannot be used (it gives 13 bits where the one strip of 4608 bytes "
         "holds 64 x 48 samples of 12 bits).", QString()},
        {"12-bit words tagged 14 bits", Layout::Words12, 14, 12, {64, 64, 64, 64},
         "Damaged file! The tag BitsPerSample cannot be used (it gives 14 bits where the one strip of 4608 bytes "
         "holds 64 x 48 samples of 12 bits).", QString()},
        {"12-bit words tagged 15 bits", Layout::Words12, 15, 12, {64, 64, 64, 64},
         "Damaged file! The tag BitsPerSample cannot be used (it gives 15 bits where the one strip of 4608 bytes "
         "holds 64 x 48 samples of 12 bits).", QString()},
        {"12-bit words tagged 16 bits, OLYMPUS note", Layout::Words12, 16, 12, {64, 64, 64, 64},
         "Damaged file! The tag BitsPerSample cannot be used (it gives 16 bits where the one strip of 4608 bytes "
         "holds 64 x 48 samples of 12 bits).", QString()},
        {"12-bit triples tagged 16 bits", Layout::Triples12, 16, 12, {64, 64, 64, 64},
         "Damaged file! The tag BitsPerSample cannot be used (it gives 16 bits where the one strip of 4608 bytes "
         "holds 64 x 48 samples of 12 bits).", QString()},
        {"16-bit words tagged 17 bits", Layout::Plain16, 17, 12, {64, 64, 64, 64},
         "Damaged file! A depth of 17 bits lies above the 16 bits the samples hold.", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrfOptions o;
        o.layout = c.layout;
        o.bits = c.bits;
        o.validBits = c.validBits;
        o.blackLevel2 = c.black;
        // Only 11 bits of range are used, so no sample exceeds 2047. That lets a black of 3000 lie
        // above the whole picture while still below the white level 4095, a file that is allowed
        // but comes out in one colour.
        QByteArray bytes = orftest::bytesOf(OrfWriter::write(orftest::mosaic(o.width, o.height, 11, 3), o));
        QBuffer buffer(&bytes);
        FileFormatOrf format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        const bool loaded = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        // An empty text means that the file must develop. In that case the warnings are compared
        // too, so a sound file must load without any.
        if (*c.error) {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(format.ErrorText().toStdString(), c.error);
            continue;
        }
        ASSERT_TRUE(loaded) << format.ErrorText().toStdString();
        EXPECT_EQ(format.LoadWarnings().join('\n'), c.warning);
    }
}

TEST(OrfReader, DamagedFilesFailCleanly)
{
    OrfOptions base;
    // The files are collected first and then run through one loop. The order matters: the five
    // that cannot be developed must come last, because the closing loop finds them by counting
    // back from the end.
    const std::vector<std::uint16_t> s = orftest::mosaic(base.width, base.height, 12, 9);
    const std::vector<unsigned char> good = OrfWriter::write(s, base);
    std::vector<std::vector<unsigned char>> files;
    // Cut anywhere: in the header, the directories, the maker note, the rows.
    for (std::size_t n : {std::size_t(3), std::size_t(7), std::size_t(12), good.size() / 3, good.size() - 500,
                          good.size() - 40, good.size() - 1})
        files.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(std::min(n, good.size())));
    // Byte flips over the whole file.
    std::mt19937 g(4);
    // Four random bytes are changed in each of 80 copies. Many changes only alter samples, so no
    // outcome is expected of a single copy; what counts is that each call returns and that a
    // refusal carries a text. The fixed seed makes a failure repeatable.
    for (int k = 0; k < 80; ++k) {
        std::vector<unsigned char> f = good;
        for (int j = 0; j < 4; ++j)
            f[g() % f.size()] = static_cast<unsigned char>(g());
        files.push_back(f);
    }
    // Values that cannot be developed.
    for (int bits : {0, 17, 32}) {
        OrfOptions o;
        o.layout = Layout::Plain16;
        o.makerNote = 2;
        o.bits = bits;
        files.push_back(OrfWriter::write(s, o));
    }
    {
        // A header that claims far more rows than the file holds.
        OrfOptions o;
        // 64 x 16384 samples at 1.5 bytes would take 1572864 bytes, while the strip holds the 4608
        // bytes of 48 rows.
        o.claimedHeight = 16384;
        files.push_back(OrfWriter::write(s, o));
    }
    {
        OrfOptions o;
        o.model = "E-PL3"; // margin 24 on a 16-site image
        o.width = 16;
        files.push_back(OrfWriter::write(orftest::mosaic(16, 48, 12, 1), o));
    }
    FileFormatOrf format;
    format.SetLoadingCapabilities(LoadCapabilities(lcRawProcessing));
    int refused = 0;
    for (std::vector<unsigned char>& f : files) {
        QByteArray bytes = orftest::bytesOf(f);
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        QImage preview;
        if (!format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr)) {
            ++refused;
            EXPECT_FALSE(format.ErrorText().isEmpty());
        }
        // The other two entry points are run on the same bytes without checking their result,
        // since a file refused by one may pass another. The plane and metadata are passed on as
        // the first call left them, so leftovers of a failed load are covered too.
        QBuffer again(&bytes);
        format.LoadRawData(&again, plane, profile, metadata, nullptr);
        QBuffer third(&bytes);
        QImage thumb;
        format.LoadThumbnail(&third, thumb, 64, nullptr);
    }
    // Twelve is the number of cut files, seven, plus the five that cannot be developed.
    EXPECT_GE(refused, 12);
    // The undevelopable ones say so (a file without an active area already
    // has no image size).
    for (std::size_t i = files.size() - 5; i < files.size(); ++i) {
        // Anything added to the list has to go in before these five files, or the positions
        // compared below would point at other files.
        QByteArray bytes = orftest::bytesOf(files[i]);
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr)) << i;
        // (Depths of 0, 17 and 32 bits, each with its reason.)
        const std::size_t first = files.size() - 5;
        if (i == first) {
            EXPECT_EQ(format.ErrorText(), QStringLiteral("Unsupported bit depth: 0"));
        } else if (i == first + 1 || i == first + 2) {
            EXPECT_EQ(format.ErrorText(), QStringLiteral("Damaged file! A depth of %1 bits lies above the 16 bits the "
                                                         "samples hold.")
                                              .arg(i == first + 1 ? 17 : 32))
                << i;
        } else if (i == first + 3) {
            // Rows its whole strip cannot hold: the strip's byte count and
            // the size disagree, named (it was "Read error!", a file cut
            // short, for a whole file).
            EXPECT_EQ(format.ErrorText(), QStringLiteral("Damaged file! The tag StripByteCounts holds 4608 bytes, "
                                                         "where 64 x 16384 samples of 12 bits take 1572864."))
                << i;
        } else if (i + 1 < files.size()) {
            EXPECT_EQ(format.ErrorText(), QStringLiteral("Damaged file!")) << i;
        } else {
            EXPECT_FALSE(format.ErrorText().isEmpty());
        }
    }
}

TEST(OrfReader, CancellingEndsTheLoad)
{
    OrfOptions o;
    QByteArray bytes = orftest::bytesOf(OrfWriter::write(orftest::mosaic(o.width, o.height, 12, 6), o));
    FileFormatOrf format;
    for (int entry = 0; entry < 2; ++entry) {
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        DataStorage::ProgressData progress;
        // The flag is set before the load starts, so the result does not depend on timing. Both
        // entry points must notice it, report the cancel kind and not a damaged file, and stop
        // before they fill in the standard values.
        progress.setCanceled();
        const bool ok = entry == 0 ? format.LoadPlane(&buffer, plane, profile, metadata, nullptr, &progress)
                                   : format.LoadRawData(&buffer, plane, profile, metadata, &progress);
        EXPECT_FALSE(ok);
        EXPECT_EQ(format.LastErrorKind(), ErrorKind::Canceled);
        EXPECT_EQ(format.ErrorText(), QStringLiteral("Canceled by user"));
        EXPECT_FALSE(metadata->GetSection("/STD")); // the metadata is left alone
    }
}

// The raw image's tags stored with no values (a count of 0, its field
// kept) are refused with the tag's name; the file as made develops.
TEST(OrfReader, TagsOfNoValuesAreRefused)
{
    const orftest::LayoutCase layout = orftest::layouts().front();
    const std::vector<std::uint16_t> s = orftest::mosaic(layout.o.width, layout.o.height, 12, 7);
    const std::vector<unsigned char> sound = OrfWriter::write(s, layout.o);
    // Returns an empty text for a file that develops and the error text otherwise, so one
    // comparison covers both outcomes. A new format object for each call keeps an earlier error
    // from being taken for the present one.
    auto load = [](const std::vector<unsigned char>& file) {
        QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
        QBuffer buffer(&bytes);
        FileFormatOrf format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        return format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr) ? QString() : format.ErrorText();
    };
    // The unchanged file must load first, or a refusal in the loop could have some other cause
    // than the tag that was changed.
    ASSERT_EQ(load(sound), QString());
    const struct {
        int tag;
        const char* name;
    } cases[] = {
        {262, "PhotometricInterpretation"}, {274, "Orientation"},  {256, "ImageWidth"},
        {257, "ImageLength"},               {278, "RowsPerStrip"}, {258, "BitsPerSample"},
        {273, "StripOffsets"},              {279, "StripByteCounts"}, {272, "Model"},
    };
    int refused = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> file = sound;
        if (ZeroTagCount(file, c.tag) < 1)
            continue; // (a tag this file does not store)
        ++refused;
        EXPECT_EQ(load(file), QStringLiteral("Damaged file! The tag %1 has no values.").arg(QLatin1String(c.name)));
        // Values past the end of the file, beyond it and across it: refused
        // with the tag's name, not dropped with the entries after them.
        for (const bool straddle : {false, true}) {
            std::vector<unsigned char> cut = sound;
            // Checks that at least one entry was really changed; without it an untouched file
            // would develop and the failure would look like one of the reader.
            ASSERT_GE(PastEndTagValues(cut, c.tag, straddle), 1);
            EXPECT_EQ(load(cut), 
                      QStringLiteral("Damaged file! The values of the tag %1 lie past the end of the file.")
                          .arg(QLatin1String(c.name)))
                << straddle;
        }
    }
    // Tags that the file does not store are skipped above, so this lower bound keeps the test from
    // passing when almost all of the nine were skipped.
    EXPECT_GE(refused, 6);
    // A tag only reported keeps the file developing.
    for (const int tag : {282}) {
        std::vector<unsigned char> cut = sound;
        if (PastEndTagValues(cut, tag, true) >= 1) {
            EXPECT_EQ(load(cut), QString()) << tag;
        }
    }
}

namespace orftest {

// An image of one stored row (ImageLength 1, the rows rounded up to an
// even count) is refused with its size, as dcraw refuses it, where it was
// developed as two rows; one of two rows, and of 2 x 2 sites, develops.
TEST(OrfReader, ImagesSmallerThanOneCellAreRefused)
{
    const struct {
        // claimed is the height written into the file in place of the real one, and 0 leaves the
        // real one. The first case stores 48 rows but claims one; its message must name 64 x 1,
        // the size before the rounding to an even height that would turn it into two rows.
        int width, height, claimed;
        const char* error; // empty: developed
    } cases[] = {
        {64, 48, 1, "Damaged file! The image of 64 x 1 sites is smaller than 2 x 2."},
        {64, 48, 2, ""},
        {64, 1, 0, "Damaged file! The image of 64 x 1 sites is smaller than 2 x 2."},
        {64, 2, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " claimed " << c.claimed);
        OrfOptions o;
        o.width = c.width;
        o.height = c.height;
        o.claimedHeight = c.claimed;
        QByteArray bytes = bytesOf(OrfWriter::write(mosaic(c.width, c.height, 12, 3), o));
        QBuffer buffer(&bytes);
        FileFormatOrf format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        const bool loaded = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        EXPECT_EQ(loaded ? QString() : format.ErrorText(), QString::fromLatin1(c.error));
        if (loaded) {
            // Where two rows are claimed over 48 stored ones, the claimed height decides the
            // picture's size and the remaining rows are ignored.
            EXPECT_EQ(plane.height(), c.claimed ? c.claimed : c.height);
        }
    }
}

} // namespace orftest
