// Gallery page: the progress window's bar as the widget set shows it.
#include "WidgetGallery.h"

#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {
QWidget* makeProgressPage()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    for (int value : {0, 40, 100}) {
        auto* bar = new QProgressBar;
        bar->setRange(0, 100);
        bar->setValue(value);
        layout->addWidget(bar);
    }
    return panel;
}
} // namespace

CORVANTA_GALLERY_PAGE("progress", makeProgressPage);
