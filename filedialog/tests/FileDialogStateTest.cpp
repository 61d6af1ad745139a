/*
 * Checks that the dialog's layout, places, history and view settings survive being turned into
 * bytes and back, and that damaged bytes are refused. StateDialog supplies real Qt widgets, so
 * that Qt's own saved bytes are exercised, and StateFixture replaces the mount table so the test
 * decides which volumes exist. A typical test arranges one dialog, saves it, alters the decoded
 * fields or the raw bytes, and restores into a new dialog whose starting values reveal what was
 * touched. The last test goes through QSettings in a temporary folder.
 */
#include "filedialog/FileDialogState.h"
#include "filedialog/MountWatcher.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QListView>
#include <QListWidget>
#include <QSettings>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace Nuvel::Document::FileFormat;

namespace {

// A stand-in dialog with the real widgets whose state is kept (window,
// splitter, detail header) and plain values for the rest.
class StateDialog : public FileDialogStateHost {
public:
    // The widgets are never deleted by hand: the splitter and the tree are children of the window,
    // and addWidget hands the two panes to the splitter. The window goes with the dialog and takes
    // them along.
    StateDialog()
    {
        window.resize(700, 420);
        splitter = new QSplitter(Qt::Horizontal, &window);
        splitter->setGeometry(0, 0, 600, 300);
        places = new QListWidget;
        files = new QFrame;
        auto* layout = new QVBoxLayout(files);
        layout->addWidget(new QListView);
        splitter->addWidget(places);
        splitter->addWidget(files);
        tree = new QTreeView(&window);
        columns.setColumnCount(5);
        tree->setModel(&columns);
        tree->setGeometry(0, 300, 600, 100);
    }

    QWidget* stateWindow() const override { return const_cast<QWidget*>(&window); }
    QSplitter* stateSplitter() const override { return splitter; }
    QHeaderView* stateHeader() const override { return tree->header(); }
    QList<QUrl> statePlaces() const override { return placeUrls; }
    void setStatePlaces(const QList<QUrl>& urls) override { placeUrls = urls; }
    QStringList stateHistory() const override { return history; }
    void setStateHistory(const QStringList& folders) override { history = folders; }
    QString stateLastVisitedFolder() const override { return lastVisited; }
    void setStateFolder(const QString& path) override { folder = path; }
    int stateViewMode() const override { return viewMode; }
    void setStateViewMode(int mode) override { viewMode = mode; }
    int stateThumbnailSize() const override { return thumbnail; }
    void setStateThumbnailSize(int minimum, int maximum, int value) override
    {
        thumbMin = minimum;
        thumbMax = maximum;
        // Clamps as a slider would, so with limits 96 and 256 a stored 50 becomes 96 and 4000
        // becomes 256.
        thumbnail = qBound(minimum, value, maximum);
    }

