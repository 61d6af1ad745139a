/*
 * Tests how volumes are found in a Linux mount table, how they are worked into a list of places,
 * and how a watcher reports the ones that come and go. What counts as a volume depends on a volume
 * source shared by the whole process: a table file and a list of root folders. Tests that install
 * their own source save the current one first and put it back afterwards, by the fixture or by
 * hand. With the fixture, a test rewrites a fake table and then asks the functions or waits for
 * the watcher's signals.
 */
#include "filedialog/MountWatcher.h"

#include "filedialog/DisplayPaths.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

using namespace Nuvel::Document::FileFormat;

namespace {

// A made-up machine: volume roots and a mount table in a temporary folder,
// installed as the process's volume source for the test's life.
class FakeMountsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Saved before anything is installed, because TearDown puts this value back for the tests
        // that follow in the same process.
        saved = CurrentVolumeSource();
        base = dir.path();
        for (const char* root : {"media/anna", "run/media/anna", "media", "mnt"})
            ASSERT_TRUE(QDir(base).mkpath(QString::fromLatin1(root)));
        source.mountTable = base + QStringLiteral("/mountinfo");
        // The roots overlap: media/anna is a root and also a folder right below the root media.
        // The tests below rely on this to check that a root is not taken for a volume of another
        // root.
        source.roots = QStringList{base + QStringLiteral("/media/anna"), base + QStringLiteral("/run/media/anna"),
                                   base + QStringLiteral("/media"), base + QStringLiteral("/mnt")};
        // The table is written before the source is installed, so the source never names a file
        // that is not there yet.
        WriteMounts({});
        SetVolumeSource(source);
    }
    void TearDown() override { SetVolumeSource(saved); }

    // Rewrites the table in place with the root file system and `points`
    // (paths below the fake machine, kernel-escaped as they are written).
    void WriteMounts(const QStringList& points)
    {
        // Truncating keeps the same file under the same name, so a watcher sees a change of
        // content. The test with the rename covers a table that is replaced by another file.
        QFile table(source.mountTable);
        ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
        table.write("21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n");
        // Each line gets its own id, and 21 names the root line above as its parent. The device is
        // the same for each point, so tests that need different devices write their table
        // themselves.
        int id = 30;
        for (const QString& point : points) {
            QByteArray escaped = QFile::encodeName(base + point);
            // Fields in the table are separated by blanks, so a blank within a path must be
            // written as backslash 040, or the path would end there.
            escaped.replace(' ', "\\040");
            table.write(QByteArray::number(id++) + " 21 8:17 / " + escaped + " rw - vfat /dev/sdb1 rw\n");
        }
    }

    QString Path(const char* relative) const { return base + QString::fromLatin1(relative); }
    QUrl Url(const char* relative) const { return QUrl::fromLocalFile(Path(relative)); }

    QTemporaryDir dir;
    QString base;
    // A test that changes this copy has to pass it to SetVolumeSource() again, as the test without
    // a table does. WriteMounts() also takes the file name from here.
    VolumeSource source;
    VolumeSource saved;
};

// The path is written as on the fake machine; the fixture's Path() puts it below the temporary
// folder.
struct PlaceCase {
    const char* path;
    bool volumePlace;
    bool insideVolume;
};

} // namespace

