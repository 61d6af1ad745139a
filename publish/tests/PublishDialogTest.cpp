// The share dialog base: form, states of its controls, data source, and the
// encoding of the picture for upload.

#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "gui/NuvelComboBox.h"
#include "publish/PublishDialog.h"
#include "publish/SaveThread.h"
#include "publish/tests/PublishTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Publish;
using namespace Nuvel::Publish::Testing;

namespace {

// Picks the channel type by size alone: 1 byte is u8, 2 bytes u16, anything else float. A 4-byte
// integer would thus pass for float, so use it with unsigned char, unsigned short and float.
template <class T>
constexpr int typeOfDialog()
{
    return sizeof(T) == 1 ? ChannelType_u8 : sizeof(T) == 2 ? ChannelType_u16 : ChannelType_float;
}

const ChannelSet kRgbaDialog(4u, int(chRed), int(chGreen), int(chBlue), int(chAlpha));
const ChannelSet kRgbDialog(3u, int(chRed), int(chGreen), int(chBlue));

// A uniform picture; alpha (when present) everywhere `alpha`, with
// `oddAlpha` at one pixel when given.
template <class T>
std::unique_ptr<DataPyramid> picture(int w, int h, bool withAlpha, T alpha, const T* oddAlpha = nullptr)
{
    auto pyramid = std::make_unique<DataPyramid>(withAlpha ? kRgbaDialog : kRgbDialog, ChannelType(typeOfDialog<T>()),
                                                 ISize(w, h), DataPyramid::ProfilePtr());
    // Float channels run from 0 to 1, so 0.5 is a mid grey there; 100 suits the integer types. The
    // colour has no influence on the choice of format.
    const T grey = T(sizeof(T) == 4 ? T(0.5) : T(100));
    for (Channel c : {chRed, chGreen, chBlue})
        pyramid->channelWriteOnly(c)->fillRect(IRect(ISize(w, h)), &grey);
    if (withAlpha) {
        pyramid->channelWriteOnly(chAlpha)->fillRect(IRect(ISize(w, h)), &alpha);
        // The rectangle's far corner is exclusive: for 16 x 16 it is (8, 8, 9, 9), a single pixel.
        // The channel is opened for reading and writing because the rest of it must keep the value
        // just filled in.
        if (oddAlpha)
            pyramid->channelReadWrite(chAlpha)->fillRect(IRect(w / 2, h / 2, w / 2 + 1, h / 2 + 1), oddAlpha);
    }
    return pyramid;
}

// Replaces the start of the publisher's flow with a counter, so the base dialog can be shown
// without any sign-in. It also gives access to the size limit that real publishers set for
// themselves.
class CountingDialog : public PublishDialog {
public:
    using PublishDialog::PublishDialog;
    void OnShowBegins() override { ++starts; }
    void setLimit(QSize limit) { sizeLimit = limit; }
    int starts = 0;
};

// Stores the name in the metadata section and under the key from which the dialog takes the
// upload's name.
Document::shared_ptr<Document::MetaData> metadataWithName(const QString& name)
{
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    meta->rwGetSection("/TMP/FileHints")->SetValue("OriginalFilename", name);
    return meta;
}

} // namespace

