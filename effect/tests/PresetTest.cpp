#include "effect/BasePreset.h"
#include "effect/FourCC.h"
#include "effect/XPresetReader.h"
#include "effect/XPresetWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QSet>
#include <QXmlStreamReader>

#include "effect/OilstrOption.h"

using namespace Nuvel::Effect;

namespace {

unsigned long const kORg = fourCC("kORg");
unsigned long const kFap = fourCC("kFap");

bool readXml(QByteArray const& xml, QList<BasePreset>& list, QString* error = nullptr)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    XPresetReader reader;
    bool const ok = reader.readFile(&buffer, list);
    if (error)
        *error = reader.errorString();
    return ok;
}

QByteArray writeXml(QList<BasePreset> const& list)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XPresetWriter writer;
    EXPECT_TRUE(writer.writeFile(&buffer, list, 0));
    return buffer.data();
}

QByteArray wrap(QByteArray const& body)
{
    return "<?xml version=\"1.0\"?><preset_list version=\"1.0\" useStyle=\"Corvanta\">" + body +
           "</preset_list>";
}

} // namespace

TEST(BasePreset, TextFormMatchesTheDocumentedExample)
{
    BasePreset p(QStringLiteral("My strokes"), 7);
    p.set(kORg, 4);
    p.set(kFap, true);
    QString text;
    p.saveTo(text);
    EXPECT_EQ(text, QStringLiteral("name{=}My strokes{;}version{=}1.1{;}1800360551{=}4{;}1799774576{=}1"));

    BasePreset q(0);
    ASSERT_TRUE(q.loadFrom(text));
    EXPECT_EQ(q.name(), QStringLiteral("My strokes"));
    EXPECT_EQ(q.get(kORg, 3), 4);
    EXPECT_TRUE(q.get(kFap, false));
    ASSERT_EQ(q.values().size(), 2);
    EXPECT_EQ(q.values()[0].code, kORg);
}

TEST(BasePreset, TypedAccess)
{
    BasePreset p(1);
    EXPECT_EQ(p.name(), QStringLiteral("Default"));
    EXPECT_EQ(p.version(), QStringLiteral("1.1"));
    EXPECT_EQ(p.get(kORg, 3), 3);
    p.set(kORg, QStringLiteral("x"));
    EXPECT_EQ(p.get(kORg, 3), 0);
    p.set(kFap, QStringLiteral("yes"));
    EXPECT_FALSE(p.get(kFap, true));
    p.set(kFap, 1u);
    EXPECT_EQ(p.get(kFap, 0u), 1u);
    EXPECT_EQ(p.get(fourCC("kSTB"), "none"), QStringLiteral("none"));

    // set changes only the first of two entries with one code.
    p.append(kORg, QStringLiteral("9"));
    p.set(kORg, 5);
    EXPECT_EQ(p.values()[0].value, QStringLiteral("5"));
    EXPECT_EQ(p.values().back().value, QStringLiteral("9"));
    EXPECT_EQ(p.get(kORg, 0), 5);
}

TEST(BasePreset, SaveAlwaysWritesTheCurrentVersion)
{
    BasePreset p(0);
    ASSERT_TRUE(p.loadFrom(QStringLiteral("name=Old;version=1.0;1800360551=5")));
    EXPECT_EQ(p.name(), QStringLiteral("Old"));
    EXPECT_EQ(p.version(), QStringLiteral("1.0"));
    EXPECT_EQ(p.get(kORg, QString()), QStringLiteral("5"));
    QString text;
    p.saveTo(text);
    BasePreset q(0);
    ASSERT_TRUE(q.loadFrom(text));
    EXPECT_EQ(q.version(), QStringLiteral("1.1"));
    EXPECT_EQ(q.get(kORg, 0), 5);
}

