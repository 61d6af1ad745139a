// The signature panel and its form: the widget tree, the location buttons'
// table in text and picture mode, the pair of group boxes, switching the
// signature back on, the overlay showing and hiding with the panel and the
// view, the conversions between controls, option sets and presets.
#include "app/ArtsignPanelUI.h"
#include "document/TextLayer.h"
#include "effect/signature/SignFont.h"
#include "app/ArtsignPanelUIForm.h"
#include "app/NuvelApplication.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/DataPyramid.h"
#include "effect/FourCC.h"
#include "effect/XPresetReader.h"
#include "effect/signature/ArtsignPlugin.h"
#include "gpu/ViewportHooks.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <set>

using namespace Nuvel;
using Nuvel::DataStorage::DataPyramid;
using Nuvel::DataStorage::PixelPlane;
using Nuvel::Effect::BasePreset;
using Nuvel::Effect::fourCC;
using Nuvel::Signature::ArtsignOption;

namespace {

// A viewport stand-in: its view mapping through the hooks and the three
// signals the panel follows.
class SignTestView : public QObject
{
    Q_OBJECT
public:
    double zoom = 1.0;
    DPoint origin;
signals:
    void ImageZoomed(double zoom);
    void ViewportMoved(DPoint origin);
    void ViewportSized(ISize size);
};

GPU::FastViewport* asViewport(SignTestView* v)
{
    return reinterpret_cast<GPU::FastViewport*>(v);
}

// Installs view-mapping hooks that read a SignTestView.
class SignHooks
{
public:
    SignHooks()
    {
        saved = GPU::viewportHooks();
        GPU::ViewportHooks h;
        h.imageZoom = [](GPU::FastViewport const* v) { return reinterpret_cast<SignTestView const*>(v)->zoom; };
        h.image2Viewport = [](GPU::FastViewport const* v, DPoint const& p) {
            auto const* f = reinterpret_cast<SignTestView const*>(v);
            return DPoint(p.x * f->zoom + f->origin.x, p.y * f->zoom + f->origin.y);
        };
        GPU::setViewportHooks(h);
    }
    ~SignHooks() { GPU::setViewportHooks(saved); }

private:
    GPU::ViewportHooks saved;
};

// An After image of 400 x 300.
DataPyramid afterImage()
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true), DataStorage::ChannelType_u8,
                     ISize(400, 300), PixelPlane::ProfilePtr());
    return DataPyramid(plane);
}

// A user's click on a checkable group box.
void userToggle(QGroupBox* box)
{
    box->setChecked(!box->isChecked());
    emit box->clicked(box->isChecked());
}

std::set<int> checkedButtons(ArtsignPanelUI const& panel)
{
    std::set<int> on;
    for (int n = 1; n <= 9; ++n)
        if (panel.form()->moveButton(n)->isChecked())
            on.insert(n);
    return on;
}

ArtsignOption optionAt(int side, int alignment, bool image)
{
    ArtsignOption o;
    o.enabled = true;
    o.useImage = image;
    o.side = side;
    o.alignment = alignment;
    o.font.family = QStringLiteral("DejaVu Sans");
    return o;
}

std::pair<int, int> location(ArtsignPanelUI const& panel)
{
    int a = -1, l = -1;
    panel.signGetLocation(a, l);
    return {a, l};
}

} // namespace

