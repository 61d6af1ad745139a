#pragma once
// Exchange of images between pixel planes and Qt's QImage.
//
// Rendering (DataStorage2QImage) picks the most compact image format that
// shows the plane: 8-bit indexed (palette planes with their palette; gray
// planes and planes of one channel with a gray ramp; a gray plane whose alpha
// holds one value drops it), otherwise ARGB32 (with alpha) or RGB32, whose
// bytes are Blue, Green, Red, Alpha (PixelFormat::qrgbaFormat). force32
// forbids the indexed format. Samples are converted to 8 bits by the
// storage's conversion rule; a missing alpha reads as 255. Planes without
// red, green and blue rendered as 32-bit pixels show their palette colours
// (indexed) or the gray levels of their first channel.
//
// Import (QImage2DataStorage) builds a fresh 8-bit plane: Gray for gray
// indexed and Grayscale8 images (indices mapped to the gray level of their
// table entry; an index beyond the table keeps its own value), Blue, Green,
// Red and Alpha for everything else (Qt converts other formats to RGB32 or
// ARGB32 first). addAlpha gives a gray plane an opaque Alpha channel.
// keepFormat writes the image into the plane's existing channels instead,
// after resizing it (channels the image lacks are left).
//
// Colour management between the plane's profile and the default RGB or gray
// profile is not applied yet: samples are copied as they stand.
//
// Both return true. A plane or level with a side below 1, or one too large
// for Qt to allocate, renders as a null QImage. The output object is replaced
// only at the end, so an exception leaves it unchanged.

#include <QImage>

namespace Nuvel {
namespace DataStorage {

class PixelPlane;

template <class Image>
bool DataStorage2QImage(QImage& out, const Image& plane, bool force32);

template <class Plane>
bool QImage2DataStorage(Plane& out, const QImage& image, bool keepFormat, bool addAlpha);

} // namespace DataStorage
} // namespace Nuvel
