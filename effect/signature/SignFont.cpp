#include "effect/signature/SignFont.h"

#include "document/TextLayer.h"
#include "effect/signature/ArtsignOption.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QStringList>
#include <QVector>

namespace Nuvel {
namespace Signature {

namespace {

// The font database's name of an installed family with a style, or empty.
QString installedName(QFontDatabase const& db, QString const& family)
{
    if (family.isEmpty())
        return QString();
    for (QString const& f : db.families())
        if (f.compare(family, Qt::CaseInsensitive) == 0)
            return db.styles(f).isEmpty() ? QString() : f;
    return QString();
}

// The writing system a letter of `script` needs; Any where the character
// map alone decides (digits, punctuation, scripts not listed).
QVector<QFontDatabase::WritingSystem> writingSystemsOf(QChar::Script script)
{
    using W = QFontDatabase;
    switch (script) {
    case QChar::Script_Latin: return {W::Latin};
    case QChar::Script_Greek: return {W::Greek};
    case QChar::Script_Cyrillic: return {W::Cyrillic};
    case QChar::Script_Armenian: return {W::Armenian};
    case QChar::Script_Hebrew: return {W::Hebrew};
    case QChar::Script_Arabic: return {W::Arabic};
    case QChar::Script_Devanagari: return {W::Devanagari};
    case QChar::Script_Thai: return {W::Thai};
    case QChar::Script_Georgian: return {W::Georgian};
    case QChar::Script_Hangul: return {W::Korean};
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana: return {W::Japanese};
    case QChar::Script_Han: return {W::SimplifiedChinese, W::TraditionalChinese, W::Japanese, W::Korean};
    default: return {};
    }
}

// Whether the family's character map draws the letters it holds as
// letters: each one's writing system is one the family supports (a math
// font maps the Latin letters to symbols and supports no Latin). With
// `whole`, every character that is not white space must be in the map too;
// else a character the family lacks is left to the fallback fonts.
bool draws(QFontDatabase const& db, QString const& name, QString const& text, bool whole)
{
    QRawFont const raw = QRawFont::fromFont(QFont(name));
    if (!raw.isValid())
        return false;
    QList<QFontDatabase::WritingSystem> const supported = db.writingSystems(name);
    QVector<uint> const chars = text.toUcs4();
    for (uint c : chars) {
        if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control)
            continue;
        if (!raw.supportsCharacter(c)) {
            if (whole)
                return false;
            continue;
        }
        if (!QChar::isLetter(c))
            continue;
        QVector<QFontDatabase::WritingSystem> const needed = writingSystemsOf(QChar::script(c));
        if (needed.isEmpty())
            continue;
        bool any = false;
        for (QFontDatabase::WritingSystem w : needed)
            any = any || supported.contains(w);
        if (!any)
            return false;
    }
    return true;
}

} // namespace

bool familyDraws(QString const& family, QString const& text)
{
    Document::BundledTextFontFamily();
    QFontDatabase const db;
    QString const name = installedName(db, family);
    return !name.isEmpty() && draws(db, name, text, true);
}

QString drawingFamily(QString const& family, QString const& text)
{
    // The bundled font is always there to fall back on (and a family name
    // that is the same everywhere).
    QString const bundled = Document::BundledTextFontFamily();
    QFontDatabase const db;
    QString const own = installedName(db, family);
    if (!own.isEmpty() && draws(db, own, text, false))
        return own;
    // Never the font the system would put in its place: that follows the
    // locale's preferences (a Japanese font for "Arial" under a Japanese
    // locale), and the painting must not.
    QString const byDefault = installedName(db, ArtsignOption::FontOption().family);
    if (!byDefault.isEmpty() && draws(db, byDefault, text, false))
        return byDefault;
    return bundled;
}

} // namespace Signature
} // namespace Nuvel