TEST(MountTable, MountPointsAreReadWithTheirEscapesDecoded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("mountinfo"));
    QFile table(path);
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("21 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                "\n"
                "too short\n"
                "35 21 8:17 / /media/anna/MY\\040CARD rw - vfat /dev/sdb1 rw\n"
                "36 21 8:18 / /mnt/back\\134slash\\011tab rw - ext4 /dev/sdc1 rw\n"
                "37 21 8:19 / /mnt/bad\\9escape rw - ext4 /dev/sdd1 rw\n");
    // Closing flushes the buffered lines to disk; the function opens the file anew by its path.
    table.close();
    EXPECT_EQ(ReadMountPoints(path),
              (QStringList{QStringLiteral("/"), QStringLiteral("/media/anna/MY CARD"),
                           QStringLiteral("/mnt/back\\slash\ttab"), QStringLiteral("/mnt/bad\\9escape")}));
    // A table that cannot be opened gives an empty list, the same answer as a table without
    // mounts.
    EXPECT_TRUE(ReadMountPoints(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST(MountTable, TheDefaultSourceIsTheKernelTableAndTheDesktopRoots)
{
    const VolumeSource source = DefaultVolumeSource();
    EXPECT_EQ(source.mountTable, QStringLiteral("/proc/self/mountinfo"));
    EXPECT_TRUE(source.roots.contains(QStringLiteral("/media")));
    EXPECT_TRUE(source.roots.contains(QStringLiteral("/mnt")));
    // Checked with ASSERT because the next lines index into the list. The first two roots are only
    // compared by their start, since the rest of the path depends on the machine.
    ASSERT_EQ(source.roots.size(), 4);
    EXPECT_TRUE(source.roots.at(0).startsWith(QStringLiteral("/media/")));
    EXPECT_TRUE(source.roots.at(1).startsWith(QStringLiteral("/run/media/")));
    // This machine's own table has its root file system.
    EXPECT_TRUE(ReadMountPoints(source.mountTable).contains(QStringLiteral("/")));
}

TEST_F(FakeMountsFixture, VolumesAreTheMountsRightBelowARootSortedByName)
{
    // The table alone decides: none of these volume folders is created on disk. The disk with a
    // blank in its name also takes the path through escaping and decoding.
    WriteMounts({QStringLiteral("/mnt/backup"), QStringLiteral("/media/anna/CARD"),
                 QStringLiteral("/media/anna/alpha disk"), QStringLiteral("/run/media/anna/Stick"),
                 // Not volumes: a root itself, a mount inside a volume, a
                 // mount elsewhere, another user's folder.
                 QStringLiteral("/media/anna"), QStringLiteral("/mnt/backup/inner"), QStringLiteral("/srv/data"),
                 QStringLiteral("/media/bob/X"),
                 // Mounted twice: listed once.
                 QStringLiteral("/media/anna/CARD")});
    // Volumes of different roots are sorted together, and without regard to case: alpha disk,
    // backup, CARD, Stick. By character code the capitals CARD and Stick would come first.
    EXPECT_EQ(GetVolumeUrls(), (QList<QUrl>{Url("/media/anna/alpha disk"), Url("/mnt/backup"),
                                            Url("/media/anna/CARD"), Url("/run/media/anna/Stick")}));
}

TEST_F(FakeMountsFixture, NoTableMeansNoVolumes)
{
    // The changed path takes effect with the next SetVolumeSource(). A missing table is treated as
    // no volumes, not as an error.
    source.mountTable = base + QStringLiteral("/no-such-table");
    SetVolumeSource(source);
    EXPECT_TRUE(GetVolumeUrls().isEmpty());
}

TEST_F(FakeMountsFixture, VolumePlacesAreFoldersRightBelowARoot)
{
    // The fake table lists just the root file system, so the path decides here and no mount is
    // needed. /media/anna is a root and so no volume place, yet it lies below the root /media and
    // counts as inside. /mntx/backup shares its first letters with /mnt, so a comparison has to
    // stop at a slash. A slash at the end changes nothing.
    const PlaceCase cases[] = {
        {"/media/anna/CARD", true, true},
        {"/media/anna/CARD/", true, true},
        {"/run/media/anna/Stick", true, true},
        {"/mnt/backup", true, true},
        {"/media/cdrom", true, true},
        {"/media/anna", false, true},
        {"/media/anna/CARD/photos", false, true},
        {"/mnt/backup/2024/june", false, true},
        {"/mnt", false, false},
        {"/media", false, false},
        {"/home/anna/Pictures", false, false},
        {"/mntx/backup", false, false},
    };
    for (const PlaceCase& c : cases) {
        EXPECT_EQ(IsVolumePlace(Path(c.path)), c.volumePlace) << c.path;
        EXPECT_EQ(IsInsideVolume(Path(c.path)), c.insideVolume) << c.path;
    }
}

// A root at the top of the file system: a folder right below "/" (its only
// slash the first character) is a volume place; "/" itself and a folder
// one further down are not.
TEST(MountTable, VolumePlacesRightBelowTheTopFolderWhenItIsARoot)
{
    const VolumeSource saved = CurrentVolumeSource();
    VolumeSource top;
    // The paths are used as they stand, without a temporary folder in front, since the root is the
    // real top folder.
    top.roots = QStringList{QStringLiteral("/")};
    SetVolumeSource(top);
    const struct {
        const char* path;
        bool volumePlace;
    } cases[] = {
        {"/srv", true}, {"/srv/", true}, {"/s", true}, {"/", false}, {"/srv/data", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsVolumePlace(QString::fromLatin1(c.path)), c.volumePlace) << c.path;
    // No fixture does this here. The loop uses EXPECT, which goes on after a failure, so this line
    // is reached in either case.
    SetVolumeSource(saved);
}

TEST_F(FakeMountsFixture, AMountedVolumeGoesAfterTheLeadingVolumePlaces)
{
    // Both folders lie outside the fake machine's roots, so either one ends the run of volume
    // places at the start of a list.
    const QUrl documents = QUrl::fromLocalFile(QStringLiteral("/home/anna/Documents"));
    const QUrl pictures = QUrl::fromLocalFile(QStringLiteral("/home/anna/Pictures"));
    const QString card = Path("/media/anna/CARD");
    // Two volumes at the start: the new one becomes the third place.
    EXPECT_EQ(InsertVolumePlace({Url("/mnt/a"), Url("/mnt/b"), documents}, card),
              (QList<QUrl>{Url("/mnt/a"), Url("/mnt/b"), QUrl::fromLocalFile(card), documents}));
    // No volume at the start: it becomes the first place.
    EXPECT_EQ(InsertVolumePlace({documents, Url("/mnt/a")}, card),
              (QList<QUrl>{QUrl::fromLocalFile(card), documents, Url("/mnt/a")}));
    // A folder on a volume at the start counts in the run.
    EXPECT_EQ(InsertVolumePlace({Url("/mnt/a/photos"), pictures}, card),
              (QList<QUrl>{Url("/mnt/a/photos"), QUrl::fromLocalFile(card), pictures}));
    // With no places at all the volume becomes the only one.
    EXPECT_EQ(InsertVolumePlace({}, card), (QList<QUrl>{QUrl::fromLocalFile(card)}));
    // The computer's disk stays the first place.
    EXPECT_EQ(InsertVolumePlace({GetComputerPlaceUrl(), Url("/mnt/a"), documents}, card),
              (QList<QUrl>{GetComputerPlaceUrl(), Url("/mnt/a"), QUrl::fromLocalFile(card), documents}));
    // The computer is passed over although it is no volume. The run ends right behind it, so the
    // card goes to row 1.
    EXPECT_EQ(InsertVolumePlace({GetComputerPlaceUrl(), documents}, card),
              (QList<QUrl>{GetComputerPlaceUrl(), QUrl::fromLocalFile(card), documents}));
}

TEST_F(FakeMountsFixture, AnUnmountRemovesOnlyTheVolumePlacesThatAreGone)
{
    const QUrl documents = QUrl::fromLocalFile(QStringLiteral("/home/anna/Documents"));
    // The list mixes volumes with folders on them, for a mounted and an unmounted volume, and one
    // folder that has nothing to do with volumes.
    const QList<QUrl> places{Url("/mnt/a"), Url("/media/anna/CARD"), Url("/mnt/a/photos"), documents,
                             Url("/media/anna/CARD/dcim")};
    // The second argument lists what is still mounted. CARD is missing from it, so its own place
    // goes, while the folder dcim on it stays, as do the other places in their order.
    EXPECT_EQ(PruneVolumePlaces(places, {Url("/mnt/a")}),
              (QList<QUrl>{Url("/mnt/a"), Url("/mnt/a/photos"), documents, Url("/media/anna/CARD/dcim")}));
    // With both volumes mounted the list comes back unchanged.
    EXPECT_EQ(PruneVolumePlaces(places, {Url("/mnt/a"), Url("/media/anna/CARD")}), places);
}

TEST_F(FakeMountsFixture, TheWatcherReportsVolumesThatComeAndGo)
{
    // Written before the watcher is made, so that backup is part of what it starts from. The count
    // of 1 further down shows that it is not announced as new.
    WriteMounts({QStringLiteral("/mnt/backup")});
    MountWatcher watcher;
    QSignalSpy mounted(&watcher, &MountWatcher::volumeMounted);
    QSignalSpy unmounted(&watcher, &MountWatcher::volumeUnmounted);

    // A mount outside the roots is no volume: nothing is said.
    WriteMounts({QStringLiteral("/mnt/backup"), QStringLiteral("/srv/data")});
    // Waits the full half second, as no signal is expected. The wait runs the event loop, so a
    // wrong signal would have the chance to arrive.
    EXPECT_FALSE(mounted.wait(500));
    EXPECT_EQ(unmounted.count(), 0);

    WriteMounts({QStringLiteral("/mnt/backup"), QStringLiteral("/media/anna/CARD")});
    ASSERT_TRUE(mounted.wait(5000));
    ASSERT_EQ(mounted.count(), 1);
    // The signal carries the path as a string, not a URL.
    EXPECT_EQ(mounted.at(0).at(0).toString(), Path("/media/anna/CARD"));
    EXPECT_EQ(unmounted.count(), 0);

    // Leaves out backup and keeps CARD, so one volume has gone and the one that stayed must not be
    // reported as mounted again.
    WriteMounts({QStringLiteral("/media/anna/CARD")});
    ASSERT_TRUE(unmounted.wait(5000));
    EXPECT_EQ(unmounted.count(), 1);
    EXPECT_EQ(mounted.count(), 1);
}

TEST_F(FakeMountsFixture, TheWatcherFollowsATableReplacedByARename)
{
    MountWatcher watcher;
    QSignalSpy mounted(&watcher, &MountWatcher::volumeMounted);
    // Lies beside the table, so that the rename stays within one file system and swaps the file in
    // one step.
    const QString fresh = source.mountTable + QStringLiteral(".new");
    QFile table(fresh);
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("21 1 8:1 / / rw - ext4 /dev/sda1 rw\n30 21 8:17 / " + QFile::encodeName(Path("/mnt/disk")) +
                " rw - ext4 /dev/sdb1 rw\n");
    table.close();
    // The C function is used because QFile::rename() does not overwrite an existing file. The name
    // now belongs to another file, so a watch tied to the old one would see nothing more.
    ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(source.mountTable).constData()), 0);
    ASSERT_TRUE(mounted.wait(5000));
    EXPECT_EQ(mounted.at(0).at(0).toString(), Path("/mnt/disk"));

    // Writes to the replacement in place. The second signal proves that the watcher has gone on to
    // the new file and not just noticed the swap.
    WriteMounts({QStringLiteral("/mnt/disk"), QStringLiteral("/mnt/other")});
    // wait() asks for a further signal, not the one already received. Since disk is known by now,
    // only other is new.
    ASSERT_TRUE(mounted.wait(5000));
    EXPECT_EQ(mounted.last().at(0).toString(), Path("/mnt/other"));
}

// The kernel's own table: a real mount below a temporary root. Needs the
// right to mount (root in a container); skipped elsewhere.
TEST(MountWatcherKernel, TheKernelTableReportsARealMount)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("root/vol")));
    const VolumeSource saved = CurrentVolumeSource();
    // Keeps the kernel's own table and swaps only the roots, so that other mounts of the machine
    // cannot count as volumes.
    VolumeSource source = DefaultVolumeSource();
    source.roots = QStringList{dir.filePath(QStringLiteral("root"))};
    SetVolumeSource(source);
    const QString volume = dir.filePath(QStringLiteral("root/vol"));
    const QByteArray target = QFile::encodeName(volume);
    {
        // The watcher lives in an inner block, so that it is gone before the saved source is put
        // back at the end.
        MountWatcher watcher;
        QSignalSpy mounted(&watcher, &MountWatcher::volumeMounted);
        QSignalSpy unmounted(&watcher, &MountWatcher::volumeUnmounted);
        // A tmpfs needs no device, hence the name "none". It is mounted after the watcher and the
        // spies exist, or the mount would belong to the starting state.
        if (::mount("none", target.constData(), "tmpfs", 0, "size=64k") != 0) {
            // GTEST_SKIP() returns from the test at once, so the source must be put back before
            // it.
            SetVolumeSource(saved);
            GTEST_SKIP() << "no right to mount here";
        }
        // The result is kept and checked later. An ASSERT here would leave the test with the file
        // system still mounted below the temporary folder.
        const bool sawMount = mounted.wait(5000);
        EXPECT_EQ(GetVolumeUrls(), QList<QUrl>{QUrl::fromLocalFile(volume)});
        ::umount2(target.constData(), MNT_DETACH);
        // Detaching takes the mount out of the tree at once, even if something still uses it, so
        // the table changes without delay.
        const bool sawUnmount = unmounted.wait(5000);
        EXPECT_TRUE(sawMount);
        ASSERT_EQ(mounted.count(), 1);
        EXPECT_EQ(mounted.at(0).at(0).toString(), volume);
        EXPECT_TRUE(sawUnmount);
    }
    SetVolumeSource(saved);
}