TEST(SignPanelForm, BuildsTheTreeWithRangesAndStartState)
{
    ArtsignPanelUI panel;
    Ui_ArtsignPanelUIClass const& f = *panel.form();
    EXPECT_EQ(panel.objectName(), QStringLiteral("ArtsignPanelUIClass"));
    EXPECT_EQ(panel.minimumWidth(), 230);
    EXPECT_EQ(panel.styleSheet(), QStringLiteral("QGroupBox { font-weight: bold; }QGroupBox * { font-weight: normal; }"));
    EXPECT_TRUE(f.signBoxText->isCheckable());
    EXPECT_TRUE(f.signBoxText->isChecked());
    EXPECT_FALSE(f.signBoxImage->isChecked());
    EXPECT_EQ(f.signTextEdit->maxLength(), 200);
    EXPECT_FALSE(f.signForeground->emptyAllowed());
    EXPECT_TRUE(f.signBackground->emptyAllowed());
    EXPECT_TRUE(f.signFontUnderline->isHidden());
    EXPECT_FALSE(f.signFontBold->isHidden());
    EXPECT_TRUE(f.signFontFamily->isEditable());
    EXPECT_EQ(f.signFontFamily->insertPolicy(), QComboBox::NoInsert);
    EXPECT_GT(f.signFontFamily->count(), 0);
    struct Range
    {
        char const* name;
        int min, max;
        int shownMin, shownMax;
    } const ranges[] = {
        {"signGlowSize", 0, 10, f.signGlowSize->minimum(), f.signGlowSize->maximum()},
        {"signGlowBox", 0, 10, f.signGlowBox->minimum(), f.signGlowBox->maximum()},
        {"signFontSize", 4, 400, f.signFontSize->spinBox()->minimum(), f.signFontSize->spinBox()->maximum()},
        {"signFontStretch", 50, 200, f.signFontStretch->spinBox()->minimum(), f.signFontStretch->spinBox()->maximum()},
        {"signImgScale", 10, 400, f.signImgScale->spinBox()->minimum(), f.signImgScale->spinBox()->maximum()},
        {"signOpacity", 1, 100, f.signOpacity->spinBox()->minimum(), f.signOpacity->spinBox()->maximum()},
    };
    for (auto const& r : ranges) {
        EXPECT_EQ(r.shownMin, r.min) << r.name;
        EXPECT_EQ(r.shownMax, r.max) << r.name;
        EXPECT_NE(panel.findChild<QWidget*>(QLatin1String(r.name)), nullptr) << r.name;
    }
    EXPECT_EQ(f.signImgScale->spinBox()->suffix(), QStringLiteral("%"));
    EXPECT_EQ(f.signOpacity->spinBox()->suffix(), QStringLiteral("%"));
    // The location grid: a line in column 0, the buttons as on a keypad.
    ASSERT_EQ(f._7->count(), 10);
    for (int n = 1; n <= 9; ++n) {
        int row = -1, column = -1, rs = 0, cs = 0;
        f._7->getItemPosition(f._7->indexOf(f.moveButton(n)), &row, &column, &rs, &cs);
        EXPECT_EQ(row, (n - 1) / 3) << n;
        EXPECT_EQ(column, (n - 1) % 3 + 1) << n;
        EXPECT_TRUE(f.moveButton(n)->isCheckable());
        EXPECT_EQ(f.moveButton(n)->property("nuvelIcon").toString(), QStringLiteral("png/arrow_%1").arg(n));
    }
    EXPECT_EQ(checkedButtons(panel), (std::set<int>{8, 9}));
    // Every skin has the icons, with a checked look.
    for (char const* skin : {":/style/", ":/OldStyle/", ":/ExtraStyles/Styles/DarkStyle/"})
        for (char const* icon : {"png/arrow_1", "png/arrow_5", "png/arrow_9", "texttab/bold", "texttab/italic",
                                 "texttab/underline"}) {
            QString const prefix = QLatin1String(skin) + QLatin1String(icon);
            EXPECT_FALSE(QImage(prefix + QStringLiteral("-normal.png")).isNull()) << prefix.toStdString();
            EXPECT_FALSE(QImage(prefix + QStringLiteral("-checked.png")).isNull()) << prefix.toStdString();
        }
    // English captions and rich-text hints.
    auto* app = qobject_cast<NuvelApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    app->switchLanguage(QStringLiteral("en"));
    EXPECT_EQ(f.signImgScale->getText(), QStringLiteral("Scale"));
    EXPECT_EQ(f.signFontSize->getText(), QStringLiteral("Size"));
    EXPECT_TRUE(f.signLocalBox->statusTip().contains(QStringLiteral("#18115A")));
    EXPECT_TRUE(f.signLocalBox->statusTip().contains(QStringLiteral("Use the arrows")));
    app->switchLanguage(QStringLiteral("fr"));
    EXPECT_EQ(f.signImgScale->getText(), QStringLiteral("Échelle"));
    EXPECT_EQ(f.signBoxImage->title(), QStringLiteral("Image"));
    EXPECT_EQ(f.signImgGray->text(), QStringLiteral("Niveaux de gris"));
    app->switchLanguage(QStringLiteral("en"));
    // Fresh: a text signature at the bottom's right end.
    ArtsignOption o;
    panel.fromScreenTo(o);
    EXPECT_TRUE(o.enabled);
    EXPECT_FALSE(o.useImage);
    EXPECT_EQ(o.side, 20);
    EXPECT_EQ(o.alignment, 2);
    EXPECT_FALSE(panel.overlay().decoration.IsVisible());
    EXPECT_EQ(panel.defaultSignText(), QStringLiteral("NUVEL Corvanta"));
}

