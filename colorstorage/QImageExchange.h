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
// Colour management: rendering converts the plane's colour and alpha
// channels from its profile into the default profile of the image's colour
// space ("*sRGB" for 32-bit images, "*Gray22" for gray ones) whenever the
// colour engine has a conversion (GetProcessingCMM, exact evaluation); so
// RGB without profile, or with the default one, is copied as it stands, and
// gray with a varying alpha, Lab and CMYK are converted to RGB. Without a
// conversion (no colour space, mixed sample types, nothing to convert) the
// samples are copied directly as described above: that copy is the fallback
// of the colour-managed one, never an alternative to it. Palette indices are
// never converted. keepFormat imports through the conversion from "*sRGB"
// (or "*Gray22") into the plane's profile in the same way.
//
// The pyramid-level instance renders the level's channels (brought up to
// date) with the pyramid's palette and profile exactly like a plane; the
// overloads of cmm/QImageBridge.h for levels and pyramids are this one.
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
