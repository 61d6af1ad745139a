// Installed skins: the archive file engine behind "$/" names (against
// unzip -p), folder and zip skins, the style manager's list, creation,
// fallback and name resolution, and skin icons.
#include "style/LoadableStyle.h"
#include "style/NuvelStyle.h"
#include "style/StyleIcons.h"
#include "style/StyleManager.h"
#include "style/ZipEngine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QPixmapCache>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include <zlib.h>

#include <sys/stat.h>

using namespace Nuvel::Style;

namespace {

// The folder comes from the build as a string literal and is joined with the slash at compile
// time.
QString fixture(char const* name) { return QStringLiteral(CORVANTA_TEST_DATA "/") + QLatin1String(name); }

// The bytes unzip(1) gives for one entry.
QByteArray unzipped(QString const& archive, QString const& entry, QString const& password = QString())
{
    // unzip is the independent witness for what an entry holds. The password option is added only
    // if there is a password.
    QProcess unzip;
    QStringList args{QStringLiteral("-p")};
    if (!password.isEmpty())
        args << QStringLiteral("-P") << password;
    args << archive << entry;
    unzip.start(QStringLiteral("unzip"), args);
    // Covers a program that cannot be started, one that takes over a minute and one that reports
    // an error. The answer is a text rather than an empty array, so that a failure cannot pass for
    // an empty entry.
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return QByteArray("unzip failed");
    return unzip.readAllStandardOutput();
}

// Goes through QFile, and so through Qt's whole file layer, as the skins do. A failed open returns
// its reason as the content, which then shows up in the failed comparison.
QByteArray readThrough(QString const& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("open failed: ") + file.errorString().toUtf8();
    return file.readAll();
}

// Gives the message of a refused archive, or "opened". The spec is the archive's path, optionally
// followed by "|" and the password. The handler ends within the try block, so no archive stays
// open after the call.
std::string constructionError(QString const& spec)
{
    try {
        ZipEngineHandler handler(spec);
    } catch (std::runtime_error const& e) {
        return e.what();
    }
    return "opened";
}

TEST(ZipEngine, ServesTheSameBytesAsUnzip)
{
    // Two names for each row because the lookup ignores letter case while unzip has to be given
    // the entry's own spelling. Asking for "STANDARD.PALETTE" must find "Standard.palette", and
    // the other way round in the second archive.
    struct Row {
        char const* archive;
        char const* password;
        char const* asked;   // the "$/" name
        char const* entry;   // the name unzip knows
    } const rows[] = {
        {"skin.zip", "", "Standard.palette", "Standard.palette"},
        {"skin.zip", "", "Extended.palette", "Extended.palette"},
        {"skin.zip", "", "skin/checkbox-normal.png", "skin/checkbox-normal.png"},
        {"skin.zip", "", "skin/mini/a.png", "skin/mini/a.png"},
        {"skin.zip", "", "notes.txt", "notes.txt"},
        {"skin.zip", "", "STANDARD.PALETTE", "Standard.palette"},
        {"mixedcase.zip", "", "Standard.palette", "STANDARD.Palette"},
        {"mixedcase.zip", "", "skin/checkbox-normal.png", "Skin/CheckBox-Normal.PNG"},
        {"secret.zip", "corvanta", "Standard.palette", "Standard.palette"},
        {"secret.zip", "corvanta", "skin/checkbox-normal.png", "skin/checkbox-normal.png"},
    };
    for (Row const& row : rows) {
        QString const archive = fixture(row.archive);
        QString spec = archive;
        if (*row.password)
            spec += QLatin1Char('|') + QLatin1String(row.password);
        // The "$/" names lead to this archive only while the handler exists. It ends with the loop
        // pass, so each row is answered by its own archive.
        ZipEngineHandler handler(spec);
        QByteArray const expected = unzipped(archive, QLatin1String(row.entry), QLatin1String(row.password));
        // Separates a problem with unzip or the fixture from wrong bytes out of the engine.
        ASSERT_NE(expected, QByteArray("unzip failed")) << row.archive << " " << row.entry;
        EXPECT_EQ(readThrough(QStringLiteral("$/") + QLatin1String(row.asked)), expected)
            << row.archive << " " << row.asked;
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral("$/") + QLatin1String(row.asked)));
    }
}

