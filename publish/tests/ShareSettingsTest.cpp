/*
 * Checks where share settings end up: values put through ShareSettings must reach the secret store
 * and stay out of the settings file, and values in the older scrambled form must move over when
 * read. These tests hand an in-memory store to ShareSettings and keep a raw pointer to look inside
 * it, which is valid only while the ShareSettings lives. They also write to its QSettings, so each
 * test keeps to group names of its own. The last two tests cover the store that keeps secrets in a
 * file, and the choice of the default store.
 */
#include "publish/SecretStore.h"
#include "publish/ShareSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Nuvel::Publish;

namespace {

// Holds secrets in a public map, so a test can see exactly which keys were written. Setting refuse
// makes Write() fail and leave the map as it was; reading and removing still work.
class MemorySecretStore : public SecretStore {
public:
    std::optional<QString> Read(const QString& key) override
    {
        // A missing key gives nullopt, while a stored empty string is returned as a value;
        // ShareSettings needs the difference to decide on the default.
        if (!values.contains(key))
            return std::nullopt;
        return values.value(key);
    }
    bool Write(const QString& key, const QString& value) override
    {
        if (refuse)
            return false;
        values.insert(key, value);
        return true;
    }
    bool Remove(const QString& key) override
    {
        values.remove(key);
        return true;
    }
    QMap<QString, QString> values;
    bool refuse = false;
};

QByteArray settingsFileText(ShareSettings& store)
{
    // QSettings may hold changes back in memory, so they are flushed before the file is read;
    // otherwise a search of the text could miss a value just written.
    store.settings()->sync();
    QFile file(store.settings()->fileName());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

TEST(ShareSettings, ScrambledFormRoundTrips)
{
    // Lengths of 0 to 3 bytes cover every Base64 padding case, and the accented letter takes two
    // bytes in UTF-8.
    for (const QString& text : {QString(), QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc"),
                                QStringLiteral("Caf\u00e9"), QStringLiteral("token-0123456789")}) {
        const QString scrambled = EncryptXOR(text);
        const int bytes = text.toUtf8().size();
        // Every started group of 3 bytes becomes 4 characters: "ab" has 2 bytes, (2 + 2) / 3 * 4 =
        // 4, and the accented word has 5 bytes, 7 / 3 * 4 = 8 in integer division. Empty text
        // gives 0.
        EXPECT_EQ(scrambled.size(), (bytes + 2) / 3 * 4) << qPrintable(text);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9+/=]*$")).match(scrambled).hasMatch());
        // Any string contains the empty one, so the check would fail for empty text.
        if (!text.isEmpty()) {
            EXPECT_FALSE(scrambled.contains(text));
        }
        EXPECT_EQ(DecryptXOR(scrambled), text);
    }
    // Decoding skips characters outside the Base64 alphabet.
    EXPECT_EQ(DecryptXOR(EncryptXOR(QStringLiteral("abcdef")).insert(2, QStringLiteral("\n *"))),
              QStringLiteral("abcdef"));
}

TEST(ShareSettings, SecretsNeverReachTheSettingsFile)
{
    auto owned = std::make_unique<MemorySecretStore>();
    // The pointer is taken before the move, after which owned is null.
    MemorySecretStore* secrets = owned.get();
    ShareSettings store(std::move(owned));
    // An empty key removes the whole group, which clears values an earlier run may have left in
    // the settings.
    store.RemoveSettingValue(QStringLiteral("Dropbox"), QString());

    ASSERT_TRUE(store.PutSettingValue(QStringLiteral("Dropbox"), QStringLiteral("auth_token"),
                                      QStringLiteral("sl.SECRET-TOKEN")));
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("Dropbox"), QStringLiteral("auth_token"), QStringLiteral("d")),
              QStringLiteral("sl.SECRET-TOKEN"));
    // The store's key is the group and the name joined by a slash.
    EXPECT_EQ(secrets->values.value(QStringLiteral("Dropbox/auth_token")), QStringLiteral("sl.SECRET-TOKEN"));
    const QByteArray file = settingsFileText(store);
    EXPECT_FALSE(file.contains("SECRET")) << file.constData();
    // The scrambled form is searched for as well, because the plain search above would not notice
    // it.
    EXPECT_FALSE(file.contains(EncryptXOR(QStringLiteral("sl.SECRET-TOKEN")).toLatin1()));

    // An empty value is a value, not the default; a missing key is the default.
    ASSERT_TRUE(store.PutSettingValue(QStringLiteral("Dropbox"), QStringLiteral("empty"), QString()));
    // A null and an empty QString compare equal, so this only shows that the default "d" was not
    // returned.
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("Dropbox"), QStringLiteral("empty"), QStringLiteral("d")),
              QString());
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("Dropbox"), QStringLiteral("none"), QStringLiteral("d")),
              QStringLiteral("d"));

    // A refused secret is not kept anywhere.
    secrets->refuse = true;
    EXPECT_FALSE(store.PutSettingValue(QStringLiteral("Flickr"), QStringLiteral("auth_token"), QStringLiteral("x")));
    // Getting the default back shows that the refused value was not put into the settings instead.
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("Flickr"), QStringLiteral("auth_token"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(ShareSettings, OlderScrambledValuesMoveIntoTheSecretStore)
{
    auto owned = std::make_unique<MemorySecretStore>();
    MemorySecretStore* secrets = owned.get();
    ShareSettings store(std::move(owned));
    QSettings* s = store.settings();
    // Writes the older layout by hand. The group is closed again before the store is used, as an
    // open group prefixes every key on this QSettings object.
    s->beginGroup(QStringLiteral("Facebook"));
    s->setValue(QStringLiteral("auth_token"), EncryptXOR(QStringLiteral("EAAB-old")));
    s->setValue(QStringLiteral("last_album"), EncryptXOR(QStringLiteral("Caf\u00e9")));
    s->endGroup();

    // The read itself does the move: it returns the unscrambled text, puts it into the secret
    // store and deletes the old entry.
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("Facebook"), QStringLiteral("auth_token"), QString()),
              QStringLiteral("EAAB-old"));
    EXPECT_EQ(secrets->values.value(QStringLiteral("Facebook/auth_token")), QStringLiteral("EAAB-old"));
    s->beginGroup(QStringLiteral("Facebook"));
    EXPECT_FALSE(s->contains(QStringLiteral("auth_token")));
    // Values move one key at a time, so reading the token leaves its neighbour in place.
    EXPECT_TRUE(s->contains(QStringLiteral("last_album"))); // not read yet
    s->endGroup();
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("Facebook"), QStringLiteral("last_album"), QString()),
              QStringLiteral("Caf\u00e9"));
    EXPECT_FALSE(settingsFileText(store).contains(EncryptXOR(QStringLiteral("EAAB-old")).toLatin1()));
}

