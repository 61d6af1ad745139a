// Precompiled header of the libraries that link Qt Widgets (see
// docs/build.md): the standard library, Qt's core and image classes and the
// boost property tree. Only headers that nearly every translation unit
// includes anyway belong here: a header added to this list is seen by every
// file of those targets.
#include "std.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVector>
#include <QtGui/QColor>
#include <QtGui/QImage>