    QWidget window;
    QSplitter* splitter;
    QListWidget* places;
    QFrame* files;
    QTreeView* tree;
    QStandardItemModel columns;
    QList<QUrl> placeUrls;
    QStringList history;
    QString lastVisited;
    QString folder;
    // Tests read an unchanged 2 here, and 0 in the upper thumbnail limit below, as proof that the
    // restore did not get that far.
    int viewMode = 2;
    int thumbnail = 96;
    int thumbMin = 0;
    int thumbMax = 0;
};

// Volumes from a fake mount table, so that the restored places are known.
class StateFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = CurrentVolumeSource();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("mnt")));
        source.mountTable = dir.filePath(QStringLiteral("mountinfo"));
        source.roots = QStringList{dir.filePath(QStringLiteral("mnt"))};
        // The table is written before the source is switched, so no lookup meets a missing file.
        MountStateVolumes({});
        SetVolumeSource(source);
    }
    void TearDown() override { SetVolumeSource(saved); }

    // Rewrites the whole table, so a volume left out of `names` counts as ejected. Each line
    // follows the mountinfo format: ids, device, root, mount point, options, a dash, then type,
    // source and options. Only the table changes; no folder is made for the volume.
    void MountStateVolumes(const QStringList& names)
    {
        QFile table(source.mountTable);
        ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
        table.write("21 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
        for (const QString& name : names)
            table.write("30 21 8:17 / " + QFile::encodeName(VolumePath(name)) + " rw - vfat /dev/sdb1 rw\n");
    }
    QString VolumePath(const QString& name) const { return dir.filePath(QStringLiteral("mnt/") + name); }
    QUrl VolumeUrl(const QString& name) const { return QUrl::fromLocalFile(VolumePath(name)); }

    // A dialog with a distinctive layout in every kept field.
    void Arrange(StateDialog& d)
    {
        d.window.setGeometry(40, 50, 640, 480);
        d.splitter->setSizes({150, 440});
        d.tree->header()->resizeSection(0, 210);
        d.tree->header()->hideSection(3);
        // A moved section makes the header store its index lists in full, which the damaged-count
        // cases rely on.
        d.tree->header()->moveSection(1, 2);
        // Two of these must not survive a save: the card, which lies directly under the volume
        // root, and the invalid empty URL.
        d.placeUrls = {VolumeUrl(QStringLiteral("CARD")), QUrl::fromLocalFile(QStringLiteral("/home/anna/Documents")),
                       QUrl(), QUrl::fromLocalFile(QStringLiteral("/home/anna/Pictures"))};
        d.history = QStringList{QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")};
        d.lastVisited = QStringLiteral("/c");
        d.viewMode = 1;
        d.thumbnail = 160;
    }

    QTemporaryDir dir;
    VolumeSource source;
    VolumeSource saved;
};

// A state with every field set, as bytes.
QByteArray SampleStateBytes()
{
    // The short fixed texts give known offsets: 8 bytes of marker and version, then 4 + 5 for the
    // splitter, so the place count is at 17; the one URL has 27 bytes, so the history count is at
    // 17 + 4 + 4 + 27 = 52.
    FileDialogState s;
    s.splitterState = QByteArray("split");
    s.places = {QUrl::fromLocalFile(QStringLiteral("/home/anna/Documents"))};
    s.history = QStringList{QStringLiteral("/x"), QStringLiteral("/y")};
    s.lastFolder = QStringLiteral("/y");
    s.headerState = QByteArray("head");
    s.viewMode = 1;
    s.geometry = QByteArray("geom");
    s.thumbnailSize = 200;
    return EncodeFileDialogState(s);
}

QByteArray BigEndian32(quint32 v)
{
    QByteArray b;
    // QDataStream writes big-endian unless told otherwise: 200 becomes 00 00 00 c8.
    QDataStream(&b, QIODevice::WriteOnly) << v;
    return b;
}

} // namespace

TEST_F(StateFixture, TheStateRoundTripsThroughItsBytes)
{
    StateDialog a;
    a.window.show();
    Arrange(a);
    // Taken from the splitter rather than from Arrange, since it may adjust the requested 150 and
    // 440 to its width and handle.
    const QList<int> sizes = a.splitter->sizes();
    const QByteArray header = a.tree->header()->saveState();
    const QByteArray bytes = SaveFileDialogState(a);

    // The card was ejected and another volume mounted since.
    MountStateVolumes({QStringLiteral("STICK")});
    StateDialog b;
    b.window.show();
    // This place is missing from the list expected below: a restore replaces the list and does not
    // add to it.
    b.placeUrls = {QUrl::fromLocalFile(QStringLiteral("/built/in"))};
    ASSERT_TRUE(RestoreFileDialogState(bytes, b));
    EXPECT_EQ(b.window.size(), QSize(640, 480));
    EXPECT_EQ(b.splitter->sizes(), sizes);
    EXPECT_EQ(b.tree->header()->saveState(), header);
    EXPECT_TRUE(b.tree->header()->isSectionHidden(3));
    EXPECT_EQ(b.tree->header()->sectionSize(0), 210);
    // The computer's disk and the volumes first, then the stored places: no
    // stale volume, no invalid URL.
    EXPECT_EQ(b.placeUrls,
              (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/")), VolumeUrl(QStringLiteral("STICK")),
                           QUrl::fromLocalFile(QStringLiteral("/home/anna/Documents")),
                           QUrl::fromLocalFile(QStringLiteral("/home/anna/Pictures"))}));
    EXPECT_EQ(b.history, a.history);
    EXPECT_EQ(b.folder, QStringLiteral("/c"));
    EXPECT_EQ(b.viewMode, 1);
    EXPECT_EQ(b.thumbnail, 160);
    EXPECT_EQ(b.thumbMin, 96);
    EXPECT_EQ(b.thumbMax, 256);
}