struct MoveCase
{
    bool text;
    int side, alignment; // before the click
    int button;
    int wantSide, wantAlignment;
    std::set<int> wantChecked;
};

TEST(SignPanelLocation, ButtonsPlaceTheSignatureAsTheTableSays)
{
    MoveCase const cases[] = {
        // text mode
        {true, 20, 2, 4, 30, 2, {4, 7}},   // to the left side, keeping the bottom end
        {true, 20, 2, 9, 20, 3, {8}},      // a checked corner again: the side's centre
        {true, 20, 3, 1, 10, 1, {1, 2}},   // a top corner from the bottom: the top side
        {true, 30, 2, 3, 40, 2, {3, 6}},   // on a vertical side a right corner takes the right side
        {true, 30, 3, 6, 40, 3, {6}},
        {true, 10, 1, 8, 20, 1, {7, 8}},   // a middle keeps the end the corner showed
        {true, 40, 1, 9, 40, 3, {6}},      // the checked corner of a vertical side
        {true, 40, 3, 7, 30, 2, {4, 7}},   // a left corner on a vertical side: the left side
        {true, 20, 1, 5, 50, 3, {5}},
        {true, 50, 3, 2, 10, 3, {2}},
        {true, 30, 1, 6, 40, 2, {3, 6}},   // the right side at the top end
        // picture mode: only corners or middles
        {false, 20, 2, 2, 10, 3, {2}},
        {false, 10, 3, 7, 20, 1, {7}},
        {false, 20, 1, 6, 40, 3, {6}},
        {false, 40, 3, 3, 10, 2, {3}},
        {false, 10, 2, 9, 20, 2, {9}},
        {false, 20, 2, 5, 50, 3, {5}},
        {false, 50, 3, 1, 10, 1, {1}},
    };
    for (MoveCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.text ? "text " : "picture ") << c.side << "/" << c.alignment
                                        << " click " << c.button);
        ArtsignPanelUI panel;
        panel.toScreenFrom(optionAt(c.side, c.alignment, !c.text));
        EXPECT_EQ(location(panel), std::make_pair(c.side, c.alignment)); // shown as given
        QSignalSpy changed(&panel, SIGNAL(valueChanged()));
        panel.form()->moveButton(c.button)->click();
        EXPECT_EQ(location(panel), std::make_pair(c.wantSide, c.wantAlignment));
        EXPECT_EQ(checkedButtons(panel), c.wantChecked);
        EXPECT_EQ(changed.count(), 1);
        ArtsignOption o;
        panel.fromScreenTo(o);
        EXPECT_EQ(o.side, c.wantSide);
        EXPECT_EQ(o.alignment, c.wantAlignment);
    }
}

