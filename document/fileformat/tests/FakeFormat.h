/*
 * Supplies image formats with scripted behaviour, and a manager to register them with, for tests
 * of code that picks and calls formats. A FakeFormat knows its data by a four byte signature and
 * otherwise obeys its public fields, which a test sets before the call to choose alpha, a mask, a
 * failing save or the reported size. Certain leading bytes in the data trigger errors on loading.
 * TestManager creates four such formats and keeps pointers to them, so a test can adjust a format
 * after it has been registered.
 */
#pragma once
// A small format of the tests: recognises its data by a signature, loads a
// 2 x 2 RGB plane whose samples are the bytes after it, and saves the
// signature and the plane's red samples.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/FileFormatManager.h"

#include <QIODevice>

namespace TestFormats {

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;

class FakeFormat : public FileFormatBase {
public:
    // The signature is copied, but extension and filter are kept as bare pointers, so they must
    // outlive the object, as string literals do. The default for maxSide is the largest 32 bit
    // unsigned value.
    FakeFormat(const char* signature, const char* extension, const char* filter, eFileType type, int caps,
               unsigned int maxSide = 4294967295u)
        : m_signature(signature), m_extension(extension), m_filter(filter), m_type(type), m_caps(caps),
          m_maxSide(maxSide)
    {
    }

    int Priority() const override { return 0; }
    const char* Extension() const override { return m_extension; }
    const char* SupportedExtensions() const override { return m_filter; }
    // Peeking leaves the device where it was, so several formats can look at the same bytes in
    // turn. Data shorter than four bytes cannot match a four byte signature.
    bool CanLoadFile(QIODevice* device) const override { return device->peek(4) == m_signature; }
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(m_caps); }
    unsigned int MaxImageDimension() const override { return m_maxSide; }
    eFileType FileFormatType() const override { return m_type; }
    ChannelType TrueChannelType(ChannelType) const override { return m_trueType ? m_trueType : DataStorage::ChannelType_u8; }

