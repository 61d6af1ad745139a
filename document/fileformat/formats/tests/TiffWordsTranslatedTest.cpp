// The words the TIFF and JPEG readers give for values past the end and for
// resolutions the format rules out (said through corvanta-host in
// host/tests/HostTiffWordsTest.cpp), and the PSD reader's for a layer and
// mask section length that is not its contents' (PsdOpacityMaskTest.cpp),
// are in every catalogue.

#include "Tools.h"

using namespace FormatTests;

TEST(TiffWordsTranslated, ValuesPastTheEndAndResolutionsRuledOut)
{
    expectInEveryCatalogue({
        QStringLiteral("The value of the tag %1 (directory %2) lies past the end of the file: it was left out"),
        QStringLiteral("the value of its tag ICCProfile lies past the end of the file"),
        QStringLiteral("The directory %1 runs past the end of the file."),
        QStringLiteral("ResolutionUnit %1 is not a unit of resolution (1 none, 2 inch, 3 centimetre): %2 pixels per "
                       "inch were taken"),
        QStringLiteral("%1 %2/%3 is not a resolution (a value below 0): %4 pixels per inch were taken"),
        QStringLiteral("The value of %1 lies past the end of the EXIF block: %2 pixels per inch were taken"),
        QStringLiteral("Unsupported color space: %1 (photometric %2, compression %3), CIE XYZ floating-point colours "
                       "this program does not read"),
        QStringLiteral("The layer and mask section gives its length as %1 bytes where its contents take %2: it was "
                       "read by its contents"),
    });
}

// The CCITT RLEW decoder's words for rows whose codes make no row
// (tiff/TiffFaxRle.cpp; said through corvanta-host as corrupt data).
TEST(TiffWordsTranslated, RlewRowFaults)
{
    expectInEveryCatalogue({
        QStringLiteral("row %1 of the CCITT RLEW strip %2 holds bits that are no run's code"),
        QStringLiteral("the runs of row %1 of the CCITT RLEW strip %2 go past its %3 pixels"),
        QStringLiteral("the CCITT RLEW strip %2 ends inside its row %1"),
    });
}