TEST(ZipEngine, RefusesBadArchives)
{
    // An archive without a palette, a path with no file and a file that is no archive all give the
    // same message, so the text does not tell which it was.
    EXPECT_EQ(constructionError(fixture("nopalette.zip")), "Not open zip file!");
    EXPECT_EQ(constructionError(fixture("missing.zip")), "Not open zip file!");
    EXPECT_EQ(constructionError(fixture("make_zip_skins.py")), "Not open zip file!");
    // No password, an empty one after the bar and a wrong one are refused alike.
    EXPECT_EQ(constructionError(fixture("secret.zip")), "Wrong password!");
    EXPECT_EQ(constructionError(fixture("secret.zip") + QStringLiteral("|")), "Wrong password!");
    EXPECT_EQ(constructionError(fixture("secret.zip") + QStringLiteral("|wrong")), "Wrong password!");
    // An empty password does no harm if the archive needs none.
    EXPECT_EQ(constructionError(fixture("skin.zip") + QStringLiteral("|")), "opened");
    // Without a handler, "$" names are nothing.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("$/Standard.palette")));
}

TEST(ZipEngine, EntriesBehaveAsReadOnlyFiles)
{
    // Must live as long as the engines made from it below, since they read from its archive.
    ZipEngineHandler handler(fixture("skin.zip"));
    // Missing entries and names too short to name one make no engine.
    for (char const* name : {"$/nothing.png", "$", "$/", "$x", "not-a-dollar-name"}) {
        // create hands over a plain pointer that the caller owns. Null is the normal way to say
        // that a name is not the handler's, and Qt then looks elsewhere.
        std::unique_ptr<QAbstractFileEngine> engine(handler.create(QLatin1String(name)));
        EXPECT_FALSE(engine) << name;
    }
    QFile writable(QStringLiteral("$/Standard.palette"));
    EXPECT_FALSE(writable.open(QIODevice::WriteOnly));
    EXPECT_EQ(writable.errorString(), QStringLiteral("File not open!"));
    // Asking to read and write is refused as a whole; it does not fall back to reading only.
    QFile both(QStringLiteral("$/Standard.palette"));
    EXPECT_FALSE(both.open(QIODevice::ReadWrite));

    std::unique_ptr<QAbstractFileEngine> engine(handler.create(QStringLiteral("$/skin/mini/a.png")));
    ASSERT_TRUE(engine);
    // To a file engine the base name is the whole last part, suffix included, unlike
    // QFileInfo::baseName, which would give "a".
    EXPECT_EQ(engine->fileName(QAbstractFileEngine::BaseName), QStringLiteral("a.png"));
    EXPECT_EQ(engine->fileName(QAbstractFileEngine::PathName), QStringLiteral("$/skin/mini"));
    EXPECT_EQ(engine->fileName(QAbstractFileEngine::DefaultName), QStringLiteral("$/skin/mini/a.png"));
    // The archive stores its time without a zone, so it is read as local time. The format counts
    // seconds in steps of two, which is why an even second is expected.
    EXPECT_EQ(engine->fileTime(QAbstractFileEngine::ModificationTime),
              QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10), Qt::LocalTime));
    EXPECT_TRUE(engine->fileFlags(QAbstractFileEngine::ExistsFlag) & QAbstractFileEngine::ExistsFlag);
    EXPECT_FALSE(engine->remove());
    ASSERT_TRUE(engine->open(QIODevice::ReadOnly));
    qint64 const size = engine->size();
    QByteArray data(int(size), '\0');
    // Reads the entry to its last byte in one call, which sets up the two checks of the end that
    // follow.
    EXPECT_EQ(engine->read(data.data(), size), size);
    EXPECT_TRUE(engine->extension(QAbstractFileEngine::AtEndExtension));
    char more[4];
    // Reading on at the end gives -1 and an error text, not 0. Callers that use the engine
    // directly have to ask for the end first.
    EXPECT_EQ(engine->read(more, 4), -1);
    EXPECT_EQ(engine->errorString(), QStringLiteral("Read error!"));
    EXPECT_TRUE(engine->close());

    std::unique_ptr<QAbstractFileEngine> root(handler.create(QStringLiteral("$/notes.txt")));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->fileName(QAbstractFileEngine::BaseName), QStringLiteral("notes.txt"));
    // For an entry at the top the path keeps its slash, "$/", while "$/skin/mini" above has none
    // at the end.
    EXPECT_EQ(root->fileName(QAbstractFileEngine::PathName), QStringLiteral("$/"));
}

TEST(ZipEngine, HostileEntriesAreRefusedNotAllocated)
{
    // Headers claiming 4 GB: refused at open, nothing allocated.
    ZipEngineHandler huge(fixture("hugeclaim.zip"));
    // The entry is there and can be named; it is the open that fails, before any read is tried.
    QFile file(QStringLiteral("$/skin/huge.png"));
    EXPECT_TRUE(file.exists());
    EXPECT_FALSE(file.open(QIODevice::ReadOnly));
    // The refusal concerns the one entry only. Others in the same archive are still served.
    EXPECT_EQ(readThrough(QStringLiteral("$/Standard.palette")), unzipped(fixture("hugeclaim.zip"), "Standard.palette"));
}

