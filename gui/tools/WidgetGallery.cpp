/*
 * Keeps the list of gallery pages and renders one of them to an image. Pages add themselves during
 * static initialisation; renderPage then installs the skin, builds the panel, sizes it to its hint
 * and grabs it, deleting the panel on return.
 */
#include "WidgetGallery.h"

#include "style/StyleManager.h"

#include <QApplication>
#include <QWidget>

#include <memory>

namespace WidgetGallery {

namespace {
std::vector<Page>& registry()
{
    // A function-local static is built at first use, so a page's initialiser in another source
    // file can run before this file's own.
    static std::vector<Page> pages;
    return pages;
}
} // namespace

int addPage(char const* name, PageFactory make)
{
    registry().push_back(Page{name, make});
    return int(registry().size()) - 1;
}

std::vector<Page> const& pages()
{
    return registry();
}

QImage renderPage(Page const& page, QString const& style)
{
    using Nuvel::Style::StyleManager;
    StyleManager::applyStyle(StyleManager::createStyle(style));
    std::unique_ptr<QWidget> panel(page.make());
    panel->setAttribute(Qt::WA_DontShowOnScreen);
    panel->ensurePolished();
    panel->resize(panel->sizeHint());
    QImage image = panel->grab().toImage();
    return image;
}

} // namespace WidgetGallery
