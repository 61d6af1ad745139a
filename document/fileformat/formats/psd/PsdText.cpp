// The text engine data of a PSD type-tool record as our rich text: fonts by
// PostScript name through fontconfig, paragraph and character formats, and
// the text inserted run by run.

#include "document/fileformat/formats/psd/PsdText.h"

#include <QBrush>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// fontconfig's PostScript name of the face that matches family, empty when
// the best match belongs to another family (a substitute).
QString fontconfigPostScriptName(const QString& family)
{
    if (family.isEmpty())
        return QString();
    const QByteArray wanted = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return QString();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return QString();
    QString name;
    bool sameFamily = false;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (QString::fromUtf8(reinterpret_cast<const char*>(value)).compare(family, Qt::CaseInsensitive) == 0) {
            sameFamily = true;
            break;
        }
    }
    if (sameFamily && FcPatternGetString(match, FC_POSTSCRIPT_NAME, 0, &value) == FcResultMatch)
        name = QString::fromUtf8(reinterpret_cast<const char*>(value));
    FcPatternDestroy(match);
    return name;
}

QFontDatabase& fontDatabase()
{
    static std::once_flag once;
    static QFontDatabase* database = nullptr;
    std::call_once(once, [] {
        BundledTextFontFamily(); // the bundled font takes part in matching
        database = new QFontDatabase;
    });
    return *database;
}

bool absent(const PDataNode& node) { return node.ValueCount() == 0; }

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

QTextBlockFormat paragraphFormat(const PContainerNode& properties)
{
    QTextBlockFormat format;
    const PDataNode justification = properties.GetDataNode("Justification");
    if (!absent(justification)) {
        switch (justification.GetIntValue(0)) {
        case 0:
            format.setAlignment(Qt::AlignLeft);
            break;
        case 1:
            format.setAlignment(Qt::AlignRight);
            break;
        case 2:
            format.setAlignment(Qt::AlignHCenter);
            break;
        case 6:
            format.setAlignment(Qt::AlignJustify);
            break;
        default:
            break;
        }
    }
    const PDataNode first = properties.GetDataNode("FirstLineIndent");
    if (!absent(first))
        format.setTextIndent(finiteOr(first.GetDoubleValue(0), 0));
    const PDataNode start = properties.GetDataNode("StartIndent");
    if (!absent(start))
        format.setLeftMargin(finiteOr(start.GetDoubleValue(0), 0));
    const PDataNode end = properties.GetDataNode("EndIndent");
    if (!absent(end))
        format.setRightMargin(finiteOr(end.GetDoubleValue(0), 0));
    return format;
}

QTextCharFormat characterFormat(const PContainerNode& data, const std::vector<QFont>& fonts, double yResolution)
{
    QTextCharFormat format;
    const PDataNode font = data.GetDataNode("Font");
    if (!absent(font)) {
        const unsigned index = font.GetUIntValue(0);
        // The family, size, weight and slant of the run's font: what the
        // font table gives (the other properties of a QFont are the
        // defaults the document's font gives too).
        if (index < fonts.size()) {
            const QFont& f = fonts[index];
            format.setFontFamily(f.family());
            if (f.pointSizeF() > 0)
                format.setFontPointSize(f.pointSizeF());
            format.setFontWeight(f.weight());
            format.setFontItalic(f.italic());
        }
    }
    const PDataNode size = data.GetDataNode("FontSize");
    if (!absent(size)) {
        const double points = size.GetDoubleValue(0) * 72.0 / yResolution;
        if (std::isfinite(points) && points > 0)
            format.setFontPointSize(std::min(points, kMaxPsdFontPointSize));
    }
    const PDataNode bold = data.GetDataNode("FauxBold");
    if (!absent(bold) && bold.GetBoolValue(0))
        format.setFontWeight(75);
    const PDataNode italic = data.GetDataNode("FauxItalic");
    if (!absent(italic) && italic.GetBoolValue(0))
        format.setFontItalic(true);
    const PDataNode underline = data.GetDataNode("Underline");
    if (!absent(underline) && underline.GetBoolValue(0))
        format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    const PDataNode strike = data.GetDataNode("Strikethrough");
    if (!absent(strike) && strike.GetBoolValue(0))
        format.setFontStrikeOut(true);
    const PDataNode caps = data.GetDataNode("FontCaps");
    const unsigned capsValue = absent(caps) ? 0 : caps.GetUIntValue(0);
    format.setFontCapitalization(capsValue == 2   ? QFont::AllUppercase
                                 : capsValue == 1 ? QFont::SmallCaps
                                                  : QFont::MixedCase);
    const PDataNode baseline = data.GetDataNode("FontBaseline");
    if (!absent(baseline)) {
        const int v = baseline.GetIntValue(0);
        if (v == 1)
            format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (v == 2)
            format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    }
    const PDataNode colour = data.GetSubContainer("FillColor").GetDataNode("Values");
    if (colour.ValueCount() >= 4) {
        auto unit = [&](int i) { return std::min(1.0, std::max(0.0, finiteOr(colour.GetDoubleValue(i), 0))); };
        QColor c;
        c.setRgbF(unit(1), unit(2), unit(3), unit(0));
        format.setForeground(QBrush(c));
    }
    return format;
}

