// EPSParser and EPSGenerator: the text engine data of PSD text layers read
// into a node tree and written from one.

#include "document/fileformat/formats/psd/PsdEngineData.h"

#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/FileFormatBase.h"

#include <QCoreApplication>

#include <stdexcept>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Character classes of the engine-data text. Bytes above 0x7F belong to
// none of them, whatever the locale.
bool isSpaceEngine(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isLetterEngine(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isDigitEngine(int c) { return c >= '0' && c <= '9'; }

FileFormatError damagedEngineData()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

} // namespace

// ---------------------------------------------------------------- parser

EPSParser::EPSParser(BaseReadWrite* reader, unsigned int length) : reader(reader), length(length) {}

int EPSParser::next()
{
    if (consumed >= length)
        return -1;
    const unsigned char c = reader->GetChar();
    ++consumed;
    return c;
}

void EPSParser::back(unsigned char c)
{
    reader->ungetChar(c);
    --consumed;
}

void EPSParser::skipWhitespace()
{
    int c;
    do
        c = next();
    while (c >= 0 && isSpaceEngine(c));
    if (c >= 0)
        back(static_cast<unsigned char>(c));
}

int EPSParser::GetToken()
{
    skipWhitespace();
    const int c = next();
    if (c < 0)
        return tokEnd;
    switch (c) {
    case '/':
        return tokName;
    case '<':
        return next() == '<' ? tokDictOpen : tokMalformed;
    case '>':
        return next() == '>' ? tokDictClose : tokMalformed;
    case '[':
        return tokArrayOpen;
    case ']':
        return tokArrayClose;
    case '(': {
        // the byte-order mark, as a word in the stream's byte order
        const int a = next();
        if (a < 0)
            return tokMalformed;
        const int b = next();
        if (b < 0)
            return tokMalformed;
        const unsigned mark = reader->isLittleEndian() ? unsigned(b) << 8 | unsigned(a) : unsigned(a) << 8 | unsigned(b);
        return mark == 0xFEFF ? tokStringOpen : tokMalformed;
    }
    case ')':
        return tokStringClose;
    default:
        break;
    }
    if (c == '-' || c == '.' || isDigitEngine(c)) {
        back(static_cast<unsigned char>(c));
        return tokNumber;
    }
    if (isLetterEngine(c)) {
        back(static_cast<unsigned char>(c));
        return tokWord;
    }
    return tokOther;
}

QByteArray EPSParser::GetName()
{
    QByteArray name;
    for (int c = next(); c >= 0 && (isLetterEngine(c) || isDigitEngine(c)); c = next())
        name.append(char(c));
    return name; // the byte that ended the name is dropped
}

QString EPSParser::GetText()
{
    QString text;
    for (;;) {
        const int h = next();
        if (h < 0 || h == ')')
            break;
        int l = next();
        if (l == '\\')
            l = next();
        if (l < 0)
            break;
        text.append(QChar(ushort(h << 8 | l)));
    }
    return text;
}

QVariant EPSParser::GetValue()
{
    skipWhitespace();
    QByteArray run;
    bool letter = false, point = false;
    for (int c = next(); c >= 0 && !isSpaceEngine(c); c = next()) {
        run.append(char(c));
        letter = letter || isLetterEngine(c);
        point = point || c == '.';
    }
    if (letter) {
        if (run == "true")
            return QVariant(true);
        if (run == "false")
            return QVariant(false);
        return QVariant(run);
    }
    bool ok = false;
    if (point) {
        const float f = run.toFloat(&ok);
        return QVariant(ok ? f : 0.0f);
    }
    const int i = run.toInt(&ok, 10);
    return QVariant(ok ? i : 0);
}

void EPSParser::GetArray(QByteArray name, PContainerNode parent)
{
    PDataNode values(name);
    PContainerNode dictionaries(name);
    int index = 0;
    while (consumed < length) {
        switch (GetToken()) {
        case tokDictOpen:
            dictionaries.AddNode(GetBlock("[" + QByteArray::number(index) + "]"));
            ++index;
            break;
        case tokStringOpen:
            values.AddValue(GetText());
            break;
        case tokNumber:
        case tokWord:
            values.AddValue(GetValue());
            break;
        case tokArrayClose:
            if (!dictionaries.IsEmpty() || !dictionaries.Attributes().isEmpty())
                parent.AddNode(dictionaries);
            if (values.ValueCount() > 0 || !values.Attributes().isEmpty())
                parent.AddNode(values);
            return;
        case tokEnd:
            return;
        default:
            break; // nested arrays flatten into this one
        }
    }
}

PContainerNode EPSParser::GetBlock(QByteArray name)
{
    if (depth >= maxDepth)
        throw damagedEngineData();
    struct DepthScope {
        unsigned& d;
        explicit DepthScope(unsigned& d) : d(d) { ++d; }
        ~DepthScope() { --d; }
    } scope(depth);

    PContainerNode block(name);
    QByteArray key = name;
    while (consumed < length) {
        switch (GetToken()) {
        case tokName:
            key = GetName();
            break;
        case tokDictOpen:
            block.AddNode(GetBlock(key));
            break;
        case tokArrayOpen:
            GetArray(key, block);
            break;
        case tokStringOpen:
            block.AddNode(PDataNode(key, GetText()));
            break;
        case tokNumber:
        case tokWord:
            block.AddNode(PDataNode(key, GetValue()));
            break;
        case tokDictClose:
        case tokEnd:
            return block;
        default:
            break;
        }
    }
    return block;
}

void EPSParser::GetTree(QByteArray name, PContainerNode parent)
{
    if (GetToken() == tokDictOpen)
        parent.AddNode(GetBlock(name));
}

// ------------------------------------------------------------- generator

EPSGenerator::EPSGenerator(BaseReadWrite* writer) : stream(writer), tabs(20, '\t') {}

unsigned int EPSGenerator::put(char c)
{
    stream->PutChar(static_cast<unsigned char>(c));
    return 1;
}

unsigned int EPSGenerator::put(const QByteArray& bytes)
{
    return unsigned(stream->WriteBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()));
}

