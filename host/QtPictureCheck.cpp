#include "host/QtPictureCheck.h"

#include <QCoreApplication>

#include <cstdint>
#include <vector>

namespace CorvantaHost {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("corvanta-host", text); }

QtPictureDamage damage(QtPictureDamage::Kind kind, const QString& what) {
  QtPictureDamage d;
  d.kind = kind;
  d.what = what;
  return d;
}

QtPictureDamage cutShort() { return damage(QtPictureDamage::CutShort, tr("the file ends before the image is complete")); }

// The pixels a GIF's compressed data (min code size, then the bytes of its
// sub-blocks) hold, up to `wanted`; -1 for a code beyond the table. Codes
// are read least significant bit first; the code size grows when the table
// fills its size, up to 12 bits; a clear code starts the table again.
std::int64_t gifPixels(int minCodeSize, const std::vector<std::uint8_t>& data, std::int64_t wanted) {
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  std::vector<std::int64_t> length(4096, 1);  // the length of each code's string
  int codeSize = minCodeSize + 1;
  int next = end + 1;
  int previous = -1;
  std::int64_t pixels = 0;
  std::uint32_t bits = 0;
  int held = 0;
  size_t at = 0;
  while (pixels < wanted) {
    while (held < codeSize && at < data.size()) {
      bits |= std::uint32_t(data[at++]) << held;
      held += 8;
    }
    if (held < codeSize) break;  // the data end here
    const int code = int(bits & ((1u << codeSize) - 1));
    bits >>= codeSize;
    held -= codeSize;
    if (code == clear) {
      codeSize = minCodeSize + 1;
      next = end + 1;
      previous = -1;
      continue;
    }
    if (code == end) break;
    if (previous < 0) {
      if (code >= clear) return -1;
      pixels += 1;
      previous = code;
      continue;
    }
    if (code > next || (code == next && next >= 4096)) return -1;
    const std::int64_t added = length[size_t(previous)] + 1;
    pixels += code < next ? length[size_t(code)] : added;
    if (next < 4096) {
      length[size_t(next)] = added;
      ++next;
      if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
    }
    previous = code;
  }
  return pixels;
}

QtPictureDamage gifDamage(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData());
  const size_t size = static_cast<size_t>(bytes.size());
  if (size < 13) return cutShort();
  size_t at = 13;
  auto skipColours = [&](std::uint8_t flags) {
    if (flags & 0x80) at += 3u << ((flags & 7) + 1);
    return at <= size;
  };
  // Sub-blocks up to their terminator, their bytes into `out` when given.
  auto subBlocks = [&](std::vector<std::uint8_t>* out) {
    for (;;) {
      if (at >= size) return false;
      const size_t n = p[at++];
      if (n == 0) return true;
      if (n > size - at) {
        if (out) out->insert(out->end(), p + at, p + size);
        at = size;
        return false;
      }
      if (out) out->insert(out->end(), p + at, p + at + n);
      at += n;
    }
  };
  if (!skipColours(p[10])) return cutShort();
  for (;;) {
    if (at >= size) return cutShort();
    const std::uint8_t block = p[at++];
    if (block == 0x21) {  // an extension: its label, then sub-blocks
      if (at >= size) return cutShort();
      ++at;
      if (!subBlocks(nullptr)) return cutShort();
    } else if (block == 0x2C) {  // the first image: the one the reader gives
      if (size - at < 10) return cutShort();
      const int width = p[at + 4] | (p[at + 5] << 8);
      const int height = p[at + 6] | (p[at + 7] << 8);
      const std::uint8_t flags = p[at + 8];
      at += 9;
      if (!skipColours(flags) || at >= size) return cutShort();
      const int minCodeSize = p[at++];
      std::vector<std::uint8_t> data;
      const bool whole = subBlocks(&data);
      if (!whole) return cutShort();
      if (minCodeSize < 2 || minCodeSize > 11) return QtPictureDamage();  // the reader refuses such an image
      const std::int64_t wanted = std::int64_t(width) * height;
      const std::int64_t pixels = gifPixels(minCodeSize, data, wanted);
      if (pixels < 0)
        return damage(QtPictureDamage::Corrupt, tr("its compressed data hold a code beyond their table"));
      if (pixels < wanted)
        return damage(QtPictureDamage::Corrupt,
                      tr("its compressed data end after %1 of its %2 pixels").arg(pixels).arg(wanted));
      // The first image is whole; what follows is walked to the trailer (or
      // to the end of the file between blocks, which readers take).
      for (;;) {
        if (at >= size) return QtPictureDamage();
        const std::uint8_t later = p[at++];
        bool whole = false;
        if (later == 0x3B) return QtPictureDamage();
        if (later == 0x21) {
          whole = at < size && (++at, subBlocks(nullptr));
        } else if (later == 0x2C) {
          whole = size - at >= 10 && (at += 9, skipColours(p[at - 1])) && at < size && (++at, subBlocks(nullptr));
        } else {
          return QtPictureDamage();
        }
        if (!whole)
          return damage(QtPictureDamage::Corrupt,
                        tr("the file ends inside a later image (the first, which is painted, is whole)"));
      }
    } else {
      // The trailer, or a block the reader does not know: it gives no
      // image then, and says so itself.
      return QtPictureDamage();
    }
  }
}

QtPictureDamage xbmDamage(const QByteArray& bytes, int width, int height) {
  const int open = bytes.indexOf('{');
  if (open < 0) return cutShort();
  const std::int64_t wanted = std::int64_t((width + 7) / 8) * height;
  std::int64_t values = 0;
  int at = open + 1;
  const int size = bytes.size();
  for (;;) {
    while (at < size && bytes[at] != '}' && !(bytes[at] == '0' && at + 1 < size && (bytes[at + 1] | 0x20) == 'x'))
      ++at;
    if (at >= size) return values < wanted ? cutShort() : QtPictureDamage();
    if (bytes[at] == '}') break;
    ++values;
    at += 2;
  }
  if (values < wanted)
    return damage(QtPictureDamage::Corrupt, tr("its bits end after %1 of their %2 bytes").arg(values).arg(wanted));
  return QtPictureDamage();
}

}  // namespace

QtPictureDamage qtPictureDamage(const QByteArray& bytes, const QByteArray& format, int width, int height) {
  const QByteArray f = format.toLower();
  if (f == "gif") return gifDamage(bytes);
  if (f == "xbm") return xbmDamage(bytes, width, height);
  return QtPictureDamage();
}

}  // namespace CorvantaHost