// Run lengths of a run container; false when there are none or one is
// negative.
bool runLengths(const PContainerNode& runs, std::vector<std::int64_t>& lengths)
{
    const PDataNode node = runs.GetDataNode("RunLengthArray");
    if (runs.IsEmpty() || node.ValueCount() == 0)
        return false;
    for (int i = 0; i < node.ValueCount(); ++i) {
        const double v = node.GetDoubleValue(i);
        if (!std::isfinite(v) || v < 0)
            return false;
        lengths.push_back(std::int64_t(std::min(v, 1e15)));
    }
    return true;
}

QByteArray runPath(const char* array, int i, const char* tail)
{
    return QByteArray(array) + "/[" + QByteArray::number(i) + "]/" + tail;
}

} // namespace

QString FontPostScriptName(const QFont& font)
{
    const QString name = fontconfigPostScriptName(font.family());
    if (!name.isEmpty())
        return name;
    // Qt 5 keeps no raw font name on this platform: the family stands in.
    QString raw = font.family();
    raw.remove(QLatin1Char(' '));
    return raw;
}

QString FamilyFromPostScriptName(const QString& name, bool* bold, bool* italic)
{
    QString s = name;
    s.remove(QLatin1Char('-'));
    auto cut = [&s](const char* word) {
        const int at = s.indexOf(QLatin1String(word));
        if (at < 0)
            return false;
        s.remove(at, int(qstrlen(word)));
        return true;
    };
    cut("Regular");
    cut("Reg");
    const bool isBold = cut("Bold");
    const bool isItalic = cut("Italic");
    if (bold)
        *bold = isBold;
    if (italic)
        *italic = isItalic;
    if (s.isEmpty())
        return s;
    QString family(s.at(0));
    for (int i = 1; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.category() == QChar::Letter_Uppercase) {
            if (i + 1 >= s.size() || s.at(i + 1).category() == QChar::Letter_Uppercase)
                continue;
            family += QLatin1Char(' ');
        }
        family += c;
    }
    return family;
}

QFont MatchPsdFont(const QString& name)
{
    QFontDatabase& database = fontDatabase();
    // The PostScript name depends on the family alone: one lookup each.
    static std::mutex lock;
    static QHash<QString, QString> names;
    for (const QString& family : database.families()) {
        for (const QString& style : database.styles(family)) {
            const QList<int> sizes = database.pointSizes(family, style);
            if (sizes.isEmpty())
                continue;
            const QFont font = database.font(family, style, sizes.first());
            QString ps;
            {
                std::lock_guard<std::mutex> guard(lock);
                auto it = names.constFind(font.family());
                if (it == names.constEnd())
                    it = names.insert(font.family(), FontPostScriptName(font));
                ps = *it;
            }
            // The name is that of the face the family designates: the font
            // is the family's, without the style's name, weight and slant
            // (the style found first may be any face of the family, and a
            // style name would outweigh the synthetic weight and slant set
            // later).
            if (ps == name)
                return QFont(font.family(), font.pointSize());
            break; // the other styles of the family give the same name
        }
    }
    bool bold = false, italic = false;
    const QString family = FamilyFromPostScriptName(name, &bold, &italic);
    QFont font(family);
    font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    font.setWeight(bold ? 75 : 50);
    if (QFontInfo(font).family().isEmpty())
        return QGuiApplication::font();
    return font;
}

