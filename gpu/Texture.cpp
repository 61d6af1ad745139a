/*
 * Uploads locked pixel buffers to OpenGL textures and lets textures of a single colour share one
 * object. Init only records size, format, levels and filters; a GL object first appears in Unlock,
 * which takes the buffer Lock handed out, tests it for one colour, converts it and sends the
 * levels. The single-colour cache runs the same lock and unlock on a texture of its own, then
 * hands the reference-counted object to the asking texture. Lock and Unlock each read the
 * capability record, so both belong under the same context.
 */
#include "gpu/Texture.h"
#include "gpu/GLCaps.h"
#include "gpu/GLContext.h"
#include "gpu/GPUWidget.h"

#include <QOpenGLContext>
#include <QtGlobal>

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#ifndef GL_GENERATE_MIPMAP_SGIS
#define GL_GENERATE_MIPMAP_SGIS 0x8191
#endif
#ifndef GL_GENERATE_MIPMAP_HINT_SGIS
#define GL_GENERATE_MIPMAP_HINT_SGIS 0x8192
#endif
#ifndef GL_TEXTURE_STORAGE_HINT_APPLE
#define GL_TEXTURE_STORAGE_HINT_APPLE 0x85BC
#endif
#ifndef GL_STORAGE_CACHED_APPLE
#define GL_STORAGE_CACHED_APPLE 0x85BE
#endif