// A volume with a file system label is named by it (udev's link names carry
// "\x20" for blanks); one without is named by its mount folder; both sort by
// the name shown.
TEST_F(FakeMountsFixture, VolumesShowTheirLabelOrTheirMountFolder)
{
    ASSERT_TRUE(QDir(base).mkpath(QStringLiteral("dev")));
    ASSERT_TRUE(QDir(base).mkpath(QStringLiteral("by-label")));
    // Plain empty files take the place of device nodes; a link just needs something to lead to.
    for (const char* device : {"sdb1", "sdc1"}) {
        QFile node(base + QStringLiteral("/dev/") + QLatin1String(device));
        ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    }
    // The target is relative to the link's own folder, so ../dev/sdb1 leads to the file made
    // above, the same path that the table names as the device.
    ASSERT_TRUE(QFile::link(QStringLiteral("../dev/sdb1"), base + QStringLiteral("/by-label/Holiday\\x20Stick")));
    // A link that leads nowhere must not disturb the search for the other labels.
    ASSERT_TRUE(QFile::link(QStringLiteral("../dev/nothing"), base + QStringLiteral("/by-label/Gone")));
    // The +1 skips the leading slash, so that the folder is made below the temporary folder and
    // not at the top of the real file system.
    for (const char* folder : {"/media/anna/sdb1", "/media/anna/zeta"})
        ASSERT_TRUE(QDir(base).mkpath(QString::fromLatin1(folder + 1)));
    {
        // In its own block, so that the file is closed and its lines are on disk before the first
        // lookup. The two mounts name different devices, which WriteMounts() cannot do.
        QFile table(source.mountTable);
        ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
        table.write("21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n");
        table.write("30 21 8:17 / " + QFile::encodeName(Path("/media/anna/sdb1")) + " rw shared:5 - vfat " +
                    QFile::encodeName(Path("/dev/sdb1")) + " rw\n");
        table.write("31 21 8:33 / " + QFile::encodeName(Path("/media/anna/zeta")) + " rw - ext4 " +
                    QFile::encodeName(Path("/dev/sdc1")) + " rw\n");
    }
    source.labelFolder = base + QStringLiteral("/by-label");
    SetVolumeSource(source);

    // The mount folder leads to its table line, the line to the device sdb1, and the device to the
    // link, whose name gives the label with backslash x20 turned into a blank.
    EXPECT_EQ(VolumeLabel(Path("/media/anna/sdb1")), QStringLiteral("Holiday Stick"));
    EXPECT_EQ(VolumeLabel(Path("/media/anna/sdb1/")), QStringLiteral("Holiday Stick"));
    EXPECT_EQ(GetDisplayName(Path("/media/anna/sdb1")), QStringLiteral("Holiday Stick"));
    // The device sdc1 exists but no link leads to it, so the label is empty and the display name
    // falls back to the folder's name.
    EXPECT_TRUE(VolumeLabel(Path("/media/anna/zeta")).isEmpty());
    EXPECT_EQ(GetDisplayName(Path("/media/anna/zeta")), QStringLiteral("zeta"));
    // Not volume places: no label is looked up.
    EXPECT_TRUE(VolumeLabel(Path("/media/anna")).isEmpty());
    // A file on a labelled volume keeps its own name; the label stands for the mount folder alone.
    EXPECT_EQ(GetDisplayName(Path("/media/anna/sdb1/photo.jpg")), QStringLiteral("photo.jpg"));
    // The label changes the shown name and the sorting, while the URLs still hold the mount
    // folders.
    EXPECT_EQ(GetVolumeUrls(), (QList<QUrl>{Url("/media/anna/sdb1"), Url("/media/anna/zeta")}));
    // Without a label folder every volume is named by its folder.
    source.labelFolder.clear();
    SetVolumeSource(source);
    EXPECT_EQ(GetDisplayName(Path("/media/anna/sdb1")), QStringLiteral("sdb1"));
}

// The user's places are the folders that exist, each once: a fresh account
// with only a Pictures folder gets its home and that.
TEST(UserPlaces, OnlyFoldersThatExistEachOnce)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Pictures")));
    // Both variables are changed for the whole process, so their values are kept to be put back.
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // Points into the new home, where no such folder exists, so the settings of the user who runs
    // the test cannot name other folders.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    const QList<QUrl> places = GetUserPlaceUrls();
    // The environment is restored before the result is checked. The places are already in the list
    // and do not depend on it any more.
    qputenv("HOME", savedHome);
    // qgetenv() gives an empty value for a variable that is not set, so in that case it is removed
    // again and not left behind as an empty one.
    if (savedConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfig);
    EXPECT_EQ(places, (QList<QUrl>{QUrl::fromLocalFile(home.path()),
                                   QUrl::fromLocalFile(home.path() + QStringLiteral("/Pictures"))}));
}
