#pragma once
// OwnedHandle: a resource of a C library (a libtiff handle, a libjpeg
// decompressor, a zlib stream) held by an owner that releases it on every
// path out of the code that took it: a return, an exception thrown by the
// code itself, and an exception thrown by the constructor of the structure
// that holds the owner as a member (a constructor that throws runs no
// destructor of its own class, only those of its members already made).
//
// `Release` is the library's release call (TIFFClose, jpeg_destroy_decompress,
// a zlib stream's end). The owner holds a pointer; the resource itself may
// live elsewhere (libjpeg's and zlib's structures are members or locals
// beside the owner, declared before it, so that the owner goes first).
// A member owner is best declared last, so that the resource is released
// while every other member its release calls may touch is still there.
//
// Not copyable, not movable: one owner, one place.

namespace Nuvel {
namespace Document {
namespace FileFormat {

template <class T, void (*Release)(T*)>
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(T* held) : m_held(held) {}
    ~OwnedHandle() { reset(); }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    // Releases what is held (when anything is) and holds `held`.
    void reset(T* held = nullptr)
    {
        T* old = m_held;
        m_held = held;
        if (old)
            Release(old);
    }
    T* get() const { return m_held; }
    // The handle, for the library's calls.
    operator T*() const { return m_held; }

private:
    T* m_held = nullptr;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
