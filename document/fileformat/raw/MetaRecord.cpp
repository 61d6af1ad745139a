/*
 * Writes what a decoded camera RAW file holds into the metadata tree, as the container
 * "FILTER_Raw" inside "TMP" under the given root. Both containers are found or created first, then
 * filled through small helpers that add one named node each, with a single value, a list or a
 * matrix. Fields that may be unset are tested beforehand, so a missing node means the value was
 * not there.
 */
#include "document/fileformat/raw/CameraSensor.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// The new container joins its parent while still without values; SetRawMetaData fills it
// afterwards through the handle returned here.
PContainerNode takeOrAdd(PContainerNode& parent, const QByteArray& name)
{
    PContainerNode c = parent.GetSubContainer(name);
    if (c.IsEmpty()) {
        c.SetName(name);
        parent.AddNode(c);
    }
    return c;
}

void put(PContainerNode& record, const char* name, const QVariant& value)
{
    record.AddNode(PDataNode(QByteArray(name), value));
}

// One node takes the values in their order; an empty range still adds the node, with no value in
// it.
template <class Values>
void putAll(PContainerNode& record, const char* name, const Values& values)
{
    PDataNode node{QByteArray(name)};
    for (const auto& v : values)
        node.AddValue(QVariant::fromValue(v));
    record.AddNode(node);
}

// Values go out row by row though m takes the column first: in a matrix 4 wide and 3 high, column
// 1 of row 1 is value 5. The node itself does not tell the shape.
void putMatrix(PContainerNode& record, const char* name, const MatrixDynamic<double>& m)
{
    PDataNode node{QByteArray(name)};
    for (int r = 0; r < m.height; ++r)
        for (int c = 0; c < m.width; ++c)
            node.AddValue(m(c, r));
    record.AddNode(node);
}

bool present(const MatrixDynamic<double>& m) { return m.width > 0 && m.height > 0; }

} // namespace

void CameraSensor::SetRawMetaData(PContainerNode& root, bool full) const
{
    PContainerNode tmp = takeOrAdd(root, "TMP");
    PContainerNode record = takeOrAdd(tmp, "FILTER_Raw");
    put(record, "Type", QStringLiteral("Nuvel::Document::Filters::PostProcessing"));
    put(record, "Orientation", int(Orientation));
    put(record, "BitsPerSample", BitsPerSample);
    put(record, "WhiteBalance0", WhiteBalance[0]);
    put(record, "WhiteBalance1", WhiteBalance[1]);
    put(record, "WhiteBalance2", WhiteBalance[2]);
    if (FourColor)
        put(record, "WhiteBalance3", WhiteBalance[3]);
    put(record, "ExposureTime", ExposureTime);
    put(record, "ColorTempAsShot", int(ColorTempAsShot));
    put(record, "TintAsShot", int(TintAsShot));
    put(record, "ISO", ISO);
    put(record, "FocalLength", FocalLength);
    put(record, "ApertureValue", ApertureValue);
    put(record, "FNumber", FNumber);
    put(record, "Make", Make);
    put(record, "Model", Model);
    put(record, "DefaultScaleH", DefaultScaleH);
    put(record, "DefaultScaleV", DefaultScaleV);
    put(record, "MosaicType", MosaicType);
    if (MosaicType != 0) {
        put(record, "CFAPattern", CFAPattern);
        putAll(record, "CFARepeatPatternDIM", std::vector<unsigned>{CFARepeatRows, CFARepeatCols});
    }
    if (!LensInfo.isEmpty())
        putAll(record, "LensInfo", LensInfo);
    if (ShutterCount != 0)
        put(record, "ShutterCount", ShutterCount);
    // Exactly two numbers are written: further entries are dropped, and with fewer the node is
    // left out.
    if (DefaultCropOrigin.size() >= 2)
        putAll(record, "DefaultCropOrigin", std::vector<unsigned>(DefaultCropOrigin.begin(), DefaultCropOrigin.begin() + 2));
    if (DefaultCropSize.size() >= 2)
        putAll(record, "DefaultCropSize", std::vector<unsigned>(DefaultCropSize.begin(), DefaultCropSize.begin() + 2));
    if (full) {
        putAll(record, "ToneCurve", ToneCurve);
        if (present(ColorMatrix1))
            putMatrix(record, "ColorMatrix1", ColorMatrix1);
        if (present(ColorMatrix2))
            putMatrix(record, "ColorMatrix2", ColorMatrix2);
        put(record, "Temperature1", Temperature1);
        put(record, "Temperature2", Temperature2);
        put(record, "ColorTempAuto", int(ColorTempAuto));
        put(record, "TintAuto", int(TintAuto));
    }
    if (present(CameraToPCS)) {
        // Rows come before columns, so that a reader can cut the flat list of values that follows:
        // 3, 4 announces 12 values.
        putAll(record, "CameraToPCS_Size", std::vector<int>{CameraToPCS.height, CameraToPCS.width});
        putMatrix(record, "CameraToPCS", CameraToPCS);
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
