// IPTC texts outside ASCII both ways, in JPEG, TIFF and PSD: exiftool writes
// a keyword list and a caption with the character set 1:90 = ESC % G
// (-charset iptc=UTF8), the library's open reads them as written; the
// library's save writes them back in UTF-8 with 1:90, and exiftool reads the
// same texts and "UTF8" (a save in the local 8-bit encoding without 1:90
// read as "CafÃ© lens"). A block without 1:90 is read as before, in the
// local 8-bit encoding (ASCII the same in every one).

#include "Tools.h"

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/formats/RegisterFormats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

using namespace FormatTests;

namespace {

const QString kCafe = QString::fromUtf8("Caf\xc3\xa9 lens");
const QString kCity = QString::fromUtf8("Z\xc3\xbcrich");
const QString kCaption = QString::fromUtf8("Blick \xc3\xbc" "ber den Flu\xc3\x9f \xe2\x80\x94 \xe6\xb2\xb3");

QJsonObject exiftoolIptc(const QString& path)
{
    const QByteArray json = runTool(QString::fromLatin1(kExiftool),
                                    {QStringLiteral("-j"), QStringLiteral("-G1"), QStringLiteral("-IPTC:all"), path});
    return QJsonDocument::fromJson(json).array().at(0).toObject();
}

} // namespace