// The upload's encoder makes its save options, whose panel is a widget, on
// the GUI thread when it is made, and releases them there when destroyed:
// made on the encoding thread, the panel raced the GUI thread's own
// widgets (heap corruption seen in the share scenarios). The encoding still
// runs on the thread, and the user's quality is the same afterwards.
TEST(SaveThread, MakesItsOptionsOnTheGuiThreadAndKeepsTheUserQuality)
{
    // A value of the user's that the encoder has to leave alone, checked again at the end.
    QSettings().setValue(QStringLiteral("FileOptions/Jpeg/Quality"), 55);
    PixelPlane plane(kRgbDialog, ChannelType(ChannelType_u8), ISize(40, 30), PixelPlane::ProfilePtr());
    const quint8 grey = 120;
    for (Channel c : {chRed, chGreen, chBlue})
        plane.channelWriteOnly(c)->fillRect(plane.rect(), &grey);
    // Counts the live option panels by the thread they belong to: the calling one or another. The
    // class is found by its name, so its header is not needed.
    auto panels = [] {
        int mine = 0, elsewhere = 0;
        for (QWidget* w : QApplication::allWidgets())
            if (w->inherits("Nuvel::Document::FileFormat::SaveOptionsJpeg"))
                ++(w->thread() == QThread::currentThread() ? mine : elsewhere);
        return std::make_pair(mine, elsewhere);
    };
    // Panels may exist already, so the checks below look at the difference and not at the absolute
    // number.
    const auto before = panels();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The thread writes into this buffer, so it has to be open before the start and stay alive
    // until the thread has ended.
    buffer.open(QIODevice::WriteOnly);
    {
        SaveThread thread(&buffer, QStringLiteral("jpeg"), plane, Document::shared_ptr<Document::MetaData>());
        const auto made = panels();
        EXPECT_EQ(made.first, before.first + 1) << "the options' panel is not made with the thread";
        // The second count is zero before the run and again after it: neither making the thread
        // nor encoding leaves a panel on another thread.
        EXPECT_EQ(made.second, 0);
        thread.start();
        // This blocks the GUI thread without running its event loop, so the encoding must finish
        // without help from GUI events.
        ASSERT_TRUE(thread.wait(30000));
        EXPECT_TRUE(thread.succeeded()) << qPrintable(thread.errorText());
        EXPECT_EQ(panels().second, 0);
    }
    buffer.close();
    // ASSERT, because the next lines index into the bytes. FF D8 is the marker that begins a JPEG
    // file.
    ASSERT_GT(bytes.size(), 2);
    EXPECT_EQ(quint8(bytes[0]), 0xFF);
    EXPECT_EQ(quint8(bytes[1]), 0xD8);
    // The block above has destroyed the thread, and its panel must have gone with it: the count is
    // back at the starting value.
    EXPECT_EQ(panels().first, before.first) << "the options' panel outlives the thread";
    EXPECT_EQ(QSettings().value(QStringLiteral("FileOptions/Jpeg/Quality")).toInt(), 55);
}

