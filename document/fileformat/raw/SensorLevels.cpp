// Depth, black and white levels: the rules every camera reader and codec
// keeps, written once.

#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/RowBands.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace RawDetail;
using DataStorage::PixelPlane;

namespace {

// The trailing space parts the general message from the sentence the callers append to it.
QString damagedText()
{
    return QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ');
}

FileFormatError damaged()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

// The repeat of the colour lookup of CFAPattern (SensorColor, SensorColor2
// or SensorColor6x6, as the readers take the pattern).
struct PatternFrame {
    // Rows and columns after which the pattern repeats, and the bytes CFAPattern must hold before
    // siteColour may read it.
    unsigned rows = 8, cols = 2;
    std::size_t bytes = 16;
};

// Pattern6x6 goes before CFALayout; without either special case the pattern is read as 8 rows of
// 2.
PatternFrame patternFrame(const CameraSensor& s)
{
    PatternFrame f;
    if (s.Pattern6x6) {
        f.rows = f.cols = 6;
        f.bytes = 36;
    } else if (s.CFALayout == 2) {
        f.rows = f.cols = 4;
        f.bytes = 16;
    }
    return f;
}

// The pattern is stored row by row: with 8 x 2, site x = 5, y = 10 falls on row 2, column 1, which
// is byte 5. The cast keeps bytes above 127 from turning negative where char is signed. Callers
// check the length of CFAPattern first.
unsigned siteColour(const CameraSensor& s, const PatternFrame& f, unsigned x, unsigned y)
{
    const unsigned r = y % f.rows, c = x % f.cols;
    return static_cast<unsigned char>(s.CFAPattern[int(r * f.cols + c)]);
}

} // namespace

// The largest value of a sample of `depth` bits: 12 gives 4095. A depth of 0 passes all the tests
// and gives 0, a white level that RefuseLevels turns down.
unsigned short CameraSensor::WhiteOfDepth(std::uint64_t depth, unsigned holds, unsigned least)
{
    holds = std::min(std::max(holds, 1u), 16u);
    if (depth > 0 && depth < least)
        throw FileFormatError(ErrorKind::ReadError,
                              damagedText() + QCoreApplication::translate(
                                                  "FileFormat", "The depth %1 lies below the %2 bits the samples "
                                                                "hold at least.")
                                                  .arg(qulonglong(depth))
                                                  .arg(least));
    // Tested before the shift, since the depth is a 64-bit number that may be far too large to
    // shift by; up to 16 the result fits an unsigned short.
    if (depth > 16)
        throw FileFormatError(ErrorKind::ReadError,
                              damagedText() + QCoreApplication::translate(
                                                  "FileFormat", "A depth of %1 bits lies above the %2 bits the samples hold.")
                                                  .arg(qulonglong(depth))
                                                  .arg(holds));
    const unsigned short white = static_cast<unsigned short>((1u << unsigned(depth)) - 1u);
    // This test waits for the white level because its message names it: a depth of 14 where
    // samples hold 12 bits reports 16383.
    if (depth > holds)
        throw FileFormatError(ErrorKind::ReadError,
                              damagedText() + QCoreApplication::translate(
                                                  "FileFormat", "The white level %1 lies above the largest sample of %2 bits.")
                                                  .arg(white)
                                                  .arg(holds));
    return white;
}

// Throws unless the white lies strictly above each black; equal levels are refused too, as they
// leave no range between them.
void CameraSensor::RefuseLevels(std::uint64_t white, const std::vector<std::uint64_t>& blacks)
{
    // An empty list still makes one round, with a black of 0, so that a white level of 0 is
    // refused in that case as well.
    for (std::size_t i = 0; i < std::max<std::size_t>(blacks.size(), 1); ++i) {
        const std::uint64_t black = i < blacks.size() ? blacks[i] : 0u;
        if (white <= black)
            throw FileFormatError(ErrorKind::ReadError,
                                  damagedText() + QCoreApplication::translate(
                                                      "FileFormat", "The white level %1 is not above the black level %2.")
                                                      .arg(qulonglong(white))
                                                      .arg(qulonglong(black)));
    }
}

