#pragma once
// The form of a parameter row: a label and a spin box on one line above a
// slider that spans the frame. The row widgets are children of the frame;
// the form only points at them.

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QSpinBox>

template <class Slider>
class ParamRowForm {
public:
    QVBoxLayout* vboxLayout;
    QHBoxLayout* hboxLayout;
    QLabel* label;
    QSpinBox* ParamBox;
    Slider* ParamSlider;

    // Builds the row into `frame`, naming the frame `className` unless it
    // already has a name; `rowSpacing` is the gap between the two lines.
    void setupUi(QFrame* frame, QString const& className, QString const& title, int rowSpacing)
    {
        if (frame->objectName().isEmpty())
            frame->setObjectName(className);
        frame->resize(248, 38);
        frame->setWindowTitle(title);
        vboxLayout = new QVBoxLayout(frame);
        vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
        vboxLayout->setSpacing(rowSpacing);
        vboxLayout->setContentsMargins(0, 0, 0, 0);
        hboxLayout = new QHBoxLayout();
        hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
        hboxLayout->setSpacing(4);
        label = new QLabel(frame);
        label->setObjectName(QStringLiteral("label"));
        label->setText(QStringLiteral("TextLabel"));
        hboxLayout->addWidget(label);
        ParamBox = new QSpinBox(frame);
        ParamBox->setObjectName(QStringLiteral("ParamBox"));
        QSizePolicy boxPolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        boxPolicy.setHeightForWidth(ParamBox->sizePolicy().hasHeightForWidth());
        ParamBox->setSizePolicy(boxPolicy);
        hboxLayout->addWidget(ParamBox);
        vboxLayout->addLayout(hboxLayout);
        ParamSlider = new Slider(frame);
        ParamSlider->setObjectName(QStringLiteral("ParamSlider"));
        QSizePolicy sliderPolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        sliderPolicy.setHeightForWidth(ParamSlider->sizePolicy().hasHeightForWidth());
        ParamSlider->setSizePolicy(sliderPolicy);
        ParamSlider->setFocusPolicy(Qt::NoFocus);
        ParamSlider->setOrientation(Qt::Horizontal);
        vboxLayout->addWidget(ParamSlider);
        label->setBuddy(ParamBox);
    }
};