TEST(PublishDialog, FormHasItsWidgetsTextsAndStartState)
{
    PublishDialog dialog;
    PublishForm* f = dialog.form();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("publishui"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Publishing"));
    // The texts do not all follow the member names: btnEdit reads "Show" and btnFinish reads
    // "Close".
    const std::vector<std::pair<QPushButton*, const char*>> buttons = {
        {f->btnLogin, "Login"}, {f->btnUpload, "Upload"}, {f->btnEdit, "Show"},       {f->btnBack, "Back"},
        {f->btnCancel, "Cancel"}, {f->btnFinish, "Close"}, {f->btnSignOut, "Sign Out"}};
    for (const auto& [button, text] : buttons)
        EXPECT_EQ(button->text(), QString::fromLatin1(text));
    EXPECT_FALSE(f->btnBack->isEnabled());
    // isHidden is used because the dialog has not been shown: isVisible would be false for all its
    // widgets, hidden on purpose or not.
    EXPECT_TRUE(f->comboBox->isHidden());
    EXPECT_TRUE(f->comboLabel->isHidden());
    EXPECT_TRUE(f->albumCheckBox->isHidden());
    EXPECT_TRUE(f->logoLabel->isHidden());
    EXPECT_FALSE(f->comboBox->isEditable());
    EXPECT_EQ(f->textEdit->toPlainText(), QStringLiteral("Made with  NUVEL Corvanta"));
    // These two are looked up by object name, so renaming them in the form breaks the lookup
    // although it still compiles.
    EXPECT_NE(dialog.findChild<QWidget*>(QStringLiteral("webkitWidget")), nullptr);
    EXPECT_NE(dialog.findChild<QLabel*>(QStringLiteral("pixmapLabel")), nullptr);
    // Qt lets the title-bar buttons be chosen singly with this hint. With the close button left
    // out, the user leaves through the dialog's own buttons.
    EXPECT_TRUE(dialog.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(PublishDialog, FlowStartsOnceAfterTheFirstShow)
{
    CountingDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.starts, 0); // 50 ms later, not at once
    WaitFor([&] { return dialog.starts > 0; });
    EXPECT_EQ(dialog.starts, 1);
    // Showing the dialog again must not start the flow a second time, or a sign-in under way would
    // be begun anew.
    dialog.hide();
    dialog.show();
    RunTimersDueWithin(200); // a second start would have come by then
    EXPECT_EQ(dialog.starts, 1);
}

// A sign-in that cannot work is explained in the dialog, with Close only,
// and the publisher's flow never starts: a service of the fixed list
// without its client id in the settings, or a sign-in browser that says it
// cannot run.
namespace {

// The service's name is what the check for a client id goes by. It is set in the constructor and
// so is known before the first show.
class NamedDialog : public CountingDialog {
public:
    explicit NamedDialog(const QString& service) { serviceName = service; }
};

// A browser that reports a reason for not running. The dialog must show this text instead of
// starting.
class UnavailableBrowser : public FakeSignInBrowser {
public:
    explicit UnavailableBrowser(QObject* parent) : FakeSignInBrowser(parent)
    {
        m_unavailable = QStringLiteral("The sign-in browser could not be started (no display).");
    }
};

} // namespace

TEST(PublishDialog, ASignInThatCannotWorkIsExplainedAndNothingStarts)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("endpoints.ini"));
    // The variable makes the dialog read this file in place of the usual endpoints, so the cases
    // decide which client ids exist.
    qputenv("CORVANTA_PUBLISH_ENDPOINTS", QFile::encodeName(ini));
    // This object is made just to learn the path of the user's settings file, which the message
    // has to name.
    const QString clientsFile =
        QSettings(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("PublishClients")).fileName();
    struct Case {
        const char* what;
        const char* service;
        const char* clientId; // in the endpoints file; null: none
        bool unavailableBrowser;
        const char* says; // null: the flow starts
    };
    // The last case has a client id, so the browser is the one possible reason for its message.
    // "Elsewhere" is not in the fixed list and starts without an id.
    const Case cases[] = {
        {"Flickr without a client id", "Flickr", nullptr, false, "Sharing on Flickr needs the client id"},
        {"Google+ without a client id", "Google+", nullptr, false, "in the group [Google+] of"},
        {"Flickr with its client id", "Flickr", "key", false, nullptr},
        {"a name outside the list needs none", "Elsewhere", nullptr, false, nullptr},
        {"a browser that cannot run", "Flickr", "key", true, "could not be started (no display)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The block writes the file out before the dialog reads it. clear() removes the
            // previous case's id; without it the key written for one Flickr case would carry over.
            QSettings file(ini, QSettings::IniFormat);
            file.clear();
            if (c.clientId)
                file.setValue(QString::fromLatin1(c.service) + QStringLiteral("/clientId"), QString::fromLatin1(c.clientId));
        }
        // The factory is shared by all dialogs and is asked while a dialog is constructed. It is
        // set just before that and put back just after, so later cases get the usual fake.
        if (c.unavailableBrowser)
            PublishDialog::SetBrowserFactory([](QWidget* parent) { return new UnavailableBrowser(parent); });
        NamedDialog dialog(QString::fromLatin1(c.service));
        if (c.unavailableBrowser)
            InstallFakeBrowser();
        dialog.show();
        RunTimersDueWithin(200); // the flow's start, 50 ms after the show, has come
        PublishForm* f = dialog.form();
        // Cases without a message end here: the flow started once and there was nothing to report.
        if (!c.says) {
            EXPECT_EQ(dialog.starts, 1);
            EXPECT_TRUE(dialog.SignInProblem().isEmpty());
            continue;
        }
        EXPECT_EQ(dialog.starts, 0);
        EXPECT_TRUE(f->textLabel->text().contains(QLatin1String(c.says))) << qPrintable(f->textLabel->text());
        EXPECT_EQ(f->textLabel->text(), dialog.SignInProblem());
        // Someone lacking the client id must learn from the message both the file to edit and the
        // key to put there.
        if (!c.clientId) {
            EXPECT_TRUE(f->textLabel->text().contains(clientsFile)) << qPrintable(f->textLabel->text());
            EXPECT_TRUE(f->textLabel->text().contains(QLatin1String("\"clientId\"")));
        }
        EXPECT_TRUE(f->btnFinish->isVisible());
        // Leaving these away keeps Close as the way out. isVisible can be used here because the
        // dialog itself is on screen.
        for (QWidget* w : std::initializer_list<QWidget*>{f->btnLogin, f->btnUpload, f->btnEdit, f->btnBack,
                                                          f->btnCancel, f->webkitWidget})
            EXPECT_FALSE(w->isVisible()) << qPrintable(w->objectName());
        // Close ends with Accepted, while Cancel in a later test ends with Rejected.
        f->btnFinish->click();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        EXPECT_FALSE(dialog.isVisible());
    }
    // The loop uses EXPECT and no ASSERT, so this is reached even when a check fails, and later
    // tests do not look for a file in the removed directory.
    qunsetenv("CORVANTA_PUBLISH_ENDPOINTS");
}

