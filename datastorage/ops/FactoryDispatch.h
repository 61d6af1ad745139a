#pragma once
// Turning run-time ChannelType codes into compile-time family instances.
//
// Every family is a class template over int codes (result first, then the
// inputs in driver order). The factory templates below build, once per
// family, a table of creator functions indexed by the codes, so that the
// choice costs one range test and one indirect call per object, never
// anything per tile or sample. Include this header only in the .cpp that
// holds a family's public entries: that translation unit then instantiates
// all of the family's members, and no other does.
//
// Forms: tGetDataProcessing over two codes (one-input families) or three
// (two-input families), tGetDataProcessing4 over four (three- and five-input
// families), tGetDataProcessing5 over the five codes of a compositing family.
//
// Unsupported codes (anything but -1, -2, -3) log
// "( %d, %d, %d ) unsupported parameters type\n" (two codes for one-input
// families; for four codes the first three are shown) through qCritical and
// give a null pointer; nothing is allocated.

#include "datastorage/ops/BaseDataProcessing.h"
#include "datastorage/ops/SampleMath.h"

#include <QtGlobal>

#include <cstddef>
#include <utility>

namespace Nuvel {
namespace DataStorage {

namespace Ops {

using Creator = BaseDataProcessing* (*)();

template <template <int, int> class F, std::size_t I>
BaseDataProcessing* create2()
{
    return new F<indexCode(int(I / 3)), indexCode(int(I % 3))>();
}
template <template <int, int, int> class F, std::size_t I>
BaseDataProcessing* create3()
{
    return new F<indexCode(int(I / 9)), indexCode(int(I / 3 % 3)), indexCode(int(I % 3))>();
}
template <template <int, int, int, int> class F, std::size_t I>
BaseDataProcessing* create4()
{
    return new F<indexCode(int(I / 27)), indexCode(int(I / 9 % 3)), indexCode(int(I / 3 % 3)),
                 indexCode(int(I % 3))>();
}

template <template <int, int> class F, std::size_t... I>
BaseDataProcessing* dispatch2(std::size_t index, std::index_sequence<I...>)
{
    static constexpr Creator table[] = {&create2<F, I>...};
    return table[index]();
}
template <template <int, int, int> class F, std::size_t... I>
BaseDataProcessing* dispatch3(std::size_t index, std::index_sequence<I...>)
{
    static constexpr Creator table[] = {&create3<F, I>...};
    return table[index]();
}
template <template <int, int, int, int> class F, std::size_t... I>
BaseDataProcessing* dispatch4(std::size_t index, std::index_sequence<I...>)
{
    static constexpr Creator table[] = {&create4<F, I>...};
    return table[index]();
}

} // namespace Ops

// One-input families: codes of the result and the input.
template <template <int, int> class F>
SmartPtr<BaseDataProcessing> tGetDataProcessing(int r, int a)
{
    if (!Ops::isSupportedCode(r) || !Ops::isSupportedCode(a)) {
        qCritical("( %d, %d ) unsupported parameters type\n", r, a);
        return SmartPtr<BaseDataProcessing>();
    }
    const std::size_t index = std::size_t(Ops::codeIndex(r) * 3 + Ops::codeIndex(a));
    return SmartPtr<BaseDataProcessing>(Ops::dispatch2<F>(index, std::make_index_sequence<9>()));
}

// Two-input families: codes of the result, the first and the second input.
template <template <int, int, int> class F>
SmartPtr<BaseDataProcessing> tGetDataProcessing(int r, int a, int b)
{
    if (!Ops::isSupportedCode(r) || !Ops::isSupportedCode(a) || !Ops::isSupportedCode(b)) {
        qCritical("( %d, %d, %d ) unsupported parameters type\n", r, a, b);
        return SmartPtr<BaseDataProcessing>();
    }
    const std::size_t index =
        std::size_t((Ops::codeIndex(r) * 3 + Ops::codeIndex(a)) * 3 + Ops::codeIndex(b));
    return SmartPtr<BaseDataProcessing>(Ops::dispatch3<F>(index, std::make_index_sequence<27>()));
}

// Three- and five-input families: four codes (result, then the family's
// input types).
template <template <int, int, int, int> class F>
SmartPtr<BaseDataProcessing> tGetDataProcessing4(int r, int a, int b, int c)
{
    if (!Ops::isSupportedCode(r) || !Ops::isSupportedCode(a) || !Ops::isSupportedCode(b) ||
        !Ops::isSupportedCode(c)) {
        qCritical("( %d, %d, %d ) unsupported parameters type\n", r, a, b);
        return SmartPtr<BaseDataProcessing>();
    }
    const std::size_t index = std::size_t(
        ((Ops::codeIndex(r) * 3 + Ops::codeIndex(a)) * 3 + Ops::codeIndex(b)) * 3 + Ops::codeIndex(c));
    return SmartPtr<BaseDataProcessing>(Ops::dispatch4<F>(index, std::make_index_sequence<81>()));
}

namespace Ops {

// The four-code view of a compositing family over (R, X1, A1, X2, A2), whose
// backdrop alpha always has the backdrop colour's type.
template <template <int, int, int, int, int> class F>
struct SameBackdropTypes {
    template <int R, int X1, int X2, int A2>
    using type = F<R, X1, X1, X2, A2>;
};

} // namespace Ops

// Compositing families (source-over and the blend modes): codes of the
// result, backdrop colour, backdrop alpha, source colour and source alpha.
// A backdrop alpha of another type than the backdrop colour ends the program
// ("Assert x1 channelType same as a1 channelType\n"), before any code is
// examined; an unsupported code logs r, x1 and x2 and gives null.
template <template <int, int, int, int, int> class F>
SmartPtr<BaseDataProcessing> tGetDataProcessing5(int r, int x1, int a1, int x2, int a2)
{
    if (x1 != a1)
        qFatal("Assert x1 channelType same as a1 channelType\n");
    if (!Ops::isSupportedCode(r) || !Ops::isSupportedCode(x1) || !Ops::isSupportedCode(x2) ||
        !Ops::isSupportedCode(a2)) {
        qCritical("( %d, %d, %d ) unsupported parameters type\n", r, x1, x2);
        return SmartPtr<BaseDataProcessing>();
    }
    return tGetDataProcessing4<Ops::SameBackdropTypes<F>::template type>(r, x1, x2, a2);
}

} // namespace DataStorage
} // namespace Nuvel
