/*
 * Checks the file system model against real temporary folders, comparing its rows, texts, flags
 * and signals with fixed expectations. Most tests write entries into a QTemporaryDir, show the
 * folder with the number of rows it should have, then change the sort, the filter or the disk and
 * read the row names back. Listings, image properties and forced sorts arrive later than the call
 * that causes them, so WaitUntil or Settle stands before checks that depend on them. Where a test
 * needs one exact listing, it emits the gatherer's newListOfFiles signal itself and checks the
 * folder nodes directly.
 */
#include "filedialog/FileSystemModel.h"

#include "FileDialogTestSupport.h"

#include <QFont>
#include <QLocale>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>

#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>

using namespace Nuvel::Document::FileFormat;
using namespace FileDialogTest;

namespace {

using Node = NuvelFileSystemModel::NuvelFileSystemNode;
using Folder = NuvelFileSystemModel::NuvelFolderNode;

// Gives null both for a path without a node and for a node that is a plain file. The IsDir() test
// has to come before the cast, because static_cast checks nothing at run time.
Folder* FolderOf(NuvelFileSystemModel& model, const QString& path)
{
    Node* n = model.node(path);
    return n && n->IsDir() ? static_cast<Folder*>(n) : nullptr;
}

// Makes the nodes of `names` in `dir` in this order (a path lookup adds
// them), so that the order a stable sort keeps is known.
void LookUpInOrder(NuvelFileSystemModel& model, const QString& dir, const QStringList& names)
{
    for (const QString& name : names)
        model.index(dir + QLatin1Char('/') + name);
}

// Folders too, which QFile does not open.
void SetModified(const QString& path, const QDateTime& when)
{
    struct timespec times[2];
    // utimensat takes the access time first and the modification time second. Both get the same
    // whole second with no nanoseconds, so only the difference in days decides a sort by date.
    times[0].tv_sec = times[1].tv_sec = time_t(when.toSecsSinceEpoch());
    times[0].tv_nsec = times[1].tv_nsec = 0;
    // A failed ASSERT leaves only this function, so the calling test is marked as failed but runs
    // on. The path is absolute in the callers, which makes AT_FDCWD irrelevant.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

} // namespace

// With caseSensitive true only identical names are equal, even when the difference is in the
// extension alone: "b.tar.GZ" and "b.tar.gz" are two files. With it false, "A.JPG" equals "a.jpg".
TEST(FileSystemModel, EqualFilesIgnoresLetterCaseOnlyWhereTheFileSystemDoes)
{
    struct Case {
        const char* name;
        const char* other;
        bool caseSensitive;
        bool equal;
    };
    const Case cases[] = {
        {"IMG_01.JPG", "IMG_01.jpg", true, false}, // two files on this disk
        {"a.jpg", "a.JPG", true, false},
        {"A.jpg", "a.jpg", true, false},
        {"b.Tar.GZ", "B.tar.gz", true, false},
        {"b.tar.GZ", "b.tar.gz", true, false},
        {"b.tar.gz", "b.tar.gz", true, true},
        {"b.tar.gz", "b.tar", true, false},
        {"abc", "ABC", true, false},           // no extension: exact
        {"abc", "abc", true, true},
        {".Profile", ".profile", true, false}, // the only dot leads: exact
        {"a.b.c", "a.bxc", true, false},       // same length, fewer dots
        {"abc", "ABC", false, true},
        {"A.JPG", "a.jpg", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EqualFiles(QString::fromUtf8(c.name), QString::fromUtf8(c.other), c.caseSensitive), c.equal)
            << c.name << " / " << c.other << " cs=" << c.caseSensitive;
}

TEST(FileSystemModel, ShowsTheFolderWithRolesTextsAndColumns)
{
    // Four entries go to disk but three rows are expected, so the count also proves that the
    // default filter leaves .hidden out.
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(QDir(d).mkdir("sub"));
    WriteBytes(d + "/b.txt", 10);
    WritePng(d + "/A.png", 40, 30);
    WriteBytes(d + "/.hidden", 1);

    NuvelFileSystemModel model;
    EXPECT_EQ(model.objectName(), "NuvelFileSystemModel");
    const QModelIndex root = ShowFolder(model, d, 3);
    ASSERT_TRUE(root.isValid());
    // Names sort without regard to letter case, and folders are not grouped first: A.png precedes
    // b.txt, and sub comes last by its name. The row numbers used below rest on this order.
    EXPECT_EQ(RowNames(model, root), QStringList({"A.png", "b.txt", "sub"}));
    EXPECT_EQ(model.rootPath(), d);

    const QModelIndex png = model.index(0, 0, root);
    const QModelIndex txt = model.index(1, 0, root);
    const QModelIndex sub = model.index(2, 0, root);
    EXPECT_EQ(model.parent(txt), root);
    EXPECT_EQ(model.data(txt, NuvelFileSystemModel::FilePathRole).toString(), d + "/b.txt");
    EXPECT_EQ(model.data(txt, NuvelFileSystemModel::FileNameRole).toString(), "b.txt");
    EXPECT_EQ(model.data(txt, NuvelFileSystemModel::DisplayPathRole).toString(), QString(d + "/b.txt"));
    EXPECT_EQ(model.data(txt, NuvelFileSystemModel::RelativePathRole).toString(), "b.txt");
    EXPECT_EQ(model.data(sub, NuvelFileSystemModel::RelativePathRole).toString(), "sub");
    // The role carries the permission flags as a plain int, hence the conversion back.
    const QFile::Permissions perms = QFile::Permissions(model.data(txt, NuvelFileSystemModel::FilePermissionsRole).toInt());
    EXPECT_TRUE(perms & QFile::ReadUser);
    // A new model is read-only, so it takes the write bits out of its answer even though this test
    // has just written the file.
    EXPECT_FALSE(perms & (QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));

    EXPECT_EQ(model.data(txt.sibling(1, 1)).toString(), "10 bytes");
    // Folders answer with a placeholder in the size column and with an invalid value in the image
    // column, whereas a file that is no image still gets "0 x 0 x 0" there.
    EXPECT_EQ(model.data(sub.sibling(2, 1)).toString(), "--");
    EXPECT_EQ(model.data(txt.sibling(1, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    EXPECT_FALSE(model.data(txt, Qt::TextAlignmentRole).isValid());
    EXPECT_EQ(model.data(sub.sibling(2, 2)).toString(), model.type(sub));
    EXPECT_FALSE(model.data(sub.sibling(2, 4)).isValid());
    // The expected text comes from the same file's time in the system locale, because a fixed
    // string would hold on one machine only.
    EXPECT_EQ(model.data(txt.sibling(1, 3)).toString(),
              QLocale::system().toString(QFileInfo(d + "/b.txt").lastModified(), QLocale::ShortFormat));
    EXPECT_EQ(model.data(txt, Qt::DecorationRole).userType(), qMetaTypeId<QIcon>());
    EXPECT_FALSE(model.data(txt.sibling(1, 2), Qt::DecorationRole).isValid());

    // Image properties arrive from the gatherer: 0 x 0 x 0 until then.
    WaitUntil([&] { return model.data(png.sibling(0, 4)).toString() != "0 x 0 x 0"; });
    // Width, height and bits per pixel, in that order.
    EXPECT_EQ(model.data(png.sibling(0, 4)).toString(), "40 x 30 x 24");
    EXPECT_EQ(model.data(txt.sibling(1, 4)).toString(), "0 x 0 x 0");

    EXPECT_EQ(model.columnCount(QModelIndex()), 5);
    // Only column 0 has children. An index in another column must report no columns and no rows,
    // or a view would find the same subtree several times.
    EXPECT_EQ(model.columnCount(txt.sibling(1, 1)), 0);
    EXPECT_EQ(model.rowCount(root.sibling(root.row(), 1)), 0);
    // The invalid index stands for the root of the file system: its path and text are "/", it
    // counts as a folder, and its kind is empty.
    EXPECT_EQ(model.filePath(QModelIndex()), "/");
    EXPECT_TRUE(model.isDir(QModelIndex()));
    EXPECT_FALSE(model.isDir(txt));
    EXPECT_EQ(model.type(QModelIndex()), QString());
    EXPECT_EQ(model.data(QModelIndex()).toString(), "/");
}

TEST(FileSystemModel, HeaderTextsAndTheBoldSortColumn)
{
    NuvelFileSystemModel model;
    const char* titles[] = {"Name", "Size", "Kind", "Date Modified", "Image Properties"};
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(model.headerData(s, Qt::Horizontal).toString(), titles[s]);
    // Sections run from 0 to 4; anything beyond them, or a vertical header, gives an invalid value
    // instead of a text.
    EXPECT_FALSE(model.headerData(5, Qt::Horizontal).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft));
    // 75 is the bold weight on Qt 5's scale. Only the sort column returns a font, and before any
    // sort() call that is column 0.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().weight(), 75);
    EXPECT_FALSE(model.headerData(1, Qt::Horizontal, Qt::FontRole).isValid());
    // The bold font has to move with the sort column even though no folder has been shown yet.
    model.sort(2, Qt::AscendingOrder);
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::FontRole).isValid());
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().weight(), 75);
}

TEST(FileSystemModel, SizeTextsInAnEnglishLocale)
{
    // A default-constructed QLocale copies the current default, which is put back at the end so
    // that later tests in the process see their usual locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        qint64 size;
        const char* text;
    };
    // KB texts have no decimals, MB one, GB two and TB three. KB are cut off: 1048575 bytes are
    // 1023.999 KB and read "1023 KB". MB are rounded: 1073741823 bytes are 1023.999999 MB and read
    // "1024.0 MB". The pairs sit on either side of each unit's limit to hold both rules.
    const Case cases[] = {
        {0, "0 bytes"},           {1023, "1023 bytes"},        {1024, "1 KB"},
        {1048575, "1023 KB"},     {1048576, "1.0 MB"},         {1073741823, "1024.0 MB"},
        {1073741824, "1.00 GB"},  {1099511627776LL, "1.000 TB"},
    };
    QTemporaryDir tmp;
    NuvelFileSystemModel model;
    for (const Case& c : cases) {
        const QString path = tmp.path() + QStringLiteral("/f%1").arg(c.size);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Sparse: no blocks are written.
        if (!f.resize(c.size)) {
            std::cout << "skipping " << c.size << ": the file system refuses a file of that size\n";
            continue;
        }
        f.close();
        // Looking a path up is enough to get a node with its size; no root path is set and no
        // folder is listed here.
        const QModelIndex i = model.index(path, 1);
        ASSERT_TRUE(i.isValid());
        EXPECT_EQ(model.data(i).toString(), c.text) << c.size;
    }
    EXPECT_EQ(model.size(QModelIndex()), QString());
    QLocale::setDefault(saved);
}