TEST(BasePreset, MalformedTextsFailAndKeepThePreset)
{
    char const* const bad[] = {
        "", "name{=}Only", "title{=}A{;}version{=}1.1", "name{=}A{;}revision{=}1.1",
        "name{=}A{=}B{;}version{=}1.1", "name{;}version{=}1.1",
    };
    for (char const* text : bad) {
        BasePreset p(QStringLiteral("Keep"), 0);
        p.set(kORg, 7);
        EXPECT_FALSE(p.loadFrom(QString::fromUtf8(text))) << text;
        EXPECT_EQ(p.name(), QStringLiteral("Keep")) << text;
        EXPECT_EQ(p.get(kORg, 0), 7) << text;
    }
    // A malformed item after good ones: false, the good ones stay.
    BasePreset p(0);
    EXPECT_FALSE(p.loadFrom(QStringLiteral("name{=}A{;}version{=}1.1{;}1800360551{=}4{;}5{=}6{=}7{;}9{=}9")));
    EXPECT_EQ(p.name(), QStringLiteral("A"));
    EXPECT_EQ(p.values().size(), 1);
    // An empty key reads as code 0.
    BasePreset e(0);
    ASSERT_TRUE(e.loadFrom(QStringLiteral("name{=}A{;}version{=}1.1{;}{=}v")));
    EXPECT_EQ(e.get(0ul, QString()), QStringLiteral("v"));
}

// Names and values may hold the separators and the older form's marker.
TEST(BasePreset, SeparatorsInsideTextsRoundTrip)
{
    QString const texts[] = {
        QStringLiteral("a{;}b"), QStringLiteral("x{=}y"), QStringLiteral("n;version=1.0;m"),
        QStringLiteral("{+}{:}{{}}"), QStringLiteral(";;=;"), QStringLiteral("C:\\dir\\f.jpg"),
    };
    for (QString const& t : texts) {
        BasePreset p(t, 0);
        p.set(fourCC("kSTB"), t);
        p.set(kORg, 2);
        QString text;
        p.saveTo(text);
        BasePreset q(0);
        ASSERT_TRUE(q.loadFrom(text)) << text.toStdString();
        EXPECT_EQ(q.name(), t);
        EXPECT_EQ(q.get(fourCC("kSTB"), QString()), t);
        EXPECT_EQ(q.get(kORg, 0), 2);
    }
}

TEST(PresetFile, WriteAndReadBack)
{
    BasePreset a(QStringLiteral("Tom & Jerry <1>"), 5);
    a.set(kORg, 4);
    a.set(fourCC("kVSh"), 10);
    a.set(fourCC("kVDd"), 7);
    a.set(kFap, true);
    a.set(fourCC("kFzp"), false);
    a.set(fourCC("kFfn"), QStringLiteral("3-Surface/001.jpg"));
    a.set(fourCC("kSap"), true);
    a.set(fourCC("kSTB"), QStringLiteral("Signed \"me\""));
    a.set(fourCC("kSUl"), true);      // no table row: never written
    a.set(fourCC("kORl"), 3);         // unknown code
    BasePreset b(QStringLiteral("Second"), 9);
    b.set(fourCC("kVDa"), 5);         // no kVSh: no varying set
    b.set(fourCC("kFfn"), QStringLiteral("x")); // no kFap: no surface set

    QByteArray const xml = writeXml({a, b});
    EXPECT_TRUE(xml.contains("<!DOCTYPE preset_list>"));
    EXPECT_TRUE(xml.contains("Tom &amp; Jerry &lt;1&gt;"));
    EXPECT_TRUE(xml.contains("<option id=\"kFap\" value=\"yes\"/>"));
    EXPECT_TRUE(xml.contains("<option id=\"kFzp\" value=\"no\"/>"));
    EXPECT_FALSE(xml.contains("kSUl"));
    EXPECT_FALSE(xml.contains("kORl"));

    QList<BasePreset> list;
    ASSERT_TRUE(readXml(xml, list));
    ASSERT_EQ(list.size(), 2);
    BasePreset const& r = list[0];
    EXPECT_EQ(r.name(), a.name());
    EXPECT_EQ(r.id(), 0);
    EXPECT_EQ(r.version(), QStringLiteral("1.1"));
    for (auto code : {kORg, fourCC("kVSh"), fourCC("kVDd"), kFap, fourCC("kFzp"), fourCC("kFfn"),
                      fourCC("kSap"), fourCC("kSTB")})
        EXPECT_EQ(r.get(code, QStringLiteral("?")), a.get(code, QStringLiteral("!")))
            << fourCCText(code).toStdString();
    EXPECT_FALSE(r.contains(fourCC("kSUl")));
    EXPECT_FALSE(list[1].contains(fourCC("kVDa")));
    EXPECT_FALSE(list[1].contains(fourCC("kFfn")));
}

