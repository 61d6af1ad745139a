// PSD layer records put together byte by byte: bounds, channels, blend keys,
// opacity, flags, masks, blend-if ranges, names and the tagged blocks we
// read; records in "Lr16" blocks and the PSB field widths.

#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "PsdBytes.h"
#include "PsdToolsInterop.h"
#include "Tools.h"

#include <QBuffer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace FormatTests;
using namespace PsdBytes;
using DataStorage::Channel;

namespace {

struct ChannelBytes {
    int id;
    QByteArray data; // compression word and rows
};

QByteArray rawChannel(const QByteArray& rows)
{
    Writer w;
    w.u16(0).bytes(rows);
    return w.data;
}

// One record and its channel data; the extra data is mask + ranges + name
// + blocks.
struct RecordBytes {
    int top = 0, left = 0, bottom = 1, right = 1;
    std::vector<ChannelBytes> channels = {{-1, rawChannel("\x80")}, {0, rawChannel("\x01")},
                                          {1, rawChannel("\x02")}, {2, rawChannel("\x03")}};
    const char* key = "norm";
    unsigned opacity = 255, clipping = 0, flags = 0;
    QByteArray mask;   // the mask data without its length
    QByteArray ranges; // the blending ranges without their length
    QByteArray name = QByteArray("\x05Layer\0\0", 8);
    QByteArray blocks;
    bool psb = false;

    QByteArray record() const
    {
        Writer w;
        w.u32(std::uint32_t(top)).u32(std::uint32_t(left)).u32(std::uint32_t(bottom)).u32(std::uint32_t(right));
        w.u16(unsigned(channels.size()));
        for (const ChannelBytes& c : channels) {
            w.u16(unsigned(c.id) & 0xFFFF);
            if (psb)
                w.u64(std::uint64_t(c.data.size()));
            else
                w.u32(std::uint32_t(c.data.size()));
        }
        w.key("8BIM").key(key).u8(opacity).u8(clipping).u8(flags).u8(0);
        const QByteArray extra = section(mask) + section(ranges) + name + blocks;
        w.u32(std::uint32_t(extra.size())).bytes(extra);
        return w.data;
    }
    QByteArray data() const
    {
        QByteArray out;
        for (const ChannelBytes& c : channels)
            out += c.data;
        return out;
    }
};

QByteArray block(const char* key, const QByteArray& payload)
{
    Writer w;
    w.key("8BIM").key(key).u32(std::uint32_t(payload.size())).bytes(payload);
    return w.data;
}

QByteArray layerInfoBody(const std::vector<RecordBytes>& records, int count, bool psb)
{
    Writer info;
    info.u16(unsigned(count) & 0xFFFF);
    for (const RecordBytes& r : records)
        info.bytes(r.record());
    for (const RecordBytes& r : records)
        info.bytes(r.data());
    return info.data;
}

// A 4 x 4 RGB file whose layer section holds the records.
QByteArray layeredFile(const std::vector<RecordBytes>& records, int count, const QByteArray& resources = QByteArray())
{
    const QByteArray info = layerInfoBody(records, count, false);
    const QByteArray body = section(info) + section(QByteArray());
    return file(header(1, 3, 4, 4, 8, 3), QByteArray(), resources, body, rawMerged(QByteArray(48, '\x7f')));
}

// The layer section of a file put together here, as the reader reads it:
// whether it read whole, the records, and what it said.
struct RecordsRead {
    bool complete = false;
    std::vector<PSDLayerStruct> layers;
    QStringList warnings;
};

RecordsRead readRecordsSaying(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PsdFileStruct psd(&buffer, 1);
    psd.ReadFileHeader();
    psd.ReadColorModeData(26);
    psd.ReadImageResources(psd.colorModeDataEnd, PContainerNode());
    RecordsRead read;
    read.complete = psd.ReadLayerAndMaskInfo(psd.imageResourcesEnd);
    read.layers = psd.layers;
    read.warnings = psd.warnings;
    return read;
}

std::vector<PSDLayerStruct> readRecords(QByteArray bytes, bool* complete = nullptr)
{
    RecordsRead read = readRecordsSaying(std::move(bytes));
    if (complete)
        *complete = read.complete;
    return read.layers;
}

// `bytes` as the file `name` in `dir`, for psd-tools to read.
QString writtenFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    EXPECT_EQ(bytes.size(), f.write(bytes)) << path.toStdString();
    return path;
}

QByteArray rangeBytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

std::vector<std::uint8_t> channelBytes(const ChannelStruct& c)
{
    std::vector<std::uint8_t> out(std::size_t(c.data->width()) * c.data->height() * c.data->bytesPerSample());
    getData(*c.data, c.data->rect(), out.data(), unsigned(c.data->width() * c.data->bytesPerSample()));
    return out;
}

} // namespace

