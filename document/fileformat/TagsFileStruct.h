#pragma once
// TagsFileStruct: the engine that reads and writes TIFF-structured metadata.
//
// Reading: a TIFF header and its chain of image file directories (IFDs), the
// sub-directories reachable from them (SubIFDs, EXIF, GPS, Interoperability,
// the program's private directory 51071), IPTC blocks and XMP packets, into
// the metadata node tree. Each entry becomes a value node with the attributes
// "Id" (tag), "Type" (field type), "Length" (count, 0 held as 1) and, for
// out-of-line bytes and single LONG/IFD values, "Offset" (absolute position).
// Writing: IFDs from a node container or a document metadata section (only
// entries named in the tag tables), and IPTC blocks.
//
// Safety: every count and offset taken from the data is checked against the
// stream size and the shared ReaderLimits before anything is allocated;
// directory depth and count are bounded; every directory offset is read once
// per ReadMetaData (loops end). Directory readers absorb failures: they put
// the stream back, keep what they added and return false.
//
// The engine is the base of the TIFF and camera RAW structures, which
// override the virtual hooks. One thread; the device is not owned.

#include "base/Size.h"
#include "document/fileformat/BaseReadWrite.h"
#include "document/MetaData.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/TagTables.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <set>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class TagsFileStruct : public BaseReadWrite {
public:
    explicit TagsFileStruct(QIODevice* device);
    TagsFileStruct(QIODevice* device, unsigned short byteOrder);
    ~TagsFileStruct() override;

    // ---- reading (whole structure, chains)
    // The whole TIFF structure at position 0 into `root` ("TMP/IFD0", ...,
    // "EXIF", "GPS", "IPTC"). False only when the header or the first offset
    // cannot be read; a damaged directory leaves a partial tree. Throws the
    // LimitExceeded error of the walks' budget (below) when it is spent.
    virtual bool ReadMetaData(PContainerNode root);
    // One chain of IFDs at offset + base, into sub-containers of `parent`
    // named `name` ("IFD" gives "IFD0", "IFD1", ...). Restores the position.
    bool ReadIFD(PContainerNode root, PContainerNode parent, unsigned int offset, const QByteArray& name,
                 unsigned int base);
    // The TIFF structure of a block embedded in another format (a JPEG's
    // EXIF segment, a PSD's EXIF resource) into `root`, as ReadMetaData
    // reads a file's. A block that spends the walks' budget is set aside
    // whole (nothing of it reaches `root`) and `leftOut` gets the load
    // warning that says so with the counter that ran out ("The EXIF
    // metadata was left out: File too large: TIFF directory entries read
    // is N, the limit is M"): the picture around it is read without it.
    // Other errors as ReadMetaData's.
    static bool ReadEmbeddedBlock(const QByteArray& block, PContainerNode root, QString* leftOut,
                                  unsigned short byteOrder = 0x4949);
    // ReadMetaData of a file whose own structure this is (a TIFF), where a
    // metadata directory whose walk spends the walks' budget (one of
    // SetAsideDirectories: EXIF, GPS, Interoperability) is set aside and
    // the walk read again without it: the pointer to it is not followed,
    // nothing of it reaches `root`, and `leftOut` gets the load warning that
    // names it with the counter that ran out ("The EXIF metadata was left
    // out: File too large: TIFF value bytes read is N, the limit is M").
    // Each directory of the list is set aside at most once, so the walk is
    // read at most once more than the list has rows. A budget spent
    // anywhere else (the directories of the pictures, a maker note of IFD0)
    // throws as ReadMetaData does.
    bool ReadMetaDataSettingAside(PContainerNode root, QStringList* leftOut);
    // The same rule for a structure that walks its own chain (a camera
    // reader's ReadMetaData): `walk` reads `root` again each time.
    bool ReadMetaDataSettingAside(PContainerNode root, QStringList* leftOut, const std::function<bool()>& walk);
    // The metadata directories a walk may set aside, and the load warning
    // of each (its %1 the counter that ran out), untranslated.
    struct SetAsideDirectory {
        const char* name;    // as the tree names it
        const char* warning; // QT_TRANSLATE_NOOP("FileFormat", ...)
    };
    static const std::vector<SetAsideDirectory>& SetAsideDirectories();
    // Reads the byte-order word at position 0 and makes it the stream's order.
    unsigned short ReadFormat();
    // One 12-byte entry at the current position into `entry`.
    void GetTiffTag(PDataNode entry, int base);
    // A camera reader's refusal of a tag it takes that the directory stores
    // with no values (a count of 0, marked NoValues by GetTiffTag):
    // FileFormatError "Damaged file! The tag X has no values." for the
    // first of `names` so stored; nothing when none is.
    // The same refusal for a tag of `names` whose values lie past the end
    // of the file ("The values of the tag X lie past the end of the file.":
    // GetTiffTag marks such an entry PastEnd, with no values, and the
    // directory walks set it aside by name on their directory, so that the
    // entries after it are still read and a tag only reported is absent),
    // and for a directory whose entries run past the end of the file
    // (marked Cut by the walks). Every camera reader calls it for each
    // directory it takes tags from, with the tags it takes.
    static void RefuseNoValues(const PContainerNode& dir, std::initializer_list<const char*> names);
    // A reader's refusal of a directory of the chain it needs ("IFD0") that
    // lies past the end of the file (named on `parent`, "TMP" of a main
    // chain, by ReadIFD): "Read error!", the file ends before the image.
    static void RefuseDirectoriesPastEnd(const PContainerNode& parent, std::initializer_list<const char*> names);
    // And for a tag of `names` stored with a field type the engine does not
    // know ("The tag X is stored with the unknown field type 99.": GetTiffTag
    // marks such an entry UnknownType, with no values, and the walks set it
    // aside by name as they set aside values past the end).
    // For a directory walk: an entry GetTiffTag marked PastEnd or
    // UnknownType, or one of a tag stored with a field type it does not
    // have (kWrongType), is named on `dir` (true) and is not to be added or
    // followed.
    static bool SetAsidePastEnd(PContainerNode dir, const PDataNode& entry);
    // And a text tag of the directories ReadIFD walks (Make, Model,
    // UniqueCameraModel) stored with a type of numbers (3 to 5, 8 to 13):
    // named on `dir` with its type (attribute "NotText"), not added, and
    // refused by RefuseNoValues ("The tag X is stored with the field type
    // 13, which does not hold text.").
    static bool SetAsideNotText(PContainerNode dir, const PDataNode& entry);
    // Names `name` on `dir` as a tag whose values (a directory or block it
    // points to) lie past the end of the file.
    static void MarkPastEnd(PContainerNode dir, const QByteArray& name);
    // Whether a directory of `entries` entries at `at` (its count word
    // there) ends inside the stream; whether `at` lies at or past its end.
    bool EntriesFit(std::uint64_t at, unsigned int entries);
    bool PastTheEnd(std::uint64_t at);
    // The attribute names of those marks.
    static constexpr const char* kPastEnd = "PastEnd";
    static constexpr const char* kCut = "Cut";
    static constexpr const char* kUnknownType = "UnknownType";
    static constexpr const char* kNotText = "NotText";
    // A tag stored with a field type its row of the allowed types lacks
    // (TagTables.h: FindAllowedFieldTypes), set aside by SetAsidePastEnd
    // as an entry of an unknown type is ({name: [type, tag]}), refused by
    // RefuseNoValues ("The tag StripOffsets is stored with the field type 1
    // (BYTE), which it does not have (it is SHORT, LONG or IFD).").
    static constexpr const char* kWrongType = "WrongType";
    // A tag that points to a directory of no entries (a count of 0, which
    // no directory has: what it should hold is not there), named on the
    // directory that holds the tag ({name: offset}) and refused by
    // RefuseNoValues ("The tag Exif IFD Pointer points at 12204 to a
    // directory of no entries.").
    static constexpr const char* kEmptyDirectory = "EmptyDirectory";
    // A tag of many directory offsets (SubIFDs) one of which lies past the
    // end of the file: named on the directory that holds it with the first
    // such value, its place and the count ({name: [value, index, count]}),
    // refused by RefuseNoValues ("The tag SubIFDs, of 1007 values, points
    // with its value 3 at 4012345678, past the end of the file of 307200
    // bytes.").
    static constexpr const char* kOffsetPastEnd = "OffsetPastEnd";
    // The places of a rational entry's values stored as 0/0 (an entry
    // attribute, a list of ints): such a value is 0 in the tree, and no
    // number (NaN) once in the document's metadata
    // (NodeContainerToMetaDataSection), which the IFD writer writes 0/0.
    static constexpr const char* kUndefined = "Undefined";
    // The stored terms of a rational entry (numerator, denominator, ... as
    // 32-bit words) one of which is 0, or below 0 in an SRATIONAL, for a
    // reader that says them (ResolutionNotTakenWarning,
    // NegativeResolutionWarning).
    static constexpr const char* kTerms = "Terms";
    // The tag number of each entry name of a directory the walks read
    // ({name: number}, the set-aside entries' too). Two tags of one
    // directory that their tables name alike (Panasonic's private
    // CFAPattern, 0x0009, and TIFF/EP's, 0x828E) are kept apart: the later
    // one is named with its number ("CFAPattern#33422", NameApart), so
    // that no entry replaces another and a reader finds each by its
    // number and directory.
    static constexpr const char* kNumbers = "Numbers";
    static void NameApart(PContainerNode dir, PDataNode entry);

    // ---- hooks of derived structures (camera RAW, TIFF)
    virtual void ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int length);
    virtual void SetMakerNoteDescription(PDataNode entry);
    virtual void ReadDNGPrivateData(PContainerNode ifd, unsigned int offset);
    // Whether the tag `id`, stored as a LONG or an IFD (type 13), points to
    // a directory of the structure's own that ReadIFD follows (a "SubIFD"
    // container, numbered as SubIFDs' are). Beside those of the engine
    // (SubIFDs, EXIF, GPS, Interoperability, the Kodak and private
    // directories), none: an entry of type 13 of any other tag is a value.
    virtual bool PointsToDirectory(unsigned int id) const;
    // Names an entry from its "Id"; date-time tags become type 14 values.
    virtual void SetDescription(PDataNode entry);
    void SetDNGDescription(PDataNode entry);

    // ---- EXIF, GPS, private directory (offsets from position 0)
    bool ReadEXIF(PContainerNode root, unsigned int offset);
    bool ReadGPS(PContainerNode root, unsigned int offset);
    static void SetGPSDescription(PDataNode entry);
    bool ReadNuvelIFD(PContainerNode ifd, unsigned int offset);
    void SetNuvelDescription(PDataNode entry);

    // ---- IPTC and XMP
    // A bare block of IPTC datasets into "IPTC". Throws "Read error!" when a
    // dataset header runs past the block.
    static bool ParseIPTC(PContainerNode root, const QByteArray& block);
    static void SetIPTCDescription(PDataNode node);
    // The "IPTC" section as datasets at the current position, its texts in
    // UTF-8 after the character set 1:90 = ESC % G; bytes written (0, and no
    // block, when the section holds nothing this writer writes).
    int WriteIPTC(const shared_ptr<MetaData>& metadata);
    static bool ParseXMP(PContainerNode root, const char* data, unsigned int length);

    // ---- IFD writer
    unsigned int SaveTiffIfd(const PContainerNode& container, BaseReadWrite& out, std::vector<unsigned int>& offsets,
                             unsigned int nextIfd);
    unsigned int SaveTiffIfd(const shared_ptr<MetaDataSection>& section, BaseReadWrite& out,
                             std::vector<unsigned int>& offsets, unsigned int nextIfd);
    static bool ValueToTag(const PDataNode& source, PDataNode target, const TAG* table, unsigned int rows);
    // Whether the IFD writer writes the value `name` of a directory of that
    // name ("IFD0", "EXIF", "GPS", "Interoperability") so that the tag
    // engine reads it back as the same value: its name stands in a table
    // the directory writes, and its type and range are held by the row's
    // field type. What it does not hold a save leaves out, and says.
    static bool IfdWriterHolds(const QByteArray& directory, const QByteArray& name, const QVariant& value);
    // The tag number the IFD writer writes that value with (0x10000 for
    // none), which orders a directory's entries.
    static unsigned int WrittenTagOf(const QByteArray& directory, const QByteArray& name);
    // The values of the metadata's EXIF, GPS, Interoperability, XMP and
    // IPTC sections (MetaSectionPlaces) that a writer of EXIF directories
    // (JPEG, TIFF, PSD) leaves out: what IfdWriterHolds refuses, the XMP
    // packet when `withXmp` is false, IPTC values other than text of the
    // IPTC writer's names. The names in `rewritten` are the save's own
    // facts (ExifVersion, the picture's size) and are not counted.
    static QStringList ExifWriterLeftOut(const shared_ptr<MetaData>& metadata, bool withXmp,
                                         const QList<QByteArray>& rewritten);
    // The EXIF ColorSpace an EXIF writer (JPEG, TIFF, PSD) writes: `derived`
    // (1 sRGB, 65535 uncalibrated, from the picture's own profile) when the
    // picture has a profile of its own (`untagged` false); for a picture
    // whose file gave none, the value its EXIF holds (1 or 65535), which no
    // profile contradicts: the camera's "uncalibrated" stays so, where the
    // save wrote 1 in silence. (The save's embedded sRGB profile is the
    // program's default for an untagged picture, not a fact of the photo.)
    static unsigned ExifColorSpaceToWrite(const shared_ptr<MetaData>& metadata, bool untagged, unsigned derived);
    static bool ValueToTag(const MetaDataSection::Entry& source, PDataNode target, const TAG* table,
                           unsigned int rows);
    static unsigned int WriteTag(PDataNode entry, BaseReadWrite& entries, BaseReadWrite& data);
    static unsigned int WriteIfdTag(const QByteArray& name, BaseReadWrite& subIfd,
                                    const std::vector<unsigned int>& subOffsets, BaseReadWrite& entries,
                                    BaseReadWrite& data, std::vector<unsigned int>& dataOffsets);

    // ---- embedded images
    struct ImageData_t {
        unsigned int pageNumber = 0;
        QByteArray path;
        unsigned int width = 0;
        unsigned int height = 0;
        int compression = 0;
        int subfileType = 0; // 1 reduced, 2 page, 4 mask, 8 known by offset only
        unsigned int offset = 0;
    };
    std::list<ImageData_t> GetImageDataList(PContainerNode root);
    std::list<Detail::SizeT<int>> GetSizesOfImages(PContainerNode root, unsigned int mask);
    std::list<QByteArray> GetListOfImages(PContainerNode root, unsigned int mask);

    const std::set<unsigned int>& ReadOffsets() const { return readOffsets; }

    // The work one structure's walks may do, from the stream's size S: at
    // most 2 * S / 12 + kEntryFloor entries read (every entry the stream
    // can hold, twice), 8 * S + kByteFloor bytes of values, and 2 * S / 4 +
    // kEntryFloor directory offsets followed (every offset the stream can
    // hold, twice: each value of a SubIFDs entry, each pointer and each
    // link of a chain is charged, one already read included), whatever
    // counts and offsets the directories give. Beyond them every walk ends
    // (ReadIFD and the readers it calls throw the LimitExceeded error that
    // names the counter that ran out: "File too large: TIFF directory
    // entries read is N, the limit is M", "TIFF value bytes read", "TIFF
    // directory offsets followed") and the structure reads nothing more.
    // resetBudget starts them afresh.
    static constexpr std::uint64_t kEntryFloor = 4096;
    static constexpr std::uint64_t kByteFloor = 1u << 20;
    std::uint64_t EntryBudget();
    std::uint64_t ByteBudget();
    std::uint64_t OffsetBudget();
    std::uint64_t EntriesRead() const { return m_entries; }
    std::uint64_t ValueBytesRead() const { return m_readBytes; }
    std::uint64_t OffsetsFollowed() const { return m_offsets; }
    bool BudgetSpent() const { return m_budgetSpent; }