// Every option of the table through the preset file: written in its set's
// element, a yes/no option as "yes" or "no", any other as its text, and
// read back as it was set; in table order within each set.
TEST(PresetFile, EveryOptionIsWrittenInItsSetAndTypeAndReadBack)
{
    struct Row {
        char const code[5];
        char type; // i number, b yes/no, t text
        char const* set;
    } const rows[] = {
        {"kORg", 'i', "oilstr_option"},
        {"kOSa", 'i', "oilstr_option"},
        {"kOLn", 'i', "oilstr_option"},
        {"kOTh", 'i', "oilstr_option"},
        {"kOIn", 'i', "oilstr_option"},
        {"kOCr", 'i', "oilstr_option"},
        {"kORm", 'i', "oilstr_option"},
        {"kOSc", 'i', "oilstr_option"},
        {"kVSh", 'i', "varying_option"},
        {"kVSs", 'i', "varying_option"},
        {"kVSl", 'i', "varying_option"},
        {"kVIh", 'i', "varying_option"},
        {"kVIs", 'i', "varying_option"},
        {"kVIl", 'i', "varying_option"},
        {"kVDa", 'i', "varying_option"},
        {"kVDd", 'i', "varying_option"},
        {"kVDr", 'i', "varying_option"},
        {"kFap", 'b', "surface_option"},
        {"kFzp", 'b', "surface_option"},
        {"kFfn", 't', "surface_option"},
        {"kFsc", 'i', "surface_option"},
        {"kFgn", 'i', "surface_option"},
        {"kFpx", 'i', "surface_option"},
        {"kFpy", 'i', "surface_option"},
        {"kFba", 'i', "surface_option"},
        {"kFdf", 'i', "surface_option"},
        {"kFds", 'i', "surface_option"},
        {"kSap", 'b', "artsign_option"},
        {"kSOp", 'i', "artsign_option"},
        {"kSTB", 't', "artsign_option"},
        {"kSFa", 't', "artsign_option"},
        {"kSBo", 'b', "artsign_option"},
        {"kSIt", 'b', "artsign_option"},
        {"kSpS", 'i', "artsign_option"},
        {"kSSr", 't', "artsign_option"},
        {"kSAS", 't', "artsign_option"},
        {"kSAT", 't', "artsign_option"},
        {"kSTC", 't', "artsign_option"},
        {"kSGC", 't', "artsign_option"},
        {"kSiG", 'b', "artsign_option"},
        {"kSGS", 'i', "artsign_option"},
        {"kSUI", 'b', "artsign_option"},
        {"kSIs", 'i', "artsign_option"},
        {"kSIg", 'b', "artsign_option"},
        {"kSIF", 't', "artsign_option"},
    };
    ASSERT_EQ(std::size(rows), 45u);
    for (bool flag : {true, false}) {
        BasePreset preset(QStringLiteral("All"), 1);
        for (Row const& row : rows) {
            if (row.type == 'b')
                preset.set(fourCC(row.code), flag);
            else if (row.type == 'i')
                preset.set(fourCC(row.code), 7);
            else
                preset.set(fourCC(row.code), QStringLiteral("words %1").arg(QLatin1String(row.code)));
        }
        // Each set is written only when its first option is on.
        preset.set(fourCC("kFap"), true);
        preset.set(fourCC("kSap"), true);
        QByteArray const xml = writeXml({preset});
        QXmlStreamReader reader(xml);
        QString set;
        QStringList written;
        QHash<QString, QString> values, sets;
        while (!reader.atEnd()) {
            reader.readNext();
            if (!reader.isStartElement())
                continue;
            if (reader.name().endsWith(QLatin1String("_option")))
                set = reader.name().toString();
            else if (reader.name() == QLatin1String("option")) {
                QString const id = reader.attributes().value(QLatin1String("id")).toString();
                written << id;
                values[id] = reader.attributes().value(QLatin1String("value")).toString();
                sets[id] = set;
            }
        }
        ASSERT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
        QStringList order;
        for (Row const& row : rows)
            order << QLatin1String(row.code);
        EXPECT_EQ(written, order);
        QList<BasePreset> list;
        ASSERT_TRUE(readXml(xml, list));
        ASSERT_EQ(list.size(), 1);
        for (Row const& row : rows) {
            QString const id = QLatin1String(row.code);
            bool const on = flag || id == QLatin1String("kFap") || id == QLatin1String("kSap");
            QString const want = row.type == 'b'   ? QLatin1String(on ? "yes" : "no")
                                 : row.type == 'i' ? QStringLiteral("7")
                                                   : QStringLiteral("words ") + id;
            EXPECT_EQ(values.value(id), want) << row.code;
            EXPECT_EQ(sets.value(id), QLatin1String(row.set)) << row.code;
            EXPECT_EQ(list[0].get(fourCC(row.code), QStringLiteral("?")), preset.get(fourCC(row.code), QStringLiteral("!")))
                << row.code;
        }
    }
}