// A default record, and what copies of a record share: the sample data
// and the text tree, never copied, freed with the last reference.
TEST(PsdRecords, DefaultRecordAndSharingCopies)
{
    const PSDLayerStruct fresh;
    EXPECT_TRUE(fresh.channels.empty());
    EXPECT_EQ(4u, fresh.channelRanges.size());
    for (const BlendingRanges& r : fresh.channelRanges)
        EXPECT_TRUE(r.isDefault());
    EXPECT_TRUE(fresh.compositeRanges.isDefault());
    EXPECT_EQ(int(LayerCombiner::Normal), fresh.blendMode);
    EXPECT_EQ(1.0f, fresh.opacity);
    EXPECT_TRUE(fresh.descriptor.IsEmpty());

    auto* samples = new DataStorage::DataChannel(ISize(2, 2), DataStorage::ChannelType_u8);
    {
        PSDLayerStruct record;
        ChannelStruct entry;
        entry.id = 0;
        entry.data = SharedPtr<DataStorage::DataChannel>(samples);
        record.channels.push_back(entry);
        EXPECT_EQ(2, samples->refCount()); // the entry and the record's copy of it

        PSDLayerStruct copy(record);
        PSDLayerStruct assigned;
        assigned = record;
        const PSDLayerStruct& alias = assigned;
        assigned = alias; // changes nothing
        EXPECT_EQ(samples, copy.channels[0].data.get());
        EXPECT_EQ(samples, assigned.channels[0].data.get());
        EXPECT_EQ(4, samples->refCount());

        copy.descriptor.AddNode(PDataNode("Transform", QVariant(1.0)));
        EXPECT_EQ(1, record.descriptor.DataNodeCount());
        EXPECT_EQ(1, assigned.descriptor.DataNodeCount());
        EXPECT_EQ(0, PSDLayerStruct().descriptor.DataNodeCount());

        ChannelStruct& self = record.channels[0];
        self = record.channels[0];
        EXPECT_EQ(samples, self.data.get());
        entry.data = SharedPtr<DataStorage::DataChannel>();
        EXPECT_EQ(3, samples->refCount());
    }
}

