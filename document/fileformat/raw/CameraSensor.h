#pragma once
// The development state of one camera RAW file and the development steps
// that every camera format runs on it.
//
// CameraSensor is a plain record (no base, no virtual operations); every
// camera file structure carries one as its second base. A format's tag
// reader fills it; the steps below then run in this order on the sensor
// plane: linearization, white point and camera-to-PCS matrix
// (PreTransform), white balance, demosaicing, orientation (Rotate), colour
// transform to linear RGB, tone curve to 16 bits.
//
// Colour planes of sensor data: 0 red, 1 green, 2 blue (RGB sensors);
// 0 green, 1 cyan, 2 magenta, 3 yellow (four-colour sensors). Between
// linearization and the tone curve samples are floats with 0 black and 1
// white, neither clipped nor rescaled by the colour steps.
//
// Rotate needs no sensor state and is shared by every reader (JPEG, HDR,
// TIFF, RAW): orientation 1 leaves the plane alone; 2 to 8 mirror and
// transpose every channel; any other value gives an equal copy.

#include "base/MatrixDynamic.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"
#include "document/fileformat/MetaDataNode.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// A pointer tag the readers declare (its number and name), taken from the
// reader's declaration row (any type with `number` and `name`).
struct PointerTag {
    template <class Declaration>
    PointerTag(const Declaration& d) : number(d.number), name(d.name) // (implicit: a reader passes its row)
    {
    }
    unsigned number;
    const char* name;
};

// The longer side in pixels of the preview a full camera RAW load delivers.
constexpr unsigned RawThumbnailSize = 160;

class CameraSensor {
public:
    CameraSensor();
    ~CameraSensor();
    CameraSensor(const CameraSensor&) = default;
    CameraSensor& operator=(const CameraSensor&) = default;

