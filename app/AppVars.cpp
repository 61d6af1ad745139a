#include "app/AppVars.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace Nuvel {
namespace AppVars {

const char* const companyName = "NUVEL";
const char* const applicationName = "Corvanta";
const char* const applicationVersion = "4.0";
const char* const organizationDomain = "nuvel.com";

QString productTitle() {
  return QStringLiteral("%1 %2 v.%3")
      .arg(QString::fromUtf8(companyName), QString::fromUtf8(applicationName), QString::fromUtf8(applicationVersion));
}

void applyIdentity() {
  QCoreApplication::setOrganizationName(QString::fromUtf8(companyName));
  QCoreApplication::setApplicationName(QString::fromUtf8(applicationName));
  QCoreApplication::setApplicationVersion(QString::fromUtf8(applicationVersion));
  QCoreApplication::setOrganizationDomain(QString::fromUtf8(organizationDomain));
}

namespace {
QString ensurePrivateFolder(const QString& path) {
  if (QDir().mkpath(path))
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}
}  // namespace

QString supportFolder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return ensurePrivateFolder(data + QLatin1Char('/') + QString::fromUtf8(companyName) + QLatin1Char('/') +
                             QString::fromUtf8(applicationName));
}

QString logsFolder() { return ensurePrivateFolder(supportFolder() + QStringLiteral("/Logs")); }

}  // namespace AppVars
}  // namespace Nuvel