TEST(PsdRecords, FieldsOfOneRecord)
{
    using Check = std::function<void(const PSDLayerStruct&)>;
    struct Case {
        const char* name;
        std::function<void(RecordBytes&)> make;
        Check check;
    };
    const Case cases[] = {
        {"plain layer",
         [](RecordBytes& r) {
             r.top = 1, r.left = 2, r.bottom = 3, r.right = 5;
             r.channels = {{-1, rawChannel(QByteArray(6, '\xff'))},
                           {0, rawChannel("abcdef")},
                           {1, rawChannel("ghijkl")},
                           {2, rawChannel("mnopqr")}};
             r.key = "mul ";
             r.opacity = 128;
         },
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(QStringLiteral("Layer"), l.name);
             EXPECT_EQ(IRect(2, 1, 5, 3), l.rect);
             EXPECT_EQ(IPoint(2, 1), l.offset);
             EXPECT_EQ(int(LayerCombiner::Multiply), l.blendMode);
             EXPECT_FLOAT_EQ(128 / 255.0f, l.opacity);
             EXPECT_EQ(unsigned(lsVisible), l.state);
             EXPECT_EQ(0u, l.locks);
             EXPECT_EQ(fourCC("layr"), l.nameSource);
             ASSERT_EQ(4u, l.channels.size());
             EXPECT_EQ(DataStorage::chAlpha, l.channels[0].channel);
             EXPECT_EQ(DataStorage::chBlue, l.channels[3].channel);
             const auto green = channelBytes(l.channels[2]);
             EXPECT_EQ(std::string("ghijkl"), std::string(green.begin(), green.end()));
         }},
        {"hidden, transparency protected, pixel data irrelevant",
         [](RecordBytes& r) { r.flags = 0x1B; },
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(0u, l.state);
             EXPECT_EQ(unsigned(llTransparency), l.locks);
             EXPECT_EQ(0u, l.nameSource);
             EXPECT_EQ(0x1B, l.flags);
         }},
        {"background without transparency",
         [](RecordBytes& r) { r.channels.erase(r.channels.begin()); },
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(QStringLiteral("Background"), l.name);
             EXPECT_EQ(5u, l.locks);
         }},
        {"background renamed and unlocked by blocks",
         [](RecordBytes& r) {
             r.channels.erase(r.channels.begin());
             Writer luni, lspf;
             luni.u32(2).u16('B').u16('g');
             lspf.u32(2);
             r.blocks = block("luni", luni.data) + block("lspf", lspf.data);
         },
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(QStringLiteral("Bg"), l.name);
             EXPECT_EQ(unsigned(llPixels), l.locks);
         }},
        {"mask with its own rectangle",
         [](RecordBytes& r) {
             r.top = 0, r.left = 0, r.bottom = 2, r.right = 2;
             r.channels = {{-1, rawChannel("\xff\xff\xff\xff")}, {0, rawChannel("1234")},
                           {1, rawChannel("1234")},           {2, rawChannel("1234")},
                           {-2, rawChannel("ABCDEF")}};
             Writer m;
             m.u32(1).u32(1).u32(3).u32(4).u8(255).u8(0).u16(0);
             r.mask = m.data;
         },
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(IRect(1, 1, 4, 3), l.maskRect);
             EXPECT_EQ(255, l.maskColor);
             EXPECT_EQ(unsigned(lsVisible | lsMaskLinked), l.state);
             ASSERT_EQ(5u, l.channels.size());
             EXPECT_EQ(DataStorage::chMask, l.channels[4].channel);
             ASSERT_TRUE(l.channels[4].data);
             EXPECT_EQ(ISize(3, 2), l.channels[4].data->size());
             const auto mask = channelBytes(l.channels[4]);
             EXPECT_EQ(std::string("ABCDEF"), std::string(mask.begin(), mask.end()));
         }},
        {"disabled mask, empty rectangle: decoded at the layer's size",
         [](RecordBytes& r) {
             r.channels.push_back({-2, rawChannel("\x42")});
             Writer m;
             m.u32(0).u32(0).u32(0).u32(0).u8(0).u8(3);
             r.mask = m.data;
         },
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(3, l.maskFlags);
             EXPECT_EQ(unsigned(lsVisible), l.state);
             ASSERT_TRUE(l.channels[4].data);
             EXPECT_EQ(ISize(1, 1), l.channels[4].data->size());
         }},
        {"blending ranges of 40 bytes: the composite range as stored, a channel range made non-decreasing",
         [](RecordBytes& r) {
             r.ranges = rangeBytes({10, 20, 15, 5, 1, 2, 3, 4}) + rangeBytes({200, 100, 50, 40, 0, 0, 255, 255}) +
                        QByteArray(24, '\x09');
         },
         [](const PSDLayerStruct& l) {
             EXPECT_EQ((std::array<std::uint8_t, 4>{{10, 20, 15, 5}}), l.compositeRanges.source);
             EXPECT_EQ((std::array<std::uint8_t, 4>{{1, 2, 3, 4}}), l.compositeRanges.destination);
             ASSERT_EQ(4u, l.channelRanges.size());
             EXPECT_EQ((std::array<std::uint8_t, 4>{{40, 40, 40, 40}}), l.channelRanges[0].source);
             EXPECT_EQ((std::array<std::uint8_t, 4>{{9, 9, 9, 9}}), l.channelRanges[3].destination);
         }},
        {"blending ranges of 56 bytes: six channel ranges",
         [](RecordBytes& r) { r.ranges = QByteArray(56, '\x07'); },
         [](const PSDLayerStruct& l) { EXPECT_EQ(6u, l.channelRanges.size()); }},
        {"blending ranges of 24 bytes: two channel ranges, the rest default",
         [](RecordBytes& r) { r.ranges = QByteArray(24, '\x07'); },
         [](const PSDLayerStruct& l) {
             ASSERT_EQ(4u, l.channelRanges.size());
             EXPECT_FALSE(l.channelRanges[1].isDefault());
             EXPECT_TRUE(l.channelRanges[2].isDefault());
         }},
        {"blending ranges of 44 bytes: only the composite range",
         [](RecordBytes& r) { r.ranges = QByteArray(44, '\x07'); },
         [](const PSDLayerStruct& l) {
             EXPECT_FALSE(l.compositeRanges.isDefault());
             EXPECT_TRUE(l.channelRanges[0].isDefault());
         }},
        {"blending ranges of 4 bytes: skipped, all default",
         [](RecordBytes& r) { r.ranges = rangeBytes({10, 20, 30, 40}); },
         [](const PSDLayerStruct& l) {
             EXPECT_TRUE(l.compositeRanges.isDefault());
             ASSERT_EQ(4u, l.channelRanges.size());
             EXPECT_TRUE(l.channelRanges[0].isDefault());
             EXPECT_EQ(QStringLiteral("Layer"), l.name);
         }},
        {"name of 8 characters in 12 bytes",
         [](RecordBytes& r) { r.name = QByteArray("\x08" "Eight ch\0\0\0", 12); },
         [](const PSDLayerStruct& l) { EXPECT_EQ(QStringLiteral("Eight ch"), l.name); }},
        {"unicode name of an odd count",
         [](RecordBytes& r) {
             Writer luni;
             luni.u32(3).u16(0xDC).u16('n').u16(0xEF).u16(0);
             r.blocks = block("luni", luni.data);
         },
         [](const PSDLayerStruct& l) { EXPECT_EQ(QString::fromUtf8("\xc3\x9cn\xc3\xaf"), l.name); }},
        {"section divider of 4 bytes sets only the section type",
         [](RecordBytes& r) {
             r.key = "mul ";
             Writer s;
             s.u32(2);
             r.blocks = block("lsct", s.data) + block("lnsr", QByteArray("grp ", 4));
         },
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(2u, l.sectionType);
             EXPECT_EQ(int(LayerCombiner::Multiply), l.blendMode);
             EXPECT_EQ(fourCC("grp "), l.nameSource);
         }},
        {"section divider of 12 bytes sets pass through",
         [](RecordBytes& r) {
             Writer s;
             s.u32(1).key("8BIM").key("pass");
             r.blocks = block("lsct", s.data);
         },
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(1u, l.sectionType);
             EXPECT_EQ(int(LayerCombiner::PassThrough), l.blendMode);
         }},
        {"section divider of 16 bytes (with a sub type) sets pass through too",
         [](RecordBytes& r) {
             Writer s;
             s.u32(3).key("8BIM").key("pass").u32(0);
             r.blocks = block("lsct", s.data) + block("lnsr", QByteArray("cont", 4));
         },
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(3u, l.sectionType);
             EXPECT_EQ(int(LayerCombiner::PassThrough), l.blendMode);
             EXPECT_EQ(fourCC("cont"), l.nameSource);
         }},
        {"all locked",
         [](RecordBytes& r) {
             Writer s;
             s.u32(0x80000000u);
             r.blocks = block("lspf", s.data);
         },
         [](const PSDLayerStruct& l) { EXPECT_EQ(unsigned(llAll), l.locks); }},
        {"adjustment, blend restrictions, unknown blocks skipped",
         [](RecordBytes& r) {
             Writer b;
             b.u32(0).u32(2);
             r.blocks = block("zzzz", QByteArray(7, 'x')) + block("nvrt", QByteArray()) + block("brst", b.data);
         },
         [](const PSDLayerStruct& l) {
             EXPECT_EQ(fourCC("nvrt"), l.adjustmentKey);
             EXPECT_EQ((std::set<std::uint32_t>{0, 2}), l.blendRestrictions);
         }},
        {"layer id without selected layers is dropped",
         [](RecordBytes& r) {
             Writer s;
             s.u32(77);
             r.blocks = block("lyid", s.data);
         },
         [](const PSDLayerStruct& l) { EXPECT_EQ(0, l.id); }},
        {"dissolve", [](RecordBytes& r) { r.key = "diss"; },
         [](const PSDLayerStruct& l) { EXPECT_EQ(int(LayerCombiner::Dissolve), l.blendMode); }},
        {"unknown key reads as normal", [](RecordBytes& r) { r.key = "vLit"; },
         [](const PSDLayerStruct& l) { EXPECT_EQ(int(LayerCombiner::Normal), l.blendMode); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordBytes r;
        c.make(r);
        bool complete = false;
        const auto records = readRecords(layeredFile({r}, 1), &complete);
        EXPECT_TRUE(complete);
        ASSERT_EQ(1u, records.size());
        c.check(records[0]);
    }
}

