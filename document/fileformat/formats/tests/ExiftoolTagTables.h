#pragma once
// exiftool's own tag tables (`exiftool -listx`), read once per test
// program: each tag's table, number, name, format, count and group. The
// camera tag tests compare the readers' declarations with them and write
// the tags the readers do not declare with the format exiftool gives.
#include "document/fileformat/formats/tests/Tools.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ExiftoolTagTables {

struct Tag {
    QString table; // "Exif::Main", "Sony::SR2SubIFD", ...
    unsigned id = 0;
    QString name;
    QString format; // "int16u", "rational64s", "undef", "string", "?"
    int count = 0;  // 0: exiftool gives none
    QString group;  // g1: "IFD0" (the table's), "ExifIFD", "SubIFD", ...
};

// Every tag of the tables whose names are in `tables` (all tables: empty).
inline const std::vector<Tag>& tags()
{
    static const std::vector<Tag> all = [] {
        std::vector<Tag> list;
        bool ok = false;
        const QByteArray xml = FormatTests::runTool(FormatTests::kExiftool, {"-listx", "-lang", "en"}, &ok);
        EXPECT_TRUE(ok) << "exiftool -listx";
        QXmlStreamReader r(xml);
        QString table, tableGroup;
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement())
                continue;
            const auto a = r.attributes();
            if (r.name() == QLatin1String("table")) {
                table = a.value(QLatin1String("name")).toString();
                tableGroup = a.value(QLatin1String("g1")).toString();
            } else if (r.name() == QLatin1String("tag")) {
                bool number = false;
                Tag t;
                t.table = table;
                t.id = a.value(QLatin1String("id")).toString().toUInt(&number);
                if (!number)
                    continue;
                t.name = a.value(QLatin1String("name")).toString();
                t.format = a.value(QLatin1String("type")).toString();
                t.count = a.value(QLatin1String("count")).toString().toInt();
                t.group = a.hasAttribute(QLatin1String("g1")) ? a.value(QLatin1String("g1")).toString() : tableGroup;
                list.push_back(t);
            }
        }
        EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
        return list;
    }();
    return all;
}

// The tags of one table by number (several rows of one number: each).
inline std::vector<Tag> inTable(const QString& table, unsigned id)
{
    std::vector<Tag> found;
    for (const Tag& t : tags())
        if (t.table == table && t.id == id)
            found.push_back(t);
    return found;
}

// The TIFF field type of an exiftool format (0: none, "?" or a structure).
inline unsigned fieldType(const QString& format)
{
    static const std::map<QString, unsigned> types = {
        {QStringLiteral("int8u"), 1},       {QStringLiteral("string"), 2},      {QStringLiteral("int16u"), 3},
        {QStringLiteral("int32u"), 4},      {QStringLiteral("rational64u"), 5}, {QStringLiteral("int8s"), 6},
        {QStringLiteral("undef"), 7},       {QStringLiteral("binary"), 7},      {QStringLiteral("int16s"), 8},
        {QStringLiteral("int32s"), 9},      {QStringLiteral("rational64s"), 10}, {QStringLiteral("float"), 11},
        {QStringLiteral("double"), 12},     {QStringLiteral("ifd"), 13},
    };
    const auto found = types.find(format);
    return found == types.end() ? 0u : found->second;
}

} // namespace ExiftoolTagTables