TEST(ZipEngine, NamesDifferingOnlyInCaseGiveTheFirstEntry)
{
    ZipEngineHandler handler(fixture("dupcase.zip"));
    // unzip heeds letter case, so this is surely the content of the lower-case entry, the one
    // expected for both spellings.
    QByteArray const first = unzipped(fixture("dupcase.zip"), QStringLiteral("skin/a.png"));
    EXPECT_EQ(readThrough(QStringLiteral("$/skin/a.png")), first);
    // Even the exact spelling of the second entry leads to the first: the lookup does not prefer
    // an exact match.
    EXPECT_EQ(readThrough(QStringLiteral("$/skin/A.png")), first);
}

// Each thread opens files of its own, but both go through one handler and its one archive. If the
// reading position were shared, bytes of one entry would turn up in the other.
TEST(ZipEngine, TwoThreadsReadTheRightBytes)
{
    ZipEngineHandler handler(fixture("skin.zip"));
    QByteArray const notes = unzipped(fixture("skin.zip"), QStringLiteral("notes.txt"));
    QByteArray const image = unzipped(fixture("skin.zip"), QStringLiteral("skin/checkbox-normal.png"));
    // The threads only count, and the one assertion is made after both have ended.
    std::atomic<int> wrong{0};
    auto reader = [&](QString const& name, QByteArray const& expected) {
        for (int i = 0; i < 150; ++i) {
            QFile file(name);
            if (!file.open(QIODevice::ReadOnly)) {
                ++wrong;
                continue;
            }
            // Read in small pieces so that the two threads interleave.
            QByteArray got;
            char buffer[97];
            qint64 n;
            // Ends at 0 as well as at an error. A read that fails halfway leaves too few bytes and
            // is caught by the comparison.
            while ((n = file.read(buffer, sizeof buffer)) > 0)
                got.append(buffer, int(n));
            if (got != expected)
                ++wrong;
        }
    };
    // std::thread keeps copies of the name and the bytes, so the reader's reference parameters
    // stay valid while it runs.
    std::thread a(reader, QStringLiteral("$/notes.txt"), notes);
    std::thread b(reader, QStringLiteral("$/skin/checkbox-normal.png"), image);
    // Both threads must be done before the handler, the counter and the lambda go out of scope.
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
}

