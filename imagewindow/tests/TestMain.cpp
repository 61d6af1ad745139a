#include "TestWindow.h"

#include "gpu/DecoShapes.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace Nuvel {
namespace DataView {
namespace testing {

std::vector<GPU::Decoration::Point> DecorationLines(const GPU::Decoration& d, int id)
{
    if (auto* lines = dynamic_cast<GPU::cShapePoints*>(d.FindShape(GPU::cDecoShape::KindLines, id)))
        return lines->Points();
    return {};
}

} // namespace testing
} // namespace DataView
} // namespace Nuvel

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