TEST(SignPanelLocation, EveryLocationShowsAndReadsBack)
{
    // The fifteen locations of text mode and the nine of picture mode.
    for (bool text : {true, false})
        for (int side : {10, 20, 30, 40, 50})
            for (int alignment : {1, 2, 3}) {
                if (side == 50 && alignment != 3)
                    continue;
                ArtsignPanelUI panel;
                panel.toScreenFrom(optionAt(side, alignment, !text));
                std::pair<int, int> const got = location(panel);
                if (text || alignment == 3)
                    EXPECT_EQ(got, std::make_pair(side, alignment)) << text << " " << side << "/" << alignment;
                else // a picture stands in a corner: the top or bottom side's end
                    EXPECT_TRUE(got.first == 10 || got.first == 20) << side << "/" << alignment;
            }
}

TEST(SignPanelBoxes, TheTwoBoxesActAsAPair)
{
    ArtsignPanelUI panel;
    panel.toScreenFrom(optionAt(30, 2, false));
    QSignalSpy changed(&panel, SIGNAL(valueChanged()));
    // Picture on while text is on: text goes off, the location follows the
    // picture's rule.
    userToggle(panel.form()->signBoxImage);
    EXPECT_FALSE(panel.form()->signBoxText->isChecked());
    EXPECT_TRUE(panel.form()->signBoxImage->isChecked());
    EXPECT_EQ(checkedButtons(panel), (std::set<int>{7}));
    EXPECT_EQ(location(panel), std::make_pair(20, 1));
    EXPECT_EQ(changed.count(), 1);
    // Unchecking the checked one switches the signature off: one signal.
    userToggle(panel.form()->signBoxImage);
    EXPECT_FALSE(panel.form()->signBoxImage->isChecked());
    EXPECT_FALSE(panel.form()->signBoxText->isChecked());
    EXPECT_EQ(changed.count(), 2);
    ArtsignOption o;
    panel.fromScreenTo(o);
    EXPECT_FALSE(o.enabled);
}

// The overlay follows the panel: shown with the After view, the image data
// and the signature on; hidden otherwise; switched back on by any change.
TEST(SignPanelOverlay, ShowsAndHidesWithThePanel)
{
    DataPyramid after = afterImage();
    ArtsignPanelUI panel;
    GPU::Decoration const& deco = panel.overlay().decoration;
    ArtsignOption start = optionAt(20, 2, false);
    start.text.text = QStringLiteral("Anna");
    panel.toScreenFrom(start);
    // No image data: nothing is rendered or shown.
    panel.setShow(true);
    panel.signRemakeImage();
    EXPECT_FALSE(deco.IsVisible());
    EXPECT_EQ(panel.renderer().decor().width(), 0);

    panel.ConnectData(nullptr, nullptr, &after);
    panel.updateDataSize();
    EXPECT_EQ(panel.renderer().area, IRect(0, 0, 400, 300));
    EXPECT_GT(panel.renderer().decor().width(), 0);
    EXPECT_TRUE(deco.IsVisible());
    // The Before view hides it, the After view shows it again.
    panel.setShow(false);
    EXPECT_FALSE(deco.IsVisible());
    panel.setShow(true);
    EXPECT_TRUE(deco.IsVisible());

    // Off: unchecking the text box hides it.
    QSignalSpy changed(&panel, SIGNAL(valueChanged()));
    userToggle(panel.form()->signBoxText);
    EXPECT_FALSE(deco.IsVisible());
    EXPECT_EQ(changed.count(), 1);
    panel.setShow(true);
    EXPECT_FALSE(deco.IsVisible());

    // A change of opacity, colour or location switches it on in the kind
    // of the last render and shows it.
    struct Change
    {
        char const* what;
        std::function<void()> act;
    } const changes[] = {
        {"opacity", [&] {
             panel.form()->signOpacity->spinBox()->setValue(55);
             emit panel.form()->signOpacity->spinBox()->editingFinished();
         }},
        {"colour", [&] { panel.form()->signForeground->setColor(int(0xFF336699)); }},
        {"location", [&] { panel.form()->btnMove_5->click(); }},
    };
    for (auto const& c : changes) {
        SCOPED_TRACE(c.what);
        userToggle(panel.form()->signBoxText); // on
        if (panel.form()->signBoxText->isChecked())
            userToggle(panel.form()->signBoxText); // off
        ASSERT_FALSE(deco.IsVisible());
        int const before = changed.count();
        c.act();
        EXPECT_TRUE(panel.form()->signBoxText->isChecked());
        EXPECT_FALSE(panel.form()->signBoxImage->isChecked());
        EXPECT_TRUE(deco.IsVisible());
        EXPECT_GE(changed.count(), before + 1);
    }

    // After a picture render the last kind is the picture.
    userToggle(panel.form()->signBoxImage);
    EXPECT_TRUE(panel.renderer().usesImage());
    userToggle(panel.form()->signBoxImage); // off
    ASSERT_FALSE(deco.IsVisible());
    panel.form()->btnMove_2->click();
    EXPECT_TRUE(panel.form()->signBoxImage->isChecked());
    EXPECT_FALSE(panel.form()->signBoxText->isChecked());
    EXPECT_TRUE(deco.IsVisible());

    panel.DisconnectData();
    EXPECT_FALSE(panel.hasImageData());
}

