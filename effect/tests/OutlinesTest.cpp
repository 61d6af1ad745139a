/*
 * Checks how outline lines are saved to and loaded from XML, both in memory through the writer and
 * reader and on disk through the save and load functions. The file holds coordinates as fractions
 * of the picture's width and height, so each call takes a size, and lines saved at one size come
 * back scaled at another. Many load tests start with a list that already holds a line, because a
 * failed load must leave the caller's list alone and a good one replaces it. The last two tests
 * redirect the data and settings folders to temporary ones before asking for the default folder.
 */
#include "effect/Outlines.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace Nuvel::Effect;

using Nuvel::Detail::SizeT;

namespace {

// Gives the XML for the lines as bytes, without touching the disk. The check is an EXPECT because
// gtest's ASSERT macros return without a value and so cannot be used in a function that returns
// one.
QByteArray written(SizeT<int> size, LineList const& lines)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    xmlOutlinesWriter writer;
    EXPECT_TRUE(writer.writeFile(&buffer, size, lines));
    return buffer.data();
}

// Parses XML held in memory and passes on the reader's verdict. When error is given it is filled
// after success as well as failure, so its text alone does not show that a read failed.
bool read(QByteArray const& xml, SizeT<int> size, LineList& lines, QString* error = nullptr)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    xmlOutlinesReader reader;
    bool const ok = reader.readFile(&buffer, size, lines);
    if (error)
        *error = reader.errorString();
    return ok;
}

} // namespace

TEST(Outlines, GroupsUseShortestDecimalForm)
{
    // x is divided by the width 2000 and y by the height 1000: 1000 / 2000 gives 0.5, 333.33 /
    // 1000 gives 0.333333 (six significant digits), and 0.02 / 2000 gives 1e-05, in exponent form.
    LineList const lines{{1000, 1000.0f / 3.0f, 0.02f, 0}};
    QByteArray const xml = written({2000, 1000}, lines);
    EXPECT_TRUE(xml.contains("<!DOCTYPE outlines>"));
    EXPECT_TRUE(xml.contains("values=\"(0.5;0.333333;1e-05;0)\"")) << xml.constData();
}

TEST(Outlines, PortionsOf101Then100)
{
    // The first portion takes up to 101 lines and later ones up to 100. A portion that fills
    // exactly is followed by another, even an empty one: 101 lines give 101 and 0, and 201 give
    // 101, 100 and 0. No lines at all still give one empty portion.
    struct Case { int lines; std::vector<int> portions; };
    Case const cases[] = {{0, {0}}, {1, {1}}, {101, {101, 0}}, {102, {101, 1}}, {250, {101, 100, 49}},
                          {201, {101, 100, 0}}};
    for (Case const& c : cases) {
        LineList lines;
        for (int i = 0; i < c.lines; ++i)
            lines.push_back(LineT<float>(float(i), 1, 2, 3));
        QByteArray const xml = written({100, 100}, lines);
        QXmlStreamReader r(xml);
        std::vector<int> portions;
        while (!r.atEnd()) {
            r.readNext();
            // Each line is written as one parenthesised group, so counting the opening parentheses
            // counts the lines in a portion.
            if (r.isStartElement() && r.name() == QLatin1String("portion"))
                portions.push_back(r.attributes().value(QLatin1String("values")).count(QLatin1Char('(')));
        }
        // The loop also ends when the XML is malformed, since atEnd() is true after an error; this
        // tells a complete parse from a broken one.
        EXPECT_FALSE(r.hasError());
        EXPECT_EQ(portions, c.portions) << c.lines;
        LineList back;
        ASSERT_TRUE(read(xml, {100, 100}, back));
        EXPECT_EQ(int(back.size()), c.lines);
    }
}

