// Row codecs and the tag engine of the file framework.

#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/codecs/PackBitsCodec.h"
#include "document/fileformat/codecs/ZipCodec.h"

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
    std::vector<unsigned char> row(static_cast<size_t>(n));
    std::mt19937 rng(1);
    unsigned char v = 128;
    for (int i = 0; i < n; ++i) {
        if (rng() % 4 == 0)
            v = static_cast<unsigned char>(v + int(rng() % 7) - 3);
        row[size_t(i)] = v;
    }
    return row;
}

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
        stream.GetCodec()->FlushData();
        benchmark::DoNotOptimize(buffer.data().size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 64 * state.range(0));
}

template <typename Codec> void BM_DecodeRows(benchmark::State& state)
{
    const std::vector<unsigned char> row = sampleRow(int(state.range(0)));
    QBuffer encoded;
    encoded.open(QIODevice::ReadWrite);
    {
        BaseReadWrite stream(&encoded, 0x4D4D);
        stream.SetCodec(std::make_shared<Codec>(&stream));
        for (int r = 0; r < 64; ++r)
            stream.WriteEncoded(row.data(), unsigned(row.size()));
        stream.GetCodec()->FlushData();
    }
    QByteArray data = encoded.data();
    std::vector<unsigned char> out(row.size());
    for (auto _ : state) {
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
BENCHMARK_TEMPLATE(BM_DecodeRows, Codecs::ZipPredCodec)->Arg(4096);

// Reading the metadata of an EXIF block like a camera's.
void BM_ReadMetaData(benchmark::State& state)
{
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
    ifd0.AddNode(PDataNode("JPEGInterchangeFormatArray", QByteArray(6000, 'j')));
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    TagsFileStruct writer(&out, 0x4949);
    writer.WriteWord(0x4949);
    writer.WriteWord(42);
    writer.WriteLong(8);
    std::vector<unsigned int> offsets;
    writer.SaveTiffIfd(ifd0, writer, offsets, 0);
    QByteArray block = out.data();
    for (auto _ : state) {
        QBuffer buffer(&block);
        buffer.open(QIODevice::ReadOnly);
        TagsFileStruct engine(&buffer);
        PContainerNode root;
        benchmark::DoNotOptimize(engine.ReadMetaData(root));
    }
}
BENCHMARK(BM_ReadMetaData);

} // namespace
BENCHMARK_MAIN();