TEST(PsdRecords, NegativeCountAndLayerIds)
{
    RecordBytes a, b;
    Writer id;
    id.u32(41);
    b.blocks = block("lyid", id.data);
    b.name = QByteArray("\x01" "B\0\0", 4);
    Writer selected;
    selected.u16(1).u32(41);
    const QByteArray resources = resource(1069, selected.data);
    const auto records = readRecords(layeredFile({a, b}, -2, resources));
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(0, records[0].id);
    EXPECT_EQ(41, records[1].id);
    EXPECT_EQ(QStringLiteral("B"), records[1].name);
}

TEST(PsdRecords, ChannelDataOfEachRecordFollowsTheRecords)
{
    RecordBytes a, b;
    a.channels = {{-1, rawChannel("\x11")}, {0, rawChannel("\x12")}, {1, rawChannel("\x13")}, {2, rawChannel("\x14")}};
    b.channels = {{-1, rawChannel("\x21")}, {0, QByteArray("\x00\x01\x00\x01\x00\x22", 6)}, // RLE: count, then a run
                  {1, rawChannel("\x23")},  {2, rawChannel("\x24")}};
    const auto records = readRecords(layeredFile({a, b}, 2));
    ASSERT_EQ(2u, records.size());
    const std::uint8_t expected[2][4] = {{0x11, 0x12, 0x13, 0x14}, {0x21, 0x22, 0x23, 0x24}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(expected[r][c], channelBytes(records[std::size_t(r)].channels[std::size_t(c)])[0]);
}

TEST(PsdRecords, RecordsOfAnLr16BlockAndPsbWidths)
{
    for (const bool psb : {false, true}) {
        SCOPED_TRACE(psb ? "psb" : "psd");
        RecordBytes r;
        r.psb = psb;
        r.channels = {{-1, rawChannel(QByteArray("\xff\xff", 2))},
                      {0, rawChannel(QByteArray("\x12\x34", 2))},
                      {1, rawChannel(QByteArray("\x00\x01", 2))},
                      {2, rawChannel(QByteArray("\xab\xcd", 2))}};
        const QByteArray lr16 = layerInfoBody({r}, 1, psb);
        Writer global;
        global.key("8BIM").key("Lr16");
        if (psb)
            global.u64(std::uint64_t(lr16.size()));
        else
            global.u32(std::uint32_t(lr16.size()));
        global.bytes(lr16);
        while (global.data.size() % 4)
            global.u8(0);
        Writer info;
        if (psb)
            info.u64(0);
        else
            info.u32(0);
        const QByteArray body = info.data + section(QByteArray()) + global.data;
        const QByteArray bytes = file(header(psb ? 2 : 1, 3, 1, 1, 16, 3), QByteArray(), QByteArray(), body,
                                      rawMerged(QByteArray(6, '\0')));
        const auto records = readRecords(bytes);
        ASSERT_EQ(1u, records.size());
        ASSERT_EQ(4u, records[0].channels.size());
        EXPECT_EQ(4u, records[0].channels[1].length);
        const auto red = channelBytes(records[0].channels[1]);
        EXPECT_EQ(0x1234, red[0] | (red[1] << 8));
    }
}

TEST(PsdRecords, GlobalBlocksOfBothLengthWidthsBeforeTheRecords)
{
    // Global blocks before an "Lr16" block: in PSB "lnk2" has an 8-byte
    // length and "Patt" a 4-byte one; both lengths are rounded up to a
    // multiple of 4 (5 -> 8, 6 -> 8). In PSD every length is 4 bytes. The
    // record inside keeps 4-byte block lengths in both ("luni").
    for (const bool psb : {false, true}) {
        SCOPED_TRACE(psb ? "psb" : "psd");
        RecordBytes r;
        r.psb = psb;
        r.channels = {{-1, rawChannel(QByteArray("\xff\xff", 2))},
                      {0, rawChannel(QByteArray("\x12\x34", 2))},
                      {1, rawChannel(QByteArray("\x00\x01", 2))},
                      {2, rawChannel(QByteArray("\xab\xcd", 2))}};
        Writer luni;
        luni.u32(2).u16('O').u16('k');
        r.blocks = block("luni", luni.data);
        const QByteArray lr16 = layerInfoBody({r}, 1, psb);
        Writer global;
        global.key("8BIM").key("lnk2");
        if (psb)
            global.u64(5);
        else
            global.u32(5);
        global.bytes("abcde").fill(3, 0);
        global.key("8BIM").key("Patt").u32(6).bytes("fghijk").fill(2, 0);
        global.key("8B64").key("Lr16");
        if (psb)
            global.u64(std::uint64_t(lr16.size()));
        else
            global.u32(std::uint32_t(lr16.size()));
        global.bytes(lr16);
        while (global.data.size() % 4)
            global.u8(0);
        Writer info;
        if (psb)
            info.u64(0);
        else
            info.u32(0);
        const QByteArray body = info.data + section(QByteArray()) + global.data;
        const QByteArray bytes = file(header(psb ? 2 : 1, 3, 1, 1, 16, 3), QByteArray(), QByteArray(), body,
                                      rawMerged(QByteArray(6, '\0')));
        bool complete = false;
        const auto records = readRecords(bytes, &complete);
        EXPECT_TRUE(complete);
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(QStringLiteral("Ok"), records[0].name);
        ASSERT_EQ(4u, records[0].channels.size());
        const auto blue = channelBytes(records[0].channels[3]);
        EXPECT_EQ(0xabcd, blue[0] | (blue[1] << 8));
    }
}

TEST(PsdRecords, BlendKeysTable)
{
    // `built`: the mode is the key's own (BlendModeBuilt), else counted as lost.
    const struct {
        const char* key;
        LayerCombiner::eMode mode;
        bool built;
    } cases[] = {{"pass", LayerCombiner::PassThrough, true}, {"norm", LayerCombiner::Normal, true},
                 {"dark", LayerCombiner::Darken, true},       {"mul ", LayerCombiner::Multiply, true},
                 {"idiv", LayerCombiner::ColorBurn, true},    {"lbrn", LayerCombiner::ColorBurn, false},
                 {"dkCl", LayerCombiner::Normal, false},      {"lite", LayerCombiner::Lighten, true},
                 {"scrn", LayerCombiner::Screen, true},       {"div ", LayerCombiner::ColorDodge, true},
                 {"lddg", LayerCombiner::LinearDodge, true},  {"over", LayerCombiner::Overlay, true},
                 {"sLit", LayerCombiner::SoftLight, true},    {"hLit", LayerCombiner::HardLight, true},
                 {"pLit", LayerCombiner::Normal, false},      {"diff", LayerCombiner::Difference, true},
                 {"smud", LayerCombiner::Exclusion, true},    {"fsub", LayerCombiner::Subtract, true},
                 {"fdiv", LayerCombiner::Divide, true},       {"diss", LayerCombiner::Dissolve, true},
                 {"vLit", LayerCombiner::Normal, false},      {"lLit", LayerCombiner::Normal, false},
                 {"hMix", LayerCombiner::Normal, false},      {"lgCl", LayerCombiner::Normal, false},
                 {"hue ", LayerCombiner::Normal, false},      {"sat ", LayerCombiner::Normal, false},
                 {"colr", LayerCombiner::Normal, false},      {"lum ", LayerCombiner::Normal, false},
                 {"xxxx", LayerCombiner::Normal, false}};
    for (const auto& c : cases) {
        const std::uint32_t key = (std::uint32_t(std::uint8_t(c.key[0])) << 24) |
                                  (std::uint32_t(std::uint8_t(c.key[1])) << 16) |
                                  (std::uint32_t(std::uint8_t(c.key[2])) << 8) | std::uint8_t(c.key[3]);
        EXPECT_EQ(c.mode, PsdFileStruct::GetBlendMode(key)) << c.key;
        EXPECT_EQ(c.built, PsdFileStruct::BlendModeBuilt(key)) << c.key;
    }
}

TEST(PsdRecords, ChannelIdsByColourSpace)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct psd(&buffer, 1);
    const struct {
        ColorSpace cs;
        short id;
        Channel channel;
    } cases[] = {{DataStorage::csGray, 0, DataStorage::chGray},   {DataStorage::csGray, 1, DataStorage::chNone},
                 {DataStorage::csRGB, 2, DataStorage::chBlue},    {DataStorage::csRGB, 3, DataStorage::chNone},
                 {DataStorage::csCMYK, 3, DataStorage::chBlack},  {DataStorage::csLab, 1, DataStorage::chA},
                 {DataStorage::csLab, -1, DataStorage::chAlpha}, {DataStorage::csCMYK, -2, DataStorage::chMask},
                 {DataStorage::csRGB, -3, DataStorage::chNone},   {DataStorage::csNone, 0, DataStorage::chNone}};
    for (const auto& c : cases) {
        psd.colorSpace = c.cs;
        EXPECT_EQ(c.channel, psd.GetChannelId(c.id)) << int(c.cs) << " " << c.id;
    }
}

