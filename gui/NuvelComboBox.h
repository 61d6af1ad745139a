#pragma once
// A combo box that announces the closing of its popup and becomes editable
// in the skin's way (Nuvel::Style::setEditable: finishing an edit inserts no
// item). GUI thread only.

#include <QComboBox>

class NuvelComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit NuvelComboBox(QWidget* parent = nullptr);
    ~NuvelComboBox() override;

    // Hides QComboBox::setEditable, which is not virtual: call it on a
    // NuvelComboBox, not through a QComboBox pointer.
    void setEditable(bool editable);
    void hidePopup() override;

signals:
    // After the popup has closed, also when it closes by a selection.
    void popupHided();
};
