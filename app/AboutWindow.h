#pragma once
// The product's About window: icon, product title and build, a line on
// what the product does, the product page and the maker's notice, and an
// OK button. Its texts follow the interface language.

#include <QDialog>

class QLabel;

namespace Nuvel {

class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title; }
    QLabel* linkLabel() const { return link; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* icon = nullptr;
    QLabel* title = nullptr;
    QLabel* build = nullptr;
    QLabel* description = nullptr;
    QLabel* link = nullptr;
    QLabel* notice = nullptr;
};

// Shows the About window modally and returns when it is closed (its result
// code). When no one could close it (the offscreen platform) it closes
// itself as soon as it has been shown, so a host's About never hangs.
// Needs a QApplication.
int showAboutWindow(QWidget* parent = nullptr);

} // namespace Nuvel
