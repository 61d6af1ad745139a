/*
 * Passes editability on to the style helper, and emits popupHided only after the base class's
 * hidePopup has returned.
 */
#include "gui/NuvelComboBox.h"

#include "style/StyleIcons.h"

NuvelComboBox::NuvelComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

NuvelComboBox::~NuvelComboBox() = default;

void NuvelComboBox::setEditable(bool editable)
{
    Nuvel::Style::setEditable(this, editable, true);
}

void NuvelComboBox::hidePopup()
{
    QComboBox::hidePopup();
    emit popupHided();
}
