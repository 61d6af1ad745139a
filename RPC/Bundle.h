#pragma once
// Bundles: a bundle is a folder "<name>/Contents" with "Info.plist" (an XML
// property list), "MacOS/" or "Linux/" for executables and "Resources/".
// Only top-level string values of the information dictionary are read.
// Plain C++ (no Qt): the plug-in uses it inside the host process.

#include <map>
#include <memory>
#include <string>

namespace Nuvel {
namespace RPC {

class Bundle {
public:
  // The bundle folder that holds `path` (a file or folder inside
  // ".../Contents/..."); null when `path` is in no bundle.
  static std::unique_ptr<Bundle> containing(const std::string& path);
  // The bundle at `folder` itself (the folder that has "Contents").
  static std::unique_ptr<Bundle> at(const std::string& folder);
  // The bundle of the running executable (/proc/self/exe).
  static const Bundle* main();
  // The bundle of the binary (executable or shared library) holding this code.
  static const Bundle* own();

  const std::string& path() const { return path_; }
  // Whether Contents/Info.plist could be read as a dictionary.
  bool hasInfo() const { return hasInfo_; }
  // Lookup result of an information dictionary key.
  enum class Lookup { Missing, NotString, String };
  Lookup value(const std::string& key, std::string* out) const;
  // Every top-level key with a string value, and its value.
  const std::map<std::string, std::string>& strings() const { return strings_; }

private:
  std::string path_;
  bool hasInfo_ = false;
  std::map<std::string, std::string> strings_;
  std::map<std::string, bool> others_;  // keys whose value is not a string
};

// Parses the top-level dictionary of an XML property list. Returns false when
// the text has no <dict>. Keys with string values go to `strings`, keys with
// any other value to `others`. Bounded: never reads past `text`.
bool parseInfoPlist(const std::string& text, std::map<std::string, std::string>* strings,
                    std::map<std::string, bool>* others);

}  // namespace RPC

namespace Thunk {
// "[no bundle]", "[no info]", "[No value for KEY]", "[not a string]" or the value.
std::string CopyBundleInfo(const RPC::Bundle* bundle, const char* key);
}  // namespace Thunk
}  // namespace Nuvel