namespace Nuvel {
namespace GPU {

using IRect = Detail::RectT<int>;
using ISizeT = Detail::SizeT<int>;

namespace OGL {

// Frees the handle at the last reference whether or not a context is current; the GL name is
// deleted only with one, since glDeleteTextures needs it.
template <unsigned Target>
void tex_object<Target>::Release()
{
    if (--references_ > 0)
        return;
    if (name_ != 0 && QOpenGLContext::currentContext()) {
        GLuint name = name_;
        glDeleteTextures(1, &name);
    }
    delete this;
}

// The body of Release lives here, so this instantiation is what lets other translation units link
// against it.
template class tex_object<3553>;

} // namespace OGL

namespace {

// The capability record that decides uploads: the current context's
// widget's, else the primary screen's.
tGPUCaps& currentCaps()
{
    OGL::cContext* context = OGL::GetActiveContext();
    if (context && context->Owner())
        return *context->Owner()->getGPUCaps();
    return *tGPUCaps::Get(0);
}

// Compares with n / 2 before doubling, so p stays at or below n and cannot overflow. For n = 100
// the bound is 50: 32 doubles to 64 and the loop stops.
int largestPowerOfTwoNotAbove(int n)
{
    if (n < 1)
        return 1;
    int p = 1;
    while (p <= n / 2)
        p *= 2;
    return p;
}

int log2Of(int powerOfTwo)
{
    int l = 0;
    while ((1 << (l + 1)) <= powerOfTwo)
        ++l;
    return l;
}

unsigned minParameter(eTexFilter filter, bool mipmaps)
{
    if (mipmaps) {
        if (filter == TEX_FILTER_LINEAR)
            return GL_LINEAR_MIPMAP_NEAREST;
        if (filter == TEX_FILTER_TRILINEAR)
            return GL_LINEAR_MIPMAP_LINEAR;
        return GL_NEAREST_MIPMAP_NEAREST;
    }
    return filter == TEX_FILTER_LINEAR || filter == TEX_FILTER_TRILINEAR ? GL_LINEAR : GL_NEAREST;
}

unsigned magParameter(eTexFilter filter)
{
    return filter == TEX_FILTER_LINEAR || filter == TEX_FILTER_TRILINEAR ? GL_LINEAR : GL_NEAREST;
}

void clearLock(sTexLockInfo& info)
{
    info = sTexLockInfo();
}

} // namespace

// ---- cTexture2D ----

cTexture2D::~cTexture2D()
{
    dropObject();
}

unsigned cTexture2D::TextureName() const
{
    return object_ ? object_->Name() : 0;
}

// Zeroing the last-sent filters makes the next Bind send both again, because this texture has not
// sent them to whatever object comes next; 0 is no GL filter value.
void cTexture2D::dropObject()
{
    if (object_)
        object_->Release();
    object_ = nullptr;
    minSet_ = magSet_ = 0;
}

// The new reference is taken before the old one is dropped, so sharing the object already held
// cannot free it in between.
void cTexture2D::shareObject(OGL::tex_object2D* object, int uniform)
{
    object->AddRef();
    dropObject();
    object_ = object;
    uniform_ = uniform;
}

unsigned cTexture2D::wantedMin() const
{
    return minParameter(minFilter_, levels_ >= 2);
}

unsigned cTexture2D::wantedMag() const
{
    return magParameter(magFilter_);
}

bool cTexture2D::Init(int width, int height, eTexFormat format, eTexAddr addressing, bool mipmaps, eTexFilter min,
                      eTexFilter mag)
{
    if (width < 1 || height < 1 || (width & (width - 1)) || (height & (height - 1))) {
        // Callers pass powers of two; anything else would silently lose
        // texels to the shrinking below.
        qCritical("Texture size %dx%d is not a power of two\n", width, height);
        Q_ASSERT_X(false, "cTexture2D::Init", "texture sizes are powers of two");
    }
    // A maximum of 0 means no limit. A width of 4096 under a maximum of 2048 becomes 2048, and
    // lock pitches follow the reduced size.
    const int maxSize = currentCaps().maxTextureSize;
    const int w = largestPowerOfTwoNotAbove(maxSize > 0 ? std::min(maxSize, width) : width);
    const int h = largestPowerOfTwoNotAbove(maxSize > 0 ? std::min(maxSize, height) : height);
    // 64 x 16 with mipmaps has 1 + max(6, 4) = 7 levels.
    const int levels = 1 + (mipmaps ? std::max(log2Of(w), log2Of(h)) : 0);
    if (object_ && w == width_ && h == height_ && format == format_ && levels == levels_ && addressing == addressing_)
        return true;
    dropObject();
    uniform_ = 0;
    width_ = w;
    height_ = h;
    levels_ = levels;
    format_ = format;
    addressing_ = addressing;
    minFilter_ = min;
    magFilter_ = mag;
    minWanted_ = wantedMin();
    magWanted_ = wantedMag();
    return true;
}

void cTexture2D::Release()
{
    dropObject();
    uniform_ = 0;
}

void cTexture2D::SetFilterMin(eTexFilter filter)
{
    if (filter == minFilter_)
        return;
    minFilter_ = filter;
    minWanted_ = wantedMin();
}

void cTexture2D::SetFilterMag(eTexFilter filter)
{
    if (filter == magFilter_)
        return;
    magFilter_ = filter;
    magWanted_ = wantedMag();
}

// Without an object the previous binding stays in place. GL keeps filters per texture object, so
// they are sent only when they differ from the last ones sent.
void cTexture2D::Bind(OGL::cContext*, int) const
{
    if (!object_)
        return;
    glBindTexture(GL_TEXTURE_2D, object_->Name());
    if (minWanted_ != minSet_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(minWanted_));
        minSet_ = minWanted_;
    }
    if (magWanted_ != magSet_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(magWanted_));
        magSet_ = magWanted_;
    }
}

// With check set, even an object of its own is given up, since the unlock may replace it with a
// shared one; with check 0 it is kept and Unlock respecifies its storage.
bool cTexture2D::Lock(sTexLockInfo& info, int check)
{
    clearLock(info);
    if (width_ <= 0 || height_ <= 0 || levels_ <= 0) {
        qCritical("Texture not initialized\n");
        return false;
    }
    // A shared single-colour texture is never written into.
    if (object_ && (uniform_ != 0 || check)) {
        dropObject();
        uniform_ = 0;
    }
    info.rows = height_;
    info.pitch = TexPixelSize(format_) * width_;
    info.rectangle = nullptr;
    info.texture = this;
    info.uploadFormat = format_;
    info.check = check;
    return implLock(info);
}

