#pragma once
// The widget gallery: pages of the widget set's controls, each page one
// panel built by a factory, rendered offscreen under a skin. Each page's
// source file registers itself with CORVANTA_GALLERY_PAGE; the
// widget_gallery program writes every page in every skin (gui/README.md),
// and tests may render a page to compare it with a golden.

#include <QImage>
#include <QString>

#include <vector>

class QWidget;

namespace WidgetGallery {

using PageFactory = QWidget* (*)();

struct Page {
    char const* name; // file-name friendly: lower case, dashes
    PageFactory make; // returns a parentless panel; the caller owns it
};

// Adds a page; returns its index (the value is only there so that a
// namespace-scope initialiser can call it).
int addPage(char const* name, PageFactory make);

// Every registered page, in registration order.
std::vector<Page> const& pages();

// Installs the skin `style` ("NuvelStyle", "DarkStyle", ...) with the style
// manager and renders `page` with it at its size hint, without showing it.
QImage renderPage(Page const& page, QString const& style);

} // namespace WidgetGallery

#define CORVANTA_GALLERY_PAGE_CAT2(a, b) a##b
#define CORVANTA_GALLERY_PAGE_CAT(a, b) CORVANTA_GALLERY_PAGE_CAT2(a, b)
#define CORVANTA_GALLERY_PAGE(name, factory)                                   \
    static int const CORVANTA_GALLERY_PAGE_CAT(galleryPage_, __LINE__) =      \
        WidgetGallery::addPage(name, factory)
