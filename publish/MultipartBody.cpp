#include "publish/MultipartBody.h"

namespace Nuvel {
namespace Publish {

MultipartBody::MultipartBody(QByteArray boundary)
    : m_boundary(std::move(boundary))
{
}

void MultipartBody::addField(QByteArray const& name, QByteArray const& value)
{
    m_body += "--" + m_boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

void MultipartBody::addFile(QByteArray const& name, QString const& fileName, QByteArray const& contentType,
                            QByteArray const& bytes)
{
    m_body += "--" + m_boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"; filename=\"" +
              headerText(fileName) + "\"\r\nContent-Type: " + contentType + "\r\n\r\n" + bytes + "\r\n";
}

void MultipartBody::addPart(QByteArray const& contentType, QByteArray const& bytes)
{
    m_body += "--" + m_boundary + "\r\nContent-Type: " + contentType + "\r\n\r\n" + bytes + "\r\n";
}

QByteArray MultipartBody::body() const { return m_body + "--" + m_boundary + "--\r\n"; }

QByteArray MultipartBody::contentType(char const* subtype) const
{
    return QByteArray("multipart/") + subtype + "; boundary=" + m_boundary;
}

QByteArray MultipartBody::headerText(QString const& name)
{
    QByteArray text;
    for (char const c : name.toLatin1()) {
        auto const u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '"' || c == '\\')
            continue;
        text += c;
    }
    return text;
}

} // namespace Publish
} // namespace Nuvel
