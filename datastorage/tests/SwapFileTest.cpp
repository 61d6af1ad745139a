#include "FileSizeLimit.h"

#include "datastorage/SwapFile.h"
#include "base/tests/DeathTestChildren.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Nuvel::DataStorage::SwapFile;
using Nuvel::DataStorage::SwapFileFull;
using Nuvel::DataStorage::Testing::FileSizeLimit;

namespace {

std::vector<char> swapRandomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<char> v(n);
    for (char& c : v)
        c = char(rng());
    return v;
}

QByteArray readAt(const QString& name, qint64 offset, qint64 size)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset))
        return {};
    return f.read(size);
}

// A pid that existed a moment ago and is gone now.
pid_t deadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

QString swapName(const QString& id)
{
    return SwapFile::nameTemplate().arg(id);
}

class SwapFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + QDir::separator() + name; }
};

TEST_F(SwapFileTest, FirstTileLandsInBlockOneAndBlockZeroIsNeverWritten)
{
    SwapFile swap(path("Nuvel-1.swap"));
    ASSERT_TRUE(swap.isOpen());
    const std::vector<char> tile = swapRandomBytes(4096, 1);
    EXPECT_EQ(swap.saveToSwap(tile.data(), 4096), 1);
    EXPECT_EQ(QFileInfo(swap.fileName()).size(), 8192);
    EXPECT_EQ(readAt(swap.fileName(), 4096, 4096), QByteArray(tile.data(), 4096));
    EXPECT_EQ(readAt(swap.fileName(), 0, 4096), QByteArray(4096, '\0'));
    EXPECT_EQ(swap.chainLength(1), 1);
}

TEST_F(SwapFileTest, TableGrowsInStepsOfSixteenBlocks)
{
    SwapFile swap(path("Nuvel-2.swap"));
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ(swap.addBlock(0), i);
    EXPECT_EQ(swap.tableSize(), 17);
    EXPECT_EQ(swap.addBlock(0), 17);
    EXPECT_EQ(swap.tableSize(), 33);
}

TEST_F(SwapFileTest, FreedChainIsReusedLowestFirst)
{
    SwapFile swap(path("Nuvel-3.swap"));
    for (int i = 1; i <= 9; ++i)
        ASSERT_EQ(swap.addBlock(0), i);
    // Free list 9 -> 7 -> 10 ..., so that the chain built on 5 is 5 -> 9 -> 7.
    swap.dropFromSwap(7, 4096);
    swap.dropFromSwap(9, 4096);
    EXPECT_EQ(swap.addBlock(5), 9);
    EXPECT_EQ(swap.addBlock(9), 7);
    EXPECT_EQ(swap.chainLength(5), 3);

    swap.dropFromSwap(5, 3 * 4096);
    EXPECT_EQ(swap.freeListHead(), 5);
    EXPECT_EQ(swap.nextBlock(5), 7);
    EXPECT_EQ(swap.nextBlock(7), 9);
    const int first = swap.allocateBlocks(3 * 4096);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(swap.nextBlock(5), 7);
    EXPECT_EQ(swap.nextBlock(7), 9);
    EXPECT_EQ(swap.nextBlock(9), -1);
}

TEST_F(SwapFileTest, EmptyChainTakesNoBlock)
{
    SwapFile swap(path("Nuvel-4.swap"));
    EXPECT_EQ(swap.saveToSwap("x", 0), 0);
    EXPECT_EQ(swap.tableSize(), 1);
    EXPECT_EQ(swap.usedBlocks(), 0);
    EXPECT_TRUE(swap.dropFromSwap(0, 0));
}

class SwapFileRoundTrip : public SwapFileTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(SwapFileRoundTrip, ChainsComeBackBitExactAndCanBeOverwritten)
{
    const unsigned size = GetParam();
    SwapFile swap(path("Nuvel-5.swap"));
    const std::vector<char> a = swapRandomBytes(size, size);
    const std::vector<char> b = swapRandomBytes(size, size + 1);
    // Interleave two chains so that their blocks alternate in the file.
    const int first = swap.saveToSwap(a.data(), size);
    const int other = swap.saveToSwap(b.data(), size);
    ASSERT_GT(first, 0);
    ASSERT_GT(other, 0);
    EXPECT_EQ(swap.chainLength(first), int((size + 4095) / 4096));

