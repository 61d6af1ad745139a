#pragma once
// A stored thumbnail (longer side at most 256, its tag kept as the image
// text "Thumbnail") followed by scaled copies cached by size.

#include <QImage>
#include <QString>

#include <vector>

namespace Nuvel {
namespace Document {

class ThumbnailList {
public:
    static constexpr int MaxSide = 256;

    // Replaces every entry by image (reduced to MaxSide when larger) tagged with tag.
    void Update(const QImage& image, const QString& tag);
    // The stored thumbnail (size < 0) or a copy whose longer side is size;
    // false and a null image when nothing is stored.
    bool Get(QImage& image, int size);
    QString Tag() const;
    bool IsEmpty() const { return m_images.empty(); }
    size_t Count() const { return m_images.size(); }
    // Sets the tag of every entry.
    void SetTag(const QString& tag);

private:
    std::vector<QImage> m_images;
};

} // namespace Document
} // namespace Nuvel