TEST(SignPanelOverlay, ViewChangesReplaceWithoutRerendering)
{
    SignHooks hooks;
    SignTestView view;
    DataPyramid after = afterImage();
    ArtsignPanelUI panel;
    ArtsignOption o = optionAt(20, 2, false);
    o.text.text = QStringLiteral("Anna");
    panel.toScreenFrom(o);
    EXPECT_TRUE(panel.ConnectData(asViewport(&view), &view, &after));
    panel.setShow(true);
    panel.updateDataSize();
    PixelPlane const rendered = panel.renderer().decor();
    DAffineTransform const first = panel.overlay().decoration.Transform();

    view.zoom = 0.5;
    view.origin = DPoint(7, 9);
    emit view.ImageZoomed(0.5);
    DAffineTransform const zoomed = panel.overlay().decoration.Transform();
    EXPECT_DOUBLE_EQ(zoomed.m[0], first.m[0] * 0.5);
    EXPECT_TRUE(panel.renderer().decor().fastIsClone(rendered)); // placed, not rendered
    view.origin = DPoint(-30, 4);
    emit view.ViewportMoved(view.origin);
    EXPECT_DOUBLE_EQ(panel.overlay().decoration.Transform().m[6] - zoomed.m[6], -37.0);
    emit view.ViewportSized(ISize(10, 10));
    EXPECT_TRUE(panel.renderer().decor().fastIsClone(rendered));

    // A location change re-places, a look change re-renders.
    panel.form()->btnMove_4->click();
    EXPECT_TRUE(panel.renderer().decor().fastIsClone(rendered));
    panel.form()->signTextEdit->setText(QStringLiteral("Anna Maria"));
    emit panel.form()->signTextEdit->editingFinished();
    EXPECT_FALSE(panel.renderer().decor().fastIsClone(rendered));

    // Disconnected, the view's signals no longer reach the panel.
    panel.DisconnectData();
    DAffineTransform const last = panel.overlay().decoration.Transform();
    view.zoom = 3;
    emit view.ImageZoomed(3);
    EXPECT_DOUBLE_EQ(panel.overlay().decoration.Transform().m[0], last.m[0]);
}

