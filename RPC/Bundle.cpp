/*
 * Finds the bundle folder around a path, the running executable or the binary that holds this
 * code, and reads the top-level strings of its information dictionary. containing() cuts a path
 * down to the bundle folder; at() checks that folder and feeds its Info.plist to parseInfoPlist(),
 * a small scanner built on nextTag() and skipValue(). The parser fills two maps, one of strings
 * and one of keys with other values, which value() consults later. main() and own() each work out
 * their bundle once and keep it for the process.
 */
#include "RPC/Bundle.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace Nuvel {
namespace RPC {
namespace {

constexpr size_t kMaxPlistBytes = 1 << 20;  // an information list is small

bool isFolder(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Goes through the text once, so decoded output is not decoded again: "&amp;lt;" gives "&lt;", not
// "<". An '&' that starts none of the five names is kept as it is.
std::string decodeEntities(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    static const struct { const char* name; char c; } entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    bool done = false;
    for (const auto& e : entities) {
      size_t n = std::char_traits<char>::length(e.name);
      if (s.compare(i, n, e.name) == 0) {
        out += e.c;
        // The loop's own ++i makes the last step: for "&lt;" n is 4, so i moves by 3 here and by 1
        // there.
        i += n - 1;
        done = true;
        break;
      }
    }
    if (!done) out += '&';
  }
  return out;
}

// Reads the next tag starting at or after `pos`; returns its name (with a
// leading '/' for end tags, trailing '/' for empty elements) and moves `pos`
// behind it. Comments, declarations and processing instructions are skipped.
bool nextTag(const std::string& t, size_t& pos, std::string* name) {
  for (;;) {
    size_t lt = t.find('<', pos);
    if (lt == std::string::npos) return false;
    // A comment may itself contain '>', so its end has to be searched as "-->" before the general
    // rule below applies.
    if (t.compare(lt, 4, "<!--") == 0) {
      size_t end = t.find("-->", lt + 4);
      if (end == std::string::npos) return false;
      pos = end + 3;
      continue;
    }
    size_t gt = t.find('>', lt + 1);
    if (gt == std::string::npos) return false;
    pos = gt + 1;
    if (t[lt + 1] == '?' || t[lt + 1] == '!') continue;
    std::string body = t.substr(lt + 1, gt - lt - 1);
    size_t sp = body.find_first_of(" \t\r\n");
    // Taken from the whole body because a blank may part the name from the slash: "key /" and
    // "key/" both come out as "key/".
    bool empty = !body.empty() && body.back() == '/';
    std::string n = body.substr(0, sp == std::string::npos ? body.size() : sp);
    if (!n.empty() && n.back() == '/') n.pop_back();
    *name = empty ? n + "/" : n;
    return true;
  }
}

// Skips one value element whose start tag `name` was just read.
bool skipValue(const std::string& t, size_t& pos, const std::string& name) {
  if (!name.empty() && name.back() == '/') return true;
  // The start tag already read counts as one. For an array holding one string element the depth
  // goes 1, 2, 1, 0.
  int depth = 1;
  std::string tag;
  while (depth > 0) {
    if (!nextTag(t, pos, &tag)) return false;
    if (tag.empty() || tag.back() == '/') continue;
    if (tag[0] == '/')
      --depth;
    else
      ++depth;
  }
  return true;
}

}  // namespace

bool parseInfoPlist(const std::string& text, std::map<std::string, std::string>* strings,
                    std::map<std::string, bool>* others) {
  size_t pos = 0;
  std::string tag;
  // Find the first <dict>.
  for (;;) {
    if (!nextTag(text, pos, &tag)) return false;
    if (tag == "dict") break;
  }
  for (;;) {
    // From here on, text that breaks off still counts as parsed: the pairs stored so far stay and
    // the result is true.
    if (!nextTag(text, pos, &tag)) return true;
    if (tag == "/dict") return true;
    if (tag != "key") {
      if (!skipValue(text, pos, tag)) return true;
      continue;
    }
    size_t end = text.find("</key>", pos);
    if (end == std::string::npos) return true;
    std::string key = decodeEntities(text.substr(pos, end - pos));
    pos = end + 6;
    if (!nextTag(text, pos, &tag)) return true;
    if (tag == "string") {
      size_t close = text.find("</string>", pos);
      if (close == std::string::npos) return true;
      (*strings)[key] = decodeEntities(text.substr(pos, close - pos));
      pos = close + 9;
    } else if (tag == "string/") {
      (*strings)[key] = std::string();
    } else {
      (*others)[key] = true;
      // Passes over a nested dictionary or array as a whole, so that its inner keys are not taken
      // for top-level ones.
      if (!skipValue(text, pos, tag)) return true;
    }
  }
}

std::unique_ptr<Bundle> Bundle::at(const std::string& folder) {
  if (!isFolder(folder + "/Contents")) return nullptr;
  std::unique_ptr<Bundle> b(new Bundle);
  b->path_ = folder;
  std::ifstream in(folder + "/Contents/Info.plist", std::ios::binary);
  if (in) {
    std::string text;
    text.resize(kMaxPlistBytes);
    in.read(&text[0], kMaxPlistBytes);
    // Cuts the buffer to the bytes really read; a file longer than the limit is parsed up to the
    // limit.
    text.resize(static_cast<size_t>(in.gcount()));
    b->hasInfo_ = parseInfoPlist(text, &b->strings_, &b->others_);
  }
  return b;
}

std::unique_ptr<Bundle> Bundle::containing(const std::string& path) {
  // The innermost ".../Contents/" component above `path`.
  size_t at = path.rfind("/Contents/");
  // Works on the text alone: "/a/X/Contents/MacOS/x" gives "/a/X", and at() then checks the disk.
  // A match at 0 would leave an empty folder name.
  if (at == std::string::npos || at == 0) return nullptr;
  return Bundle::at(path.substr(0, at));
}

const Bundle* Bundle::main() {
  // Initialised once, even with several threads calling; a null result is kept too. The released
  // object is never deleted, so callers may hold the pointer but must not free it.
  static const Bundle* bundle = [] {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return static_cast<Bundle*>(nullptr);
    // readlink writes no terminator, which is why one byte of the buffer was held back.
    buffer[n] = 0;
    return containing(buffer).release();
  }();
  return bundle;
}

const Bundle* Bundle::own() {
  static const Bundle* bundle = [] {
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&Bundle::own), &info) || !info.dli_fname)
      return static_cast<Bundle*>(nullptr);
    char resolved[PATH_MAX];
    // Resolves links and relative parts first, so that the search for "/Contents/" sees where the
    // binary really lies.
    if (!::realpath(info.dli_fname, resolved)) return static_cast<Bundle*>(nullptr);
    return containing(resolved).release();
  }();
  return bundle;
}

Bundle::Lookup Bundle::value(const std::string& key, std::string* out) const {
  // Strings are looked up first, so a key present in both maps counts as a string. `out` is
  // written only in that case.
  auto it = strings_.find(key);
  if (it != strings_.end()) {
    if (out) *out = it->second;
    return Lookup::String;
  }
  return others_.count(key) ? Lookup::NotString : Lookup::Missing;
}

}  // namespace RPC

namespace Thunk {
std::string CopyBundleInfo(const RPC::Bundle* bundle, const char* key) {
  if (!bundle) return "[no bundle]";
  if (!bundle->hasInfo()) return "[no info]";
  std::string value;
  switch (bundle->value(key ? key : "", &value)) {
    case RPC::Bundle::Lookup::Missing: return std::string("[No value for ") + (key ? key : "") + "]";
    case RPC::Bundle::Lookup::NotString: return "[not a string]";
    case RPC::Bundle::Lookup::String: return value;
  }
  return value;
}
}  // namespace Thunk
}  // namespace Nuvel
