#include "filedialog/Completer.h"
#include "filedialog/FileSystemModel.h"
#include "filedialog/MountWatcher.h"
#include "filedialog/Trash.h"

#include "FileDialogTestSupport.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>

using namespace Nuvel::Document::FileFormat;
using namespace FileDialogTest;

namespace {

// A trash of its own for each test (XDG_DATA_HOME), restored afterwards.
class TrashHomeOps {
public:
    TrashHomeOps() : saved_(qgetenv("XDG_DATA_HOME")), had_(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path()));
    }
    ~TrashHomeOps()
    {
        if (had_)
            qputenv("XDG_DATA_HOME", saved_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QString trash() const { return home_.path() + "/Trash"; }

private:
    QTemporaryDir home_;
    QByteArray saved_;
    bool had_;
};

QString ReadTextOps(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(FileOperations, RenameRefusesWhatItMustAndKeepsTheRow)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    for (const char* n : {"a", "b", "c"})
        WriteBytes(d + "/" + n, 1);
    NuvelFileSystemModel model;
    const QModelIndex root = ShowFolder(model, d, 3);
    const QModelIndex b = model.index(d + "/b");

    // Read-only (the default): nothing is editable.
    EXPECT_FALSE(model.setData(b, "x", Qt::EditRole));
    model.setReadOnly(false);

    struct Case {
        int column;
        int role;
        const char* name;
        bool result;
    };
    const Case refused[] = {
        {0, Qt::EditRole, "b", true},           // the same name: nothing to do
        {0, Qt::EditRole, "", false},
        {0, Qt::EditRole, "x/y", false},
        {0, Qt::EditRole, "c", false},          // exists: never replaced
        {0, Qt::EditRole, "..", false},
        {1, Qt::EditRole, "x", false},
        {0, Qt::DisplayRole, "x", false},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(model.setData(b.sibling(b.row(), c.column), QString::fromUtf8(c.name), c.role), c.result)
            << c.column << " " << c.role << " '" << c.name << "'";
        EXPECT_TRUE(QFileInfo::exists(d + "/b"));
        EXPECT_EQ(ReadTextOps(d + "/c"), "x");
    }
    EXPECT_EQ(QDir(d).entryList(QDir::Files), QStringList({"a", "b", "c"}));

    QSignalSpy renamed(&model, &NuvelFileSystemModel::fileRenamed);
    ASSERT_TRUE(model.setData(b, "zz", Qt::EditRole));
    EXPECT_FALSE(QFileInfo::exists(d + "/b"));
    EXPECT_TRUE(QFileInfo::exists(d + "/zz"));
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(0).toString(), d);
    EXPECT_EQ(renamed.at(0).at(1).toString(), "b");
    EXPECT_EQ(renamed.at(0).at(2).toString(), "zz");
    // The item keeps its row until a forced sort.
    EXPECT_EQ(RowNames(model, root), QStringList({"a", "zz", "c"}));
    EXPECT_EQ(model.filePath(model.index(1, 0, root)), d + "/zz");
    // The folder watcher's listing forces the next sort.
    ASSERT_TRUE(WaitUntil([&] { return RowNames(model, root) == QStringList({"a", "c", "zz"}); }));
}

TEST(FileOperations, RenameLooksForTheShownName)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    WriteBytes(d + "/a", 1);
    NuvelFileSystemModel model;
    model.setReadOnly(false);
    ShowFolder(model, d, 1);
    const QModelIndex a = model.index(d + "/a");
    // The file went behind the model's back: the rename fails, nothing else.
    ASSERT_TRUE(QFile::rename(d + "/a", d + "/moved"));
    EXPECT_FALSE(model.setData(a, "b", Qt::EditRole));
    EXPECT_FALSE(QFileInfo::exists(d + "/b"));
    EXPECT_TRUE(QFileInfo::exists(d + "/moved"));
}