TEST(ShareSettings, RemovingAGroupRemovesItsSecretsAndPlainValues)
{
    auto owned = std::make_unique<MemorySecretStore>();
    MemorySecretStore* secrets = owned.get();
    ShareSettings store(std::move(owned));
    store.PutSettingValue(QStringLiteral("Twitter"), QStringLiteral("oauth_token"), QStringLiteral("t"));
    store.PutSettingValue(QStringLiteral("Twitter"), QStringLiteral("oauth_token_secret"), QStringLiteral("s"));
    // The same key name in another group shows that removal is limited to the group it is given.
    store.PutSettingValue(QStringLiteral("Tumblr"), QStringLiteral("oauth_token"), QStringLiteral("keep"));
    // Written past the store, so it exists only in the settings; removing the group has to clear
    // both places.
    store.settings()->setValue(QStringLiteral("Twitter/limit"), 5);

    // oauth_token is also the beginning of oauth_token_secret, so this fails if removal matches by
    // prefix.
    store.RemoveSettingValue(QStringLiteral("Twitter"), QStringLiteral("oauth_token"));
    EXPECT_FALSE(secrets->values.contains(QStringLiteral("Twitter/oauth_token")));
    EXPECT_TRUE(secrets->values.contains(QStringLiteral("Twitter/oauth_token_secret")));

    store.RemoveSettingValue(QStringLiteral("Twitter"), QString());
    EXPECT_FALSE(secrets->values.contains(QStringLiteral("Twitter/oauth_token_secret")));
    EXPECT_FALSE(store.settings()->contains(QStringLiteral("Twitter/limit")));
    EXPECT_EQ(secrets->values.value(QStringLiteral("Tumblr/oauth_token")), QStringLiteral("keep"));
}

TEST(ShareSettings, FileStoreIsReadableByTheUserOnly)
{
    QTemporaryDir dir;
    // The sub directory does not exist yet: reading must cope with that, and the first write has
    // to create it.
    const QString path = dir.filePath(QStringLiteral("sub/tokens.json"));
    FileSecretStore store(path);
    EXPECT_FALSE(store.Read(QStringLiteral("a")).has_value());
    ASSERT_TRUE(store.Write(QStringLiteral("a"), QStringLiteral("secret \u00e9")));
    // A second write must keep the first entry, which the next line reads back.
    ASSERT_TRUE(store.Write(QStringLiteral("b"), QStringLiteral("two")));
    EXPECT_EQ(*store.Read(QStringLiteral("a")), QStringLiteral("secret \u00e9"));
    // Masks the six group and other bits. Mode 0600 leaves nothing after the &, while 0640 would
    // leave ReadGroup.
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions());
    EXPECT_EQ(QFile::permissions(dir.filePath(QStringLiteral("sub"))) & others, QFile::Permissions());
    ASSERT_TRUE(store.Remove(QStringLiteral("a")));
    // Removing a key that was never stored counts as success.
    EXPECT_TRUE(store.Remove(QStringLiteral("never")));
    EXPECT_FALSE(store.Read(QStringLiteral("a")).has_value());
    // A new object on the same path has to read from disk, so this shows that the value was saved
    // and that removing "a" left "b" alone.
    EXPECT_EQ(*FileSecretStore(path).Read(QStringLiteral("b")), QStringLiteral("two"));
}

TEST(ShareSettings, DefaultStoreIsTheUserFileWhenAskedFor)
{
    // The test main sets CORVANTA_SECRET_STORE=file and a private data home.
    auto store = DefaultSecretStore();
    // Ends the test on another type, so the static_cast below is only reached when it is valid.
    ASSERT_NE(dynamic_cast<FileSecretStore*>(store.get()), nullptr);
    // Only the end of the path is compared, because the data home before it depends on the test
    // run.
    EXPECT_TRUE(static_cast<FileSecretStore*>(store.get())->path().endsWith(QStringLiteral("/NUVEL/Publish/tokens.json")));
}