TEST(PresetFile, ReaderSkipsWhatItDoesNotKnow)
{
    QByteArray const body =
        "<junk><preset name=\"hidden\"/></junk>"
        "<preset>"
        "<surface_option id=\"3\"><option id=\"kORg\" value=\"4\"/>"
        "<option id=\"kFapX\" value=\"yes\"/><option id=\"kFap\" value=\"Yes\"/></surface_option>"
        "<oilstr_option><option id=\"kOLn\" value=\"notanumber\"/><foo><bar/></foo></oilstr_option>"
        "<other/>"
        "</preset>";
    QList<BasePreset> list;
    ASSERT_TRUE(readXml(wrap(body), list));
    ASSERT_EQ(list.size(), 1);
    BasePreset const& p = list[0];
    EXPECT_TRUE(p.name().isEmpty());
    EXPECT_FALSE(p.contains(kORg)); // filed under the wrong set
    EXPECT_EQ(p.get(kFap, QString()), QStringLiteral("0")); // "Yes" is not "yes"
    EXPECT_EQ(p.get(fourCC("kOLn"), QString()), QStringLiteral("notanumber"));
    EXPECT_EQ(p.values().size(), 2);
}

TEST(PresetFile, BadFilesGiveTheirErrors)
{
    struct Case { QByteArray xml; QString error; };
    Case const cases[] = {
        {"<?xml version=\"1.0\"?><!DOCTYPE preset><preset_list version=\"1.0\" useStyle=\"Corvanta\"/>",
         "The file is not a 'preset_list' file."},
        {"<preset_list version=\"1.1\" useStyle=\"Corvanta\"/>",
         "The file is not a 'preset_list' version 1.0 file."},
        {"<presets version=\"1.0\" useStyle=\"Corvanta\"/>",
         "The file is not a 'preset_list' version 1.0 file."},
        {"<preset_list version=\"1.0\" useStyle=\"corvanta\"/>", "Unsupported mode 'corvanta'."},
        {"<preset_list version=\"1.0\"/>", "Unsupported mode ''."},
    };
    for (Case const& c : cases) {
        QList<BasePreset> list;
        list.append(BasePreset(QStringLiteral("untouched"), 1));
        QString error;
        EXPECT_FALSE(readXml(c.xml, list, &error)) << c.xml.constData();
        EXPECT_EQ(error, c.error) << c.xml.constData();
        EXPECT_EQ(list.size(), 1);
    }
    // XML errors: an option with children, a truncated file, garbage.
    QByteArray const broken[] = {
        wrap("<preset name=\"a\"><oilstr_option><option id=\"kORg\" value=\"1\"><x/></option></oilstr_option></preset>"),
        wrap("<preset name=\"a\"><oilstr_option>").left(90),
        QByteArray("\x00\x01\x02garbage", 10),
        QByteArray(),
        wrap("<preset name=\"&undefined;\"/>"),
    };
    for (QByteArray const& xml : broken) {
        QList<BasePreset> list;
        EXPECT_FALSE(readXml(xml, list)) << xml.constData();
    }
}

TEST(PresetFile, EntityBombsAreRefused)
{
    QByteArray xml = "<?xml version=\"1.0\"?><!DOCTYPE preset_list [<!ENTITY a0 \"xxxxxxxxxxxxxxxx\">";
    for (int i = 1; i < 12; ++i)
        xml += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">").arg(i).arg(i - 1).toUtf8();
    xml += "]><preset_list version=\"1.0\" useStyle=\"Corvanta\"><preset name=\"&a11;\"/></preset_list>";
    QList<BasePreset> list;
    QString error;
    EXPECT_FALSE(readXml(xml, list, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PresetFile, DeepNestingIsSkippedWithoutRecursion)
{
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    QList<BasePreset> list;
    EXPECT_TRUE(readXml(wrap(deep + "<preset name=\"after\"/>"), list));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].name(), QStringLiteral("after"));
}