TEST(FileOperations, NewFolderIsShownAtOnceOrRefused)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(QDir(d).mkdir("old"));
    WriteBytes(d + "/file", 1);
    NuvelFileSystemModel model;
    const QModelIndex root = ShowFolder(model, d, 2);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    EXPECT_FALSE(model.mkdir(QModelIndex(), "top").isValid());
    for (const char* bad : {"old", "file", "", "x/y", ".."})
        EXPECT_FALSE(model.mkdir(root, QString::fromUtf8(bad)).isValid()) << bad;
    EXPECT_FALSE(QFileInfo::exists(d + "/x"));
    EXPECT_EQ(inserted.count(), 0);

    const QModelIndex made = model.mkdir(root, "New Folder");
    ASSERT_TRUE(made.isValid());
    EXPECT_TRUE(QFileInfo(d + "/New Folder").isDir());
    EXPECT_EQ(made.row(), 2);
    EXPECT_EQ(model.data(made).toString(), "New Folder");
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 2);
}

TEST(FileOperations, RmdirRemovesOnlyEmptyFolders)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(QDir(d).mkpath("empty"));
    ASSERT_TRUE(QDir(d).mkpath("full"));
    WriteBytes(d + "/full/f", 1);
    NuvelFileSystemModel model;
    ShowFolder(model, d, 2);
    EXPECT_TRUE(model.rmdir(model.index(d + "/empty")));
    EXPECT_FALSE(QFileInfo::exists(d + "/empty"));
    EXPECT_FALSE(model.rmdir(model.index(d + "/full")));
    EXPECT_TRUE(QFileInfo::exists(d + "/full/f"));
}

TEST(FileOperations, RemoveMovesToTheTrashWithItsInfo)
{
    TrashHomeOps home;
    QTemporaryDir tmp;
    const QString d = tmp.path();
    WriteBytes(d + "/photo one.jpg", 4);
    ASSERT_TRUE(QDir(d).mkpath("tree/sub"));
    WriteBytes(d + "/tree/sub/.hidden", 1);
    WriteBytes(d + "/tree/f", 1);
    NuvelFileSystemModel model;
    const QModelIndex root = ShowFolder(model, d, 2);

    ASSERT_TRUE(model.remove(model.index(d + "/photo one.jpg")));
    EXPECT_FALSE(QFileInfo::exists(d + "/photo one.jpg"));
    EXPECT_EQ(ReadTextOps(home.trash() + "/files/photo one.jpg"), "xxxx");
    const QString info = ReadTextOps(home.trash() + "/info/photo one.jpg.trashinfo");
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=" + QString::fromLatin1(QUrl::toPercentEncoding(d + "/photo one.jpg", "/")) + "\nDeletionDate="))
        << info.toStdString();

    ASSERT_TRUE(model.remove(model.index(d + "/tree")));
    EXPECT_FALSE(QFileInfo::exists(d + "/tree"));
    EXPECT_TRUE(QFileInfo::exists(home.trash() + "/files/tree/sub/.hidden"));
    // The watcher's listing takes the rows away.
    ASSERT_TRUE(WaitUntil([&] { return model.rowCount(root) == 0; }));

    // The same name again gets a free one.
    WriteBytes(d + "/photo one.jpg", 2);
    QString second;
    ASSERT_TRUE(MoveToTrash(d + "/photo one.jpg", &second));
    EXPECT_EQ(second, home.trash() + "/files/photo one.2.jpg");
    EXPECT_TRUE(QFileInfo::exists(home.trash() + "/info/photo one.2.jpg.trashinfo"));

    EXPECT_FALSE(model.remove(QModelIndex()));
    EXPECT_FALSE(MoveToTrash(d + "/missing"));
    EXPECT_FALSE(QFileInfo::exists(home.trash() + "/info/missing.trashinfo"));
}