// A progress bar counts in int, but upload sizes are 64-bit. The expected values follow from
// dividing both numbers by ten until the total is at most 8,000,000.
TEST(PublishDialog, UploadProgressIsScaledBelowEightMillion)
{
    PublishDialog dialog;
    struct Case {
        qint64 sent, total;
        int value, maximum;
    };
    // 50,000,000 is divided once and 8,000,000 not at all. 8,000,001 is divided once and loses its
    // remainder: 800,000, and 123 becomes 12. 9,000,000,000 needs four divisions, as 9,000,000 is
    // still too large, and ends at 900,000.
    for (const Case& c : std::vector<Case>{{20000000, 50000000, 2000000, 5000000},
                                           {4000000, 8000000, 4000000, 8000000},
                                           {123, 8000001, 12, 800000},
                                           {5000000000LL, 9000000000LL, 500000, 900000}}) {
        dialog.OnUploadProgress(c.sent, c.total);
        EXPECT_EQ(dialog.form()->progressBar->maximum(), c.maximum) << c.total;
        EXPECT_EQ(dialog.form()->progressBar->value(), c.value) << c.total;
    }
}

TEST(PublishDialog, NewAlbumMakesTheChooserEditableUntilAnotherEntryIsChosen)
{
    PublishDialog dialog;
    PublishForm* f = dialog.form();
    f->comboBox->addItems({QStringLiteral("Holidays"), QStringLiteral("Work")});
    f->albumCheckBox->setCheckState(Qt::Checked);
    EXPECT_TRUE(f->comboBox->isEditable());
    // In the editable state currentText gives the edit line, which starts with a proposal and not
    // with one of the entries.
    EXPECT_EQ(f->comboBox->currentText(), QStringLiteral("New Album"));
    f->comboBox->setEditable(false);
    // Choosing an existing album takes back the wish for a new one, so the box must not stay
    // checked.
    f->comboBox->setCurrentIndex(1);
    EXPECT_EQ(f->albumCheckBox->checkState(), Qt::Unchecked);
    EXPECT_FALSE(f->comboBox->isEditable());
}

TEST(PublishDialog, BackIsEnabledFromTheSecondPageAndCancelStopsTheLoad)
{
    PublishDialog dialog;
    // The cast is not checked at run time. It relies on the tests' factory being installed, so
    // that the dialog holds a fake browser.
    auto* browser = static_cast<FakeSignInBrowser*>(dialog.browser());
    // Offline, load() just records the address and nothing goes to the network.
    browser->offline = true;
    browser->load(QUrl(QStringLiteral("https://127.0.0.1/a")));
    EXPECT_FALSE(dialog.form()->btnBack->isEnabled());
    // With a second page there is something to go back to. After going back to the first page the
    // button has to be disabled again.
    browser->load(QUrl(QStringLiteral("https://127.0.0.1/b")));
    EXPECT_TRUE(dialog.form()->btnBack->isEnabled());
    dialog.form()->btnBack->click();
    EXPECT_EQ(browser->visited().last(), QUrl(QStringLiteral("https://127.0.0.1/a")));
    EXPECT_FALSE(dialog.form()->btnBack->isEnabled());

    // Shown first, so that the check for the closed dialog at the end means something.
    dialog.show();
    dialog.form()->btnCancel->click();
    EXPECT_EQ(browser->stops(), 1);
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    EXPECT_FALSE(dialog.isVisible());
}

