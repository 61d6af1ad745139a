#pragma once
// Helpers of the layered document tests: a writer over an in-memory buffer
// and a reader that opens a document body (header u16, child blocks,
// directory) with its tile dump, as a whole document load does.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/formats/nuvel/BlockFileStruct.h"
#include "document/fileformat/formats/nuvel/NuvelFileStruct.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace NuvelTest {

using namespace Nuvel::Document::FileFormat;

typedef std::vector<std::pair<unsigned, long long>> Entries;

// A writer over a fresh buffer; bytes() takes the buffer's contents.
struct Writer {
    QByteArray bytes;
    QBuffer buffer { &bytes };
    std::unique_ptr<NuvelFileStruct> file;
    Writer()
    {
        buffer.open(QIODevice::ReadWrite);
        file.reset(new NuvelFileStruct(&buffer));
    }
    QByteArray take()
    {
        file.reset();
        buffer.close();
        return bytes;
    }
};

// A reader over a copy of the bytes.
struct Reader {
    QByteArray bytes;
    QBuffer buffer { &bytes };
    std::unique_ptr<NuvelFileStruct> file;
    explicit Reader(const QByteArray& data) : bytes(data)
    {
        buffer.open(QIODevice::ReadOnly);
        file.reset(new NuvelFileStruct(&buffer));
    }
    // A window over the whole buffer.
    std::unique_ptr<BlockFileStruct> whole()
    {
        return std::unique_ptr<BlockFileStruct>(new BlockFileStruct(file.get(), 0, bytes.size()));
    }
};

// A document body: signature, header u16 0, the blocks that `children`
// writes (each returns its tag and length), the tile dump when tiles were
// registered, the directory.
inline QByteArray WriteBody(const std::function<Entries(NuvelFileStruct&)>& children, eCodecType codec = ctZipPred)
{
    Writer w;
    w.file->WriteSignature();
    w.file->WriteWord(0);
    Entries entries = children(*w.file);
    if (w.file->TileCount() > 0)
        entries.emplace_back(TAG_TILES, w.file->WriteTiles(codec, nullptr));
    w.file->WriteTagsTable(entries);
    return w.take();
}

// The opened body of a document: its directory, the base of the children
// and the tile dump.
struct Body {
    Reader reader;
    std::unique_ptr<BlockFileStruct> window;
    BlockFileStruct::Table table;
    unsigned long long base = 0;
    std::unique_ptr<TilesDump> dump;

    explicit Body(const QByteArray& data) : reader(data)
    {
        window.reset(new BlockFileStruct(reader.file.get(), 8, data.size() - 8));
        table = window->ReadTable();
        window->Seek(0);
        window->ReadWord();
        base = window->Position();
        dump.reset(new TilesDump());
        for (const auto& e : table)
            if (e.tag == TAG_TILES) {
                dump.reset(new TilesDump(window->OpenChild(e, base).release(), true));
                break;
            }
        if (!dump->Count())
            for (const auto& e : table)
                if (e.tag == TAG_TILES_OLD) {
                    dump.reset(new TilesDump(window->OpenChild(e, base).release(), false));
                    break;
                }
    }
    // The n-th child of the tag.
    std::unique_ptr<BlockFileStruct> child(unsigned tag, int n = 0)
    {
        for (const auto& e : table)
            if (e.tag == tag && n-- == 0)
                return window->OpenChild(e, base);
        ADD_FAILURE() << "no block " << tag;
        return nullptr;
    }
};

// The message of the FileFormatError that f throws ("" when none).
inline QString ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const FileFormatError& e) {
        return e.message();
    }
    return QString();
}

inline void PutU32(QByteArray& b, unsigned v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

inline void PutU16(QByteArray& b, unsigned v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

} // namespace NuvelTest
