// A test may use any layer.
#include "top/Top.h"
#include <QWidget>
