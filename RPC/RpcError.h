#pragma once
// Exceptions of the RPC library. Every failure of the channel is a
// std::runtime_error with a fixed text; a peer that breaks the protocol gives
// protocol_error, a runtime_error whose text is the failed condition.

#include <stdexcept>
#include <string>

namespace Nuvel {
namespace RPC {

class protocol_error : public std::runtime_error {
public:
  explicit protocol_error(const std::string& what) : std::runtime_error(what) {}
};

// A host procedure the application does not provide.
class not_implemented : public std::logic_error {
public:
  explicit not_implemented(const char* what) : std::logic_error(what) {}
};

}  // namespace RPC

namespace Thunk {
// An error that was already shown to the user.
class silent_exception : public std::runtime_error {
public:
  silent_exception() : std::runtime_error("silent exception") {}
};
}  // namespace Thunk
}  // namespace Nuvel
