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
    {lfLayerContent, "Adjustment, painting and vector layers (kept as pixels or empty layers)"},
    {lfLayerEffects, "Layer effects"},
    {lfBlendChannels, "Blocked transparency of layers"},
    {lfSelections, "Selections"},
    {lfTextFormatting, "Text formatting (overline, word spacing, empty texts, a text resolution other than the document's)"},
    {lfMetadataParts, "Part of the metadata (values the format does not hold)"},
    {lfEditingState, "The edited mask and the selected layer effects"},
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
    EXPECT_EQ(PlainSaveFileDialog::LostFeatureTexts(LostFeaturesFlags(lfEditingState | lfExif | lfAlpha)),
              (QStringList{"Transparency", "EXIF, IPTC and XMP metadata",
                           "The edited mask and the selected layer effects"}));
}

} // namespace

#include "document/fileformat/FileFormatManager.h"

#include <QMetaObject>
#include <QTemporaryDir>

namespace {

// Every type in the save dialog's list, chosen, shows its own format: the
// first extension of a filter of one extension or of several is found.
TEST(SaveDialogTypes, EachTypeChosenShowsItsOwnFormat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileFormatManager manager;
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                     DataStorage::ChannelType_u8, ISize(6, 4), ProfilePtr());
    const unsigned char grey = 90;
    for (DataStorage::Channel c : {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue})
        plane.channelReadWrite(c)->fillRect(plane.rect(), &grey);
    std::vector<const FileFormatBase*> saving;
    for (const FileFormatBase* f : manager.Formats())
        if (f->BaseCaps().testFlag(bcCanSave))
            saving.push_back(f);
    ASSERT_GE(saving.size(), 2u);
    PlainSaveFileDialog dialog(nullptr, &manager, saving.front(), dir.path(), QStringLiteral("a"), plane,
                               decltype(FileSaveOptionsBase::metadata)());
    ASSERT_EQ(dialog.nameFilters().size(), int(saving.size()));
    // each in turn, then back to the first: every change of type is seen
    std::vector<const FileFormatBase*> order(saving.rbegin(), saving.rend());
    order.push_back(saving.front());
    for (const FileFormatBase* f : order) {
        const QString filter = QString::fromLatin1(f->SupportedExtensions());
        SCOPED_TRACE(filter.toStdString());
        ASSERT_TRUE(QMetaObject::invokeMethod(&dialog, "OnFilterSelected", Qt::DirectConnection,
                                              Q_ARG(QString, filter)));
        EXPECT_EQ(dialog.Format(), f);
        EXPECT_EQ(dialog.defaultSuffix(), QString::fromLatin1(f->Extension()));
        ASSERT_TRUE(dialog.CurrentOptions());
        EXPECT_EQ(dialog.CurrentOptions()->codec, f);
    }
}

} // namespace