TEST(SignPanelConversions, PresetCodesRoundTripThroughTheControls)
{
    QTemporaryDir dir;
    QString const picture = dir.filePath(QStringLiteral("sign.png"));
    QImage img(24, 12, QImage::Format_ARGB32);
    img.fill(qRgba(200, 30, 40, 255));
    ASSERT_TRUE(img.save(picture));

    struct Code
    {
        char const* code;
        QString text;
    };
    std::vector<Code> const codes = {
        {"kSap", "1"},          {"kSOp", "64"},          {"kSFa", "DejaVu Sans"},     {"kSBo", "1"},
        {"kSIt", "0"},          {"kSUl", "0"},           {"kSpS", "48"},              {"kSSr", "120"},
        {"kSAS", "30"},         {"kSAT", "2"},           {"kSTC", "RGB(10/20/30)"},   {"kSGC", "RGB(250/240/230)"},
        {"kSTB", "Anna Maria"}, {"kSiG", "1"},           {"kSGS", "7"},               {"kSUI", "0"},
        {"kSIs", "150"},        {"kSIg", "1"},           {"kSIF", picture},
    };
    auto code = [](char const* s) {
        return (static_cast<unsigned long>(s[0]) << 24) | (static_cast<unsigned long>(s[1]) << 16) |
               (static_cast<unsigned long>(s[2]) << 8) | static_cast<unsigned long>(s[3]);
    };
    BasePreset preset;
    for (auto const& c : codes)
        preset.set(code(c.code), c.text);

    ArtsignPanelUI panel;
    QSignalSpy changed(&panel, SIGNAL(valueChanged()));
    panel.toScreenFrom(preset);
    EXPECT_EQ(changed.count(), 0);
    BasePreset written;
    panel.fromScreenTo(written);
    ASSERT_EQ(written.values().size(), 19);
    char const* const order[19] = {"kSap", "kSOp", "kSFa", "kSBo", "kSIt", "kSUl", "kSpS", "kSSr", "kSAS", "kSAT",
                                   "kSTC", "kSGC", "kSTB", "kSiG", "kSGS", "kSUI", "kSIs", "kSIg", "kSIF"};
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(written.values()[i].code, code(order[i])) << i;
        EXPECT_EQ(written.get(code(order[i]), QString()), preset.get(code(order[i]), QString())) << order[i];
    }

    // The controls give the option set the preset gives.
    ArtsignOption fromPanel, fromPreset;
    panel.fromScreenTo(fromPanel);
    panel.fromPresetTo(preset, fromPreset, true);
    EXPECT_TRUE(fromPanel == fromPreset);
    EXPECT_EQ(fromPreset.image.fileName, picture);
    EXPECT_EQ(fromPanel.font.family, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(fromPanel.text.color, QColor(10, 20, 30));
    EXPECT_EQ(fromPanel.side, 30);
    EXPECT_EQ(fromPanel.image.image.size(), QSize(24, 12));

    // A picture signature loads its file; one that cannot be read becomes a
    // text signature.
    preset.set(code("kSUI"), true);
    panel.fromPresetTo(preset, fromPreset, true);
    EXPECT_TRUE(fromPreset.useImage);
    EXPECT_EQ(fromPreset.image.image.size(), QSize(24, 12));
    preset.set(code("kSIF"), dir.filePath(QStringLiteral("missing.png")));
    panel.fromPresetTo(preset, fromPreset, true);
    EXPECT_FALSE(fromPreset.useImage);
    panel.fromPresetTo(preset, fromPreset, false);
    EXPECT_TRUE(fromPreset.useImage);
    EXPECT_TRUE(fromPreset.image.image.isNull());
}