bool ConvertPsdTextRuns(const PContainerNode& textData, TextLayer::sDataHolder& holder, double yResolution,
                        PsdTextPlacement& result)
{
    if (!(yResolution > 0) || !std::isfinite(yResolution))
        yResolution = 72.0;
    const PContainerNode engine = textData.FindContainer("TxLr/EngineData");

    // fonts
    std::vector<QFont> fonts;
    const PContainerNode fontSet = engine.FindContainer("ResourceDict/FontSet");
    for (int i = 0; i < fontSet.SubContainerCount(); ++i) {
        const PContainerNode entry = fontSet.GetSubContainer("[" + QByteArray::number(i) + "]");
        if (entry.IsEmpty())
            continue;
        const PDataNode name = entry.GetDataNode("Name");
        if (absent(name))
            continue;
        QFont font = MatchPsdFont(name.GetStringValue(0));
        const PDataNode synthetic = entry.GetDataNode("Synthetic");
        if (!absent(synthetic)) {
            const unsigned v = synthetic.GetUIntValue(0);
            font.setWeight((v & 2) ? 75 : 50);
            font.setStyle((v & 1) ? QFont::StyleItalic : QFont::StyleNormal);
        }
        fonts.push_back(font);
    }
    if (fonts.empty())
        return false;
    QTextDocument& doc = *holder.text;
    // The first font of the table, with the holder's hinting (a text draws
    // the same pixels here as from any other file).
    QFont defaultFont = fonts.front();
    defaultFont.setHintingPreference(doc.defaultFont().hintingPreference());
    doc.setDefaultFont(defaultFont);

    // text
    QString text = engine.FindContainer("EngineDict/Editor").GetDataNode("Text").GetStringValue(0);
    if (!text.isEmpty() && (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n'))))
        text.chop(1);
    if (text.isEmpty())
        return false;

    // paragraph runs
    const PContainerNode paragraphRuns = engine.FindContainer("EngineDict/ParagraphRun");
    std::vector<std::int64_t> paragraphLengths;
    if (!runLengths(paragraphRuns, paragraphLengths))
        return false;
    std::vector<QTextBlockFormat> paragraphs;
    for (std::size_t i = 0; i < paragraphLengths.size(); ++i) {
        const PContainerNode properties =
            paragraphRuns.FindContainer(runPath("RunArray", int(i), "ParagraphSheet/Properties"));
        if (properties.IsEmpty())
            return false;
        paragraphs.push_back(paragraphFormat(properties));
        if (i == 0) {
            const PDataNode j = properties.GetDataNode("Justification");
            result.justification = absent(j) ? 0 : j.GetIntValue(0);
        }
    }

    // style runs
    const PContainerNode styleRuns = engine.FindContainer("EngineDict/StyleRun");
    std::vector<std::int64_t> styleLengths;
    if (!runLengths(styleRuns, styleLengths))
        return false;
    std::vector<QTextCharFormat> styles;
    bool haveShift = false;
    double firstShift = 0;
    for (std::size_t i = 0; i < styleLengths.size(); ++i) {
        const PContainerNode data = styleRuns.FindContainer(runPath("RunArray", int(i), "StyleSheet/StyleSheetData"));
        if (data.IsEmpty())
            return false;
        const PDataNode autoLeading = data.GetDataNode("AutoLeading");
        if (!absent(autoLeading) && !autoLeading.GetBoolValue(0))
            return false;
        for (const char* key : {"HorizontalScale", "VerticalScale"}) {
            const PDataNode scale = data.GetDataNode(key);
            if (!absent(scale) && !(std::fabs(scale.GetDoubleValue(0) - 1.0) <= 0.01))
                return false;
        }
        const PDataNode shift = data.GetDataNode("BaselineShift");
        if (!absent(shift)) {
            const double v = shift.GetDoubleValue(0);
            if (!std::isfinite(v) || std::fabs(v) > double(TextLayer::MaxTextSide))
                return false;
            if (!haveShift) {
                haveShift = true;
                firstShift = v;
            } else if (std::fabs(v - firstShift) > 0.0001) {
                return false;
            }
        }
        styles.push_back(characterFormat(data, fonts, yResolution));
    }

    // The document's font is the first run's font at the first run's size
    // (a PSD text holds no font of its own beside its runs').
    if (styles.front().fontPointSize() > 0) {
        QFont first = doc.defaultFont();
        first.setPointSizeF(styles.front().fontPointSize());
        doc.setDefaultFont(first);
    }

    // insertion
    const bool box = holder.boxWidth > 0 && holder.boxHeight > 0;
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::Start);
    std::size_t s = 0;
    std::int64_t styleEnd = styleLengths[0];
    std::int64_t paragraphEnd = 0;
    std::int64_t position = 0;
    const std::int64_t textLength = text.size();
    double measure = 0;
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        cursor.setBlockFormat(paragraphs[p]);
        cursor.setBlockCharFormat(styles[std::min(s, styles.size() - 1)]);
        paragraphEnd += paragraphLengths[p];
        for (std::int64_t e; (e = std::min(styleEnd, paragraphEnd)) > position;) {
            // The first line's height counts every style run of the first
            // paragraph, the one of its closing line break (dropped from
            // the text) included.
            if (p == 0) {
                // The run's font as the text draws it: what the run does
                // not set comes from the document's font (as the writer
                // measures it).
                const QFontMetricsF metrics(styles[s].font().resolve(doc.defaultFont()), &holder.layoutDevice);
                double value = metrics.ascent() + metrics.leading();
                if (box)
                    value -= metrics.tightBoundingRect(QStringLiteral("^")).height();
                measure = std::max(measure, value);
            }
            if (position < textLength)
                cursor.insertText(text.mid(int(position), int(std::min(e, textLength) - position)), styles[s]);
            if (styleEnd <= e) {
                ++s;
                if (s < styleLengths.size())
                    styleEnd += styleLengths[s];
            }
            position = e;
        }
    }
    result.baseline = measure + firstShift;
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
