#include "document/fileformat/formats/RegisterFormats.h"
#include "effect/signature/tests/SignLocaleChild.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Signature pictures are read through the file framework.
    Nuvel::Document::FileFormat::RegisterImageFormats();
    // A child that draws under a locale of its own (SignLocaleTest.cpp).
    QStringList const args = app.arguments();
    if (args.size() > 1 && args.at(1) == QLatin1String("--draw-signature"))
        return drawSignatureChild(args.mid(2));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