    std::vector<char> back(size);
    ASSERT_TRUE(swap.restoreFromSwap(first, back.data(), size));
    EXPECT_EQ(back, a);
    ASSERT_TRUE(swap.saveToSwap(first, b.data(), size));
    ASSERT_TRUE(swap.restoreFromSwap(first, back.data(), size));
    EXPECT_EQ(back, b);

    swap.dropFromSwap(first, size);
    swap.dropFromSwap(other, size);
    EXPECT_EQ(swap.usedBlocks(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SwapFileRoundTrip, ::testing::Values(1u, 4096u, 5000u, 8192u, 4u * 4096, 8u * 4096));

TEST_F(SwapFileTest, CreationIsExclusiveAndPrivate)
{
    const mode_t oldMask = ::umask(0);
    SwapFile swap(path("Nuvel-6.swap"));
    ::umask(oldMask);
    ASSERT_TRUE(swap.isOpen());
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(swap.fileName()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A file already there is neither truncated nor written.
    QFile planted(path("Nuvel-7.swap"));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("keep");
    planted.close();
    {
        SwapFile clash(planted.fileName());
        EXPECT_FALSE(clash.isOpen());
        EXPECT_EQ(clash.openError(), EEXIST);
    }
    EXPECT_TRUE(QFile::exists(planted.fileName()));
    EXPECT_EQ(readAt(planted.fileName(), 0, 10), QByteArray("keep"));
}

TEST_F(SwapFileTest, LinksAreNeverFollowed)
{
    const QString target = path("target");
    const QString link = path("Nuvel-8.swap");
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    {
        SwapFile swap(link);
        EXPECT_FALSE(swap.isOpen());
    }
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST_F(SwapFileTest, OnlySwapFilesOfGoneProcessesAreRemoved)
{
    const QString dead = QString::number(deadPid(), 16);
    const QString deadToo = QString::number(deadPid(), 16);
    const QString alive = QString::number(::getpid(), 16);
    auto touch = [&](const QString& name) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    struct Case {
        QString name;
        bool removed;
    };
    std::vector<Case> cases = {
        { swapName(dead), true },
        { swapName(deadToo + "-3"), true },
        { swapName(alive), false },
        { swapName("zz"), false },
        { swapName(dead) + ".bak", false },
        { "other.txt", false },
    };
    for (const Case& c : cases)
        touch(c.name);
    // A link and a directory with a dead process's name are not ours to remove.
    const QString linkName = swapName(deadToo);
    ASSERT_EQ(::symlink("other.txt", QFile::encodeName(path(linkName)).constData()), 0);
    cases.push_back({ linkName, false });
    const QString dirName = swapName(dead + "-1");
    ASSERT_TRUE(QDir(dir.path()).mkdir(dirName));
    cases.push_back({ dirName, false });
    // Another user's file is left alone (only checkable as root).
    if (::geteuid() == 0) {
        const QString foreign = swapName(dead + "-2");
        touch(foreign);
        ASSERT_EQ(::chown(QFile::encodeName(path(foreign)).constData(), 65534, 65534), 0);
        cases.push_back({ foreign, false });
    }

    EXPECT_EQ(SwapFile::removeStaleFiles(dir.path()), 2);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(path(c.name)) || QFileInfo(path(c.name)).isSymLink(), !c.removed) << c.name.toStdString();
}

TEST(ProcessSwapFile, IsNamedAfterThePidAndPrivate)
{
    SwapFile* swap = SwapFile::instance();
    ASSERT_NE(swap, nullptr);
    ASSERT_TRUE(swap->isOpen());
    const QString expected = QDir::tempPath() + QDir::separator() + swapName(QString::number(::getpid(), 16));
    EXPECT_EQ(swap->fileName(), expected);
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(swap->fileName()).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
}

// Run as a child by the next test: prints the child's swap file name.
TEST(ProcessSwapFile, ChildPrintsItsName)
{
    if (!std::getenv("CORVANTA_SWAP_CHILD"))
        GTEST_SKIP() << "only run as a child of RemovedAtExit";
    std::printf("SWAP=%s\n", QFile::encodeName(SwapFile::instance()->fileName()).constData());
    std::fflush(stdout);
    EXPECT_TRUE(QFile::exists(SwapFile::instance()->fileName()));
}

TEST(ProcessSwapFile, RemovedAtExit)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CORVANTA_SWAP_CHILD", "1");
    // The child runs its one test whole: a shard of this run (ctest's or a
    // runner's GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX) would hand it to
    // another shard and leave the child without it.
    for (const char* name : { "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT" })
        env.remove(QString::fromLatin1(name));
    child.setProcessEnvironment(env);
    child.start(QFile::symLinkTarget("/proc/self/exe"), { "--gtest_filter=ProcessSwapFile.ChildPrintsItsName" });
    ASSERT_TRUE(child.waitForStarted(30000));
    const qint64 pid = child.processId();
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const int at = out.indexOf("SWAP=");
    ASSERT_GE(at, 0);
    const QString name = out.mid(at + 5).section('\n', 0, 0);
    EXPECT_TRUE(name.endsWith(swapName(QString::number(pid, 16))));
    EXPECT_FALSE(QFile::exists(name));
}

// The process's file is made before main(), before a program settles the
// variables that name a place: it reads TMPDIR by their rule itself. A value
// that is not an absolute folder is the default, /tmp (POSIX), never a
// folder of the current folder ("rel", " ") nor the root (" /abs" was
// made "/" by Qt): each row's child is started in a folder that holds the
// folders such a value names, each with a swap file of a gone process, which
// the child would remove from the folder it takes.
TEST(ProcessSwapFile, IsMadeInTheTemporaryFolderByThePlaceRule)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    const QString stale = swapName(QString::number(deadPid(), 16));
    const QStringList planted = { work.path() + "/rel/" + stale, work.path() + "/ /" + stale };
    for (const QString& name : planted) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(name).path())) << name.toStdString();
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    QFile file(work.path() + "/afile");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Row {
        const char* tmpdir;  // "$": the test's own absolute folder; "@": the working folder
        const char* folder;  // where the file goes
    } const rows[] = {
        { "$", "$" },           { "$/", "$" },       { "", "/tmp" },        { " ", "/tmp" },
        { "\t", "/tmp" },       { "rel", "/tmp" },   { "./rel", "/tmp" },   { " $", "/tmp" },
        { "$ ", "/tmp" },       { "@/afile", "/tmp" }, { "@/missing", "/tmp" },
        { "@/rel", "@/rel" },  // last: it takes the folder, and so removes the gone process's file there
    };
    auto expand = [&](const char* text) {
        return QString::fromLatin1(text).replace(QLatin1String("$"), own.path()).replace(QLatin1String("@"), work.path());
    };
    for (const Row& r : rows) {
        const QString tmpdir = expand(r.tmpdir);
        const std::string row = "TMPDIR='" + tmpdir.toStdString() + "'";
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CORVANTA_SWAP_CHILD", "1");
        for (const char* name : { "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT" })
            env.remove(QString::fromLatin1(name));
        env.insert("TMPDIR", tmpdir);
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(work.path());
        child.start(QFile::symLinkTarget("/proc/self/exe"), { "--gtest_filter=ProcessSwapFile.ChildPrintsItsName" });
        ASSERT_TRUE(child.waitForStarted(30000)) << row;
        const qint64 pid = child.processId();
        ASSERT_TRUE(child.waitForFinished(30000)) << row;
        EXPECT_EQ(child.exitCode(), 0) << row << "\n" << child.readAllStandardError().toStdString();
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const int at = out.indexOf("SWAP=");
        ASSERT_GE(at, 0) << row;
        const QString name = out.mid(at + 5).section('\n', 0, 0);
        EXPECT_EQ(QFileInfo(name).fileName(), swapName(QString::number(pid, 16))) << row;
        EXPECT_EQ(QDir::cleanPath(QFileInfo(name).path()).toStdString(), QDir::cleanPath(expand(r.folder)).toStdString())
            << row;
        EXPECT_FALSE(QFile::exists(name)) << row;
        if (std::strcmp(r.tmpdir, "@/rel") != 0) {
            for (const QString& left : planted) {
                EXPECT_TRUE(QFile::exists(left)) << row << ": the folder " << QFileInfo(left).path().toStdString()
                                                 << " was taken";
            }
        }
    }
    EXPECT_FALSE(QFile::exists(planted[0]));
}