protected:
    // Offsets of the directories read (as stored, base not added).
    std::set<unsigned int> readOffsets;

    // Bookkeeping of the reader limits for one ReadMetaData.
    void resetBudget();
    void chargeMetadata(std::uint64_t bytes);  // throws LimitExceeded
    void countDirectory();                     // throws LimitExceeded
    void countEntry();                         // throws LimitExceeded (GetTiffTag)
    void chargeRead(std::uint64_t bytes);      // throws LimitExceeded
    void countOffset();                        // throws LimitExceeded (walkDirectories)
    // Throws the LimitExceeded error when the budget is spent (after a
    // reader that absorbs its own failures, such as a maker note's).
    void checkBudget() const;
    // LONG or IFD: the types of a directory pointer.
    static bool isInteger32(const PDataNode& e);
    struct DepthScope {
        explicit DepthScope(TagsFileStruct& t);
        ~DepthScope() { --owner.m_depth; }
        TagsFileStruct& owner;
    };
    // The walk of one directory of SetAsideDirectories (by its name): while
    // it lasts, a budget spent is spent in it. `skipped` when a walk read
    // again without it: the caller does not follow the pointer.
    struct SetAsideScope {
        SetAsideScope(TagsFileStruct& t, const char* name);
        ~SetAsideScope() { owner.m_walkingIn = outer; }
        bool skipped = false;
        TagsFileStruct& owner;
        int outer;
    };

