#pragma once
// The margins of a camera file as LibRaw (0.20, libraw-dev, linked into
// formats_tests alone) crops it and as one of our readers does, for the
// tests that check a reader's per-model margin table against LibRaw.

#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/raw/CameraSensor.h"

#include <libraw/libraw.h>

#include <QBuffer>
#include <QFile>
#include <QString>

#include <vector>

namespace LibRawMargins {

struct Margins {
    int top = 0, left = 0, right = 0, bottom = 0;
};

// LibRaw's margins: the part of the stored raw size (raw_width x
// raw_height) its picture (width x height at left_margin, top_margin)
// leaves out.
inline Margins OfSizes(const libraw_image_sizes_t& s)
{
    Margins m;
    m.top = s.top_margin;
    m.left = s.left_margin;
    m.right = int(s.raw_width) - int(s.width) - int(s.left_margin);
    m.bottom = int(s.raw_height) - int(s.height) - int(s.top_margin);
    return m;
}

// The file in memory opened by LibRaw; `take` sees the opened LibRaw.
template <class Take>
bool Open(std::vector<unsigned char> bytes, Take&& take)
{
    LibRaw raw;
    if (raw.open_buffer(bytes.data(), bytes.size()) != LIBRAW_SUCCESS)
        return false;
    take(raw);
    return true;
}

inline bool Open(const QString& path, Margins& m)
{
    LibRaw raw;
    if (raw.open_file(QFile::encodeName(path).constData()) != LIBRAW_SUCCESS)
        return false;
    m = OfSizes(raw.imgdata.sizes);
    return true;
}

// Our reader S (a camera file structure built on a device) on the file;
// after a true ReadMetaData `take` sees the structure.
template <class S, class Take>
bool Read(const std::vector<unsigned char>& bytes, Take&& take)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    buffer.open(QIODevice::ReadOnly);
    S file(&buffer);
    Nuvel::Document::FileFormat::PContainerNode root;
    if (!file.ReadMetaData(root))
        return false;
    take(file);
    return true;
}

inline Margins Of(const Nuvel::Document::FileFormat::CameraSensor& s)
{
    return {int(s.TopMargin), int(s.LeftMargin), int(s.RightMargin), int(s.BottomMargin)};
}

} // namespace LibRawMargins