TEST(FileSystemModel, DescendingRowsRunBackwardsAndAppendedNamesFollowInArrivalOrder)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    for (const char* n : {"c", "a", "b"})
        WriteBytes(d + "/" + n, 1);
    NuvelFileSystemModel model;
    QModelIndex root = ShowFolder(model, d, 3);
    // Takes effect at once, with no wait before the check, unlike the sort that a filter change
    // brings about.
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(RowNames(model, root), QStringList({"c", "b", "a"}));

    // Two new folders are appended after the sorted names.
    EXPECT_TRUE(model.mkdir(root, "z").isValid());
    const QModelIndex e = model.mkdir(root, "e");
    ASSERT_TRUE(e.isValid());
    // Positions count from 0: c, b and a take 0 to 2, z takes 3 and e takes 4.
    EXPECT_EQ(e.row(), 4);
    // Position of the first name that is not sorted in yet. Names from there on keep their arrival
    // order.
    EXPECT_EQ(FolderOf(model, d)->unsortedFrom, 3);
    // Descending order mirrors only the sorted part: rows 0, 1 and 2 show positions 2, 1 and 0,
    // while rows 3 and 4 show positions 3 and 4. Mirroring all five would put e first.
    EXPECT_EQ(RowNames(model, root), QStringList({"c", "b", "a", "z", "e"}));
    model.sort(0, Qt::AscendingOrder);  // the order alone: nothing re-sorted
    EXPECT_EQ(RowNames(model, root), QStringList({"a", "b", "c", "z", "e"}));
    // Row to path and path to row must be exact inverses, across the border between sorted and
    // appended names too.
    for (int r = 0; r < 5; ++r) {
        const QModelIndex i = model.index(r, 0, root);
        EXPECT_EQ(model.index(model.filePath(i)), i) << r;
    }

    // A forced sort takes the new names in; then row 0 of descending order
    // is the last position.
    model.setFilter(model.filter() | QDir::Hidden);
    // -1 means that no appended names are left. The forced sort runs later, so the test waits for
    // this value before it turns the order round.
    WaitUntil([&] { return FolderOf(model, d)->unsortedFrom == -1; });
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(RowNames(model, root), QStringList({"z", "e", "c", "b", "a"}));
}

