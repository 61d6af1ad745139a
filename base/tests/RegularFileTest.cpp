// Reading only regular files, never blocking on a pipe, replacing a file
// without writing through a link planted at its name, and settings kept
// away from planted settings files.
#include "base/RegularFile.h"
#include "base/SettingsGuard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>

#include <sys/stat.h>
#include <unistd.h>

using Nuvel::RegularFileResult;

namespace {

// A failed ASSERT_TRUE returns from this helper only; the calling test goes on with its failure
// recorded. The bytes are flushed and the file closed when `file` goes out of scope.
void put(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns a marker instead of an empty array when the open fails, so that a lost file cannot pass
// for an empty one. The open follows links, so this shows what a reader of the name would get, not
// what kind of entry stands there.
QByteArray contents(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

TEST(RegularFile, OnlyRegularFilesWithinTheLimitAreRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString const plain = dir.filePath("plain");
    put(plain, "twelve bytes");
    put(dir.filePath("big"), QByteArray(2048, 'x'));
    // With no writer at the other end, a plain blocking open of this pipe for reading would not
    // return.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(plain, dir.filePath("link")));
    ASSERT_TRUE(QFile::link(dir.filePath("fifo"), dir.filePath("link-to-fifo")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // One path with the expected result, error text and bytes. A refused path is expected to yield
    // no bytes, and a successful read no error text. Links are judged by their target: the one to
    // the plain file is read, the one to the pipe is refused.
    struct Row {
        QString path;
        RegularFileResult result;
        char const* why;
        QByteArray bytes;
    } const rows[] = {
        {plain, RegularFileResult::Ok, "", "twelve bytes"},
        {dir.filePath("link"), RegularFileResult::Ok, "", "twelve bytes"},
        {dir.filePath("big"), RegularFileResult::TooLarge, "larger than 1024 bytes", ""},
        {dir.filePath("fifo"), RegularFileResult::NotRegular, "not a regular file", ""},
        {dir.filePath("link-to-fifo"), RegularFileResult::NotRegular, "not a regular file", ""},
        {dir.filePath("folder"), RegularFileResult::NotRegular, "not a regular file", ""},
        {QStringLiteral("/dev/zero"), RegularFileResult::NotRegular, "not a regular file", ""},
        {dir.filePath("nothing"), RegularFileResult::Missing, "No such file or directory", ""},
        {QString(), RegularFileResult::Missing, "no file name", ""},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        auto const start = std::chrono::steady_clock::now();
        // Fresh for every row, so a text or bytes left from an earlier row cannot satisfy the
        // checks.
        QByteArray bytes;
        QString why;
        EXPECT_EQ(Nuvel::readRegularFile(row.path, 1024, &bytes, &why), row.result);
        EXPECT_EQ(why, QString::fromLatin1(row.why));
        EXPECT_EQ(bytes, row.bytes);
        // A pipe without a writer would block an ordinary open for good.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    }
    QFile file;
    // The same 2048 bytes pass a limit of 1 << 20 (1048576) and fail one of 1 << 10 (1024), so the
    // limit of the call decides, not the file.
    EXPECT_EQ(Nuvel::openRegularFile(file, dir.filePath("big"), 1 << 20), RegularFileResult::Ok);
    EXPECT_EQ(file.readAll().size(), 2048);
    QString why;
    QByteArray tiny;
    EXPECT_EQ(Nuvel::readRegularFile(dir.filePath("big"), 1 << 10, &tiny, &why), RegularFileResult::TooLarge);
    // A limit of 0 is a real limit, not a sign for "unlimited".
    EXPECT_EQ(Nuvel::readRegularFile(dir.filePath("big"), 0, &tiny, &why), RegularFileResult::TooLarge);
}

// Plants a link, a pipe and a folder at the target name in turn. The first two give way to a new
// regular file, while the folder makes the write fail with a reason.
TEST(RegularFile, ReplacingNeverWritesThroughALink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString const victim = dir.filePath("victim");
    put(victim, "keep me");
    QString const settings = dir.filePath("settings.conf");
    ASSERT_TRUE(QFile::link(victim, settings));
    ASSERT_FALSE(Nuvel::isAbsentOrPlainFile(settings));
    ASSERT_TRUE(Nuvel::writeFileReplacing(settings, "[General]\nLangNo=en\n"));
    // Writing through the link would have changed this file; only the entry named settings.conf
    // may be replaced.
    EXPECT_EQ(contents(victim), QByteArray("keep me"));
    EXPECT_EQ(contents(settings), QByteArray("[General]\nLangNo=en\n"));
    EXPECT_TRUE(Nuvel::isAbsentOrPlainFile(settings));
    struct stat st;
    // lstat looks at the entry itself, where stat would follow a link and report a regular file
    // even if the link were still there.
    ASSERT_EQ(::lstat(QFile::encodeName(settings).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The replacement is readable and writable by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A pipe at the name is replaced, not opened; a folder is refused.
    QString const fifo = dir.filePath("state.bin");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(Nuvel::isAbsentOrPlainFile(fifo));
    ASSERT_TRUE(Nuvel::writeFileReplacing(fifo, "state"));
    EXPECT_EQ(contents(fifo), QByteArray("state"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    QString why;
    EXPECT_FALSE(Nuvel::writeFileReplacing(dir.filePath("folder"), "x", &why));
    EXPECT_EQ(why, QStringLiteral("a folder stands there"));
    // A missing parent folder is an error; it is not created on the way.
    EXPECT_FALSE(Nuvel::writeFileReplacing(dir.filePath("no-folder/file"), "x", &why));
    EXPECT_TRUE(Nuvel::isAbsentOrPlainFile(dir.filePath("nothing")));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 3);
}

TEST(SettingsGuard, PlantedSettingsFilesAreNeitherReadNorWritten)
{
    // A link to another file in place of the settings file: the run's
    // settings go elsewhere, and the link's target stays as it was.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QByteArray const savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Nothing is planted for this name, so nothing is refused and no substitute folder is set up.
    EXPECT_TRUE(Nuvel::guardUserSettings({QStringLiteral("Sound")}).isEmpty());
    EXPECT_TRUE(Nuvel::guardedSettingsFolder().isEmpty());
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("Acme")));
    QString const victim = config.filePath(QStringLiteral("victim"));
    put(victim, "device stand-in");
    // An ordinary neighbour in the same folder: it must not appear among the refused files, and
    // its content must survive.
    put(config.filePath(QStringLiteral("Acme/Other.conf")), "[General]\nkept=1\n");
    ASSERT_TRUE(QFile::link(victim, config.filePath(QStringLiteral("Acme/Tool.conf"))));
    // QSettings also consults the organization-wide Acme.conf as a fallback for Acme/Tool, so a
    // pipe here could stall it even with a harmless Tool.conf.
    ASSERT_EQ(::mkfifo(QFile::encodeName(config.filePath(QStringLiteral("Acme.conf"))).constData(), 0600), 0);
    QStringList const refused = Nuvel::guardUserSettings({QStringLiteral("Acme")});
    // The comparison covers the order too: the organization's own file comes before those in its
    // folder.
    EXPECT_EQ(refused, (QStringList{config.filePath(QStringLiteral("Acme.conf")),
                                    config.filePath(QStringLiteral("Acme/Tool.conf"))}));
    ASSERT_FALSE(Nuvel::guardedSettingsFolder().isEmpty());
    auto const start = std::chrono::steady_clock::now();
    {
        // The scope ends before the time and content checks, so anything the destructor still does
        // is covered by them.
        QSettings settings(QSettings::UserScope, QStringLiteral("Acme"), QStringLiteral("Tool"));
        EXPECT_FALSE(settings.contains(QStringLiteral("kept")));
        settings.setValue(QStringLiteral("LangNo"), QStringLiteral("en"));
        // Forces the write now, so that status() reports on a real write and not on a value held
        // in memory.
        settings.sync();
        EXPECT_EQ(settings.status(), QSettings::NoError);
        EXPECT_TRUE(settings.fileName().startsWith(Nuvel::guardedSettingsFolder())) << settings.fileName().toStdString();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(contents(victim), QByteArray("device stand-in"));
    EXPECT_EQ(contents(config.filePath(QStringLiteral("Acme/Other.conf"))), QByteArray("[General]\nkept=1\n"));
    qputenv("XDG_CONFIG_HOME", savedConfig);
}

namespace {
// Global because a Qt message handler is a plain function pointer and cannot carry captured state.
QStringList g_settingsGuardWarnings;
void settingsGuardWarningCollector(QtMsgType, QMessageLogContext const&, QString const& text)
{
    g_settingsGuardWarnings << text;
}
} // namespace

// The warning names the real reason: a file where a folder of the settings
// file's path should be (its folder cannot be made, "Not a directory"), a
// folder, or a pipe at its name; each refused.
TEST(SettingsGuard, TheWarningNamesWhyTheSettingsFileCannotBeUsed)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QString const file = root.filePath(QStringLiteral("a-file"));
    put(file, "a file, no folder");
    QString const tail = QStringLiteral(": it is neither read nor written, and the settings of this run are not kept");
    // Shared by the first two rows: whether a-file is the parent or the grandparent of Acme.conf,
    // it is the entry named as the obstacle.
    QString const notAFolder = QStringLiteral(" cannot be made: its folder cannot be made, ") + file +
                               QStringLiteral(" is a file, not a folder (Not a directory)");
    struct SettingsGuardRow {
        QString config;    // XDG_CONFIG_HOME
        QString planted;   // what stands at Acme.conf: "", "folder", "pipe"
        QString reason;
    };
    SettingsGuardRow const rows[] = {
        {file + QStringLiteral("/config"), QString(), notAFolder},
        {file, QString(), notAFolder},
        {root.filePath(QStringLiteral("folder-there")), QStringLiteral("folder"),
         QStringLiteral(" is not a regular file (a folder stands there)")},
        {root.filePath(QStringLiteral("pipe-there")), QStringLiteral("pipe"),
         QStringLiteral(" is not a regular file (a link, pipe or device stands there)")},
    };
    QByteArray const savedConfig = qgetenv("XDG_CONFIG_HOME");
    for (SettingsGuardRow const& row : rows) {
        SCOPED_TRACE(row.config.toStdString());
        QString const settingsFile = row.config + QStringLiteral("/Acme.conf");
        // Rows with nothing planted have a file in the way, where mkpath would fail.
        if (!row.planted.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(row.config));
        }
        if (row.planted == QLatin1String("folder")) {
            ASSERT_TRUE(QDir().mkpath(settingsFile));
        }
        if (row.planted == QLatin1String("pipe")) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(settingsFile).constData(), 0600), 0);
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(row.config));
        // The whole list is compared below, so each row must produce exactly one warning, with
        // none carried over from the row before.
        g_settingsGuardWarnings.clear();
        // The collector is installed around the guarded call only, and the previous handler is
        // back before the checks can print anything.
        QtMessageHandler const previous = qInstallMessageHandler(settingsGuardWarningCollector);
        QStringList const refused = Nuvel::guardUserSettings({QStringLiteral("Acme")});
        qInstallMessageHandler(previous);
        EXPECT_EQ(refused, QStringList{settingsFile});
        EXPECT_EQ(g_settingsGuardWarnings,
                  QStringList{QStringLiteral("settings file ") + settingsFile + row.reason + tail});
    }
    qputenv("XDG_CONFIG_HOME", savedConfig);
    // The substitute folder is not inside `root`, so it is not removed along with it.
    Nuvel::removeGuardedSettingsFolder();
    // The file that blocked the path in the first two rows must neither be replaced by a folder
    // nor rewritten.
    EXPECT_EQ(contents(file), QByteArray("a file, no folder"));
}