TEST(PsdRecords, LayerGroupIdsOneForEachWholeWordOfTheStatedSize)
{
    const struct {
        QByteArray payload;
        std::vector<unsigned short> ids;
    } cases[] = {
        {QByteArray::fromHex("00010002"), {1, 2}},
        // An odd size: its pad byte (here 0x07 in place of the usual 0) makes
        // no further id.
        {QByteArray::fromHex("0001000203"), {1, 2}},
        {QByteArray::fromHex("05"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload.toHex().toStdString());
        QByteArray block = resource(1026, c.payload);
        if (c.payload.size() & 1)
            block[block.size() - 1] = '\x07';
        QByteArray bytes = section(block);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PsdFileStruct psd(&buffer, 1);
        ASSERT_TRUE(psd.ReadImageResources(0, PContainerNode()));
        EXPECT_EQ(c.ids, psd.layerGroupIds);
    }
}

TEST(PsdRecords, StructureWithoutADeviceIsRefused)
{
    try {
        PsdFileStruct psd(nullptr, 1);
        FAIL() << "no error";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(QStringLiteral("Can not create PsdFileStruct!"), e.message());
    }
}

// The layer mask flags byte of Adobe's layout: bit 0 is "position relative
// to layer", so a clear bit 0 links the mask to its layer whatever bit 1
// (mask disabled) says.
TEST(PsdRecords, MaskIsLinkedExactlyWhenFlagsBitZeroIsClear)
{
    for (const int flags : {0, 1, 2, 3}) {
        SCOPED_TRACE(flags);
        RecordBytes r;
        r.channels.push_back({-2, rawChannel("\x42")});
        Writer m;
        m.u32(0).u32(0).u32(0).u32(0).u8(0).u8(std::uint8_t(flags));
        r.mask = m.data;
        bool complete = false;
        const auto records = readRecords(layeredFile({r}, 1), &complete);
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(flags, records[0].maskFlags);
        EXPECT_EQ((flags & 1) == 0, (records[0].state & lsMaskLinked) != 0);
    }
}

// The record's blocks end at the first without a signature. Zero bytes to
// the record's end are padding and say nothing; other bytes there are
// blocks left unread, said, as psd-tools warns of them ("Invalid
// signature"). The blocks before the stop are read, the ones after it not.
TEST(PsdRecords, ABlockWithoutItsSignatureIsSaidAndZeroPaddingIsNot)
{
    Writer luni, iOpa;
    luni.u32(2).u16('B').u16('g');
    iOpa.u8(100).u8(0).u8(0).u8(0);
    const QByteArray named = block("luni", luni.data);
    const QByteArray opaque = block("iOpa", iOpa.data);
    QByteArray flipped = opaque;
    flipped[3] = 'N'; // "8BIN"
    struct Case {
        const char* name;
        QByteArray blocks;
        bool said;
        bool theirs; // psd-tools warns: of any signature, zeros too
        unsigned fillOpacity;
    } const cases[] = {
        {"blocks only", named + opaque, false, false, 100},
        {"zero padding of 12 bytes after them", named + opaque + QByteArray(12, '\0'), false, true, 100},
        {"zero padding of 40 bytes", named + opaque + QByteArray(40, '\0'), false, true, 100},
        {"a block whose signature lost a letter", named + flipped, true, true, 255},
        {"the same block after zero padding", named + QByteArray(4, '\0') + opaque, true, true, 255},
        {"a signature of zeros with a key and length after it", named + QByteArray(4, '\0') + opaque.mid(4), true,
         true, 255},
        {"one byte other than zero at the record's end", named + QByteArray(11, '\0') + QByteArray(1, '\1'), true,
         true, 255},
        // Tails too short for a block's head: psd-tools reads a signature
        // from 8 bytes on and says nothing of fewer.
        {"11 bytes of zeros", named + opaque + QByteArray(11, '\0'), false, true, 100},
        {"8 bytes other than zero", named + opaque + QByteArray(8, '\7'), true, true, 100},
        {"7 bytes of zeros", named + opaque + QByteArray(7, '\0'), false, false, 100},
        {"one byte other than zero", named + opaque + QByteArray(1, '\1'), true, false, 100},
    };
    const bool tools = psdToolsPresent(nullptr);
    EXPECT_TRUE(tools) << "python3-psd-tools is missing (scripts/install-deps.sh installs it)";
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Case& c : cases) {
        RecordBytes r;
        r.blocks = c.blocks;
        QByteArray bytes = layeredFile({r}, 1);
        const RecordsRead psd = readRecordsSaying(bytes);
        ASSERT_TRUE(psd.complete) << c.name;
        ASSERT_EQ(1u, psd.layers.size()) << c.name;
        EXPECT_EQ(QStringLiteral("Bg"), psd.layers[0].name) << c.name;
        EXPECT_EQ(c.fillOpacity, unsigned(psd.layers[0].fillOpacity)) << c.name;
        const QString words = psd.warnings.join(QLatin1Char('|'));
        EXPECT_EQ(c.said, words.contains(QLatin1String("without a signature"))) << c.name << ": " << words.toStdString();
        if (c.said) {
            EXPECT_EQ(1, psd.warnings.size()) << c.name << ": " << words.toStdString();
        }

        if (!tools)
            continue;
        const QString path = writtenFile(*dir, QStringLiteral("blocks.psd"), bytes);
        const QByteArray theirs =
            runTool(QString::fromLatin1(kPythonInterop),
                    {QStringLiteral("-c"),
                     QStringLiteral("import logging, sys\n"
                                    "logging.basicConfig(stream=sys.stdout, level=logging.WARNING, format='%(message)s')\n"
                                    "from psd_tools.psd import PSD\n"
                                    "with open(sys.argv[1], 'rb') as f: PSD.read(f)\n"),
                     path});
        EXPECT_EQ(c.theirs, theirs.contains("Invalid signature")) << c.name << ": psd-tools: " << theirs.toStdString();
    }
}

