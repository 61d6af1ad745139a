// The lost features' texts, read from their one list (CORVANTA_LOST_FEATURES):
// the save dialog gives each entry's own words, in the list's order; lupdate
// finds every row's two texts where the list is written; and each is
// translated in the eight catalogues. A feature added to the list without
// its texts, or without their translations, fails here.

#include "document/fileformat/dialogs/PlainSaveFileDialog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>
#include <set>
#include <tuple>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;

namespace {

// (context, source, comment) -> translation, "" for an unfinished one.
using Key = std::tuple<QString, QString, QString>;

std::map<Key, QString> readCatalogue(const QString& path, QString* error)
{
    std::map<Key, QString> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open ") + path;
        return out;
    }
    QXmlStreamReader xml(&file);
    QString context, source, comment, translation;
    bool unfinished = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("message"))
                source.clear(), comment.clear(), translation.clear(), unfinished = false;
            else if (xml.name() == QLatin1String("source"))
                source = xml.readElementText();
            else if (xml.name() == QLatin1String("comment"))
                comment = xml.readElementText();
            else if (xml.name() == QLatin1String("translation")) {
                unfinished = !xml.attributes().value(QLatin1String("type")).isEmpty();
                translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            out[Key(context, source, comment)] = unfinished ? QString() : translation;
        }
    }
    if (xml.hasError())
        *error = path + QStringLiteral(": ") + xml.errorString();
    return out;
}

Key nameKey(const LostFeatureText& row)
{
    return Key(QLatin1String(kLostFeaturesContext), QString::fromUtf8(row.shortName.text),
               QString::fromUtf8(row.shortName.comment));
}

Key wordsKey(const LostFeatureText& row)
{
    return Key(QLatin1String(kLostFeaturesContext), QString::fromUtf8(row.words), QString());
}

TEST(SaveDialogLostTexts, EachEntryAloneGivesItsOwnWords)
{
    for (const LostFeatureText& row : kLostFeatureTexts) {
        SCOPED_TRACE(row.words);
        EXPECT_EQ(PlainSaveFileDialog::LostFeatureTexts(LostFeaturesFlags(row.bit)),
                  QStringList{QString::fromUtf8(row.words)});
    }
}

TEST(SaveDialogLostTexts, AllEntriesInTheTablesOrder)
{
    LostFeaturesFlags all;
    QStringList want;
    for (const LostFeatureText& row : kLostFeatureTexts) {
        all |= row.bit;
        want << QString::fromUtf8(row.words);
    }
    EXPECT_EQ(PlainSaveFileDialog::LostFeatureTexts(all), want);
    // the first and the last entry with one between
    EXPECT_EQ(PlainSaveFileDialog::LostFeatureTexts(LostFeaturesFlags(lfEditingState | lfExif | lfAlpha)),
              (QStringList{"Transparency", "EXIF, IPTC and XMP metadata",
                           "The edited mask and the selected layer effects"}));
}

// Each feature is its own bit: no two rows share one, none is 0.
TEST(SaveDialogLostTexts, EveryFeatureIsOneBitOfItsOwn)
{
    unsigned seen = 0;
    for (const LostFeatureText& row : kLostFeatureTexts) {
        SCOPED_TRACE(row.words);
        const unsigned bit = unsigned(row.bit);
        EXPECT_NE(bit, 0u);
        EXPECT_EQ(bit & (bit - 1), 0u) << "more than one bit";
        EXPECT_EQ(seen & bit, 0u) << "a bit of another row";
        seen |= bit;
    }
}

// lupdate finds both texts of every row where the list is written, and
// every catalogue translates them (the others than English not by a copy).
TEST(SaveDialogLostTexts, EveryFeaturesTextsAreFoundByLupdateAndTranslatedInEveryCatalogue)
{
    const QString lupdate = QStandardPaths::findExecutable(QStringLiteral("lupdate"));
    ASSERT_FALSE(lupdate.isEmpty()) << "lupdate is missing: install qttools5-dev-tools (scripts/install-deps.sh)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString extracted = dir.filePath(QStringLiteral("extracted.ts"));
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(lupdate, {QStringLiteral("-silent"), QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                        QStringLiteral("none"),
                        QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/FileFormatBase.h"),
                        QStringLiteral("-ts"), extracted});
    ASSERT_TRUE(run.waitForFinished(120000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
    QString error;
    const std::map<Key, QString> found = readCatalogue(extracted, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    std::set<Key> keys;
    for (const LostFeatureText& row : kLostFeatureTexts) {
        SCOPED_TRACE(row.words ? row.words : "(no words)");
        ASSERT_TRUE(row.shortName.text && *row.shortName.text) << "a feature without its short name";
        ASSERT_TRUE(row.words && *row.words) << "a feature without its words";
        for (const Key& k : {nameKey(row), wordsKey(row)}) {
            EXPECT_EQ(found.count(k), 1u) << "lupdate does not find \"" << std::get<1>(k).toStdString() << "\"";
            EXPECT_TRUE(keys.insert(k).second) << "two rows share \"" << std::get<1>(k).toStdString() << "\"";
        }
    }
    // lupdate finds no text of the list that is not a row's
    for (const auto& kv : found)
        EXPECT_EQ(keys.count(kv.first), 1u) << std::get<1>(kv.first).toStdString();

    for (const char* language : {"en", "de", "fr", "es", "it", "pt", "jp", "ru"}) {
        SCOPED_TRACE(language);
        const std::map<Key, QString> catalogue = readCatalogue(
            QStringLiteral(CORVANTA_SOURCE_DIR "/resources/translations/nuvellib_%1.ts").arg(language), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const bool english = QLatin1String(language) == QLatin1String("en");
        for (const Key& k : keys) {
            SCOPED_TRACE(std::get<1>(k).toStdString());
            const auto at = catalogue.find(k);
            ASSERT_TRUE(at != catalogue.end()) << "not in the catalogue";
            EXPECT_FALSE(at->second.isEmpty()) << "not translated";
            if (!english) {
                EXPECT_NE(at->second, std::get<1>(k)) << "English copied";
            }
        }
    }
}

} // namespace