TEST(FileOperations, RemovingALinkToAFolderMovesTheLinkOnly)
{
    TrashHomeOps home;
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(QDir(d).mkpath("target/inner"));
    WriteBytes(d + "/target/inner/keep", 1);
    ASSERT_TRUE(QFile::link(d + "/target", d + "/link"));
    NuvelFileSystemModel model;
    ShowFolder(model, d, 2);
    ASSERT_TRUE(model.remove(model.index(d + "/link")));
    EXPECT_FALSE(QFileInfo(d + "/link").isSymLink());
    EXPECT_TRUE(QFileInfo(home.trash() + "/files/link").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(d + "/target/inner/keep"));
}

// A made-up volume: a mount table that declares `usb` (in a temporary
// folder) a mount of its own, with the home trash elsewhere.
class FakeVolumeOps {
public:
    FakeVolumeOps() : saved_(CurrentVolumeSource())
    {
        usb = dir_.path() + "/usb";
        QDir().mkpath(usb);
        VolumeSource fake = saved_;
        fake.mountTable = dir_.path() + "/mountinfo";
        QFile table(fake.mountTable);
        table.open(QIODevice::WriteOnly);
        table.write("21 1 8:1 / / rw - ext4 /dev/sda1 rw\n30 21 8:17 / " + QFile::encodeName(usb) +
                    " rw - vfat /dev/sdb1 rw\n");
        table.close();
        SetVolumeSource(fake);
    }
    ~FakeVolumeOps() { SetVolumeSource(saved_); }
    QString usb;

private:
    QTemporaryDir dir_;
    VolumeSource saved_;
};

