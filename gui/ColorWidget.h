#pragma once
// A colour swatch: a framed rectangle filled with one colour value
// (Nuvel::DataStorage::ColorExchange), shown as the screen that displays it
// shows it (Nuvel::GUI::widgetDisplayColor). The user picks a colour in the
// colour dialog, drops one from a colour drag, selects the swatch's colour
// with a click or empties the swatch with a right click. An empty swatch
// keeps its stored value and paints only its frame. GUI thread only.

#include "colorstorage/ColorExchange.h"

#include <QColor>
#include <QWidget>

namespace Nuvel {
namespace GUI {

class ColorWidget : public QWidget
{
    Q_OBJECT
public:
    // The frame. A width of 0 fills the whole widget; a negative radius with
    // a positive width paints nothing.
    struct sBorderDef {
        QColor color = QColor(131, 130, 129, 255);
        int width = 1;
        int radius = 0;
        bool bevelled = false;   // lines in the skin's palette colours
        bool innerFrame = true;  // a one-pixel delimiter inside the frame
    };

    // Runs a colour dialog: the initial value, the parent and the title;
    // returns the chosen value, or the value of a transparent QColor when
    // the dialog was cancelled.
    using ColorDialogFunc = Nuvel::DataStorage::ColorExchange (*)(const Nuvel::DataStorage::ColorExchange&,
                                                                   QWidget*, const QString&);
    // The dialog every swatch runs; QColorDialogFunc unless replaced.
    static ColorDialogFunc myColorDialogFunc;
    // The system colour dialog on the value as a QColor in the default RGB
    // profile, with no options.
    static Nuvel::DataStorage::ColorExchange QColorDialogFunc(const Nuvel::DataStorage::ColorExchange& color,
                                                              QWidget* parent, const QString& title);

    explicit ColorWidget(QWidget* parent = nullptr);
    ~ColorWidget() override;

    const Nuvel::DataStorage::ColorExchange& color() const { return m_color; }
    // What is painted; alpha 0 while the swatch is empty.
    QColor displayColor() const { return m_displayColor; }
    bool isEmpty() const { return m_displayColor.alpha() == 0; }

    // Empties a non-empty swatch (repaint, changed(id)); the value stays.
    void setEmptyColor();
    // Replaces the stored value only while the swatch is empty, silently.
    void setDefColor(const Nuvel::DataStorage::ColorExchange& color);

    void getStyleOption(sBorderDef& border) const { border = m_border; }
    // A border colour with alpha 0 sets the width to 0.
    void setStyleOption(const sBorderDef& border);

    bool clearOnRightClick() const { return m_clearOnRightClick; }
    void setClearOnRightClick(bool clear) { m_clearOnRightClick = clear; }
    // Sent with changed(int); changed is emitted only when it is above 0.
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    // 0: a click opens the dialog; 1: a click selects, a double click opens
    // the dialog; other values: a click selects, no dialog.
    int clickMode() const { return m_clickMode; }
    void setClickMode(int mode) { m_clickMode = mode; }

public slots:
    // Nothing when the value equals the current one (opacity ignored) and
    // the swatch is not empty; else stores it, repaints, emits colorChanged
    // and changed(id).
    void setColor(const Nuvel::DataStorage::ColorExchange& color);

signals:
    void colorSelected(const Nuvel::DataStorage::ColorExchange& color);
    void colorChanged(const Nuvel::DataStorage::ColorExchange& color);
    void colorHoverEnter(const Nuvel::DataStorage::ColorExchange& color);
    void colorHoverLeave();
    void changed(int id);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void callColorDlg();

private:
    void deriveDisplayColor();
    void emitChanged();
    void scheduleColorDlg();

    QColor m_displayColor = QColor(0, 0, 0, 0);
    Nuvel::DataStorage::ColorExchange m_color;
    bool m_clearOnRightClick = true;
    sBorderDef m_border;
    int m_id = 0;
    int m_clickMode = 1;
};

} // namespace GUI
} // namespace Nuvel
