// Precompiled header of the test programs that link Qt Widgets: the
// libraries' header and GoogleTest.
#include "qt.h"

#include <gtest/gtest.h>
