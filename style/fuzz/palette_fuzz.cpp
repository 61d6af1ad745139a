// libFuzzer target: the palette file reader over any bytes. The first byte
// picks the standard or the extended reader.
//   cmake -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
//   build-fuzz/bin/palette_fuzz style/fuzz/corpus
#include "style/ExtendedPalette.h"
#include "style/XmlPaletteReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QPalette>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    QByteArray bytes(reinterpret_cast<char const*>(data + 1), static_cast<int>(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Nuvel::Style::XmlPaletteReader reader(&buffer);
    try {
        if (data[0] & 1) {
            Nuvel::Style::ExtendedPalette base;
            base.setColor(Nuvel::Style::Skin::Button1, 0xFF000000u);
            reader.readExtPalette(base);
        } else {
            reader.readStdPalette(QPalette(Qt::gray));
        }
    } catch (std::runtime_error const&) {
        // A document that is no palette: the loaders catch this.
    }
    return 0;
}
