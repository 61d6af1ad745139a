// The native window host: a host widget kept over the placeholder's
// rectangle, above an OpenGL viewport, holding the hosted widget.
#include "GLTestSupport.h"

#include "gpu/NativeWindowWidget.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTest>

using Nuvel::DataView::NativeWindowWidget;

namespace {

// The result belongs to the given parent. Tests pass an owner of their own and later check that
// the widget has come back to it.
QWidget* colouredWidget(QWidget* parent, const QColor& colour, QSize size)
{
    auto* w = new QWidget(parent);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
    // Without this a child widget doesn't paint its palette's window colour, and the pixel test
    // would see whatever lies behind it.
    w->setAutoFillBackground(true);
    w->resize(size);
    return w;
}

// A window with a viewport filling it and a smaller placeholder at (30, 40). Both are children of
// the window, which deletes those still alive at the end.
class NativeWindowHost : public testing::Test {
protected:
    void SetUp() override
    {
        window_.resize(400, 300);
        viewport_ = new GLTest::RecordingGPUWidget(&window_);
        viewport_->setGeometry(0, 0, 400, 300);
        // Created after the viewport and not shown here. Qt would show a child along with its
        // window unless it was hidden explicitly, so the placeholder's hidden state is something
        // the first test can check.
        placeholder_ = new NativeWindowWidget(&window_);
        placeholder_->setGeometry(30, 40, 200, 24);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }
    // deleteLater() posts an event that an ordinary processEvents() call may leave waiting.
    // Sending it by type makes the deletion happen now.
    void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QWidget window_;
    GLTest::RecordingGPUWidget* viewport_ = nullptr;
    NativeWindowWidget* placeholder_ = nullptr;
};

TEST_F(NativeWindowHost, HiddenUntilShownThenCoversThePlaceholderOnTop)
{
    EXPECT_FALSE(placeholder_->isVisible());
    EXPECT_EQ(placeholder_->minimumSize(), QSize(200, 24));
    EXPECT_EQ(placeholder_->host(), nullptr);

    placeholder_->show(); // without a hosted widget
    QWidget* host = placeholder_->host();
    ASSERT_NE(host, nullptr);
    // The host is a sibling of the placeholder, not its child. Both share the window's
    // coordinates, so their geometries can be compared directly.
    EXPECT_EQ(host->parentWidget(), &window_);
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(host->geometry(), QRect(30, 40, 200, 24));
    // Qt keeps child widgets in stacking order with the topmost last, so being last in the list
    // means being drawn above the viewport.
    EXPECT_EQ(window_.children().last(), host) << "raised above the viewport";
}

TEST_F(NativeWindowHost, FollowsMovesAndResizesInTheSameEvent)
{
    placeholder_->show();
    QWidget* host = placeholder_->host();
    ASSERT_NE(host, nullptr);
    // The host is checked right after each call, without processing events; a host that followed
    // later would visibly lag behind.
    placeholder_->move(55, 66);
    EXPECT_EQ(host->geometry(), QRect(55, 66, 200, 24));
    placeholder_->resize(260, 30);
    EXPECT_EQ(host->geometry(), QRect(55, 66, 260, 30));
    EXPECT_EQ(host->mapToGlobal(QPoint(0, 0)), placeholder_->mapToGlobal(QPoint(0, 0)));
}

TEST_F(NativeWindowHost, HostsGivesBackAndKeepsTheHostedWidgetOverHides)
{
    QWidget owner;
    // A QPointer turns null when its widget is deleted, which lets the test notice if the host
    // took the hosted widget down with it.
    QPointer<QWidget> stuff = colouredWidget(&owner, Qt::green, QSize(220, 30));

    placeholder_->setStuff(stuff); // while hidden: waits in the placeholder
    // The placeholder takes over the widget's size, growing from 200x24 to 220x30.
    EXPECT_EQ(placeholder_->size(), QSize(220, 30));
    EXPECT_EQ(stuff->parentWidget(), placeholder_);

    placeholder_->show();
    ASSERT_NE(placeholder_->host(), nullptr);
    EXPECT_EQ(stuff->parentWidget(), placeholder_->host());
    EXPECT_EQ(stuff->geometry(), QRect(0, 0, 220, 30));
    EXPECT_TRUE(stuff->isVisible());

    // Hosting it again changes nothing, not even the placeholder's size.
    placeholder_->resize(240, 28);
    placeholder_->setStuff(stuff);
    EXPECT_EQ(placeholder_->size(), QSize(240, 28));
    EXPECT_EQ(stuff->geometry(), QRect(0, 0, 240, 28));

    // Hiding drops the host, not the hosted widget.
    placeholder_->hide();
    // A host deleted with deleteLater() has to be really gone before the next checks. If the
    // hosted widget were still its child, it would be deleted now and the pointer would be null.
    flushDeletes();
    EXPECT_EQ(placeholder_->host(), nullptr);
    ASSERT_FALSE(stuff.isNull());
    EXPECT_FALSE(stuff->isVisible());
    placeholder_->show();
    ASSERT_NE(placeholder_->host(), nullptr);
    EXPECT_EQ(stuff->parentWidget(), placeholder_->host());

    placeholder_->dropStuff();
    // The parent from before the first setStuff() is remembered across the hide and the second
    // host.
    EXPECT_EQ(stuff->parentWidget(), &owner);
    EXPECT_EQ(placeholder_->stuff(), nullptr);
}

TEST_F(NativeWindowHost, ANewHostedWidgetSendsTheOldOneBack)
{
    // Two owners, so that giving a widget back to the wrong one can't go unnoticed.
    QWidget ownerA, ownerB;
    QWidget* a = colouredWidget(&ownerA, Qt::green, QSize(210, 24));
    QWidget* b = colouredWidget(&ownerB, Qt::blue, QSize(230, 26));
    placeholder_->show();
    placeholder_->setStuff(a);
    placeholder_->setStuff(b);
    EXPECT_EQ(a->parentWidget(), &ownerA);
    EXPECT_EQ(b->parentWidget(), placeholder_->host());
    EXPECT_EQ(placeholder_->size(), QSize(230, 26));
    // The hosted widget has to leave the host before the host goes, or it would be destroyed as
    // the host's child.
    delete placeholder_; // gives b back
    placeholder_ = nullptr;
    EXPECT_EQ(b->parentWidget(), &ownerB);
}

TEST_F(NativeWindowHost, HostedWidgetDrawsOverTheOpenGLViewport)
{
    QWidget owner;
    // As large as the placeholder, so hosting it leaves the covered area at x 30 to 229 and y 40
    // to 63.
    QWidget* stuff = colouredWidget(&owner, QColor(0, 255, 0), QSize(200, 24));
    placeholder_->setStuff(stuff);
    placeholder_->show();
    QCoreApplication::processEvents();
    const QImage shot = window_.grab().toImage();
    if (const char* folder = std::getenv("CORVANTA_GPU_SHOTS"))
        shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("gpu_native_host.png")));
    ASSERT_EQ(shot.size(), QSize(400, 300));
    // The middle of the placeholder: 30 + 200 / 2 and 40 + 24 / 2. The mask removes alpha, which
    // the grabbed image may set.
    EXPECT_EQ(shot.pixel(130, 52) & 0xFFFFFF, 0x00FF00u) << "the hosted widget";
    EXPECT_EQ(shot.pixel(10, 10) & 0xFFFFFF, 0xFF0000u) << "the viewport's frame";
    // Row 70 lies past the placeholder's last row, 63, so the viewport's red has to show again.
    EXPECT_EQ(shot.pixel(130, 70) & 0xFFFFFF, 0xFF0000u) << "below the placeholder";
}

} // namespace
