/*
 * Builds and edits the descriptor list of one interleaved pixel and keeps the offsets, pixel size,
 * channel index and common type in step with it. Most edits change descriptors_ and count_ first
 * and then call buildTables, which derives the rest from those two. addChannel instead updates the
 * derived values itself as it appends. The skip variants edit a copy, so the format they are
 * called on stays as it was.
 */
#include "datastorage/PixelFormat.h"

namespace Nuvel {
namespace DataStorage {

bool ChannelDescriptor::valid() const noexcept
{
    if (channel == chEnd)
        return true;
    if ((channel >= chGray && channel <= chB) || channel == chAlpha || channel == chMask)
        return type == ChannelType_u8 || type == ChannelType_u16 || type == ChannelType_float;
    // A skip or user channel needs only a non-zero type, since it is described by its width and
    // not tied to the standard sample types.
    if (channel == chNone || (channel >= chUser0 && channel <= chUser7))
        return type != 0;
    return false;
}

PixelFormat::PixelFormat(const Channel* list, ChannelType type) noexcept
{
    // offsets_ and index_ have no initialisers of their own, so this must run before the null test
    // for a null list to give a usable empty format.
    clear();
    if (!list)
        return;
    for (; *list != chEnd && count_ < kMaxChannels; ++list)
        descriptors_[count_++] = ChannelDescriptor(*list, type);
    buildTables();
}

PixelFormat::PixelFormat(const ChannelSet& set, ChannelType type) noexcept
{
    clear();
    for (Channel c : set) {
        if (count_ == kMaxChannels)
            break;
        descriptors_[count_++] = ChannelDescriptor(c, type);
    }
    buildTables();
}

void PixelFormat::clear() noexcept
{
    for (auto& d : descriptors_)
        d = ChannelDescriptor();
    for (auto& o : offsets_)
        o = 0;
    for (auto& i : index_)
        i = -1;
    count_ = 0;
    pixelSize_ = 0;
    commonType_ = 0;
}

void PixelFormat::addChannel(Channel c, ChannelType type) noexcept
{
    if (count_ >= kMaxChannels)
        return;
    const int pos = count_;
    descriptors_[pos] = ChannelDescriptor(c, type);
    offsets_[pos] = pixelSize_;
    // Samples are packed: u8 followed by u16 gives offsets 0 and 1 and a pixel size of 3.
    pixelSize_ += uint32_t(sampleSize(type));
    if (c >= 0 && c < kChannelCount)
        index_[c] = pos;
    // Tests the count before this entry is added, hence the increment at the end. Once types
    // differ the value stays 0 until buildTables runs again.
    if (count_ == 0)
        commonType_ = type;
    else if (type != commonType_)
        commonType_ = 0;
    ++count_;
}

void PixelFormat::addChannels(const ChannelDescriptor* list) noexcept
{
    if (!list)
        return;
    for (; list->channel != chEnd && count_ < kMaxChannels; ++list)
        descriptors_[count_++] = *list;
    buildTables();
}

void PixelFormat::buildTables() noexcept
{
    for (auto& i : index_)
        i = -1;
    pixelSize_ = 0;
    for (int i = 0; i < count_; ++i) {
        offsets_[i] = pixelSize_;
        const int c = descriptors_[i].channel;
        // The first descriptor of a repeated id wins; ids outside the table still take up bytes
        // but cannot be looked up.
        if (c >= 0 && c < kChannelCount && index_[c] == -1)
            index_[c] = i;
        pixelSize_ += uint32_t(sampleSize(descriptors_[i].type));
    }
    commonType_ = 0;
    if (count_ > 0) {
        commonType_ = descriptors_[0].type;
        for (int i = 1; i < count_; ++i) {
            if (descriptors_[i].type != commonType_) {
                commonType_ = 0;
                break;
            }
        }
    }
}

void PixelFormat::removeChannel(int position) noexcept
{
    if (position < 0 || position >= count_)
        return;
    for (int i = position; i + 1 < count_; ++i)
        descriptors_[i] = descriptors_[i + 1];
    --count_;
    descriptors_[count_] = ChannelDescriptor();
    buildTables();
}

void PixelFormat::removeChannel(Channel id) noexcept
{
    const int pos = indexOf(id);
    if (pos >= 0)
        removeChannel(pos);
}

void PixelFormat::removeChannels(const ChannelSet& set) noexcept
{
    // Compacts in place: kept never runs ahead of i, so no unread descriptor is overwritten.
    // Removing Green from Blue, Green, Red moves Red to position 1 and clears position 2.
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        if (!set.has(descriptors_[i].channel))
            descriptors_[kept++] = descriptors_[i];
    }
    for (int i = kept; i < count_; ++i)
        descriptors_[i] = ChannelDescriptor();
    count_ = kept;
    buildTables();
}

PixelFormat PixelFormat::skipped(const ChannelSet& set) const noexcept
{
    PixelFormat r(*this);
    // Only the id changes and the type stays, so offsets and pixel size hold: four u8 samples with
    // one skipped still span 4 bytes.
    for (int i = 0; i < r.count_; ++i) {
        if (set.has(r.descriptors_[i].channel))
            r.descriptors_[i].channel = chNone;
    }
    // The copied index still points at the entries just turned into skips, so it has to be
    // rebuilt.
    r.buildTables();
    return r;
}

PixelFormat PixelFormat::skippedAllExcept(const ChannelSet& set) const noexcept
{
    PixelFormat r(*this);
    for (int i = 0; i < r.count_; ++i) {
        if (!set.has(r.descriptors_[i].channel))
            r.descriptors_[i].channel = chNone;
    }
    r.buildTables();
    return r;
}

PixelFormat PixelFormat::withoutSkips() const noexcept
{
    PixelFormat r;
    for (int i = 0; i < count_; ++i) {
        if (descriptors_[i].channel != chNone)
            r.descriptors_[r.count_++] = descriptors_[i];
    }
    r.buildTables();
    return r;
}

PixelFormat PixelFormat::qrgbaFormat() noexcept
{
    static const Channel order[] = {chBlue, chGreen, chRed, chAlpha, chEnd};
    return PixelFormat(order, ChannelType_u8);
}

ChannelSet PixelFormat::channels() const noexcept
{
    ChannelSet s;
    for (int i = 0; i < count_; ++i)
        s.add(Channel(descriptors_[i].channel));
    return s;
}

bool PixelFormat::operator==(const PixelFormat& o) const noexcept
{
    if (count_ != o.count_ || pixelSize_ != o.pixelSize_)
        return false;
    // Offsets, index and common type need no test, as they follow from the descriptors.
    for (int i = 0; i < count_; ++i) {
        if (descriptors_[i] != o.descriptors_[i])
            return false;
    }
    return true;
}

} // namespace DataStorage
} // namespace Nuvel