// A clipping byte other than 0 and 1 and a blend key the format does not
// define are read as before (taken as clipped, drawn as normal) and said,
// naming the layer; psd-tools refuses both. The keys the format defines are
// psd-tools' own list (its BlendMode), every one of them read without a
// word, and so are both clipping values it defines. ImageMagick's "mron"
// (its normal key, bytes the other way round) is drawn as normal, rightly,
// without a word; psd-tools refuses it.
TEST(PsdRecords, AClippingByteOrBlendKeyTheFormatLacksIsSaid)
{
    const bool tools = psdToolsPresent(nullptr);
    ASSERT_TRUE(tools) << "python3-psd-tools is missing (scripts/install-deps.sh installs it)";
    const auto keyNumber = [](const QByteArray& k) {
        return (std::uint32_t(std::uint8_t(k[0])) << 24) | (std::uint32_t(std::uint8_t(k[1])) << 16) |
               (std::uint32_t(std::uint8_t(k[2])) << 8) | std::uint8_t(k[3]);
    };
    const QByteArray theirKeys = runTool(QString::fromLatin1(kPythonInterop),
                                         {QStringLiteral("-c"),
                                          QStringLiteral("from psd_tools.constants import BlendMode\n"
                                                         "print(' '.join(m.value.hex() for m in BlendMode))\n")});
    struct ClipKeyRow {
        QByteArray key;
        unsigned clipping;
        bool said;
        bool theirsRefused;
    };
    std::vector<ClipKeyRow> rows;
    for (const QByteArray& hex : theirKeys.trimmed().split(' ')) {
        const QByteArray key = QByteArray::fromHex(hex);
        ASSERT_EQ(4, key.size()) << hex.constData();
        rows.push_back({key, 0, false, false});
        EXPECT_TRUE(PsdFileStruct::BlendModeKnown(keyNumber(key))) << key.constData();
    }
    ASSERT_GE(rows.size(), 28u);
    // Keys one letter off a defined one, a zero key, and the clipping byte
    // at its last defined value, below and above it.
    for (const char* key : {"norn", "Norm", "xxxx", "mul\0", "lum!"})
        rows.push_back({QByteArray(key, 4), 0, true, true});
    rows.push_back({QByteArray(4, '\0'), 0, true, true});
    rows.push_back({"ffid", 0, true, true}); // reversed, of a mode other than normal
    rows.push_back({"mron", 0, false, true});
    rows.push_back({"norm", 1, false, false});
    rows.push_back({"norm", 2, true, true});
    rows.push_back({"norm", 255, true, true});
    rows.push_back({"lbrn", 2, true, true}); // a known key not drawn: only the clipping is said

    std::unique_ptr<QTemporaryDir> dir(workDir());
    QStringList paths;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ClipKeyRow& row = rows[i];
        const std::string what = row.key.toHex().toStdString() + " clipping " + std::to_string(row.clipping);
        RecordBytes r;
        r.key = row.key.constData();
        r.clipping = row.clipping;
        QByteArray bytes = layeredFile({r}, 1);
        const RecordsRead psd = readRecordsSaying(bytes);
        ASSERT_TRUE(psd.complete) << what;
        ASSERT_EQ(1u, psd.layers.size()) << what;
        // Read as before: the byte kept, an unknown key drawn as normal.
        EXPECT_EQ(row.clipping, unsigned(psd.layers[0].clipping)) << what;
        const std::uint32_t key = keyNumber(row.key);
        const bool known = PsdFileStruct::BlendModeKnown(key);
        if (!known) {
            EXPECT_EQ(LayerCombiner::Normal, psd.layers[0].blendMode) << what;
        }
        const QString words = psd.warnings.join(QLatin1Char('|'));
        EXPECT_EQ(row.said, !psd.warnings.isEmpty()) << what << ": " << words.toStdString();
        EXPECT_EQ(row.clipping > 1, words.contains(QStringLiteral("clipping byte is %1,").arg(row.clipping)))
            << what << ": " << words.toStdString();
        EXPECT_EQ(!known && row.key != "mron", words.contains(QLatin1String("blend mode key")))
            << what << ": " << words.toStdString();
        if (row.said) {
            EXPECT_TRUE(words.startsWith(QLatin1String("Layer \"Layer\": "))) << what << ": " << words.toStdString();
        }

        const QString path = writtenFile(*dir, QStringLiteral("record%1.psd").arg(i), bytes);
        paths << path;
    }
    // psd-tools' reading, as a column: refused exactly where ours speaks.
    const QByteArray theirs =
        runTool(QString::fromLatin1(kPythonInterop),
                QStringList{QStringLiteral("-c"),
                            QStringLiteral("import sys\n"
                                           "from psd_tools import PSDImage\n"
                                           "for p in sys.argv[1:]:\n"
                                           "    try:\n"
                                           "        PSDImage.open(p); print('read')\n"
                                           "    except Exception:\n"
                                           "        print('refused')\n")} +
                    paths);
    const QList<QByteArray> verdicts = theirs.trimmed().split('\n');
    ASSERT_EQ(int(rows.size()), verdicts.size()) << theirs.toStdString();
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].theirsRefused ? QByteArray("refused") : QByteArray("read"), verdicts[int(i)].trimmed())
            << rows[i].key.toHex().toStdString() << " clipping " << rows[i].clipping;
}

