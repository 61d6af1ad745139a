#pragma once
// A style for single checkable flat push buttons that makes a row of them
// look like a tab bar: a checked button is drawn as the raised selected tab,
// an unchecked one as the baseline under the row. Only push buttons with a
// widget are drawn here; everything else goes to the application's style.
// The caller sets it with QWidget::setStyle and keeps it alive longer than
// the buttons. GUI thread only.

#include <QCommonStyle>
#include <QPixmap>

class NuvelStyledPushBTab : public QCommonStyle
{
    Q_OBJECT
public:
    NuvelStyledPushBTab();
    // greyOutline: unchecked buttons get a grey outline above the baseline.
    explicit NuvelStyledPushBTab(bool greyOutline);
    ~NuvelStyledPushBTab() override;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

private:
    // The skin's "skin/nuvel_background.png", the fill when the application's
    // own style is not in force (null when the skin has none).
    QPixmap m_background;
    bool m_greyOutline = false;
};