TEST(SignPanelConversions, PresetEdgeCases)
{
    auto code = [](char const* s) {
        return (static_cast<unsigned long>(s[0]) << 24) | (static_cast<unsigned long>(s[1]) << 16) |
               (static_cast<unsigned long>(s[2]) << 8) | static_cast<unsigned long>(s[3]);
    };
    ArtsignPanelUI panel;
    // No kSap: the default option set, switched off; the controls still
    // show the preset's other values.
    BasePreset off;
    off.set(code("kSOp"), 40);
    off.set(code("kSTB"), QStringLiteral("  Anna   Maria "));
    ArtsignOption o;
    o.opacity = 3;
    panel.fromPresetTo(off, o, false);
    EXPECT_FALSE(o.enabled);
    EXPECT_TRUE(o == ArtsignOption());
    EXPECT_EQ(o.opacity, 100);
    panel.toScreenFrom(off);
    EXPECT_EQ(panel.form()->signOpacity->intValue(), 40);
    EXPECT_EQ(panel.form()->signTextEdit->text(), QStringLiteral("  Anna   Maria "));
    EXPECT_FALSE(panel.form()->signBoxText->isChecked());
    EXPECT_FALSE(panel.form()->signBoxImage->isChecked());

    // On: the text simplified, defaults for what is missing, sizes held in
    // range.
    BasePreset on = off;
    on.set(code("kSap"), true);
    on.set(code("kSpS"), 100000);
    panel.fromPresetTo(on, o, false);
    EXPECT_TRUE(o.enabled);
    EXPECT_EQ(o.text.text, QStringLiteral("Anna Maria"));
    EXPECT_EQ(o.font.size, 200);
    EXPECT_EQ(o.side, 20);
    EXPECT_EQ(o.alignment, 2);
    EXPECT_EQ(o.font.family, panel.defaultFontFamily());
    EXPECT_EQ(o.text.color, QColor(0, 0, 0));
    EXPECT_EQ(o.text.outlineColor, QColor(255, 255, 255));
    EXPECT_EQ(o.text.glowSize, 5);

    // A picture signature's font styles are kept for the text: the text
    // box is unchecked while they are shown.
    BasePreset picture = on;
    picture.set(code("kSUI"), true);
    picture.set(code("kSBo"), true);
    picture.set(code("kSIt"), true);
    panel.toScreenFrom(picture);
    EXPECT_FALSE(panel.form()->signBoxText->isChecked());
    ArtsignOption styles;
    panel.fromScreenTo(styles);
    EXPECT_TRUE(styles.useImage);
    EXPECT_TRUE(styles.font.bold);
    EXPECT_TRUE(styles.font.italic);

    // A family the system lacks: the box shows the family the text is
    // drawn in instead (the program's choice, the same in every locale:
    // here, without Arial, the bundled font), and that is read back.
    BasePreset unknown = on;
    unknown.set(code("kSFa"), QStringLiteral("No Such Family 12345"));
    panel.toScreenFrom(unknown);
    ASSERT_GE(panel.form()->signFontFamily->currentIndex(), 0);
    QString const shown = panel.form()->signFontFamily->currentText();
    EXPECT_NE(shown, QStringLiteral("No Such Family 12345"));
    EXPECT_EQ(shown, Nuvel::Document::BundledTextFontFamily());
    EXPECT_TRUE(Nuvel::Signature::familyDraws(shown, panel.form()->signTextEdit->text()));
    ArtsignOption read;
    panel.fromScreenTo(read);
    EXPECT_EQ(read.font.family, shown);

    // The glow controls follow kSiG when shown, the colour on the next change.
    BasePreset glow = on;
    glow.set(code("kSiG"), true);
    glow.set(code("kSGC"), QStringLiteral("RGB(0/0/0/0)"));
    panel.toScreenFrom(glow);
    EXPECT_TRUE(panel.form()->signGlowFrame->isEnabled());
    emit panel.form()->signTextEdit->editingFinished();
    EXPECT_FALSE(panel.form()->signGlowFrame->isEnabled());
    BasePreset written;
    panel.fromScreenTo(written);
    EXPECT_EQ(written.get(code("kSiG"), true), false);
    // An empty outline colour chosen by the user switches the glow off too.
    panel.toScreenFrom(on);
    EXPECT_TRUE(panel.form()->signGlowFrame->isEnabled());
    panel.form()->signBackground->setColor(0);
    EXPECT_FALSE(panel.form()->signGlowFrame->isEnabled());
}

