/*
 * Keeps small secret strings either in one JSON object on disk or in the desktop keyring, behind
 * the same calls. The file variant caches nothing: a change loads the whole object, edits it in
 * memory and replaces the file. The keyring variant turns each asynchronous job into a blocking
 * call and then judges the job's error code. The factory at the end probes the keyring and falls
 * back to the file.
 */
#include "publish/SecretStore.h"

#include <qt5keychain/keychain.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace Nuvel {
namespace Publish {

QString PrivateDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/NUVEL/Publish");
    QDir().mkpath(folder);
    // Runs on every call, so a folder that already existed with wider rights is narrowed as well.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

// ---- file

FileSecretStore::FileSecretStore(const QString& path) : m_path(path) {}

QString FileSecretStore::DefaultPath()
{
    return PrivateDataFolder() + QStringLiteral("/tokens.json");
}

bool FileSecretStore::load(QJsonObject& out) const
{
    QFile file(m_path);
    // A missing file is an empty store, not a failure; otherwise the first Write could never
    // create it.
    if (!file.exists()) {
        out = QJsonObject();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The file is ours and small; anything larger is not.
    if (file.size() > 4 * 1024 * 1024)
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    out = doc.isObject() ? doc.object() : QJsonObject();
    return true;
}

bool FileSecretStore::store(const QJsonObject& data) const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    QDir().mkpath(folder);
    // The path may come from the constructor instead of DefaultPath(), so the folder is prepared
    // again here. Whatever folder holds the file becomes owner-only.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Restrict the new file before any secret is written into it.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The result needs no check here: QSaveFile remembers a failed write, and commit() then
    // returns false and leaves the previous file in place.
    file.write(QJsonDocument(data).toJson(QJsonDocument::Compact));
    return file.commit();
}

std::optional<QString> FileSecretStore::Read(const QString& key)
{
    QJsonObject data;
    if (!load(data) || !data.contains(key))
        return std::nullopt;
    return data.value(key).toString();
}

bool FileSecretStore::Write(const QString& key, const QString& value)
{
    QJsonObject data;
    // Stop when the existing file cannot be loaded; going on would replace all its other keys with
    // this single one.
    if (!load(data))
        return false;
    data.insert(key, value);
    return store(data);
}

bool FileSecretStore::Remove(const QString& key)
{
    QJsonObject data;
    if (!load(data))
        return false;
    if (!data.contains(key))
        return true;
    data.remove(key);
    return store(data);
}

// ---- keychain

namespace {

// Runs one job to its end in a local event loop.
void runJob(QKeychain::Job& job)
{
    QEventLoop loop;
    // Connected before start(), so that the end of the job cannot be missed and leave the loop
    // waiting.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // The jobs live on the callers' stacks and are asked for error() afterwards, so they must not
    // delete themselves.
    job.setAutoDelete(false);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

KeychainSecretStore::KeychainSecretStore(const QString& service) : m_service(service) {}

std::optional<QString> KeychainSecretStore::Read(const QString& key)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    runJob(job);
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

bool KeychainSecretStore::Write(const QString& key, const QString& value)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(value);
    runJob(job);
    return job.error() == QKeychain::NoError;
}

bool KeychainSecretStore::Remove(const QString& key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    runJob(job);
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

bool KeychainSecretStore::Available()
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(QStringLiteral("probe"));
    runJob(job);
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

std::unique_ptr<SecretStore> DefaultSecretStore()
{
    // Only the exact word "file" skips the keyring; unset, or "File", still probes it. The probe
    // runs an event loop, so timers and other non-input events may be handled during this call.
    if (qEnvironmentVariable("CORVANTA_SECRET_STORE") != QLatin1String("file")) {
        auto keychain = std::make_unique<KeychainSecretStore>();
        if (keychain->Available())
            return keychain;
    }
    return std::make_unique<FileSecretStore>(FileSecretStore::DefaultPath());
}

} // namespace Publish
} // namespace Nuvel