TEST(FileDialogStateBytes, EncodeAndDecodeAgreeFieldByField)
{
    FileDialogState s;
    ASSERT_TRUE(DecodeFileDialogState(SampleStateBytes(), &s));
    EXPECT_EQ(s.splitterState, QByteArray("split"));
    EXPECT_EQ(s.places, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/anna/Documents"))});
    EXPECT_EQ(s.history, (QStringList{QStringLiteral("/x"), QStringLiteral("/y")}));
    EXPECT_EQ(s.lastFolder, QStringLiteral("/y"));
    EXPECT_EQ(s.headerState, QByteArray("head"));
    EXPECT_EQ(s.viewMode, 1);
    EXPECT_EQ(s.geometry, QByteArray("geom"));
    EXPECT_EQ(s.thumbnailSize, 200);
}

TEST(FileDialogStateBytes, TheLayoutIsBigEndianWithMarkerVersionAndTrailingFields)
{
    const QByteArray bytes = SampleStateBytes();
    EXPECT_EQ(bytes.left(8), QByteArray::fromHex("000000be00000003"));
    // splitter: length 5 then the bytes.
    EXPECT_EQ(bytes.mid(8, 9), QByteArray::fromHex("00000005") + QByteArray("split"));
    // places: count 1, then the encoded URL as a byte array.
    const QByteArray url("file:///home/anna/Documents");
    EXPECT_EQ(bytes.mid(17, 8 + url.size()), BigEndian32(1) + BigEndian32(url.size()) + url);
    // ... view mode, geometry, thumbnail size at the end.
    EXPECT_EQ(bytes.right(4 + 8 + 4), BigEndian32(1) + BigEndian32(4) + QByteArray("geom") + BigEndian32(200));
}

TEST_F(StateFixture, RefusedStatesChangeNothing)
{
    const QByteArray good = SampleStateBytes();
    QByteArray otherMarker = good;
    // Index 3 is the low byte of the big-endian marker, index 7 that of the version, so a single
    // value changes in each copy.
    otherMarker[3] = char(0xBF);
    QByteArray version2 = good;
    version2[7] = 2;
    // A place count far beyond the bytes that follow.
    QByteArray hugePlaces = good;
    hugePlaces.replace(17, 4, BigEndian32(0x7fffffff));
    QByteArray hugeHistory = good;
    // Read as a signed number this count is -16, so a check against the upper limit alone would
    // let it through.
    hugeHistory.replace(17 + 8 + 27, 4, BigEndian32(0xfffffff0));
    QByteArray hugeSplitter = good;
    hugeSplitter.replace(8, 4, BigEndian32(0x7ffffff0));
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"marker", otherMarker},
        {"version 2", version2},
        {"place count", hugePlaces},
        {"history count", hugeHistory},
        {"splitter length", hugeSplitter},
        {"garbage", QByteArray(64, '\xff')},
    };
    for (const auto& c : cases) {
        StateDialog d;
        d.placeUrls = {QUrl::fromLocalFile(QStringLiteral("/kept"))};
        d.window.resize(333, 222);
        EXPECT_FALSE(RestoreFileDialogState(c.second, d)) << c.first;
        EXPECT_EQ(d.placeUrls, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/kept"))}) << c.first;
        EXPECT_EQ(d.window.size(), QSize(333, 222)) << c.first;
        EXPECT_EQ(d.viewMode, 2) << c.first;
    }
}

