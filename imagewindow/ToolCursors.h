#pragma once
// The view tools' cursors, drawn for this program and compiled into the
// library under ":/cursors/" (cursors/make_cursors.py draws them).

#include <QCursor>
#include <QPixmap>

namespace Nuvel {
namespace DataView {

// The cursor of ":/cursors/<name>" with its hot spot ((-1, -1) is the
// pixmap's centre); the arrow cursor when the image is missing.
QCursor LoadToolCursor(const char* name, int hotX, int hotY);
// The pixmap of ":/cursors/<name>"; null when missing.
QPixmap LoadToolPixmap(const char* name);

} // namespace DataView
} // namespace Nuvel