TEST(SignPanelConversions, EveryShippedPresetRoundTrips)
{
    QList<BasePreset> list;
    QFile file(QStringLiteral(":/Resources/presets.corvanta"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Nuvel::Effect::XPresetReader reader;
    reader.readFile(&file, list);
    ASSERT_GE(list.size(), 40);
    ArtsignPanelUI panel;
    for (BasePreset const& p : list) {
        SCOPED_TRACE(p.name().toStdString());
        panel.toScreenFrom(p);
        ArtsignOption shown, read;
        panel.fromScreenTo(shown);
        panel.fromPresetTo(p, read, false);
        EXPECT_EQ(shown.enabled, read.enabled);
        EXPECT_TRUE(shown == read);
        EXPECT_EQ(shown.opacity, p.get(fourCC("kSOp"), 100));
        EXPECT_EQ(shown.side * 10 + shown.alignment,
                  p.get(fourCC("kSAS"), 20) * 10 + p.get(fourCC("kSAT"), 2));
    }
}

TEST(SignPanelPostFilter, DisconnectClearsBothOptionSets)
{
    ArtsignPostFilter filter;
    PixelPlane source(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true), DataStorage::ChannelType_u8,
                      ISize(8, 8), PixelPlane::ProfilePtr());
    DataPyramid result;
    filter.ConnectData(source, result);
    EXPECT_TRUE(filter.connected);
    filter.option = optionAt(30, 1, true);
    filter.option.text.text = QStringLiteral("Anna");
    filter.applied_option = filter.option;
    filter.DisconnectData();
    EXPECT_FALSE(filter.connected);
    EXPECT_EQ(filter.source, nullptr);
    EXPECT_EQ(filter.result, nullptr);
    for (ArtsignOption const* o : {&filter.option, &filter.applied_option}) {
        EXPECT_FALSE(o->enabled);
        EXPECT_FALSE(o->useImage);
        EXPECT_EQ(o->opacity, 0);
        EXPECT_EQ(o->side, 0);
        EXPECT_EQ(o->alignment, 0);
        EXPECT_TRUE(o->text.text.isEmpty());
    }
}

TEST(SignPanelFont, ChoosingAFamilyAnnouncesItOnlyForARealItem)
{
    ArtsignPanelUI panel;
    panel.toScreenFrom(optionAt(20, 2, false));
    QSignalSpy changed(&panel, SIGNAL(valueChanged()));
    NuvelComboBox* box = panel.form()->signFontFamily;
    emit box->activated(-1);
    EXPECT_EQ(changed.count(), 0);
    ASSERT_GT(box->count(), 1);
    box->setCurrentIndex(1);
    emit box->activated(1);
    EXPECT_EQ(changed.count(), 1);
    ArtsignOption o;
    panel.fromScreenTo(o);
    EXPECT_EQ(o.font.family, box->itemText(1));
}

TEST(SignPanelSettings, ThePictureFileIsKeptBetweenSessions)
{
    QTemporaryDir dir;
    QString const picture = dir.filePath(QStringLiteral("mark.png"));
    QImage img(10, 10, QImage::Format_ARGB32);
    img.fill(qRgba(0, 90, 0, 255));
    ASSERT_TRUE(img.save(picture));
    {
        ArtsignPanelUI panel;
        ArtsignOption o = optionAt(20, 2, true);
        o.image.fileName = picture;
        panel.toScreenFrom(o);
        EXPECT_EQ(panel.form()->signImage->fileName(), picture);
    }
    auto* app = qobject_cast<NuvelApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->appSettings().value(QStringLiteral("signImageFile")).toString(), picture);
    // A new panel's well starts with its own image; the stored file is
    // shown again by the options that name it.
    ArtsignPanelUI next;
    EXPECT_EQ(next.form()->signImage->fileName(), next.form()->signImage->defaultPath());
}

#include "SignPanelTest.moc"
