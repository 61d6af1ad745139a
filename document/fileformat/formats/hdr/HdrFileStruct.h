#pragma once
// HdrFileStruct: one Radiance RGBE picture while it is read or written: the
// text header (variables into metadata nodes, colour primaries), the
// resolution line (size and one of eight orientations), the row codec of the
// pixel data, the profile the primaries call for, the decoding into 32-bit
// float planes with the automatic tone curve (HdrToneCurve.h), and the
// writing of new-style run-length scanlines.
//
// The stream is big-endian over the caller's device (not owned). Header
// lines, their count and the picture size are bounded (HdrLimits below and
// the shared ReaderLimits); every failure is a FileFormatError. One thread
// at a time.

#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/MetaDataNode.h"

#include <QByteArray>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// Bounds of the text header: bytes of one line, lines before the empty one,
// bytes of one token of the resolution line.
struct HdrLimits {
    static constexpr int maxLine = 65536;
    static constexpr int maxLines = 4096;
    static constexpr int maxToken = 32;
};

class HdrFileStruct : public BaseReadWrite {
public:
    explicit HdrFileStruct(QIODevice* device);

    // The length of the signature line that opens `head` (its line feed
    // included), 0 when it has none: "#?RADIANCE" (Radiance, ImageMagick,
    // OpenCV) or "#?RGBE" (the common RGBE library and the writers built on
    // it), the two that Radiance writers use and ImageMagick and OpenCV both
    // read. The one place the format is told from its bytes (the probe and
    // the header reader).
    static int SignatureLength(const QByteArray& head);
    // Bytes of `head` SignatureLength needs to see at most.
    static constexpr int kSignaturePeek = 11;

    // One header line without its line feed (a carriage return stays).
    QByteArray ReadLine();
    // Seeks behind the signature (refused as not this format without one)
    // and reads the header lines up to the empty
    // one into root's "IFD0" container and into `chromaticities`.
    void ReadFileHeader(PContainerNode root);
    // The resolution line into width, height and orientation, read to its
    // line feed (at most 132 bytes), its fields parted by blanks or tabs
    // and blanks around them taken as none, as Radiance's reader takes
    // them; false when it is none of the eight forms or its numbers do not
    // convert. Sizes of 0
    // or above 32767 throw FileFormatError (the image's pixels are checked
    // by the framework before any entry reads a plane).
    bool ReadResolutionString();
    // Flat data (exactly width x height x 4 bytes left), else new-style
    // run-length when the data begins with 2, 2, else old style (raw).
    void SetCodec();
    // A profile from the primaries when they differ from the defaults by
    // more than 0.002 in any value; `profile` is left alone otherwise.
    void SetProfile(ProfilePtr& profile);
    // count decoded bytes through the codec; whether all of them came.
    bool ReadScanline(unsigned char* buffer, unsigned count);

    // Decoding after the header, the resolution line and SetCodec. Planes:
    // RGB and alpha, 32-bit float, no profile, tone-corrected into 0..1,
    // turned upright, alpha 1.0. The caller's planes are replaced.
    void ReadScaledImage(PixelPlane& plane, unsigned factor, ProgressData* progress);
    void ReadImage(PixelPlane& plane, ProgressData* progress);
    void ReadImage(PixelPlane& image, PixelPlane& preview, unsigned minSize, ProgressData* progress);

    // Applies the tone curve (black point `low`, the middle value to 0.5,
    // white point `high`) to the colour channels of a float plane in place.
    static void Correction(PixelPlane& plane, float low, float middle, float high);

    // Writes the plane's rows as new-style run-length scanlines at the
    // current position (the header is the caller's).
    void WriteImage(const PixelPlane& plane, ProgressData* progress);

    // 8, 4, 2 or 1: the largest that leaves one side at minSize or more.
    static unsigned DecimationFactor(unsigned width, unsigned height, unsigned minSize);

    // Off: planes keep the linear decoded values (for comparisons).
    bool toneCorrection = true;

    unsigned width = 0;            // the number after the X token
    unsigned height = 0;           // the number after the Y token
    unsigned short orientation = 1;
    double xResolution = 72;
    double yResolution = 72;
    unsigned resolutionUnit = 2;
    // CIE x, y, Y of red, green, blue and white.
    float chromaticities[4][3] = {{0.64f, 0.33f, 1.f}, {0.29f, 0.60f, 1.f}, {0.15f, 0.06f, 1.f},
                                  {0.333f, 0.333f, 1.f}};

private:
    void decode(PixelPlane* full, PixelPlane* scaled, unsigned factor, ProgressData* progress);
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