// A record holding a layer's transparency and none of its colours (a
// colour channel's ID made the transparency's) is said, as one holding some
// colours without the others is; psd-tools refuses such a layer ("Channels
// mismatch"). Records of every colour, a background, a mask alone and a
// group's records, which carry no pixels, read without a word.
TEST(PsdRecords, ATransparencyWithoutColoursIsSaid)
{
    const auto rawRows = [](const char* rows) {
        Writer w;
        w.u16(0).bytes(QByteArray(rows, 1));
        return w.data;
    };
    const auto sectionBlock = [](unsigned type) {
        Writer w;
        w.u32(type);
        return block("lsct", w.data);
    };
    const QByteArray a = rawRows("\x80"), r = rawRows("\x01"), g = rawRows("\x02"), b = rawRows("\x03");
    struct ColourlessRow {
        const char* name;
        std::vector<ChannelBytes> channels;
        QByteArray blocks;
        bool said;
        bool theirsRefused;
    } const rows[] = {
        {"every colour and the transparency", {{-1, a}, {0, r}, {1, g}, {2, b}}, QByteArray(), false, false},
        {"the colours alone (a background)", {{0, r}, {1, g}, {2, b}}, QByteArray(), false, false},
        {"the transparency alone", {{-1, a}}, QByteArray(), true, true},
        {"the transparency twice", {{-1, a}, {-1, a}}, QByteArray(), true, true},
        {"the transparency and a mask", {{-1, a}, {-2, r}}, QByteArray(), true, true},
        // An adjustment's record may hold its mask alone: read as one, in
        // silence; psd-tools draws it as a pixel layer and refuses it.
        {"a mask alone", {{-2, r}}, QByteArray(), false, true},
        {"one colour of three", {{-1, a}, {0, r}}, QByteArray(), true, true},
        {"two colours of three", {{-1, a}, {0, r}, {1, g}}, QByteArray(), true, true},
        // A group is drawn from its layers, its records' channels are no
        // picture of it: read in silence. (psd-tools refuses the group put
        // together here whatever its records' channels, so its column is
        // not read for these rows.)
        {"a folder's record with the transparency alone", {{-1, a}}, sectionBlock(1), false, false},
        {"a divider's record with the transparency alone", {{-1, a}}, sectionBlock(3), false, false},
    };
    ASSERT_TRUE(psdToolsPresent(nullptr)) << "python3-psd-tools is missing (scripts/install-deps.sh installs it)";
    std::unique_ptr<QTemporaryDir> dir(workDir());
    QStringList paths;
    for (const ColourlessRow& row : rows) {
        RecordBytes rec;
        rec.channels = row.channels;
        rec.blocks = row.blocks;
        std::vector<RecordBytes> records = {rec};
        int count = 1;
        if (row.blocks.size() > 0) {
            // A whole group around a layer of every colour (bottom-most
            // record first: the divider, the layer, the folder).
            RecordBytes other, child;
            other.channels = {};
            other.bottom = other.right = rec.bottom = rec.right = 0; // group records cover nothing
            other.blocks = sectionBlock(row.blocks == sectionBlock(1) ? 3 : 1);
            records = row.blocks == sectionBlock(1) ? std::vector<RecordBytes>{other, child, rec}
                                                    : std::vector<RecordBytes>{rec, child, other};
            count = 3;
        }
        QByteArray bytes = layeredFile(records, count);
        const RecordsRead psd = readRecordsSaying(bytes);
        EXPECT_EQ(!row.said, psd.complete) << row.name;
        EXPECT_EQ(std::size_t(count), psd.layers.size()) << row.name;
        const QString words = psd.warnings.join(QLatin1Char('|'));
        EXPECT_EQ(row.said, words.contains(QLatin1String("a damaged channel was left out"))) << row.name << ": "
                                                                                            << words.toStdString();
        const QString path = writtenFile(*dir, QStringLiteral("colourless%1.psd").arg(paths.size()), bytes);
        paths << path;
    }
    // psd-tools draws every layer: refused exactly where ours speaks.
    const QByteArray theirs = runTool(QString::fromLatin1(kPythonInterop),
                                      QStringList{QStringLiteral("-c"),
                                                  QStringLiteral("import sys\n"
                                                                 "from psd_tools import PSDImage\n"
                                                                 "for p in sys.argv[1:]:\n"
                                                                 "    try:\n"
                                                                 "        psd = PSDImage.open(p)\n"
                                                                 "        for layer in psd.descendants(): layer.topil()\n"
                                                                 "        print('read')\n"
                                                                 "    except Exception as e:\n"
                                                                 "        print('refused', type(e).__name__, e)\n")} +
                                          paths);
    const QList<QByteArray> verdicts = theirs.trimmed().split('\n');
    ASSERT_EQ(int(std::size(rows)), verdicts.size()) << theirs.toStdString();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        if (rows[i].blocks.isEmpty()) {
            EXPECT_EQ(rows[i].theirsRefused ? QByteArray("refused") : QByteArray("read"),
                      verdicts[int(i)].trimmed().split(' ').value(0))
                << rows[i].name << ": " << verdicts[int(i)].toStdString();
        }
    }
}

