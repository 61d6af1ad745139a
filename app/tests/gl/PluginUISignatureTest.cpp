// The signature over the After view of the real window: what the view shows
// is what Apply writes (the stage's own blend of the same decor), it follows
// the signature panel as the user changes it, and options left to the
// picture (a size of 0, a family that cannot draw the text) come out as a
// run without the window paints them.
#include "EditorTestSupport.h"

#include "app/ArtsignPanelUIForm.h"
#include "app/NuvelImage.h"
#include "app/OptionsBlock.h"
#include "document/TextLayer.h"
#include "effect/DataUtils.h"
#include "effect/signature/ArtSign.h"
#include "effect/signature/ReadableSign.h"
#include "effect/signature/SignFont.h"
#include "filedialog/NuvelFileDialog.h"
#include "gpu/FastViewport.h"
#include "gpu/ViewportHooks.h"
#include "gui/NuvelParam.h"
#include "gui/PowerParam.h"
#include "imagewindow/ImageWindowWidget.h"

#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

using namespace editortest;
using Nuvel::IRect;
using Nuvel::Signature::ArtsignOption;

namespace {

// Shows the signature page as a user does: a click on its tab.
void openSignaturePage(PluginUI& w)
{
    QTabBar* bar = w.ui.tabWidget->tabBar();
    int const index = w.ui.tabWidget->indexOf(w.ui.pageSign);
    ASSERT_GE(index, 0);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    ASSERT_EQ(w.ui.tabWidget->currentWidget(), w.ui.pageSign);
}

void typeInto(QLineEdit* edit, QString const& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QImage frameOf(PluginUI& w)
{
    settle();
    return w.ui.mainView->MasterViewport()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

// The viewport position of image pixel (0, 0) at the view's zoom of 1.
QPoint imageOrigin(PluginUI& w)
{
    Nuvel::GPU::FastViewport* v = w.ui.mainView->MasterViewport();
    Nuvel::GPU::ViewportHooks const& h = Nuvel::GPU::viewportHooks();
    EXPECT_NEAR(h.imageZoom(v), 1.0, 1e-9);
    Nuvel::DPoint const o = h.image2Viewport(v, Nuvel::DPoint(0, 0));
    return QPoint(int(std::lround(o.x)), int(std::lround(o.y)));
}

QImage toImage(Nuvel::DataStorage::PixelPlane const& plane)
{
    using namespace Nuvel::DataStorage;
    QImage out(plane.width(), plane.height(), QImage::Format_RGB32);
    std::vector<std::uint8_t> ch[3];
    Channel const rgb[3] = {chRed, chGreen, chBlue};
    for (int c = 0; c < 3; ++c) {
        ch[c].resize(std::size_t(plane.width()) * std::size_t(plane.height()));
        getData(*plane.channelReadOnly(rgb[c]), plane.rect(), ch[c].data(), unsigned(plane.width()));
    }
    for (int y = 0; y < plane.height(); ++y)
        for (int x = 0; x < plane.width(); ++x) {
            std::size_t const i = std::size_t(y) * std::size_t(plane.width()) + std::size_t(x);
            out.setPixel(x, y, qRgb(ch[0][i], ch[1][i], ch[2][i]));
        }
    return out;
}

int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Compares the frame over the picture with the picture Apply writes:
// (pixels beyond `tolerance`, pixels the signature changes in `painted`).
struct Match {
    int off = 0;
    int signed_ = 0;
};
Match compare(QImage const& frame, QPoint origin, QImage const& painted, QImage const& picture, int tolerance)
{
    Match m;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            QRgb const want = painted.pixel(x, y);
            if (channelDistance(frame.pixel(origin.x() + x, origin.y() + y), want) > tolerance)
                ++m.off;
            if (channelDistance(want, picture.pixel(x, y)) > 8)
                ++m.signed_;
        }
    return m;
}

// The picture as Apply writes it with the panel's renderer.
QImage applied(PluginUI& w)
{
    Nuvel::DataStorage::PixelPlane plane = Nuvel::Effect::DataUtils::fullPlane(w.document().resultPyramid());
    w.ui.artsignPanel->renderer().signApplyTo(plane);
    return toImage(plane);
}

void saveShot(QImage const& image, char const* name)
{
    QByteArray const folder = qgetenv("CORVANTA_WINDOW_SHOTS");
    if (!folder.isEmpty())
        image.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
}

// A picture the signature stage cannot draw as it is (a JPEG cut short: a
// grey fill where its data ends) is refused in the panel as a run without
// the window refuses it: the Image box keeps the picture it had, a message
// names the file and the plain reason (the panel keeps its width), the open
// dialog comes again, the After view keeps its signature, and the picture
// the next session remembers is the one kept.
TEST(PluginUISignature, ADamagedPictureIsRefusedInThePanelWhichKeepsThePreviousOne)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    QString const good = files.filePath(QStringLiteral("sign.png"));
    QString const cut = files.filePath(QStringLiteral("cut.jpg"));
    {
        QImage picture(120, 60, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(200, 30 + x, 40 + y));
        ASSERT_TRUE(picture.save(good));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(picture.scaled(400, 300).save(&buffer, "JPG", 90));
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpeg.left(jpeg.size() / 2));
    }
    // A photo whose entropy-coded data libjpeg finds corrupt and reads on
    // past (host/tests/data): its pixels are mostly wrong.
    QString const corrupt = files.filePath(QStringLiteral("corrupt.jpg"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANTA_SOURCE_DIR "/host/tests/data/corrupt-data.jpg"), corrupt));

    short code = 0;
    auto w = freshWindow(&code);
    w->loadOnFirstShow = false;
    w->resize(1200, 820);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    putPicture(*w, 420, 300);
    w->ui.artsignPanel->updateDataSize();
    w->setAfter();
    openSignaturePage(*w);
    Ui_ArtsignPanelUIClass* form = w->ui.artsignPanel->form();
    if (!form->signBoxImage->isChecked())
        clickGroupCheck(form->signBoxImage);
    ASSERT_TRUE(form->signBoxImage->isChecked());

    // The user chooses a file in the program's own open dialog: typed in,
    // then Open. A refused one brings a message, then the dialog again,
    // which the user cancels.
    auto typeIn = [](QString const& path) {
        return [path](QWidget* shown) {
            auto* d = qobject_cast<Nuvel::Document::FileFormat::NuvelFileDialog*>(shown);
            if (!d)
                return false;
            if (path.isEmpty()) {
                d->reject();
                return true;
            }
            // The name is left alone while its editor has focus.
            if (QWidget* focus = QApplication::focusWidget())
                focus->clearFocus();
            d->selectFile(path);
            QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
            return true;
        };
    };
    QString said;
    auto choose = [&](QString const& path, bool refused) {
        std::vector<DialogAnswerer::Step> steps{typeIn(path)};
        if (refused) {
            steps.push_back([&said](QWidget* shown) {
                auto* box = qobject_cast<QMessageBox*>(shown);
                if (!box)
                    return false;
                said = box->text();
                saveShot(box->grab().toImage(), "signature-picture-refused.png");
                box->done(QMessageBox::Ok);
                return true;
            });
            steps.push_back(typeIn(QString()));
        }
        DialogAnswerer user(steps);
        QTest::mouseDClick(form->signImage, Qt::LeftButton);
        settle();
        EXPECT_TRUE(user.done()) << "dialogs left for " << path.toStdString() << ": "
                                 << user.seen.join(QStringLiteral(", ")).toStdString();
    };
    int const panelWidth = w->ui.artsignPanel->width();
    choose(good, false);
    ASSERT_EQ(form->signImage->fileName(), good);
    QImage const kept = form->signImage->image();
    QImage const signedFrame = frameOf(*w);

    choose(cut, true);
    EXPECT_EQ(form->signImage->fileName(), good);
    EXPECT_EQ(form->signImage->image(), kept);
    EXPECT_EQ(said, QStringLiteral("cut.jpg is damaged: the file ends before the image is complete"));
    EXPECT_EQ(w->ui.artsignPanel->width(), panelWidth);
    // The same check as a run without the window, which names the format's
    // reason on the command line.
    ArtsignOption probe;
    probe.image.fileName = cut;
    QString why;
    QString refusal;
    EXPECT_FALSE(Nuvel::Signature::ArtSign::signLoadImage(probe, &why, &refusal));
    EXPECT_EQ(refusal, said);
    EXPECT_TRUE(why.contains(QStringLiteral("The signature picture %1 is damaged").arg(cut))) << why.toStdString();
    Nuvel::sPluginOption options;
    w->getOptions(options);
    EXPECT_TRUE(options.artsign.enabled && options.artsign.useImage);
    EXPECT_EQ(options.artsign.image.fileName, good);
    EXPECT_EQ(frameOf(*w), signedFrame);
    saveShot(w->grab().toImage(), "window-signature-refused.png");

    // A picture whose data libjpeg found corrupt is refused the same way,
    // with libjpeg's words and count: the picture kept.
    choose(corrupt, true);
    EXPECT_EQ(form->signImage->fileName(), good);
    EXPECT_EQ(form->signImage->image(), kept);
    EXPECT_TRUE(said.startsWith(QStringLiteral("corrupt.jpg is damaged: ")) &&
                said.contains(QStringLiteral("Corrupt JPEG data: 47 extraneous bytes before marker 0xd9")) &&
                said.contains(QStringLiteral("warnings: 1")))
        << said.toStdString();
    probe.image.fileName = corrupt;
    EXPECT_FALSE(Nuvel::Signature::ArtSign::signLoadImage(probe, &why, &refusal));
    EXPECT_EQ(refusal, said);
    EXPECT_EQ(frameOf(*w), signedFrame);
    saveShot(w->grab().toImage(), "window-signature-corrupt-refused.png");

    // The next session remembers the picture kept.
    w.reset();
    EXPECT_EQ(appSettings().value(QStringLiteral("signImageFile")).toString(), good);
}