TEST(IptcCharacterSet, TextsOutsideAsciiAreReadAndWrittenAsExiftoolDoes)
{
    ASSERT_TRUE(toolsPresent({kConvert, kExiftool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    RegisterImageFormats();
    FileFormatManager manager(true, true, false, true, true);
    manager.SetSilentMode(true);
    for (const char* ext : {"jpg", "tif", "psd"}) {
        SCOPED_TRACE(ext);
        const QString photo = dir->filePath(QStringLiteral("photo.") + QLatin1String(ext));
        runTool(QString::fromLatin1(kConvert),
                {QStringLiteral("-size"), QStringLiteral("8x6"), QStringLiteral("gradient:red-blue"), photo});
        runTool(QString::fromLatin1(kExiftool),
                {QStringLiteral("-q"), QStringLiteral("-overwrite_original"), QStringLiteral("-charset"),
                 QStringLiteral("iptc=UTF8"), QStringLiteral("-IPTC:CodedCharacterSet=UTF8"),
                 QStringLiteral("-IPTC:Keywords=") + kCafe, QStringLiteral("-IPTC:Keywords=") + kCity,
                 QStringLiteral("-IPTC:Caption-Abstract=") + kCaption, photo});
        const QJsonObject written = exiftoolIptc(photo);
        ASSERT_EQ(written.value(QStringLiteral("IPTC:CodedCharacterSet")).toString(), QStringLiteral("UTF8"));

        // in: the texts as exiftool wrote them
        PixelPlane plane;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(photo, plane, metadata, nullptr, nullptr))
            << manager.LastErrorText().toStdString();
        const auto& iptc = metadata->GetSection("IPTC");
        ASSERT_TRUE(iptc);
        EXPECT_EQ(iptc->GetValue("Keywords").toStringList(), (QStringList{kCafe, kCity}));
        EXPECT_EQ(iptc->GetValue("Caption").toString(), kCaption);

        // out: our save, read by exiftool and by us
        const QString saved = dir->filePath(QStringLiteral("saved.") + QLatin1String(ext));
        SaveOptionsPtr options = manager.GetNativeSaveOptions(saved, plane, metadata);
        ASSERT_TRUE(options);
        ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
        const QJsonObject theirs = exiftoolIptc(saved);
        EXPECT_EQ(theirs.value(QStringLiteral("IPTC:CodedCharacterSet")).toString(), QStringLiteral("UTF8"));
        EXPECT_EQ(theirs.value(QStringLiteral("IPTC:Keywords")).toArray(), (QJsonArray{kCafe, kCity}));
        EXPECT_EQ(theirs.value(QStringLiteral("IPTC:Caption-Abstract")).toString(), kCaption);
        PixelPlane back;
        shared_ptr<MetaData> again(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(saved, back, again, nullptr, nullptr)) << manager.LastErrorText().toStdString();
        ASSERT_TRUE(again->GetSection("IPTC"));
        EXPECT_EQ(again->GetSection("IPTC")->GetValue("Keywords").toStringList(), (QStringList{kCafe, kCity}));
        EXPECT_EQ(again->GetSection("IPTC")->GetValue("Caption").toString(), kCaption);

        // A block without 1:90 (exiftool's default, Latin-1), of ASCII texts:
        // read as before; saved with 1:90, read by exiftool the same.
        const QString plain = dir->filePath(QStringLiteral("plain.") + QLatin1String(ext));
        runTool(QString::fromLatin1(kConvert),
                {QStringLiteral("-size"), QStringLiteral("8x6"), QStringLiteral("gradient:red-blue"), plain});
        runTool(QString::fromLatin1(kExiftool),
                {QStringLiteral("-q"), QStringLiteral("-overwrite_original"), QStringLiteral("-IPTC:Keywords=bridge"),
                 QStringLiteral("-IPTC:Caption-Abstract=A river"), plain});
        EXPECT_FALSE(exiftoolIptc(plain).contains(QStringLiteral("IPTC:CodedCharacterSet")));
        shared_ptr<MetaData> ascii(new MetaData);
        PixelPlane asciiPlane;
        ASSERT_TRUE(manager.LoadPlane(plain, asciiPlane, ascii, nullptr, nullptr))
            << manager.LastErrorText().toStdString();
        ASSERT_TRUE(ascii->GetSection("IPTC"));
        EXPECT_EQ(ascii->GetSection("IPTC")->GetValue("Caption").toString(), QStringLiteral("A river"));
        const QString asciiSaved = dir->filePath(QStringLiteral("plain-saved.") + QLatin1String(ext));
        SaveOptionsPtr asciiOptions = manager.GetNativeSaveOptions(asciiSaved, asciiPlane, ascii);
        ASSERT_TRUE(asciiOptions);
        ASSERT_TRUE(manager.Save(asciiOptions, nullptr)) << manager.LastErrorText().toStdString();
        const QJsonObject asciiTheirs = exiftoolIptc(asciiSaved);
        EXPECT_EQ(asciiTheirs.value(QStringLiteral("IPTC:Keywords")).toString(), QStringLiteral("bridge"));
        EXPECT_EQ(asciiTheirs.value(QStringLiteral("IPTC:Caption-Abstract")).toString(), QStringLiteral("A river"));

        // Texts outside ASCII given to a document whose IPTC came without
        // 1:90 (the document's own values, no character set among them):
        // saved in UTF-8 with 1:90, which exiftool reads as given.
        ascii->rwGetSection("IPTC")->SetValue("Keywords", QVariantList{kCafe, kCity});
        ascii->rwGetSection("IPTC")->SetValue("Caption", kCaption);
        ASSERT_FALSE(ascii->GetSection("IPTC")->IsExistValue("CodeCharacterSet"));
        const QString givenSaved = dir->filePath(QStringLiteral("given-saved.") + QLatin1String(ext));
        SaveOptionsPtr givenOptions = manager.GetNativeSaveOptions(givenSaved, asciiPlane, ascii);
        ASSERT_TRUE(givenOptions);
        ASSERT_TRUE(manager.Save(givenOptions, nullptr)) << manager.LastErrorText().toStdString();
        const QJsonObject givenTheirs = exiftoolIptc(givenSaved);
        EXPECT_EQ(givenTheirs.value(QStringLiteral("IPTC:CodedCharacterSet")).toString(), QStringLiteral("UTF8"));
        EXPECT_EQ(givenTheirs.value(QStringLiteral("IPTC:Keywords")).toArray(), (QJsonArray{kCafe, kCity}));
        EXPECT_EQ(givenTheirs.value(QStringLiteral("IPTC:Caption-Abstract")).toString(), kCaption);
        shared_ptr<MetaData> givenBack(new MetaData);
        PixelPlane givenPlane;
        ASSERT_TRUE(manager.LoadPlane(givenSaved, givenPlane, givenBack, nullptr, nullptr))
            << manager.LastErrorText().toStdString();
        ASSERT_TRUE(givenBack->GetSection("IPTC"));
        EXPECT_EQ(givenBack->GetSection("IPTC")->GetValue("Keywords").toStringList(), (QStringList{kCafe, kCity}));
        EXPECT_EQ(givenBack->GetSection("IPTC")->GetValue("Caption").toString(), kCaption);
    }
}
