// libFuzzer target: every parser of bytes that come from the other process
// or from disk in the RPC library. The first byte picks the parser.
//   cmake -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
//   build-fuzz/bin/rpc_message_fuzz RPC/fuzz/corpus
#include "RPC/Bundle.h"
#include "RPC/RpcLog.h"
#include "params/ParamTree.h"
#include "RPC/SelectorMessages.h"

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::RPC;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t which = data[0];
  const std::uint8_t* p = data + 1;
  const unsigned n = static_cast<unsigned>(size - 1);
  // The parsers read exactly the bytes they are given: copy to a buffer of
  // that size so that a sanitizer sees any read past it.
  std::vector<unsigned char> bytes(p, p + n);
  try {
    switch (which % 4) {
      case 0: {  // a selector answer applied to a host record
        FilterRecord host;
        std::memset(&host, 0, sizeof host);
        PIDescriptorParameters dp{};
        if (which & 0x10) host.descriptorParameters = &dp;
        unsigned char error[256];
        std::int64_t d = 0;
        std::int16_t r = 0;
        applyFilterRecordChanges(host, bytes.data(), n, &d, &r, error);
        break;
      }
      case 1: {  // fixed-size records of every size the protocol uses
        MsgRecord<8> a;
        MsgRecord<24> b;
        MsgRecord<40> c;
        MsgRecord<592> e;
        for (SimpleMsgBase* m : {static_cast<SimpleMsgBase*>(&a), static_cast<SimpleMsgBase*>(&b),
                                 static_cast<SimpleMsgBase*>(&c), static_cast<SimpleMsgBase*>(&e)}) {
          try {
            m->load(bytes.data(), n);
          } catch (const std::runtime_error&) {
          }
        }
        if (n >= 592) {
          Msg_FilterRecord snap;
          std::memcpy(snap.bytes(), bytes.data(), 592);
          FilterRecord mirror;
          std::memset(&mirror, 0, sizeof mirror);
          readFilterRecordValues(snap, mirror);
        }
        break;
      }
      case 2: {  // parameter text
        ParamTree tree = parseParams(std::string(bytes.begin(), bytes.end()));
        for (const auto& z : tree) {
          codeFromString(z.second.get<std::string>("n", ""));
          z.second.get_optional<std::int32_t>("v");
        }
        break;
      }
      case 3: {  // information property list
        std::map<std::string, std::string> strings;
        std::map<std::string, bool> others;
        parseInfoPlist(std::string(bytes.begin(), bytes.end()), &strings, &others);
        break;
      }
    }
  } catch (const std::runtime_error&) {
    // Every refusal is a runtime_error (ptree_error included).
  }
  return 0;
}
