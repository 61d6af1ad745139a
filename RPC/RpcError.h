#pragma once
// Exceptions of the RPC library. Every failure of the channel is a
// std::runtime_error with a fixed text; a peer that breaks the protocol gives
// protocol_error, a runtime_error whose text is the failed condition.

#include <cstdio>
#include <stdexcept>
#include <string>

namespace Nuvel {
namespace RPC {

class protocol_error : public std::runtime_error {
public:
  explicit protocol_error(const std::string& what) : std::runtime_error(what) {}
};

// A semaphore set of the channel that no longer exists (EIDRM, EINVAL):
// the master removed the channel. Its text is the failed operation's.
class channel_removed : public std::runtime_error {
public:
  explicit channel_removed(const char* what) : std::runtime_error(what) {}
};

// A host procedure the application does not provide.
class not_implemented : public std::logic_error {
public:
  explicit not_implemented(const char* what) : std::logic_error(what) {}
};

}  // namespace RPC

namespace Thunk {
// An error that was already shown to the user. Its text names where it was
// thrown: "EXCEPTION: at <source file>, <line>" (at most 2047 characters).
class silent_exception : public std::runtime_error {
public:
  silent_exception(const char* file, int line) : std::runtime_error(where(file, line)) {}

private:
  static std::string where(const char* file, int line) {
    char text[2048];
    std::snprintf(text, sizeof text, "EXCEPTION: at %s, %d", file ? file : "", line);
    return text;
  }
};
}  // namespace Thunk
}  // namespace Nuvel
