// boost's stream translator returns an empty optional in a way that GCC's
// sanitizer builds take for a read of an uninitialised value.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "RPC/ScriptParams.h"

#include "RPC/RpcLog.h"
#include "RPC/TextUtil.h"

#include <boost/property_tree/info_parser.hpp>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace Nuvel {

namespace pt = boost::property_tree;

namespace Thunk {
using RPC::writeDebugLog;
using RPC::writeError;

std::string read_params_as_string(FilterRecord& r) {
  writeDebugLog("read_params_as_string() :\n");
  PIDescriptorParameters* dp = r.descriptorParameters;
  if (!dp || !dp->descriptor) {
    writeDebugLog("read_params_as_string() : descriptor is NULL\n");
    return std::string();
  }
  ReadDescriptorProcs* procs = dp->readDescriptorProcs;
  if (!procs || !procs->openReadDescriptorProc) {
    writeDebugLog("read_params_as_string() : openReadDescriporProc is NULL\n");
    return std::string();
  }
  if (!procs->getKeyProc) {
    writeDebugLog("read_params_as_string() : getKeyProc is NULL\n");
    return std::string();
  }
  DescriptorKeyID noKeys[] = {0};
  PIReadDescriptor d = procs->openReadDescriptorProc(dp->descriptor, noKeys);
  if (!d) {
    writeDebugLog("read_params_as_string() : openReadDescriporProc FAILED\n");
    return std::string();
  }
  ParamTree tree;
  DescriptorKeyID key = 0;
  DescType type = 0;
  std::int32_t flags = 0;
  HandleProcs* hp = r.handleProcs;
  std::size_t records = 0;
  while (procs->getKeyProc(d, &key, &type, &flags) && key != 0) {
    if (++records > kMaxParameterRecords) {
      writeError("read_params_as_string() : the recorded action holds more than %zu records: refused\n",
                 kMaxParameterRecords);
      if (procs->closeReadDescriptorProc) procs->closeReadDescriptorProc(d);
      return std::string();
    }
    ParamTree z;
    z.put("n", codeAsString(key));
    z.put("t", codeAsString(type));
    z.put("f", flags);
    bool keep = true;
    switch (type) {
      case typeText: {
        std::string text;
        Handle h = nullptr;
        if (procs->getTextProc && procs->getTextProc(d, &h) == noErr && h) {
          std::int32_t size = hp && hp->getSizeProc ? hp->getSizeProc(h) : 0;
          if (size > 0 && hp->lockProc) {
            const char* p = hp->lockProc(h, 0);
            if (p) {
              text.assign(p, static_cast<size_t>(size));
              if (!text.empty() && text.back() == 0) text.pop_back();
            }
            if (hp->unlockProc) hp->unlockProc(h);
          }
          if (hp && hp->disposeProc) hp->disposeProc(h);
        }
        z.put("v", text);
        break;
      }
      case typeInteger: {
        std::int32_t v = 0;
        if (procs->getIntegerProc) procs->getIntegerProc(d, &v);
        z.put("v", v);
        break;
      }
      case typeFloat: {
        double v = 0;
        if (procs->getFloatProc) procs->getFloatProc(d, &v);
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", v);
        z.put("v", std::string(text));
        break;
      }
      case typeBoolean: {
        Boolean v = 0;
        if (procs->getBooleanProc) procs->getBooleanProc(d, &v);
        z.put("v", v ? 1 : 0);
        break;
      }
      case typeEnumerated: {
        DescriptorEnumID v = 0;
        if (procs->getEnumeratedProc) procs->getEnumeratedProc(d, &v);
        z.put("v", static_cast<std::int32_t>(v));
        break;
      }
      default:
        writeDebugLog("read_params_as_string() : unexpected type %08X\n", type);
        keep = false;
        break;
    }
    if (keep) tree.push_back(std::make_pair("z", z));
  }
  if (procs->closeReadDescriptorProc) procs->closeReadDescriptorProc(d);
  std::string text = serializeParams(tree);
  writeDebugLog("read_params_as_string() : params\n%s\n--- end of params ---\n", text.c_str());
  return text;
}

bool write_params_from_string(FilterRecord& r, const std::string& text) {
  writeDebugLog("write_params_from_string() : params\n%s\n--- end of params ---\n", text.c_str());
  PIDescriptorParameters* dp = r.descriptorParameters;
  if (!dp) {
    writeDebugLog("descriptorParameters is NULL\n");
    return false;
  }
  WriteDescriptorProcs* w = dp->writeDescriptorProcs;
  if (!w || !w->openWriteDescriptorProc) {
    writeDebugLog("writeDescriptorProcs is NULL\n");
    return false;
  }
  ParamTree tree;
  try {
    tree = parseParams(text);
  } catch (const pt::ptree_error& e) {
    writeDebugLog("read_info: ptree_error exception caught, %s\n", e.what());
    return false;
  }
  PIWriteDescriptor d = w->openWriteDescriptorProc();
  if (!d) {
    writeDebugLog("openWriteDescriptor FAILED\n");
    return false;
  }
  HandleProcs* hp = r.handleProcs;
  bool ok = true;
  try {
    for (const auto& child : tree) {
      // The text comes from the child: a node of another name is refused, not fatal.
      if (child.first != "z") {
        writeDebugLog("write_params_from_string() : unexpected node '%s'\n", child.first.c_str());
        ok = false;
        break;
      }
      const ParamTree& z = child.second;
      const DescriptorKeyID key = codeFromString(z.get<std::string>("n"));
      const DescType type = codeFromString(z.get<std::string>("t"));
      z.get<std::int32_t>("f");
      switch (type) {
        case typeText: {
          const std::string v = z.get<std::string>("v");
          if (v.size() < 255) {
            Str255 s;
            s[0] = static_cast<unsigned char>(v.size());
            std::memcpy(s + 1, v.data(), v.size());
            if (w->putStringProc) w->putStringProc(d, key, s);
          } else if (hp && hp->newProc && hp->lockProc && w->putTextProc &&
                     v.size() < 0x7FFFFFFF) {
            Handle h = hp->newProc(static_cast<std::int32_t>(v.size() + 1));
            if (h) {
              char* p = hp->lockProc(h, 0);
              if (p) std::memcpy(p, v.c_str(), v.size() + 1);
              if (hp->unlockProc) hp->unlockProc(h);
              w->putTextProc(d, key, h);
              // The descriptor keeps a copy: the handle is ours to release.
              if (hp->disposeProc) hp->disposeProc(h);
            }
          }
          break;
        }
        case typeBoolean:
          if (w->putBooleanProc)
            w->putBooleanProc(d, key, static_cast<Boolean>(z.get<std::int32_t>("v") & 0xFF));
          break;
        case typeFloat: {
          double v = z.get<double>("v");
          if (w->putFloatProc) w->putFloatProc(d, key, &v);
          break;
        }
        case typeEnumerated:
          if (w->putEnumeratedProc)
            w->putEnumeratedProc(d, key, static_cast<DescriptorTypeID>(z.get<std::int32_t>("e")),
                                 static_cast<DescriptorEnumID>(z.get<std::int32_t>("v")));
          break;
        case typeInteger:
          if (w->putIntegerProc) w->putIntegerProc(d, key, z.get<std::int32_t>("v"));
          break;
        default:
          writeDebugLog("write_params_from_string() : unexpected type %08X\n", type);
          break;
      }
    }
  } catch (const pt::ptree_error& e) {
    writeDebugLog("bpt parsing: ptree_error exception caught, %s\n", e.what());
    ok = false;
  }
  PIDescriptorHandle fresh = nullptr;
  if (w->closeWriteDescriptorProc) w->closeWriteDescriptorProc(d, &fresh);
  if (!ok) {
    // Close what was opened and keep the host's descriptor as it was.
    if (fresh && hp && hp->disposeProc) hp->disposeProc(fresh);
    return false;
  }
  if (dp->descriptor && hp && hp->disposeProc) hp->disposeProc(dp->descriptor);
  dp->descriptor = fresh;
  dp->recordInfo = 0;
  return true;
}

}  // namespace Thunk
}  // namespace Nuvel
