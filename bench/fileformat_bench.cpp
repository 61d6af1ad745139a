// Row codecs, the tag engine and the save-time conversion of the file
// framework.

#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/codecs/PackBitsCodec.h"
#include "document/fileformat/codecs/ZipCodec.h"

#include "cmm/cGammaTable.h"
#include "datastorage/PixelExchange.h"

#include <QBuffer>
#include <QDateTime>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace Nuvel::Document::FileFormat;

namespace {

// A photo-like row: runs and noise.
std::vector<unsigned char> sampleRow(int n)
{
    // The fixed seed gives the same row on every run, so figures can be compared between runs and
    // between codecs.
    std::vector<unsigned char> row(static_cast<size_t>(n));
    std::mt19937 rng(1);
    unsigned char v = 128;
    for (int i = 0; i < n; ++i) {
        // About one pixel in four draws a step from -3 to +3, and the others repeat the value
        // before them. From 128, a draw of 6 gives 131 and a draw of 0 gives 125. This leaves
        // short runs for the codecs to find.
        if (rng() % 4 == 0)
            v = static_cast<unsigned char>(v + int(rng() % 7) - 3);
        row[size_t(i)] = v;
    }
    return row;
}

// Times 64 copies of one row through a codec into memory. Buffer, stream and codec are new in each
// iteration, so the output doesn't grow from one to the next and no compression state carries
// over.
template <typename Codec> void BM_EncodeRows(benchmark::State& state)
{
    const std::vector<unsigned char> row = sampleRow(int(state.range(0)));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        BaseReadWrite stream(&buffer, 0x4D4D);
        stream.SetCodec(std::make_shared<Codec>(&stream));
        for (int r = 0; r < 64; ++r)
            stream.WriteEncoded(row.data(), unsigned(row.size()));
        // The flush belongs to the measured work, since a codec may hold data back until it is
        // told that the input has ended. The size is read only after it.
        stream.GetCodec()->FlushData();
        benchmark::DoNotOptimize(buffer.data().size());
    }
    // The rate counts unpacked bytes, not encoded ones: with Arg(4096) one iteration is 64 * 4096
    // = 262,144 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * 64 * state.range(0));
}

// Encodes the rows once, off the clock, with the same codec type, then times only the reading. The
// row count and row length of both halves must agree, since the decoder is asked for exactly what
// was written.
template <typename Codec> void BM_DecodeRows(benchmark::State& state)
{
    const std::vector<unsigned char> row = sampleRow(int(state.range(0)));
    QBuffer encoded;
    encoded.open(QIODevice::ReadWrite);
    {
        // The inner scope ends the writing stream and its codec before the encoded bytes are taken
        // from the buffer.
        BaseReadWrite stream(&encoded, 0x4D4D);
        stream.SetCodec(std::make_shared<Codec>(&stream));
        for (int r = 0; r < 64; ++r)
            stream.WriteEncoded(row.data(), unsigned(row.size()));
        stream.GetCodec()->FlushData();
    }
    QByteArray data = encoded.data();
    std::vector<unsigned char> out(row.size());
    for (auto _ : state) {
        // Decoding runs forward through the data, so each iteration needs a buffer at position 0
        // and a codec without earlier state.
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        BaseReadWrite stream(&buffer, 0x4D4D);
        stream.SetCodec(std::make_shared<Codec>(&stream));
        for (int r = 0; r < 64; ++r)
            benchmark::DoNotOptimize(stream.ReadDecoded(out.data(), unsigned(out.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 64 * state.range(0));
}

BENCHMARK_TEMPLATE(BM_EncodeRows, Codecs::PackBitsCodec)->Arg(4096);
BENCHMARK_TEMPLATE(BM_DecodeRows, Codecs::PackBitsCodec)->Arg(4096);
BENCHMARK_TEMPLATE(BM_EncodeRows, Codecs::ZipCodec)->Arg(4096);
BENCHMARK_TEMPLATE(BM_DecodeRows, Codecs::ZipCodec)->Arg(4096);
// The predictor variant is timed for decoding only, though the set-up above also encodes its input
// with it.
BENCHMARK_TEMPLATE(BM_DecodeRows, Codecs::ZipPredCodec)->Arg(4096);

// Reading the metadata of an EXIF block like a camera's.
void BM_ReadMetaData(benchmark::State& state)
{
    // The block is built as a node tree, written once by the same class that reads it back, and
    // then parsed in the timed loop. The EXIF container is filled before it is added to ifd0.
    PContainerNode ifd0;
    ifd0.AddNode(PDataNode("Make", QString("Maker")));
    ifd0.AddNode(PDataNode("Model", QString("Model 1")));
    ifd0.AddNode(PDataNode("XResolution", 300.0));
    ifd0.AddNode(PDataNode("DateTime", QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3))));
    PContainerNode exif("EXIF");
    for (const char* name : {"ExposureTime", "FNumber", "FocalLength", "ApertureValue", "ShutterSpeedValue"})
        exif.AddNode(PDataNode(name, 0.5));
    exif.AddNode(PDataNode("ISOSpeedRatings", 100));
    exif.AddNode(PDataNode("DateTimeOriginal", QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3))));
    ifd0.AddNode(exif);
    // 6000 equal bytes give the block the bulk of an embedded preview; they aren't a decodable
    // JPEG.
    ifd0.AddNode(PDataNode("JPEGInterchangeFormatArray", QByteArray(6000, 'j')));
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    TagsFileStruct writer(&out, 0x4949);
    // The TIFF header: byte order "II", the number 42 and the offset of the first directory. The
    // header takes 2 + 2 + 4 = 8 bytes, so the directory saved next starts at offset 8, as the
    // header says.
    writer.WriteWord(0x4949);
    writer.WriteWord(42);
    writer.WriteLong(8);
    std::vector<unsigned int> offsets;
    writer.SaveTiffIfd(ifd0, writer, offsets, 0);
    QByteArray block = out.data();
    for (auto _ : state) {
        QBuffer buffer(&block);
        buffer.open(QIODevice::ReadOnly);
        // The reader is given no byte order here, unlike the writer above; the block carries it in
        // its first word. The root is also new each time, so nodes don't pile up.
        TagsFileStruct engine(&buffer);
        PContainerNode root;
        benchmark::DoNotOptimize(engine.ReadMetaData(root));
    }
}
BENCHMARK(BM_ReadMetaData);

