/*
 * Writes presets to XML and reads preset lists back, with s_optionDef deciding which options
 * belong to which set. The writer descends from preset to set to option, and the reader has one
 * method for each of these levels. Both keep the current preset in m_preset, set just before
 * descending and cleared afterwards, so the inner methods work only within a writeFile or readFile
 * call. Each reader method consumes its element up to the end tag, and the loops above it depend
 * on that.
 */
#include "effect/XPresetReader.h"
#include "effect/XPresetWriter.h"

#include "effect/FourCC.h"

#include <QCoreApplication>
#include <QIODevice>

namespace Nuvel {
namespace Effect {

XPresetWriter::XPresetWriter()
{
    setAutoFormatting(true);
    setAutoFormattingIndent(4);
}

bool XPresetWriter::writeFile(QIODevice* device, QList<BasePreset> const& list, int first)
{
    setDevice(device);
    writeStartDocument(QStringLiteral("1.0"));
    writeDTD(QStringLiteral("<!DOCTYPE preset_list>"));
    writeStartElement(QStringLiteral("preset_list"));
    writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    writeAttribute(QStringLiteral("useStyle"), QStringLiteral("Corvanta"));
    // A negative first is treated as 0, and one at or past the end writes a list without presets.
    for (int i = qMax(first, 0); i < list.size(); ++i) {
        writeStartElement(QStringLiteral("preset"));
        writeAttribute(QStringLiteral("name"), list[i].name());
        m_preset = &list[i];
        writePreset(OilstrSet);
        writeEndElement();
    }
    m_preset = nullptr;
    // Also closes the preset_list element, which is still open here.
    writeEndDocument();
    return true;
}

bool XPresetWriter::writeFile(QIODevice* device, BasePreset const& preset)
{
    setDevice(device);
    writeStartDocument(QStringLiteral("1.0"));
    writeDTD(QStringLiteral("<!DOCTYPE preset>"));
    writeStartElement(QStringLiteral("preset"));
    writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    m_preset = &preset;
    // kOSa decides for the whole preset: without it the preset element is written with no sets at
    // all, even if options of other sets are present.
    if (preset.contains(fourCC("kOSa")))
        writePreset(OilstrSet);
    m_preset = nullptr;
    writeEndDocument();
    return true;
}

void XPresetWriter::writePreset(OptionSet from)
{
    // Indexed by set number. Entries 0 and 1 are placeholders, as no set has number 0 and the oil
    // set is decided by the from argument.
    static unsigned long const firstCode[5] = {0, 0, fourCC("kVSh"), fourCC("kFap"),
                                               fourCC("kSap")};
    for (int set = OilstrSet; set <= ArtsignSet; ++set) {
        // A later set is written only if its first option is present: a preset with kVDa but no
        // kVSh gets no varying_option element. A value equal to m_notFound counts as absent.
        bool const write = set == OilstrSet
                               ? from == OilstrSet
                               : m_preset->get(firstCode[set], m_notFound) != m_notFound;
        if (!write)
            continue;
        writeStartElement(QLatin1String(optionSetElement(set)));
        writeAttribute(QStringLiteral("id"), QString::number(set));
        writeOptionSet(OptionSet(set));
        writeEndElement();
    }
}

void XPresetWriter::writeOptionSet(OptionSet set)
{
    for (auto const& row : s_optionDef) {
        if (row.set != set || m_preset->get(row.code, m_notFound) == m_notFound)
            continue;
        // An empty element closes itself, so the attributes added by writeOption go into it and no
        // writeEndElement follows.
        writeEmptyElement(QStringLiteral("option"));
        writeOption(row);
    }
}

void XPresetWriter::writeOption(OptionDef const& row)
{
    QString const value = m_preset->get(row.code, m_notFound);
    writeAttribute(QStringLiteral("id"), fourCCText(row.code));
    if (row.type == BooleanType)
        writeAttribute(QStringLiteral("value"),
                       value == QLatin1String("1") ? QStringLiteral("yes") : QStringLiteral("no"));
    else
        writeAttribute(QStringLiteral("value"), value);
}

XPresetReader::XPresetReader() {}

bool XPresetReader::readFile(QIODevice* device, QList<BasePreset>& list)
{
    setDevice(device);
    while (!atEnd()) {
        readNext();
        if (isDTD() && dtdName() != QLatin1String("preset_list")) {
            raiseError(QCoreApplication::translate("XPresetReader",
                                                   "The file is not a 'preset_list' file."));
            return false;
        }
        if (isStartElement())
            break;
    }
    // Also reached when the input ended or failed before any element, in which case there is no
    // start element to test.
    if (!isStartElement() || name() != QLatin1String("preset_list") ||
        attributes().value(QLatin1String("version")) != QLatin1String("1.0")) {
        // Keep a well-formedness error of the XML parser if that was the cause.
        if (!hasError())
            raiseError(QCoreApplication::translate(
                "XPresetReader", "The file is not a 'preset_list' version 1.0 file."));
        return false;
    }
    QString const style = attributes().value(QLatin1String("useStyle")).toString();
    if (style != QLatin1String("Corvanta")) {
        raiseError(QCoreApplication::translate("XPresetReader", "Unsupported mode '%1'.").arg(style));
        return false;
    }

    // Cleared only once the header has been accepted, so a file of the wrong kind leaves the
    // caller's list alone. After a later error the list can hold the presets read so far, so
    // callers must go by the return value.
    list.clear();
    while (!atEnd()) {
        readNext();
        if (isEndElement() && name() == QLatin1String("preset_list"))
            break;
        if (!isStartElement())
            continue;
        if (name() == QLatin1String("preset")) {
            if (list.size() >= maxPresets) {
                raiseError(QCoreApplication::translate("XPresetReader",
                                                       "The file holds more than %1 presets.")
                               .arg(maxPresets));
                break;
            }
            BasePreset preset(attributes().value(QLatin1String("name")).toString(), 0);
            m_preset = &preset;
            // The option limit applies to each preset on its own, across its sets.
            m_options = 0;
            readPreset();
            m_preset = nullptr;
            list.append(preset);
        } else {
            readUnknownElement();
        }
    }
    return !hasError();
}

void XPresetReader::readPreset()
{
    while (!atEnd()) {
        readNext();
        // Child elements are consumed whole by the calls below, so the first end tag seen here is
        // the preset's own. readOptionSet relies on the same rule.
        if (isEndElement())
            break;
        if (!isStartElement())
            continue;
        int set = 0;
        for (int s = OilstrSet; s <= ArtsignSet; ++s)
            if (name() == QLatin1String(optionSetElement(s)))
                set = s;
        if (set)
            readOptionSet(OptionSet(set));
        else
            readUnknownElement();
    }
}

void XPresetReader::readOptionSet(OptionSet set)
{
    while (!atEnd()) {
        readNext();
        if (isEndElement())
            break;
        if (!isStartElement())
            continue;
        if (name() == QLatin1String("option"))
            readOption(set);
        else
            readUnknownElement();
    }
}

void XPresetReader::readOption(OptionSet set)
{
    QString const id = attributes().value(QLatin1String("id")).toString();
    QString const value = attributes().value(QLatin1String("value")).toString();
    OptionDef const* row = nullptr;
    if (id.size() == 4) {
        bool ascii = true;
        for (QChar c : id)
            ascii = ascii && c.unicode() < 128;
        // Checked before toLatin1(), which replaces characters it cannot represent.
        if (ascii) {
            QByteArray const b = id.toLatin1();
            // Packs the first character into the highest byte: "kORg" becomes 0x6B4F5267. The
            // casts widen each byte before the shift, so that no bit lands in a sign bit.
            unsigned long const code = (static_cast<unsigned long>(static_cast<unsigned char>(b[0])) << 24) |
                                       (static_cast<unsigned long>(static_cast<unsigned char>(b[1])) << 16) |
                                       (static_cast<unsigned long>(static_cast<unsigned char>(b[2])) << 8) |
                                       static_cast<unsigned long>(static_cast<unsigned char>(b[3]));
            row = findOption(code);
        }
    }
    // An option with an unknown code, or listed under another set's element, is dropped without an
    // error and does not count towards the limit. Repeated options do count.
    if (row && row->set == set && m_preset) {
        if (++m_options > maxOptionsPerPreset) {
            raiseError(QCoreApplication::translate("XPresetReader",
                                                   "A preset holds more than %1 options.")
                           .arg(maxOptionsPerPreset));
            // The end tag can stay unread here, because after raiseError() atEnd() is true and the
            // enclosing loops stop.
            return;
        }
        if (row->type == BooleanType)
            m_preset->append(row->code, value == QLatin1String("yes") ? QStringLiteral("1")
                                                                       : QStringLiteral("0"));
        else
            m_preset->append(row->code, value);
    }
    readElementText();
}

void XPresetReader::readUnknownElement()
{
    // An iterative skip: nesting depth in a hostile file cannot exhaust the
    // stack.
    int depth = 1;
    while (depth > 0 && !atEnd()) {
        readNext();
        if (isStartElement())
            ++depth;
        else if (isEndElement())
            --depth;
    }
}

} // namespace Effect
} // namespace Nuvel

// Q_INIT_RESOURCE must be used outside any namespace.
static void initEffectResourcesImpl()
{
    Q_INIT_RESOURCE(effect);
}

void Nuvel::Effect::initEffectResources()
{
    // Goes through the global function above because the macro declares a symbol that would
    // otherwise be looked up inside the namespace. Qt needs such a call when the resources sit in
    // a static library, where the linker may otherwise leave them out.
    initEffectResourcesImpl();
}