// A site's full black is its colour's BlackLevel plus its own SiteBlack. These sums are tested
// along with the plain colour blacks, in 64 bits so that two large values cannot wrap to a small
// one.
void CameraSensor::CheckLevels() const
{
    std::vector<std::uint64_t> blacks(BlackLevel.begin(), BlackLevel.end());
    const PatternFrame f = patternFrame(*this);
    if (!SiteBlack.empty() && std::size_t(CFAPattern.size()) >= f.bytes) {
        for (unsigned y = 0; y < SiteBlackRows; ++y)
            for (unsigned x = 0; x < SiteBlackCols; ++x) {
                const unsigned c = siteColour(*this, f, x, y);
                const unsigned add = SiteBlack[std::size_t(y) * SiteBlackCols + x];
                if (add && c < blacks.size())
                    blacks.push_back(std::uint64_t(BlackLevel[c]) + add);
            }
    }
    RefuseLevels(WhiteLevel, blacks);
}

// Splits a repeating grid of blacks, given row by row, into the least black of each colour
// (BlackLevel) and what each site has above it (SiteBlack). Red sites of 512 and 514 give a
// BlackLevel of 512 and extras of 0 and 2. On false or an exception from the size test, the levels
// are as they were.
bool CameraSensor::SetSiteBlacks(const std::vector<unsigned>& values, unsigned rows, unsigned cols)
{
    const PatternFrame f = patternFrame(*this);
    if (rows == 0 || cols == 0 || std::uint64_t(values.size()) < std::uint64_t(rows) * cols ||
        std::size_t(CFAPattern.size()) < f.bytes)
        return false;
    // One table over both repeats (the sites' blacks and the colours').
    const std::uint64_t tableRows = std::lcm(std::uint64_t(rows), std::uint64_t(f.rows));
    // With the least common multiples each cell of the table stands for one black and one colour:
    // 3 columns of blacks over a pattern 2 wide need 6.
    const std::uint64_t tableCols = std::lcm(std::uint64_t(cols), std::uint64_t(f.cols));
    // Limits the table to 16777216 cells before anything is allocated from these sizes.
    if (tableRows * tableCols > (1u << 24))
        throw damaged();
    // Large enough for the highest colour in the pattern, so siteColour can index `least` and
    // BlackLevel directly: a pattern holding colour 3 needs 4 planes.
    unsigned planes = std::max(ColorPlanes, 3u);
    for (std::size_t i = 0; i < f.bytes; ++i)
        planes = std::max(planes, unsigned(static_cast<unsigned char>(CFAPattern[int(i)])) + 1u);
    // The start value marks a colour without any site. It cannot be mistaken for a black, because
    // those are held at 65535 below.
    std::vector<unsigned> least(planes, 0xFFFFFFFFu);
    auto black = [&](std::uint64_t x, std::uint64_t y) {
        return std::min(values[std::size_t((y % rows) * cols + x % cols)], 65535u);
    };
    for (std::uint64_t y = 0; y < tableRows; ++y)
        for (std::uint64_t x = 0; x < tableCols; ++x) {
            unsigned& l = least[siteColour(*this, f, unsigned(x), unsigned(y))];
            l = std::min(l, black(x, y));
        }
    BlackLevel.assign(planes, 0);
    // A colour that no site carries gets a black of 0.
    for (unsigned c = 0; c < planes; ++c)
        BlackLevel[c] = static_cast<unsigned short>(least[c] == 0xFFFFFFFFu ? 0u : least[c]);
    std::vector<unsigned short> above(std::size_t(tableRows * tableCols));
    bool any = false;
    for (std::uint64_t y = 0; y < tableRows; ++y)
        for (std::uint64_t x = 0; x < tableCols; ++x) {
            const unsigned c = siteColour(*this, f, unsigned(x), unsigned(y));
            // Cannot go below 0: BlackLevel[c] is the minimum of these very values, taken over the
            // same table.
            const unsigned short d = static_cast<unsigned short>(black(x, y) - BlackLevel[c]);
            above[std::size_t(y * tableCols + x)] = d;
            any = any || d != 0;
        }
    if (any) {
        SiteBlack.swap(above);
        SiteBlackRows = unsigned(tableRows);
        SiteBlackCols = unsigned(tableCols);
    } else {
        // No site differs from its colour's black. Clearing also removes the table of an earlier
        // call, and TakeSiteBlacks then has nothing to do.
        SiteBlack.clear();
        SiteBlackRows = SiteBlackCols = 0;
    }
    return true;
}

