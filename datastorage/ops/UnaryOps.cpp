// Instances of the one-input families (9 each).

#include "datastorage/ops/UnaryOps.h"
#include "datastorage/ops/FactoryDispatch.h"
#include "datastorage/ops/OpFactories.h"

namespace Nuvel {
namespace DataStorage {

SmartPtr<BaseDataProcessing> GetDataProcessing_invert(int r, int a)
{
    return tGetDataProcessing<DataProcessing_invert>(r, a);
}

SmartPtr<BaseDataProcessing> GetDataProcessing_alpha_dissolve(int r, int a, int seed)
{
    SmartPtr<BaseDataProcessing> op = tGetDataProcessing<DataProcessing_alpha_dissolve>(r, a);
    // Seed 0 needs no call, as seed_ starts at 0. The downcast holds for every r and a, since each
    // alpha_dissolve instance derives from DissolveBase; a null op is passed on.
    if (op && seed != 0)
        static_cast<Ops::DissolveBase*>(op.get())->setSeed(seed);
    return op;
}

} // namespace DataStorage
} // namespace Nuvel
