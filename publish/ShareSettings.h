#pragma once
// The share settings store: the publishers' remembered sign-ins and choices.
//
// Plain values (folder caches, dates, limits) live in the QSettings of the
// organisation "NUVEL", application "Publish", one group per service; the
// publishers reach it with settings() and bracket their accesses with
// beginGroup(service)/endGroup().
//
// Secret values (tokens and the like) pass GetSettingValue/PutSettingValue.
// They go to a SecretStore (the user's keyring, or a user-only file) under
// "<group>/<key>", never into the settings file; the group only lists the
// names of its secret keys (under "secretKeys") so that removing the group
// can remove them. Older versions kept these values in the settings file in
// a scrambled form (EncryptXOR); such a value is still read, moved into the
// secret store and removed from the settings file.

#include "publish/SecretStore.h"

#include <QSettings>
#include <QString>

#include <memory>

namespace Nuvel {
namespace Publish {

// The older scrambled form: Base64 of the UTF-8 bytes (up to the first zero
// byte), each combined by exclusive or with one constant byte.
QString EncryptXOR(const QString& text);
QString DecryptXOR(const QString& text);

class ShareSettings {
public:
    // Opens the user's store; `secrets` null takes DefaultSecretStore().
    explicit ShareSettings(std::unique_ptr<SecretStore> secrets = nullptr);
    ~ShareSettings();
    ShareSettings(const ShareSettings&) = delete;
    ShareSettings& operator=(const ShareSettings&) = delete;

    QSettings* settings() { return &m_settings; }

    QString GetSettingValue(const QString& group, const QString& key, const QString& defaultValue);
    // False when the secret store refused the value (nothing is then kept).
    bool PutSettingValue(const QString& group, const QString& key, const QString& value);
    // Removes `key` of `group`, secret or plain; an empty key removes the
    // whole group with its secrets.
    void RemoveSettingValue(const QString& group, const QString& key);

private:
    void rememberSecretKey(const QString& group, const QString& key, bool present);
    QSettings m_settings;
    std::unique_ptr<SecretStore> m_secrets;
};

} // namespace Publish
} // namespace Nuvel