TEST(PublishDialog, DataSourceNamesTheUploadAndChoosesItsFormat)
{
    struct NameCase {
        QString original;
        QString base;
    };
    const auto image = picture<unsigned char>(8, 8, false, 0);
    // A base name is taken when the file name has exactly one dot with text before it. No dot, two
    // dots or nothing before the dot give an empty name, for which a publisher uses its own.
    for (const NameCase& c : std::vector<NameCase>{{QStringLiteral("/home/ann/photo.jpg"), QStringLiteral("photo")},
                                                   {QStringLiteral("photo"), QString()},
                                                   {QStringLiteral("my.photo.jpg"), QString()},
                                                   {QStringLiteral("/x/.jpg"), QString()}}) {
        PublishDialog dialog;
        dialog.SetDataSource(metadataWithName(c.original), *image);
        EXPECT_EQ(dialog.uploadFileName(), c.base) << qPrintable(c.original);
        EXPECT_EQ(dialog.uploadFormat(), QStringLiteral("jpeg"));
    }
    // Null metadata is allowed and gives the same empty name.
    PublishDialog none;
    none.SetDataSource(Document::shared_ptr<Document::MetaData>(), *image);
    EXPECT_TRUE(none.uploadFileName().isEmpty());

    // One step below full opacity in each integer type. A single such pixel among 256 is enough to
    // require PNG, since JPEG has no alpha.
    const unsigned char u8odd = 254;
    const unsigned short u16odd = 65534;
    EXPECT_EQ(ChooseUploadFormat(*picture<unsigned char>(16, 16, true, 255)), QStringLiteral("jpeg"));
    EXPECT_EQ(ChooseUploadFormat(*picture<unsigned char>(16, 16, true, 255, &u8odd)), QStringLiteral("png"));
    EXPECT_EQ(ChooseUploadFormat(*picture<unsigned char>(16, 16, true, 128)), QStringLiteral("png"));
    EXPECT_EQ(ChooseUploadFormat(*picture<unsigned short>(16, 16, true, 65535)), QStringLiteral("jpeg"));
    EXPECT_EQ(ChooseUploadFormat(*picture<unsigned short>(16, 16, true, 65535, &u16odd)), QStringLiteral("png"));
    EXPECT_EQ(ChooseUploadFormat(*picture<float>(16, 16, true, 1.0f)), QStringLiteral("jpeg"));
    EXPECT_EQ(ChooseUploadFormat(*picture<float>(16, 16, true, 0.5f)), QStringLiteral("png"));
    // A picture without any content is no error and falls back to JPEG.
    EXPECT_EQ(ChooseUploadFormat(DataPyramid()), QStringLiteral("jpeg"));
}