TEST(Outlines, FilesRoundTripAcrossSizes)
{
    QTemporaryDir dir;
    QString const path = dir.filePath(QStringLiteral("lines.direction"));
    LineList const lines{{100, 200, 300, 400}, {0, 0, 2000, 1000}, {1500.5f, 10, 20, 999}};
    ASSERT_TRUE(saveOutlinesToFile(path, {2000, 1000}, lines));
    // The line already in the list must be gone after the load: three lines are expected, not
    // four.
    LineList half{{1, 1, 1, 1}};
    ASSERT_TRUE(loadOutlinesFromFile(path, {1000, 500}, half));
    ASSERT_EQ(half.size(), 3u);
    auto it = lines.begin();
    for (auto const& l : half) {
        // Half the size halves each coordinate: 1500.5 is stored as 0.75025 of 2000 and comes back
        // as 750.25 of 1000. The tolerance leaves room for the rounding to six digits in the file.
        EXPECT_NEAR(l.x1, it->x1 / 2, 1e-2);
        EXPECT_NEAR(l.y1, it->y1 / 2, 1e-2);
        EXPECT_NEAR(l.x2, it->x2 / 2, 1e-2);
        EXPECT_NEAR(l.y2, it->y2 / 2, 1e-2);
        ++it;
    }
}

TEST(Outlines, UnusableArgumentsTouchNothing)
{
    QTemporaryDir dir;
    QString const path = dir.filePath(QStringLiteral("x.direction"));
    LineList lines{{1, 2, 3, 4}};
    EXPECT_FALSE(saveOutlinesToFile(QString(), {10, 10}, lines));
    EXPECT_FALSE(saveOutlinesToFile(path, {0, 10}, lines));
    // Neither refused save may leave a file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(loadOutlinesFromFile(path, {10, 10}, lines)); // missing file
    EXPECT_FALSE(loadOutlinesFromFile(path, {10, 0}, lines));
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_FALSE(saveOutlinesToFile(dir.filePath(QStringLiteral("no/such/dir/f")), {10, 10}, lines));
}

TEST(Outlines, FullDiskIsAFailedWrite)
{
    // On Linux this device opens normally but fails each write with "no space left", so the
    // failure shows up only while writing, not on opening.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    LineList lines;
    for (int i = 0; i < 2000; ++i)
        lines.push_back(LineT<float>(float(i), 2, 3, 4));
    EXPECT_FALSE(saveOutlinesToFile(QStringLiteral("/dev/full"), {10, 10}, lines));
}

TEST(Outlines, ReaderToleratesOddContent)
{
    struct Case { QByteArray xml; int lines; };
    Case const cases[] = {
        {"<portion values=\"(0.1;0.2;0.3;0.4)\"/>", 1},                                 // root is a portion
        {"<other><portion values=\"(0.1;0.2;0.3;0.4)\"/></other>", 0},                  // skipped with content
        {"<outlines><portion values=\"(1;2;3)(1;2;3;4;5)\"/></outlines>", 0},           // wrong field counts
        {"<outlines><portion values=\"(0.5;word;0.5;0.5)\"/></outlines>", 1},           // word reads as 0
        {"<outlines><portion/><portion values=\"\"/></outlines>", 0},
        {"<outlines><portion values=\"(nan;0;0;0)(inf;0;0;0)(0;0;1e39;0)\"/></outlines>", 0}, // not finite
    };
    // Odd content is not an error: each read succeeds, and only the number of lines kept differs.
    // A group counts only with exactly four fields that are all finite; 1e39 is too large for a
    // float and is dropped like inf.
    for (Case const& c : cases) {
        LineList lines;
        EXPECT_TRUE(read(c.xml, {10, 10}, lines)) << c.xml.constData();
        EXPECT_EQ(int(lines.size()), c.lines) << c.xml.constData();
    }
    LineList lines;
    // The count alone does not show what the unreadable field became: y1 is 0, while its neighbour
    // x1 is still 0.5 * 10 = 5.
    ASSERT_TRUE(read("<outlines><portion values=\"(0.5;word;0.5;0.5)\"/></outlines>", {10, 10}, lines));
    EXPECT_EQ(lines.front().y1, 0.0f);
    EXPECT_EQ(lines.front().x1, 5.0f);
}

