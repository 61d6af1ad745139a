// The multipart bodies of the uploads, built by one builder: exact parts,
// and a file name from outside that can never add a header, a part or end
// its field early, whichever publisher sends it.
#include "publish/FacebookPublisher.h"
#include "publish/FlickrPublisher.h"
#include "publish/MultipartBody.h"
#include "publish/PicasaPublisher.h"
#include "publish/TwitterPublisher.h"

#include <gtest/gtest.h>

#include <QList>

using namespace Nuvel::Publish;

namespace {

// The header lines of every part (the lines between a delimiter and the
// empty line), one list per part.
QList<QList<QByteArray>> partHeaders(QByteArray const& body, QByteArray const& boundary)
{
    QList<QList<QByteArray>> parts;
    QByteArray const delimiter = "--" + boundary + "\r\n";
    int at = body.indexOf(delimiter);
    while (at >= 0) {
        int const start = at + delimiter.size();
        int const end = body.indexOf("\r\n\r\n", start);
        if (end < 0)
            break;
        parts.append(body.mid(start, end - start).split('\n'));
        at = body.indexOf("\r\n" + delimiter, end);
        if (at >= 0)
            at += 2;
    }
    return parts;
}

} // namespace

TEST(Multipart, BuilderWritesExactParts)
{
    MultipartBody body("BOUND");
    body.addField("a", "1");
    body.addFile("f", QStringLiteral("x.png"), "image/png", QByteArray("\0\r\n", 3));
    body.addPart("application/atom+xml", "<e/>");
    EXPECT_EQ(body.body(), QByteArray("--BOUND\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n"
                                      "--BOUND\r\nContent-Disposition: form-data; name=\"f\"; filename=\"x.png\"\r\n"
                                      "Content-Type: image/png\r\n\r\n") +
                               QByteArray("\0\r\n", 3) +
                               "\r\n--BOUND\r\nContent-Type: application/atom+xml\r\n\r\n<e/>\r\n--BOUND--\r\n");
    EXPECT_EQ(body.contentType(), QByteArray("multipart/form-data; boundary=BOUND"));
    EXPECT_EQ(body.contentType("related"), QByteArray("multipart/related; boundary=BOUND"));
}

TEST(Multipart, HostileFileNamesStayInTheirField)
{
    struct Row {
        QString name;
        QByteArray header;  // what stands between filename=" and the closing quote
    } const rows[] = {
        {QStringLiteral("plain"), "plain"},
        {QStringLiteral("a\"; name=\"evil"), "a; name=evil"},
        {QStringLiteral("line\r\nContent-Type: text/html\r\n\r\n<script>"), "lineContent-Type: text/html<script>"},
        {QStringLiteral("back\\slash\ttab\x7f"), "backslashtab"},
        {QString::fromUtf8("Gr\xc3\xbc\xc3\x9f \xe6\x97\xa5"), "Gr\xfc\xdf ?"},
        {QString(), ""},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        QByteArray const facebook = FacebookPublisher::UploadBody(QStringLiteral("msg"), row.name, "jpeg", "JPEG");
        QByteArray const flickr = FlickrPublisher::UploadBody(row.name, QString(), "K", "T", "S", "png", "PNG");
        QByteArray const twitter = TwitterPublisher::StatusBody(QStringLiteral("s"), row.name + ".png", "PNG");
        struct Sent {
            QByteArray body;
            int parts;
            QByteArray fileHeader;
        } const sent[] = {
            {facebook, 3, "Content-Disposition: form-data; name=\"source\"; filename=\"" + row.header + ".jpeg\"\r"},
            {flickr, 6, "Content-Disposition: form-data; name=\"photo\"; filename=\"" + row.header + ".png\"\r"},
            {twitter, 2, "Content-Disposition: form-data; name=\"media[]\"; filename=\"" + row.header + ".png\"\r"},
        };
        for (Sent const& s : sent) {
            QList<QList<QByteArray>> const parts = partHeaders(s.body, MultipartBody::kBoundary);
            ASSERT_EQ(parts.size(), s.parts);
            // The file's part holds its two headers and nothing more.
            ASSERT_EQ(parts.last().size(), 2);
            EXPECT_EQ(parts.last()[0], s.fileHeader);
            EXPECT_TRUE(parts.last()[1].startsWith("Content-Type: "));
            EXPECT_EQ(s.body.count("filename="), 1);
            EXPECT_TRUE(s.body.endsWith(QByteArray("--") + MultipartBody::kBoundary + "--\r\n"));
        }
    }
    // Picasa's related parts carry no file name; its two parts stay two.
    EXPECT_EQ(partHeaders(PicasaPublisher::UploadBody(QStringLiteral("a\r\nb"), QString(), "png", "PNG"),
                          MultipartBody::kBoundary)
                  .size(),
              2);
}