TEST(UploadEncoding, ThumbnailLevelsAndReductions)
{
    // The expected levels follow from halving the side, rounded down, as long as the half is above
    // 400. 801 gives 400 and stays at level 0, 802 gives 401 and moves to 1. 4000 goes through
    // 2000 and 1000 to 500, level 3.
    for (const auto& [side, level] : std::vector<std::pair<int, int>>{{4000, 3}, {801, 0}, {802, 1}, {0, 0}, {1603, 1}, {1604, 2}})
        EXPECT_EQ(ThumbnailLevel(side), level) << side;

    // The side that exceeds its limit most sets the scale: 4000 / 1024 = 3.90625, against 3000 /
    // 2048 = 1.46. The height becomes 3000 / 3.90625 = 768. Level 1 still has 2000 pixels across;
    // level 2, with 1000, would be too small for 1024.
    const UploadReduction big = PlanReduction(QSize(4000, 3000), QSize(1024, 2048));
    EXPECT_TRUE(big.reduce);
    EXPECT_EQ(big.sourceLevel, 1);
    EXPECT_DOUBLE_EQ(big.scale, 3.90625);
    EXPECT_EQ(big.target, QSize(1024, 768));
    const UploadReduction fits = PlanReduction(QSize(1000, 2000), QSize(1024, 2048));
    EXPECT_FALSE(fits.reduce);
    EXPECT_EQ(fits.target, QSize(1000, 2000));
    // A zero in one direction switches the limit off as a whole, even though the height of 9000 is
    // beyond 2048.
    EXPECT_FALSE(PlanReduction(QSize(9000, 9000), QSize(0, 2048)).reduce);
    // Here the height decides: 5000 / 2048 = 2.44, and 300 / 2.44 = 122.88 is cut to 122, not
    // rounded up.
    const UploadReduction tall = PlanReduction(QSize(300, 5000), QSize(1024, 2048));
    EXPECT_EQ(tall.sourceLevel, 1);
    EXPECT_EQ(tall.target, QSize(122, 2048));
}

// Each side exactly at its limit, one beyond, and at twice the limit and
// one beyond (where the source level steps), for the width and the height.
TEST(UploadEncoding, ReductionAtTheLimitsOfEachSide)
{
    struct Case {
        QSize size;
        bool reduce;
        int level;
        QSize target;
    };
    const QSize limit(100, 200);
    // Lengths are cut to whole pixels: 100 x 201 has the scale 1.005, and 100 / 1.005 = 99.5 gives
    // 99. The level steps while a side is more than twice its limit, halving with the remainder
    // dropped: 801 to 400 to 200 makes level 2, but 401 to 200 stops at level 1.
    const Case cases[] = {
        {QSize(100, 200), false, 0, QSize(100, 200)},
        {QSize(101, 200), true, 0, QSize(100, 198)},
        {QSize(100, 201), true, 0, QSize(99, 200)},
        {QSize(99, 199), false, 0, QSize(99, 199)},
        {QSize(200, 10), true, 0, QSize(100, 5)},
        {QSize(201, 10), true, 1, QSize(100, 4)},
        {QSize(10, 400), true, 0, QSize(5, 200)},
        {QSize(10, 401), true, 1, QSize(4, 200)},
        {QSize(401, 801), true, 1, QSize(100, 199)},
        {QSize(801, 10), true, 2, QSize(100, 1)},
        {QSize(100, 200), false, 0, QSize(100, 200)},
    };
    for (const Case& c : cases) {
        const UploadReduction r = PlanReduction(c.size, limit);
        EXPECT_EQ(r.reduce, c.reduce) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(r.sourceLevel, c.level) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(r.target, c.target) << c.size.width() << "x" << c.size.height();
    }
    // A limit of no width or no height is no limit.
    EXPECT_FALSE(PlanReduction(QSize(500, 500), QSize(100, 0)).reduce);
    // One pixel is the smallest size that counts as a limit, in contrast to zero.
    EXPECT_TRUE(PlanReduction(QSize(500, 500), QSize(1, 1)).reduce);
}

TEST(UploadEncoding, OnlyAFullyOpaqueUniformAlphaIsLeftOut)
{
    // The largest float below 1. PNG for it shows that opacity is compared exactly, without a
    // tolerance.
    const float belowOne = std::nextafter(1.0f, 0.0f);
    EXPECT_EQ(ChooseUploadFormat(*picture<unsigned char>(16, 16, true, 254)), QStringLiteral("png"));
    EXPECT_EQ(ChooseUploadFormat(*picture<unsigned short>(16, 16, true, 65534)), QStringLiteral("png"));
    EXPECT_EQ(ChooseUploadFormat(*picture<float>(16, 16, true, belowOne)), QStringLiteral("png"));
    // A uniform alpha is not enough to be left out: fully transparent is uniform too and has to be
    // kept.
    EXPECT_EQ(ChooseUploadFormat(*picture<unsigned char>(16, 16, true, 0)), QStringLiteral("png"));
    EXPECT_EQ(ChooseUploadFormat(*picture<unsigned char>(16, 16, false, 0)), QStringLiteral("jpeg"));
}

