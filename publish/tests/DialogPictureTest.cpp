// The share dialog's look, checked against a golden picture pixel for pixel.
// The golden is tests/data/publish-dialog.png; on a difference the rendering
// is written as actual-publish-dialog.png to the working folder, to be
// looked at and, after a deliberate change, copied over the golden.

#include "publish/PublishDialog.h"
#include "publish/tests/PublishTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QProgressBar>
#include <QStyleFactory>

#include "gui/NuvelComboBox.h"

using namespace Nuvel::Publish;
using namespace Nuvel::Publish::Testing;

namespace {

// A gradient instead of one colour, so that a shifted, scaled or mirrored thumbnail changes
// pixels. The values stay within a byte: red runs from 40 to 239, green from 80 to 154 and blue
// from 160 down to 86.
QPixmap thumbnailPicture()
{
    QImage image(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 + x, 80 + y / 2, 160 - y / 2));
    return QPixmap::fromImage(image);
}

} // namespace

TEST(DialogPicture, ReadyToUploadLooksAsItsGolden)
{
    // The picture depends on the exact glyphs, so the font is loaded from a fixed file. The
    // assertion comes before the application font is changed; returning here leaves nothing to
    // restore.
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_GE(id, 0) << "fonts-dejavu-core is needed for the picture";
    const QFont oldFont = QApplication::font();
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    QApplication::setFont(font);
    // Declared outside the block below so that the dialog is destroyed before its style: a widget
    // does not own the style it is given.
    std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Fusion")));

    {
        PublishDialog dialog;
        dialog.setStyle(style.get());
        // A style set on a widget is not handed down to its children, so each one gets it too.
        // Otherwise they would be drawn in the style of the desktop the test runs on.
        for (QWidget* child : dialog.findChildren<QWidget*>())
            child->setStyle(style.get());
        dialog.SetWebView(false);
        PublishForm* f = dialog.form();
        // From here the form is filled by hand with the look of a finished sign-in, so no service
        // or browser takes part in the picture.
        f->usernameLabel->setText(QStringLiteral("You've signed in as  Ann Example"));
        f->comboLabel->setText(QStringLiteral("Album:"));
        f->comboLabel->show();
        f->comboBox->addItem(QStringLiteral("Holidays"));
        f->comboBox->show();
        f->albumCheckBox->show();
        f->textLabel->setText(QStringLiteral("Ready to upload"));
        f->progressBar->setRange(0, 100);
        f->progressBar->setValue(40);
        f->pixmapLabel->setPixmap(thumbnailPicture());
        // The size is fixed because the golden is compared at its exact size. The dialog is never
        // shown here, so polishing and laying out, which showing would do, are asked for
        // explicitly before the grab.
        dialog.resize(505, 296);
        dialog.ensurePolished();
        dialog.layout()->activate();

        // Both pictures are brought to the same format, so that pixel() compares like with like
        // whatever format the grab or the PNG decoder returned.
        const QImage actual = dialog.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QString name = QStringLiteral("publish-dialog.png");
        const QImage golden = QImage(QStringLiteral(CORVANTA_TEST_DATA "/") + name).convertToFormat(QImage::Format_ARGB32);
        // Stays 0 when the golden is missing or has another size, since the pixels cannot be
        // paired then. The condition after the loop therefore tests those two cases on their own.
        int differing = 0;
        if (!golden.isNull() && actual.size() == golden.size()) {
            for (int y = 0; y < actual.height(); ++y)
                for (int x = 0; x < actual.width(); ++x)
                    differing += actual.pixel(x, y) != golden.pixel(x, y);
        }
        if (golden.isNull() || actual.size() != golden.size() || differing > 0) {
            const QString out = QDir::current().filePath(QStringLiteral("actual-") + name);
            actual.save(out);
            // A failure that does not return, so the application font below is still restored for
            // the tests that follow.
            ADD_FAILURE() << "the dialog differs from " << name.toStdString() << " (" << differing
                          << " pixels; sizes " << actual.width() << "x" << actual.height() << " and "
                          << golden.width() << "x" << golden.height() << "); the rendering is in "
                          << out.toStdString();
        }
    }
    QApplication::setFont(oldFont);
}

namespace {

// A sign-in browser that cannot run, with the explanation the real one
// gives when the program runs as root.
class RootRefusedBrowser : public FakeSignInBrowser {
public:
    explicit RootRefusedBrowser(QObject* parent) : FakeSignInBrowser(parent)
    {
        // The wording is the same as in CreateWebEngineSignInBrowser and is part of the golden
        // picture; when one changes, the other and the picture have to follow.
        m_unavailable = QCoreApplication::translate(
            "Nuvel::Publish",
            "Signing in to a web service needs an ordinary user account: the sign-in browser does not run as root "
            "(the administrator), and its protection is never switched off. Start the program as your own user to "
            "share the painting.");
    }
};

} // namespace

// The dialog that explains why signing in cannot work: the text and Close.
TEST(DialogPicture, ASignInProblemLooksAsItsGolden)
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_GE(id, 0) << "fonts-dejavu-core is needed for the picture";
    const QFont oldFont = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Fusion")));
    // The factory is static, shared by the dialogs of the whole process and not set for one of
    // them, so it has to be in place before the dialog is constructed.
    PublishDialog::SetBrowserFactory([](QWidget* parent) { return new RootRefusedBrowser(parent); });
    {
        PublishDialog dialog;
        InstallFakeBrowser();
        dialog.setStyle(style.get());
        for (QWidget* child : dialog.findChildren<QWidget*>())
            child->setStyle(style.get());
        // Unlike the first test this one shows the dialog, because the explanation comes from the
        // dialog's own start-up and is not filled in by hand.
        dialog.show();
        RunTimersDueWithin(100);
        dialog.layout()->activate();
        // No size is set here, so the size the dialog chose for the long text is compared as well:
        // a different line break fails even before the pixels are looked at.
        const QImage actual = dialog.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QString name = QStringLiteral("publish-dialog-sign-in-problem.png");
        const QImage golden = QImage(QStringLiteral(CORVANTA_TEST_DATA "/") + name).convertToFormat(QImage::Format_ARGB32);
        int differing = 0;
        if (!golden.isNull() && actual.size() == golden.size()) {
            for (int y = 0; y < actual.height(); ++y)
                for (int x = 0; x < actual.width(); ++x)
                    differing += actual.pixel(x, y) != golden.pixel(x, y);
        }
        if (golden.isNull() || actual.size() != golden.size() || differing > 0) {
            const QString out = QDir::current().filePath(QStringLiteral("actual-") + name);
            actual.save(out);
            ADD_FAILURE() << "the dialog differs from " << name.toStdString() << " (" << differing
                          << " pixels; sizes " << actual.width() << "x" << actual.height() << " and "
                          << golden.width() << "x" << golden.height() << "); the rendering is in "
                          << out.toStdString();
        }
    }
    // Reached also after a mismatch, and after the dialog is gone, so the font change does not
    // leak into other tests.
    QApplication::setFont(oldFont);
}