TEST(FileSystemModel, SortsStablyByEveryColumn)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    for (const char* n : {"b", "A", "a", "B"})
        WriteBytes(d + "/" + n, 1);
    NuvelFileSystemModel model;
    // The order in which a disk lists its files is not fixed, so the lookups settle it before the
    // folder is shown. Names equal but for case then keep it: A before a, and b before B.
    LookUpInOrder(model, d, {"b", "A", "a", "B"});
    QModelIndex root = ShowFolder(model, d, 4);
    // The delayed sort and the gatherer's answers come when the machine
    // gets to them: wait for the order, not for a time.
    EXPECT_TRUE(WaitUntil([&] { return RowNames(model, root) == QStringList({"A", "a", "b", "B"}); }))
        << RowNames(model, root).join(QLatin1Char(' ')).toStdString();
    model.sort(0, Qt::DescendingOrder);
    // Descending is the exact mirror of ascending, ties included. A separate stable descending
    // sort would give b, B, A, a instead.
    EXPECT_EQ(RowNames(model, root), QStringList({"B", "b", "a", "A"}));
}

TEST(FileSystemModel, SortsBySizeDateAndKind)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(QDir(d).mkdir("f2"));
    ASSERT_TRUE(QDir(d).mkdir("f1"));
    WriteBytes(d + "/big", 300);
    WriteBytes(d + "/small", 3);
    WriteBytes(d + "/mid", 30);
    const QDateTime base = QDateTime::currentDateTime().addDays(-10);
    const struct {
        const char* name;
        int days;
    } times[] = {{"big", 2}, {"small", 1}, {"mid", 3}, {"f2", 5}, {"f1", 4}};
    // The times are set after the files are written, since writing would move them again, and
    // before the model exists, so that it never sees the earlier ones.
    for (const auto& t : times)
        SetModified(d + "/" + t.name, base.addDays(t.days));
    NuvelFileSystemModel model;
    LookUpInOrder(model, d, {"f2", "f1", "big", "small", "mid"});
    QModelIndex root = ShowFolder(model, d, 5);

    model.sort(1, Qt::AscendingOrder);
    // By size, folders come before files and tie with each other, so f2 stays before f1 as they
    // were looked up. The files follow with 3, 30 and 300 bytes.
    EXPECT_EQ(RowNames(model, root), QStringList({"f2", "f1", "small", "mid", "big"}));
    model.sort(1, Qt::DescendingOrder);
    // The whole list is mirrored, which puts the folders last and swaps f1 and f2.
    EXPECT_EQ(RowNames(model, root), QStringList({"big", "mid", "small", "f1", "f2"}));

    model.sort(3, Qt::AscendingOrder);
    // Oldest first, and folders are not set apart here: small is day 1, big 2, mid 3, f1 4 and f2
    // 5.
    EXPECT_EQ(RowNames(model, root), QStringList({"small", "big", "mid", "f1", "f2"}));

    model.sort(2, Qt::AscendingOrder);
    QString previous;
    for (int r = 0; r < model.rowCount(root); ++r) {
        const QString kind = model.type(model.index(r, 0, root));
        // The kind texts are not fixed here, so only their order is checked: no kind may be less
        // than the one before. The empty start value lets the first row pass.
        EXPECT_FALSE(kind < previous) << r;
        previous = kind;
    }
}

