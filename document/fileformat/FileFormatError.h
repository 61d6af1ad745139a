#pragma once
// The one failure type of the image file framework.
//
// A FileFormatError carries a message for the user (already translated in the
// context "FileFormat", or a library's own text such as zlib's) and a kind.
// Code that decides what to do next (the format manager falling back to the
// next format, a reader ending a directory chain) looks at the kind, never at
// the text: the text changes with the interface language.

#include <QString>

#include <exception>

namespace Nuvel {
namespace Document {
namespace FileFormat {

enum class ErrorKind {
    Generic,        // anything not listed below (a library's message, say)
    BadFileFormat,  // the data is not of this format: the next format may try
    ReadError,      // the data ended or the device failed while reading
    SeekError,      // a position could not be reached
    WriteError,     // the device refused bytes
    BadTag,         // a metadata entry that cannot be read
    LimitExceeded,  // a size from the file is beyond the reader limits
    Canceled,       // the user cancelled
    Unsupported,    // a valid file with a feature that is not supported
    OpenError,      // the file could not be opened (missing, not a regular file, no permission)
};

class FileFormatError : public std::exception {
public:
    FileFormatError(ErrorKind kind, const QString& message);
    explicit FileFormatError(const QString& message); // kind Generic

    ErrorKind kind() const noexcept { return m_kind; }
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

    // The framework's own failures, with their translated texts.
    static FileFormatError readError();     // "Read error!"
    static FileFormatError seekError();     // "Seek error!"
    static FileFormatError writeError();    // "Write error!"
    static FileFormatError badTiffTag();    // "Bad TIFF tag!"
    static FileFormatError badFileFormat(); // "Bad File Format"
    static FileFormatError canceled();      // "Canceled by user"
    // A size taken from a file that is beyond the reader limits; `what`
    // names the value (for example "IFD entry count") and is not translated.
    static FileFormatError limitExceeded(const char* what, unsigned long long value,
                                         unsigned long long limit);
    // A writer's refusal of a text layer whose raster would hold more than
    // the pixels every reader takes (kind LimitExceeded), naming the layer.
    static FileFormatError textLayerTooLarge(const QString& layer, unsigned long long pixels,
                                             unsigned long long limit);

private:
    ErrorKind m_kind;
    QString m_message;
    QByteArray m_utf8;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
