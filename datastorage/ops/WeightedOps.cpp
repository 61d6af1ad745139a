// Instances of the alpha union, interpolation and saturated sum (27 each).

#include "datastorage/ops/WeightedOps.h"
#include "datastorage/ops/FactoryDispatch.h"
#include "datastorage/ops/OpFactories.h"

namespace Nuvel {
namespace DataStorage {

SmartPtr<BaseDataProcessing> GetDataProcessing_alpha_blend(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_alpha_blend>(r, a, b);
}
SmartPtr<BaseDataProcessing> GetDataProcessing_ipol(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_ipol>(r, a, b);
}
SmartPtr<BaseDataProcessing> GetDataProcessing_add_sat(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_add_sat>(r, a, b);
}

} // namespace DataStorage
} // namespace Nuvel
