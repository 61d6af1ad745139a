// Gallery page: the options dialog at its own size, as it opens on the
// default settings.
#include "gui/tools/WidgetGallery.h"

#include "app/OptionsUI.h"

#include <QVBoxLayout>

namespace {

QWidget* makeOptionsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* dialog = new OptionsUI(page);
    dialog->setWindowFlags(Qt::Widget);
    layout->addWidget(dialog);
    page->setFixedSize(380, 360);
    return page;
}

} // namespace

CORVANTA_GALLERY_PAGE("options-dialog", makeOptionsPage);
