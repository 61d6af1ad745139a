#pragma once
// A panel with a header (bold title, menu button, expander button) that
// folds its body away to the header's height, animating the change of
// height. The box owns its header widgets; its one content widget sits in
// the body. The box starts collapsed. GUI thread only.

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QLabel;
class QToolButton;

namespace Nuvel {
namespace GUI {

// An animation of its parent widget's fixed height (in pixels).
class cAnimationHelper : public QVariantAnimation
{
    Q_OBJECT
public:
    using QVariantAnimation::QVariantAnimation;

protected:
    void updateCurrentValue(const QVariant& value) override;
};

class RollupBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit RollupBox(QWidget* parent = nullptr);
    ~RollupBox() override;

    // Makes `widget` the content (a child of the body); the old content is
    // hidden, loses its parent and is deleted later when `deleteOld`.
    void setContent(QWidget* widget, bool deleteOld = true);
    QWidget* content() const { return m_content; }

    // Expands or collapses; with `animate` and a change of state the height
    // runs from one end to the other. A box holding a widget named
    // "mainNavigator" never animates. Emits expandChanged(expanded,
    // animated), also when the state does not change.
    void setExpanded(bool expanded, bool animate);
    bool isExpanded() const { return m_expanded; }
    bool isAnimated() const { return m_animated; }
    void setAnimated(bool animated) { m_animated = animated; }

    QToolButton* expandButton() const { return m_expander; }
    QToolButton* menuButton() const { return m_menuButton; }
    QWidget* header() const { return m_header; }
    QWidget* body() const { return m_body; }
    cAnimationHelper* animation() const { return m_animation; }

    QString text() const;
    void setText(const QString& text);

    // The header's minimum height; with a content, plus the content's
    // minimum height and the body's top and bottom margins.
    int min_height() const;
    int max_height() const;

public slots:
    void doExpand(bool expanded, bool animate) { setExpanded(expanded, animate); }
    void doExpand(bool expanded) { setExpanded(expanded, true); }
    void doRollup(bool rolledUp, bool animate) { setExpanded(!rolledUp, animate); }
    void doRollup(bool rolledUp) { setExpanded(!rolledUp, true); }

signals:
    void expandChanged(bool expanded, bool animated);
    void expandClicked(bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private slots:
    void OnExpandToggled(bool checked);

private:
    void OnStyleChanged();
    void adoptChild(QPointer<QWidget> child);

    cAnimationHelper* m_animation = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_expander = nullptr;
    QToolButton* m_menuButton = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_body = nullptr;
    QPointer<QWidget> m_content;
    QString m_styleName;
    bool m_expanded = false;
    bool m_animated = true;
    bool m_busy = true;
};

} // namespace GUI
} // namespace Nuvel