    bool ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr&, shared_ptr<MetaData>& metadata,
                   QImage*, ProgressData*) const override
    {
        return RunEntry("LoadPlane", true, [&] {
            const QByteArray head = device->read(4);
            // Both error words are tested before the signature, so they work with every
            // FakeFormat. "FAIL" raises the library's own error, while "THRO" throws a plain int
            // to exercise the handling of unknown exceptions in RunEntry.
            if (head == "FAIL")
                throw FileFormatError::readError();
            if (head == "THRO")
                throw 42;
            if (head != m_signature)
                throw FileFormatError(ErrorKind::BadFileFormat, m_foreignText);
            // Counts only loads whose signature matched, since the failing paths have left by now.
            ++loads;
            plane = PixelPlane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, alpha >= 0),
                               DataStorage::ChannelType_u8, ISize(2, 2), ProfilePtr());
            if (alpha >= 0) {
                // One sample serves for the whole rectangle. The cast keeps the low 8 bits, so
                // alpha is meant to lie in 0 to 255.
                const unsigned char a = static_cast<unsigned char>(alpha);
                plane.channelReadWrite(DataStorage::chAlpha)->fillRect(plane.rect(), &a);
            }
            // Metadata passed in by the caller is kept and extended here, whereas ReadMetaInfo
            // replaces it with a new object.
            if (!metadata)
                metadata = shared_ptr<MetaData>(new MetaData);
            metadata->rwGetSection("/TMP/FileHints")->SetValue("FileFormat", QString(m_extension));
            return true;
        });
    }
    // A square of `infoSide` (the size of the plane ReadPlane makes by
    // default); none when `infoSide` is 0 (a header whose information
    // cannot be read).
    bool ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const override
    {
        if (infoSide == 0 || device->peek(4) != m_signature)
            return false;
        info.width = info.height = infoSide;
        info.colorModel = 2;
        return true;
    }
    bool ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override
    {
        return RunEntry("LoadMetaInfo", false, [&] {
            if (device->read(4) != m_signature)
                throw FileFormatError::badFileFormat();
            metadata = shared_ptr<MetaData>(new MetaData);
            metadata->rwGetSection("/STD")->SetValue("Width", 2);
            return true;
        });
    }
    bool ReadMask(QIODevice* device, SharedPtr<DataStorage::DataChannel>& mask) const override
    {
        // Recognition looks at the start of the stream, wherever an earlier read has left the
        // device, and then restores the position, for foreign data as well.
        const qint64 at = device->pos();
        device->seek(0);
        const bool ours = device->peek(4) == m_signature;
        device->seek(at);
        if (!ours) {
            SetBadFileFormat();
            return false;
        }
        // Thrown outside RunEntry, so the int reaches the caller of ReadMask directly.
        if (maskMode == 2)
            throw 0; // a careless reader
        if (maskMode == 1) {
            const unsigned char v = 128;
            mask.exclusiveData();
            // The mask must arrive with its extent already set, because its own rectangle decides
            // what is filled with 128.
            mask.data()->fillRect(mask->rect(), &v);
        }
        // In mode 0 the result is false with no error set, which differs from foreign data, where
        // the bad format error is recorded first.
        return maskMode == 1;
    }
    SaveOptionsPtr CreateNativeSaveOptions(ColorSpace, ChannelType, const Detail::SizeT<int>&, BaseCapsFlags f,
                                           LostFeaturesFlags l) const override
    {
        // Colour space, channel type and size have no influence; only the format, the capabilities
        // and the lost features reach the options.
        return SaveOptionsPtr(new FileSaveOptionsBase(this, f, l));
    }
    SaveOptionsPtr CreateSaveOptions(ColorSpace c, ChannelType t, const Detail::SizeT<int>& s, BaseCapsFlags f,
                                     LostFeaturesFlags l) const override
    {
        return CreateNativeSaveOptions(c, t, s, f, l);
    }
    bool Save(const SaveOptionsPtr& options, ProgressData*) const override
    {
        return RunEntry("Save", true, [&] {
            options->device->write(m_signature);
            options->device->write("partial");
            // The failure comes after the writes, so the device has already been given the
            // signature and "partial" when the error is thrown. This lets a test see what becomes
            // of half written output.
            if (failSave)
                throw FileFormatError::writeError();
            return true;
        });
    }

    // Exposes the entry-point convention to the tests.
    template <typename F> bool run(F&& f) const { return RunEntry("Test", false, std::forward<F>(f)); }

    // Mutable because ReadPlane is const and still has to count.
    mutable int loads = 0;
    int alpha = -1;   // >= 0: the loaded plane has alpha of this value
    int maskMode = 0; // 1: a mask; 2: LoadMask throws
    bool failSave = false;
    int infoSide = 2;
    // The message of the error that ReadPlane throws for data with a foreign signature.
    QString m_foreignText = QStringLiteral("Bad File Format");
    // With 0, TrueChannelType answers 8 bit unsigned; any other value is returned as it is.
    ChannelType m_trueType = 0;

private:
    QByteArray m_signature;
    const char* m_extension;
    const char* m_filter;
    eFileType m_type;
    int m_caps;
    unsigned int m_maxSide;
};

class TestManager : public FileFormatManager {
public:
    TestManager() : FileFormatManager(false, false, false, false, false) {}
    using FileFormatManager::AddFormat;

    // PNG, BMP, JPEG and TIFF look-alikes in registration order.
    void addImageFormats()
    {
        png = new FakeFormat("PNG!", "png", "Portable Network Graphics (*.png)", ftPNG, 7);
        bmp = new FakeFormat("BMP!", "bmp", "Windows Bitmap (*.bmp)", ftBMP, 3, 2147483647u);
        jpeg = new FakeFormat("JPG!", "jpg", "Joint Photographic Experts Group (*.jpg *.jpeg)", ftJPEG, 0xd, 65535);
        tiff = new FakeFormat("TIF!", "tif", "Tagged Image File Format (*.tif *.tiff)", ftTIFF, 0xf);
        // The order of this list is the order of registration: PNG, BMP, JPEG, TIFF.
        for (FakeFormat* f : {png, bmp, jpeg, tiff})
            AddFormat(f);
    }

    // These four pointers are null until addImageFormats() has run. A second call would register
    // four more formats and leave the pointers on the newer ones.
    FakeFormat* png = nullptr;
    FakeFormat* bmp = nullptr;
    FakeFormat* jpeg = nullptr;
    FakeFormat* tiff = nullptr;
};

} // namespace TestFormats