bool cTexture2D::Lock(sTexLockInfo& info, const IRect& rect, int check)
{
    clearLock(info);
    if (!object_) {
        qCritical("Updated texture don't created\n");
        return false;
    }
    if (rect.isEmpty() || rect.left < 0 || rect.top < 0 || rect.right > width_ || rect.bottom > height_) {
        qCritical("Invalid locked rectange\n");
        return false;
    }
    if (uniform_ != 0) {
        qCritical("Updated texture is shared\n");
        return false;
    }
    // CheckMonotone reads width_ x height_ texels, so the test is honoured only when the rectangle
    // covers the whole texture; on a smaller buffer it would read past the end.
    info.check = rect == IRect(0, 0, width_, height_) ? check : 0;
    info.rows = rect.height();
    info.pitch = TexPixelSize(format_) * rect.width();
    info.rectangle = &rect;
    info.texture = this;
    info.uploadFormat = format_;
    return implLock(info);
}

// Chooses the upload format and takes the buffer. Rows and pitch stay those of the texture's own
// format, so callers write the same pixels whatever the driver accepts, and Unlock converts.
bool cTexture2D::implLock(sTexLockInfo& info)
{
    const tGPUCaps& caps = currentCaps();
    const eTexFormat f = info.uploadFormat;
    // The unsigned cast turns negative codes into large ones, so they and TEX_NONE (8) are caught
    // before the array is indexed.
    if (unsigned(f) > 7u || !caps.formatSupported[f]) {
        switch (f) {
        case TEX_A8:
        case TEX_L8:
            info.uploadFormat = caps.formatSupported[TEX_A8L8] ? TEX_A8L8 : TEX_A8R8G8B8;
            break;
        case TEX_A8L8:
        case TEX_X8R8G8B8:
            info.uploadFormat = TEX_A8R8G8B8;
            break;
        default:
            qCritical("Convertion not found for texture format: %d\n", int(f));
            info.uploadFormat = TEX_A8R8G8B8;
            info.check = sTexLockInfo::kNoUploadFormat;
            break;
        }
    }
    info.data = LockTmpBuffer(size_t(info.rows) * size_t(info.pitch));
    return true;
}

