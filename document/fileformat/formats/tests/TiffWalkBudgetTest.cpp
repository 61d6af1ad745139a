// The byte budget of the directory walks holds for what libtiff reads of a
// TIFF's directories too: a directory of many entries whose values all lie
// at one offset (each read again by libtiff as it reads the directory) is
// refused as larger than the program reads, after reading no more than the
// budget, where the same directory with a few such entries loads.
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"
#include "document/fileformat/formats/tiff/TiffFileStruct.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace TiffWalkBudgetTests {

using namespace Nuvel::Document::FileFormat;
using Nuvel::Document::MetaData;
using Nuvel::Document::shared_ptr;

QByteArray le16(unsigned v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)); }
QByteArray le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }
QByteArray entry(unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value)
{
    return le16(tag) + le16(type) + le32(count) + (type == 3 && count == 1 ? le16(value) + le16(0) : le32(value));
}

// An 8 x 8 grey picture of one strip whose IFD0 also holds `shared` private
// BYTE entries of 262,144 values, all at one offset.
QByteArray sharedValuesTiff(int shared)
{
    const std::uint32_t pixels = 8, values = 8 + 64;
    const std::uint32_t ifd = values + 262144;
    QByteArray f = QByteArray("II", 2) + le16(42) + le32(ifd);
    for (int i = 0; i < 64; ++i)
        f += char(i * 4);
    f += QByteArray(262144, 'v');
    std::vector<QByteArray> entries{entry(256, 3, 1, 8),   entry(257, 3, 1, 8),   entry(258, 3, 1, 8),
                                    entry(259, 3, 1, 1),   entry(262, 3, 1, 1),   entry(273, 4, 1, pixels),
                                    entry(277, 3, 1, 1),   entry(278, 3, 1, 8),   entry(279, 4, 1, 64)};
    for (int i = 0; i < shared; ++i)
        entries.push_back(entry(unsigned(1000 + i), 1, 262144, values));
    f += le16(unsigned(entries.size()));
    for (const QByteArray& e : entries)
        f += e;
    f += le32(0);
    return f;
}

QString load(const QByteArray& file, bool* loaded)
{
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    FileFormatTiff format;
    Nuvel::DataStorage::PixelPlane plane;
    Nuvel::DataStorage::PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    *loaded = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    return *loaded ? QString() : format.ErrorText();
}

TEST(TiffWalkBudget, ManyEntriesSharingTheirValuesAreRefusedWithinTheBudget)
{
    const struct {
        int shared;
        bool loads;
    } rows[] = {{0, true}, {3, true}, {3000, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shared);
        bool loaded = false;
        const QString error = load(sharedValuesTiff(row.shared), &loaded);
        EXPECT_EQ(loaded, row.loads) << error.toStdString();
        if (!row.loads) {
            // (8 bytes read for each byte of the file, and 1 MiB: the walks'
            // budget, whichever reads the directory.)
            const std::uint64_t size = std::uint64_t(sharedValuesTiff(row.shared).size());
            const QString limit = QStringLiteral("the limit is %1").arg(8 * size + (1u << 20));
            EXPECT_TRUE(error.contains(QStringLiteral("TIFF value bytes read"))) << error.toStdString();
            EXPECT_TRUE(error.contains(limit)) << error.toStdString();
        }
    }
}

// libtiff's own reading of the directory is what the budget stops: opening
// the file refuses it, before any walk of the program's, where without the
// budget libtiff would read the 786 MB of values the entries give.
TEST(TiffWalkBudget, LibtiffsDirectoryReadIsChargedToTheBudget)
{
    for (const int shared : {3, 3000}) {
        SCOPED_TRACE(shared);
        QByteArray data = sharedValuesTiff(shared);
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        try {
            TiffFileStruct tiff(&buffer);
            EXPECT_EQ(shared, 3) << "opened";
            EXPECT_LT(tiff.ValueBytesRead(), tiff.ByteBudget());
        } catch (const FileFormatError& e) {
            EXPECT_EQ(shared, 3000) << e.message().toStdString();
            EXPECT_EQ(e.kind(), ErrorKind::LimitExceeded);
        }
    }
}

} // namespace TiffWalkBudgetTests
