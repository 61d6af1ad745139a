#include "filedialog/FileInfoGatherer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <unistd.h>
#include <vector>

using namespace Nuvel::Document::FileFormat;

namespace {

bool GatherWaitFor(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return done();
}

void MakeFiles(const QString& dir, int n)
{
    for (int i = 0; i < n; ++i) {
        QFile f(dir + QStringLiteral("/f%1.txt").arg(i, 4, 10, QLatin1Char('0')));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
}

// Sizes of the lists delivered for `dir` until a full one of `total` came.
std::vector<int> ListSizes(const QString& dir, int total)
{
    NuvelFileInfoGatherer g;
    std::vector<int> sizes;
    QObject::connect(&g, &NuvelFileInfoGatherer::newListOfFiles, [&](const QString& path, const QFileInfoList& e) {
        if (path == dir)
            sizes.push_back(e.size());
    });
    g.list(dir);
    GatherWaitFor([&] { return !sizes.empty() && sizes.back() == total; });
    return sizes;
}

} // namespace

TEST(FileInfoGatherer, DeliversGrowingPartialListsThenTheWholeFolder)
{
    struct Case {
        int files;
        std::vector<int> lists;
    };
    const Case cases[] = {
        {0, {0}}, {1, {1}}, {17, {17}}, {18, {17, 18}}, {50, {17, 50}}, {51, {17, 50, 51}}, {300, {17, 50, 115, 244, 300}},
    };
    for (const Case& c : cases) {
        QTemporaryDir tmp;
        MakeFiles(tmp.path(), c.files);
        EXPECT_EQ(ListSizes(tmp.path(), c.files), c.lists) << c.files << " files";
    }
}

TEST(FileInfoGatherer, ListsEntriesOfTheTreeIncludingHiddenAndBrokenLinks)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QDir(d).mkdir("sub");
    MakeFiles(d, 2);
    QFile(d + "/.hidden").open(QIODevice::WriteOnly);
    QFile::link(d + "/missing-target", d + "/broken");
    NuvelFileInfoGatherer g;
    QStringList names;
    QObject::connect(&g, &NuvelFileInfoGatherer::newListOfFiles, [&](const QString&, const QFileInfoList& e) {
        names.clear();
        for (const QFileInfo& fi : e)
            names << fi.fileName();
    });
    g.list(d);
    ASSERT_TRUE(GatherWaitFor([&] { return names.size() == 5; }));
    names.sort();
    EXPECT_EQ(names, (QStringList{".hidden", "broken", "f0000.txt", "f0001.txt", "sub"}));
    PFileExtInfo broken = g.getInfo(QFileInfo(d + "/broken"));
    EXPECT_TRUE(broken->isSystem());
    EXPECT_EQ(broken->displayName(), QString("broken"));
}

TEST(FileInfoGatherer, UnreadableOrMissingFolderGivesAnEmptyList)
{
    QTemporaryDir tmp;
    const QString locked = tmp.path() + "/locked";
    QDir(tmp.path()).mkdir("locked");
    MakeFiles(locked, 3);
    QFile::setPermissions(locked, QFile::Permissions());
    for (const QString& dir : {locked, tmp.path() + "/does-not-exist"}) {
        NuvelFileInfoGatherer g;
        int lists = 0, size = -1;
        QObject::connect(&g, &NuvelFileInfoGatherer::newListOfFiles, [&](const QString&, const QFileInfoList& e) {
            ++lists;
            size = e.size();
        });
        g.list(dir);
        ASSERT_TRUE(GatherWaitFor([&] { return lists > 0; })) << dir.toStdString();
        if (::getuid() != 0 || dir != locked) {
            EXPECT_EQ(size, 0) << dir.toStdString();
        }
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(FileInfoGatherer, WatchedFolderIsListedAgainWhenAFileAppearsOrGoes)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    MakeFiles(d, 2);
    NuvelFileInfoGatherer g;
    int last = -1;
    QObject::connect(&g, &NuvelFileInfoGatherer::newListOfFiles,
                     [&](const QString&, const QFileInfoList& e) { last = e.size(); });
    g.list(d);
    ASSERT_TRUE(GatherWaitFor([&] { return last == 2; }));
    QFile(d + "/new.txt").open(QIODevice::WriteOnly);
    ASSERT_TRUE(GatherWaitFor([&] { return last == 3; }));
    QFile::remove(d + "/f0000.txt");
    QFile::remove(d + "/new.txt");
    ASSERT_TRUE(GatherWaitFor([&] { return last == 1; }));
}

TEST(FileInfoGatherer, ReadsImagePropertiesAndLeavesOthersAtZero)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QImage img(37, 21, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(d + "/a.png"));
    QFile(d + "/notes.txt").open(QIODevice::WriteOnly);
    {
        QFile bad(d + "/broken.png");
        bad.open(QIODevice::WriteOnly);
        bad.write("\x89PNG\r\n\x1a\n garbage");
    }
    NuvelFileInfoGatherer g;
    QSignalSpy updates(&g, &NuvelFileInfoGatherer::UpdateFile);
    PFileExtInfo text = g.getInfo(QFileInfo(d + "/notes.txt"));
    PFileExtInfo bad = g.getInfo(QFileInfo(d + "/broken.png"));
    PFileExtInfo png = g.getInfo(QFileInfo(d + "/a.png"));
    ASSERT_TRUE(GatherWaitFor([&] { return updates.size() >= 1 && g.pendingImageJobs() == 0; }));
    QThread::msleep(50);
    QCoreApplication::processEvents();
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates.at(0).at(0).toString(), d + "/a.png");
    EXPECT_EQ(png->imageInfo()->width, 37);
    EXPECT_EQ(png->imageInfo()->height, 21);
    EXPECT_GT(png->imageInfo()->bitsPerSample, 0);
    for (const PFileExtInfo& r : {text, bad}) {
        EXPECT_EQ(r->imageInfo()->width, 0);
        EXPECT_EQ(r->imageInfo()->height, 0);
        EXPECT_EQ(r->imageInfo()->bitsPerSample, 0);
    }
}

