// The save dialog's list of what a format loses: every entry of its table
// alone gives its own words, and all of them come in the table's order.

#include "document/fileformat/dialogs/PlainSaveFileDialog.h"

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;

namespace {

struct LostText {
    eLostFeatures bit;
    const char* text;
};

const LostText kTexts[] = {
    {lfAlpha, "Transparency"},
    {lfProfile, "Colour profile"},
    {lfExif, "EXIF, IPTC and XMP metadata"},
    {lfNuvelSpecific, "Program-specific data"},
    {lfSnapshots, "Snapshots"},
    {lfLayers, "Layers"},
    {lfColorSpace, "The colour space changes"},
    {lfBitDepth, "The bit depth changes"},
    {lfLayerContent, "Adjustment and vector layers (kept as empty layers)"},
};

TEST(SaveDialogLostTexts, EachEntryAloneGivesItsOwnWords)
{
    for (const LostText& t : kTexts) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(PlainSaveFileDialog::LostFeatureTexts(LostFeaturesFlags(t.bit)), QStringList{QString::fromLatin1(t.text)});
    }
}

TEST(SaveDialogLostTexts, AllEntriesInTheTablesOrder)
{
    LostFeaturesFlags all;
    QStringList want;
    for (const LostText& t : kTexts) {
        all |= t.bit;
        want << QString::fromLatin1(t.text);
    }
    EXPECT_EQ(PlainSaveFileDialog::LostFeatureTexts(all), want);
    // the first and the last entry with one between
    EXPECT_EQ(PlainSaveFileDialog::LostFeatureTexts(LostFeaturesFlags(lfLayerContent | lfExif | lfAlpha)),
              (QStringList{"Transparency", "EXIF, IPTC and XMP metadata",
                           "Adjustment and vector layers (kept as empty layers)"}));
}

} // namespace
