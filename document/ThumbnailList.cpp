/*
 * Keeps one stored thumbnail at the front of a list and appends scaled copies behind it as other
 * sizes are asked for. Update empties the list first, so no copy outlives the image it was scaled
 * from.
 */
#include "document/ThumbnailList.h"

#include "colorstorage/QImageBridge.h"

#include <algorithm>

namespace Nuvel {
namespace Document {

namespace {
const QString kTagKey = QStringLiteral("Thumbnail");
}

void ThumbnailList::Update(const QImage& image, const QString& tag)
{
    m_images.clear();
    QImage stored = image;
    if (!image.isNull() && std::max(image.width(), image.height()) > MaxSide)
        stored = DataStorage::CheatScaled_FitToSize(image, MaxSide);
    stored.setText(kTagKey, tag);
    m_images.push_back(stored);
}

bool ThumbnailList::Get(QImage& image, int size)
{
    if (m_images.empty()) {
        image = QImage();
        return false;
    }
    if (size < 0) {
        image = m_images.front();
        return true;
    }
    // The stored thumbnail takes part in the search: when it is 256 x 128, size 256 returns it
    // unscaled.
    for (const QImage& cached : m_images)
        if (std::max(cached.width(), cached.height()) == size) {
            image = cached;
            return true;
        }
    // Scaled from the stored image, not from another copy, so scaling losses do not add up.
    QImage scaled = DataStorage::CheatScaled_FitToSize(m_images.front(), std::max(size, 1));
    scaled.setText(kTagKey, m_images.front().text(kTagKey));
    m_images.push_back(scaled);
    image = scaled;
    return true;
}

QString ThumbnailList::Tag() const { return m_images.empty() ? QString() : m_images.front().text(kTagKey); }

void ThumbnailList::SetTag(const QString& tag)
{
    for (QImage& image : m_images)
        image.setText(kTagKey, tag);
}

} // namespace Document
} // namespace Nuvel