// A full disk: the write that finds no room throws, the chain it was given
// goes back, earlier chains stay intact, and once there is room again the
// file works on.
TEST_F(SwapFileTest, AFullDiskThrowsAndGivesTheChainBack)
{
    SwapFile swap(path("Nuvel-11.swap"));
    ASSERT_TRUE(swap.isOpen());
    const std::vector<char> first = swapRandomBytes(2 * 4096, 1);
    const std::vector<char> second = swapRandomBytes(3 * 4096, 2);
    int firstChain = 0;
    {
        // Room for blocks 0 to 3: block 0 is never written, the first chain
        // takes 1 and 2, the second would need 3 to 5.
        FileSizeLimit limit(4 * 4096);
        firstChain = swap.saveToSwap(first.data(), unsigned(first.size()));
        ASSERT_NE(firstChain, 0);
        const int usedBefore = swap.usedBlocks();
        try {
            swap.saveToSwap(second.data(), unsigned(second.size()));
            ADD_FAILURE() << "no SwapFileFull";
        } catch (const SwapFileFull& e) {
            EXPECT_EQ(e.error(), EFBIG);
            EXPECT_STREQ(e.what(), "not enough disk space for the swap file");
        }
        EXPECT_EQ(swap.usedBlocks(), usedBefore);
        // Overwriting a chain that lies past the limit fails the same way.
        EXPECT_THROW(swap.saveToSwap(5, second.data(), 4096), SwapFileFull);
    }
    std::vector<char> back(first.size());
    ASSERT_TRUE(swap.restoreFromSwap(firstChain, back.data(), unsigned(back.size())));
    EXPECT_EQ(back, first);
    const int secondChain = swap.saveToSwap(second.data(), unsigned(second.size()));
    ASSERT_NE(secondChain, 0);
    back.resize(second.size());
    ASSERT_TRUE(swap.restoreFromSwap(secondChain, back.data(), unsigned(back.size())));
    EXPECT_EQ(back, second);
}