// Takes four blacks in the order red, green of the red rows, green of the blue rows, blue, and
// spreads them over the pattern for SetSiteBlacks. Only the 8 x 2 pattern is served; for others it
// returns false and changes nothing.
bool CameraSensor::SetColourBlacks(const unsigned (&rggb)[4])
{
    const PatternFrame f = patternFrame(*this);
    if (Pattern6x6 || CFALayout == 2 || std::size_t(CFAPattern.size()) < f.bytes)
        return false;
    // A green site belongs to the rows of the red sites or of the blue ones.
    std::vector<unsigned> sites(f.rows * f.cols);
    for (unsigned y = 0; y < f.rows; ++y) {
        // The whole row is searched before any site is set, as a green site may stand ahead of the
        // red one that decides its value.
        bool redRow = false;
        for (unsigned x = 0; x < f.cols; ++x)
            redRow = redRow || siteColour(*this, f, x, y) == 0;
        for (unsigned x = 0; x < f.cols; ++x) {
            const unsigned c = siteColour(*this, f, x, y);
            // With 512, 513, 515, 514 a red row reads 512 513 and a blue row that starts with
            // green 515 514. SetSiteBlacks then keeps 513 for green, with an extra of 2 in the
            // blue rows.
            sites[y * f.cols + x] = c == 0 ? rggb[0] : c == 2 ? rggb[3] : redRow ? rggb[1] : rggb[2];
        }
    }
    return SetSiteBlacks(sites, f.rows, f.cols);
}