TEST(FileSystemModel, SortsByImagePropertiesBitsThenPixelsThenWidth)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(QDir(d).mkdir("folder"));
    WritePng(d + "/rgb100.png", 100, 100, QImage::Format_RGB888);
    WritePng(d + "/grey4000.png", 4000, 3000, QImage::Format_Grayscale8);
    WritePng(d + "/grey30x20.png", 30, 20, QImage::Format_Grayscale8);
    WritePng(d + "/grey20x30.png", 20, 30, QImage::Format_Grayscale8);
    WriteBytes(d + "/notes.txt", 5);
    NuvelFileSystemModel model;
    QModelIndex root = ShowFolder(model, d, 6);
    const QStringList images = {"rgb100.png", "grey4000.png", "grey30x20.png", "grey20x30.png"};
    // The sort below runs once, so the properties of all four images have to be in first; an image
    // still at zero would sort beside notes.txt.
    ASSERT_TRUE(WaitUntil([&] {
        for (const QString& n : images)
            if (model.data(model.index(d + "/" + n, 4)).toString().startsWith("0 x"))
                return false;
        return true;
    }));
    model.sort(4, Qt::AscendingOrder);
    // Bits decide first: the 8-bit grey4000.png with 12,000,000 pixels comes before the 24-bit
    // rgb100.png with 10,000. The two small images both have 600 pixels, so the width decides and
    // 20 comes before 30. The folder leads, and notes.txt follows with all zeros.
    EXPECT_EQ(RowNames(model, root),
              QStringList({"folder", "notes.txt", "grey20x30.png", "grey30x20.png", "grey4000.png", "rgb100.png"}));
    model.sort(4, Qt::DescendingOrder);
    EXPECT_EQ(RowNames(model, root).first(), "rgb100.png");
}

