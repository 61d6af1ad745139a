// The stored thumbnail: kept as given up to 256 on its longer side, reduced
// above that, with copies of other sizes made once and kept; landscape and
// portrait keep their orientation in every copy.

#include "document/ThumbnailList.h"

#include <gtest/gtest.h>

#include <QImage>

using Nuvel::Document::ThumbnailList;

namespace {

QImage picture(int w, int h)
{
    // One flat colour is enough, as just size, text and count are compared.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    return image;
}

} // namespace

TEST(ThumbnailList, StoredUpToTheLimitReducedAboveKeepingTheOrientation)
{
    // A stored side of -1 means the exact rounding is left open and just the shape is checked:
    // 257x100 reduces to 256 wide, and 100 * 256 / 257 = 99.6 may land on either neighbour.
    struct Case {
        int w, h;
        int storedW, storedH;
    } const cases[] = {
        {256, 100, 256, 100}, {100, 256, 100, 256}, {255, 255, 255, 255}, {256, 256, 256, 256},
        {257, 100, 256, -1},  {100, 257, -1, 256},  {257, 257, 256, 256}, {512, 128, 256, 64},
        {128, 512, 64, 256},
    };
    for (const Case& c : cases) {
        ThumbnailList list;
        list.Update(picture(c.w, c.h), QStringLiteral("tag"));
        QImage stored;
        // -1 asks for the stored picture itself, which adds no copy, hence the count of 1 below.
        ASSERT_TRUE(list.Get(stored, -1));
        const QString what = QStringLiteral("%1x%2").arg(c.w).arg(c.h);
        if (c.storedW > 0)
            EXPECT_EQ(stored.width(), c.storedW) << qPrintable(what);
        else
            EXPECT_LT(stored.width(), stored.height()) << qPrintable(what);
        if (c.storedH > 0)
            EXPECT_EQ(stored.height(), c.storedH) << qPrintable(what);
        else
            EXPECT_LT(stored.height(), stored.width()) << qPrintable(what);
        EXPECT_EQ(stored.text(QStringLiteral("Thumbnail")), QStringLiteral("tag")) << qPrintable(what);
        EXPECT_EQ(list.Count(), 1u);
    }
}

TEST(ThumbnailList, CopiesTakeTheLongerSideAndAreMadeOnce)
{
    // size is the wanted longer side: 200x100 at 64 gives 64x32. At 1 the short side would be 0.5
    // and is held at 1, a size of 0 acts like 1, and 300 enlarges the picture.
    struct Case {
        int w, h, size;
        int wantW, wantH;
    } const cases[] = {
        {200, 100, 64, 64, 32}, {100, 200, 64, 32, 64}, {200, 100, 200, 200, 100}, {200, 100, 1, 1, 1},
        {200, 100, 0, 1, 1},    {100, 200, 0, 1, 1},    {200, 100, 300, 300, 150},
    };
    for (const Case& c : cases) {
        ThumbnailList list;
        list.Update(picture(c.w, c.h), QStringLiteral("t"));
        QImage copy;
        ASSERT_TRUE(list.Get(copy, c.size));
        const QString what = QStringLiteral("%1x%2 at %3").arg(c.w).arg(c.h).arg(c.size);
        EXPECT_EQ(copy.size(), QSize(c.wantW, c.wantH)) << qPrintable(what);
        EXPECT_EQ(copy.text(QStringLiteral("Thumbnail")), QStringLiteral("t")) << qPrintable(what);
        const size_t count = list.Count();
        QImage again;
        // Asks by the longer side really delivered, so a request of 0 is repeated as 1 and must
        // find the same copy.
        ASSERT_TRUE(list.Get(again, std::max(c.wantW, c.wantH)));
        EXPECT_EQ(again.size(), copy.size()) << qPrintable(what);
        EXPECT_EQ(list.Count(), count) << qPrintable(what) << ": the copy is made once";
    }
    // Nothing stored: nothing given.
    ThumbnailList empty;
    // Starts as a valid picture, so the null check shows that a failed Get clears its output.
    QImage none(4, 4, QImage::Format_RGB32);
    EXPECT_FALSE(empty.Get(none, 64));
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(empty.Tag().isEmpty());
}