// Blending ranges come in 8-byte pairs. A length that is no multiple of 8
// is read as before (below 8 bytes skipped whole; else the composite pair,
// the rest skipped) and said, naming the layer and the bytes left unread.
// psd-tools refuses a length of 1 to 7 (no composite pair) and reads the
// pairs that fit in a longer one, the rest ignored in silence. The lengths
// writers make (0, 8 and up by 8) say nothing. Each bound: 0, 8, 16 and 40,
// with one byte below and above.
TEST(PsdRecords, BlendingRangesOfNoWholePairsAreSaid)
{
    const unsigned lengths[] = {0, 1, 4, 7, 8, 9, 15, 16, 17, 39, 40, 41, 44, 48, 56};
    ASSERT_TRUE(psdToolsPresent(nullptr)) << "python3-psd-tools is missing (scripts/install-deps.sh installs it)";
    std::unique_ptr<QTemporaryDir> dir(workDir());
    QStringList paths;
    for (unsigned length : lengths) {
        RecordBytes r;
        // The composite pair 1-8, every channel pair 9s.
        r.ranges = QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8).left(int(length));
        if (length > 8)
            r.ranges += QByteArray(int(length - 8), '\x09');
        QByteArray bytes = layeredFile({r}, 1);
        const RecordsRead psd = readRecordsSaying(bytes);
        ASSERT_TRUE(psd.complete) << length;
        ASSERT_EQ(1u, psd.layers.size()) << length;
        const PSDLayerStruct& l = psd.layers[0];
        EXPECT_EQ(QStringLiteral("Layer"), l.name) << length;
        const bool composite = length >= 8;
        EXPECT_EQ(composite ? 1u : 0u, unsigned(l.compositeRanges.source[0])) << length;
        EXPECT_EQ(composite ? 8u : 255u, unsigned(l.compositeRanges.destination[3])) << length;
        const bool pairs = length >= 16 && length % 8 == 0;
        ASSERT_FALSE(l.channelRanges.empty());
        EXPECT_EQ(pairs, !l.channelRanges[0].isDefault()) << length;
        const bool said = length % 8 != 0;
        const QString words = psd.warnings.join(QLatin1Char('|'));
        EXPECT_EQ(said, !psd.warnings.isEmpty()) << length << ": " << words.toStdString();
        if (said) {
            EXPECT_EQ(QStringLiteral("Layer \"Layer\": its blending ranges take %1 bytes, no whole number of ranges: "
                                     "%2 bytes of them were left unread.")
                          .arg(length)
                          .arg(length < 8 ? length : length - 8),
                      words);
        }
        const QString path = writtenFile(*dir, QStringLiteral("ranges%1.psd").arg(length), bytes);
        paths << path;
    }
    const QByteArray theirs = runTool(QString::fromLatin1(kPythonInterop),
                                      QStringList{QStringLiteral("-c"),
                                                  QStringLiteral("import sys\n"
                                                                 "from psd_tools import PSDImage\n"
                                                                 "for p in sys.argv[1:]:\n"
                                                                 "    try:\n"
                                                                 "        PSDImage.open(p); print('read')\n"
                                                                 "    except Exception:\n"
                                                                 "        print('refused')\n")} +
                                          paths);
    const QList<QByteArray> verdicts = theirs.trimmed().split('\n');
    ASSERT_EQ(int(std::size(lengths)), verdicts.size()) << theirs.toStdString();
    for (std::size_t i = 0; i < std::size(lengths); ++i)
        EXPECT_EQ(lengths[i] > 0 && lengths[i] < 8 ? QByteArray("refused") : QByteArray("read"),
                  verdicts[int(i)].trimmed())
            << lengths[i];
}
