#include "document/fileformat/formats/RegisterFormats.h"

#include "document/fileformat/FormatRegistry.h"
#include "document/fileformat/formats/arw/FileFormatArw.h"
#include "document/fileformat/formats/bmp/FileFormatBMP.h"
#include "document/fileformat/formats/cr2/FileFormatCr2.h"
#include "document/fileformat/formats/crw/FileFormatCRW.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/hdr/FileFormatHDR.h"
#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/formats/kdc/FileFormatKdc.h"
#include "document/fileformat/formats/mos/FileFormatMos.h"
#include "document/fileformat/formats/nef/FileFormatNef.h"
#include "document/fileformat/formats/nuvel/FileFormatNuvel.h"
#include "document/fileformat/formats/orf/FileFormatOrf.h"
#include "document/fileformat/formats/pef/FileFormatPef.h"
#include "document/fileformat/formats/png/FileFormatPNG.h"
#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/raf/FileFormatRaf.h"
#include "document/fileformat/formats/rw2/FileFormatRw2.h"
#include "document/fileformat/formats/srw/FileFormatSRW.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {
template <class Format>
FileFormatBase* make()
{
    return new Format;
}
} // namespace

void RegisterImageFormats()
{
    RegisterFormat(ftPNG, &make<FileFormatPNG>);
    RegisterFormat(ftJPEG, &make<FileFormatJpeg>);
    RegisterFormat(ftBMP, &make<FileFormatBMP>);
    RegisterFormat(ftHDR, &make<FileFormatHDR>);
    RegisterFormat(ftTIFF, &make<FileFormatTiff>);
    RegisterFormat(ftNuvel, &make<FileFormatNuvel>);
    RegisterFormat(ftPSD, &make<FileFormatPSD>);
    RegisterFormat(ftPSB, &make<FileFormatPSB>);
    RegisterFormat(ftCRW, &make<FileFormatCRW>);
    RegisterFormat(ftDNG, &make<FileFormatDng>);
    RegisterFormat(ftKDC, &make<FileFormatKdc>);
    RegisterFormat(ftMOS, &make<FileFormatMos>);
    RegisterFormat(ftNEF, &make<FileFormatNef>);
    RegisterFormat(ftRAF, &make<FileFormatRaf>);
    RegisterFormat(ftRW2, &make<FileFormatRw2>);
    RegisterFormat(ftSRW, &make<FileFormatSRW>);
    RegisterFormat(ftCR2, &make<FileFormatCr2>);
    RegisterFormat(ftARW, &make<FileFormatArw>);
    RegisterFormat(ftORF, &make<FileFormatOrf>);
    RegisterFormat(ftPEF, &make<FileFormatPef>);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