TEST(FileSystemModel, SortWithNothingChangedEmitsNoLayoutSignals)
{
    QTemporaryDir tmp;
    WriteBytes(tmp.path() + "/x", 1);
    NuvelFileSystemModel model;
    ShowFolder(model, tmp.path(), 1);
    QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
    // Asking for the column and order already in force must not make views lay themselves out
    // again.
    model.sort(model.SortColumn(), model.SortOrder());
    EXPECT_EQ(about.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    model.sort(1, Qt::AscendingOrder);
    // A new column announces one layout change, even though a single row cannot move.
    EXPECT_EQ(changed.count(), 1);
}

TEST(FileSystemModel, PersistentIndexKeepsItsColumnAndFollowsTheEntry)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    WriteBytes(d + "/a", 50);
    WriteBytes(d + "/b", 5);
    NuvelFileSystemModel model;
    QModelIndex root = ShowFolder(model, d, 2);
    // Column 3 is neither the name column nor the column sorted by below, so an index rebuilt with
    // a wrong column would show. By name, a is in row 0.
    QPersistentModelIndex p(model.index(0, 3, root));
    ASSERT_EQ(model.filePath(p), d + "/a");
    model.sort(1, Qt::AscendingOrder);
    // By size b has 5 bytes and a has 50, so a moves from row 0 to row 1 and the persistent index
    // has to move with it.
    EXPECT_EQ(p.row(), 1);
    EXPECT_EQ(p.column(), 3);
    EXPECT_EQ(model.filePath(p), d + "/a");
}

TEST(FileSystemModel, FiltersHideEntriesAtTheNextSortAndNameFiltersGreyOut)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    WriteBytes(d + "/keep.png", 1);
    WriteBytes(d + "/drop.txt", 1);
    WriteBytes(d + "/.hidden.png", 1);
    ASSERT_TRUE(QDir(d).mkdir("dir"));
    NuvelFileSystemModel model;
    QModelIndex root = ShowFolder(model, d, 3);

    // Disabled, not hidden, while name filters only disable.
    model.setNameFilters({"*.png"});
    Settle();
    EXPECT_EQ(model.nameFilters(), QStringList({"*.png"}));
    EXPECT_EQ(RowNames(model, root), QStringList({"dir", "drop.txt", "keep.png"}));
    EXPECT_FALSE(model.flags(model.index(d + "/drop.txt")) & Qt::ItemIsEnabled);
    EXPECT_TRUE(model.flags(model.index(d + "/keep.png")) & Qt::ItemIsEnabled);
    // Name filters apply to files only; a folder stays enabled although "dir" does not match
    // "*.png".
    EXPECT_TRUE(model.flags(model.index(d + "/dir")) & Qt::ItemIsEnabled);

    // A new file a path lookup shows goes with the next sort when rejected.
    WriteBytes(d + "/late.txt", 1);
    // The name does not match, but the filters only disable at this point, so the lookup still
    // adds the entry.
    EXPECT_TRUE(model.index(d + "/late.txt").isValid());
    model.setNameFilterDisables(false);
    Settle();
    EXPECT_EQ(RowNames(model, root), QStringList({"dir", "keep.png"}));
    // Once name filters hide, a lookup by path must not bring a rejected name back, although the
    // file is still on disk.
    EXPECT_FALSE(model.index(d + "/late.txt").isValid());

    model.setFilter(model.filter() | QDir::Hidden);
    Settle();
    // The hidden file also has to pass the name filter, which is still set; .hidden.png does.
    EXPECT_EQ(RowNames(model, root), QStringList({".hidden.png", "dir", "keep.png"}));
    // This replaces the whole filter. Without a flag for folders dir goes, and without Hidden so
    // does .hidden.png.
    model.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    Settle();
    EXPECT_EQ(RowNames(model, root), QStringList({"keep.png"}));
}

