#pragma once
// The form of the texture library browser: a tool row (load button, title,
// return button) over the folder tree and the thumbnail grid. setupUi
// builds the widgets on the browser; retranslateUi sets their texts in the
// context "ZipViewUiClass".

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWidget>

class Ui_ZipViewUiClass
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frameTextureTree = nullptr;
    QGridLayout* gridLayout = nullptr;
    QToolButton* btnLibLoad = nullptr;
    QLabel* labelFrameLibrary = nullptr;
    QToolButton* btnLibExit = nullptr;
    QTreeView* libTree = nullptr;
    QListView* libList = nullptr;

    void setupUi(QWidget* browser)
    {
        browser->setObjectName(QStringLiteral("ZipViewUiClass"));
        browser->resize(235, 452);

        verticalLayout = new QVBoxLayout(browser);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(2);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        frameTextureTree = new QFrame(browser);
        frameTextureTree->setObjectName(QStringLiteral("frameTextureTree"));
        frameTextureTree->setAutoFillBackground(true);
        frameTextureTree->setFrameShape(QFrame::NoFrame);
        frameTextureTree->setFrameShadow(QFrame::Raised);
        gridLayout = new QGridLayout(frameTextureTree);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);

        btnLibLoad = new QToolButton(frameTextureTree);
        btnLibLoad->setObjectName(QStringLiteral("btnLibLoad"));
        btnLibLoad->setIcon(QIcon(QStringLiteral(":/png/mini_load-normal.png")));
        btnLibLoad->setIconSize(QSize(20, 20));
        btnLibLoad->setAutoRaise(true);
        gridLayout->addWidget(btnLibLoad, 0, 0);

        labelFrameLibrary = new QLabel(frameTextureTree);
        labelFrameLibrary->setObjectName(QStringLiteral("labelFrameLibrary"));
        labelFrameLibrary->setFrameShape(QFrame::NoFrame);
        labelFrameLibrary->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        gridLayout->addWidget(labelFrameLibrary, 0, 1);

        btnLibExit = new QToolButton(frameTextureTree);
        btnLibExit->setObjectName(QStringLiteral("btnLibExit"));
        btnLibExit->setIcon(QIcon(QStringLiteral(":/png/mini_undo-normal.png")));
        btnLibExit->setIconSize(QSize(20, 20));
        btnLibExit->setAutoRaise(true);
        gridLayout->addWidget(btnLibExit, 0, 2);
        verticalLayout->addWidget(frameTextureTree);

        libTree = new QTreeView(browser);
        libTree->setObjectName(QStringLiteral("libTree"));
        libTree->setMinimumHeight(150);
        libTree->setMaximumHeight(150);
        libTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        libTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        libTree->setUniformRowHeights(true);
        verticalLayout->addWidget(libTree);

        libList = new QListView(browser);
        libList->setObjectName(QStringLiteral("libList"));
        libList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        libList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        libList->setEditTriggers(QAbstractItemView::NoEditTriggers);
        libList->setFlow(QListView::LeftToRight);
        libList->setProperty("isWrapping", QVariant(true));
        libList->setViewMode(QListView::IconMode);
        verticalLayout->addWidget(libList);

        retranslateUi(browser);
    }

    void retranslateUi(QWidget* browser)
    {
        browser->setWindowTitle(QCoreApplication::translate("ZipViewUiClass", "Texture Library"));
        btnLibLoad->setToolTip(QCoreApplication::translate("ZipViewUiClass", "Load user texture"));
        labelFrameLibrary->setText(QCoreApplication::translate("ZipViewUiClass", "Texture Library"));
        btnLibExit->setToolTip(QCoreApplication::translate("ZipViewUiClass", "Return to parameter panel"));
    }
};