TEST(PluginUISignature, TheAfterViewShowsWhatApplyWritesAndFollowsThePanel)
{
    short code = 0;
    auto w = freshWindow(&code, {{QStringLiteral("InitZoom"), true}});
    w->loadOnFirstShow = false;
    w->resize(1200, 820);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    putPicture(*w, 420, 300);
    w->ui.artsignPanel->updateDataSize(); // as a finished host load does
    w->zoomInit();
    w->setAfter();
    openSignaturePage(*w);
    Ui_ArtsignPanelUIClass* form = w->ui.artsignPanel->form();
    // Start from no signature.
    if (form->signBoxText->isChecked())
        clickGroupCheck(form->signBoxText);
    if (form->signBoxImage->isChecked())
        clickGroupCheck(form->signBoxImage);
    ASSERT_FALSE(form->signBoxText->isChecked() || form->signBoxImage->isChecked());
    QPoint const origin = imageOrigin(*w);
    QImage const picture = toImage(Nuvel::Effect::DataUtils::fullPlane(w->document().resultPyramid()));
    QImage const bare = frameOf(*w);
    w->setBefore(true);
    QImage const bareBefore = frameOf(*w);
    w->setAfter();
    // The view shows the picture as it is (the tolerance of the display
    // path is what the signature is compared with below).
    int const tolerance = 3;
    EXPECT_EQ(compare(bare, origin, picture, picture, tolerance).off, 0);

    // The user switches the text signature on and types a name.
    clickGroupCheck(form->signBoxText);
    ASSERT_TRUE(form->signBoxText->isChecked());
    {
        int const family = form->signFontFamily->findText(Nuvel::Document::BundledTextFontFamily());
        ASSERT_GE(family, 0);
        form->signFontFamily->setCurrentIndex(family);
        emit form->signFontFamily->activated(family);
    }
    typeInto(form->signTextEdit, QStringLiteral("Anna Lee"));
    form->signFontSize->setValue(20);
    QImage const shown = frameOf(*w);
    saveShot(shown, "signature-after-view.png");
    Match const first = compare(shown, origin, applied(*w), picture, tolerance);
    EXPECT_EQ(first.off, 0);
    EXPECT_GT(first.signed_, 200); // a visible signature
    // Bottom right, where the stage puts it by default.
    IRect const at = w->ui.artsignPanel->renderer().targetRect();
    EXPECT_EQ(at.right, 420);
    EXPECT_EQ(at.bottom, 300);

    // A location button moves it: top left now, nothing left at the old place.
    QTest::mouseClick(form->btnMove_1, Qt::LeftButton);
    IRect const moved = w->ui.artsignPanel->renderer().targetRect();
    EXPECT_EQ(moved.left, 0);
    EXPECT_EQ(moved.top, 0);
    QImage const movedFrame = frameOf(*w);
    saveShot(movedFrame, "signature-after-view-moved.png");
    EXPECT_EQ(compare(movedFrame, origin, applied(*w), picture, tolerance).off, 0);

    // A colour and the opacity change the look as Apply would.
    form->signForeground->setColor(int(0xFFC02020));
    form->signOpacity->spinBox()->setValue(50);
    emit form->signOpacity->spinBox()->editingFinished();
    QImage const faded = frameOf(*w);
    saveShot(faded, "signature-after-view-faded.png");
    Match const half = compare(faded, origin, applied(*w), picture, tolerance);
    EXPECT_EQ(half.off, 0);
    EXPECT_GT(half.signed_, 100);

    // The Before view does not show it; the After view shows it again.
    w->setBefore(true);
    // Inside the preview frame the Before view shows the preview as it
    // renders; everywhere else it is the bare photo, the signature's place
    // included.
    QImage const before = frameOf(*w);
    {
        IRect const frame = w->previewTool().EffectRect();
        auto inFrame = [&](int x, int y) {
            return x >= frame.left - 2 && x < frame.right + 2 && y >= frame.top - 2 && y < frame.bottom + 2;
        };
        int outside = 0, changed = 0;
        for (int y = moved.top; y < moved.bottom; ++y)
            for (int x = moved.left; x < moved.right; ++x)
                if (!inFrame(x, y))
                    ++outside;
        ASSERT_GT(outside, 100); // the signature lies (partly) outside the frame
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (!inFrame(x, y) &&
                    before.pixel(origin.x() + x, origin.y() + y) != bareBefore.pixel(origin.x() + x, origin.y() + y))
                    ++changed;
        EXPECT_EQ(changed, 0);
    }
    w->setAfter();
    EXPECT_EQ(compare(frameOf(*w), origin, applied(*w), picture, tolerance).off, 0);

    // A picture signature: the well loads the file, the Image box is
    // switched on (the Text box goes off), the view shows the picture.
    ASSERT_TRUE(form->signImage->myClicked(QStringLiteral(CORVANTA_SOURCE_DIR "/app/tests/data/sign.png")));
    clickGroupCheck(form->signBoxImage);
    ASSERT_TRUE(form->signBoxImage->isChecked());
    ASSERT_FALSE(form->signBoxText->isChecked());
    ASSERT_TRUE(w->ui.artsignPanel->renderer().usesImage());
    QImage const pictured = frameOf(*w);
    saveShot(pictured, "signature-after-view-picture.png");
    Match const image = compare(pictured, origin, applied(*w), picture, tolerance);
    EXPECT_EQ(image.off, 0);
    EXPECT_GT(image.signed_, 50);

    // Switched off, the view is the bare picture again.
    clickGroupCheck(form->signBoxImage);
    ASSERT_FALSE(form->signBoxText->isChecked() || form->signBoxImage->isChecked());
    EXPECT_EQ(compare(frameOf(*w), origin, picture, picture, tolerance).off, 0);
}

