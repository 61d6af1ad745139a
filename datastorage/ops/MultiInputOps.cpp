// Instances of the three- and five-input families (81 each).

#include "datastorage/ops/MultiInputOps.h"
#include "datastorage/ops/FactoryDispatch.h"
#include "datastorage/ops/OpFactories.h"

namespace Nuvel {
namespace DataStorage {

// The new object starts with a full coefficient, so until SetMasterCoeff is called the mask alone
// weights b against a.
SmartPtr<BaseDataProcessing> GetDataProcessing_ipol3(int r, int a, int b, int c)
{
    return tGetDataProcessing4<DataProcessing_ipol3>(r, a, b, c);
}
SmartPtr<BaseDataProcessing> GetDataProcessing_mul(int r, int a, int b, int c)
{
    return tGetDataProcessing4<DataProcessing_mul3>(r, a, b, c);
}
// Four codes serve five inputs because each alpha shares its colour's type: a covers inputs 1 and
// 2, b covers 3 and 4, c the mask.
SmartPtr<BaseDataProcessing> GetDataProcessing_ipol5(int r, int a, int b, int c)
{
    return tGetDataProcessing4<DataProcessing_ipol5>(r, a, b, c);
}

} // namespace DataStorage
} // namespace Nuvel
