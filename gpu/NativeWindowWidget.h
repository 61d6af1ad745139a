#pragma once
// A placeholder in a layout that keeps one hosted widget exactly over its
// own rectangle, above the OpenGL viewport beside it.
//
// While the placeholder is shown, a host widget covers the placeholder's
// rectangle: a plain child of the placeholder's parent, raised above its
// siblings (a frameless top-level window following the placeholder's
// screen rectangle when the placeholder has no parent). The GPU widget is
// composed by Qt, so ordinary child widgets draw over it. The hosted widget
// (the image window's progress widget) lives in the host and fills it. The
// placeholder itself draws nothing.
//
// Ownership: the hosted widget stays its owner's. Hiding the placeholder
// removes the host but keeps the hosted widget (it waits, hidden, inside
// the placeholder); dropStuff and the destructor give it back to the
// parent it had before it was hosted.
//
// GUI thread only.

#include <QWidget>

#include <memory>

namespace Nuvel {
namespace DataView {

class NativeWindowWidget : public QWidget {
    Q_OBJECT

public:
    // A hidden placeholder with a minimum size of 200 x 24.
    explicit NativeWindowWidget(QWidget* parent = nullptr);
    ~NativeWindowWidget() override;

    // Hosts w (nothing when it is already hosted): gives a widget hosted
    // before back to its previous parent, remembers w's parent, moves w
    // into the host and resizes the placeholder to w's size.
    void setStuff(QWidget* w);
    // Gives the hosted widget back to its previous parent and forgets both.
    void dropStuff();

    QWidget* stuff() const;
    // The widget that covers the placeholder while it is shown, or null.
    QWidget* host() const;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Private;
    void fitGeometry();
    void giveBack();
    std::unique_ptr<Private> d_;
};

} // namespace DataView
} // namespace Nuvel
