/*
 * Routes secret values to the secret store and keeps a list of their names in the settings file,
 * because the store's interface cannot list its keys. Reads try the store first and then the
 * scrambled form, which they move over. All methods share one QSettings with its stack of open
 * groups, so a caller using settings() must end its own group before calling them.
 */
#include "publish/ShareSettings.h"

#include "publish/SecretStore.h"

#include <QByteArray>

namespace Nuvel {
namespace Publish {

namespace {

// Must never change: older settings files hold values scrambled with it.
constexpr char scrambleKey = char(0x5A);

const QString secretKeysName = QStringLiteral("secretKeys");

QByteArray upToZero(QByteArray bytes)
{
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

QString secretName(const QString& group, const QString& key)
{
    return group + QLatin1Char('/') + key;
}

} // namespace

QString EncryptXOR(const QString& text)
{
    QByteArray bytes = upToZero(text.toUtf8());
    for (char& b : bytes)
        b = char(b ^ scrambleKey);
    return QString::fromLatin1(bytes.toBase64());
}

QString DecryptXOR(const QString& text)
{
    // Characters outside the Base64 alphabet are skipped by the decoder.
    QByteArray bytes = QByteArray::fromBase64(upToZero(text.toLatin1()));
    for (char& b : bytes)
        b = char(b ^ scrambleKey);
    // Cut only after the exclusive or: the letter Z is 0x5A and scrambles to a zero byte. "AZ" is
    // stored as 1B 00, "GwA=" in Base64, and an earlier cut would lose the Z.
    return QString::fromUtf8(upToZero(bytes));
}

ShareSettings::ShareSettings(std::unique_ptr<SecretStore> secrets)
    : m_settings(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("Publish")),
      m_secrets(secrets ? std::move(secrets) : DefaultSecretStore())
{
}

ShareSettings::~ShareSettings() = default;

void ShareSettings::rememberSecretKey(const QString& group, const QString& key, bool present)
{
    m_settings.beginGroup(group);
    QStringList keys = m_settings.value(secretKeysName).toStringList();
    if (present && !keys.contains(key))
        keys.append(key);
    if (!present)
        keys.removeAll(key);
    // Dropping the last name removes the entry itself, so no empty list is left in the group.
    if (keys.isEmpty())
        m_settings.remove(secretKeysName);
    else
        m_settings.setValue(secretKeysName, keys);
    m_settings.endGroup();
}

QString ShareSettings::GetSettingValue(const QString& group, const QString& key, const QString& defaultValue)
{
    // A stored empty string is still a value and wins over the default. An unreadable store looks
    // like a missing key and falls through.
    if (const std::optional<QString> value = m_secrets->Read(secretName(group, key)))
        return *value;

    // A value in the older scrambled form: move it into the secret store.
    m_settings.beginGroup(group);
    const bool legacy = m_settings.contains(key);
    const QString value = legacy ? DecryptXOR(m_settings.value(key).toString()) : QString();
    // Closed before PutSettingValue, which opens the same group again; nested, its list would land
    // under "group/group".
    m_settings.endGroup();
    if (!legacy)
        return defaultValue;
    // The scrambled copy goes only once the store has taken the value. After a refusal it stays,
    // and the next read tries again.
    if (PutSettingValue(group, key, value)) {
        m_settings.beginGroup(group);
        m_settings.remove(key);
        m_settings.endGroup();
    }
    return value;
}

bool ShareSettings::PutSettingValue(const QString& group, const QString& key, const QString& value)
{
    if (!m_secrets->Write(secretName(group, key), value))
        return false;
    rememberSecretKey(group, key, true);
    return true;
}

void ShareSettings::RemoveSettingValue(const QString& group, const QString& key)
{
    if (key.isEmpty()) {
        m_settings.beginGroup(group);
        // Read before the group is removed, since the list goes with it. The group name must not
        // be empty here: QSettings::remove("") outside a group clears all settings.
        const QStringList keys = m_settings.value(secretKeysName).toStringList();
        m_settings.endGroup();
        for (const QString& k : keys)
            m_secrets->Remove(secretName(group, k));
        m_settings.remove(group);
        return;
    }
    m_secrets->Remove(secretName(group, key));
    rememberSecretKey(group, key, false);
    m_settings.beginGroup(group);
    m_settings.remove(key);
    m_settings.endGroup();
}

} // namespace Publish
} // namespace Nuvel
