// Instances of source-over compositing: (r, x1, x2, a2) over the three
// sample types, with a1 = x1 (81 classes).

#include "datastorage/ops/BlendOps.h"
#include "datastorage/ops/FactoryDispatch.h"
#include "datastorage/ops/OpFactories.h"

namespace Nuvel {
namespace DataStorage {

SmartPtr<BaseDataProcessing> GetDataProcessing_blend(int r, int x1, int a1, int x2, int a2)
{
    return tGetDataProcessing5<DataProcessing_blend>(r, x1, a1, x2, a2);
}

} // namespace DataStorage
} // namespace Nuvel
