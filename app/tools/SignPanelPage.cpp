// Gallery pages: the signature panel in text mode (bottom side, right end)
// and in picture mode (top left corner).
#include "gui/tools/WidgetGallery.h"

#include "app/ArtsignPanelUI.h"

#include <QVBoxLayout>

namespace {

QWidget* signPage(bool picture)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* panel = new ArtsignPanelUI(page);
    Nuvel::Signature::ArtsignOption o;
    o.enabled = true;
    o.useImage = picture;
    // The text fields are filled in for both modes, so the two pages differ only in useImage, side
    // and alignment.
    o.text.text = QStringLiteral("Anna Maria");
    o.font.family = QStringLiteral("DejaVu Sans");
    o.font.size = 48;
    o.text.color = QColor(30, 40, 120);
    o.text.outlineColor = QColor(250, 240, 200);
    // Side and alignment change together: 20 with 2 places the text page's signature, 10 with 1
    // the picture page's.
    o.side = picture ? 10 : 20;
    o.alignment = picture ? 1 : 2;
    o.opacity = 80;
    panel->toScreenFrom(o);
    layout->addWidget(panel);
    page->resize(250, page->sizeHint().height());
    return page;
}

// The gallery registrations below name a function without arguments, so each mode gets a wrapper
// that fixes the flag.
QWidget* makeSignTextPage() { return signPage(false); }
QWidget* makeSignPicturePage() { return signPage(true); }

} // namespace

CORVANTA_GALLERY_PAGE("sign-panel-text", makeSignTextPage);
CORVANTA_GALLERY_PAGE("sign-panel-picture", makeSignPicturePage);
