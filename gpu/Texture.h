#pragma once
// The viewport's 2-D textures: power-of-two OpenGL textures in one of the
// formats of gpu/TextureFormat.h, filled by locking (the whole texture or a
// rectangle), writing pixels of the texture's own format into a temporary
// buffer, and unlocking. The unlock converts to a format the driver takes,
// builds the mipmap levels itself when the driver cannot, and uploads. A
// whole-texture lock may ask for the uniform-texel test: a texture whose
// texels are all equal then shares one single-colour texture of its window
// context's cache instead of an object of its own.
//
// Every operation that touches OpenGL needs a current window context whose
// owner is a GPU widget (GPUWidget::MakeCurrentGPU): that widget's
// capability record decides which formats may be uploaded and whether the
// driver builds mipmaps, and the context holds the single-colour cache.
// The pixel functions (ConvertTexture, GenMipMap, CheckMonotone) and the
// temporary buffers need none.
//
// Broken invariants end the program through the fatal log: a conversion
// between formats that has none, a format code above 7, a fifth temporary
// buffer at once, freeing a buffer that is not one.
//
// GUI thread only; the temporary-buffer pool is process-wide and unlocked.

#include "base/Rect.h"
#include "base/Size.h"
#include "gpu/TextureFormat.h"

#include <QColor>

#include <cstddef>
#include <cstdint>
#include <map>

namespace Nuvel {
namespace GPU {

class cTexture2D;

namespace OGL {

class cContext;

// A shared handle of one OpenGL texture name of a target (3553 is
// GL_TEXTURE_2D). Created with one reference; dropping the last one deletes
// the name (when not 0, with the owning context current) and the handle.
template <unsigned Target>
class tex_object {
public:
    static tex_object* Create() { return new tex_object; }
    void AddRef() { ++references_; }
    void Release();
    unsigned& Name() { return name_; }
    unsigned Name() const { return name_; }
    int References() const { return references_; }

private:
    tex_object() = default;
    ~tex_object() = default;
    int references_ = 1;
    unsigned name_ = 0;
};

typedef tex_object<3553> tex_object2D;

} // namespace OGL

// The state of one lock.
struct sTexLockInfo {
    int rows = 0;          // rows in the buffer
    int pitch = 0;         // bytes per buffer row: texel bytes x locked width
    uint8_t* data = nullptr;
    const Detail::RectT<int>* rectangle = nullptr; // null for a full lock
    cTexture2D* texture = nullptr;
    eTexFormat uploadFormat = TEX_NONE; // what is sent to OpenGL
    // On lock: non-zero asks for the uniform-texel test; after the test,
    // its result; kNoUploadFormat marks a format that cannot be uploaded.
    int check = 0;

    static constexpr int kNoUploadFormat = -666;
};

class cTexture2D {
public:
    cTexture2D() = default;
    // Drops the texture object (the owning context must be current when
    // the object is the last reference).
    ~cTexture2D();
    cTexture2D(const cTexture2D&) = delete;
    cTexture2D& operator=(const cTexture2D&) = delete;

    // Sets the texture up. Width and height become the largest power of two
    // not above min(maximum texture size, size); callers pass powers of two
    // (anything else is logged and asserted in debug builds). Levels: 1, or
    // 1 + log2 of the larger side with mipmaps. An unchanged size, format,
    // level count and addressing keep the uploaded object (filters are not
    // updated then). Always true.
    bool Init(int width, int height, eTexFormat format, eTexAddr addressing, bool mipmaps, eTexFilter min,
              eTexFilter mag);

    // Full lock: a buffer of the whole texture. check non-zero asks for the
    // uniform-texel test at unlock. False when not initialised.
    bool Lock(sTexLockInfo& info, int check);
    // Rectangle lock within (0, 0, width, height), of an uploaded texture
    // with an object of its own. The rectangle must outlive the lock. A
    // texture that shares a single-colour texture refuses ("Updated
    // texture is shared"): writing into it would change every texture that
    // shares it; lock it whole instead.
    bool Lock(sTexLockInfo& info, const Detail::RectT<int>& rect, int check);
    // Uploads and clears the lock.
    void Unlock(sTexLockInfo& info);

    // Binds the texture to GL_TEXTURE_2D of the selected unit and sends the
    // filter parameters that changed. The arguments are not used.
    void Bind(OGL::cContext* context = nullptr, int unit = 0) const;
    // New filters, sent at the next Bind.
    void SetFilterMin(eTexFilter filter);
    void SetFilterMag(eTexFilter filter);
    // Drops the texture object; uniform state 0.
    void Release();

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Levels() const { return levels_; }
    eTexFormat Format() const { return format_; }
    eTexAddr Addressing() const { return addressing_; }
    eTexFilter FilterMin() const { return minFilter_; }
    eTexFilter FilterMag() const { return magFilter_; }
    // 0 own pixels; 1 one colour, -1 one colour with alpha 0, -2 all texels
    // with alpha 0 but differing (shared single-colour texture).
    int UniformState() const { return uniform_; }
    // The OpenGL texture name, or 0 before the first upload.
    unsigned TextureName() const;
    const OGL::tex_object2D* Object() const { return object_; }

private:
    friend class cMonotoneCache;

