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
// Read: uncompressed samples of 1 to 16 bits, PackBits, lossless JPEG and
// baseline JPEG (8-bit),
// strips or tiles, colour filter arrays with a 2 x 2 pattern (Bayer, four
// colours, two samples per pixel), staggered sites (4 x 4 pattern, one or
// two samples per site) and 6 x 6 patterns, and linear images of 1, 3 or
// 4 samples per pixel, big and little endian.
// Refused with a clear message: other compressions, other CFA layouts and
// patterns the demosaics do not take, float or more than 16-bit samples,
// planar storage.

#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/HueSatMap.h"
#include "document/fileformat/formats/dng/DngOpcodes.h"
#include "document/fileformat/raw/codecs/RawCodec.h"

#include "base/UninitializedAllocator.h"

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
    // With `shares` the read and the demosaic's pass first set their
    // shares of the caller's progress scope.
    void DevelopMosaic(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress, bool shares = false);
    // The same, then the colour transform (Transform) and the tone curve
    // (SetToneCurve) on every band as it leaves the demosaic, where no hue
    // and saturation map or look table lies between them: a 16-bit RGB
    // plane, with the same results as the steps one by one, and no float
    // plane at all. Returns false when a map lies between: the plane is
    // then DevelopMosaic's.
    bool DevelopMosaicFinished(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress,
                               bool shares = false);
    // The active area read straight into a small 16-bit plane of the given
    // channels, without demosaicing: each output pixel takes the sites of
    // one block of two rows and two columns (column step R), every value
    // (less its black deltas) replacing what its channel held, in the
    // order upper row, lower row; left site, right site. N colour
    // channels; Colour names the channel of a site's sample. Strips and
    // tiles are decoded in parallel; a tile that cannot be decoded is
    // "Read error!", a strip that cannot leaves its rows 0.
    template <int N, class Colour, int R>
    void ReadReducedImage(DataStorage::PixelPlane& plane, const DataStorage::ChannelSet& channels,
                          DataStorage::ProgressData* progress);
    // The reduced development for thumbnails: the reduced image of the
    // file's layout, then the stages of the full development without
    // demosaicing and default scale, into a 16-bit plane with opaque alpha.
    void DevelopReduced(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Histograms of the linearized plane, the measured neutral, and the
    // as-shot neutral from it when the file gives no as-shot white.
    void FindWhiteLevel(const DataStorage::PixelPlane& plane);
    // The same over a plane whose every pixel has all its colours.
    void FindWhiteLevelPerPixel(const DataStorage::PixelPlane& plane);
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
    // The levels between the highest black level and the white level, and
    // the largest value the samples can hold, in the units of the file's
    // levels (a raw sample: 2^bits - 1 of the sample precision; through a
    // linearization table: the table's largest entry).
    unsigned UsableLevels = 0, SampleCeiling = 0;
    unsigned HighestBlack = 0; // the highest black level, in the same units
    // The level the decoded samples reach (the highest that at least 1/256
    // of them reach or pass), in the units of the file's levels (through
    // the file's linearization table when it has one); set by ReadImage
    // and the mosaic's development.
    unsigned DataReach = 0;
    bool FileLinearization = false; // the file gives a linearization table
    // The file's table maps samples of more than one value all to one
    // level (a table of one entry, say); set with DataReach.
    bool TableFlattens = false;
    // Samples the codec decoded beyond their depth (a damaged compressed
    // stream decoded on, where dcraw says "Corrupt data near"), and that
    // depth; set by the sensor data's read. Kept as decoded, for the
    // reader to say.
    std::uint64_t CorruptSamples = 0;
    int CorruptDepth = 16;
    // The file's linearization table as whole levels (65536 entries), kept
    // where blacks differ within a colour (by site, row or column): those
    // are taken off the table's levels, so the samples go through it as
    // they are decoded and LinearizationTable is then the identity. Empty
    // otherwise (the samples keep their stored codes).
    std::vector<unsigned short> LevelsOfCodes;
    OpcodeList OpcodeList1, OpcodeList2, OpcodeList3; // MapPolynomial opcodes only
    double XResolution = 72, YResolution = 72;
    unsigned ResolutionUnit = 2;

    // Hue/saturation maps and the look table of the colour profile: hue,
    // saturation and value divisions, and the grids as read. PreTransform
    // blends the two maps for the shot's temperature into HueSatMap;
    // Transform applies it and the look table in linear ProPhoto RGB.
    using HSBModify = FileFormat::HSBModify;
    std::uint32_t ProfileHueSatMapDims[3] = {0, 0, 1};
    std::uint32_t ProfileLookTableDims[3] = {0, 0, 1};
    std::vector<HSBModify> HueSatMap, ProfileHueSatMapData1, ProfileHueSatMapData2, ProfileLookTableData;
    std::vector<float> HueSatMapEncode, HueSatMapDecode, LookTableEncode, LookTableDecode;

    // An opcode list on a float plane: a mosaic's sites as one plane (the
    // file's one CFA plane), else one plane per colour channel in
    // ascending channel order; on a four-colour camera the file's planes
    // 1 and 2 are the plane's third and second colour channels and planes
    // above 3 name none, whatever channels the plane has.
    void ApplyOpcodeList(DataStorage::PixelPlane& plane, const OpcodeList& list, bool mosaic) const;

    // Whether a JPEG stream (lossless or lossy) just started by the codec
    // is laid out as a piece of rowSamples samples per row and rows rows
    // (other codecs: always).
    static bool FrameFits(const Codecs::RawCodec& codec, unsigned rowSamples, unsigned rows);

    // Number of colour channels of the plane ReadImage makes.
    int PlaneColours() const;

private:
    std::unique_ptr<Codecs::RawCodec> makeCodec() const;
    // Tells a lossy JPEG codec the frame of the piece it is about to start
    // (rowSamples to a row, rows rows read from it).
    void expectFrame(Codecs::RawCodec& codec, unsigned rowSamples, unsigned rows) const;
    // Buffers cleared on all cores (their pages first touched there), not
    // by the vector on one thread.
    using Samples = std::vector<unsigned short, UninitializedAllocator<unsigned short>>;
    using StoredBytes = std::vector<unsigned char, UninitializedAllocator<unsigned char>>;
    // The bytes of every strip or tile, read in file order into one buffer
    // (one allocation, which goes back to the system whole when freed, so
    // that the picture's planes made next find its memory whatever the
    // layout).
    struct StoredPieces {
        StoredBytes bytes;
        std::vector<std::size_t> start; // piece i at [start[i], start[i + 1])
        const unsigned char* data(std::size_t i) const { return bytes.data() + start[i]; }
        std::size_t size(std::size_t i) const { return start[i + 1] - start[i]; }
    };
    StoredPieces readStoredPieces(DataStorage::ProgressData* progress);
    // DecodeSamples into a buffer cleared on all cores.
    Samples decodeSamples(DataStorage::ProgressData* progress);
    void decodeInto(unsigned short* samples, DataStorage::ProgressData* progress);
    void findWhiteLevel(const DataStorage::PixelPlane& plane, bool cfa);
    bool developMosaic(DataStorage::PixelPlane& plane, bool finish, DataStorage::ProgressData* progress, bool shares);
    // From raw histograms of three colours (65536 bins each): the
    // histograms FindWhiteLevel counts (each raw value's count in the bin of
    // its linear value), the neutrals, PreTransform, then one table per
    // colour of linearization with white balance (what Linearize and
    // SetWhiteBalance make of each raw value).
    void tablesFromRawHistograms(const std::vector<std::vector<unsigned>>& raw, std::vector<float> (&lut)[3]);
    // DevelopReduced's steps from the linearization to the tone curve in
    // one pass over a red, green and blue plane (no profile map between).
    void finishReduced(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void blendHueSatMaps(double whiteX, double whiteY);
    void applyModelMargins();
    void applyHueSatMaps(DataStorage::PixelPlane& plane, bool colour);
    void NeutralFromHistograms();
    // DataReach from a histogram of the raw samples (65536 bins).
    void measureReach(const std::vector<unsigned>& raw);
    short deltaH(unsigned x) const { return x < BlackLevelDeltaH.size() ? BlackLevelDeltaH[x] : short(0); }
    short deltaV(unsigned y) const { return y < BlackLevelDeltaV.size() ? BlackLevelDeltaV[y] : short(0); }
    // A decoded sample in the units its blacks are taken in.
    unsigned levelOf(unsigned short sample) const { return LevelsOfCodes.empty() ? sample : LevelsOfCodes[sample]; }
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
