// Instances of the two-input arithmetic families: each entry instantiates
// its family's 27 classes through the factory table.

#include "datastorage/ops/ArithmeticOps.h"
#include "datastorage/ops/FactoryDispatch.h"
#include "datastorage/ops/OpFactories.h"

namespace Nuvel {
namespace DataStorage {

// Forwards the type codes of the result and the two inputs to tGetDataProcessing, naming one class
// template for each operation. The entries differ only in that template argument. Keep the order
// r, a, b, which matches the templates' R, A, B.
SmartPtr<BaseDataProcessing> GetDataProcessing_min(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_min>(r, a, b);
}
SmartPtr<BaseDataProcessing> GetDataProcessing_max(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_max>(r, a, b);
}
SmartPtr<BaseDataProcessing> GetDataProcessing_mul(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_mul>(r, a, b);
}
SmartPtr<BaseDataProcessing> GetDataProcessing_invert_mul(int r, int a, int b)
{
    // The inputs are not interchangeable: only b is inverted.
    return tGetDataProcessing<DataProcessing_invert_mul>(r, a, b);
}
SmartPtr<BaseDataProcessing> GetDataProcessing_add(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_add>(r, a, b);
}
SmartPtr<BaseDataProcessing> GetDataProcessing_sub(int r, int a, int b)
{
    return tGetDataProcessing<DataProcessing_sub>(r, a, b);
}
SmartPtr<BaseDataProcessing> GetDataProcessing_sub_sat(int r, int a, int b)
{
    // With 8-bit inputs 3 and 5 this family gives 0, where sub wraps to 254.
    return tGetDataProcessing<DataProcessing_sub_sat>(r, a, b);
}

} // namespace DataStorage
} // namespace Nuvel
