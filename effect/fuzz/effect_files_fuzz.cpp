// libFuzzer target: every reader of outside text in the effect library. The
// first byte picks the reader: preset file, outlines file, preset text form.
//   cmake -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
//   build-fuzz/bin/effect_files_fuzz effect/fuzz/corpus
#include "effect/BasePreset.h"
#include "effect/Outlines.h"
#include "effect/XPresetReader.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

using namespace Nuvel::Effect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    QByteArray const bytes(reinterpret_cast<char const*>(data + 1), int(size - 1));
    switch (data[0] % 3) {
    case 0: {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        XPresetReader reader;
        QList<BasePreset> list;
        reader.readFile(&buffer, list);
        for (auto const& p : list) {
            QString text;
            p.saveTo(text);
        }
        break;
    }
    case 1: {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        xmlOutlinesReader reader;
        LineList lines;
        reader.readFile(&buffer, Nuvel::Detail::SizeT<int>(4000, 3000), lines);
        break;
    }
    default: {
        BasePreset preset(0);
        preset.loadFrom(QString::fromUtf8(bytes));
        (void)preset.get(0x6B4F5267ul, 3);
        break;
    }
    }
    return 0;
}