TEST(FileSystemModel, FlagsAndPermissionsFollowReadOnly)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    WriteBytes(d + "/f", 1);
    ASSERT_TRUE(QDir(d).mkdir("dir"));
    NuvelFileSystemModel model;
    ShowFolder(model, d, 2);
    const QModelIndex dir = model.index(d + "/dir");
    const QModelIndex f = model.index(d + "/f");
    // Only the name column can be dragged, so that one row does not offer the same file once for
    // each column.
    for (int c = 1; c < 5; ++c)
        EXPECT_FALSE(model.flags(f.sibling(f.row(), c)) & Qt::ItemIsDragEnabled) << c;
    EXPECT_TRUE(model.flags(f) & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(model.flags(f) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.permissions(f) & (QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
    EXPECT_EQ(model.flags(QModelIndex()), Qt::ItemFlags());

    // The answers are worked out on request: the indexes fetched earlier show the new state
    // without another listing.
    model.setReadOnly(false);
    EXPECT_TRUE(model.permissions(f) & QFile::WriteUser);
    EXPECT_TRUE(model.flags(f) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(f) & Qt::ItemIsDropEnabled);
    // A folder takes drops and a file does not, and both need the model to be writable.
    EXPECT_TRUE(model.flags(dir) & Qt::ItemIsDropEnabled);
    EXPECT_FALSE(model.flags(f.sibling(f.row(), 1)) & Qt::ItemIsEditable);
}

TEST(FileSystemModel, SetRootPathToTheSameOrAMissingFolderChangesNothing)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    WriteBytes(d + "/f", 1);
    NuvelFileSystemModel model;
    EXPECT_FALSE(model.RootPathSet());
    QModelIndex root = ShowFolder(model, d, 1);
    QSignalSpy changed(&model, &NuvelFileSystemModel::rootPathChanged);
    // The same folder and a missing one both return the current root index and send no signal, so
    // a caller cannot tell from the result that a path was refused.
    EXPECT_EQ(model.setRootPath(d), root);
    EXPECT_EQ(model.setRootPath(d + "/missing"), root);
    EXPECT_EQ(model.rootPath(), d);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(model.index(d + "/missing").isValid());

    NuvelFileSystemModel fresh;
    // A null path counts as setting the root, but leaves no folder shown. A refused path after it
    // therefore returns the invalid index.
    fresh.setRootPath(QString());
    EXPECT_TRUE(fresh.RootPathSet());
    EXPECT_EQ(fresh.setRootPath(d + "/missing"), QModelIndex());
}

TEST(FileSystemModel, FetchMoreWaitsForTheFirstRootPath)
{
    QTemporaryDir tmp;
    WriteBytes(tmp.path() + "/f", 1);
    NuvelFileSystemModel model;
    const QModelIndex i = model.index(tmp.path());
    ASSERT_TRUE(i.isValid());
    EXPECT_TRUE(model.canFetchMore(i));
    // Before any root path is set this call does nothing, so the folder still reports that it can
    // be fetched. If it were marked as fetched here, setRootPath would have nothing left to start.
    model.fetchMore(i);
    EXPECT_TRUE(model.canFetchMore(i));
    model.setRootPath(tmp.path());
    // Holds as soon as setRootPath returns, before the listing itself has come in.
    EXPECT_FALSE(model.canFetchMore(i));
}

TEST(FileSystemModel, WatchedFolderListsAgainWhenAFileAppearsOrGoes)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    WriteBytes(d + "/one", 1);
    NuvelFileSystemModel model;
    QModelIndex root = ShowFolder(model, d, 1);
    WriteBytes(d + "/two", 1);
    // The changes to the folder are noticed later, so the test waits for the rows they lead to. No
    // call here asks for a new listing.
    ASSERT_TRUE(WaitUntil([&] { return model.rowCount(root) == 2; }));
    EXPECT_EQ(RowNames(model, root), QStringList({"one", "two"}));
    ASSERT_TRUE(QFile::remove(d + "/one"));
    ASSERT_TRUE(WaitUntil([&] { return RowNames(model, root) == QStringList({"two"}); }));
}

