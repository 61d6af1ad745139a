/*
 * Describes a document as JSON and has a Python script compare that description with what
 * psd-tools reads. writeDescription puts NAME.json into the directory that holds the tested file;
 * compareWithPsdTools then takes the same directory and the case names, so every description must
 * be written before it runs. Layers go into one flat array through a recursive walk, and sample
 * bytes travel as base64 text. The JSON keys are the contract with the script, so a renamed key
 * has to change on both sides.
 */
#pragma once
// psd-tools as the outside reference of the PSD tests: whether it is there,
// and tests/data/psd-compare.py over descriptions of our documents (merged
// image, layers bottom-most first with blend key, opacity, visibility,
// bounds, pixels and mask) written beside the files.

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "Tools.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTextStream>

#include <cmath>
#include <vector>

namespace FormatTests {

using DataStorage::Channel;

inline const char* const kPythonInterop = "/usr/bin/python3";

// Whether psd-tools can be imported; the reason when not.
// The files tests/data/make-psd-cases.py wrote into `dir` (psd-tools'
// records and ImageMagick's files): each case's name and file name, as its
// cases.txt lists them. None when there is no list.
struct PsdCase {
    QString name, file;
};

// A missing list and an empty one both give an empty vector, so a caller cannot tell them apart.
inline std::vector<PsdCase> psdCasesIn(const QString& dir)
{
    std::vector<PsdCase> cases;
    QFile f(dir + "/cases.txt");
    if (!f.open(QIODevice::ReadOnly))
        return cases;
    QTextStream in(&f);
    while (!in.atEnd()) {
        // Runs of spaces count as one separator and a blank line gives no parts. A file name
        // containing a space would give three parts, and its line would be skipped.
        const QStringList parts = in.readLine().split(' ', Qt::SkipEmptyParts);
        if (parts.size() == 2)
            cases.push_back({parts[0], parts[1]});
    }
    return cases;
}

inline bool psdToolsPresent(QString* why)
{
    QProcess p;
    p.start(QString::fromLatin1(kPythonInterop), {"-c", "import numpy, psd_tools"});
    // waitForFinished also returns false when the interpreter cannot be started, so a missing
    // python3 ends here too. A failed import shows as a non-zero exit code. `why` is written only
    // on this path.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = QStringLiteral("python3-psd-tools is missing (scripts/install-deps.sh installs it)");
        return false;
    }
    return true;
}

inline int sampleBytesInterop(int type)
{
    return type == DataStorage::ChannelType_u16 ? 2 : type == DataStorage::ChannelType_float ? 4 : 1;
}

// This order fixes how samples are laid out in both "merged" and "pixels"; describeLayers adds
// alpha after it.
inline std::vector<Channel> colourOrderInterop(ColorSpace cs)
{
    std::vector<Channel> out;
    for (Channel c : ChannelSet::standardChannels(cs, false))
        out.push_back(c);
    return out;
}

inline QString base64Of(const std::vector<std::uint8_t>& bytes)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())).toBase64());
}

// A layer without a combiner counts as Normal.
inline QString blendKeyOf(const Layer& layer)
{
    const LayerCombiner::eMode mode = layer.Combiner() ? layer.Combiner()->Mode() : LayerCombiner::Normal;
    const std::uint32_t key = PsdFileStruct::SetBlendMode(mode);
    QByteArray out;
    // High byte first, so the key reads as its four characters: 0x6E6F726D gives "norm".
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((key >> shift) & 0xff));
    return QString::fromLatin1(out);
}

