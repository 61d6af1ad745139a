/*
 * Implements how scratch blocks grow and how a shared pointer gets an object of its own before a
 * write.
 */
#include "document/Scriptable.h"

#include <cstring>

namespace Nuvel {
namespace Document {

Scriptable::Scriptable() = default;

Scriptable::Scriptable(const Scriptable& other)
    : QObject(other.parent()), RefCounted<MultiThreadedLocks>()
{
    setObjectName(other.objectName());
}

Scriptable::~Scriptable() = default;

QObject* Scriptable::MakePropertyUI(const void*) const { return nullptr; }

void* Scriptable::sBuffer::reserve(uint64_t bytes)
{
    if (capacity_ >= bytes)
        return data_;
    if (bytes > SIZE_MAX)
        throw std::bad_alloc();
    void* grown = std::realloc(data_, size_t(bytes));
    if (!grown)
        throw std::bad_alloc();
    data_ = grown;
    capacity_ = bytes;
    return data_;
}

void BaseScriptablePtr::ExclusiveData()
{
    if (!m_p || m_p->refCount() <= 1)
        return;
    // Clone() returns an object with count 0, so the reference is taken by hand; the old object is
    // released last, once m_p no longer points to it.
    Scriptable* copy = m_p->Clone();
    copy->addRef();
    Scriptable* old = m_p;
    m_p = copy;
    release(old);
}

} // namespace Document
} // namespace Nuvel