TEST(FileSystemModel, MergeKeepsTheChildOnTheWayToTheShownFolder)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(QDir(d).mkpath("sub/deeper"));
    WriteBytes(d + "/x", 1);
    WriteBytes(d + "/sub/deeper/f", 1);
    NuvelFileSystemModel model;
    // The shown folder lies two levels below d. That makes d a node that exists only on the way
    // there, whose listings the test can supply itself.
    ShowFolder(model, d + "/sub/deeper", 1);
    Folder* top = FolderOf(model, d);
    ASSERT_TRUE(top);
    // The model has to handle the signal within the emit, because the child count is checked on
    // the next line without a wait.
    emit model.Gatherer().newListOfFiles(d, {QFileInfo(d + "/x"), QFileInfo(d + "/sub")});
    EXPECT_EQ(top->NumChildren(), 2);
    // An empty listing would normally remove every child. sub has to stay, since removing it would
    // take the shown folder below it away as well; x has no such reason and goes.
    emit model.Gatherer().newListOfFiles(d, {});
    ASSERT_EQ(top->NumChildren(), 1);
    // Each child is kept as a pair of its name and its node.
    EXPECT_EQ(top->children.front().first, "sub");
    EXPECT_EQ(model.rowCount(model.index(d + "/sub/deeper")), 1);
}

TEST(FileSystemModel, NamesThatDifferInLetterCaseAreTwoEntries)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    for (const char* name : {"a.jpg", "a.JPG", "b.Tar.GZ", "B.tar.gz"})
        WriteBytes(d + "/" + name, 1);
    NuvelFileSystemModel model;
    // The connection is made before the folder is shown, so the real listing cannot pass unseen.
    // If that listing came in after the made-up one below, it would bring a.JPG back.
    bool listed = false;
    QObject::connect(&model.Gatherer(), &NuvelFileInfoGatherer::newListOfFiles,
                     [&](const QString& path, const QFileInfoList&) { listed = listed || path == d; });
    LookUpInOrder(model, d, {"a.jpg", "a.JPG", "b.Tar.GZ", "B.tar.gz"});
    QModelIndex root = ShowFolder(model, d, 4);
    // The real listing is in before the made-up one below.
    ASSERT_TRUE(WaitUntil([&] { return listed; }));
    Settle();
    Folder* folder = FolderOf(model, d);
    ASSERT_NE(folder->Child("a.jpg"), nullptr);
    ASSERT_NE(folder->Child("a.JPG"), nullptr);
    EXPECT_NE(folder->Child("a.JPG"), folder->Child("a.jpg"));
    // The lookup is exact: a.jpg and a.JPG both exist, and neither answers for A.JPG.
    EXPECT_EQ(folder->Child("A.JPG"), nullptr);
    EXPECT_EQ(RowNames(model, root), QStringList({"a.jpg", "a.JPG", "b.Tar.GZ", "B.tar.gz"}));
    // Each name gives its own file.
    EXPECT_EQ(model.filePath(model.index(d + "/a.JPG")), d + "/a.JPG");
    EXPECT_EQ(model.filePath(model.index(d + "/a.jpg")), d + "/a.jpg");

    // a.JPG renamed to a.Jpg on disk: one listing adds the new name and
    // drops the old one.
    emit model.Gatherer().newListOfFiles(d, QFileInfoList{QFileInfo(d + "/a.jpg"), QFileInfo(d + "/a.Jpg"),
                                                           QFileInfo(d + "/b.Tar.GZ"), QFileInfo(d + "/B.tar.gz")});
    // Only the listing counts, not the disk: a.JPG still exists there but is not in the list, so
    // its node goes. The folder pointer stays good, because a merge changes the folder's children
    // and not the folder.
    EXPECT_EQ(folder->Child("a.JPG"), nullptr);
    ASSERT_NE(folder->Child("a.Jpg"), nullptr);
    // The nodes change at once, but the new name takes its sorted place only with the sort that
    // follows later.
    Settle();
    // Equal names ignoring case keep the order the listings gave them.
    EXPECT_EQ(RowNames(model, root), QStringList({"a.jpg", "a.Jpg", "b.Tar.GZ", "B.tar.gz"}));
}