TEST(PresetFile, SinglePresetForm)
{
    BasePreset p(QStringLiteral("One"), 1);
    p.set(fourCC("kOSa"), 20);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XPresetWriter writer;
    EXPECT_TRUE(writer.writeFile(&buffer, p));
    EXPECT_TRUE(buffer.data().contains("<!DOCTYPE preset>"));
    EXPECT_TRUE(buffer.data().contains("<preset version=\"1.0\">"));
    EXPECT_TRUE(buffer.data().contains("<option id=\"kOSa\" value=\"20\"/>"));
}

TEST(PresetFile, ShippedPresetsLoadInFull)
{
    initEffectResources();
    QFile file(QStringLiteral(":/Resources/presets.corvanta"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    XPresetReader reader;
    QList<BasePreset> list;
    ASSERT_TRUE(reader.readFile(&file, list)) << reader.errorString().toStdString();
    ASSERT_EQ(list.size(), 46);
    EXPECT_EQ(list.front().name(), QStringLiteral("NUVEL Bold Strokes"));
    EXPECT_EQ(list[37].name(), QStringLiteral("NUVEL Straight & Twist"));
    EXPECT_EQ(list.back().name(), QStringLiteral("NUVEL Wild Strokes"));

    unsigned long const codes[8] = {fourCC("kORg"), fourCC("kOSa"), fourCC("kOLn"), fourCC("kOTh"),
                                    fourCC("kOIn"), fourCC("kOCr"), fourCC("kORm"), fourCC("kOSc")};
    struct Known { char const* name; int v[8]; };
    Known const known[] = {
        {"NUVEL Bold Strokes", {4, 16, 31, 11, 15, 40, 5, 33}},
        {"NUVEL Casual", {2, 11, 10, 5, 13, 8, 6, 15}},
        {"NUVEL Distinct", {3, 20, 100, 4, 39, 43, 1, 25}},
        {"NUVEL Dramatic Colors", {6, 70, 6, 16, 15, 1, 3, 30}},
        {"NUVEL Fresco", {5, 16, 4, 3, 15, 4, 3, 1}},
        {"NUVEL Smearing", {10, 13, 5, 15, 31, 24, 9, 18}},
        {"NUVEL Intense Oil+Canvas", {5, 51, 14, 9, 50, 0, 3, 10}},
        {"NUVEL Classic", {3, 6, 39, 7, 15, 18, -1, -1}},
    };
    QSet<QString> signatures;
    for (BasePreset const& p : list) {
        QString sig;
        for (unsigned long code : codes) {
            sig += QString::number(p.get(code, -1)) + ",";
            int const v = p.get(code, -1);
            int const idx = oilValueIndex(code);
            if (v != -1) {
                EXPECT_GE(v, s_oilValues[idx].minimum) << p.name().toStdString();
                EXPECT_LE(v, s_oilValues[idx].maximum) << p.name().toStdString();
            }
        }
        signatures.insert(sig);
        EXPECT_FALSE(p.contains(fourCC("kVSh")));
        EXPECT_FALSE(p.contains(fourCC("kSap")));
        EXPECT_EQ(p.contains(kFap), p.name() == QLatin1String("NUVEL Intense Oil+Canvas"));
    }
    for (Known const& k : known) {
        auto it = std::find_if(list.begin(), list.end(),
                               [&](BasePreset const& p) { return p.name() == QLatin1String(k.name); });
        ASSERT_NE(it, list.end()) << k.name;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(it->get(codes[i], -1), k.v[i]) << k.name << " " << i;
    }
    auto canvas = std::find_if(list.begin(), list.end(), [](BasePreset const& p) { return p.contains(kFap); });
    EXPECT_EQ(canvas->get(fourCC("kFfn"), QString()), QStringLiteral("3-Surface/001.jpg"));
    EXPECT_EQ(canvas->get(fourCC("kFpy"), 0), -59);
    // Every preset gives a distinct set of stroke values.
    EXPECT_EQ(signatures.size(), 46);
}
