#pragma once
// The text engine data of PSD text layers: a PostScript-like text of
// dictionaries ("<<" ... ">>"), arrays ("[" ... "]"), names ("/Key"),
// numbers, words and UTF-16 strings ("(" FE FF units ")").
//
// EPSParser reads such text from a stream into a branch of the node tree:
// a dictionary becomes a container, an entry a child named by its key;
// numbers become int or float values, "true"/"false" bools, other words
// byte strings, strings QString; an array becomes a data node of its plain
// values and a container of its dictionaries ("[0]", "[1]", ...), both named
// by the key.
//
// EPSGenerator writes such a branch back. A data node or container whose
// attribute "Type" equals "Array" is written as an array (of values, or of
// the container's sub-containers as dictionaries).
//
// The parser never reads past the length it is given: a token cut off by
// the end of the data ends there. Dictionaries nest at most
// EPSParser::maxDepth deep ("Damaged file!" beyond). Reads past the end of
// the device throw "Read error!", failed writes "Write error!". Neither
// class owns its stream.

#include "document/fileformat/MetaDataNode.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class BaseReadWrite;

class EPSParser {
public:
    // Token codes of GetToken.
    enum Token : int {
        tokName = 0,         // "/"
        tokDictOpen = 1,     // "<<"
        tokDictClose = 2,    // ">>"
        tokArrayOpen = 3,    // "["
        tokArrayClose = 4,   // "]"
        tokStringOpen = 5,   // "(" and the byte-order mark
        tokStringClose = 6,  // ")"
        tokNumber = 7,       // "-", "." or a digit (put back)
        tokWord = 8,         // a letter (put back)
        tokOther = 9,        // any other byte
        tokMalformed = 10,   // "<" or ">" not doubled, "(" without the mark
        tokEnd = 11,         // no data left
    };
    static constexpr unsigned maxDepth = 64; // nested dictionaries

    // Parser over the `length` bytes that start at the reader's position.
    EPSParser(BaseReadWrite* reader, unsigned int length);

    int GetToken();
    QByteArray GetName();
    QString GetText();
    QVariant GetValue();
    void GetArray(QByteArray name, PContainerNode parent);
    PContainerNode GetBlock(QByteArray name);
    // Adds the root dictionary to parent as a container named `name`, only
    // once it is read whole; nothing when the data does not open with "<<".
    void GetTree(QByteArray name, PContainerNode parent);

    unsigned int Consumed() const { return consumed; }

private:
    int next();                 // the next byte, -1 at the end of the data
    void back(unsigned char c); // puts a byte back
    void skipWhitespace();

    BaseReadWrite* reader;
    unsigned int length;
    unsigned int consumed = 0;
    unsigned depth = 0;
};

class EPSGenerator {
public:
    explicit EPSGenerator(BaseReadWrite* writer);

    // Each returns the bytes it wrote.
    unsigned int WriteRootContainer(const PContainerNode& node);
    unsigned int WriteContainer(const PContainerNode& node);
    unsigned int WriteDataNode(const PDataNode& node);
    unsigned int WriteValue(QVariant value);
    unsigned int WriteWideText(const QString& text);
    unsigned int WriteName(QByteArray name);
    unsigned int WriteOpenBrace();
    unsigned int WriteCloseBrace(); // only after a matching WriteOpenBrace

    unsigned int Level() const { return level; }
    int TabCount() const { return tabs.size(); }

    // The text of a real number: four decimals at most, trailing zeros and
    // a leading "0" dropped, at least one decimal ("1.0", ".5", "-0.5").
    static QByteArray RealText(double value);

private:
    unsigned int indent();
    unsigned int put(char c);
    unsigned int put(const QByteArray& bytes);
    static bool isArray(const QVariant& type);

    unsigned int level = 0;
    BaseReadWrite* stream;
    QByteArray tabs;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
