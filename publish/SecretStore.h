#pragma once
// Where the publishers' sign-in tokens live.
//
// SecretStore is a small key/value store for secrets. Two kinds:
// - KeychainSecretStore: the user's keyring through QtKeychain (the Secret
//   Service on Linux). Each call runs one keychain job and waits for it in a
//   local event loop.
// - FileSecretStore: a JSON file readable by the user only (0600 in a 0700
//   folder, written atomically), for sessions without a keyring.
// DefaultSecretStore() picks the keyring when one answers and the file
// otherwise; CORVANTA_SECRET_STORE=file forces the file. Values never go to
// a log.

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace Nuvel {
namespace Publish {

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The value under `key`, or nothing when there is none or the store
    // cannot be read.
    virtual std::optional<QString> Read(const QString& key) = 0;
    // False when the value could not be stored.
    virtual bool Write(const QString& key, const QString& value) = 0;
    // Removing a missing key succeeds.
    virtual bool Remove(const QString& key) = 0;
};

class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(const QString& path);
    std::optional<QString> Read(const QString& key) override;
    bool Write(const QString& key, const QString& value) override;
    bool Remove(const QString& key) override;
    const QString& path() const { return m_path; }

    // The default file: "<user data folder>/NUVEL/Publish/tokens.json".
    static QString DefaultPath();

private:
    bool load(QJsonObject& out) const;
    bool store(const QJsonObject& data) const;
    QString m_path;
};

class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(const QString& service = QStringLiteral("Corvanta Publish"));
    std::optional<QString> Read(const QString& key) override;
    bool Write(const QString& key, const QString& value) override;
    bool Remove(const QString& key) override;
    // Whether a keyring answers at all (a read of a missing key is an
    // answer; no backend is not).
    bool Available();

private:
    QString m_service;
};

// The user's keyring when it answers, else the user-only file.
std::unique_ptr<SecretStore> DefaultSecretStore();

// The user-only folder "<user data folder>/NUVEL/Publish" (created 0700)
// that holds the token file and the cookie file.
QString PrivateDataFolder();

} // namespace Publish
} // namespace Nuvel
