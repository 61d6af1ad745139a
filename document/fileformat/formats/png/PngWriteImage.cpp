// The image data writing of PNG files: a plane's rows (or the pixels of each
// Adam7 pass) gathered into sample rows and handed to the scan-line writer.

#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/formats/PlaneRows.h"
#include "document/fileformat/formats/png/PngCodecs.h"
#include "document/fileformat/formats/png/PngFileStruct.h"
#include "document/fileformat/samples/SaveArray.h"

#include <type_traits>

#include <cstring>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace Png;

template <typename T>
void PngFileStruct::WriteImage(const PixelPlane& plane, bool alpha, int level, ProgressData* progress)
{
    // the sample store: 8 and 16-bit samples are written unchanged
    using Store = std::conditional_t<sizeof(T) == 1, SaveArray8, SaveArray16>;
    static_assert(std::is_same<typename Store::Sample, T>::value, "8 or 16-bit samples");
    ImageDataScope scope(*this, level);
    const unsigned w = unsigned(plane.width()), h = unsigned(plane.height());
    const ColorSpace space = plane.channelSet(DataStorage::cfColor | DataStorage::cfAlpha).colorSpace();
    std::vector<DataStorage::Channel> order = space == DataStorage::csGray
                                                  ? std::vector<DataStorage::Channel>{DataStorage::chGray}
                                                  : std::vector<DataStorage::Channel>{
                                                        DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    if (alpha)
        order.push_back(DataStorage::chAlpha);
    const unsigned C = unsigned(order.size());
    samplesPerPixel = static_cast<std::uint8_t>(C);
    PlaneRowReader rows(plane, order, int(sizeof(T)));
    std::vector<T> out(std::size_t(C) * w + 1);
    previousRow.clear();

    if (interlaceMethod == 0) {
        ProgressHelper helper(progress, int(h));
        for (unsigned y = 0; y < h; ++y) {
            const T* in = reinterpret_cast<const T*>(rows.row(int(y)));
            for (std::size_t i = 0, n = std::size_t(C) * w; i < n; ++i)
                out[i] = Store::Store(in[i], unsigned(i % C));
            WriteScanline(out.data(), C * w);
            helper.NextStep();
        }
        previousRow.clear();
    } else {
        int steps = 0;
        for (const Adam7Pass& pass : kAdam7)
            if (passExtent(w, pass.column, pass.columnStep) && passExtent(h, pass.row, pass.rowStep))
                steps += int(passExtent(h, pass.row, pass.rowStep));
        ProgressHelper helper(progress, steps);
        for (const Adam7Pass& pass : kAdam7) {
            const unsigned pw = passExtent(w, pass.column, pass.columnStep);
            if (pw == 0 || passExtent(h, pass.row, pass.rowStep) == 0)
                continue;
            for (unsigned y = pass.row; y < h; y += pass.rowStep) {
                const T* in = reinterpret_cast<const T*>(rows.row(int(y)));
                T* o = out.data();
                for (unsigned x = pass.column; x < w; x += pass.columnStep, o += C)
                    for (unsigned c = 0; c < C; ++c)
                        o[c] = Store::Store(in[std::size_t(x) * C + c], c);
                WriteScanline(out.data(), C * pw);
                helper.NextStep();
            }
            previousRow.clear();
        }
    }
    scope.Finish();
}

template void PngFileStruct::WriteImage<unsigned char>(const PixelPlane&, bool, int, ProgressData*);
template void PngFileStruct::WriteImage<unsigned short>(const PixelPlane&, bool, int, ProgressData*);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
