// Precompiled header of the targets that do not link Qt (RPC, the plug-in,
// the interface header's tests): the standard library and the boost
// property tree, which params/ParamTree.h brings into most of them.
// Only headers that nearly every translation unit includes anyway belong
// here: a header added to this list is seen by every file of those targets.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/property_tree/ptree.hpp>
