/*
 * Keeps a host widget over the placeholder's rectangle and moves the hosted widget between its
 * previous parent, the placeholder and the host. showEvent creates the host and hideEvent discards
 * it, while moves and resizes go through fitGeometry, which does nothing without a host.
 * Replacing, dropping and destruction share giveBack. The pointers are QPointers, so a widget
 * deleted elsewhere reads as null.
 */
#include "gpu/NativeWindowWidget.h"

#include <QPointer>

namespace Nuvel {
namespace DataView {

struct NativeWindowWidget::Private {
    QPointer<QWidget> stuff;
    QPointer<QWidget> previousParent;
    // The host covering the placeholder; exists while shown.
    QPointer<QWidget> host;
};

NativeWindowWidget::NativeWindowWidget(QWidget* parent) : QWidget(parent), d_(new Private)
{
    setMinimumSize(200, 24);
    hide();
}

NativeWindowWidget::~NativeWindowWidget()
{
    // Must come before the host is deleted: a QWidget deletes its children, and the hosted widget
    // may be one of them.
    giveBack();
    delete d_->host.data();
}

QWidget* NativeWindowWidget::stuff() const
{
    return d_->stuff.data();
}

QWidget* NativeWindowWidget::host() const
{
    return d_->host.data();
}

void NativeWindowWidget::giveBack()
{
    // setParent hides the widget, so its owner has to show it again. A previous parent that has
    // been destroyed reads as null and leaves the widget without a parent.
    if (QWidget* w = d_->stuff.data())
        w->setParent(d_->previousParent.data());
    d_->stuff.clear();
    d_->previousParent.clear();
}

void NativeWindowWidget::setStuff(QWidget* w)
{
    if (w == d_->stuff.data())
        return;
    giveBack();
    d_->stuff = w;
    if (!w)
        return;
    d_->previousParent = w->parentWidget();
    const QSize size = w->size();
    // Into the host while shown; while hidden it waits inside the
    // placeholder, which draws nothing and is not visible.
    w->setParent(d_->host ? d_->host.data() : this);
    resize(size);
    if (d_->host) {
        // Set explicitly because resize sends no event when the size stays the same. The minimum
        // size applies: a 100 x 10 widget becomes 200 x 24 here.
        w->setGeometry(0, 0, width(), height());
        w->show();
    }
}

void NativeWindowWidget::dropStuff()
{
    giveBack();
}

void NativeWindowWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!d_->host) {
        QWidget* parent = parentWidget();
        QWidget* host = parent ? new QWidget(parent)
                               : new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint |
                                                          Qt::WindowDoesNotAcceptFocus);
        host->setObjectName(QStringLiteral("NativeWindowHost"));
        d_->host = host;
        if (QWidget* w = d_->stuff.data()) {
            w->setParent(host);
            w->show();
        }
        host->show();
    }
    d_->host->raise();
    fitGeometry();
}

void NativeWindowWidget::hideEvent(QHideEvent* event)
{
    if (QWidget* host = d_->host.data()) {
        // The hosted widget outlives the host.
        if (QWidget* w = d_->stuff.data())
            w->setParent(this);
        // Cleared before hiding, so host() is already null and fitGeometry does nothing during the
        // teardown.
        d_->host.clear();
        host->hide();
        host->deleteLater();
    }
    QWidget::hideEvent(event);
}

void NativeWindowWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    fitGeometry();
}

void NativeWindowWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitGeometry();
}

void NativeWindowWidget::fitGeometry()
{
    QWidget* host = d_->host.data();
    if (!host)
        return;
    const int w = width();
    const int h = height();
    if (QWidget* parent = parentWidget())
        host->setGeometry(QRect(mapTo(parent, QPoint(0, 0)), QSize(w, h)));
    else
        host->setGeometry(QRect(mapToGlobal(QPoint(0, 0)), QSize(w, h)));
    if (QWidget* stuff = d_->stuff.data())
        stuff->setGeometry(0, 0, w, h);
}

} // namespace DataView
} // namespace Nuvel