// Subtracts only what a site has above its colour's black; BlackLevel itself stays in the samples
// and is taken off by LinearTables. It must run once, on the undeveloped samples: a second run
// would subtract the extras again.
void CameraSensor::TakeSiteBlacks(PixelPlane& plane) const
{
    const PatternFrame f = patternFrame(*this);
    if (SiteBlack.empty() || std::size_t(CFAPattern.size()) < f.bytes)
        return;
    static const DataStorage::Channel ids[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    const int w = plane.width();
    for (unsigned k = 0; k < 3; ++k) {
        DataStorage::DataChannel* channel = plane.hasChannel(ids[k]) ? plane.channelWriteOnly(ids[k]) : nullptr;
        if (!channel || channel->type() != DataStorage::ChannelType_u16)
            continue;
        // Without a progress object the step cannot be cancelled, so a cancel does not leave some
        // bands corrected and others not.
        forBands(plane.height(), nullptr, [&](int y0, int y1) {
            std::vector<unsigned short> rows(std::size_t(w) * std::size_t(y1 - y0));
            readRows(*channel, w, y0, y1, rows.data());
            for (int y = y0; y < y1; ++y) {
                unsigned short* row = rows.data() + std::size_t(y - y0) * std::size_t(w);
                for (int x = 0; x < w; ++x) {
                    // Sites of a colour kept in another channel (the
                    // fourth colour with the second) keep it there.
                    if (std::min(siteColour(*this, f, unsigned(x), unsigned(y)), 2u) != k)
                        continue;
                    const unsigned d = SiteBlackAt(unsigned(x), unsigned(y));
                    // A sample below its extra is held at 0: 1 less 2 would otherwise wrap to
                    // 65535.
                    row[x] = static_cast<unsigned short>(row[x] > d ? row[x] - d : 0u);
                }
            }
            writeRows(*channel, w, y0, y1, rows.data());
        });
    }
}

// Widens the range seen for one colour, so a reader may report its samples in pieces and in any
// order. A range with low above high carries no samples and is ignored.
void CameraSensor::NoteStoredSamples(unsigned colour, unsigned low, unsigned high)
{
    if (colour > 3 || low > high)
        return;
    StoredLow[colour] = std::min(StoredLow[colour], low);
    StoredHigh[colour] = std::max(StoredHigh[colour], high);
}

// Each colour is judged by itself: red at 100 throughout and green at 200 throughout do not count
// as varying. The histograms are asked only when no range was noted for any colour.
bool CameraSensor::StoredSamplesVary() const
{
    bool noted = false;
    for (unsigned c = 0; c < 4; ++c) {
        // High below low means that nothing was noted for this colour.
        if (StoredHigh[c] < StoredLow[c])
            continue;
        noted = true;
        if (StoredHigh[c] > StoredLow[c])
            return true;
    }
    // Noted ranges have the last word: if each holds a single value, the histograms are not looked
    // at.
    if (noted)
        return false;
    // Two bins in use within one histogram are enough; the count stops there.
    for (const std::vector<unsigned>& h : Histograms) {
        int used = 0;
        for (unsigned n : h)
            if (n != 0 && ++used > 1)
                return true;
    }
    return false;
}

// An empty string means no warning. One is given only when all three developed channels are
// uniform while the stored samples were not; a picture that was uniform from the start passes
// without a word.
QString CameraSensor::OneColourWarning(const PixelPlane& developed) const
{
    for (DataStorage::Channel id : {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}) {
        const DataStorage::DataChannel* channel = developed.channelReadOnly(id);
        // Must have the sample type of the channel, as isMonotone writes the uniform value into
        // it; the type is therefore tested first.
        unsigned short value;
        if (!channel || channel->type() != DataStorage::ChannelType_u16 || !channel->isMonotone(&value))
            return QString();
    }
    if (!StoredSamplesVary())
        return QString();
    return QCoreApplication::translate("FileFormat",
                                       "The picture came out in one colour from sensor data that varies: "
                                       "the file's levels or colour tags may be damaged.");
}

// Collects a sentence for the user instead of failing the load. Repeats of the same text are kept
// once, so readers may note a tag each time they meet it. Both strings go into one arg call, so a
// "%2" inside the tag's text is not taken for a place to fill.
void CameraSensor::NoteUnusableInput(const QString& tag, const QString& why)
{
    const QString text = QCoreApplication::translate("FileFormat",
                                                     "The tag %1 cannot be used (%2): the picture is developed "
                                                     "without it.")
                             .arg(tag, why);
    if (!UnusableInputs.contains(text))
        UnusableInputs.append(text);
}

// Shares the list and the rule on repeats with NoteUnusableInput; only the consequence told to the
// user differs.
void CameraSensor::NoteWhiteBalanceLost(const QString& tag, const QString& why)
{
    const QString text = QCoreApplication::translate("FileFormat",
                                                     "The tag %1 cannot be used (%2): the camera white balance "
                                                     "cannot be used.")
                             .arg(tag, why);
    if (!UnusableInputs.contains(text))
        UnusableInputs.append(text);
}

// MetadataLeftOut stays set once any words came in; a later call with an empty list does not reset
// it.
void CameraSensor::NoteLeftOut(const QStringList& words)
{
    MetadataLeftOut = MetadataLeftOut || !words.isEmpty();
    for (const QString& text : words)
        if (!UnusableInputs.contains(text))
            UnusableInputs.append(text);
}

void CameraSensor::NoteValuesTaken(const QString& tag, const QString& type)
{
    const QString text = QCoreApplication::translate("FileFormat",
                                                     "The tag %1 is stored with the field type %2: its whole values "
                                                     "are taken.")
                             .arg(tag, type);
    if (!UnusableInputs.contains(text))
        UnusableInputs.append(text);
}

// A phrase without capital or full stop, made to stand in the brackets of NoteUnusableInput and
// NoteWhiteBalanceLost, as are those of the functions that follow. The separate sentences are
// there for the singular of either count.
QString CameraSensor::CountUnfit(std::uint64_t held, std::uint64_t needed)
{
    if (held == 1)
        return QCoreApplication::translate("FileFormat", "it holds 1 value where %1 are needed").arg(qulonglong(needed));
    if (needed == 1)
        return QCoreApplication::translate("FileFormat", "it holds %1 values where 1 is needed").arg(qulonglong(held));
    return QCoreApplication::translate("FileFormat", "it holds %1 values where %2 are needed")
        .arg(qulonglong(held))
        .arg(qulonglong(needed));
}

QString CameraSensor::CountAbove(std::uint64_t held, std::uint64_t most)
{
    return QCoreApplication::translate("FileFormat", "it holds %1 entries where at most %2 are read")
        .arg(qulonglong(held))
        .arg(qulonglong(most));
}

QString CameraSensor::ValueUnusable(const QString& what)
{
    return QCoreApplication::translate("FileFormat", "it holds %1").arg(what);
}

QString CameraSensor::TypeUnusable(unsigned type)
{
    return QCoreApplication::translate("FileFormat", "it is stored with the field type %1").arg(type);
}

QString CameraSensor::PointerUnusable(const QString& where)
{
    return QCoreApplication::translate("FileFormat", "it points %1").arg(where);
}

// Follows the TIFF directories from IFD0 to the Exif directory and on to the maker note, and notes
// a pointer that leads to 0, to IFD0 or back into its own directory. It refuses nothing itself:
// where a read fails or an entry is absent, it returns without a note.
void CameraSensor::CheckInputPointers(const std::function<bool(std::uint64_t, unsigned, unsigned char*)>& read,
                                      bool little, PointerTag exifPointer, PointerTag makerNote)
{
    auto number = [&](std::uint64_t at, unsigned n, std::uint32_t& v) {
        unsigned char b[4];
        if (!read(at, n, b))
            return false;
        v = 0;
        for (unsigned i = 0; i < n; ++i)
            v |= std::uint32_t(b[little ? i : n - 1 - i]) << (little ? 8 * i : 8 * (n - 1 - i));
        return true;
    };
    // The entry of `tag` in the directory at `dir`: its value field (the
    // pointer); false when the directory or the entry is not there.
    auto entry = [&](std::uint64_t dir, unsigned tag, std::uint32_t& value, std::uint64_t& end) {
        std::uint32_t count = 0;
        if (!number(dir, 2, count))
            return false;
        // The end of the directory: a 2-byte count, entries of 12 bytes and a 4-byte offset of the
        // next directory. At 8 with 3 entries that is 8 + 2 + 36 + 4 = 50. The sum is made in 64
        // bits, so a high offset does not wrap.
        end = dir + 2 + 12ull * count + 4;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t id = 0;
            if (!number(dir + 2 + 12ull * i, 2, id))
                return false;
            // The first entry with this number wins; its value field starts 8 bytes into the
            // entry.
            if (id == tag)
                return number(dir + 2 + 12ull * i + 8, 4, value);
        }
        return false;
    };
    std::uint32_t ifd0 = 0, exif = 0, note = 0;
    std::uint64_t ifd0End = 0, exifEnd = 0;
    if (!number(4, 4, ifd0) || ifd0 == 0 || !entry(ifd0, exifPointer.number, exif, ifd0End))
        return;
    // Says where a bad pointer leads; an empty string means that none of the three cases applies.
    auto where = [&](std::uint32_t at, std::uint64_t holder, std::uint64_t holderEnd) -> QString {
        if (at == 0)
            return QCoreApplication::translate("FileFormat", "to 0");
        // Asked before the range test, because the start of IFD0 also lies within the range when
        // IFD0 is the holder, and this wording is the more exact one.
        if (at == ifd0)
            return QCoreApplication::translate("FileFormat", "to IFD0");
        // The end is exclusive: for a directory from 8 to 50, a pointer to 20 is noted and one to
        // 50 is not.
        if (at >= holder && at < holderEnd)
            return QCoreApplication::translate("FileFormat", "back into the directory that holds it");
        return QString();
    };
    const QString exifWhere = where(exif, ifd0, ifd0End);
    if (!exifWhere.isEmpty()) {
        NoteUnusableInput(QLatin1String(exifPointer.name), PointerUnusable(exifWhere));
        // The maker note's entry is looked up in the Exif directory, so with a bad Exif pointer
        // there is nowhere to look for it.
        return;
    }
    if (!entry(exif, makerNote.number, note, exifEnd))
        return;
    // Here the Exif directory is the holder. A maker note pointing to the start of IFD0 is still
    // noted, through the separate test for it.
    const QString noteWhere = where(note, exif, exifEnd);
    if (!noteWhere.isEmpty())
        NoteUnusableInput(QLatin1String(makerNote.name), PointerUnusable(noteWhere));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