// A format that stores 8-bit RGB with a profile: what the conversion before
// writing needs of a format, nothing more.
class EightBitFormat : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "x"; }
    const char* SupportedExtensions() const override { return "X (*.x)"; }
    bool CanLoadFile(QIODevice*) const override { return false; }
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcCanSave | bcProfile); }
    eFileType FileFormatType() const override { return ftBMP; }
    // Whatever type is asked about, the answer is 8 bits, which is what makes the 16-bit plane
    // below need a depth conversion as well.
    ChannelType TrueChannelType(ChannelType) const override { return Nuvel::DataStorage::ChannelType_u8; }
    bool ReadPlane(QIODevice*, PixelPlane&, ProfilePtr&, Nuvel::Document::shared_ptr<Nuvel::Document::MetaData>&,
                   QImage*, ProgressData*) const override
    {
        return false;
    }
    bool ReadMetaInfo(QIODevice*, Nuvel::Document::shared_ptr<Nuvel::Document::MetaData>&) const override
    {
        return false;
    }
    SaveOptionsPtr CreateNativeSaveOptions(ColorSpace, ChannelType, const Nuvel::Detail::SizeT<int>&,
                                           BaseCapsFlags f, LostFeaturesFlags l) const override
    {
        // The options receive a pointer to this format, so the format has to outlive them. In the
        // benchmark it is created before the loop, and the options die in each iteration.
        return SaveOptionsPtr(new FileSaveOptionsBase(this, f, l));
    }
    SaveOptionsPtr CreateSaveOptions(ColorSpace c, ChannelType t, const Nuvel::Detail::SizeT<int>& s,
                                     BaseCapsFlags f, LostFeaturesFlags l) const override
    {
        return CreateNativeSaveOptions(c, t, s, f, l);
    }
    bool Save(const SaveOptionsPtr&, ProgressData*) const override { return false; }
};

// A 16-bit RGB plane in a wide-gamut profile saved without its profile:
// every pixel goes through the colour engine into the default RGB profile.
void BM_ConvertDataToCaps(benchmark::State& state)
{
    namespace CMM = Nuvel::CMM;
    CMM::sCIExyY white(0.3127f, 0.3290f, 1.f);
    CMM::sCIExyYTriple primaries = {CMM::sCIExyY(0.64f, 0.33f, 1), CMM::sCIExyY(0.21f, 0.71f, 1),
                                    CMM::sCIExyY(0.15f, 0.06f, 1)};
    const float gamma = 2.2f;
    CMM::cGammaTable curves[3];
    curves[0].Build(1024, 1, &gamma);
    // All three channels use the same gamma 2.2 curve, built once and copied.
    curves[1] = curves[2] = curves[0];
    const Nuvel::ISize size(4000, 3000);
    PixelPlane plane(ChannelSet::standardChannels(Nuvel::DataStorage::csRGB, false),
                     Nuvel::DataStorage::ChannelType_u16, size, CMM::cProfile::CreateRGB(&white, &primaries, curves));
    const Nuvel::DataStorage::PixelFormat format = plane.pixelFormat(Nuvel::DataStorage::cfColor);
    // One row holds 4000 * 3 = 12,000 samples, or 24,000 bytes, which is the stride passed to
    // setData. The buffer is refilled for each row, so the whole image never exists twice.
    std::vector<uint16_t> row(size_t(size.width) * 3);
    std::mt19937 rng(2);
    for (int y = 0; y < size.height; ++y) {
        // Random samples make equal neighbours rare, so the conversion gains little from repeated
        // colours. The seed keeps the image the same between runs.
        for (uint16_t& v : row)
            v = uint16_t(rng());
        Nuvel::DataStorage::setData(plane, Nuvel::IRect(0, y, size.width, y + 1), row.data(), unsigned(row.size() * 2),
                                    format);
    }
    EightBitFormat target;
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    // The features are collected once, off the clock, because they depend only on the source plane
    // and are the same for every iteration.
    target.CollectFeatures(plane, plane.profile(), nullptr, features, lost);
    for (auto _ : state) {
        // The order is fixed: create the options, hand them the plane and profile, then convert.
        // The result is read from options->plane, so new options make every iteration start from
        // the unconverted 16-bit plane.
        SaveOptionsPtr options = target.CreateNativeSaveOptions(Nuvel::DataStorage::csRGB, plane.colorChannelType(),
                                                                size, features, lost);
        target.FinalizeSaveOptions(options, plane, plane.profile(), nullptr);
        target.ConvertDataToCaps(options);
        benchmark::DoNotOptimize(options->plane.profile());
    }
    // Items are pixels here, 12 million for each iteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * size.width * size.height);
}
BENCHMARK(BM_ConvertDataToCaps)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
