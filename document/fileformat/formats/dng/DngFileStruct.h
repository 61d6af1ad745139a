#pragma once
// The reader of one DNG file for one call of the DNG format: the TIFF tag
// engine (first base) and the camera sensor record (second base), plus the
// raw image's storage layout.
//
// ReadMetaData fills the record from the file's tags and checks every
// size, offset and count it takes from them against the file and the
// reader limits; ReadImage then reads the active area into a 16-bit plane
// (strips and tiles decoded in parallel, each with its own codec), and the
// development runs the RAW core's steps on it (FileFormatDng.cpp).
//
// Read: uncompressed samples of 1 to 16 bits, PackBits and lossless JPEG,
// strips or tiles, colour filter arrays with a 2 x 2 pattern (Bayer) and
// linear images of 1, 3 or 4 samples per pixel, big and little endian.
// Refused with a clear message: other compressions, other CFA layouts,
// float or more than 16-bit samples, planar storage.

#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/formats/dng/DngOpcodes.h"
#include "document/fileformat/raw/codecs/RawCodec.h"

#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class DngFileStruct : public TagsFileStruct, public CameraSensor {
public:
    explicit DngFileStruct(QIODevice* device);
    ~DngFileStruct() override;

    // True when the file holds a raw image this reader develops. Throws
    // FileFormatError for a refused compression, sample format or layout,
    // and "Damaged file!" for values that do not fit the file.
    bool ReadMetaData(PContainerNode root) override;

    // Temperature in kelvin of an EXIF light-source code (0 when unknown).
    static double IlluminantToTemperature(unsigned code);

    // The active area into a new 16-bit plane: a mosaic (one colour per
    // site) or full-colour pixels, with the black-level deltas taken off.
    // Throws "Read error!" when strips or tiles are missing or short.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // The active area's samples (interleaved, black deltas taken off).
    std::vector<unsigned short> DecodeSamples(DataStorage::ProgressData* progress);
    // For a 2 x 2 colour filter array: read, linearization, white level,
    // white point, white balance and demosaicing in one go into a float
    // RGB plane, with the same results as the steps one by one and one
    // float mosaic instead of a plane of three channels.
    void DevelopMosaic(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // A quick half-size development for previews: each 2 x 2 block of a
    // colour filter array becomes one pixel (its red, the mean of its
    // greens, its blue), a linear image takes every second pixel of every
    // second row; linearized, white point and white balance as in the full
    // development; float samples of the camera's colours.
    void DevelopHalfSize(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Histograms of the linearized plane, the measured neutral, and the
    // as-shot neutral from it when the file gives no as-shot white.
    void FindWhiteLevel(const DataStorage::PixelPlane& plane);
    void PreTransform();
    // Camera colours to linear RGB with sRGB primaries (a grey plane
    // becomes RGB).
    void Transform(DataStorage::PixelPlane& plane);

    // The layout (valid after a true ReadMetaData).
    unsigned RawWidth = 0, RawHeight = 0;
    unsigned Compression = 1;
    unsigned RowsPerStrip = 0;
    std::vector<unsigned> DataOffsets, DataByteCounts;
    unsigned TileWidth = 0, TileLength = 0;
    unsigned DNGVersion = 0;
    unsigned SamplesPerPixel = 1;
    bool UseAutoNeutral = false;
    bool SwapSamplePairs = false; // two samples per pixel stored in the other order
    unsigned PhotometricInterpretation = 0;
    bool NoColorMatrix = false;
    bool BigEndian = false;
    std::vector<short> BlackLevelDeltaH, BlackLevelDeltaV;
    OpcodeList OpcodeList1, OpcodeList2, OpcodeList3; // MapPolynomial opcodes only
    double XResolution = 72, YResolution = 72;
    unsigned ResolutionUnit = 2;

    // An opcode list on a float plane: a mosaic's sites as one plane (the
    // file's one CFA plane), else one plane per colour channel.
    void ApplyOpcodeList(DataStorage::PixelPlane& plane, const OpcodeList& list, bool mosaic) const;

    // Number of colour channels of the plane ReadImage makes.
    int PlaneColours() const;

private:
    std::unique_ptr<Codecs::RawCodec> makeCodec() const;
    void NeutralFromHistograms();
    short deltaH(unsigned x) const { return x < BlackLevelDeltaH.size() ? BlackLevelDeltaH[x] : short(0); }
    short deltaV(unsigned y) const { return y < BlackLevelDeltaV.size() ? BlackLevelDeltaV[y] : short(0); }
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