// The signature records of a recorded action as scripts/paint.sh writes
// them for a text: no size and no colours (left to the picture), and the
// family given.
ArtsignOption recordedSignature(QString const& family)
{
    boost::property_tree::ptree records;
    auto add = [&records](char const* code, char const* type, std::string const& value) {
        boost::property_tree::ptree r;
        r.put("n", code);
        r.put("t", type);
        r.put("v", value);
        records.push_back({"", r});
    };
    add("kSap", "bool", "1");
    add("kSUI", "bool", "0");
    add("kSTB", "TEXT", "Hello");
    add("kSFa", "TEXT", family.toStdString());
    Nuvel::OptionsBlock block;
    block.initNew();
    block.artsign.loadFrom(records);
    return block.options().artsign;
}

QString mathFamily()
{
    int const id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/lyx/cmsy10.ttf"));
    return id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty()
               ? QFontDatabase::applicationFontFamilies(id).first()
               : QString();
}

std::vector<std::uint8_t> decorBytes(Nuvel::Signature::ArtSign const& s)
{
    using namespace Nuvel::DataStorage;
    PixelPlane const& d = s.decor();
    std::vector<std::uint8_t> all;
    for (Channel c : {chRed, chGreen, chBlue, chAlpha}) {
        std::vector<std::uint8_t> b(std::size_t(d.width()) * std::size_t(d.height()));
        getData(*d.channelReadOnly(c), d.rect(), b.data(), unsigned(d.width()));
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

// The Text panel of a first window starts from the size the command line
// chooses from the picture's shorter side (not a fixed size that cannot fit
// a small photo), and a size the user types that would not fit is drawn
// reduced to fit, as a run without the window draws it: the signature lies
// whole on the picture, and the size box shows the size drawn once the edit
// ends (never while the digits are typed). A size that fits stays as typed.
TEST(PluginUISignature, TheTextStartsFromThePicturesSizeAndAlwaysLiesWholeOnIt)
{
    short code = 0;
    auto w = freshWindow(&code, {{QStringLiteral("InitZoom"), true}});
    w->loadOnFirstShow = false;
    w->resize(1200, 820);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    putPicture(*w, 451, 300); // the bundled example's size
    w->ui.artsignPanel->updateDataSize();
    w->zoomInit();
    w->setAfter();
    openSignaturePage(*w);
    Ui_ArtsignPanelUIClass* form = w->ui.artsignPanel->form();
    EXPECT_EQ(form->signFontSize->intValue(), Nuvel::Signature::readableSize(300));
    ArtsignOption shown;
    w->ui.artsignPanel->fromScreenTo(shown);
    EXPECT_EQ(shown.font.size, 0); // still the picture's to choose
    if (!form->signBoxText->isChecked())
        clickGroupCheck(form->signBoxText);
    ASSERT_TRUE(form->signBoxText->isChecked());
    {
        int const family = form->signFontFamily->findText(Nuvel::Document::BundledTextFontFamily());
        ASSERT_GE(family, 0);
        form->signFontFamily->setCurrentIndex(family);
        emit form->signFontFamily->activated(family);
    }
    typeInto(form->signTextEdit, QStringLiteral("NUVEL Corvanta"));
    settle();
    Nuvel::Signature::ArtSign const& sign = w->ui.artsignPanel->renderer();
    auto whole = [&] {
        return sign.sourceRect() == Nuvel::Detail::RectT<int>(0, 0, sign.decor().width(), sign.decor().height());
    };
    EXPECT_TRUE(whole());
    saveShot(frameOf(*w), "signature-from-the-picture.png");

    // The user types 32: too large for 451 pixels. While the digits are
    // typed the box holds them; once the edit ends the box shows the size
    // drawn, the size a run without the window reduces the same options to
    // (and draws the same decor from).
    w->ui.artsignPanel->fromScreenTo(shown);
    QSpinBox* box = form->signFontSize->spinBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("32"));
    settle();
    EXPECT_EQ(box->text(), QStringLiteral("32"));
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    ArtsignOption commandLine = shown;
    commandLine.font.size = 32;
    Nuvel::Signature::ArtSign alone;
    alone.area = IRect(0, 0, 451, 300);
    int reducedFrom = 0;
    Nuvel::Signature::makeReadable(commandLine, alone,
                                   Nuvel::Effect::DataUtils::fullPlane(w->document().resultPyramid()), &reducedFrom);
    EXPECT_EQ(reducedFrom, 32);
    ASSERT_LT(commandLine.font.size, 32);
    EXPECT_EQ(form->signFontSize->intValue(), commandLine.font.size);
    EXPECT_EQ(box->text(), QString::number(commandLine.font.size));
    w->ui.artsignPanel->fromScreenTo(shown);
    EXPECT_EQ(shown.font.size, commandLine.font.size);
    EXPECT_TRUE(whole());
    EXPECT_EQ(sign.targetRect(), alone.targetRect());
    EXPECT_EQ(decorBytes(sign), decorBytes(alone));
    EXPECT_EQ(sign.targetRect().right, 451);
    EXPECT_GE(sign.targetRect().left, 0);
    saveShot(frameOf(*w), "signature-reduced-to-fit.png");
    saveShot(w->grab().toImage(), "window-signature-size-drawn.png");
    int const largest = commandLine.font.size;

    // A size that fits stays as typed.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(largest - 3));
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    EXPECT_EQ(form->signFontSize->intValue(), largest - 3);
    w->ui.artsignPanel->fromScreenTo(shown);
    EXPECT_EQ(shown.font.size, largest - 3);
    EXPECT_TRUE(whole());

    // A longer text that no longer fits at that size: the box follows the
    // size drawn at once.
    typeInto(form->signTextEdit, QStringLiteral("NUVEL Corvanta NUVEL Corvanta"));
    settle();
    EXPECT_TRUE(whole());
    EXPECT_LT(form->signFontSize->intValue(), largest - 3);
    ArtsignOption longer = shown;
    longer.text.text = QStringLiteral("NUVEL Corvanta NUVEL Corvanta");
    Nuvel::Signature::ArtSign alone2;
    alone2.area = IRect(0, 0, 451, 300);
    Nuvel::Signature::makeReadable(longer, alone2,
                                   Nuvel::Effect::DataUtils::fullPlane(w->document().resultPyramid()));
    EXPECT_EQ(form->signFontSize->intValue(), longer.font.size);
    saveShot(frameOf(*w), "signature-longer-text-reduced.png");
}

// A text too long for the picture even at the smallest size (a long
// signature on a small photo): the size box shows the size drawn, also
// when the size was left to the picture, and a note under it says that the
// text is cut at the picture's edge, as the command line says it; a text
// that fits hides the note again.
TEST(PluginUISignature, ATextThatDoesNotFitEvenAtTheSmallestSizeIsSaidCut)
{
    short code = 0;
    auto w = freshWindow(&code);
    w->loadOnFirstShow = false;
    w->resize(1200, 820);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    putPicture(*w, 120, 81);
    w->ui.artsignPanel->updateDataSize();
    w->setAfter();
    openSignaturePage(*w);
    Ui_ArtsignPanelUIClass* form = w->ui.artsignPanel->form();
    if (!form->signBoxText->isChecked())
        clickGroupCheck(form->signBoxText);
    ASSERT_TRUE(form->signBoxText->isChecked());
    {
        int const family = form->signFontFamily->findText(Nuvel::Document::BundledTextFontFamily());
        ASSERT_GE(family, 0);
        form->signFontFamily->setCurrentIndex(family);
        emit form->signFontFamily->activated(family);
    }
    ArtsignOption shown;
    w->ui.artsignPanel->fromScreenTo(shown);
    ASSERT_EQ(shown.font.size, 0); // left to the picture: 7
    typeInto(form->signTextEdit, QStringLiteral("Anna Smith, Berlin Studio 2026"));
    settle();
    EXPECT_EQ(form->signFontSize->intValue(), Nuvel::Signature::kSmallestFittedSize);
    EXPECT_FALSE(form->signFitNote->isHidden());
    EXPECT_EQ(form->signFitNote->text(),
              QStringLiteral("The text does not fit on the picture, not even at size 4: it is cut at the picture's edge."));
    // What a run without the window draws and says.
    w->ui.artsignPanel->fromScreenTo(shown);
    Nuvel::Signature::ArtSign alone;
    alone.area = IRect(0, 0, 120, 81);
    int reducedFrom = 0;
    bool cut = false;
    Nuvel::Signature::makeReadable(shown, alone, Nuvel::Effect::DataUtils::fullPlane(w->document().resultPyramid()),
                                   &reducedFrom, &cut);
    EXPECT_TRUE(cut);
    EXPECT_EQ(shown.font.size, form->signFontSize->intValue());
    saveShot(w->ui.artsignPanel->grab().toImage(), "signature-cut-note.png");

    // A short text fits at the picture's size: no note, the box shows 7.
    typeInto(form->signTextEdit, QStringLiteral("AS"));
    settle();
    EXPECT_TRUE(form->signFitNote->isHidden());
    EXPECT_EQ(form->signFontSize->intValue(), Nuvel::Signature::readableSize(81));
}

struct RememberedCase {
    char const* name;
    std::function<QString()> family;
    bool kept; // the Font box shows the family itself
};

class PluginUISignatureOptions : public ::testing::TestWithParam<RememberedCase> {};

// The options the window is given (a replayed action with the window, or
// the remembered ones) paint as a run without the window paints them.
TEST_P(PluginUISignatureOptions, TheWindowPaintsTheSignatureTheCommandLinePaints)
{
    RememberedCase const& c = GetParam();
    QString const family = c.family();
    ASSERT_FALSE(family.isEmpty()) << "fonts-lyx is not installed";
    short code = 0;
    auto w = freshWindow(&code);
    w->loadOnFirstShow = false;
    w->resize(1200, 820);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    Nuvel::sPluginOption options;
    w->getOptions(options);
    options.artsign = recordedSignature(family);
    ASSERT_EQ(options.artsign.font.size, 0);
    w->setOptions(options);
    putPicture(*w, 600, 450);
    w->ui.artsignPanel->updateDataSize();
    w->zoomInit();
    w->setAfter();
    settle();
    Ui_ArtsignPanelUIClass* form = w->ui.artsignPanel->form();

    // The size chosen from the picture, as the command line chooses it.
    int const readable = Nuvel::Signature::readableSize(450);
    EXPECT_EQ(form->signFontSize->intValue(), readable);
    EXPECT_GE(2 * readable, 18); // not the unreadable 8 pixels of size 4
    // The Font box shows the family the text is drawn in.
    QString const used = Nuvel::Signature::drawingFamily(family, QStringLiteral(" Hello "));
    EXPECT_EQ(form->signFontFamily->currentText(), used);
    EXPECT_FALSE(used.isEmpty());
    if (c.kept)
        EXPECT_EQ(used, family);
    else
        EXPECT_NE(used.toLower(), family.toLower());
    EXPECT_TRUE(Nuvel::Signature::familyDraws(used, QStringLiteral("Hello")));

    // The decor shown is the one the run without the window makes.
    Nuvel::Signature::ArtSign alone;
    alone.area = IRect(0, 0, 600, 450);
    ArtsignOption commandLine = recordedSignature(family);
    Nuvel::Signature::makeReadable(commandLine, alone,
                                   Nuvel::Effect::DataUtils::fullPlane(w->document().resultPyramid()));
    Nuvel::Signature::ArtSign const& shown = w->ui.artsignPanel->renderer();
    EXPECT_EQ(shown.targetRect(), alone.targetRect());
    EXPECT_EQ(decorBytes(shown), decorBytes(alone));
    saveShot(frameOf(*w), (std::string("signature-options-") + c.name + ".png").c_str());

    // Read back, the size is still the picture's to choose; a size the
    // user types is the user's.
    ArtsignOption back;
    w->ui.artsignPanel->fromScreenTo(back);
    EXPECT_EQ(back.font.size, 0);
    QSpinBox* box = form->signFontSize->spinBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("30"));
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    w->ui.artsignPanel->fromScreenTo(back);
    EXPECT_EQ(back.font.size, 30);
}