    bool implLock(sTexLockInfo& info);
    void dropObject();
    void shareObject(OGL::tex_object2D* object, int uniform);
    unsigned wantedMin() const;
    unsigned wantedMag() const;

    int width_ = 0;
    int height_ = 0;
    int levels_ = 0;
    int uniform_ = 0;
    OGL::tex_object2D* object_ = nullptr;
    eTexFormat format_ = TEX_NONE;
    eTexAddr addressing_ = TEX_ADDR_CLAMP;
    eTexFilter minFilter_ = TEX_FILTER_POINT;
    eTexFilter magFilter_ = TEX_FILTER_POINT;
    mutable unsigned minWanted_ = 0, minSet_ = 0;
    mutable unsigned magWanted_ = 0, magSet_ = 0;
};

// Converts size.width x size.height texels from srcFormat (rows packed) to
// dstFormat (rows dstPitch bytes apart): to A8R8G8B8 from A8 (white with the
// alpha), L8 (opaque grey), A8L8 (grey with its alpha) and X8R8G8B8 (alpha
// 255; in place only the alpha bytes are written); to A8L8 from L8 (l, 255)
// and A8 (255, a). Any other pair ends the program through the fatal log.
void ConvertTexture(uint8_t* dst, eTexFormat dstFormat, int dstPitch, const uint8_t* src,
                    const Detail::SizeT<int>& size, eTexFormat srcFormat);

// Builds the next mipmap level of a level of the given size (powers of two,
// rows packed) into dst (rows dstPitch apart). Every byte of a texel is a
// channel averaged on its own: a single row or column averages pairs
// rounding halves up, (a + b + 1) / 2; otherwise 2 x 2 blocks, truncating,
// (a + b + c + d) / 4.
void GenMipMap(uint8_t* dst, int dstPitch, const uint8_t* src, const Detail::SizeT<int>& size, eTexFormat format);

// The uniform-texel test of a packed buffer. Returns 0 (not uniform), 1
// (one colour), -1 (one colour with alpha 0) or -2 (all texels alpha 0 but
// differing) and the colour key in value: the texel as a 0xAARRGGBB word
// (grey formats widened), 0x00FFFFFF for -2 of the 32-bit formats. The
// 16-bit colour formats are never uniform.
int CheckMonotone(unsigned& value, const uint8_t* data, const Detail::SizeT<int>& size, eTexFormat format);

// The single-colour textures of one window context, keyed by colour. The
// cached textures own their objects together with every texture sharing
// them.
class cMonotoneCache {
public:
    cMonotoneCache() = default;
    ~cMonotoneCache();
    cMonotoneCache(const cMonotoneCache&) = delete;
    cMonotoneCache& operator=(const cMonotoneCache&) = delete;

    // Gives the locked texture of info the cached texture of that colour
    // with its size, levels, addressing and the lock's upload format,
    // making and uploading one from the locked pixels when there is none
    // (a transparent one for a format that cannot be uploaded). Needs the
    // owning context current.
    void Get(unsigned value, const sTexLockInfo& info);
    // Deletes every cached texture with its OpenGL name (the owning
    // context must be current).
    void Clear();
    // Deletes the cached textures without touching OpenGL (their context
    // is gone).
    void Forget();
    bool IsEmpty() const { return entries_.empty(); }
    size_t Count() const { return entries_.size(); }

private:
    std::multimap<unsigned, cTexture2D*> entries_;
};

// Temporary buffers from a process-wide pool of four slots. A buffer stays
// allocated for reuse and never shrinks. A fifth buffer at once ends the
// program ("Heap is full"), so does unlocking a buffer the pool did not
// give ("Invalid heap pointer").
uint8_t* LockTmpBuffer(size_t size);
void UnlockTmpBuffer(uint8_t* buffer);
// Slot i's capacity in bytes and whether it is locked (for tests).
size_t TmpBufferCapacity(int slot);
bool TmpBufferLocked(int slot);

// Fill a texture as a 64 x 64 wrapping A8R8G8B8 pattern with point filters:
// a chessboard of cells of the largest power of two not above cell (at
// most 32), c1 where exactly one of x and y falls in an odd cell; or
// diagonal stripes of the largest power of two not above stripe (at most
// 16) running down to the right, c2 where (k AND (y + 63 - x)) is set.
// Both tile seamlessly. Need a current context.
void GenerateChess(cTexture2D& texture, int cell, const QColor& c1, const QColor& c2);
void GenerateDiagonal(cTexture2D& texture, int stripe, const QColor& c1, const QColor& c2);

} // namespace GPU
} // namespace Nuvel