// One layer and, for a group, its children, bottom-most first.
inline void describeLayers(const Layer& layer, ColorSpace cs, QJsonArray& out)
{
    QJsonObject o;
    o["name"] = layer.Name();
    const auto* group = dynamic_cast<const LayerGroup*>(&layer);
    o["group"] = group != nullptr;
    o["blend"] = blendKeyOf(layer);
    // Rounded to the nearest step of 0 to 255, halves upwards: 0.5 gives 127.5 and is written as
    // 128.
    o["opacity"] = int(std::lround((layer.Combiner() ? layer.Combiner()->OpacityCoeff() : 1.0f) * 255));
    o["visible"] = layer.IsCommonVisible();
    // Groups keep these zeros, so all four keys exist for every layer. A raster layer without a
    // plane keeps its offset but has zero size and no "pixels".
    for (const char* key : {"left", "top", "width", "height"})
        o[key] = 0;
    if (const auto* raster = dynamic_cast<const RasterLayer*>(&layer)) {
        o["left"] = raster->Offset().x;
        o["top"] = raster->Offset().y;
        if (raster->Plane()) {
            const PixelPlane& plane = *raster->Plane();
            o["width"] = plane.width();
            o["height"] = plane.height();
            std::vector<Channel> order = colourOrderInterop(cs);
            order.push_back(DataStorage::chAlpha);
            o["pixels"] = base64Of(samples(plane, order, sampleBytesInterop(plane.commonType())));
        }
    }
    if (const ChannelPtr& mask = layer.Mask()) {
        QJsonObject m;
        m["left"] = layer.MaskOffset().x;
        m["top"] = layer.MaskOffset().y;
        m["width"] = mask->width();
        m["height"] = mask->height();
        m["bytes"] = int(mask->bytesPerSample());
        // A mask that is switched off is still written with its data; only this flag tells the
        // difference.
        m["enabled"] = layer.BlendChannels().has(DataStorage::chMask);
        // Rows are packed without padding: 100 x 50 at 2 bytes takes 200 bytes a row, 10000 in
        // all. The buffer must match the stride passed to getData.
        std::vector<std::uint8_t> data(std::size_t(mask->width()) * mask->height() * mask->bytesPerSample());
        getData(*mask, mask->rect(), data.data(), unsigned(mask->width() * mask->bytesPerSample()));
        m["data"] = base64Of(data);
        o["mask"] = m;
    }
    // The group goes in before its children, which follow in the same array with no parent
    // recorded. Children are held top first, hence the reverse walk: A, G (B, C), D comes out as
    // D, G, C, B, A.
    out.append(o);
    if (group)
        for (auto it = group->Children().rbegin(); it != group->Children().rend(); ++it)
            describeLayers(**it, cs, out);
}

// NAME.json beside the file: the merged plane's colours and the document's
// layers (none when doc is null).
inline bool writeDescription(const QString& dir, const QString& name, const QString& file, const PixelPlane& merged,
                      const DocumentData* doc)
{
    // The merged plane is sampled in its own colour space, the layers in the document's.
    const ColorSpace cs = merged.channelSet(DataStorage::cfColor).colorSpace();
    QJsonObject d;
    d["file"] = file;
    d["colours"] = int(colourOrderInterop(doc ? doc->ChannelSet().colorSpace() : cs).size());
    d["bytes"] = sampleBytesInterop(merged.colorChannelType());
    d["merged"] = base64Of(samples(merged, colourOrderInterop(cs), sampleBytesInterop(merged.colorChannelType())));
    QJsonArray layers;
    if (doc)
        for (auto it = doc->Root()->Children().rbegin(); it != doc->Root()->Children().rend(); ++it)
            describeLayers(**it, doc->ChannelSet().colorSpace(), layers);
    d["layers"] = layers;
    QFile f(dir + "/" + name + ".json");
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(d).toJson(QJsonDocument::Compact));
    return true;
}

// psd-compare.py over the named cases: one line per difference.
inline QStringList compareWithPsdTools(const QString& dir, const QStringList& names)
{
    QProcess p;
    p.start(QString::fromLatin1(kPythonInterop),
            QStringList{QStringLiteral(CORVANTA_TEST_DATA "/psd-compare.py"), dir} + names);
    p.waitForFinished(300000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    // A non-zero exit with printed lines counts as differences found; with no lines it is a
    // failure, and the error output is reported instead. A crash adds its line after whatever was
    // printed.
    if (p.exitStatus() != QProcess::NormalExit || (p.exitCode() != 0 && lines.isEmpty()))
        lines << QStringLiteral("psd-compare.py failed: ") + QString::fromUtf8(p.readAllStandardError());
    return lines;
}


} // namespace FormatTests