private:
    // The one walk over a chain of directories from `offset` (+ `base`):
    // each directory not read before (offsets below 8 end the chain) is
    // counted against the limits and, when it has entries, handed to
    // visit(offset, entries) with the stream at its first entry; with
    // `chain` the link after the entries leads to the next. The position is
    // restored afterwards. False when anything failed on the way (what was
    // read so far stays in the tree).
    // A directory of the chain (the first one too) that lies past the end
    // of the stream ends it, with `pastEnd` (when given) set.
    template <typename Visit>
    bool walkDirectories(unsigned int offset, unsigned int base, bool chain, Visit visit, bool* pastEnd = nullptr);
    // False when the current nesting (DepthScope) is beyond the limits.
    bool enterDirectory();
    // Thrown by readArray and readBytesAt for values the stream does not
    // hold; GetTiffTag catches it.
    struct ValuesPastEnd {};
    void readValues(PDataNode entry, int type, std::uint64_t n, int base);
    template <typename T> std::vector<T> readArray(std::uint64_t pos, std::uint64_t n);
    QByteArray readBytesAt(std::uint64_t pos, std::uint64_t n);
    bool fillImageRecord(PContainerNode dir, ImageData_t& rec);
    bool jpegSize(unsigned int offset, unsigned int& width, unsigned int& height);
    template <typename Source>
    unsigned int saveIfd(const Source& source, BaseReadWrite& out, std::vector<unsigned int>& offsets,
                         unsigned int nextIfd);

    // Marks the budget spent by the counter `what` at `value` over `limit`
    // and throws its error; checkBudget throws the same one again.
    [[noreturn]] void spend(const char* what, std::uint64_t value, std::uint64_t limit);

    unsigned m_depth = 0;
    unsigned m_directories = 0;
    std::uint64_t m_metadataBytes = 0;
    std::uint64_t m_entries = 0;
    std::uint64_t m_readBytes = 0;
    std::uint64_t m_offsets = 0;
    std::uint64_t m_budgetSize = 0; // stream size + 1 once taken; 0 before
    // The counter that ran out, its value and its limit.
    const char* m_spentWhat = nullptr;
    std::uint64_t m_spentValue = 0;
    std::uint64_t m_spentLimit = 0;
    bool m_budgetSpent = false;
    // The row of SetAsideDirectories being walked (-1: none), the one the
    // budget was spent in, and those a walk read again leaves out (bits).
    int m_walkingIn = -1;
    int m_spentIn = -1;
    unsigned m_skipped = 0;
    // Directories read that held no entries (for a pointer to one read
    // before, named without reading it again).
    std::set<std::uint64_t> m_emptyDirectories;
};

// The IPTC dataset identifier (record * 65536 + dataset) of a metadata
// entry's name; false (id unchanged) when the name has no dataset.
bool GetIPTCId(const MetaDataSection::Entry& entry, unsigned int& id);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
