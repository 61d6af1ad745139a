#pragma once
// A node tree as text for the descriptor and engine-data tests: each node
// on its own line, indented by depth, values with their type names, in the
// order the container holds them (data nodes, then sub-containers).

#include "document/fileformat/MetaDataNode.h"

#include <QVariant>

#include <string>

namespace PsdTreeText {

inline std::string valueText(const QVariant& v)
{
    std::string text = v.typeName() ? v.typeName() : "invalid";
    text += ':';
    if (v.userType() == QMetaType::QByteArray)
        text += v.toByteArray().toHex().toStdString();
    else if (v.userType() == QMetaType::Float || v.userType() == QMetaType::Double)
        text += QByteArray::number(v.toDouble(), 'g', 17).toStdString();
    else
        text += v.toString().toStdString();
    return text;
}

inline std::string attributeText(const QMap<QByteArray, QVariant>& attributes)
{
    std::string text;
    for (auto it = attributes.begin(); it != attributes.end(); ++it)
        text += " @" + it.key().toStdString() + "=" + valueText(it.value());
    return text;
}

inline void appendTree(std::string& out, const Nuvel::Document::FileFormat::PContainerNode& node, bool attributes,
                       int depth)
{
    const std::string pad(std::size_t(depth) * 2, ' ');
    out += pad + "<" + node.GetName().toHex().toStdString() + ">";
    if (attributes)
        out += attributeText(node.Attributes());
    out += "\n";
    for (int i = 0; i < node.DataNodeCount(); ++i) {
        const auto d = node.GetDataNode(i);
        out += pad + "  " + d.GetName().toHex().toStdString() + " =";
        for (const QVariant& v : d.Values())
            out += " " + valueText(v);
        if (attributes)
            out += attributeText(d.Attributes());
        out += "\n";
    }
    for (int i = 0; i < node.SubContainerCount(); ++i)
        appendTree(out, node.GetSubContainer(i), attributes, depth + 1);
}

inline std::string treeText(const Nuvel::Document::FileFormat::PContainerNode& node, bool attributes)
{
    std::string out;
    appendTree(out, node, attributes, 0);
    return out;
}

} // namespace PsdTreeText