// A zip archive of stored (uncompressed) entries, written here byte by
// byte: local headers, the central directory and its end record.
QByteArray storedZip(QList<QPair<QByteArray, QByteArray>> const& entries)
{
    // The format stores the low byte first: 0x04034b50 becomes 50 4B 03 04, the bytes "PK" and 3,
    // 4.
    auto u16 = [](QByteArray& out, unsigned v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    auto u32 = [&](QByteArray& out, quint32 v) {
        u16(out, v & 0xFFFF);
        u16(out, v >> 16);
    };
    // Both parts grow in one pass. The directory must follow all the entries, so it is collected
    // apart and appended at the end.
    QByteArray zip, central;
    for (auto const& entry : entries) {
        QByteArray const& name = entry.first;
        QByteArray const& data = entry.second;
        // Readers check this sum against the data, so it has to be that of the real content.
        quint32 const crc = quint32(crc32(0, reinterpret_cast<Bytef const*>(data.constData()), uInt(data.size())));
        // Taken before anything of this entry is written, because the directory has to point at
        // the start of the local header. That header is 30 bytes, so after a first entry with a
        // 5-byte name and 3 bytes of data the next offset is 38.
        quint32 const offset = quint32(zip.size());
        u32(zip, 0x04034b50);
        u16(zip, 10);
        u16(zip, 0);  // flags
        u16(zip, 0);  // stored
        u16(zip, 0x4000);
        u16(zip, 0x58A6);  // time, date
        u32(zip, crc);
        // The packed size, then the original size. They are equal because the data is stored as it
        // is.
        u32(zip, quint32(data.size()));
        u32(zip, quint32(data.size()));
        // The length of the name has 16 bits, hence the limit of 65,535 bytes used in the test of
        // long names.
        u16(zip, unsigned(name.size()));
        u16(zip, 0);
        zip += name + data;
        // The directory record repeats the method, time, sum and sizes of the local header.
        // Readers find entries through the directory, so the two must agree.
        u32(central, 0x02014b50);
        u16(central, 20);
        u16(central, 10);
        u16(central, 0);
        u16(central, 0);
        u16(central, 0x4000);
        u16(central, 0x58A6);
        u32(central, crc);
        u32(central, quint32(data.size()));
        u32(central, quint32(data.size()));
        u16(central, unsigned(name.size()));
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u32(central, 0);
        // Leads from the directory back to the entry's local header.
        u32(central, offset);
        central += name;
    }
    // The place where the directory begins, which the end record has to name. It must be read
    // before the directory is appended.
    quint32 const start = quint32(zip.size());
    zip += central;
    // The end record: two disk numbers, the entries on this disk and in all, the size and start of
    // the directory, and an empty comment. The counts have 16 bits; the largest archive built here
    // has 4,001 entries.
    u32(zip, 0x06054b50);
    u16(zip, 0);
    u16(zip, 0);
    u16(zip, unsigned(entries.size()));
    u16(zip, unsigned(entries.size()));
    u32(zip, quint32(central.size()));
    u32(zip, start);
    u16(zip, 0);
    return zip;
}

// Sets only Window, to a colour the test of long names looks for afterwards, which proves that the
// palette was read out of the archive.
QByteArray const kPalette = "<?xml version=\"1.0\"?>\n<!DOCTYPE palette>\n<palette version=\"1.0\">\n"
                            "<color name=\"Window\" active=\"7;77;177\" inactive=\"7;77;177\" "
                            "disabled=\"7;77;177\"/>\n</palette>\n";

// The user's "Styles" folder in a temporary resource folder, set through
// the settings for the duration of a test.
class InstalledSkins : public ::testing::Test
{
protected:
    // Builds one folder skin and three archives: one that works, one without a palette and one
    // that needs a password. If an assertion fails in here the test body is skipped, but TearDown
    // still runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        styles = dir.path() + QStringLiteral("/Styles");
        ASSERT_TRUE(QDir().mkpath(styles + QStringLiteral("/Folder")));
        QFile palette(styles + QStringLiteral("/Folder/Standard.palette"));
        ASSERT_TRUE(palette.open(QIODevice::WriteOnly));
        // This red differs from the green that the zip skin sets for the same role, so the two
        // skins cannot be confused.
        palette.write("<?xml version=\"1.0\"?>\n<!DOCTYPE palette>\n<palette version=\"1.0\">\n"
                      "<color name=\"Window\" active=\"200;10;10\" inactive=\"200;10;10\" disabled=\"200;10;10\"/>\n"
                      "</palette>\n");
        palette.close();
        ASSERT_TRUE(QDir().mkpath(styles + QStringLiteral("/Folder/skin")));
        // An image of one colour, so that one pixel tells whether it was this file that was
        // loaded.
        QImage check(13, 13, QImage::Format_ARGB32);
        check.fill(QColor(1, 200, 3));
        ASSERT_TRUE(check.save(styles + QStringLiteral("/Folder/skin/checkbox-normal.png")));
        // The suffix is in capitals on purpose: the list has to take it in any letter case and
        // show the name without it.
        ASSERT_TRUE(QFile::copy(fixture("skin.zip"), styles + QStringLiteral("/Blue.ZIP")));
        ASSERT_TRUE(QFile::copy(fixture("nopalette.zip"), styles + QStringLiteral("/Empty.zip")));
        ASSERT_TRUE(QFile::copy(fixture("secret.zip"), styles + QStringLiteral("/Locked.zip")));
        // Comes last, when the folder is complete. The trailing slash is there to be taken off
        // again by ResourcePath.
        setResourcePath(dir.path() + QStringLiteral("/"));
    }
    void TearDown() override
    {
        // First puts a built-in skin in place, so that no skin from the temporary folder is still
        // in use when the folder is deleted along with the fixture.
        StyleManager::applyStyle(new NuvelStyle);
        setResourcePath(QString());
    }
    // Writes to the user settings under the application's own names, which is where ResourcePath
    // looks. These outlive the process, so a path set here must be removed again.
    static void setResourcePath(QString const& path)
    {
        QSettings settings(QSettings::UserScope, QCoreApplication::organizationName(),
                           QCoreApplication::applicationName());
        // A null string removes the entry, so that the lookup goes back to its default. That is
        // different from storing an empty path.
        if (path.isNull())
            settings.remove(QStringLiteral("ResourcePath"));
        else
            settings.setValue(QStringLiteral("ResourcePath"), path);
        // Writes the change out at once instead of leaving it for later.
        settings.sync();
    }

    // Deletes the folder and everything in it when the fixture is destroyed, after TearDown.
    QTemporaryDir dir;
    QString styles;
};

TEST_F(InstalledSkins, ListsBuiltInFolderAndZipSkins)
{
    EXPECT_EQ(LoadableStyle::ResourcePath(), dir.path());
    // The built-in skins come first, then the folders, then the archives. Empty and Locked are
    // listed although neither can be built: making the list does not show whether a skin can be
    // used.
    EXPECT_EQ(StyleManager::styleNames(),
              (QStringList{"NuvelStyle", "DarkStyle", "Folder", "Blue", "Empty", "Locked"}));
    // A resource folder that does not exist leaves the built-in skins and is no error.
    setResourcePath(dir.path() + QStringLiteral("/nowhere"));
    EXPECT_EQ(StyleManager::styleNames(), (QStringList{"NuvelStyle", "DarkStyle"}));
}