// Consumes the lock: on each path past the first test the buffer returns to the pool and info is
// cleared, so a second Unlock with the same info does nothing.
void cTexture2D::Unlock(sTexLockInfo& info)
{
    if (!info.data || info.texture != this)
        return;
    OGL::cContext* context = OGL::GetActiveContext();
    if (info.check == sTexLockInfo::kNoUploadFormat) {
        if (context)
            context->MonotoneCache().Get(0, info);
        UnlockTmpBuffer(info.data);
        clearLock(info);
        return;
    }
    const IRect region = info.rectangle ? *info.rectangle : IRect(0, 0, width_, height_);
    const ISizeT size = region.size();
    // Both formats have 4-byte texels, so the alpha bytes are filled in place; the conversion into
    // a second buffer below skips this format for that reason.
    if (format_ == TEX_X8R8G8B8 && info.uploadFormat == TEX_A8R8G8B8)
        ConvertTexture(info.data, TEX_A8R8G8B8, info.pitch, info.data, size, TEX_X8R8G8B8);
    if (info.check != 0) {
        unsigned value = 0;
        info.check = CheckMonotone(value, info.data, ISizeT(width_, height_), format_);
        // Get copies from info.data, so the buffer goes back only afterwards. Without a context
        // there is no cache, and the normal upload follows.
        if (info.check != 0 && context) {
            context->MonotoneCache().Get(value, info);
            UnlockTmpBuffer(info.data);
            clearLock(info);
            return;
        }
    }
    const tGPUCaps& caps = currentCaps();
    const bool ownMipmaps = levels_ >= 2 && !(caps.extensions & OGL::SGIS_generate_mipmap);

    uint8_t* buffer = info.data;
    const eTexFormat upload = info.uploadFormat;
    if (upload != format_ && format_ != TEX_X8R8G8B8) {
        const int pitch = TexPixelSize(upload) * size.width;
        uint8_t* converted = LockTmpBuffer(size_t(pitch) * size_t(size.height));
        ConvertTexture(converted, upload, pitch, buffer, size, format_);
        UnlockTmpBuffer(buffer);
        buffer = converted;
    }

    // The object, its priority, storage and addressing.
    if (!object_)
        object_ = OGL::tex_object2D::Create();
    if (object_->Name() == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        object_->Name() = name;
    }
    GLuint name = object_->Name();
    glBindTexture(GL_TEXTURE_2D, name);
    const GLclampf priority = 0.9f;
    glPrioritizeTextures(1, &name, &priority);
    if (caps.extensions & OGL::APPLE_texture_storage_hint)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_STORAGE_HINT_APPLE, GL_STORAGE_CACHED_APPLE);
    const GLint wrap = addressing_ == TEX_ADDR_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);

    // Filters: the driver builds the levels unless we do.
    if (levels_ < 2) {
        minWanted_ = minParameter(minFilter_, false);
    } else {
        // Must be set before level 0 is sent, because the driver derives the other levels when
        // that one is specified.
        if (!ownMipmaps) {
            glHint(GL_GENERATE_MIPMAP_HINT_SGIS, GL_NICEST);
            glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
        }
        minWanted_ = minParameter(minFilter_, true);
    }
    magWanted_ = magParameter(magFilter_);
    // Sent at once and recorded as sent, so the next Bind has no filter to repeat.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(minWanted_));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(magWanted_));
    minSet_ = minWanted_;
    magSet_ = magWanted_;

    unsigned internal, pixelFormat, type, bytes;
    OGL::glGetColorFormat(upload, internal, pixelFormat, type, bytes);
    // Rows are packed, so the alignment must not exceed the texel size: three 2-byte texels take 6
    // bytes, which an alignment of 4 would step as 8.
    const GLint alignment = (bytes & 1) ? 1 : GLint(bytes);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);

    const bool full = info.rectangle == nullptr;
    auto send = [&](int level, const IRect& r, const uint8_t* pixels) {
        if (full)
            glTexImage2D(GL_TEXTURE_2D, level, GLint(internal), r.width(), r.height(), 0, pixelFormat, type, pixels);
        else
            glTexSubImage2D(GL_TEXTURE_2D, level, r.left, r.top, r.width(), r.height(), pixelFormat, type, pixels);
    };
    if (full) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(magWanted_));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        // GL's default maximum level is 1000; limiting it to the levels sent keeps the texture
        // complete under a mipmap filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels_ - 1);
    }
    send(0, region, buffer);

    if (ownMipmaps) {
        IRect r = region;
        for (int level = 1; level < levels_; ++level) {
            const ISizeT previous = r.size();
            // The max holds a used-up side at 1: a full 64 x 16 upload reaches 4 x 1 at level 4
            // and 1 x 1 at level 6.
            r = IRect(r.left / 2, r.top / 2, std::max(1, r.right / 2), std::max(1, r.bottom / 2));
            const int pitch = int(bytes) * r.width();
            uint8_t* next = LockTmpBuffer(size_t(pitch) * size_t(r.height()));
            // A rectangle of odd size leaves a row or column that the 2 x 2
            // means do not reach: clear it rather than upload stale memory.
            if (previous.width / 2 < r.width() || previous.height / 2 < r.height())
                std::memset(next, 0, size_t(pitch) * size_t(r.height()));
            GenMipMap(next, pitch, buffer, previous, upload);
            UnlockTmpBuffer(buffer);
            buffer = next;
            send(level, r, buffer);
        }
    }
    UnlockTmpBuffer(buffer);
    clearLock(info);
}

// ---- single-colour cache ----

cMonotoneCache::~cMonotoneCache()
{
    Forget();
}