TEST_F(StateFixture, EveryShortenedStateIsRefusedWithoutChanges)
{
    StateDialog a;
    Arrange(a);
    const QByteArray bytes = SaveFileDialogState(a);
    // Stops one byte short of the full length, which is valid. A cut in the last field must leave
    // even the places alone, so decoding has to finish before the first setter runs. A new dialog
    // per length keeps one failure from spoiling the next.
    for (int length = 0; length < bytes.size(); ++length) {
        StateDialog d;
        d.placeUrls = {QUrl::fromLocalFile(QStringLiteral("/kept"))};
        ASSERT_FALSE(RestoreFileDialogState(bytes.left(length), d)) << length;
        ASSERT_EQ(d.placeUrls, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/kept"))}) << length;
        ASSERT_TRUE(d.history.isEmpty()) << length;
    }
}

// Bytes that decode but hold a part Qt rejects are treated differently from short ones. The
// restore applies geometry, splitter, places, history, folder and header, with thumbnail size and
// view mode after them; it stops at the refused part and keeps what was done. A result of false
// can therefore come with a partly changed dialog.
TEST_F(StateFixture, ARefusedSplitterOrHeaderStopsTheRestoreThere)
{
    StateDialog a;
    Arrange(a);
    FileDialogState s;
    ASSERT_TRUE(DecodeFileDialogState(SaveFileDialogState(a), &s));

    // Splitter refused: the geometry is restored, nothing after it.
    FileDialogState badSplitter = s;
    badSplitter.splitterState = QByteArray("not a splitter");
    StateDialog b;
    EXPECT_FALSE(RestoreFileDialogState(EncodeFileDialogState(badSplitter), b));
    EXPECT_EQ(b.window.size(), QSize(640, 480));
    EXPECT_TRUE(b.placeUrls.isEmpty());
    EXPECT_TRUE(b.history.isEmpty());

    // A damaged count inside Qt's own splitter bytes is refused too.
    QByteArray splitter = s.splitterState;
    // Qt's splitter bytes begin with a marker and a version of 4 bytes each, then the number of
    // sizes, here 2 for the two panes. These checks stop the test before the wrong bytes are
    // patched, should the toolkit lay them out otherwise.
    ASSERT_EQ(splitter.left(4), BigEndian32(0xff));
    ASSERT_EQ(splitter.mid(8, 4), BigEndian32(2));
    splitter.replace(8, 4, BigEndian32(0x7fffffff));
    badSplitter.splitterState = splitter;
    StateDialog c;
    EXPECT_FALSE(RestoreFileDialogState(EncodeFileDialogState(badSplitter), c));

    // Header refused: places, history and folder are done; size and view
    // mode are not.
    FileDialogState badHeader = s;
    badHeader.headerState = QByteArray("not a header");
    StateDialog d;
    EXPECT_FALSE(RestoreFileDialogState(EncodeFileDialogState(badHeader), d));
    EXPECT_EQ(d.placeUrls.size(), 3); // the computer's disk and the two stored places
    EXPECT_EQ(d.history, a.history);
    EXPECT_EQ(d.folder, QStringLiteral("/c"));
    EXPECT_EQ(d.viewMode, 2);
    EXPECT_EQ(d.thumbMax, 0);

    // Damaged counts inside Qt's own header bytes: the visual indexes, the
    // hidden-section bits, the section items (their count stands before
    // five items of 12 bytes and the 9 trailing bytes).
    const QByteArray header = s.headerState;
    // The offset is found from the end, so the length of the fields before the items does not
    // matter.
    const int itemsCount = header.size() - 9 - 5 * 12 - 4;
    ASSERT_EQ(header.mid(itemsCount, 4), BigEndian32(5));
    // With a moved section both index lists hold five entries.
    ASSERT_EQ(header.mid(21, 4), BigEndian32(5));
    // Each index list takes 4 bytes of count and 20 of entries, which puts the four counts at 21,
    // 45, 69 and the place found above.
    const int offsets[] = {21, 21 + 4 + 5 * 4, 21 + 4 + 5 * 4 + 4 + 5 * 4, itemsCount};
    for (int offset : offsets) {
        // The counts are the largest signed value, -1 when read as signed, and one whose 12-byte
        // items need 3221225472 bytes, which overflows a signed 32-bit size.
        for (quint32 count : {0x7fffffffu, 0xffffffffu, 0x10000000u}) {
            QByteArray damaged = header;
            damaged.replace(offset, 4, BigEndian32(count));
            FileDialogState bad = s;
            bad.headerState = damaged;
            StateDialog e;
            EXPECT_FALSE(RestoreFileDialogState(EncodeFileDialogState(bad), e)) << offset << " " << count;
            EXPECT_EQ(e.viewMode, 2);
        }
    }

    // A header that ends with its section items (the 9 trailing bytes, which
    // the toolkit reads only when present, left out) is restored, its items
    // ending exactly at the end; one cut a byte into the last item is not.
    for (int cut : {9, 10}) {
        FileDialogState shortHeader = s;
        shortHeader.headerState = header.left(header.size() - cut);
        StateDialog f;
        EXPECT_EQ(RestoreFileDialogState(EncodeFileDialogState(shortHeader), f), cut == 9) << cut;
    }
}

TEST_F(StateFixture, RestoredFieldsFollowTheirRules)
{
    StateDialog a;
    Arrange(a);
    FileDialogState base;
    ASSERT_TRUE(DecodeFileDialogState(SaveFileDialogState(a), &base));

    // View mode: 0 and 1 as they are, anything else the thumbnails.
    const std::pair<int, int> modes[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {7, 2}, {-1, 2}};
    for (const auto& m : modes) {
        FileDialogState s = base;
        s.viewMode = m.first;
        StateDialog d;
        // No mode maps to 99, so a restore that skips the setter shows up even where the expected
        // mode is the default 2.
        d.viewMode = 99;
        ASSERT_TRUE(RestoreFileDialogState(EncodeFileDialogState(s), d));
        EXPECT_EQ(d.viewMode, m.second) << m.first;
    }

    // Thumbnail size: held to 96..256 by the slider.
    const std::pair<int, int> sizes[] = {{50, 96}, {96, 96}, {200, 200}, {256, 256}, {4000, 256}};
    for (const auto& t : sizes) {
        FileDialogState s = base;
        s.thumbnailSize = t.first;
        StateDialog d;
        ASSERT_TRUE(RestoreFileDialogState(EncodeFileDialogState(s), d));
        EXPECT_EQ(d.thumbnail, t.second) << t.first;
    }

    // A history of eight folders comes back as its last five.
    FileDialogState longHistory = base;
    longHistory.history.clear();
    for (int i = 1; i <= 8; ++i)
        longHistory.history << QStringLiteral("/f%1").arg(i);
    // The list is cut from the front: /f1 to /f3 go.
    StateDialog h;
    ASSERT_TRUE(RestoreFileDialogState(EncodeFileDialogState(longHistory), h));
    EXPECT_EQ(h.history, (QStringList{QStringLiteral("/f4"), QStringLiteral("/f5"), QStringLiteral("/f6"),
                                      QStringLiteral("/f7"), QStringLiteral("/f8")}));

    // Five folders or fewer come back whole; six lose the first.
    for (int count : {4, 5, 6}) {
        FileDialogState s = base;
        s.history.clear();
        for (int i = 1; i <= count; ++i)
            s.history << QStringLiteral("/g%1").arg(i);
        StateDialog d;
        ASSERT_TRUE(RestoreFileDialogState(EncodeFileDialogState(s), d));
        EXPECT_EQ(d.history, count > 5 ? s.history.mid(count - 5) : s.history) << count;
    }

    // The folder: the stored one, unless this process already visited one.
    FileDialogState stored = base;
    stored.lastFolder = QStringLiteral("/stored");
    StateDialog fresh;
    ASSERT_TRUE(RestoreFileDialogState(EncodeFileDialogState(stored), fresh));
    EXPECT_EQ(fresh.folder, QStringLiteral("/stored"));
    StateDialog visited;
    // The folder this process visited last wins over the stored one, so opening the dialog again
    // does not jump back to an older session's folder.
    visited.lastVisited = QStringLiteral("/visited");
    ASSERT_TRUE(RestoreFileDialogState(EncodeFileDialogState(stored), visited));
    EXPECT_EQ(visited.folder, QStringLiteral("/visited"));
}

TEST_F(StateFixture, CollapsedPanesOpenAtTheirPreferredWidths)
{
    // A dialog saved before its splitter was ever laid out stores 0 and 0.
    StateDialog a;
    // The window was never shown, so the splitter has no sizes yet. Restoring 0 and 0 literally
    // would leave both panes invisible.
    ASSERT_EQ(a.splitter->sizes(), (QList<int>{0, 0}));
    const QByteArray never = SaveFileDialogState(a);
    StateDialog b;
    ASSERT_TRUE(RestoreFileDialogState(never, b));
    QList<int> sizes = b.splitter->sizes();
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_GT(sizes.at(0), 0);
    EXPECT_GT(sizes.at(1), 0);

    // A side bar the user closed stays closed.
    StateDialog c;
    c.window.show();
    // One zero beside a positive width is a choice, unlike the pair of zeros above, and must come
    // back as it was.
    c.splitter->setSizes({0, 600});
    ASSERT_EQ(c.splitter->sizes().at(0), 0);
    const QByteArray closed = SaveFileDialogState(c);
    StateDialog d;
    d.window.show();
    ASSERT_TRUE(RestoreFileDialogState(closed, d));
    sizes = d.splitter->sizes();
    EXPECT_EQ(sizes.at(0), 0);
    EXPECT_GT(sizes.at(1), 0);
}

// The check decodes the saved bytes instead of restoring them, because a restore puts the disk and
// the mounted volumes back and would hide what was stored. No volume is mounted here, yet the card
// is left out: its place directly under the volume root decides, not the mount table. The dcim
// folder one level deeper is an ordinary place and stays.
TEST_F(StateFixture, SavedPlacesLeaveOutVolumesAndInvalidUrls)
{
    StateDialog a;
    Arrange(a);
    // The computer's disk is always there: it is not stored either.
    a.placeUrls.prepend(QUrl::fromLocalFile(QStringLiteral("/")));
    a.placeUrls << VolumeUrl(QStringLiteral("CARD"))
                << QUrl::fromLocalFile(VolumePath(QStringLiteral("CARD")) + QStringLiteral("/dcim"));
    FileDialogState s;
    ASSERT_TRUE(DecodeFileDialogState(SaveFileDialogState(a), &s));
    EXPECT_EQ(s.places, (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/anna/Documents")),
                                     QUrl::fromLocalFile(QStringLiteral("/home/anna/Pictures")),
                                     QUrl::fromLocalFile(VolumePath(QStringLiteral("CARD")) + QStringLiteral("/dcim"))}));
    EXPECT_EQ(s.viewMode, 1);
    EXPECT_EQ(s.thumbnailSize, 160);
    EXPECT_EQ(s.lastFolder, QStringLiteral("/c"));
}

TEST(FileDialogStateSettings, TheStateIsKeptInTheSharedSettings)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // QSettings can set this path but not report it, so the value to put back is rebuilt from the
    // environment or the usual default.
    const QString before = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    EXPECT_TRUE(ReadStoredFileDialogState().isEmpty());
    const QByteArray bytes = SampleStateBytes();
    WriteStoredFileDialogState(bytes);
    EXPECT_EQ(ReadStoredFileDialogState(), bytes);
    // Where the maker's programs share it.
    QSettings file(config.filePath(QStringLiteral("NuvelShared.conf")), QSettings::IniFormat);
    // Native settings are INI text on this platform, so the same file can be opened by name; this
    // pins down the file and the key that other programs read.
    EXPECT_EQ(file.value(QStringLiteral("FileDialog/Options")).toByteArray(), bytes);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, before);
}