TEST_F(InstalledSkins, ApplyingAFolderSkinChangesPaletteAndImages)
{
    QStyle* style = StyleManager::createStyle(QStringLiteral("Folder"));
    // Stops before the casts below if the default skin was made instead of the folder's.
    ASSERT_TRUE(qobject_cast<LoadableStyle*>(style));
    EXPECT_EQ(style->objectName(), QStringLiteral("Folder"));
    // Ends in a slash, so that relative names can be put straight after it.
    EXPECT_EQ(style->property("ResourcePath").toString(), styles + QStringLiteral("/Folder/"));
    StyleManager::applyStyle(style);
    // The application's palette changes only once the skin is applied; creating it is not enough.
    // The style stays usable through the pointer, as it is now the current one.
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Window), QColor(200, 10, 10));
    QPixmap image;
    ASSERT_TRUE(static_cast<NuvelStyle*>(style)->getPixmap("skin/checkbox-normal.png", image));
    EXPECT_EQ(image.toImage().pixelColor(5, 5), QColor(1, 200, 3));
    // Images the folder lacks are missing, not taken from elsewhere.
    EXPECT_FALSE(static_cast<NuvelStyle*>(style)->getPixmap("skin/radiobutton-normal.png", image));
    // Relative names follow the skin in use. The file need not exist, as only the name is worked
    // out.
    EXPECT_EQ(StyleManager::realName(QStringLiteral("skin/x.png")), styles + QStringLiteral("/Folder/skin/x.png"));
}

TEST_F(InstalledSkins, ApplyingAZipSkinReadsThroughTheArchive)
{
    QStyle* style = StyleManager::createStyle(QStringLiteral("Blue"));
    ASSERT_TRUE(qobject_cast<ZipStyle*>(style));
    // For an archive the prefix is the engine's own, so the code that loads images and palettes
    // works as it does for a folder.
    EXPECT_EQ(style->property("ResourcePath").toString(), QStringLiteral("$/"));
    StyleManager::applyStyle(style);
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Window), QColor(10, 120, 30));
    EXPECT_EQ(static_cast<NuvelStyle*>(style)->extendedPalette().getColor(Skin::TabBorder, QColor()),
              QColor(1, 2, 3));
    QPixmap image;
    ASSERT_TRUE(static_cast<NuvelStyle*>(style)->getPixmap("skin/checkbox-normal.png", image));
    // The fixture's image, different from the one in the folder skin under the same name.
    EXPECT_EQ(image.toImage().pixelColor(5, 5), QColor(200, 30, 40));
    EXPECT_EQ(StyleManager::realName(QStringLiteral("skin/x.png")), QStringLiteral("$/skin/x.png"));
    // Replacing the skin closes the archive: "$" names stop resolving.
    StyleManager::applyStyle(new NuvelStyle);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("$/Standard.palette")));
}

TEST_F(InstalledSkins, UnknownAndDamagedSkinsFallBackToTheDefault)
{
    // An empty name, an unknown one, two that are wrong only in letter case, an archive without a
    // palette and one with a password. Each gives the default skin; none gives null or throws.
    for (char const* name : {"", "Nothing", "folder", "darkstyle", "Empty", "Locked"}) {
        std::unique_ptr<QStyle> style(StyleManager::createStyle(QLatin1String(name)));
        // Compares the class name because a cast would also accept the derived skins, and the
        // point is that this is exactly the default one.
        EXPECT_EQ(style->metaObject()->className(), QByteArray("Nuvel::Style::NuvelStyle")) << name;
        EXPECT_EQ(style->objectName(), QStringLiteral("NuvelStyle")) << name;
    }
    std::unique_ptr<QStyle> dark(StyleManager::createStyle(QStringLiteral("DarkStyle")));
    EXPECT_TRUE(qobject_cast<DarkStyle*>(dark.get()));
    std::unique_ptr<QStyle> old(StyleManager::createStyle(QStringLiteral("NuvelOldStyle")));
    // This name is accepted and kept as the object's name, unlike the unknown names above.
    EXPECT_EQ(old->objectName(), QStringLiteral("NuvelOldStyle"));
}

