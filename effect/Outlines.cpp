/*
 * Saves stroke-direction lines to an XML file and loads them back, dividing by the image size on
 * the way out and multiplying by the new size on the way in. saveOutlinesToFile and
 * loadOutlinesFromFile are the entry points: they check the size and path, open the file, run the
 * stream writer or reader and turn failures into a reason for the user. Loading collects into a
 * temporary list, so the caller's lines change only after the whole document has been read.
 * makeOutlinesFilePath supplies the folder and touches no outlines file.
 */
#include "effect/Outlines.h"

#include "base/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace Nuvel {
namespace Effect {

using Detail::SizeT;

namespace {

// Relative coordinates beyond this many image sizes are held there.
float const kRelativeLimit = 10.0f;

} // namespace

bool xmlOutlinesWriter::writeFile(QIODevice* device, SizeT<int> size, LineList const& lines)
{
    setDevice(device);
    writeStartDocument();
    writeDTD(QStringLiteral("<!DOCTYPE outlines>"));
    writeStartElement(QStringLiteral("outlines"));
    writeStartElement(QStringLiteral("portion"));
    QString text;
    // Both sizes must be at least 1, which saveOutlinesToFile checks, or these would divide by
    // zero. A line from (50, 20) to (100, 40) in a 200 x 100 image is stored as
    // (0.25;0.2;0.5;0.4).
    float const w = float(size.width), h = float(size.height);
    int n = 0;
    for (auto const& l : lines) {
        ++n;
        text += QString::asprintf("(%g;%g;%g;%g)", double(l.x1 / w), double(l.y1 / h), double(l.x2 / w),
                                  double(l.y2 / h));
        if (n % 100 == 1 && n != 1) {
            writeAttribute(QStringLiteral("values"), text);
            writeEndElement();
            writeStartElement(QStringLiteral("portion"));
            text.clear();
        }
    }
    // With exactly 101 lines the text is empty here and a portion without values is still open.
    // The writeEndElement below then closes that portion, and writeEndDocument closes the root.
    // Otherwise the portion is closed here and the root below.
    if (!text.isEmpty()) {
        writeAttribute(QStringLiteral("values"), text);
        writeEndElement();
    }
    writeEndElement();
    writeEndDocument();
    // Device errors do not show in this result; the caller has to ask hasError() as well.
    return true;
}

bool xmlOutlinesReader::readFile(QIODevice* device, SizeT<int> size, LineList& lines)
{
    setDevice(device);
    while (!atEnd()) {
        readNext();
        if (isDTD() && dtdName() != QLatin1String("outlines")) {
            raiseError(QCoreApplication::translate("xmlOutlinesReader", "The file is not an 'outlines' file."));
            return false;
        }
        // Set only after the document type has passed the test above, so a foreign document type
        // leaves started() false.
        if (isDTD())
            elementSeen = true;
        if (!isStartElement())
            continue;
        elementSeen = true;
        if (name() == QLatin1String("outlines"))
            continue;
        if (name() == QLatin1String("portion"))
            readOutlines(size, lines);
        else
            readUnknownElement();
    }
    return !hasError();
}

void xmlOutlinesReader::readOutlines(SizeT<int> size, LineList& lines)
{
    QString const values = attributes().value(QLatin1String("values")).toString();
    if (!values.isEmpty()) {
        // Splitting at runs of brackets turns "(a)(b)" into "a" and "b"; the empty pieces at both
        // ends are skipped.
        static QRegularExpression const groups(QStringLiteral("[()]+"));
        auto const parts = values.split(groups, Qt::SkipEmptyParts);
        for (QString const& part : parts) {
            auto const fields = part.split(QLatin1Char(';'), Qt::KeepEmptyParts);
            if (fields.size() != 4)
                continue;
            float f[4];
            bool finite = true;
            for (int i = 0; i < 4; ++i) {
                f[i] = fields[i].toFloat();
                // Tested before the clamp, which would turn an infinity into an ordinary limit
                // value and hide it.
                finite = finite && std::isfinite(f[i]);
                // The range is -10 to 11, ten image sizes past either edge. At a width of 200, a
                // stored 50 is held at 11 and becomes 2200.
                f[i] = std::min(std::max(f[i], -kRelativeLimit), kRelativeLimit + 1.0f);
            }
            if (!finite)
                continue;
            float const w = float(size.width), h = float(size.height);
            lines.push_back(LineT<float>(f[0] * w, f[1] * h, f[2] * w, f[3] * h));
        }
    }
    // Reads on to the portion's end tag. A child element inside a portion raises an error here,
    // which ends the loop in readFile.
    readElementText();
}

void xmlOutlinesReader::readUnknownElement()
{
    int depth = 1;
    // Start tags add a level and end tags remove one, so the skip ends at the tag that closes the
    // unknown element. The atEnd() test also stops it after a parse error or a truncated file.
    while (depth > 0 && !atEnd()) {
        readNext();
        if (isStartElement())
            ++depth;
        else if (isEndElement())
            --depth;
    }
}

bool saveOutlinesToFile(QString const& path, SizeT<int> size, LineList const& lines, QString* why)
{
    if (size.width < 1 || size.height < 1 || path.isEmpty())
        return false;
    QFile file(path);
    auto failed = [&file, why] {
        if (why)
            *why = file.errorString();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return failed();
    xmlOutlinesWriter writer;
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    // A full disk shows only as a failed write or a failed flush at close.
    bool const written = writer.writeFile(&file, size, lines) && !writer.hasError();
    // The writer can report an error while the file reports none; errorString() would then give no
    // useful reason, so a general text is used.
    if (!written && file.error() == QFileDevice::NoError) {
        if (why)
            *why = QCoreApplication::translate("xmlOutlinesWriter", "the file could not be written");
        return false;
    }
    if (!written)
        return failed();
    // Closed explicitly so that a failed flush can still be reported; the destructor would close
    // the file without telling anyone.
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failed();
    return true;
}

bool loadOutlinesFromFile(QString const& path, SizeT<int> size, LineList& lines, QString* why)
{
    if (size.width < 1 || size.height < 1 || path.isEmpty())
        return false;
    QFile file;
    QString reason;
    RegularFileResult const opened = openRegularFile(file, path, kMaxOutlinesFileBytes, &reason);
    if (opened != RegularFileResult::Ok) {
        // A folder in the system's words, as opening it for writing says.
        if (opened == RegularFileResult::NotRegular && QFileInfo(path).isDir())
            reason = QString::fromLocal8Bit(std::strerror(EISDIR));
        qWarning("outlines %s: %s", qPrintable(path), qPrintable(reason));
        if (why)
            *why = reason;
        return false;
    }
    LineList read;
    xmlOutlinesReader reader;
    // An empty file ends too early but never reaches an element, so started() is false and it is
    // called no outlines file, not a damaged one. That test therefore has to come before the one
    // for a premature end.
    if (!reader.readFile(&file, size, read)) {
        // The reader's own messages are for developers; the user is told
        // what the file is.
        if (reader.error() == QXmlStreamReader::CustomError || !reader.started())
            reason = QCoreApplication::translate("xmlOutlinesReader", "the file is not an outlines file");
        else if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            reason = QCoreApplication::translate(
                "xmlOutlinesReader", "the file is damaged: it ends before the outlines are complete");
        else
            reason = QCoreApplication::translate("xmlOutlinesReader", "the file is damaged at line %1")
                         .arg(reader.lineNumber());
        qWarning("outlines %s: %s", qPrintable(path), qPrintable(reader.errorString()));
        if (why)
            *why = reason;
        return false;
    }
    lines.swap(read);
    return true;
}

QString makeOutlinesFilePath()
{
    QString result;
    // Only the program's own application object keeps the remembered path;
    // another program using this library starts from the default folder.
    QCoreApplication const* app = QCoreApplication::instance();
    if (app && app->inherits("NuvelApplication")) {
        QSettings settings(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("Corvanta"));
        result = settings.value(QStringLiteral("outlinesFilePath")).toString();
    }
    if (result.isEmpty()) {
        QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        base.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        result = base + QStringLiteral("NUVEL/Corvanta");
        QDir().mkpath(result);
    }
    // A remembered file gives its folder, with symbolic links resolved. A folder, or a path that
    // no longer exists, is returned unchanged.
    QFileInfo const info(result);
    if (info.exists() && info.isFile())
        result = info.absoluteDir().canonicalPath();
    return result;
}

} // namespace Effect
} // namespace Nuvel