TEST(Trash, AnEntryOnAnotherVolumeGoesToThatVolumesTrash)
{
    TrashHomeOps home;
    FakeVolumeOps volume;
    const QString uid = QString::number(::getuid());
    EXPECT_EQ(VolumeTopFolder(volume.usb + "/photos/a.jpg"), volume.usb);
    EXPECT_EQ(VolumeTopFolder(home.trash()), "/");

    struct Case {
        const char* name;
        const char* shared; // "sticky", "plain" or "" (no .Trash folder)
        const char* trash;  // where the entry must go, below the volume
    };
    const Case cases[] = {
        {"a.jpg", "", ".Trash-%1"},
        {"b.jpg", "plain", ".Trash-%1"},   // a shared trash without the sticky bit is not used
        {"c.jpg", "sticky", ".Trash/%1"},  // the administrator's shared trash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(volume.usb + "/.Trash").removeRecursively();
        QDir(volume.usb + "/.Trash-" + uid).removeRecursively();
        if (*c.shared) {
            ASSERT_TRUE(QDir().mkdir(volume.usb + "/.Trash"));
            const mode_t mode = QByteArray(c.shared) == "sticky" ? 01777 : 0777;
            ASSERT_EQ(::chmod(QFile::encodeName(volume.usb + "/.Trash").constData(), mode), 0);
        }
        ASSERT_TRUE(QDir().mkpath(volume.usb + "/photos"));
        WriteBytes(volume.usb + "/photos/" + c.name, 3);
        const TrashOutcome out = TrashEntry(volume.usb + "/photos/" + c.name);
        ASSERT_TRUE(out.moved) << out.error.toStdString();
        const QString trash = volume.usb + "/" + QString::fromLatin1(c.trash).arg(uid);
        EXPECT_EQ(out.trashedAs, trash + "/files/" + c.name);
        EXPECT_FALSE(QFileInfo::exists(volume.usb + "/photos/" + c.name));
        EXPECT_EQ(ReadTextOps(out.trashedAs), "xxx");
        // The trash is the user's alone; the info file names the entry from
        // the volume's top.
        struct stat st;
        ASSERT_EQ(::lstat(QFile::encodeName(trash).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        const QString info = ReadTextOps(trash + "/info/" + c.name + ".trashinfo");
        EXPECT_TRUE(info.startsWith(QStringLiteral("[Trash Info]\nPath=photos/%1\nDeletionDate=").arg(c.name)))
            << info.toStdString();
        EXPECT_FALSE(QFileInfo::exists(home.trash() + "/files/" + c.name));
    }
    // Nothing inside a trash goes to a trash.
    const TrashOutcome again = TrashEntry(volume.usb + "/.Trash/" + uid + "/files/c.jpg");
    EXPECT_FALSE(again.moved);
    EXPECT_FALSE(again.noTrash);
}

// A trash folder that is a link or a plain file is never used: the entry
// stays, nothing is written through the link, and the caller hears that the
// volume has no trash (so it may offer to delete for good).
TEST(Trash, APlantedTrashIsNeverUsed)
{
    TrashHomeOps home;
    FakeVolumeOps volume;
    QTemporaryDir elsewhere;
    const QString own = volume.usb + "/.Trash-" + QString::number(::getuid());
    for (int plant = 0; plant < 2; ++plant) {
        SCOPED_TRACE(plant == 0 ? "link" : "file");
        QFile::remove(own);
        if (plant == 0)
            ASSERT_TRUE(QFile::link(elsewhere.path(), own));
        else
            WriteBytes(own, 1);
        WriteBytes(volume.usb + "/a.jpg", 2);
        const TrashOutcome out = TrashEntry(volume.usb + "/a.jpg");
        EXPECT_FALSE(out.moved);
        EXPECT_TRUE(out.noTrash);
        EXPECT_FALSE(out.error.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(volume.usb + "/a.jpg"));
        EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
}

// Another file system for real (a tmpfs such as /dev/shm): the entry goes to
// the trash at that file system's top, never across to the home trash.
TEST(Trash, AnEntryOnARealSecondFileSystemStaysOnIt)
{
    TrashHomeOps home;
    const QString homeTop = VolumeTopFolder(home.trash());
    QString other;
    for (const QString& candidate : {QStringLiteral("/dev/shm"), QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")),
                                     QStringLiteral("/run/user/%1").arg(::getuid())}) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir() && QFileInfo(candidate).isWritable() &&
            VolumeTopFolder(candidate) != homeTop) {
            other = candidate;
            break;
        }
    }
    ASSERT_FALSE(other.isEmpty()) << "this machine has no writable second file system (/dev/shm)";
    const QString top = VolumeTopFolder(other);
    const QString trash = top + "/.Trash-" + QString::number(::getuid());
    const bool hadTrash = QFileInfo::exists(trash);
    QTemporaryDir dir(other + "/trash-test-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    WriteBytes(dir.path() + "/photo.jpg", 5);
    const TrashOutcome out = TrashEntry(dir.path() + "/photo.jpg");
    ASSERT_TRUE(out.moved) << out.error.toStdString();
    EXPECT_TRUE(out.trashedAs.startsWith(trash + "/files/photo")) << out.trashedAs.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/photo.jpg"));
    EXPECT_EQ(ReadTextOps(out.trashedAs), "xxxxx");
    const QString infoFile = trash + "/info/" + QFileInfo(out.trashedAs).fileName() + ".trashinfo";
    EXPECT_TRUE(ReadTextOps(infoFile).contains("Path=" + QString::fromLatin1(QUrl::toPercentEncoding(
                                                   (dir.path() + "/photo.jpg").mid(top.size() + 1), "/"))));
    EXPECT_FALSE(QFileInfo::exists(home.trash() + "/files/photo.jpg"));
    QFile::remove(out.trashedAs);
    QFile::remove(infoFile);
    if (!hadTrash)
        QDir(trash).removeRecursively();
}

TEST(Trash, DeleteForGoodRemovesLinksNotWhatTheyPointTo)
{
    QTemporaryDir tmp;
    QTemporaryDir outside;
    const QString d = tmp.path();
    WriteBytes(outside.path() + "/keep", 1);
    ASSERT_TRUE(QDir(d).mkpath("tree/sub"));
    WriteBytes(d + "/tree/sub/x", 1);
    ASSERT_TRUE(QFile::link(outside.path(), d + "/tree/link"));
    ASSERT_TRUE(QFile::link(outside.path() + "/keep", d + "/filelink"));
    WriteBytes(d + "/plain", 1);
    QString error;
    EXPECT_TRUE(DeleteForGood(d + "/tree", &error)) << error.toStdString();
    EXPECT_TRUE(DeleteForGood(d + "/filelink", &error)) << error.toStdString();
    EXPECT_TRUE(DeleteForGood(d + "/plain", &error)) << error.toStdString();
    EXPECT_TRUE(QDir(d).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outside.path() + "/keep"));
    EXPECT_FALSE(DeleteForGood(d + "/missing", &error));
    EXPECT_TRUE(error.contains("missing"));
}

TEST(FileOperations, DragDataHasOneUrlPerRow)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    WriteBytes(d + "/a b", 1);
    WriteBytes(d + "/c", 1);
    NuvelFileSystemModel model;
    const QModelIndex root = ShowFolder(model, d, 2);
    EXPECT_EQ(model.mimeTypes(), QStringList({"text/uri-list"}));
    QModelIndexList row;
    for (int c = 0; c < 4; ++c)
        row.append(model.index(0, c, root));
    row.append(model.index(1, 0, root));
    std::unique_ptr<QMimeData> data(model.mimeData(row));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->urls(), QList<QUrl>({QUrl::fromLocalFile(d + "/a b"), QUrl::fromLocalFile(d + "/c")}));
}