TEST(UploadEncoding, EncodesJpegOrPngAndLeavesTheUserSettingsAlone)
{
    struct Case {
        bool alpha;
        const char* format;
        const char* signature;
        QSize limit;
        QSize expected;
    };
    // The first bytes tell the formats apart: FF D8 FF for JPEG, 89 and "PNG" for PNG. A limit of
    // 0 x 0 leaves the size alone. With 100 x 200 the width decides: 400 / 100 = 4, and 300 / 4 =
    // 75.
    const std::vector<Case> cases = {
        {false, "jpeg", "\xFF\xD8\xFF", QSize(0, 0), QSize(400, 300)},
        {true, "png", "\x89PNG", QSize(0, 0), QSize(400, 300)},
        {false, "jpeg", "\xFF\xD8\xFF", QSize(100, 200), QSize(100, 75)},
    };
    // Values of the user's own that the encoder must neither use up nor overwrite. sync() makes
    // them visible to other QSettings objects before the first dialog starts.
    QSettings user;
    user.setValue(QStringLiteral("FileOptions/Jpeg/Quality"), 70);
    user.setValue(QStringLiteral("FileOptions/PNG/Compression"), 2);
    user.sync();
    for (const Case& c : cases) {
        // Alpha 128 is below full opacity, so the case with alpha gets PNG; the other two ignore
        // the value.
        const auto image = picture<unsigned char>(400, 300, c.alpha, 128);
        {
            CountingDialog dialog;
            dialog.SetDataSource(Document::shared_ptr<Document::MetaData>(), *image);
            ASSERT_EQ(dialog.uploadFormat(), QString::fromLatin1(c.format));
            // The limit has to be in place before StartSaving, which plans the reduction.
            dialog.setLimit(c.limit);
            dialog.StartSaving();
            // The settings are checked while the encoding may still be running, after it, and once
            // more when the dialog is gone. A value changed for a time and then put back would
            // otherwise go unnoticed.
            EXPECT_EQ(QSettings().value(QStringLiteral("FileOptions/Jpeg/Quality")).toInt(), 70);
            ASSERT_TRUE(dialog.WaitSaving()) << c.format;
            EXPECT_TRUE(dialog.encodedBytes().startsWith(QByteArray(c.signature))) << c.format;
            QImage decoded;
            // The signature shows just the beginning of the file; decoding shows that the rest is
            // complete and gives the real size.
            ASSERT_TRUE(decoded.loadFromData(dialog.encodedBytes())) << c.format;
            EXPECT_EQ(decoded.size(), c.expected) << c.format;
            // The preview in the dialog must have been filled along the way.
            EXPECT_FALSE(dialog.form()->pixmapLabel->pixmap(Qt::ReturnByValue).isNull());
            EXPECT_EQ(QSettings().value(QStringLiteral("FileOptions/Jpeg/Quality")).toInt(), 70);
            EXPECT_EQ(QSettings().value(QStringLiteral("FileOptions/PNG/Compression")).toInt(), 2);
        }
        EXPECT_EQ(QSettings().value(QStringLiteral("FileOptions/Jpeg/Quality")).toInt(), 70);
        EXPECT_EQ(QSettings().value(QStringLiteral("FileOptions/PNG/Compression")).toInt(), 2);
    }
}

// Waiting without a StartSaving before it has no thread to wait for. It must report failure
// instead of blocking, and leave no bytes that could be uploaded.
TEST(UploadEncoding, WaitWithoutEncodingReturnsAtOnceAndFails)
{
    PublishDialog dialog;
    EXPECT_FALSE(dialog.WaitSaving());
    EXPECT_TRUE(dialog.encodedBytes().isEmpty());
}