bool EPSGenerator::isArray(const QVariant& type)
{
    return type.isValid() && type.toString() == QLatin1String("Array");
}

unsigned int EPSGenerator::indent()
{
    if (level == 0)
        return 0;
    if (unsigned(tabs.size()) < level)
        tabs = QByteArray(int(level) + 1, '\t');
    return unsigned(stream->WriteBuffer(reinterpret_cast<const unsigned char*>(tabs.constData()), level));
}

unsigned int EPSGenerator::WriteName(QByteArray name)
{
    unsigned int n = indent();
    n += put('/');
    n += put(name);
    return n;
}

unsigned int EPSGenerator::WriteOpenBrace()
{
    const unsigned int n = indent() + put(QByteArrayLiteral("<<\n"));
    ++level;
    return n;
}

unsigned int EPSGenerator::WriteCloseBrace()
{
    if (level == 0)
        throw std::logic_error("EPSGenerator: closing bracket without an open dictionary");
    --level;
    return indent() + put(QByteArrayLiteral(">>\n"));
}

unsigned int EPSGenerator::WriteDataNode(const PDataNode& node)
{
    unsigned int n = WriteName(node.GetName());
    n += put(' ');
    if (isArray(node.GetAttribute("Type"))) {
        n += put('[');
        n += put(' ');
        for (const QVariant& v : node.Values()) {
            n += WriteValue(v);
            n += put(' ');
        }
        n += put(']');
    } else {
        n += WriteValue(node.GetValue(0));
    }
    n += put('\n');
    return n;
}

unsigned int EPSGenerator::WriteRootContainer(const PContainerNode& node)
{
    unsigned int n = WriteOpenBrace();
    for (int i = 0; i < node.DataNodeCount(); ++i)
        n += WriteDataNode(node.GetDataNode(i));
    for (int i = 0; i < node.SubContainerCount(); ++i)
        n += WriteContainer(node.GetSubContainer(i));
    n += WriteCloseBrace();
    return n;
}

unsigned int EPSGenerator::WriteContainer(const PContainerNode& node)
{
    unsigned int n = WriteName(node.GetName());
    if (!isArray(node.GetAttribute("Type"))) {
        n += put('\n');
        return n + WriteRootContainer(node);
    }
    n += put(QByteArrayLiteral(" [\n"));
    for (int i = 0; i < node.SubContainerCount(); ++i)
        n += WriteRootContainer(node.GetSubContainer(i));
    n += indent();
    n += put(QByteArrayLiteral("]\n"));
    return n;
}

QByteArray EPSGenerator::RealText(double value)
{
    const QByteArray fixed = QByteArray::number(value, 'f', 4);
    const int point = fixed.indexOf('.');
    if (point < 0)
        return fixed + ".0";
    const QByteArray whole = fixed.left(point);
    QByteArray fraction = fixed.mid(point + 1);
    while (fraction.size() > 1 && fraction.endsWith('0'))
        fraction.chop(1);
    if (fraction == "0")
        return whole + ".0";
    if (whole == "0")
        return "." + fraction;
    return whole + "." + fraction;
}

unsigned int EPSGenerator::WriteValue(QVariant value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        return put(value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
    case QMetaType::Int:
        return put(QByteArray::number(value.toInt()));
    case QMetaType::UInt:
        return put(QByteArray::number(value.toUInt()));
    case QMetaType::Double:
        return put(RealText(value.toDouble()));
    case QMetaType::Float:
        return put(RealText(double(value.toFloat())));
    case QMetaType::QString:
        return WriteWideText(value.toString());
    default:
        return put(QByteArray::number(value.toInt()));
    }
}

unsigned int EPSGenerator::WriteWideText(const QString& text)
{
    unsigned int n = put('(');
    n += unsigned(stream->WriteWord(0xFEFF));
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u == 0x28 || u == 0x29 || u == 0x5C) {
            n += put('\0');
            n += put('\\');
            n += put(char(u));
        } else {
            n += unsigned(stream->WriteWord(u));
        }
    }
    n += put(')');
    return n;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