TEST(Outlines, HugeCoordinatesAreHeldNearTheImage)
{
    LineList lines;
    ASSERT_TRUE(read("<outlines><portion values=\"(-1e30;0.5;3e30;0.5)\"/></outlines>", {100, 50}, lines));
    ASSERT_EQ(lines.size(), 1u);
    // Fractions are held between -10 and 11, that is, ten picture sizes beyond either side. With
    // width 100 this gives -10 * 100 = -1000 and 11 * 100 = 1100.
    EXPECT_EQ(lines.front().x1, -1000.0f);
    EXPECT_EQ(lines.front().x2, 1100.0f);
    EXPECT_EQ(lines.front().y1, 25.0f);
    // Each of the four, at the limits and beyond them.
    struct Case {
        const char* values;
        float x1, y1, x2, y2;
    } const cases[] = {
        {"(0.5;-1e30;0.5;3e30)", 50, -500, 50, 550},
        {"(-10;-10;11;11)", -1000, -500, 1100, 550},
        {"(-10.5;-10.5;11.5;11.5)", -1000, -500, 1100, 550},
        {"(11.5;11.5;-10.5;-10.5)", 1100, 550, -1000, -500},
        {"(-9.5;-9.5;10.5;10.5)", -950, -475, 1050, 525},
    };
    // For y the height 50 gives limits of -500 and 550. Values just inside pass unchanged: -9.5
    // becomes -950 and -475, and 10.5 becomes 1050 and 525.
    for (const Case& c : cases) {
        LineList held;
        ASSERT_TRUE(read(QByteArray("<outlines><portion values=\"") + c.values + "\"/></outlines>", {100, 50}, held));
        ASSERT_EQ(held.size(), 1u) << c.values;
        EXPECT_EQ(held.front().x1, c.x1) << c.values;
        EXPECT_EQ(held.front().y1, c.y1) << c.values;
        EXPECT_EQ(held.front().x2, c.x2) << c.values;
        EXPECT_EQ(held.front().y2, c.y2) << c.values;
    }
}

