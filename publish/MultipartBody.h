#pragma once
// The one builder of the multipart upload bodies of the publishers
// (RFC 2046 parts, RFC 7578 form fields): each part starts with
// "--" boundary CRLF, its headers, an empty line and its bytes, and the
// body ends with "--" boundary "--" CRLF.
//
// Header values that come from outside (the picture's file name) are made
// safe here: Latin-1 ("?" for characters it lacks), without quotes,
// backslashes and control characters (a line break would end the header
// and start another, a quote would end the file name's field).

#include <QByteArray>
#include <QString>

namespace Nuvel {
namespace Publish {

class MultipartBody
{
public:
    // The boundary every publisher uses.
    static constexpr char kBoundary[] = "---------------------------76870192734562382929347231238914";

    explicit MultipartBody(QByteArray boundary = kBoundary);

    // A form field: Content-Disposition: form-data; name="name".
    void addField(QByteArray const& name, QByteArray const& value);
    // A form field holding a file: ...; name="name"; filename="fileName",
    // then Content-Type: contentType.
    void addFile(QByteArray const& name, QString const& fileName, QByteArray const& contentType,
                 QByteArray const& bytes);
    // A part with a Content-Type header only (multipart/related).
    void addPart(QByteArray const& contentType, QByteArray const& bytes);

    // The body with its closing delimiter.
    QByteArray body() const;
    // "multipart/<subtype>; boundary=<boundary>" for the request's header.
    QByteArray contentType(char const* subtype = "form-data") const;

    // `name` as it may stand inside a quoted header parameter.
    static QByteArray headerText(QString const& name);

private:
    QByteArray m_boundary;
    QByteArray m_body;
};

} // namespace Publish
} // namespace Nuvel
