#pragma once

// The bar above the thumbnail view: a label with the thumbnail size, a
// slider and - and + buttons. valueChanged(int) follows the slider (queued).

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QSlider;
class QToolButton;

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The bar's form; its texts are fixed (not translated).
class Ui_HeaderWidgetClass {
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QToolButton* buttonMinus = nullptr;
    QSlider* slider = nullptr;
    QToolButton* buttonPlus = nullptr;

    void setupUi(QWidget* widget);
};

class HeaderWidget : public QWidget {
    Q_OBJECT
public:
    explicit HeaderWidget(QWidget* parent = nullptr);
    ~HeaderWidget() override;

    // The slider's range becomes lo..hi cut to 0..1000; nothing when hi < lo.
    void SetRange(int lo, int hi);
    // The slider's single step, at most the width of its range.
    void SetInterval(int step);
    int GetValue() const;
    int GetMinimum() const;
    int GetMaximum() const;
    // The size the bar holds (the slider may lag behind it for a moment).
    int Value() const { return value; }
    QString LabelText() const;

public slots:
    void SetValue(int v);
    void OnSliderChanged(int v);

signals:
    void valueChanged(int value);

private slots:
    void OnPlus(bool);
    void OnMinus(bool);

private:
    void Update();
    int Clamped(int v) const;

    int value = 96;
    Ui_HeaderWidgetClass* ui;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