TEST(FileSystemModel, ImagePropertiesAndThumbnailsAnnounceTheirItems)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    WritePng(d + "/p.png", 8, 6);
    NuvelFileSystemModel model;
    QModelIndex root = ShowFolder(model, d, 1);
    QSignalSpy props(&model, &NuvelFileSystemModel::UpdateIndex);
    // Emitted by hand, so that exactly one announcement is expected and it can be checked without
    // waiting.
    emit model.Gatherer().UpdateFile(d + "/p.png");
    ASSERT_EQ(props.count(), 1);
    const QModelIndex got = props.last().at(0).value<QModelIndex>();
    // New image properties concern column 4, so that is the column announced; a thumbnail belongs
    // to the name and is announced in column 0.
    EXPECT_EQ(got, model.index(d + "/p.png", 4));
    EXPECT_EQ(got.column(), 4);

    QSignalSpy thumbs(&model, &NuvelFileSystemModel::UpdateThumbIndex);
    model.OnUpdateThumbnail(d + "/p.png");
    ASSERT_EQ(thumbs.count(), 1);
    EXPECT_EQ(thumbs.at(0).at(0).value<QModelIndex>(), model.index(0, 0, root));
}

TEST(FileSystemModel, BrokenLinksAndVanishedFilesStillAnswer)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    WriteBytes(d + "/gone", 3);
    WriteBytes(d + "/stays", 1);
    // The target comes first and the link's own name second. The target is never created, which
    // leaves the link broken.
    ASSERT_TRUE(QFile::link(d + "/nowhere", d + "/broken"));
    NuvelFileSystemModel model;
    QModelIndex root = ShowFolder(model, d, 2);
    // A broken link is a system entry: shown only on request.
    EXPECT_EQ(RowNames(model, root), QStringList({"gone", "stays"}));
    model.setFilter(model.filter() | QDir::System);
    ASSERT_TRUE(WaitUntil([&] { return model.rowCount(root) == 3; }));
    EXPECT_EQ(RowNames(model, root), QStringList({"broken", "gone", "stays"}));

    // The file goes before the watcher's listing: its row still answers
    // from what was gathered, then the listing takes it away.
    ASSERT_TRUE(QFile::remove(d + "/gone"));
    // The values are dropped: the loop only requires that every query returns for a file that is
    // gone. Three rows, five columns and eight roles make 120 calls. Do not add a wait before the
    // size check below, or the watcher's listing could remove the row first.
    for (int r = 0; r < model.rowCount(root); ++r)
        for (int c = 0; c < 5; ++c)
            for (int role : {int(Qt::DisplayRole), int(Qt::DecorationRole), int(Qt::TextAlignmentRole),
                             int(NuvelFileSystemModel::FilePathRole), int(NuvelFileSystemModel::FileNameRole),
                             int(NuvelFileSystemModel::FilePermissionsRole),
                             int(NuvelFileSystemModel::DisplayPathRole),
                             int(NuvelFileSystemModel::RelativePathRole)})
                model.data(model.index(r, c, root), role);
    // The size is the one gathered while the file existed, as the disk can no longer give it.
    EXPECT_EQ(model.data(model.index(d + "/gone", 1)).toString(), "3 bytes");
    ASSERT_TRUE(WaitUntil([&] { return RowNames(model, root) == QStringList({"broken", "stays"}); }));
    // After the listing has removed the row, looking up the path must not make a new node for a
    // file that does not exist.
    EXPECT_FALSE(model.index(d + "/gone").isValid());
}

// The column titles are looked up under the model's full class name, which
// is the context its texts carry in the catalogues.
TEST(FileSystemModel, HeaderTextsFollowTheInterfaceLanguage)
{
    struct Language {
        const char* code;
        const char* texts[5];
    };
    const Language languages[] = {
        {"de", {"Name", "Größe", "Art", "Änderungsdatum", "Bildeigenschaften"}},
        {"fr", {"Nom", "Taille", "Type", "Date de modification", "Propriétés de l'image"}},
    };
    // Resources in a statically linked library are not registered by themselves; without this the
    // catalogues might not be found.
    Q_INIT_RESOURCE(NuvelLib); // the library's catalogues
    NuvelFileSystemModel model;
    for (const Language& language : languages) {
        // The translator lives for one pass only and is removed before it is destroyed, so each
        // language is checked without the one before it.
        QTranslator catalogue;
        ASSERT_TRUE(catalogue.load(QStringLiteral(":/translate/Translations/nuvellib_%1.qm").arg(QLatin1String(language.code))));
        QCoreApplication::installTranslator(&catalogue);
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                QString::fromUtf8(language.texts[column]))
                << language.code << " column " << column;
        QCoreApplication::removeTranslator(&catalogue);
    }
    // With no catalogue installed the title falls back to its source text.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Size"));
}
