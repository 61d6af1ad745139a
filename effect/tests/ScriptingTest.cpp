/*
 * Checks how OilstrPlugin reads and writes its settings as a property tree of "z" records, each
 * holding a code, a type and a value. Trees built by hand drive loadFrom with out-of-range,
 * foreign and unreadable records, while unloadTo supplies the trees for the round trips. The
 * indexed value(i) lets the tests walk the 17 settings in one fixed order.
 */
#include "effect/FourCC.h"
#include "effect/OilstrPlugin.h"

#include "params/ParamTree.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <boost/property_tree/ptree.hpp>

using namespace Nuvel::Effect;

using boost::property_tree::ptree;

namespace {

// The value is passed as text even though the type says "long", so a test can supply a number that
// does not parse.
void addRecord(ptree& tree, std::string const& n, std::string const& v)
{
    ptree z;
    z.put("v", v);
    z.put("n", n);
    z.put("t", "long");
    z.put("f", 0);
    tree.add_child("z", z);
}

// At namespace scope because Qt takes the handler as a plain function pointer, which cannot carry
// state; a test zeroes it before counting.
int criticals = 0;
void countCriticals(QtMsgType type, QMessageLogContext const&, QString const& text)
{
    if (type == QtCriticalMsg && text.startsWith(QStringLiteral("ptree_error caught, ")))
        ++criticals;
}

} // namespace

TEST(Scripting, ReadingClampsAndIgnoresOtherCodes)
{
    ptree tree;
    addRecord(tree, "kOLn", "250");
    addRecord(tree, "kVIh", "-3");
    addRecord(tree, "kORg", "0");
    addRecord(tree, "kFap", "1");          // another stage
    addRecord(tree, "0x6B4F5463", "7");    // kOTc: no row
    addRecord(tree, "0x6B4F5468", "9");    // kOTh in hexadecimal
    OilstrPlugin p;
    p.region = 99;
    p.loadFrom(tree);
    EXPECT_EQ(p.strokeLength, 100);
    EXPECT_EQ(p.varying.imageHue, -3);
    EXPECT_EQ(p.region, 1);
    EXPECT_EQ(p.thickness, 9);
    EXPECT_EQ(p.saturation, 15); // default

    OilstrPlugin empty;
    // Loading starts from the defaults instead of merging: with no records at all, this 5 must not
    // survive.
    empty.region = 5;
    empty.loadFrom(ptree());
    EXPECT_EQ(empty, OilstrPlugin());
    EXPECT_EQ(empty.varying.deformDetail, 12);
}

TEST(Scripting, UnreadableRecordsAreLoggedAndSkipped)
{
    criticals = 0;
    QtMessageHandler const old = qInstallMessageHandler(countCriticals);
    ptree tree;
    addRecord(tree, "kORg", "5");
    addRecord(tree, "kORg", "letters");  // keeps 5
    ptree noName;
    noName.put("v", "3");
    tree.add_child("z", noName);
    addRecord(tree, "kOSc", "20");
    OilstrPlugin p;
    p.loadFrom(tree);
    // The two criticals expected below are the value "letters" and the record without "n"; kOSc,
    // which comes after both, must still be read.
    qInstallMessageHandler(old);
    EXPECT_EQ(criticals, 2);
    EXPECT_EQ(p.region, 5);
    EXPECT_EQ(p.randomLimit, 20);
}

TEST(Scripting, WritingAndReadingBack)
{
    OilstrPlugin p;
    p.varying.deformDetail = 20; // alone it writes no variation records
    ptree tree;
    p.unloadTo(tree);
    EXPECT_EQ(tree.size(), 8u);
    EXPECT_EQ(tree.front().second.get<std::string>("n"), "kORg");
    OilstrPlugin back;
    back.loadFrom(tree);
    EXPECT_EQ(back.varying.deformDetail, 12);

    OilstrPlugin q;
    // Each value sits at one end of its range, so clamping on the way back must leave it
    // unchanged. The nonzero variation values bring the count from 8 records to 17.
    int const values[17] = {10, 0, 1, 20, 50, 0, 10, 50, 180, 100, 100, -180, -100, 100, 100, 25, 9999};
    for (int i = 0; i < 17; ++i)
        q.value(i) = values[i];
    ptree full;
    q.unloadTo(full);
    EXPECT_EQ(full.size(), 17u);
    OilstrPlugin r;
    r.loadFrom(Nuvel::parseParams(Nuvel::serializeParams(full)));
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(r.value(i), values[i]) << i;
}

// Every oil value of the records held to its range: one below, at and one
// above each end, each code on its own.
TEST(Scripting, EveryOilValueIsHeldAtBothEndsOfItsRange)
{
    // Row i must describe the setting behind value(i), since the loop below pairs them by index.
    struct Range {
        const char* code;
        int lo, hi;
    } const ranges[] = {
        {"kORg", 1, 10},    {"kOSa", 0, 100},   {"kOLn", 1, 100},   {"kOTh", 1, 20},    {"kOIn", 0, 50},
        {"kOCr", 0, 50},    {"kORm", 1, 10},    {"kOSc", 1, 50},    {"kVSh", 0, 180},   {"kVSs", 0, 100},
        {"kVSl", 0, 100},   {"kVIh", -180, 180}, {"kVIs", -100, 100}, {"kVIl", -100, 100}, {"kVDa", 0, 100},
        {"kVDd", 2, 25},    {"kVDr", 1, 9999},
    };
    for (int i = 0; i < 17; ++i) {
        const Range& r = ranges[i];
        struct Step {
            // For kVDd (2 to 25) the steps give 1, 2, 3, 24, 25, 26 and expect 2, 2, 3, 24, 25,
            // 25.
            int given, held;
        } const steps[] = {{r.lo - 1, r.lo}, {r.lo, r.lo}, {r.lo + 1, r.lo + 1},
                           {r.hi - 1, r.hi - 1}, {r.hi, r.hi}, {r.hi + 1, r.hi}};
        for (const Step& s : steps) {
            ptree tree;
            addRecord(tree, r.code, std::to_string(s.given));
            OilstrPlugin p;
            p.loadFrom(tree);
            EXPECT_EQ(p.value(i), s.held) << r.code << " " << s.given;
        }
    }
}
