#pragma once
// The slim strip shown while the effect is computed: a progress bar that
// follows a ProgressData by polling it every 50 ms while the strip is shown,
// a Commit button and an action button whose role is Cancel or Stop. Made
// hidden; its owner shows it. The progress data is not owned and must
// outlive the strip (or be absent: the bar then shows Qt's busy
// indicator). GUI thread only.

#include <QIcon>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace Nuvel {
namespace DataStorage {
class ProgressData;
}
} // namespace Nuvel

class Ui_EvalProgressBar
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QProgressBar* progressBar = nullptr;
    QPushButton* buttonCommit = nullptr;
    QPushButton* buttonCancel = nullptr;

    void setupUi(QWidget* strip);
};

namespace Nuvel {
namespace Document {

class EvalProgressBar : public QWidget
{
    Q_OBJECT
public:
    enum ButtonRole { NoButton = 0, CancelButton = 1, StopButton = 2 };

    // Unless the progress data is frozen, its bar mapping becomes the bar's
    // (offset 0, range 1000).
    explicit EvalProgressBar(Nuvel::DataStorage::ProgressData* progress, QWidget* parent = nullptr);
    ~EvalProgressBar() override;

    ButtonRole buttonRole() const { return m_role; }
    // Shows the action button unless the role is NoButton; re-translates.
    void setButtonRole(ButtonRole role);
    void showCommitBtn(bool show);

    // A tool button (or a push button with the text) with that object name
    // and icon, inserted right after the progress bar; the strip owns it.
    QToolButton* insertToolButton(const QString& name, const QIcon& icon);
    QPushButton* insertExtraButton(const QString& name, const QString& text, const QIcon& icon);
    // Hides and deletes later the child widget of that object name; false
    // when there is none.
    bool removeExtraButton(const QString& name);

    QProgressBar* progressBar() const;
    QPushButton* commitButton() const;
    QPushButton* actionButton() const;
    // Whether the poll timer runs.
    bool isPolling() const { return m_timer != -1; }

public slots:
    void retranslateUi();
    // Emits Canceled() unless the role is NoButton.
    void buttonClick();

signals:
    void Canceled();
    void Commited();

protected:
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_timer = -1;
    Nuvel::DataStorage::ProgressData* m_progress;
    Ui_EvalProgressBar* m_form;
    ButtonRole m_role = CancelButton;
};

} // namespace Document
} // namespace Nuvel