    // ---- the record (declaration order is the documented one)
    unsigned short Orientation = 1;    // EXIF orientation 1..8
    unsigned BitsPerSample = 0;        // bits per stored raw sample
    float WhiteBalance[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    unsigned short ColorTempAsShot = 0;
    short TintAsShot = 0;
    unsigned short ColorTempAuto = 0;
    short TintAuto = 0;
    float ExposureTime = 0;
    unsigned ISO = 0;
    float FocalLength = 0;
    float ApertureValue = 0;
    float FNumber = 0;
    unsigned ShutterCount = 0;
    unsigned Width = 64;  // stored raw size in sites
    unsigned Height = 64; // stored raw size in rows
    unsigned TopMargin = 0;
    unsigned LeftMargin = 0;
    unsigned RightMargin = 0;
    unsigned BottomMargin = 0;
    QString Model;
    QString Make;
    unsigned ModelId = 0; // CRC-32 of the trimmed Latin-1 model name (ModelKey)
    bool FourColor = false;
    unsigned ColorPlanes = 0; // 1 to 4
    bool Pattern6x6 = false;
    bool DualSample = false; // two samples per photosite, side by side
    double Temperature1 = 5000.0;
    double Temperature2 = 5000.0;
    double BaselineExposure = 0.0;
    double Gamma = 2.22;
    double Shadows = 5.0;
    double ShadowScale = 1.0;
    double ExposureGain = 1.0;
    float DefaultScaleH = 1.0f;
    float DefaultScaleV = 1.0f;
    unsigned short WhiteLevel = 0;
    unsigned short ColorimetricReference = 0;
    QByteArray CFAPattern; // plane index of each cell of one repeat, row by row
    unsigned CFARepeatRows = 0;
    unsigned CFARepeatCols = 0;
    unsigned CFALayout = 1; // 1 rectangular, 2 staggered
    int MosaicType = 0;     // 0 none, 1 four-colour, 2 staggered, 3 two samples, 4 six by six, 5 Bayer
    QList<float> LensInfo;
    double WhiteX = 0.3324;
    double WhiteY = 0.3474;
    std::vector<std::vector<unsigned>> Histograms;
    std::vector<unsigned short> BlackLevel;
    std::vector<double> AsShotNeutral;
    std::vector<double> AutoNeutral;
    std::vector<unsigned short> CameraCurve;
    std::vector<float> ToneCurve;
    std::vector<float> LinearizationTable;
    std::vector<unsigned> DefaultCropOrigin;
    std::vector<unsigned> DefaultCropSize;
    MatrixDynamic<double> CameraToPCS;
    MatrixDynamic<double> ColorMatrix1;
    MatrixDynamic<double> ColorMatrix2;
    MatrixDynamic<double> ForwardMatrix1;
    MatrixDynamic<double> ForwardMatrix2;
    MatrixDynamic<double> CameraCalibration1;
    MatrixDynamic<double> CameraCalibration2;
    MatrixDynamic<double> ReductionMatrix1;
    MatrixDynamic<double> ReductionMatrix2;
    MatrixDynamic<double> AnalogBalance;
    // Set by SetWhiteXY when the white point leaves a colour plane almost
    // no light (its share of the camera's white below 0.001, where the
    // white balance stops at a gain of 1000): the picture may come out in
    // one colour.
    bool WhiteBalanceHeld = false;
    // Black levels of single sites above their colour's BlackLevel (a
    // colour's sites that do not share one black): SiteBlackRows x
    // SiteBlackCols values, row by row, in the frame of CFAPattern (set by
    // SetSiteBlacks, moved with it by MovingMosaic); empty for none.
    std::vector<unsigned short> SiteBlack;
    unsigned SiteBlackRows = 0;
    unsigned SiteBlackCols = 0;
    // Each colour plane's lowest and highest sample as the file stores
    // them, before any level is taken off, for a reader whose histograms
    // count samples after that (NoteStoredSamples); StoredHigh below
    // StoredLow in every plane: not noted, the histograms hold the stored
    // samples.
    unsigned StoredLow[4] = {65535, 65535, 65535, 65535};
    unsigned StoredHigh[4] = {0, 0, 0, 0};
    // The development inputs the file holds that cannot be used (a white
    // balance, a black or white level, a linearization table, a colour
    // matrix), one text each, as NoteUnusableInput words them; the
    // development went on without them.
    QStringList UnusableInputs;
    // Samples that came out of the sensor data beyond the depth the file
    // gives them (a damaged file, where dcraw says "Corrupt data near"),
    // and that depth: kept as decoded, counted by every camera reader after
    // each row's decode (CountBeyondDepth; the SRW, RW2, PEF and RAF
    // readers count every decoded sample, margins and the rows below the
    // picture included, as the codecs of Sony and DNG count every sample of
    // their streams; CountRowsBelow), said by the load ("The
    // image data is corrupt (samples beyond their N bits: M)").
    std::uint64_t BeyondDepthSamples = 0;
    unsigned BeyondDepthBits = 16;

    // ---- colour codes and patterns (CfaPattern.cpp)
    // TIFF/EP colour codes to plane indices: low 2 bits through {0,1,2,1};
    // low 3 bits through {0,0,0,1,2,3,0,0} (green, cyan, magenta, yellow).
    static unsigned char CfaRgb(int code);
    static unsigned char CfaGcmy(int code);
    // Rewrites CFAPattern (and SiteBlack) so that it starts at (LeftMargin,
    // TopMargin).
    void MovingMosaic();
    // Sensor statistics from a 65536-bin histogram: the darkest and the
    // brightest 1/256 of `total` samples, and the relative response of
    // each plane's brightest 1/256 above its black (1 for the largest; a
    // plane with no response above black gets 1).
    static unsigned GetMinimum(const std::vector<unsigned>& histogram, unsigned total);
    static unsigned GetMaximum(const std::vector<unsigned>& histogram, unsigned total);
    static std::vector<double> GetAutoWhiteBalance(const std::vector<std::vector<unsigned>>& histograms,
                                                   const std::vector<unsigned short>& blackLevels);

    // ---- depth, black and white levels (SensorLevels.cpp)
    // The one rule of every camera reader and codec for its levels.
    // WhiteOfDepth: the white level of samples of `depth` bits that the
    // reader's codec delivers in at most `holds` bits (1 to 16): a depth
    // above 16, or above what the codec holds, is a damaged file with its
    // reason ("A depth of D bits lies above the H bits the samples hold.",
    // "The white level W lies above the largest sample of H bits."); a
    // depth of 0 gives a white level of 0, which RefuseLevels refuses. A
    // codec whose samples hold at least `least` bits (16-bit words whose
    // top bits are the sample's) refuses a depth of 1 to least - 1 ("The
    // depth D lies below the L bits the samples hold at least.").
    static unsigned short WhiteOfDepth(std::uint64_t depth, unsigned holds, unsigned least = 0);
    // Refuses a white level at or below one of the black levels (no sample
    // lies between them): "Damaged file! The white level W is not above the
    // black level B." (the first such black). No black at all counts as 0.
    static void RefuseLevels(std::uint64_t white, const std::vector<std::uint64_t>& blacks);
    // The same on the record once every black is known (a black measured
    // from the samples among them): each colour's BlackLevel and each
    // site's SiteBlack above it against WhiteLevel. Every reader's
    // development calls it between the sensor data and the linearization.
    void CheckLevels() const;
    // A black level for each site of a repeat of `rows` x `cols` sites
    // (`values` row by row, in the frame of CFAPattern, which must hold the
    // colours): each colour's BlackLevel becomes the least of its sites'
    // blacks (ColorPlanes entries, at least 3), and SiteBlack what single
    // sites have above it (left empty where every colour's sites agree).
    // Fewer values than sites, or an empty repeat, leave the record alone
    // and answer false.
    bool SetSiteBlacks(const std::vector<unsigned>& values, unsigned rows, unsigned cols);
    // The four values of the makers' red, green, green, blue form: red,
    // the green of the red rows, the green of the blue rows, blue; taken
    // onto the sites of CFAPattern by SetSiteBlacks.
    bool SetColourBlacks(const unsigned (&rggb)[4]);
    // What SiteBlack adds at site (x, y) of the frame of CFAPattern.
    unsigned SiteBlackAt(unsigned x, unsigned y) const
    {
        return SiteBlack.empty() ? 0u
                                 : SiteBlack[std::size_t(y % SiteBlackRows) * SiteBlackCols + x % SiteBlackCols];
    }
    // Takes SiteBlack off each site's sample of a 16-bit mosaic plane of
    // the active area (each site in the channel of its colour), held at 0;
    // nothing without SiteBlack.
    void TakeSiteBlacks(DataStorage::PixelPlane& plane) const;
    // Notes samples of colour plane `colour` (0 to 3) as stored (see
    // StoredLow).
    void NoteStoredSamples(unsigned colour, unsigned low, unsigned high);
    // Whether the sensor's samples, as stored, take more than one value in
    // one colour plane.
    bool StoredSamplesVary() const;
    // A developed 16-bit picture of one colour (red, green and blue each of
    // one value) from stored samples that vary: the warning to give, else
    // an empty text.
    QString OneColourWarning(const DataStorage::PixelPlane& developed) const;

    // ---- samples beyond their depth
    // Counts the `n` samples of a decoded row's picture area that reach
    // above `depth` bits (nothing for a depth of 16 or more, or 0: such
    // samples cannot lie beyond it).
    void CountBeyondDepth(const unsigned short* samples, std::size_t n, unsigned depth)
    {
        if (depth == 0 || depth >= 16)
            return;
        std::uint64_t beyond = 0;
        for (std::size_t i = 0; i < n; ++i)
            beyond += (samples[i] >> depth) != 0;
        if (beyond) {
            BeyondDepthSamples += beyond;
            BeyondDepthBits = depth;
        }
    }

    // The `rows` sensor rows of `width` samples that the stream holds below
    // the picture, decoded through `read(row)` (false where the data ends)
    // only to count their samples beyond `depth`: the picture does not need
    // them, so data that ends among them, or cannot be decoded, damages no
    // picture and is not said.
    template <class Read>
    void CountRowsBelow(unsigned rows, unsigned width, unsigned depth, Read&& read)
    {
        if (depth == 0 || depth >= 16)
            return;
        std::vector<unsigned short> row(std::size_t(width) + 1, 0);
        for (unsigned y = 0; y < rows; ++y) {
            if (!read(row.data()))
                return;
            CountBeyondDepth(row.data(), width, depth);
        }
    }

    // ---- development inputs that cannot be used (SensorLevels.cpp)
    // The one rule of every camera reader for a development input that is
    // present but cannot be used: the reader develops without it (the
    // default or the camera's own value in its place) and notes it here,
    // naming the tag and why; every camera format's load says each note as
    // a load warning, once ("The tag WhitePoint cannot be used (it holds 1
    // value where 4 are needed): the picture is developed without it.").
    // `why` is one of the reasons below, or a reader's own translated one.
    void NoteUnusableInput(const QString& tag, const QString& why);
    // The same for a pointer to the camera's white balance (Sony's SR2
    // block, Olympus's image-processing directory) that cannot be used:
    // developed with the default white balance, said as dcraw says it ("The
    // tag SR2SubIFDOffset cannot be used (it points at 0, inside the file's
    // header): the camera white balance cannot be used.").
    void NoteWhiteBalanceLost(const QString& tag, const QString& why);
    // Metadata the walk set aside (its directory spent the walks' budget,
    // TagsFileStruct::ReadMetaDataSettingAside), said as its words give it,
    // once each.
    void NoteLeftOut(const QStringList& words);
    // Whether the walk set a metadata directory aside (NoteLeftOut).
    bool MetadataLeftOut = false;
    // A development input stored with a field type it does not have whose
    // values are all the whole numbers it takes: taken, and said ("The tag
    // LinearizationTable is stored with the field type 11 (FLOAT): its
    // whole values are taken.").
    void NoteValuesTaken(const QString& tag, const QString& type);
    // The reasons: a count other than the input needs; a value that cannot
    // stand (a level of 0, a factor out of range: `what` quotes it); a
    // field type that does not hold the input's numbers; a pointer to the
    // input's directory or block that leads nowhere usable (`where`: "0",
    // "back to its own directory", "past the end of the file").
    static QString CountUnfit(std::uint64_t held, std::uint64_t needed);
    // A directory of more entries than are read ("it holds 300 entries
    // where at most 255 are read").
    static QString CountAbove(std::uint64_t held, std::uint64_t most);
    static QString ValueUnusable(const QString& what);
    static QString TypeUnusable(unsigned type);
    static QString PointerUnusable(const QString& where);
    // The EXIF directory's pointer in IFD0 and the maker note's in the EXIF
    // directory, as the file stores them (read through `read`: `n` bytes at
    // `at`, false past the end; `little`: the file's byte order): one of 0,
    // one to IFD0 or one back into the directory that holds it leads to no
    // development input (the white balance and levels of the maker note),
    // and is said by the rule (tags ExifIFD, MakerNote).
    // The pointers are found and said by their declarations (`exifPointer`
    // in IFD0, `makerNote` in the EXIF directory: the reader's rows).
    void CheckInputPointers(const std::function<bool(std::uint64_t at, unsigned n, unsigned char* out)>& read,
                            bool little, PointerTag exifPointer, PointerTag makerNote);

    // ---- linearization, white balance, tone curve (Linearize.cpp)
    void BuildLinearizationTable();
    void BuildToneCurve(std::vector<float>& curve) const;
    // 16-bit sensor plane -> float plane: table[min(v, size-1)] - black/white,
    // held at 0. Throws FileFormatError when levels or table are unusable.
    void Linearize(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress) const;
    static void SetWhiteBalance(DataStorage::PixelPlane& plane, const float* factors,
                                DataStorage::ProgressData* progress);
    static void SetToneCurve(DataStorage::PixelPlane& plane, const std::vector<float>& curve,
                             DataStorage::ProgressData* progress);
    // Resamples the plane (bicubic) to trunc(side x scale + 0.5) for sites
    // that are not square. Scales outside [1/16, 16] or a side beyond
    // 1..65535 are a damaged file.
    static void AdjustToScale(DataStorage::PixelPlane& plane, float scaleH, float scaleV);

    // ---- demosaicing (Demosaic.cpp)
    // Bayer: directional colour-difference demosaicing of a plane whose
    // pixels carry only the sample of their filter colour. Needs a 16-byte
    // pattern; planes below 8 rows or of one column (whose continuation
    // two columns further in names a column it does not have) are left as
    // they are.
    static void DeMosaic(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                         DataStorage::ProgressData* progress);
    // Four-colour sensors (green, cyan, magenta, yellow; rows alternate
    // complementary pairs): the plane becomes red, green, blue and alpha.
    static void GCMYDeMosaic(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                             DataStorage::ProgressData* progress);
    // The same from a flat mosaic (w x h floats, each site's own colour)
    // into the red, green and blue float channels of a plane of that size
    // (a plane below the minimum gets the samples in their own channels).
    static void DeMosaic(const float* mosaic, int w, int h, const QByteArray& pattern,
                         DataStorage::DataChannel* const* rgb, DataStorage::ProgressData* progress);
    // The same from 16-bit samples (w x h, each site's own colour) through
    // one table of 65536 floats per colour plane (0 to 2): a site's value is
    // tables[its colour][its sample]. The demosaiced rows go band by band to
    // `band(y0, y1, rgb)`: red, green and blue arrays of w x (y1 - y0)
    // floats, row by row, that the callee may overwrite. Bands come from
    // several threads at once, each band once.
    using DemosaicBand = std::function<void(int y0, int y1, float* const* rgb)>;
    static void DeMosaic(const unsigned short* samples, const float* const* tables, int w, int h,
                         const QByteArray& pattern, const DemosaicBand& band, DataStorage::ProgressData* progress);

    // ---- the Bayer development in one pass (MosaicFinish.cpp)
    // Linearize, SetWhiteBalance, DeMosaic, Transform and SetToneCurve with
    // the same arithmetic, for a loader with nothing but the turn between
    // the demosaic and the tone curve. FusedMosaic: whether the pass takes
    // this sensor plane (16-bit red, green and blue, alpha aside, of at
    // least 8 rows and 2 columns; below that the steps leave the mosaic as
    // it is). LinearTables: Linearize of each of the 65536 values of each
    // colour, three tables one after the other, with Linearize's checks
    // ("Damaged file!"). DevelopMosaicFinished: WhiteBalance folded into
    // the tables, the sample of each site's own colour gathered and the
    // plane freed, then the demosaic (CFAPattern) reads the samples through
    // the tables and each band is finished by RgbFinish (CameraToPCS,
    // ToneCurve): the plane becomes 16-bit red, green and blue, not yet
    // turned. Throws what the steps throw ("Damaged file!", "Canceled by
    // user").
    static bool FusedMosaic(const DataStorage::PixelPlane& plane);
    std::vector<float> LinearTables(const DataStorage::PixelPlane& plane) const;
    void DevelopMosaicFinished(std::vector<float>& tables, DataStorage::PixelPlane& plane,
                               DataStorage::ProgressData* progress) const;
    // Its last part on samples of any source: the demosaic of w x h 16-bit
    // samples (each site's own colour) through `tables` (one of 65536
    // floats per colour), each band finished by RgbFinish (CameraToPCS,
    // ToneCurve), into a new 16-bit red, green and blue plane.
    DataStorage::PixelPlane FinishMosaic(const unsigned short* samples, const float* const* tables, int w, int h,
                                         DataStorage::ProgressData* progress) const;

    // ---- diagonal and six-by-six sensors (FujiDemosaic.cpp, Turn45.cpp)
    // The planes of diagonal sensors interleave two sensor rows per plane
    // row: the odd columns lie half a row below the even ones. The three
    // demosaics work in place on the red, green and blue channels (each site
    // holds its sample in its own colour's channel; any sample type) and
    // leave other channels alone.
    // Diagonal (SuperCCD) sensors: 16 pattern bytes read as SensorColor2;
    // green on every even column when the first byte is green, else on
    // every odd one. Planes below 6 rows or 4 columns are left as they are.
    static void FujiDeMosaic(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                             DataStorage::ProgressData* progress);
    // Diagonal sensors whose colours come in pairs of columns (EXR): 16
    // pattern bytes read as SensorColorEXR; directions along the plane's
    // rows and columns. Same minimum size.
    static void FujiDeMosaicEXR(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                                DataStorage::ProgressData* progress);
    // Six-by-six patterns (X-Trans): 36 bytes read as SensorColor6x6, every
    // red or blue site with a green neighbour in its row and its column,
    // every green site between two like neighbours or in a 2 x 2 block of
    // greens (else "Damaged file!"). Planes below 8 rows or 6 columns are
    // left as they are.
    static void FujiDeMosaic6x6(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                                DataStorage::ProgressData* progress);
    // A demosaiced diagonal plane W x H onto square pixels: a new float red,
    // green, blue and alpha plane (alpha 0, no profile) of
    // trunc(W x sqrt(1/2) + 0.5) x trunc(H x sqrt(2) + 0.5), by cubic
    // resampling. Planes below 6 rows or 4 columns are left as they are.
    static void Turn45(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

    // ---- white point and calibration (Calibration.cpp)
    MatrixDynamic<double> FindXYZtoCamera(const std::pair<double, double>& white,
                                          MatrixDynamic<double>* forwardMatrix,
                                          MatrixDynamic<double>* reductionMatrix,
                                          MatrixDynamic<double>* cameraCalibration) const;
    static MatrixDynamic<double> FindXYZtoCamera(const std::pair<double, double>& white,
                                                 const MatrixDynamic<double>& colorMatrix1,
                                                 const MatrixDynamic<double>& colorMatrix2, double temperature1,
                                                 double temperature2);
    std::pair<double, double> NeutralToXY(const std::vector<double>& neutral) const;
    // WhiteBalance, CameraToPCS (and WhiteBalanceHeld) for a white point.
    void SetWhiteXY(const std::pair<double, double>& white);
    void PreTransform();

    // ---- camera colour to RGB (Transform.cpp)
    static void Transform(DataStorage::PixelPlane& plane, MatrixDynamic<double> cameraToPCS);
    static void ConvertToRGB(DataStorage::PixelPlane& plane, const MatrixDynamic<double>& cameraToPCS,
                             DataStorage::ProgressData* progress);
    static void ConvertToProPhotoRGB(DataStorage::PixelPlane& plane, const MatrixDynamic<double>& cameraToPCS,
                                     DataStorage::ProgressData* progress);
    // A four-colour camera's matrix for a picture developed into three
    // channels (read as RGB, expanded into the four colours).
    static MatrixDynamic<double> ThreeColourMatrix(MatrixDynamic<double> cameraToPCS);
    static void ConvertFromProPhotoRGB(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

    // ---- the development record (MetaRecord.cpp)
    // Writes "/TMP/FILTER_Raw" into the tree: how the picture was developed
    // (type, orientation, bits, white balance, exposure, camera, scale,
    // pattern, lens, crop, camera-to-PCS matrix) and, with `full`, what a
    // later development of the sensor data needs (tone curve, colour
    // matrices, calibration temperatures, automatic white). A second call
    // replaces the values.
    void SetRawMetaData(PContainerNode& root, bool full) const;

    // ---- orientation (Rotate.cpp)
    static void Rotate(DataStorage::PixelPlane& plane, unsigned short orientation);
};

// Transform of a picture of three colour channels (the plain product, no
// hue and saturation maps) with SetToneCurve after it, on rows of pixels
// with the same arithmetic: for readers that finish the rows where the
// demosaic makes them. Throws FileFormatError as those steps do (an
// unusable matrix, an empty curve).
class RgbFinish {
public:
    RgbFinish(MatrixDynamic<double> cameraToPCS, const std::vector<float>& curve);
    // `count` pixels of red, green and blue floats into 16-bit red, green
    // and blue.
    void operator()(const float* const* rgb, unsigned short* const* out, std::size_t count) const;

private:
    double m_c[3][4] = {};
    std::vector<unsigned short> m_curve; // the curve's 16-bit values
};

// The CFA lookups: plane index of the sample at column x, row y. Plain
// inline lookups (readers are templates over them); the pattern is copied
// and must hold the bytes named (16, or 36 for SensorColor6x6; the readers
// guarantee it).
class SensorColor {
public:
    explicit SensorColor(const QByteArray& pattern) : m_bytes(pattern) { m_bytes.detach(); m_p = m_bytes.constData(); }
    unsigned char operator()(unsigned x, unsigned y, unsigned char = 0) const
    {
        return static_cast<unsigned char>(m_p[(y & 7) * 2 + (x & 1)]);
    }

private:
    QByteArray m_bytes;
    const char* m_p;
};

class SensorColor2 { // 4 x 4 (staggered sensors)
public:
    explicit SensorColor2(const QByteArray& pattern) : m_bytes(pattern) { m_bytes.detach(); m_p = m_bytes.constData(); }
    unsigned char operator()(unsigned x, unsigned y, unsigned char = 0) const
    {
        return static_cast<unsigned char>(m_p[(y & 3) * 4 + (x & 3)]);
    }

private:
    QByteArray m_bytes;
    const char* m_p;
};

class SensorColorEXR { // two neighbouring columns share a colour
public:
    explicit SensorColorEXR(const QByteArray& pattern) : m_bytes(pattern) { m_bytes.detach(); m_p = m_bytes.constData(); }
    unsigned char operator()(unsigned x, unsigned y, unsigned char = 0) const
    {
        return static_cast<unsigned char>(m_p[(y & 7) * 2 + ((x >> 1) & 1)]);
    }

private:
    QByteArray m_bytes;
    const char* m_p;
};

class SensorColor6x6 {
public:
    explicit SensorColor6x6(const QByteArray& pattern) : m_bytes(pattern) { m_bytes.detach(); m_p = m_bytes.constData(); }
    unsigned char operator()(unsigned x, unsigned y, unsigned char = 0) const
    {
        return static_cast<unsigned char>(m_p[(y % 6) * 6 + (x % 6)]);
    }

private:
    QByteArray m_bytes;
    const char* m_p;
};

class SensorColor3 { // the data already carries its plane
public:
    explicit SensorColor3(const QByteArray&) {}
    unsigned char operator()(unsigned, unsigned, unsigned char c) const { return c; }
};

class SensorColor4 { // planes 1 and 2 exchanged
public:
    explicit SensorColor4(const QByteArray&) {}
    unsigned char operator()(unsigned, unsigned, unsigned char c) const
    {
        static const unsigned char map[4] = {0, 2, 1, 3};
        return map[c & 3];
    }
};

// The camera-model key: zlib CRC-32 (initial 0) of the Latin-1 bytes of the
// model name with surrounding white space removed.
unsigned ModelKey(const QString& model);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
