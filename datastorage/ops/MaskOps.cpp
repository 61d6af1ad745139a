// Instances of the threshold and conditional-copy families (27 each).

#include "datastorage/ops/MaskOps.h"
#include "datastorage/ops/FactoryDispatch.h"
#include "datastorage/ops/OpFactories.h"

namespace Nuvel {
namespace DataStorage {

SmartPtr<BaseDataProcessing> GetDataProcessing_zero_threshold(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_zero_threshold>(r, a, b);
}
SmartPtr<BaseDataProcessing> GetDataProcessing_copy_not_zero(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_copy_not_zero>(r, a, b);
}

} // namespace DataStorage
} // namespace Nuvel
