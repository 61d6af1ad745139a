#pragma once
// A progress bar drawn from skin images: two end caps, an empty groove
// stretched along the bar and a filled bar tiled over the done part, with
// an animated busy indicator for a 0..0 range.

#include <QCommonStyle>
#include <QElapsedTimer>
#include <QList>
#include <QPixmap>
#include <functional>

class QProgressBar;

class NVLProgressBarStyle : public QCommonStyle
{
public:
    NVLProgressBarStyle();
    ~NVLProgressBarStyle() override;

    // Whether the application's own style is in force (true by default); the
    // progress window draws its bar with this style only when it is not.
    // Set by the application before it makes any window.
    static bool usingNuvelStyle;

    bool eventFilter(QObject* object, QEvent* event) override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QCommonStyle::polish;
    using QCommonStyle::unpolish;
    void drawControl(ControlElement element, QStyleOption const* option, QPainter* painter,
                     QWidget const* widget = nullptr) const override;

    // How skin file names ("skin/progress_bar_left.png") become paths; by
    // default the current skin's file (StyleManager::realName: the
    // application style's skin root, property "ResourcePath", before the name).
    static void setSkinLookup(std::function<QString(QString const&)> lookup);

    // The process-wide sizes the last constructed style set.
    static int barHeight();
    static int leftWidth();
    static int rightWidth();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void drawGroove(QStyleOption const* option, QPainter* painter) const;
    void drawContents(QStyleOption const* option, QPainter* painter) const;

    QPixmap m_right;
    QPixmap m_left;
    QPixmap m_empty;
    QPixmap m_filled;
    QPixmap m_busy;
    QList<QProgressBar*> m_bars;
    int m_fps = 25;
    int m_timer = 0;
    QElapsedTimer m_clock;
    int m_step = 0;
};
