#pragma once
// Dense row-major matrices: the orientation solver's planes, the camera RAW
// colour calibration and the PSD reader's transforms.
//
// MatrixBase<T> is a view (width, height, data) that owns nothing
// (MatrixRef<T> sets one up on memory of the caller's);
// MatrixDynamic<T> owns its elements in a std::vector and keeps `data`
// pointing at them. Element (x, y) lives at data[y * width + x]: x is the
// column, y the row. Copies are deep. Element access is unchecked: these
// matrices sit in the inner loops of the orientation solver.
//
// The linear algebra (products, sums, inverses) exists for double only and
// reports size mismatches and singular matrices with MatrixError.

#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace Nuvel {

class MatrixError : public std::runtime_error
{
public:
    explicit MatrixError(std::string const& what) : std::runtime_error(what) {}
};

template <class T>
class MatrixBase
{
public:
    virtual ~MatrixBase() {}

    T& operator()(int x, int y) { return data[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    T const& operator()(int x, int y) const { return data[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    T& operator[](std::size_t i) { return data[i]; }
    T const& operator[](std::size_t i) const { return data[i]; }
    T* row(int y) { return data + std::size_t(y) * std::size_t(width); }
    T const* row(int y) const { return data + std::size_t(y) * std::size_t(width); }
    std::size_t size() const { return std::size_t(width) * std::size_t(height); }

    int width = 0;
    int height = 0;
    T* data = nullptr;

protected:
    MatrixBase() = default;
    MatrixBase(MatrixBase const&) = default;
    MatrixBase& operator=(MatrixBase const&) = default;
};

// A view of width x height elements that live in memory owned elsewhere
// (a larger buffer lent to a stage for its planes).
template <class T>
class MatrixRef : public MatrixBase<T>
{
public:
    MatrixRef() = default;
    MatrixRef(T* elements, int width, int height)
    {
        this->width = width;
        this->height = height;
        this->data = elements;
    }
    MatrixRef(MatrixRef const&) = default;
    MatrixRef& operator=(MatrixRef const&) = default;
};

// Allocator whose value-less construction leaves trivial elements as the
// memory holds them: resize() writes the zeros itself, and
// resizeForOverwrite() skips them. Blocks of 4 MiB and more (the
// orientation's planes, tens of megabytes at 12 megapixels) are mapped
// straight from the system and advised to use huge pages: their first
// writes then fault a few hundred times instead of tens of thousands.
template <class T>
struct DefaultInitAllocator : std::allocator<T>
{
    template <class U>
    struct rebind
    {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <class U>
    DefaultInitAllocator(DefaultInitAllocator<U> const&) noexcept {}

    static constexpr std::size_t kMappedBytes = std::size_t(4) << 20;

    T* allocate(std::size_t n)
    {
        if (n < kMappedBytes / sizeof(T))
            return std::allocator<T>::allocate(n);
        if (n > std::size_t(-1) / 2 / sizeof(T))
            throw std::bad_alloc();
        std::size_t const bytes = n * sizeof(T);
        void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        ::madvise(p, bytes, MADV_HUGEPAGE);
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n < kMappedBytes / sizeof(T))
            std::allocator<T>::deallocate(p, n);
        else
            ::munmap(p, n * sizeof(T));
    }
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <class T>
class MatrixDynamic : public MatrixBase<T>
{
public:
    MatrixDynamic() = default;
    // width x height value-initialised elements. Negative sizes count as 0.
    MatrixDynamic(int width, int height) { resize(width, height); }
    template <class Size, class = decltype(std::declval<Size const&>().width)>
    explicit MatrixDynamic(Size const& size) { resize(size.width, size.height); }

    MatrixDynamic(MatrixDynamic const& o) : MatrixBase<T>(), storage(o.storage)
    {
        this->width = o.width;
        this->height = o.height;
        this->data = storage.data();
    }
    MatrixDynamic& operator=(MatrixDynamic const& o)
    {
        if (this != &o) {
            storage = o.storage;
            this->width = o.width;
            this->height = o.height;
            this->data = storage.data();
        }
        return *this;
    }
    MatrixDynamic(MatrixDynamic&& o) noexcept : MatrixBase<T>(), storage(std::move(o.storage))
    {
        this->width = o.width;
        this->height = o.height;
        this->data = storage.data();
        o.width = o.height = 0;
        o.data = o.storage.data();
    }
    MatrixDynamic& operator=(MatrixDynamic&& o) noexcept
    {
        if (this != &o) {
            storage = std::move(o.storage);
            this->width = o.width;
            this->height = o.height;
            this->data = storage.data();
            o.width = o.height = 0;
            o.data = o.storage.data();
        }
        return *this;
    }
    ~MatrixDynamic() override {}

    // New size; elements keep their linear position, new ones are 0.
    void resize(int width, int height)
    {
        std::size_t const old = storage.size();
        resizeForOverwrite(width, height);
        if (storage.size() > old)
            std::fill(storage.begin() + std::ptrdiff_t(old), storage.end(), T());
    }
    // New size; the elements beyond the old size are left unset, for a
    // caller that writes every one before reading it (several threads can
    // then write their parts of a large matrix, touching its pages first).
    void resizeForOverwrite(int width, int height)
    {
        if (width < 0) width = 0;
        if (height < 0) height = 0;
        storage.resize(std::size_t(width) * std::size_t(height));
        this->width = width;
        this->height = height;
        this->data = storage.data();
    }
    template <class Size, class = decltype(std::declval<Size const&>().width)>
    void resize(Size const& size) { resize(size.width, size.height); }

    void fill(T const& v) { std::fill(storage.begin(), storage.end(), v); }

    // Square `size` only (otherwise nothing changes): resized, zeroed, 1 on
    // the diagonal.
    void MakeUnit(int width, int height);
    // this = this x b when this->width == b.height; otherwise unchanged.
    MatrixDynamic& operator*=(MatrixDynamic const& b);

private:
    std::vector<T, DefaultInitAllocator<T>> storage;
};

using MatrixD = MatrixDynamic<double>;

// Throw MatrixError on a size mismatch ("Matrix operator* error", ...).
MatrixD operator*(MatrixD const& a, MatrixD const& b);
std::vector<double> operator*(MatrixD const& a, std::vector<double> const& v);
MatrixD operator*(double const& s, MatrixD const& a);
MatrixD operator+(MatrixD const& a, MatrixD const& b);
// 2 x 2 matrix times a point: (a0 x + a1 y, a2 x + a3 y). Needs width 2 and
// height >= 2. Point is any type with public x and y.
template <class Point, class = decltype(std::declval<Point const&>().x)>
Point operator*(MatrixD const& a, Point const& p)
{
    if (a.width != 2 || a.height < 2)
        throw MatrixError("Matrix operator* error");
    Point r = p;
    r.x = a[0] * p.x + a[1] * p.y;
    r.y = a[2] * p.x + a[3] * p.y;
    return r;
}

MatrixD Transpose(MatrixD const& a);
// Inverse of the 3 x 3 block (rows of stride a.width) by the adjugate.
MatrixD Invert3by3(MatrixD const& a);
// Gauss-Jordan on [a | I] without row exchanges (n = a.height).
MatrixD InvertNbyN(MatrixD const& a);
// 3 x 3: Invert3by3; other square: InvertNbyN; not square: left
// pseudo-inverse (aT a)^-1 aT. Needs width and height >= 2.
MatrixD Invert(MatrixD const& a);
// Weighted pseudo-inverse (w a)^-1 w when a is not square and w has the
// transposed shape of a; otherwise Invert(a).
MatrixD Invert(MatrixD const& a, MatrixD const& w);

extern template class MatrixDynamic<float>;
extern template class MatrixDynamic<unsigned char>;
extern template class MatrixDynamic<double>;

} // namespace Nuvel