INSTANTIATE_TEST_SUITE_P(
    Families, PluginUISignatureOptions,
    ::testing::Values(RememberedCase{"Bundled", [] { return Nuvel::Document::BundledTextFontFamily(); }, true},
                      RememberedCase{"NotInstalled", [] { return QStringLiteral("No Such Family Anywhere"); }, false},
                      RememberedCase{"MathFont", mathFamily, false}),
    [](::testing::TestParamInfo<RememberedCase> const& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The picture Apply writes: the window's options as Apply takes them, the
// signature made and fitted afresh on the painting as the write-back and a
// run without the window do (FilterEntry), and blended in.
QImage written(PluginUI& w, ArtsignOption* drawn = nullptr)
{
    Nuvel::sPluginOption options;
    w.getOptions(options);
    Nuvel::DataStorage::PixelPlane plane = Nuvel::Effect::DataUtils::fullPlane(w.document().resultPyramid());
    Nuvel::Signature::ArtSign sign;
    sign.area = IRect(0, 0, plane.width(), plane.height());
    Nuvel::Signature::makeReadable(options.artsign, sign, plane);
    sign.signApplyTo(plane);
    if (drawn)
        *drawn = options.artsign;
    return toImage(plane);
}

struct SideCase {
    char const* name;
    std::vector<int> clicks; // location buttons, in order
    int side;                // where the signature lies then
    int alignment;
};

void PrintTo(SideCase const& c, std::ostream* os) { *os << c.name; }

class PluginUISignatureSides : public ::testing::TestWithParam<SideCase> {};

} // namespace

// A text too long for its place, put along each side of the bundled
// example's size (451 x 300) with the location buttons: along the left and
// right it is turned a quarter, its length then lies along the 300 pixels of
// the height, and it is drawn reduced to fit there. The After view shows it
// as the file Apply writes has it, pixel for pixel within the display's
// tolerance: whole, at the size drawn (which the size box shows); top and
// bottom, where the text lies along the width, as the control rows.
TEST_P(PluginUISignatureSides, TheAfterViewShowsTheSignatureAsApplyWritesIt)
{
    SideCase const& c = GetParam();
    short code = 0;
    auto w = freshWindow(&code, {{QStringLiteral("InitZoom"), true}});
    w->loadOnFirstShow = false;
    w->resize(1200, 820);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    putPicture(*w, 451, 300);
    w->ui.artsignPanel->updateDataSize();
    w->zoomInit();
    w->setAfter();
    openSignaturePage(*w);
    Ui_ArtsignPanelUIClass* form = w->ui.artsignPanel->form();
    if (!form->signBoxText->isChecked())
        clickGroupCheck(form->signBoxText);
    ASSERT_TRUE(form->signBoxText->isChecked());
    {
        int const family = form->signFontFamily->findText(Nuvel::Document::BundledTextFontFamily());
        ASSERT_GE(family, 0);
        form->signFontFamily->setCurrentIndex(family);
        emit form->signFontFamily->activated(family);
    }
    typeInto(form->signTextEdit, QStringLiteral("NUVEL Corvanta"));
    // 32 is too large along any side: at the bottom right, where the
    // signature starts, it is drawn reduced to fit the width.
    QSpinBox* box = form->signFontSize->spinBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("32"));
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    int const alongTheWidth = form->signFontSize->intValue();
    ASSERT_LT(alongTheWidth, 32);
    for (int n : c.clicks)
        QTest::mouseClick(form->moveButton(n), Qt::LeftButton);
    settle();
    QPoint const origin = imageOrigin(*w);
    QImage const picture = toImage(Nuvel::Effect::DataUtils::fullPlane(w->document().resultPyramid()));
    ArtsignOption drawn;
    QImage const file = written(*w, &drawn);
    ASSERT_EQ(drawn.side, c.side);
    ASSERT_EQ(drawn.alignment, c.alignment);
    QImage const shown = frameOf(*w);
    saveShot(shown, (std::string("signature-side-") + c.name + ".png").c_str());
    Match const m = compare(shown, origin, file, picture, 3);
    EXPECT_EQ(m.off, 0) << "pixels where the After view differs from the written file";
    EXPECT_GT(m.signed_, 300);
    // The view's decor lies whole on the picture, at the size the box shows
    // and Apply draws.
    Nuvel::Signature::ArtSign const& sign = w->ui.artsignPanel->renderer();
    EXPECT_EQ(sign.sourceRect(), Nuvel::Detail::RectT<int>(0, 0, sign.decor().width(), sign.decor().height()));
    EXPECT_EQ(form->signFontSize->intValue(), drawn.font.size);
    bool const turned = c.side == ArtsignOption::LeftSide || c.side == ArtsignOption::RightSide;
    if (turned)
        EXPECT_LT(drawn.font.size, alongTheWidth);
    else
        EXPECT_EQ(drawn.font.size, alongTheWidth);

    // Back at the bottom, the text has the width's room again: the size
    // asked for is reduced only as far as that needs.
    if (turned) {
        QTest::mouseClick(form->moveButton(8), Qt::LeftButton);
        settle();
        ArtsignOption back;
        QImage const again = written(*w, &back);
        EXPECT_EQ(back.side, int(ArtsignOption::BottomSide));
        EXPECT_EQ(back.font.size, alongTheWidth);
        EXPECT_EQ(form->signFontSize->intValue(), alongTheWidth);
        EXPECT_EQ(compare(frameOf(*w), origin, again, picture, 3).off, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sides, PluginUISignatureSides,
    // From the bottom right, where the signature starts: a side button
    // keeps the corner's end, the corner's button again takes it off.
    ::testing::Values(SideCase{"Left", {4}, ArtsignOption::LeftSide, ArtsignOption::AlignRight},
                      SideCase{"Right", {6}, ArtsignOption::RightSide, ArtsignOption::AlignLeft},
                      SideCase{"LeftMiddle", {9, 4}, ArtsignOption::LeftSide, ArtsignOption::AlignCenter},
                      SideCase{"RightMiddle", {9, 6}, ArtsignOption::RightSide, ArtsignOption::AlignCenter},
                      SideCase{"LeftTop", {4, 1}, ArtsignOption::LeftSide, ArtsignOption::AlignLeft},
                      SideCase{"Top", {2}, ArtsignOption::TopSide, ArtsignOption::AlignRight},
                      SideCase{"Bottom", {8}, ArtsignOption::BottomSide, ArtsignOption::AlignCenter}),
    [](::testing::TestParamInfo<SideCase> const& info) { return std::string(info.param.name); });
