#include "host/QtPictureCheck.h"

#include <QCoreApplication>
#include <QList>

#include <cctype>
#include <cstdint>
#include <cstring>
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

// ---- why a reader gave no image

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

QtUnread unread(QtUnread::Kind kind) {
  QtUnread u;
  u.kind = kind;
  return u;
}

// ICO and CUR: a directory of `count` 16-byte entries after a 6-byte
// header (reserved 0, type 1 or 2); each entry's image lies at its offset,
// past the directory, and starts with a 40-byte bitmap header or a PNG
// signature.
QtUnread icoUnread(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData());
  const std::uint64_t size = std::uint64_t(bytes.size());
  if (size < 6) return unread(QtUnread::CutShort);
  const unsigned type = p[2] | (p[3] << 8);
  const unsigned count = p[4] | (p[5] << 8);
  if (p[0] != 0 || p[1] != 0 || (type != 1 && type != 2) || count == 0) return unread(QtUnread::NotThisFormat);
  const std::uint64_t directoryEnd = 6 + 16ull * count;
  bool cut = directoryEnd > size;
  for (unsigned i = 0; i < count && 6 + 16ull * (i + 1) <= size; ++i) {
    const std::uint8_t* e = p + 6 + 16 * i;
    const std::uint64_t length = le32(e + 8), offset = le32(e + 12);
    if (offset < directoryEnd || length < 8) return unread(QtUnread::NotThisFormat);
    if (offset + 8 > size) {
      cut = true;
      continue;
    }
    const bool bitmap = le32(p + offset) == 40;
    const bool png = std::memcmp(p + offset, "\x89PNG\r\n\x1a\n", 8) == 0;
    if (!bitmap && !png) return unread(QtUnread::NotThisFormat);
    if (offset + length > size) cut = true;
  }
  return unread(cut ? QtUnread::CutShort : QtUnread::Corrupt);
}

// PBM, PGM and PPM: the magic, width, height and (but for PBM) the largest
// value, parted by blanks and comments; then the rows, binary (P4, P5, P6)
// or as ASCII numbers (P1, P2, P3).
QtUnread pnmUnread(const QByteArray& bytes) {
  const int size = bytes.size();
  if (size < 2 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6') return unread(QtUnread::Corrupt);
  const int kind = bytes[1] - '0';
  int at = 2;
  auto blanks = [&] {
    for (;;) {
      while (at < size && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
      if (at < size && bytes[at] == '#') {
        while (at < size && bytes[at] != '\n') ++at;
        continue;
      }
      return;
    }
  };
  // A number of the header, -1 when there is none (the file ends first).
  auto number = [&]() -> std::int64_t {
    blanks();
    if (at >= size || !std::isdigit(static_cast<unsigned char>(bytes[at]))) return -1;
    std::int64_t v = 0;
    while (at < size && std::isdigit(static_cast<unsigned char>(bytes[at])) && v < (std::int64_t(1) << 40))
      v = v * 10 + (bytes[at++] - '0');
    return v;
  };
  const std::int64_t width = number(), height = number();
  const std::int64_t most = (kind == 1 || kind == 4) ? 1 : number();
  if (width < 0 || height < 0 || most < 0) return unread(at >= size ? QtUnread::CutShort : QtUnread::Corrupt);
  const std::int64_t samples = width * height * (kind == 3 || kind == 6 ? 3 : 1);
  if (kind >= 4) {
    ++at;  // the one blank after the header
    const std::int64_t needed = kind == 4 ? (width + 7) / 8 * height : samples * (most > 255 ? 2 : 1);
    return unread(std::int64_t(size) - at < needed ? QtUnread::CutShort : QtUnread::Corrupt);
  }
  // ASCII: PBM's digits may stand without blanks between them.
  std::int64_t values = 0;
  while (values < samples) {
    blanks();
    if (at >= size) return unread(QtUnread::CutShort);
    if (!std::isdigit(static_cast<unsigned char>(bytes[at]))) return unread(QtUnread::Corrupt);
    if (kind == 1) ++at;
    else
      while (at < size && std::isdigit(static_cast<unsigned char>(bytes[at]))) ++at;
    ++values;
  }
  return unread(QtUnread::Corrupt);
}

// XPM: after the array's opening brace, the strings "W H COLOURS CHARS",
// then COLOURS colour strings and H row strings, then the closing brace.
QtUnread xpmUnread(const QByteArray& bytes) {
  const int open = bytes.indexOf('{');
  if (open < 0) return unread(QtUnread::CutShort);
  QList<QByteArray> strings;
  int at = open + 1;
  const int size = bytes.size();
  bool closed = false;
  while (at < size) {
    const char c = bytes[at];
    if (c == '}') {
      closed = true;
      break;
    }
    if (c == '/' && at + 1 < size && bytes[at + 1] == '*') {
      const int end = bytes.indexOf("*/", at + 2);
      if (end < 0) break;
      at = end + 2;
      continue;
    }
    if (c == '"') {
      const int end = bytes.indexOf('"', at + 1);
      if (end < 0) break;  // the file ends inside a string
      strings << bytes.mid(at + 1, end - at - 1);
      at = end + 1;
      continue;
    }
    ++at;
  }
  if (strings.isEmpty()) return unread(closed ? QtUnread::Corrupt : QtUnread::CutShort);
  const QList<QByteArray> values = strings[0].simplified().split(' ');
  bool okH = false, okC = false;
  const std::int64_t height = values.size() >= 4 ? values[1].toLongLong(&okH) : 0;
  const std::int64_t colours = values.size() >= 4 ? values[2].toLongLong(&okC) : 0;
  if (!okH || !okC) return unread(QtUnread::Corrupt);
  if (!closed && std::int64_t(strings.size()) < 1 + colours + height) return unread(QtUnread::CutShort);
  return unread(QtUnread::Corrupt);
}

}  // namespace

QtPictureDamage qtPictureDamage(const QByteArray& bytes, const QByteArray& format, int width, int height) {
  const QByteArray f = format.toLower();
  if (f == "gif") return gifDamage(bytes);
  if (f == "xbm") return xbmDamage(bytes, width, height);
  return QtPictureDamage();
}

bool qtHeaderBegins(const QByteArray& bytes) {
  const bool pnm = bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6' &&
                   std::isspace(static_cast<unsigned char>(bytes[2]));
  const bool ico = bytes.size() >= 6 && bytes[0] == 0 && bytes[1] == 0 && (bytes[2] == 1 || bytes[2] == 2) &&
                   bytes[3] == 0 && (bytes[4] != 0 || bytes[5] != 0);
  return pnm || ico || bytes.startsWith("/* XPM */");
}

QtUnread qtUnreadKind(const QByteArray& bytes, const QByteArray& format) {
  QByteArray f = format.toLower();
  // Qt's icon reader names no format: the file's first bytes tell it.
  if (f.isEmpty()) {
    if (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && (bytes[2] == 1 || bytes[2] == 2) && bytes[3] == 0)
      f = "ico";
    else if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6')
      f = "ppm";
    else if (bytes.startsWith("/* XPM */"))
      f = "xpm";
  }
  if (f == "ico" || f == "cur") return icoUnread(bytes);
  if (f == "pbm" || f == "pgm" || f == "ppm") return pnmUnread(bytes);
  if (f == "xpm") return xpmUnread(bytes);
  return QtUnread();
}

}  // namespace CorvantaHost
