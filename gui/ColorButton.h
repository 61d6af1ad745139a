#pragma once
// A tool button that shows a colour as a rounded swatch, painted as the
// screen shows it after colour management (Nuvel::GUI::widgetDisplayColor).
// A click opens the standard colour dialog (dialog mode 0) or is left to the
// owner, a double-click then opening the dialog (mode 1); the chosen colour
// is reported as a 32-bit ARGB value. With empty colours allowed, a right
// click or an Alt-click sets the empty colour (transparent black, shown as a
// chequer). A selected button runs black dashes along a white rectangle
// inside it, one pixel every 100 ms. GUI thread only.

#include <QColor>
#include <QPen>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

class colorButton : public QToolButton
{
    Q_OBJECT
public:
    enum DialogMode { ClickOpensDialog = 0, DoubleClickOpensDialog = 1 };

    explicit colorButton(QWidget* parent = nullptr);
    ~colorButton() override;

    QColor GetButtonColor() const { return m_color; }
    // Stores the colour unless it is the current one; repaints; emits
    // valueChanged unless the signals are blocked. The display colour is
    // recomputed only for a colour whose alpha is not 0.
    void SetButtonColor(const QColor& color);

    bool emptyAllowed() const { return m_emptyAllowed; }
    void setEmptyAllowed(bool allowed) { m_emptyAllowed = allowed; }
    bool isSelected() const { return m_selected; }
    // Starts or stops the selection marker.
    void setSelected(bool selected);
    DialogMode dialogMode() const { return m_dialogMode; }
    void setDialogMode(DialogMode mode);

    // What is painted for an opaque colour; kept while the colour is empty.
    QColor displayColor() const { return m_displayColor; }
    // The dash offset of the selection marker, 0 to 5.
    int animationStep() const { return m_animationStep; }
    bool isAnimating() const { return m_timer.isActive(); }
    // The 6 x 6 chequer of the empty colour.
    QPixmap chequer() const { return m_chequer; }

public slots:
    // The colour dialog (modal), only while enabled; a cancelled dialog
    // changes nothing.
    void showDialog();
    // An ARGB value; made opaque unless empty colours are allowed.
    void setColor(int argb);
    void updateAnimate();

signals:
    void valueChanged(int argb);
    void mouseDblClickEvent();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateDisplayColor();

    QColor m_color;
    QColor m_displayColor;
    bool m_emptyAllowed = false;
    bool m_selected = false;
    DialogMode m_dialogMode = ClickOpensDialog;
    QPixmap m_chequer;
    int m_animationStep = 0;
    QTimer m_timer;
    QPen m_dashPen;
};
