#include "document/fileformat/formats/camera/Signature.h"

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/TagsFileStruct.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <QRegularExpression>

#include <cstdint>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace CameraRaw {

bool OpenForReading(const FileFormatBase& format, QIODevice* device)
{
    if (device->isOpen() && device->isReadable())
        return true;
    if (device->isOpen())
        device->close();
    if (!device->open(QIODevice::ReadOnly)) {
        format.SetError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Can not open file"));
        return false;
    }
    return true;
}

// Whether the device is a file named as one of the format's own
// extensions ("Pentax raw format(*.pef)").
bool NamedAsFormat(const FileFormatBase& format, QIODevice* device)
{
    const auto* file = qobject_cast<const QFile*>(device);
    if (!file || !device->isOpen() || device->isSequential())
        return false;
    bool named = false;
    const QRegularExpression pattern(QStringLiteral("\\*(\\.[A-Za-z0-9]+)"));
    auto it = pattern.globalMatch(QString::fromLatin1(format.SupportedExtensions()));
    while (it.hasNext() && !named)
        named = file->fileName().endsWith(it.next().captured(1), Qt::CaseInsensitive);
    return named;
}

bool FirstDirectoryPastEnd(const FileFormatBase& format, QIODevice* device)
{
    if (!NamedAsFormat(format, device))
        return false;
    const qint64 size = device->size();
    device->seek(0);
    const QByteArray head = device->peek(8);
    device->seek(0);
    if (head.size() < 8 || !(head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4))))
        return false;
    const bool little = head[0] == 'I';
    std::uint32_t first = 0;
    for (int i = 0; i < 4; ++i)
        first |= std::uint32_t(static_cast<unsigned char>(head[4 + i])) << (little ? 8 * i : 8 * (3 - i));
    // (A first offset below 8 is no directory: a file of another kind.)
    if (first < 8)
        return false;
    if (std::uint64_t(first) + 2 > std::uint64_t(size))
        return true;
    // Its count in the file, its entries (and the link after them) not.
    if (!device->seek(qint64(first)))
        return false;
    const QByteArray count = device->peek(2);
    device->seek(0);
    if (count.size() < 2)
        return false;
    const unsigned n = little ? unsigned(static_cast<unsigned char>(count[0])) | unsigned(static_cast<unsigned char>(count[1])) << 8
                              : unsigned(static_cast<unsigned char>(count[0])) << 8 | unsigned(static_cast<unsigned char>(count[1]));
    return n > 0 && std::uint64_t(first) + 2 + 12ull * n + 4 > std::uint64_t(size);
}

bool PeekSignature(const FileFormatBase& format, QIODevice* device, std::initializer_list<QByteArray> signatures)
{
    if (!device)
        return false;
    if (!OpenForReading(format, device))
        return false;
    if (device->seek(0)) {
        for (const QByteArray& signature : signatures)
            if (device->peek(signature.size()) == signature)
                return true;
    }
    format.SetBadFileFormat();
    return false;
}

bool TiffWithMakerNote(const FileFormatBase& format, QIODevice* device, unsigned tag, const QByteArray& prefix,
                       const QByteArray& noteHeader)
{
    if (!device)
        return false;
    if (!OpenForReading(format, device))
        return false;
    // named: the tag's value begins with the prefix; nameLost: its value
    // lies past the end of the file; exifLost: so does the EXIF directory's
    // count; noted: the maker note begins with noteHeader.
    // exifEmpty: the EXIF directory holds no entries (a count of 0).
    bool named = false, nameLost = false, makerNote = false, exifLost = false, noted = false, exifEmpty = false;
    bool exifPointer = false; // IFD0 holds the EXIF pointer
    try {
        TagsFileStruct tags(device, 0x4949);
        const unsigned long long size = tags.Size();
        tags.Seek(0);
        const unsigned short order = tags.ReadFormat();
        const bool tiff = (order == 0x4949 || order == 0x4D4D) && tags.ReadWord() == 42;
        const unsigned long long first = tiff ? tags.ReadLong() : 0;
        if (tiff && tags.Seek(first)) {
            const unsigned n = tags.ReadWord();
            for (unsigned i = 0; i < n; ++i) {
                const unsigned id = tags.ReadWord();
                if (id == tag) {
                    tags.Skip(2);
                    const unsigned long long count = tags.ReadLong();
                    unsigned long long at = tags.ReadLong();
                    const unsigned long long back = tags.Position();
                    // (A value of more than 4 bytes lies at its offset.)
                    nameLost = nameLost || (count > 4 && (at >= size || count > size - at));
                    // (So is a value placed in the file's header or inside
                    // the directory holding it: the reader refuses it by
                    // name.)
                    nameLost = nameLost || (count > 4 && (at < 8 || (at < first + 2 + 12ull * n + 4 &&
                                                                     at + count > first)));
                    QByteArray value(prefix.size(), '\0');
                    const long long got =
                        tags.ReadBuffer(reinterpret_cast<unsigned char*>(value.data()), value.size(), at);
                    named = named || (got == value.size() && value == prefix);
                    tags.Seek(back);
                } else if (id == 34665) {
                    exifPointer = true;
                    tags.Skip(6);
                    const unsigned exif = tags.ReadLong();
                    const unsigned long long back = tags.Position();
                    exifLost = exifLost || std::uint64_t(exif) + 2 > size;
                    if (!exifLost && tags.Seek(exif)) {
                        const unsigned m = tags.ReadWord();
                        exifEmpty = exifEmpty || m == 0;
                        // (Its count in the file and its entries past the
                        // end: lost as well, the directory cut.)
                        if (std::uint64_t(exif) + 2 + 12ull * m > size) {
                            exifLost = true;
                            tags.Seek(back);
                            continue;
                        }
                        for (unsigned k = 0; k < m && !makerNote; ++k) {
                            makerNote = tags.ReadWord() == 37500;
                            if (makerNote && !noteHeader.isEmpty()) {
                                tags.Skip(6);
                                unsigned long long note = tags.ReadLong();
                                QByteArray head(noteHeader.size(), '\0');
                                const long long got =
                                    tags.ReadBuffer(reinterpret_cast<unsigned char*>(head.data()), head.size(), note);
                                noted = got == head.size() && head == noteHeader;
                            } else {
                                tags.Skip(10);
                            }
                        }
                    }
                    tags.Seek(back);
                } else {
                    tags.Skip(10);
                }
            }
        }
    } catch (...) {
        // a read past the end: not a file of the format
        named = makerNote = exifLost = noted = exifEmpty = exifPointer = false;
    }
    device->seek(0);
    if ((named && (makerNote || exifLost)) || (nameLost && noted))
        return true;
    // The maker's name with an EXIF directory of no entries, where the maker
    // note would be: the format's to refuse by the pointer when the file is
    // named as one of its own (another format's file of the same maker,
    // named otherwise, is not taken).
    if (named && exifEmpty && NamedAsFormat(format, device))
        return true;
    // And with no EXIF pointer in IFD0 at all: the reader refuses it naming
    // the pointer ("The tag Exif IFD Pointer is missing.").
    if (named && !exifPointer && NamedAsFormat(format, device))
        return true;
    if (FirstDirectoryPastEnd(format, device))
        return true;
    format.SetBadFileFormat();
    return false;
}

} // namespace CameraRaw
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
