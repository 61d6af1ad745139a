// Precompiled header of the test programs that do not link Qt.
#include "std.h"

#include <gtest/gtest.h>