TEST(PathCompleter, ListsTheShownFolderAndFollowsTheRootPath)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(QDir(d).mkpath("one/two"));
    for (const char* n : {"apple.png", "apricot.jpg", "banana.png"})
        WriteBytes(d + "/" + n, 1);
    WriteBytes(d + "/one/inner.txt", 1);

    NuvelFileSystemModel model;
    ShowFolder(model, d, 4);
    CompleterModel list(nullptr, &model);
    EXPECT_EQ(list.RootPath(), d);
    EXPECT_EQ(list.rowCount(), 4);
    EXPECT_EQ(list.rowCount(list.index(2, 0)), 4);
    EXPECT_EQ(list.columnCount(list.index(1, 0)), 1);
    EXPECT_FALSE(list.parent(list.index(1, 0)).isValid());
    EXPECT_EQ(list.data(list.index(0, 0)).toString(), "apple.png");
    EXPECT_EQ(list.data(list.index(2, 0), NuvelFileSystemModel::RelativePathRole).toString(), "banana.png");
    EXPECT_FALSE(list.data(list.index(4, 0)).isValid());

    NuvelCompleter completer(&list, nullptr);
    completer.setCompletionRole(NuvelFileSystemModel::RelativePathRole);
    EXPECT_EQ(completer.splitPath("one/two/x"), QStringList({"one/two/x"}));
    EXPECT_EQ(completer.pathFromIndex(list.index(1, 0)), "apricot.jpg");
    EXPECT_EQ(completer.pathFromIndex(QModelIndex()), QString());
    completer.setCompletionPrefix("ap");
    QStringList found;
    for (int i = 0; completer.setCurrentRow(i); ++i)
        found.append(completer.currentCompletion());
    EXPECT_EQ(found, QStringList({"apple.png", "apricot.jpg"}));

    // Same path again: the index is left alone; a new folder re-targets it.
    const QModelIndex before = list.RootIndex();
    model.setRootPath(d);
    EXPECT_EQ(list.RootIndex(), before);
    ShowFolder(model, d + "/one", 2);
    EXPECT_EQ(list.RootPath(), d + "/one");
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.data(list.index(0, 0), NuvelFileSystemModel::RelativePathRole).toString(), "inner.txt");
}
