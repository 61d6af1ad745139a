#pragma once
// Options of the signature stage: a text or an image placed on one side of
// the painting. Equality looks only at the fields of the active mode.
// A font size of 0 or an invalid text or outline colour leaves that value
// to the picture the signature goes on (effect/signature/ReadableSign.h).

#include <QColor>
#include <QImage>
#include <QString>

struct ArtsignOption
{
    struct FontOption
    {
        QString family = QStringLiteral("Arial");   // kSFa
        bool bold = false;                          // kSBo
        bool italic = false;                        // kSIt
        bool underline = false;                     // kSUl
        int size = 32;                              // kSpS
        int stretch = 100;                          // kSSr
    };
    struct TextOption
    {
        QColor color = QColor(0, 0, 0);             // kSTC
        QColor outlineColor = QColor(255, 255, 255); // kSGC
        QString text;                               // kSTB
        bool glow = true;                           // kSiG
        int glowSize = 5;                           // kSGS
    };
    struct ImageOption
    {
        ImageOption();
        ~ImageOption();
        ImageOption(ImageOption const&) = default;
        ImageOption& operator=(ImageOption const&) = default;

        int scale;                                  // kSIs
        bool grayscale;                             // kSIg
        QString fileName;                           // kSIF
        QImage image;
    };

    // Side codes and alignment codes.
    enum { TopSide = 10, BottomSide = 20, LeftSide = 30, RightSide = 40, InnerSide = 50 };
    enum { AlignLeft = 1, AlignRight = 2, AlignCenter = 3 };

    ArtsignOption();

    bool enabled;       // kSap
    int opacity;        // kSOp
    bool useImage;      // kSUI
    FontOption font;
    int side;           // kSAS
    int alignment;      // kSAT
    TextOption text;
    ImageOption image;

    bool operator==(ArtsignOption const& o) const;
    bool operator!=(ArtsignOption const& o) const { return !(*this == o); }
};
