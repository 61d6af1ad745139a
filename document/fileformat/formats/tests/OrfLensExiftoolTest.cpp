// Every row of the Olympus lens table against exiftool's: the lens types
// are read from `exiftool -listx -Olympus:All` (the Equipment directory's
// LensType, keys "make model sub-model" in hexadecimal, as the maker note
// holds the bytes), each name's focal lengths and f-numbers are taken from
// its text ("14-54mm F2.8-3.5", "50mm F2.0"), and every key of ours (all
// makes 0-4, every model and sub-model byte) must be one of exiftool's with
// the same four values.

#include "document/fileformat/formats/orf/OrfFileStruct.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <tuple>

namespace OrfLensExiftoolTests {

using namespace Nuvel::Document::FileFormat;
using Key = std::tuple<int, int, int>; // make (byte 0), model (byte 2), sub-model (byte 3)

// exiftool's Olympus Equipment LensType names by key.
QMap<Key, QString> exiftoolLensTypes()
{
    bool ok = false;
    const QByteArray xml = FormatTests::runTool(FormatTests::kExiftool, {"-listx", "-Olympus:All"}, &ok);
    EXPECT_TRUE(ok);
    QMap<Key, QString> names;
    QXmlStreamReader r(xml);
    QString table, key;
    bool inLensType = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto a = r.attributes();
            if (r.name() == QLatin1String("table"))
                table = a.value(QLatin1String("name")).toString();
            else if (r.name() == QLatin1String("tag"))
                inLensType = table == QLatin1String("Olympus::Equipment") &&
                             a.value(QLatin1String("name")) == QLatin1String("LensType");
            else if (inLensType && r.name() == QLatin1String("key"))
                key = a.value(QLatin1String("id")).toString();
            else if (inLensType && r.name() == QLatin1String("val") && a.value(QLatin1String("lang")) == QLatin1String("en")) {
                const QStringList parts = key.split(QLatin1Char(' '));
                const QString text = r.readElementText();
                if (parts.size() == 3) {
                    bool a0 = false, a1 = false, a2 = false;
                    const Key k(parts[0].toInt(&a0, 16), parts[1].toInt(&a1, 16), parts[2].toInt(&a2, 16));
                    if (a0 && a1 && a2)
                        names.insert(k, text);
                }
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("tag")) {
            inLensType = false;
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return names;
}

// "…14-54mm F2.8-3.5…" -> 14, 54, 2.8, 3.5; "…50mm F2.0…" -> 50, 50, 2, 2.
QList<float> valuesOfName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral(R"((\d+(?:\.\d+)?)(?:-(\d+(?:\.\d+)?))?mm F(\d+(?:\.\d+)?)(?:-(\d+(?:\.\d+)?))?)"));
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch())
        return {};
    const float f0 = m.captured(1).toFloat(), a0 = m.captured(3).toFloat();
    const float f1 = m.captured(2).isEmpty() ? f0 : m.captured(2).toFloat();
    const float a1 = m.captured(4).isEmpty() ? a0 : m.captured(4).toFloat();
    return {f0, f1, a0, a1};
}

TEST(OrfLensTable, EveryRowIsExiftoolsLensOfTheSameKey)
{
    ASSERT_TRUE(FormatTests::toolsPresent({FormatTests::kExiftool}));
    const QMap<Key, QString> tool = exiftoolLensTypes();
    ASSERT_GT(tool.size(), 91);
    // The parse itself, on rows the two tables share.
    EXPECT_EQ(valuesOfName(tool.value(Key(0, 0x05, 0x00))), (QList<float>{14, 54, 2.8f, 3.5f}));
    EXPECT_EQ(valuesOfName(tool.value(Key(0, 0x01, 0x00))), (QList<float>{50, 50, 2.0f, 2.0f}));
    int rows = 0;
    for (int make = 0; make <= 4; ++make)
        for (int sub = 0; sub <= 0xFF; ++sub)
            for (int model = 0; model <= 0xFF; ++model) {
                const QList<float> ours = OrfFileStruct::GetLensType(static_cast<unsigned char>(make),
                                                                     static_cast<unsigned char>(model),
                                                                     static_cast<unsigned char>(sub));
                if (ours.isEmpty())
                    continue;
                ++rows;
                const Key k(make, model, sub);
                SCOPED_TRACE(::testing::Message() << make << " " << std::hex << model << " " << sub);
                ASSERT_TRUE(tool.contains(k)) << "exiftool has no lens of this key";
                EXPECT_EQ(ours, valuesOfName(tool.value(k))) << tool.value(k).toStdString();
            }
    EXPECT_EQ(rows, 91);
}

} // namespace OrfLensExiftoolTests
