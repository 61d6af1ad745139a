#pragma once
// A DNG file the tests' writer made, read back by the DNG reader (tags
// only): the bytes stay editable, `reopen` reads them again.

#include "document/fileformat/formats/dng/DngFileStruct.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace DngTesting {

struct DngReadBack {
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<Nuvel::Document::FileFormat::DngFileStruct> dng;
    explicit DngReadBack(const std::vector<unsigned char>& file)
        : bytes(reinterpret_cast<const char*>(file.data()), int(file.size()))
    {
        reopen();
    }
    void reopen()
    {
        dng.reset();
        buffer.close();
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        dng = std::make_unique<Nuvel::Document::FileFormat::DngFileStruct>(&buffer);
        Nuvel::Document::FileFormat::PContainerNode root;
        EXPECT_TRUE(dng->ReadMetaData(root));
    }
};

} // namespace DngTesting