TEST(FileInfoGatherer, TranslatesPermissionsForTheCurrentUser)
{
    QTemporaryDir tmp;
    const QString f = tmp.path() + "/p";
    QFile(f).open(QIODevice::WriteOnly);
    NuvelFileInfoGatherer g;
    struct Case {
        QFile::Permissions set;
        QFile::Permissions user;
    };
    const Case cases[] = {
        {QFile::ReadOwner | QFile::WriteOwner, QFile::ReadUser | QFile::WriteUser},
        {QFile::ReadOwner | QFile::ExeOwner, QFile::ReadUser | QFile::ExeUser},
        {QFile::ReadOther, QFile::ReadUser},
        {QFile::ReadGroup | QFile::WriteGroup, QFile::ReadUser | QFile::WriteUser},
        {QFile::Permissions(), QFile::Permissions()},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QFile::setPermissions(f, c.set));
        const QFile::Permissions got = g.translatePermissions(QFileInfo(f));
        EXPECT_EQ(int(got & (QFile::ReadUser | QFile::WriteUser | QFile::ExeUser)), int(c.user)) << int(c.set);
        EXPECT_EQ(int(got & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser)), int(c.set)) << int(c.set);
    }
}

TEST(FileInfoGatherer, GroupRightsCountForEveryGroupOfTheUser)
{
    // User 1000, whose own group is 100 and who is also in 27 and 44.
    const QVector<uint> groups{100, 27, 44};
    const QFile::Permissions userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    const QFile::Permissions rwx = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup;
    struct Case {
        QFile::Permissions set;
        uint owner;
        uint group;
        QFile::Permissions user;
    };
    const Case cases[] = {
        {rwx, 0, 100, userBits},                                   // the user's own group
        {rwx, 0, 44, userBits},                                    // a further group of the user
        {QFile::ReadGroup | QFile::WriteGroup, 0, 27, QFile::ReadUser | QFile::WriteUser},
        {rwx, 0, 45, QFile::Permissions()},                        // not one of the user's groups
        {QFile::ReadOwner | QFile::WriteOwner, 1000, 45, QFile::ReadUser | QFile::WriteUser},
        {QFile::ReadOwner | QFile::WriteOwner, 1001, 44, QFile::Permissions()},
        {QFile::ReadOther, 1001, 45, QFile::ReadUser},
    };
    for (const Case& c : cases) {
        const QFile::Permissions got = TranslatePermissions(c.set, c.owner, c.group, 1000, groups);
        EXPECT_EQ(int(got & userBits), int(c.user)) << int(c.set) << " group " << c.group;
        EXPECT_EQ(int(got & ~userBits), int(c.set)) << int(c.set);
    }
}

TEST(FileInfoGatherer, DestroyedWhileListingABigFolderEndsPromptly)
{
    QTemporaryDir tmp;
    MakeFiles(tmp.path(), 2000);
    for (int run = 0; run < 5; ++run) {
        auto g = std::make_unique<NuvelFileInfoGatherer>();
        g->list(tmp.path());
        QThread::msleep(run);
        QElapsedTimer t;
        t.start();
        g.reset();
        EXPECT_LT(t.elapsed(), 10000);
    }
}