// Damage in a palette file must not cost the skin itself. The reader throws on a document of
// another type, so whatever builds the skin has to absorb that exception.
TEST_F(InstalledSkins, HostilePaletteFilesAreSkipped)
{
    // Values missing in a group, a truncated document, another document
    // type: the skin still builds, with what could be read.
    struct Row {
        // Short has two, no and one number in its groups, Truncated breaks off within a name, and
        // Other is well-formed but declares another type.
        char const* folder;
        char const* text;
    } const rows[] = {
        {"Short", "<?xml version=\"1.0\"?>\n<!DOCTYPE palette>\n<palette version=\"1.0\">\n"
                  "<color name=\"Window\" active=\"1;2\" inactive=\"\" disabled=\"7\"/>\n</palette>\n"},
        {"Truncated", "<?xml version=\"1.0\"?>\n<!DOCTYPE palette>\n<palette version=\"1.0\">\n<color name=\"Win"},
        {"Other", "<?xml version=\"1.0\"?>\n<!DOCTYPE html>\n<html/>\n"},
    };
    for (Row const& row : rows) {
        QString const folder = styles + QLatin1Char('/') + QLatin1String(row.folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        // The same text serves as both palettes, so both readers meet the same damage.
        for (char const* file : {"/Standard.palette", "/Extended.palette"}) {
            QFile out(folder + QLatin1String(file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(row.text);
        }
        // A skin that is created but never applied belongs to the caller, so the unique_ptr
        // deletes it.
        std::unique_ptr<QStyle> style(StyleManager::createStyle(QLatin1String(row.folder)));
        ASSERT_TRUE(qobject_cast<LoadableStyle*>(style.get())) << row.folder;
        // None of the files names TabBorder, so its built-in default must show.
        EXPECT_EQ(static_cast<NuvelStyle*>(style.get())->extendedPalette().getColor(Skin::TabBorder, QColor()),
                  NuvelStyle::defaultColor(Skin::TabBorder))
            << row.folder;
    }
}

TEST_F(InstalledSkins, PipesAndDevicesInAFolderSkinAreSkipped)
{
    // Pipes in place of the palettes and an image, a device in place of
    // another image: the skin builds at once with the defaults, as if the
    // files were missing, and never waits for a writer.
    QString const root = styles + QStringLiteral("/Piped");
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/skin")));
    // Opening a pipe to read normally blocks until something opens it to write, and here nothing
    // ever does. A plain open would hang the test.
    for (char const* name : {"/Standard.palette", "/Extended.palette", "/skin/checkbox-normal.png"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(root + QLatin1String(name)).constData(), 0600), 0) << name;
    // The device never runs out of data, so reading it to the end would not finish. As it is
    // reached through a link, the check has to look at the target and not at the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), root + QStringLiteral("/skin/radiobutton-normal.png")));
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QStyle> style(StyleManager::createStyle(QStringLiteral("Piped")));
    ASSERT_TRUE(qobject_cast<LoadableStyle*>(style.get()));
    // Without this an image loaded by an earlier test could answer from the cache, and the files
    // here would never be tried.
    QPixmapCache::clear();
    QPixmap image;
    EXPECT_FALSE(static_cast<NuvelStyle*>(style.get())->getPixmap("skin/checkbox-normal.png", image));
    EXPECT_FALSE(static_cast<NuvelStyle*>(style.get())->getPixmap("skin/radiobutton-normal.png", image));
    EXPECT_EQ(static_cast<NuvelStyle*>(style.get())->extendedPalette().getColor(Skin::TabBorder, QColor()),
              NuvelStyle::defaultColor(Skin::TabBorder));
    // Wide enough for a slow machine; it only catches a skin that gets built after long waits.
    EXPECT_LT(clock.elapsed(), 30000);
}

TEST_F(InstalledSkins, EntryNamesOfAnyLengthLoad)
{
    // Names of 1,023 to 65,535 bytes (the format's limit), two of them
    // differing only in letter case: the skin builds through the loader
    // and reads its palette; names past minizip's lookup limit are simply
    // not found.
    for (int length : {1023, 1024, 1100, 4096, 65535}) {
        SCOPED_TRACE(length);
        // "skin/" and ".png" make up 9 bytes, so the name has exactly the wanted length: for 1,023
        // there are 1,014 letters between them.
        QByteArray const name = "skin/" + QByteArray(length - 9, 'n') + ".png";
        QByteArray upper = name;
        // Position 5 is the first letter after "skin/". The second name is as long as the first
        // and differs in this one letter's case.
        upper[5] = 'N';
        QFile out(styles + QStringLiteral("/Long.zip"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The long names stand before the palette, so they have to be passed before it is reached.
        out.write(storedZip({{name, "one"}, {upper, "two"}, {"Standard.palette", kPalette}}));
        // Closed before the skin is created, so that the loader finds the complete file.
        out.close();
        // Deleted at the end of each pass, which lets go of the archive before the next pass
        // writes the same file anew.
        std::unique_ptr<QStyle> style(StyleManager::createStyle(QStringLiteral("Long")));
        ASSERT_TRUE(qobject_cast<ZipStyle*>(style.get()));
        EXPECT_EQ(style->standardPalette().color(QPalette::Active, QPalette::Window), QColor(7, 77, 177));
        // The long name is not found at any of the five lengths, and asking for it is harmless.
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("$/") + QString::fromLatin1(name)));
    }
}

TEST_F(InstalledSkins, ZipSkinIsNeverAskedBeforeItsArchiveIsOpen)
{
    // Another thread asks Qt's file layer for "$" names all the while skins
    // are built and dropped: a handler registered before its archive is
    // open would be asked with no archive.
    // Thousands of entries make opening the archive take a while.
    QList<QPair<QByteArray, QByteArray>> entries{{"Standard.palette", kPalette}};
    for (int i = 0; i < 4000; ++i)
        entries.append({"skin/image-" + QByteArray::number(i) + ".png", QByteArray::number(i)});
    QFile out(styles + QStringLiteral("/Many.zip"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(storedZip(entries));
    out.close();
    // Shared by the two threads, hence atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> found{0};
    std::thread asker([&] {
        while (!stop.load()) {
            // Qt asks the registered handlers for each such name, so this call can reach the
            // skin's handler at any moment of its life, its construction and destruction included.
            if (QFileInfo::exists(QStringLiteral("$/Standard.palette")))
                ++found;
        }
    });
    // Each pass builds the skin and drops it at once, which gives 15 starts and 15 ends for the
    // other thread to run into.
    for (int i = 0; i < 15; ++i) {
        std::unique_ptr<QStyle> style(StyleManager::createStyle(QStringLiteral("Many")));
        // Must not be an ASSERT: leaving the function here would destroy a thread that is still
        // running, and that ends the program.
        EXPECT_TRUE(qobject_cast<ZipStyle*>(style.get()));
    }
    // The thread uses local variables of this test, so it must have ended before they go.
    stop = true;
    asker.join();
    // At least one hit shows that the asking did overlap with an open archive. Without one the
    // test would have tried nothing.
    EXPECT_GT(found.load(), 0);
}

// Only one separator goes, so of two one is left. With no path set, the application's own folder
// is used.
TEST_F(InstalledSkins, ResourcePathLosesOneTrailingSeparator)
{
    setResourcePath(dir.path() + QStringLiteral("//"));
    EXPECT_EQ(LoadableStyle::ResourcePath(), dir.path() + QStringLiteral("/"));
    setResourcePath(QString());
    EXPECT_EQ(LoadableStyle::ResourcePath(), QCoreApplication::applicationDirPath());
}

TEST(StyleManager, RealNameLeavesAbsoluteNamesAlone)
{
    StyleManager::applyStyle(new NuvelStyle);
    // Only a relative name gets the skin's prefix. A name that starts with a slash, a colon, a
    // dollar sign, a drive or a backslash counts as complete and stays as it is. The empty name
    // stays empty too and does not become the skin's folder.
    struct Row {
        char const* name;
        char const* expected;
    } const rows[] = {
        {"skin/a.png", ":/style/skin/a.png"}, {"/abs/a.png", "/abs/a.png"}, {":/res/a.png", ":/res/a.png"},
        {"$/a.png", "$/a.png"},               {"C:/a.png", "C:/a.png"},     {"\\\\share\\a", "\\\\share\\a"},
        {"", ""},
    };
    for (Row const& row : rows)
        EXPECT_EQ(StyleManager::realName(QLatin1String(row.name)), QLatin1String(row.expected)) << row.name;
}

// Icon sets written into a folder of the test's own.
class Icons : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Writes an 8 by 8 image of one colour and returns its path. With a single colour per file,
    // the pixel shown tells which file an icon took for a state.
    QString write(char const* name, QColor colour)
    {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(colour);
        QString const path = dir.path() + QLatin1Char('/') + QLatin1String(name);
        image.save(path);
        return path;
    }
    // Asks for the size the files have and looks at a pixel in the middle.
    static QColor shown(QIcon const& icon, QIcon::Mode mode, QIcon::State state)
    {
        return icon.pixmap(QSize(8, 8), mode, state).toImage().pixelColor(4, 4);
    }
    QTemporaryDir dir;
};

TEST_F(Icons, StateSetsFallBackAsDocumented)
{
    // First kind of set: the files are named by state, with "-normal" for the ordinary one. As the
    // only file it has to serve every mode, switched on or off.
    write("only-normal.png", Qt::red);
    QIcon const icon = iconFromFiles(dir.path() + QStringLiteral("/only"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(shown(icon, QIcon::Normal, QIcon::Off), QColor(Qt::red));
    EXPECT_EQ(shown(icon, QIcon::Active, QIcon::Off), QColor(Qt::red));
    EXPECT_EQ(shown(icon, QIcon::Selected, QIcon::Off), QColor(Qt::red));
    EXPECT_EQ(shown(icon, QIcon::Active, QIcon::On), QColor(Qt::red));

    // Second kind: the ordinary file has no ending. The hover file is used for the active mode,
    // and since there is none for the switched-on state, it stands in there as well.
    write("plain.png", Qt::green);
    write("plain-hover.png", Qt::blue);
    QIcon const plain = iconFromFiles(dir.path() + QStringLiteral("/plain"));
    EXPECT_EQ(shown(plain, QIcon::Active, QIcon::Off), QColor(Qt::blue));
    EXPECT_EQ(shown(plain, QIcon::Active, QIcon::On), QColor(Qt::blue));

    // Both sets: the plain one wins.
    write("both.png", Qt::green);
    write("both-normal.png", Qt::red);
    EXPECT_EQ(shown(iconFromFiles(dir.path() + QStringLiteral("/both")), QIcon::Normal, QIcon::Off), QColor(Qt::green));
    // A prefix without files and no prefix at all both give a null icon, which the caller can test
    // for.
    EXPECT_TRUE(iconFromFiles(dir.path() + QStringLiteral("/none")).isNull());
    EXPECT_TRUE(iconFromFiles(QString()).isNull());
}

TEST_F(Icons, EngineIconsFollowTheSkin)
{
    StyleManager::applyStyle(new NuvelStyle);
    // Made once and asked twice. The same icon must show another image after the change of skin,
    // so it has to look the file up when it is asked, not when it is made.
    QIcon const icon = iconByPrefix(QStringLiteral("std/view_list"));
    QImage const light = icon.pixmap(QSize(16, 16)).toImage();
    ASSERT_FALSE(light.isNull());
    EXPECT_EQ(light, QImage(QStringLiteral(":/style/std/view_list-normal.png")).convertToFormat(light.format()));
    StyleManager::applyStyle(new DarkStyle);
    QImage const dark = icon.pixmap(QSize(16, 16)).toImage();
    EXPECT_EQ(dark, QImage(QStringLiteral(":/ExtraStyles/Styles/DarkStyle/std/view_list-normal.png"))
                        .convertToFormat(dark.format()));
    // Makes sure that the two skins really differ in this image; otherwise the checks above would
    // also pass for an icon that never changed.
    EXPECT_NE(light, dark);
    // The default skin without the images: nothing to show.
    StyleManager::applyStyle(new NuvelStyle);
    EXPECT_TRUE(iconByPrefix(QStringLiteral("std/missing")).availableSizes().isEmpty());
}

TEST_F(Icons, WidgetSetupFunctions)
{
    StyleManager::applyStyle(new NuvelStyle);
    QPushButton button;
    QPixmap own(5, 5);
    own.fill(Qt::yellow);
    button.setIcon(QIcon(own));
    // The key stands for the icon's content, so an equal key later means that the icon was left
    // alone.
    qint64 const before = button.icon().cacheKey();
    // Without files the button keeps its icon, but the name is recorded all the same. The
    // temporary byte array lives until the end of the statement, so the pointer holds for the call
    // but must not be kept after it.
    setNuvelIcon(&button, (dir.path() + QStringLiteral("/missing")).toLatin1().constData());
    EXPECT_EQ(button.icon().cacheKey(), before);
    EXPECT_EQ(button.property(nuvelIconProperty).toString(), dir.path() + QStringLiteral("/missing"));

    write("big.png", Qt::red);
    setStyleIcon(&button, (dir.path() + QStringLiteral("/big")).toLatin1().constData(), "");
    EXPECT_NE(button.icon().cacheKey(), before);
    setNuvelShape(&button, nuvelShapeTool);
    // The size comes from the icon, which is 8 by 8 like every image written here, whatever its
    // name says.
    EXPECT_EQ(button.iconSize(), QSize(8, 8));
    EXPECT_EQ(button.property(nuvelShapeProperty).toString(), QStringLiteral("ToolType"));

    QComboBox combo;
    setEditable(&combo, true);
    QLineEdit* edit = combo.lineEdit();
    ASSERT_TRUE(edit);
    // Asking again for what is already so must not replace the line edit, as that would lose its
    // text and connections. The same pointer shows that it was kept.
    setEditable(&combo, true);
    EXPECT_EQ(combo.lineEdit(), edit);
    setEditable(&combo, false);
    EXPECT_FALSE(combo.isEditable());
    // Switching off twice is harmless too, though there is no line edit left the second time.
    setEditable(&combo, false);
    EXPECT_FALSE(combo.isEditable());
}

} // namespace
