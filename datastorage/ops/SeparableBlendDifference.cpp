// Instances of the difference and exclusion blend modes:
// (r, x1, x2, a2) over the three sample types with a1 = x1: 81 classes per mode.

#include "datastorage/ops/BlendModeFactories.h"
#include "datastorage/ops/FactoryDispatch.h"
#include "datastorage/ops/SeparableBlendOps.h"

namespace Nuvel {
namespace DataStorage {

SmartPtr<BaseDataProcessing> GetDataProcessing_difference(int r, int x1, int a1, int x2, int a2)
{
    return tGetDataProcessing5<DataProcessing_difference>(r, x1, a1, x2, a2);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_exclusion(int r, int x1, int a1, int x2, int a2)
{
    return tGetDataProcessing5<DataProcessing_exclusion>(r, x1, a1, x2, a2);
}

} // namespace DataStorage
} // namespace Nuvel