// The key is not unique: one colour may have entries of several sizes, level counts, addressings
// or formats, so each match is compared in full.
void cMonotoneCache::Get(unsigned value, const sTexLockInfo& info)
{
    cTexture2D& t = *info.texture;
    auto range = entries_.equal_range(value);
    for (auto it = range.first; it != range.second; ++it) {
        cTexture2D& cached = *it->second;
        if (cached.width_ == t.width_ && cached.height_ == t.height_ && cached.levels_ == t.levels_ &&
            cached.addressing_ == t.addressing_ && cached.format_ == info.uploadFormat && cached.object_) {
            t.shareObject(cached.object_, cached.uniform_);
            return;
        }
    }

    // Made in the upload format and locked with check 0, so its own Unlock uploads directly and
    // does not come back to this cache. With the caller's buffer and a mipmap level, this can hold
    // three of the pool's four slots.
    auto* made = new cTexture2D;
    made->Init(t.width_, t.height_, info.uploadFormat, t.addressing_, t.levels_ >= 2, t.minFilter_,
               TEX_FILTER_POINT);
    sTexLockInfo lock;
    if (!made->Lock(lock, 0) || lock.check == sTexLockInfo::kNoUploadFormat) {
        // Not even the fallback format can be uploaded: leave t as it was.
        if (lock.data)
            UnlockTmpBuffer(lock.data);
        delete made;
        return;
    }
    int uniform;
    if (info.check != sTexLockInfo::kNoUploadFormat) {
        const ISizeT size(t.width_, t.height_);
        if (made->format_ != t.format_) {
            ConvertTexture(lock.data, made->format_, lock.pitch, info.data, size, t.format_);
        } else if (lock.pitch == info.pitch) {
            std::memcpy(lock.data, info.data, size_t(lock.pitch) * size_t(lock.rows));
        } else {
            for (int y = 0; y < lock.rows; ++y)
                std::memcpy(lock.data + size_t(y) * size_t(lock.pitch), info.data + size_t(y) * size_t(info.pitch),
                            size_t(std::min(lock.pitch, info.pitch)));
        }
        uniform = info.check;
    } else {
        std::memset(lock.data, 0, size_t(lock.pitch) * size_t(lock.rows));
        uniform = -2;
    }
    made->Unlock(lock);
    made->uniform_ = uniform;
    if (!made->object_) {
        delete made;
        return;
    }
    t.shareObject(made->object_, uniform);
    entries_.emplace(value, made);
}

// Drops only the cache's references; an object still shared by a texture lives on until that
// texture lets go.
void cMonotoneCache::Clear()
{
    for (auto& entry : entries_) {
        entry.second->dropObject();
        delete entry.second;
    }
    entries_.clear();
}

// Writing 0 into the handle makes Release skip glDeleteTextures even when another context is
// current, where the same number could name an unrelated texture. Textures still sharing the
// handle see name 0 too.
void cMonotoneCache::Forget()
{
    // The context is gone and its names with it: free the handles only.
    for (auto& entry : entries_) {
        if (entry.second->object_)
            entry.second->object_->Name() = 0;
        entry.second->dropObject();
        delete entry.second;
    }
    entries_.clear();
}

// ---- pattern textures ----

namespace {

// k is a single bit. With k = 8, (8, 0) has the bit in x only and gives c1, while (8, 8) has it in
// both and gives c2.
uint32_t chessTexel(int x, int y, int k, uint32_t c1, uint32_t c2)
{
    return (((x & k) != 0) != ((y & k) != 0)) ? c1 : c2;
}

// Adding 63 keeps the sum at 0 or above for x up to 63. With k = 16, (0, 0) gives 63, whose bit 16
// is set, hence c2; (16, 0) and (17, 1) both give 47, hence c1.
uint32_t diagonalTexel(int x, int y, int k, uint32_t c1, uint32_t c2)
{
    return (k & (y + 63 - x)) ? c2 : c1;
}

template <class Texel>
void generatePattern(cTexture2D& texture, int k, uint32_t c1, uint32_t c2, Texel texel)
{
    texture.Init(64, 64, TEX_A8R8G8B8, TEX_ADDR_WRAP, false, TEX_FILTER_POINT, TEX_FILTER_POINT);
    sTexLockInfo lock;
    if (!texture.Lock(lock, 0))
        return;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint32_t v = texel(x, y, k, c1, c2);
            std::memcpy(lock.data + size_t(y) * size_t(lock.pitch) + 4 * size_t(x), &v, 4);
        }
    texture.Unlock(lock);
}

} // namespace

void GenerateChess(cTexture2D& texture, int cell, const QColor& c1, const QColor& c2)
{
    // The cap of 32 makes two cells span 64 texels, so the pattern repeats across the wrap; a cell
    // of 20 becomes 16.
    const int k = cell < 2 ? 1 : std::min(32, largestPowerOfTwoNotAbove(cell));
    generatePattern(texture, k, c1.rgba(), c2.rgba(), chessTexel);
}

void GenerateDiagonal(cTexture2D& texture, int stripe, const QColor& c1, const QColor& c2)
{
    const int k = stripe < 2 ? 1 : std::min(16, largestPowerOfTwoNotAbove(stripe));
    generatePattern(texture, k, c1.rgba(), c2.rgba(), diagonalTexel);
}

} // namespace GPU
} // namespace Nuvel
