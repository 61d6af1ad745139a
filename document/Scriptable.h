#pragma once
// The base of every object a document is made of, the copy-on-write pointer
// that document states share them through, and the scratch buffers that
// compositing keeps across renders.
//
// Document states share unchanged objects: an undo state, a snapshot and the
// working state may all point to the same layer. A writer first calls
// ExclusiveData() on its pointer (which clones the object when anyone else
// holds it) and then changes only that copy; deeper writers repeat this on
// every pointer along the path (document, layer tree, layer, ...).

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelPlane.h"
#include "base/RefCounted.h"
#include "base/Size.h"

#include <QObject>
#include <QString>

#include <cstdlib>
#include <map>
#include <new>

namespace Nuvel {

// A key-value store for object parameters; no document class uses it yet.
class ISettings {
public:
    virtual ~ISettings() = default;
    // Named sections of the store, nested like QSettings groups.
    virtual void BeginGroup(const QString&) {}
    virtual void EndGroup() {}
};

namespace Document {

class Scriptable : public QObject, public RefCounted<MultiThreadedLocks> {
    Q_OBJECT
public:
    Scriptable();
    // A copy has the source's parent and object name; its count starts at 0.
    Scriptable(const Scriptable& other);
    ~Scriptable() override;

    // A heap copy made by the class's copy constructor (count 0).
    virtual Scriptable* Clone() const = 0;
    // A property panel editing this object (no parent), or null.
    virtual QObject* MakePropertyUI(const void* context) const;
    virtual void SaveParameters(ISettings&) const {}
    virtual void RestoreParameters(ISettings&) {}

    // A raw scratch block: grows with realloc, never shrinks.
    class sBuffer : public RefCounted<> {
    public:
        sBuffer() = default;
        sBuffer(const sBuffer&) = delete;
        sBuffer& operator=(const sBuffer&) = delete;
        ~sBuffer() override { std::free(data_); }
        uint64_t capacity() const { return capacity_; }
        void* data() const { return data_; }
        // At least bytes of memory, the old content kept; throws
        // std::bad_alloc when the memory cannot be had (the block is unchanged).
        void* reserve(uint64_t bytes);

    private:
        uint64_t capacity_ = 0;
        void* data_ = nullptr;
    };

    // Named working planes and raw blocks. Keys compare case-sensitively.
    // A returned pointer stays valid until the next Get of the same key or the
    // manager's destruction. One thread at a time.
    template <class Plane>
    class tBufferMgr {
    public:
        tBufferMgr() = default;
        tBufferMgr(const tBufferMgr&) = delete;
        tBufferMgr& operator=(const tBufferMgr&) = delete;
        ~tBufferMgr()
        {
            m_blocks.clear();
            m_planes.clear();
        }

        // A plane of at least size holding every channel of channels. The
        // key is name plus a suffix naming the sample type.
        Plane* Get(const QString& name, DataStorage::ChannelType type, const ISize& size,
                   const DataStorage::ChannelSet& channels)
        {
            QString key = name;
            if (type == -1)
                key += QLatin1String("_8bit");
            else if (type == -2)
                key += QLatin1String("_16bit");
            else if (type == -3)
                key += QLatin1String("_Float");
            SmartPtr<Plane>& plane = m_planes[key];
            if (!plane)
                plane = new Plane(channels, type, size, typename Plane::ProfilePtr());
            if (plane->width() < size.width || plane->height() < size.height)
                plane->resize(ISize(std::max(plane->width(), size.width), std::max(plane->height(), size.height)),
                              false);
            for (DataStorage::Channel c : channels)
                if (!plane->hasChannel(c))
                    plane->addChannel(c, type);
            return plane.get();
        }

        // A block of at least count elements of T (one block per name for
        // every element type).
        template <class T>
        T* Get(const QString& name, size_t count)
        {
            static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4, "8-bit, 16-bit or float");
            SmartPtr<sBuffer>& block = m_blocks[name];
            if (!block)
                block = new sBuffer;
            if (count > UINT64_MAX / sizeof(T))
                throw std::bad_alloc();
            return static_cast<T*>(block->reserve(uint64_t(count) * sizeof(T)));
        }

        size_t PlaneCount() const { return m_planes.size(); }
        size_t BlockCount() const { return m_blocks.size(); }

    private:
        std::map<QString, SmartPtr<Plane>> m_planes;
        std::map<QString, SmartPtr<sBuffer>> m_blocks;
    };
    typedef tBufferMgr<DataStorage::PixelPlane> BufferMgr;
};

// The untyped counted pointer to a document object.
class BaseScriptablePtr {
public:
    BaseScriptablePtr() noexcept = default;
    explicit BaseScriptablePtr(Scriptable* p) noexcept : m_p(p) { acquire(m_p); }
    BaseScriptablePtr(const BaseScriptablePtr& o) noexcept : m_p(o.m_p) { acquire(m_p); }
    BaseScriptablePtr(BaseScriptablePtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~BaseScriptablePtr() { release(m_p); }
    BaseScriptablePtr& operator=(const BaseScriptablePtr& o) noexcept
    {
        assign(o.m_p);
        return *this;
    }
    BaseScriptablePtr& operator=(BaseScriptablePtr&& o) noexcept
    {
        if (this != &o) {
            Scriptable* old = m_p;
            m_p = o.m_p;
            o.m_p = nullptr;
            release(old);
        }
        return *this;
    }

    // Makes this pointer the only owner of its object (cloning it when it is
    // shared). A clone that throws leaves everything unchanged.
    void ExclusiveData();
    void reset() noexcept { assign(nullptr); }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    bool isNull() const noexcept { return m_p == nullptr; }
    Scriptable* rawPointer() const noexcept { return m_p; }

protected:
    void assign(Scriptable* p) noexcept
    {
        acquire(p);
        Scriptable* old = m_p;
        m_p = p;
        release(old);
    }
    static void acquire(Scriptable* p) noexcept
    {
        if (p)
            p->addRef();
    }
    static void release(Scriptable* p) noexcept
    {
        if (p && p->releaseRef())
            delete p;
    }
    Scriptable* m_p = nullptr;
};

template <class T>
class shared_ptr : public BaseScriptablePtr {
public:
    shared_ptr() noexcept = default;
    shared_ptr(std::nullptr_t) noexcept {}
    explicit shared_ptr(T* p) noexcept : BaseScriptablePtr(p) {}
    template <class U, class = std::enable_if_t<std::is_base_of<T, U>::value>>
    shared_ptr(const shared_ptr<U>& o) noexcept : BaseScriptablePtr(o)
    {
    }

    T* get() const noexcept { return static_cast<T*>(m_p); }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    void reset(T* p = nullptr) noexcept { assign(p); }

    template <class U>
    friend bool operator==(const shared_ptr& a, const shared_ptr<U>& b) noexcept
    {
        return a.rawPointer() == b.rawPointer();
    }
    template <class U>
    friend bool operator!=(const shared_ptr& a, const shared_ptr<U>& b) noexcept
    {
        return a.rawPointer() != b.rawPointer();
    }
};

// The object of p as a U, or an empty pointer when it is of another kind.
template <class U, class T>
shared_ptr<U> dynamic_pointer_cast(const shared_ptr<T>& p)
{
    return shared_ptr<U>(dynamic_cast<U*>(p.get()));
}

// The shared empty pointer that accessors return a reference to when they
// have nothing to give.
template <class T>
const shared_ptr<T>& EmptyPtr()
{
    static const shared_ptr<T> empty;
    return empty;
}

} // namespace Document
} // namespace Nuvel