TEST(Outlines, BadFilesFailAndKeepTheLines)
{
    QTemporaryDir dir;
    struct Case { QByteArray xml; QString error; };
    // The cases are a wrong document type over a correct root, an element inside a portion, a tag
    // cut short and an empty file. An empty error text means that the message is not compared.
    Case const cases[] = {
        {"<!DOCTYPE outline><outlines/>", "The file is not an 'outlines' file."},
        {"<outlines><portion values=\"(0;0;1;1)\"><x/></portion></outlines>", QString()},
        {"<outlines><portion", QString()},
        {"", QString()},
    };
    int i = 0;
    for (Case const& c : cases) {
        QString const path = dir.filePath(QStringLiteral("bad%1.direction").arg(i++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.xml);
        // Closing writes out the buffered bytes, which the load below needs because it opens the
        // file again by its path.
        f.close();
        LineList lines{{1, 2, 3, 4}};
        EXPECT_FALSE(loadOutlinesFromFile(path, {10, 10}, lines)) << c.xml.constData();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines.front(), LineT<float>(1, 2, 3, 4));
        if (!c.error.isEmpty()) {
            LineList l;
            QString error;
            EXPECT_FALSE(read(c.xml, {10, 10}, l, &error));
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST(Outlines, OnlyRegularFilesUpToTheLimitAreImported)
{
    // A pipe would freeze the import waiting for a writer; a file larger
    // than the limit is refused before it is read; a link to a good file
    // is that file.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString const good = dir.filePath(QStringLiteral("good.direction"));
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(written({10, 10}, LineList{{1, 1, 5, 5}}));
    }
    QString const fifo = dir.filePath(QStringLiteral("fifo.direction"));
    // The pipe has no writer, so a plain blocking open for reading would never return.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString const big = dir.filePath(QStringLiteral("big.direction"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused.
        ASSERT_TRUE(f.resize(kMaxOutlinesFileBytes + 1));  // sparse
    }
    QString const link = dir.filePath(QStringLiteral("link.direction"));
    ASSERT_TRUE(QFile::link(good, link));
    struct Row {
        QString path;
        bool loads;
    } const rows[] = {{good, true}, {link, true}, {fifo, false}, {big, false}, {dir.path(), false},
                      {QStringLiteral("/dev/zero"), false}};
    for (Row const& row : rows) {
        LineList lines{{1, 2, 3, 4}};
        EXPECT_EQ(loadOutlinesFromFile(row.path, {10, 10}, lines), row.loads) << row.path.toStdString();
        EXPECT_EQ(lines.size(), 1u);
        // The good file also holds exactly one line, so the size is 1 either way. Only the values
        // tell a replaced list (1, 1, 5, 5) from an untouched one (1, 2, 3, 4).
        EXPECT_EQ(lines.front() == LineT<float>(1, 2, 3, 4), !row.loads) << row.path.toStdString();
    }
}

// A failed read says why in plain words: the system's for a file that
// cannot be opened, else what the file is.
TEST(Outlines, AFailedReadSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes a small file and returns its path. The bytes reach the disk when f is destroyed on
    // return, before any load opens the file.
    auto file = [&dir](char const* name, QByteArray const& bytes) {
        QString const path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    QString const folder = dir.filePath(QStringLiteral("folder.direction"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString const big = dir.filePath(QStringLiteral("big.direction"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxOutlinesFileBytes + 1)); // sparse
    }
    struct Row {
        QString path;
        QString why;
    } const rows[] = {
        {dir.filePath(QStringLiteral("missing.direction")), QStringLiteral("No such file or directory")},
        {folder, QStringLiteral("Is a directory")},
        {big, QStringLiteral("larger than 64 MiB")},
        {file("text.direction", "just words"), QStringLiteral("the file is not an outlines file")},
        {file("empty.direction", ""), QStringLiteral("the file is not an outlines file")},
        {file("other.direction", "<!DOCTYPE preset_list><preset_list/>"),
         QStringLiteral("the file is not an outlines file")},
        {file("cut.direction", "<!DOCTYPE outlines><outlines><portion values=\"(0.1;"),
         QStringLiteral("the file is damaged: it ends before the outlines are complete")},
        {file("header.direction", "<?xml version=\"1.0\"?>\n<!DOCTYPE outlines>\n"),
         QStringLiteral("the file is damaged: it ends before the outlines are complete")},
        {file("tags.direction", "<outlines>\n<portion>\n</outlines>"),
         QStringLiteral("the file is damaged at line 3")},
    };
    for (Row const& row : rows) {
        LineList lines{{1, 2, 3, 4}};
        QString why;
        EXPECT_FALSE(loadOutlinesFromFile(row.path, {10, 10}, lines, &why)) << row.path.toStdString();
        EXPECT_EQ(why, row.why) << row.path.toStdString();
        EXPECT_EQ(lines.size(), 1u);
    }
    // An empty size says nothing: the caller has no picture.
    LineList lines;
    QString why = QStringLiteral("untouched");
    // rows[3] is the plain text file, which gave a reason above. Here the reason stays untouched,
    // so the empty size is what decides.
    EXPECT_FALSE(loadOutlinesFromFile(rows[3].path, {0, 10}, lines, &why));
    EXPECT_EQ(why, QStringLiteral("untouched"));
}

TEST(Outlines, DefaultFolderIsCreated)
{
    QTemporaryDir home;
    // Qt takes the user's data folder from this variable on Linux, so the folder is created inside
    // the temporary directory and not in the real home.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QString const folder = makeOutlinesFilePath();
    EXPECT_EQ(folder, home.path() + QStringLiteral("/NUVEL/Corvanta"));
    EXPECT_TRUE(QDir(folder).exists());
    qunsetenv("XDG_DATA_HOME");
}

// A remembered path belongs to the program's own application object: under
// any other application (this test's plain one) the default folder is used,
// whatever the settings hold.
TEST(Outlines, RememberedPathOnlyForTheProgramsOwnApplication)
{
    // QCoreApplication keeps references to argc and argv, so they must live as long as the
    // application object; hence static.
    static int argc = 1;
    static char name[] = "effect_tests";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so one that already exists is used.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    QTemporaryDir config, home;
    // This must come before the QSettings objects below are made, as it affects only those created
    // afterwards. It keeps the test away from the user's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QString const remembered = home.path() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(remembered));
    // The remembered file and its folder really exist, so a missing path cannot be the reason for
    // falling back to the default.
    QFile file(remembered + QStringLiteral("/lines.direction"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    {
        QSettings settings(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("Corvanta"));
        settings.setValue(QStringLiteral("outlinesFilePath"), file.fileName());
        // Forces the value out to the settings file, so that the status check covers the write and
        // a separate QSettings object can read it.
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QString const folder = makeOutlinesFilePath();
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(folder.toStdString(), (home.path() + QStringLiteral("/NUVEL/Corvanta")).toStdString());
    QSettings(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("Corvanta")).clear();
}