// The space of a file with no block in use can be given back at once.
TEST_F(SwapFileTest, SpaceIsReleasedOnlyWhenNoBlockIsUsed)
{
    SwapFile swap(path("Nuvel-12.swap"));
    const std::vector<char> bytes = swapRandomBytes(3 * 4096, 3);
    const int chain = swap.saveToSwap(bytes.data(), unsigned(bytes.size()));
    EXPECT_FALSE(swap.releaseSpaceWhenUnused());
    EXPECT_EQ(QFileInfo(swap.fileName()).size(), 4 * 4096);
    ASSERT_TRUE(swap.dropFromSwap(chain, unsigned(bytes.size())));
    EXPECT_TRUE(swap.releaseSpaceWhenUnused());
    EXPECT_EQ(QFileInfo(swap.fileName()).size(), 0);
    // It grows again with the next chain, which comes back whole.
    const int again = swap.saveToSwap(bytes.data(), unsigned(bytes.size()));
    std::vector<char> back(bytes.size());
    ASSERT_TRUE(swap.restoreFromSwap(again, back.data(), unsigned(back.size())));
    EXPECT_EQ(back, bytes);
}

using SwapFileDeathTest = SwapFileTest;

TEST_F(SwapFileDeathTest, FailedWriteEndsTheProcess)
{
    const CorvantaTest::DeathTestChildren children; // what the children leave goes with it
    // The folder does not exist: creation failed, so every write fails.
    SwapFile* swap = new SwapFile(path("missing/Nuvel-9.swap"));
    ASSERT_FALSE(swap->isOpen());
    const std::vector<char> tile(4096, 'x');
    EXPECT_DEATH(swap->saveToSwap(tile.data(), 4096),
        "SwapFile::saveBlock, error saving 4096 bytes at offset 4096: error = Bad file descriptor");
    delete swap;
}

TEST_F(SwapFileDeathTest, ShortReadEndsTheProcess)
{
    const CorvantaTest::DeathTestChildren children; // what the children leave goes with it
    SwapFile swap(path("Nuvel-10.swap"));
    const int first = swap.allocateBlocks(2 * 4096); // taken but never written
    std::vector<char> back(2 * 4096);
    EXPECT_DEATH(swap.restoreFromSwap(first, back.data(), 2 * 4096),
        "SwapFile::loadBlock, error loading 4096 bytes at offset 4096: error = ");
}

} // namespace
