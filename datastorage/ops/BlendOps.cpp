// Instances of source-over compositing: (r, x1, x2, a2) over the three
// sample types, with a1 = x1 (81 classes).

#include "datastorage/ops/BlendOps.h"
#include "datastorage/ops/FactoryDispatch.h"
#include "datastorage/ops/OpFactories.h"

namespace Nuvel {
namespace DataStorage {

namespace {

// The factory table is four-dimensional; the backdrop alpha repeats X1.
template <int R, int X1, int X2, int A2>
using BlendOf = DataProcessing_blend<R, X1, X1, X2, A2>;

} // namespace

SmartPtr<BaseDataProcessing> GetDataProcessing_blend(int r, int x1, int a1, int x2, int a2)
{
    if (x1 != a1)
        qFatal("Assert x1 channelType same as a1 channelType\n");
    if (!Ops::isSupportedCode(r) || !Ops::isSupportedCode(x1) || !Ops::isSupportedCode(x2) ||
        !Ops::isSupportedCode(a2)) {
        qCritical("( %d, %d, %d ) unsupported parameters type\n", r, x1, x2);
        return SmartPtr<BaseDataProcessing>();
    }
    return tGetDataProcessing4<BlendOf>(r, x1, x2, a2);
}

} // namespace DataStorage
} // namespace Nuvel
