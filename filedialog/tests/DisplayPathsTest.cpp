/*
 * Pins down how paths are turned into text for the user: the last component's name, the full path
 * from the root, and the name relative to a base folder. Name and relative cases are plain text
 * tables, while full paths are checked mainly on real temporary folders, because a path that
 * cannot be reached comes back as it was given.
 */
#include "filedialog/DisplayPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Nuvel::Document::FileFormat;

namespace {

struct NameCase {
    const char* path;
    const char* name;
};

struct RelativeCase {
    const char* base;
    const char* path;
    const char* relative;
};

// Makes `relative` below `root` as folders and returns its absolute path.
QString MakeDisplayTree(const QString& root, const QString& relative)
{
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed mkpath is
    // recorded and the test goes on.
    EXPECT_TRUE(QDir(root).mkpath(relative));
    return QDir(root).absoluteFilePath(relative);
}

} // namespace

TEST(DisplayPaths, DisplayNameIsTheLastComponent)
{
    const NameCase cases[] = {
        {"/home/anna/Pictures", "Pictures"},
        {"/home/anna/Pictures/", "Pictures"},
        {"/home/anna/Pictures//", "Pictures"},
        {"/home/anna/photo 1.JPG", "photo 1.JPG"},
        {"/", "/"},
        {"//", "/"},
        {"photo.png", "photo.png"},
        {"", ""},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(GetDisplayName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}

TEST(DisplayPaths, DisplayNameOfAFileInfoUsesItsAbsolutePath)
{
    EXPECT_EQ(GetDisplayName(QFileInfo(QStringLiteral("relative/name.tif"))), QStringLiteral("name.tif"));
    EXPECT_EQ(GetDisplayName(QFileInfo(QStringLiteral("/"))), QStringLiteral("/"));
    // With the trailing slash QFileInfo's own fileName() is empty, yet the folder's name is
    // wanted.
    EXPECT_EQ(GetDisplayName(QFileInfo(QStringLiteral("/tmp/dir/"))), QStringLiteral("dir"));
}

TEST(DisplayPaths, DisplayPathNamesEveryFolderFromTheRoot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pictures = MakeDisplayTree(dir.path(), QStringLiteral("Users/anna/Pictures"));
    // Every component is shown by its name, from the root: the path as the
    // user types it.
    const QString expected = pictures;
    EXPECT_EQ(GetDisplayPath(pictures), expected);
    EXPECT_EQ(GetDisplayPath(pictures + QLatin1Char('/')), expected);
    EXPECT_TRUE(GetDisplayPath(pictures).endsWith(QStringLiteral("/Users/anna/Pictures")));
    EXPECT_TRUE(GetDisplayPath(pictures).startsWith(QLatin1Char('/')));
    EXPECT_FALSE(GetDisplayPath(pictures).startsWith(QStringLiteral("//")));
    EXPECT_EQ(GetDisplayPath(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(GetDisplayPath(QStringLiteral("/tmp")), QStringLiteral("/tmp"));
}

TEST(DisplayPaths, DisplayPathOfARelativePathStartsAtTheCurrentFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = MakeDisplayTree(dir.path(), QStringLiteral("a b/c"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString shown = GetDisplayPath(QStringLiteral("a b/c"));
    // The current folder belongs to the whole process, so it is put back before the check and
    // later tests do not start in a deleted folder.
    QDir::setCurrent(before);
    EXPECT_EQ(shown, folder);
}

TEST(DisplayPaths, DisplayPathOfAnUnreachableItemIsTheInputUnchanged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString broken = dir.filePath(QStringLiteral("broken-link"));
    // The link itself exists but its target was never made, so it counts as unreachable although a
    // folder listing would show it.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), broken));
    const QString inputs[] = {
        QStringLiteral("/no/such/folder/anywhere"),
        QStringLiteral("no/such/relative/folder"),
        dir.filePath(QStringLiteral("missing/leaf")),
        broken,
    };
    for (const QString& input : inputs)
        EXPECT_EQ(GetDisplayPath(input), input) << input.toStdString();
}

// An empty result stands for a path that is not a direct child: a deeper entry, the base itself,
// or a path elsewhere. With base "/data/photos", "/data/photos/img.jpg" leaves "img.jpg", while
// "/data/photos2/img.jpg" has no separator after the base's text. The root already ends in its
// separator, so "/" and "/etc" must still give "etc".
TEST(DisplayPaths, RelativePathIsTheDisplayNameOnlyDirectlyInsideTheBase)
{
    const RelativeCase cases[] = {
        {"/data/photos", "/data/photos/img.jpg", "img.jpg"},
        {"/data/photos/", "/data/photos/img.jpg", "img.jpg"},
        {"/data/photos", "/data/photos/trip/img.jpg", ""},
        {"/data/photos", "/data/photos", ""},
        {"/data/photos", "/data/other/img.jpg", ""},
        // Begins with the base's text but lies beside it.
        {"/data/photos", "/data/photos2/img.jpg", ""},
        {"/data/photos", "/data/photosX", ""},
        // Compared with the file system's case.
        {"/Data/Photos", "/data/photos/img.jpg", ""},
        {"/", "/etc", "etc"},
        {"/", "/etc/hosts", ""},
    };
    for (const RelativeCase& c : cases)
        EXPECT_EQ(GetRelativePath(QString::fromUtf8(c.base), QString::fromUtf8(c.path)), QString::fromUtf8(c.relative))
            << c.base << " " << c.path;
}
