/*
 * Builds the exceptions that format code throws and RunEntry() turns into a stored error kind and
 * text. Named factories pair a fixed kind with a message looked up under the "FileFormat"
 * translation context, so the wording follows the translator installed when the error is made.
 * They return the exception by value and leave the throw to the caller.
 */
#include "document/fileformat/FileFormatError.h"

#include <QCoreApplication>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The UTF-8 bytes are made once here and kept beside the QString, so they live as long as the
// exception.
FileFormatError::FileFormatError(ErrorKind kind, const QString& message)
    : m_kind(kind), m_message(message), m_utf8(message.toUtf8())
{
}

// A message without a kind becomes Generic, the kind RunEntry() also sets for foreign exceptions.
FileFormatError::FileFormatError(const QString& message)
    : FileFormatError(ErrorKind::Generic, message)
{
}

FileFormatError FileFormatError::readError()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Read error!"));
}

FileFormatError FileFormatError::seekError()
{
    return FileFormatError(ErrorKind::SeekError, QCoreApplication::translate("FileFormat", "Seek error!"));
}

FileFormatError FileFormatError::writeError()
{
    return FileFormatError(ErrorKind::WriteError, QCoreApplication::translate("FileFormat", "Write error!"));
}

FileFormatError FileFormatError::badTiffTag()
{
    return FileFormatError(ErrorKind::BadTag, QCoreApplication::translate("FileFormat", "Bad TIFF tag!"));
}

FileFormatError FileFormatError::badFileFormat()
{
    return FileFormatError(ErrorKind::BadFileFormat, QCoreApplication::translate("FileFormat", "Bad File Format"));
}

FileFormatError FileFormatError::canceled()
{
    return FileFormatError(ErrorKind::Canceled, QCoreApplication::translate("FileFormat", "Canceled by user"));
}

FileFormatError FileFormatError::limitExceeded(const char* what, unsigned long long value,
                                               unsigned long long limit)
{
    // Each arg() fills the lowest-numbered marker left, so the order is name, value, limit: "PNG
    // image size", 5000 and 4000 give "File too large: PNG image size is 5000, the limit is 4000".
    return FileFormatError(ErrorKind::LimitExceeded,
                           QCoreApplication::translate("FileFormat", "File too large: %1 is %2, the limit is %3")
                               .arg(QString::fromLatin1(what))
                               .arg(value)
                               .arg(limit));
}

FileFormatError FileFormatError::textLayerTooLarge(const QString& layer, unsigned long long pixels,
                                                   unsigned long long limit)
{
    // Shares its kind with limitExceeded(), so only the text tells the two apart.
    return FileFormatError(
        ErrorKind::LimitExceeded,
        QCoreApplication::translate("FileFormat",
                                    "The text layer \"%1\" cannot be saved: its raster would hold %2 pixels, "
                                    "more than the %3 a file may hold")
            .arg(layer)
            .arg(pixels)
            .arg(limit));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
