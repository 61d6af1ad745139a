/*
 * Drives the linked window's view from a small viewport, and shows the place and zoom of that view
 * in return. Input goes one way: eventFilter, OnZoomEdit, OnZoomSlider and the two button slots
 * change m_sync, the linked MultiViewport. The answer comes back through its signals: OnSyncVRect
 * and OnSyncImageZoomed call syncVRect, which works out m_scale again and has UpdateDecoration
 * place the frame and the shade. m_scale turns points of the navigator's image into points of the
 * linked image. The slider and the zoom box are written with their signals blocked, so an answer
 * is not taken for new input.
 */
#include "imagewindow/NavigatorPanel.h"

#include "gpu/FastViewport.h"
#include "gpu/ImageScale.h"
#include "gui/GuiUtils.h"
#include "gui/NVLProgressBarStyle.h"
#include "gui/NuvelToolButtonStyle.h"
#include "gui/SkinnedSlider.h"
#include "imagewindow/ImageWindowWidget.h"
#include "imagewindow/MultiViewport.h"
#include "style/NuvelStyle.h"
#include "style/StyleIcons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRect>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QString>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace DataView {

namespace {

// Translations are looked up under this context; a text without an entry for it shows as written
// in the code.
const char* const kContext = "Nuvel::DataView::Navigator";

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
double roundHalfAway(double v) { return v < 0 ? std::trunc(v - 0.5) : std::trunc(v + 0.5); }

QString tr_(const char* text) { return QCoreApplication::translate(kContext, text); }

} // namespace

namespace {

// The zoom box is 70 pixels wide, or wider where its edit field would not
// hold the widest text it shows whole in its font: the digits of the largest
// zoom ("1600%"), a decimal ("1234.5%"), each digit tried. The field is what
// the style leaves of the box beside the drop-down button; a line edit keeps
// two pixels on each side of its text and one for the cursor. (A narrower
// field shows the end of 101.6% as "01.6%".)
void fitZoomBox(QComboBox* box)
{
    const QFontMetrics metrics(box->lineEdit()->font());
    // The percent sign is taken off the count: "1600%" has five characters, so four digits are
    // measured.
    const int digits = NavigatorPanel::ZoomText(ImageScale::MaxZoomIn()).size() - 1;
    int widest = 0;
    // In a proportional font the digits can differ in width, so the widest row decides.
    for (char c = '0'; c <= '9'; ++c)
        widest = std::max(widest, metrics.horizontalAdvance(QString(digits, QLatin1Char(c)) + QLatin1Char('.') +
                                                            QLatin1Char(c) + QLatin1Char('%')));
    // The box has no final size yet, so the style is asked about a made-up box 70 pixels wide.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.frame = true;
    option.rect = QRect(0, 0, 70, box->sizeHint().height());
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // What the style takes from 70 pixels is added to the text's need. With a field of 48 the
    // button and frame take 22; a text of 50 then needs 50 + 4 + 1 + 22 = 77 pixels, while a text
    // of 40 stays at the lower limit of 70.
    const int width = std::max(70, widest + 2 * 2 + 1 + (70 - field.width()));
    box->setMinimumWidth(width);
    box->setMaximumWidth(width);
}

} // namespace

// Builds the widgets, lays them out, prepares the two decorations and connects the signals last,
// so that the starting values set on the way do not run the slots. retranslateUi and the first
// OnSyncImageZoomed use the caption and the zoom controls without a null check, so those must
// exist before either is called.
NavigatorPanel::NavigatorPanel(QWidget* parent) : QFrame(parent)
{
    const bool own = NVLProgressBarStyle::usingNuvelStyle;
    m_viewport = new GPU::FastViewport(nullptr);
    m_viewport->setObjectName(QStringLiteral("NavigatorViewport"));
    m_surface.reset(new ViewportSurface(m_viewport));
    setObjectName(QStringLiteral("Navigator"));
    // The signal is looked up by name because a plain QApplication does not have it; connecting to
    // a missing signal would fail with a warning at run time.
    if (qApp->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
        connect(qApp, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
    setMinimumSize(155, 155);

    m_caption = new QLabel;
    m_caption->setObjectName(QStringLiteral("Caption"));
    QFont captionFont = m_caption->font();
    captionFont.setPointSize(10);
    captionFont.setWeight(87);
    m_caption->setFont(captionFont);
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_caption->setFrameShadow(QFrame::Plain);
    m_caption->setLineWidth(0);
    m_caption->setMinimumSize(0, 18);
    m_caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    // Set before the list is filled: OnZoomEdit recognises the fit entry by comparing the box's
    // text with this string.
    m_fitText = tr_("Fit image");
    m_zoomBox = new QComboBox;
    m_zoomBox->setObjectName(QStringLiteral("ZoomEdit"));
    m_zoomBox->setEditable(true);
    auto* edit = new QLineEdit;
    QFont editFont = edit->font();
    editFont.setPointSize(10);
    editFont.setWeight(50);
    edit->setFont(editFont);
    edit->setAlignment(Qt::AlignRight);
    edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_zoomBox->setLineEdit(edit);
    m_zoomBox->setFocusPolicy(Qt::ClickFocus);
    m_zoomBox->addItems({m_fitText, QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("100%"),
                         QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("300%"),
                         QStringLiteral("400%")});
    // The line goes between the fit entry and the percentages, which moves "25%" from index 1 to
    // index 2.
    m_zoomBox->insertSeparator(1);
    m_zoomBox->view()->setTextElideMode(Qt::ElideNone);
    m_zoomBox->view()->setMinimumWidth(m_zoomBox->view()->fontMetrics().horizontalAdvance(m_fitText) + 6);
    m_zoomBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fitZoomBox(m_zoomBox);
    m_zoomBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without this, a typed zoom would be added to the list when Enter is pressed.
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);

    m_zoomOut = new QToolButton;
    m_zoomOut->setObjectName(QStringLiteral("ZoomButtonOut"));
    m_zoomIn = new QToolButton;
    m_zoomIn->setObjectName(QStringLiteral("ZoomButtonIn"));
    for (QToolButton* b : {m_zoomOut, m_zoomIn}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    if (own) {
        Style::setStyleIcon(m_zoomOut, "skin/palette-button-minus", Style::nuvelShapeNone);
        Style::setStyleIcon(m_zoomIn, "skin/palette-button-plus", Style::nuvelShapeNone);
    } else {
        m_zoomOut->setIcon(GUI::iconByPrefix(QStringLiteral("minus")));
        m_zoomIn->setIcon(GUI::iconByPrefix(QStringLiteral("plus")));
        m_buttonStyle.reset(new NuvelToolButtonStyle);
        // QWidget::setStyle does not take ownership, so the panel holds the style in m_buttonStyle
        // and must take it off the buttons before it goes.
        m_zoomOut->setStyle(m_buttonStyle.get());
        m_zoomIn->setStyle(m_buttonStyle.get());
        m_zoomOut->setFixedSize(16, 16);
        m_zoomIn->setFixedSize(16, 16);
    }

    m_slider = new NuvelSlider;
    m_slider->setObjectName(QStringLiteral("ZoomSlider"));
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setMouseTracking(true);
    m_slider->setFocusPolicy(Qt::NoFocus);
    // The slider holds a position and not a zoom: OnZoomSlider divides by the range to get 0 to 1
    // and ImageScale turns that into a zoom. The large range keeps the loss from whole numbers
    // small; 80000 is position 0.5.
    m_slider->setRange(0, 160000);
    m_slider->setSingleStep(100);
    m_slider->setPageStep(8000);
    {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(80000);
    }
    m_slider->setMaximumWidth(133);
    QSizePolicy sp(QSizePolicy::Maximum, QSizePolicy::Fixed);
    sp.setHorizontalStretch(140);
    m_slider->setSizePolicy(sp);
    if (own) {
        m_slider->setTickPosition(QSlider::TicksBelow);
        m_slider->setTickInterval(8000);
    } else {
        m_slider->setMinimumSize(0, 18);
        m_slider->setMaximumHeight(21);
    }

    auto* info = new QHBoxLayout;
    info->setObjectName(QStringLiteral("InfoBarLayout"));
    if (own) {
        info->setContentsMargins(0, 4, 0, 0);
        info->setSpacing(6);
    } else {
        info->setContentsMargins(4, 4, 4, 4);
        info->setSpacing(4);
    }
    info->addWidget(m_zoomBox);
    // The stretching space keeps the zoom box at the left and moves the buttons and slider to the
    // right.
    info->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    info->addWidget(m_zoomOut);
    info->addWidget(m_slider);
    info->addWidget(m_zoomIn);

    auto* main = new QVBoxLayout;
    main->setObjectName(QStringLiteral("mainLayout"));
    main->setSpacing(0);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(m_caption);
    if (own) {
        main->setContentsMargins(6, 0, 6, 0);
        auto* frame = new QFrame;
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        auto* inner = new QVBoxLayout(frame);
        inner->setSpacing(0);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(m_viewport);
        main->addWidget(frame);
    } else {
        main->addWidget(m_viewport);
    }
    main->addLayout(info);

    retranslateUi(this);
    setLayout(main);
    setFocusProxy(m_viewport);
    // The viewport's resize and mouse events are handled in eventFilter, before the viewport gets
    // them.
    m_viewport->installEventFilter(this);
    setFocusPolicy(Qt::WheelFocus);
    // This sends a MouseTrackingChange event, which event() passes on to the viewport, so
    // m_viewport must already be set.
    setMouseTracking(true);

    // The small view keeps the pattern colours at half the cell size.
    {
        SpecialScheme scheme;
        m_viewport->Schemes().GetSchemeTransparent(scheme);
        m_viewport->SetChessboard(scheme.first, scheme.second, 4);
        m_viewport->Schemes().GetSchemeProtect(scheme);
        scheme.size = 4;
        m_viewport->Schemes().SetSchemeProtect(scheme);
    }

    // The areas get their real corners in UpdateDecoration, which finds them by id: -1 is the
    // frame, 1 to 4 are the parts of the shade.
    m_frame.BeginConstruct(DrawEffectOverlay, 1.0f, false, GPU::Decoration::PriorityCursor);
    m_frame.DrawArea(0, 0, -1, -1, false, true, -1);
    m_frame.EndConstruct();
    m_shade.BeginConstruct(DrawEffectOverlay, 1.0f, false, GPU::Decoration::PriorityCursor);
    // Cutting one rectangle out of another leaves at most four rectangles, so four areas are
    // enough.
    for (int id = 1; id <= 4; ++id)
        m_shade.DrawArea(0, 0, -1, -1, true, false, id);
    m_shade.EndConstruct();
    m_viewport->ConnectDecoration(&m_shade);
    m_viewport->ConnectDecoration(&m_frame);

    // No viewport is linked yet, so this writes "100%", sets the slider to match and turns the
    // four zoom controls off.
    OnSyncImageZoomed(1.0);

    connect(m_viewport, QOverload<>::of(&GPU::FastViewport::SetBaseImage), this, &NavigatorPanel::OnFitImage);
    connect(this, &NavigatorPanel::NavigatorViewportSized, this, &NavigatorPanel::OnFitImage);
    connect(m_zoomBox->lineEdit(), &QLineEdit::editingFinished, this, &NavigatorPanel::OnZoomEdit);
    // The queued call runs after the box has finished with the choice; OnZoomEdit does nothing
    // while the list is still open.
    connect(m_zoomBox, QOverload<int>::of(&QComboBox::activated), this, &NavigatorPanel::OnZoomEdit,
            Qt::QueuedConnection);
    // Moving the slider changes the zoom at once, while the deferred update waits for the release
    // or for calculateNowSignal, both of which lead to OnDefferedEndDrag.
    connect(m_slider, &QSlider::valueChanged, this, &NavigatorPanel::OnZoomSlider);
    connect(m_slider, &NuvelSlider::calculateNowSignal, this, &NavigatorPanel::OnDefferedEndDrag);
    connect(m_slider, &QSlider::sliderReleased, this, &NavigatorPanel::OnDefferedEndDrag);
    connect(m_zoomOut, &QToolButton::clicked, this, &NavigatorPanel::OnZoomButtonOut);
    connect(m_zoomIn, &QToolButton::clicked, this, &NavigatorPanel::OnZoomButtonIn);
}

NavigatorPanel::~NavigatorPanel()
{
    // Both decorations are connected together in the constructor, so the frame's flag answers for
    // the shade too. They are members of the panel and must leave the viewport before they are
    // destroyed.
    if (m_frame.Flags() & GPU::Decoration::FlagConnected) {
        m_viewport->DisconnectDecoration(&m_frame);
        m_viewport->DisconnectDecoration(&m_shade);
    }
    if (m_sync)
        disconnect(m_sync, nullptr, this, nullptr);
    m_sync = nullptr;
    m_viewport->removeEventFilter(this);
    // The buttons go with the frame, after the style they use.
    if (m_buttonStyle) {
        m_zoomOut->setStyle(nullptr);
        m_zoomIn->setStyle(nullptr);
    }
    m_surface.reset();
    // The viewport is deleted here, while the members still exist, and after the surface built on
    // it. A deleted child leaves its parent, so the base class does not delete it again.
    delete m_viewport;
    m_viewport = nullptr;
}

// Rounds to a tenth of a percent: 0.33333 gives 333.33, then 333, then "33.3%". The 'g' format
// drops an empty decimal, so 1.0 gives "100%" and not "100.0%".
QString NavigatorPanel::ZoomText(double zoom)
{
    const double t = roundHalfAway(zoom * 1000.0);
    return QStringLiteral("%1%").arg(t / 10.0, 0, 'g', -1, QLatin1Char(' '));
}

void NavigatorPanel::SetDisplayScale(double factor)
{
    m_displayScale = factor > 0.0 && std::isfinite(factor) ? factor : 1.0;
    // The box shows the zoom times the factor, so its text has to be written again: at view zoom 1
    // a factor of 0.41 turns "100%" into "41%". The slider keeps showing the view's own zoom.
    if (m_sync)
        OnSyncImageZoomed(m_sync->ImageZoom());
}

// m_sync is a QPointer and turns null when the linked viewport is destroyed, so this test also
// covers a window that has gone.
bool NavigatorPanel::linkedWithImage() const { return m_sync && m_sync->BaseImageExist(); }

bool NavigatorPanel::SyncBaseImageExist() const { return linkedWithImage(); }

void NavigatorPanel::setVisibleCaption(bool visible) { m_caption->setVisible(visible); }

void NavigatorPanel::SetCaption(const QString& text) { m_caption->setText(text); }

void NavigatorPanel::EmitDefferedUpdate(bool longer)
{
    if (m_sync)
        m_sync->EmitDefferedUpdate(longer);
}

void NavigatorPanel::hideDecorations()
{
    m_frame.SetVisible(false);
    m_shade.SetVisible(false);
}

// Sets m_scale to the linked image's size over the navigator's, for each axis: 4000 x 3000 against
// 1000 x 750 gives 4 and 4. It stays 1 when no image is linked, when the sizes agree or when the
// navigator has no image, so dividing by it in UpdateDecoration is defined there too.
void NavigatorPanel::CalcSyncViewportScale()
{
    m_scale = DPt(1.0, 1.0);
    if (!linkedWithImage())
        return;
    const ISize s = m_sync->BaseImageSize();
    const ISize n = m_viewport->View().BaseImageSize();
    if (s.width == n.width && s.height == n.height)
        return;
    if (n.width >= 1 && n.height >= 1)
        m_scale = DPt(double(s.width) / n.width, double(s.height) / n.height);
}

// Takes the part of the linked image in view, divides it by m_scale to get navigator image points
// and maps those to the small viewport. m_scale must fit the present images, which is why
// syncVRect calls CalcSyncViewportScale first.
void NavigatorPanel::UpdateDecoration()
{
    if (!m_sync)
        return;
    const Detail::RectT<double> sr = m_sync->ImageViewRect(true);
    const Detail::RectT<double> r(sr.left / m_scale.x, sr.top / m_scale.y, sr.right / m_scale.x,
                                  sr.bottom / m_scale.y);
    Detail::RectT<double> v = m_viewport->View().Image2Viewport(r);
    // One pixel more on each side puts the frame's line around the shown part and not on top of
    // it.
    v = Detail::RectT<double>(v.left - 1, v.top - 1, v.right + 1, v.bottom + 1);

    m_frame.BeginUpdate();
    m_frame.UpdateLineColor(-1, m_dragging ? m_pressedColour : m_frameColour);
    // The area starts at 0, 0 and the transform moves it into place. Its far corner is the last
    // pixel, hence the minus 1: a frame from 9 to 61 has the area 0 to 51.
    m_frame.UpdateArea(-1, 0, 0, v.right - v.left - 1, v.bottom - v.top - 1, false);
    m_frame.SetTransform(DAffineTransform::translation(v.left, v.top));
    m_frame.SetVisible(true);
    m_frame.EndUpdate();

    m_shade.BeginUpdate();
    const int alpha = m_outColour.alpha();
    // A shade that is almost clear or almost solid is left out altogether; the default alpha of 90
    // is shown.
    if (alpha < 10 || alpha > 240) {
        m_shade.SetVisible(false);
    } else {
        const ISize n = m_viewport->View().BaseImageSize();
        IRect I = m_viewport->View().Image2Viewport(IRect(0, 0, n.width, n.height));
        // The small image may reach past the viewport's edges when mapped, so the shade is limited
        // to what the widget can show.
        if (!I.isEmpty())
            I = IRect(std::max(0, I.left), std::max(0, I.top), std::min(m_viewport->width(), I.right),
                      std::min(m_viewport->height(), I.bottom));
        const IRect V(int(roundHalfAway(v.left)), int(roundHalfAway(v.top)), int(roundHalfAway(v.right)),
                      int(roundHalfAway(v.bottom)));
        IRect parts[4];
        // The image minus the frame gives the parts to shade. A frame in the middle leaves four;
        // one that touches an edge leaves fewer, and one that covers the image leaves none. Areas
        // without a part are hidden below, or they would keep their last place.
        const int count = I.isEmpty() ? 0 : I.subtract(V, parts);
        for (int i = 0; i < 4; ++i) {
            if (i < count) {
                m_shade.UpdateLineColor(i + 1, m_outColour);
                m_shade.UpdateArea(i + 1, parts[i].left, parts[i].top, parts[i].right - 1, parts[i].bottom - 1, true);
                m_shade.UpdateVisible(i + 1, true);
            } else {
                m_shade.UpdateVisible(i + 1, false);
            }
        }
        m_shade.SetVisible(true);
    }
    m_shade.EndUpdate();
}

// Returns false on every path, so the viewport still gets each event after the panel has used it.
bool NavigatorPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_viewport)
        return false;
    if (event->type() == QEvent::Resize) {
        const QSize s = static_cast<QResizeEvent*>(event)->size();
        // The view must know the new size before the signal goes out, because OnFitImage is
        // connected to it and fits the image to that size.
        m_viewport->View().SetViewSize(ISize(s.width(), s.height()));
        m_viewport->View().RefreshImageTransform();
        emit NavigatorViewportSized(ISize(s.width(), s.height()));
        return false;
    }
    if (!linkedWithImage() || !isEnabled())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::LeftButton)
            break;
        m_dragging = true;
        const DPt pos(m->pos().x(), m->pos().y());
        // Pressing inside the frame keeps the distance from the pointer to the frame's centre, so
        // the frame does not jump. With a frame from 40 to 80 and a press at 50 the offset is 10;
        // moving to 55 centres the view at 65.
        if (!m_frame.HitTest(pos, GPU::Decoration::HitInside).empty()) {
            const Detail::RectT<double> b = m_frame.ScreenBounds();
            m_dragOffset = DPt((b.left + b.right) / 2.0 - pos.x, (b.top + b.bottom) / 2.0 - pos.y);
            UpdateDecoration();
        } else {
            m_dragOffset = DPt(0, 0);
            // Outside the frame the view is centred on the pointer at once. The frame is hidden at
            // its old place, and UpdateDecoration shows it again at the new one.
            m_frame.SetVisible(false);
            const DPt p = m_viewport->View().Viewport2Image(pos);
            m_sync->SetImagePivot(DPt(p.x * m_scale.x, p.y * m_scale.y), true);
        }
        break;
    }
    case QEvent::MouseMove: {
        if (!m_dragging)
            break;
        auto* m = static_cast<QMouseEvent*>(event);
        // Pointer plus offset is the wanted centre. It is mapped to the navigator's image and then
        // multiplied by m_scale: at a scale of 4, point 100, 50 becomes 400, 200 in the linked
        // image.
        const DPt p = m_viewport->View().Viewport2Image(DPt(m->pos().x() + m_dragOffset.x, m->pos().y() + m_dragOffset.y));
        m_sync->SetImagePivot(DPt(p.x * m_scale.x, p.y * m_scale.y), true);
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::LeftButton || !m_dragging)
            break;
        // Cleared before the redraw, because UpdateDecoration picks the pressed or the normal
        // frame colour by this flag.
        m_dragging = false;
        UpdateDecoration();
        m_sync->EmitDefferedUpdate(false);
        break;
    }
    default:
        break;
    }
    return false;
}

bool NavigatorPanel::event(QEvent* event)
{
    if (event->type() == QEvent::MouseTrackingChange) {
        m_viewport->setMouseTracking(hasMouseTracking());
        return true;
    }
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard) {
        // An ignored context menu event goes on to the parent widget, so a right click on the
        // panel can open the parent's menu. One asked for by keyboard takes the normal way below.
        event->ignore();
        return true;
    }
    return QFrame::event(event);
}

// Links the panel to another viewport, or to none with null. The old one is disconnected first,
// and a drag in progress ends with it. The new one's colours, zoom and view are then read
// directly, since its signals tell only of later changes.
void NavigatorPanel::SetSyncViewport(MultiViewport* mv)
{
    if (mv == m_sync)
        return;
    if (m_sync) {
        disconnect(m_sync, nullptr, this, nullptr);
        m_sync = nullptr;
        m_dragging = false;
        hideDecorations();
    }
    m_sync = mv;
    if (!mv || !mv->BaseImageExist())
        hideDecorations();
    if (!mv) {
        OnSyncImageZoomed(1.0);
        return;
    }
    connect(mv, &MultiViewport::SetBaseImage, this, &NavigatorPanel::OnSetBaseImage);
    connect(mv, &MultiViewport::ImageZoomed, this, &NavigatorPanel::OnSyncImageZoomed);
    connect(mv, &MultiViewport::ViewportSized, this, &NavigatorPanel::OnSyncVRect);
    connect(mv, &MultiViewport::ViewportMoved, this, &NavigatorPanel::OnSyncVRect);
    connect(mv, &MultiViewport::EffectSchemeChanged, this, &NavigatorPanel::OnSyncViewportEffectSchemeChanged);
    // Kind 0, the background colour, is not among these; it is taken over when the viewport
    // signals it.
    for (int kind : {3, 4, 2, 1})
        OnSyncViewportEffectSchemeChanged(kind);
    OnSyncImageZoomed(mv->ImageZoom());
    // The call above does not come from a signal, so syncVRect leaves the decorations alone and
    // they are placed here.
    if (mv->BaseImageExist())
        UpdateDecoration();
}

// Copies one display setting from the master split viewport, chosen by kind: 0 background, 1
// chessboard, 2 protect pattern, 3 mask colour, 4 ants. The two patterns keep the master's colours
// but get size 4 for the small view. Another kind changes nothing.
void NavigatorPanel::OnSyncViewportEffectSchemeChanged(int kind)
{
    if (!m_sync)
        return;
    GPU::FastViewport* master = m_sync->Viewport(SplitIndexMaster);
    if (!master)
        return;
    SpecialScheme scheme;
    switch (kind) {
    case 0:
        m_viewport->SetBackgroundColour(master->BackgroundColour());
        break;
    case 1:
        master->Schemes().GetSchemeTransparent(scheme);
        m_viewport->SetChessboard(scheme.first, scheme.second, 4);
        break;
    case 2:
        master->Schemes().GetSchemeProtect(scheme);
        scheme.size = 4;
        m_viewport->Schemes().SetSchemeProtect(scheme);
        break;
    case 3:
        m_viewport->SetMaskColour(master->MaskColour());
        break;
    case 4:
        master->Schemes().GetSchemeAnts(scheme);
        m_viewport->Schemes().SetSchemeAnts(scheme);
        break;
    default:
        break;
    }
}

void NavigatorPanel::OnSyncVRect() { syncVRect(sender() != nullptr); }

// Works out m_scale again and turns the zoom controls on or off with the linked image. The four
// controls are switched together, so the zoom box's state stands for all of them.
void NavigatorPanel::syncVRect(bool fromSignal)
{
    CalcSyncViewportScale();
    const bool withImage = linkedWithImage();
    if (!withImage) {
        if (m_zoomBox->isEnabled())
            for (QWidget* w : {static_cast<QWidget*>(m_zoomBox), static_cast<QWidget*>(m_slider),
                               static_cast<QWidget*>(m_zoomOut), static_cast<QWidget*>(m_zoomIn)})
                w->setEnabled(false);
        // Without an image eventFilter no longer sees the release, so the drag has to end here.
        m_dragging = false;
        hideDecorations();
        return;
    }
    if (!m_zoomBox->isEnabled())
        for (QWidget* w : {static_cast<QWidget*>(m_zoomBox), static_cast<QWidget*>(m_slider),
                           static_cast<QWidget*>(m_zoomOut), static_cast<QWidget*>(m_zoomIn)})
            w->setEnabled(true);
    // Before the first fit the navigator's view has no settled mapping to draw with, so a signal
    // does not place the frame until OnFitImage has run.
    if (fromSignal && m_fitted)
        UpdateDecoration();
}

void NavigatorPanel::OnSyncImageZoomed(double z)
{
    // sender() stays set in functions that a slot calls directly. When OnFitImage or
    // OnSetBaseImage runs from a signal and calls this, the decorations are therefore redrawn as
    // well.
    syncVRect(sender() != nullptr);
    // Without an image, 1.0 alone passes: it puts the controls back to "100%".
    if (!linkedWithImage() && z != 1.0)
        return;
    const double pos = Nuvel::ImageScale(z).AsPos();
    const int value = m_slider->minimum() + int(std::trunc((m_slider->maximum() - m_slider->minimum()) * pos));
    {
        const QSignalBlocker block(m_zoomBox);
        const QSignalBlocker blockEdit(m_zoomBox->lineEdit());
        m_zoomBox->setEditText(ZoomText(z * m_displayScale));
    }
    {
        // The slider's value is cut to a whole number. Without the block OnZoomSlider would turn
        // it back into a slightly different zoom and set that on the window.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(value);
    }
}

// Applies the box's text, whether typed or chosen from the list. Text that is not a number leaves
// the zoom as it is.
void NavigatorPanel::OnZoomEdit()
{
    if (!linkedWithImage() || m_zoomBox->view()->isVisible())
        return;
    const QString text = m_zoomBox->currentText();
    if (text == m_fitText) {
        m_sync->Fit2Viewport(false);
        // Writes the percentage over the fit text, even if the fit left the zoom as it was.
        OnSyncImageZoomed(m_sync->ImageZoom());
        m_sync->EmitDefferedUpdate(true);
        return;
    }
    QString number = text;
    const int percent = number.indexOf(QLatin1Char('%'));
    // The percent sign is optional, and what follows it is dropped: "50" and "50%" mean the same.
    if (percent >= 0)
        number.truncate(percent);
    bool ok = false;
    const double value = number.trimmed().toDouble(&ok);
    if (!ok)
        return;
    // The text is the picture's scale (SetDisplayScale).
    const double t = roundHalfAway(value * 10.0);
    // Compared in tenths of a percent, as ZoomText shows them. A zoom of 0.33333 reads "33.3%";
    // finishing the edit without a change gives 333 on both sides, and the exact zoom is kept
    // instead of becoming 0.333.
    if (t == roundHalfAway(m_sync->ImageZoom() * m_displayScale * 1000.0))
        return;
    // Undoes the display factor: "41%" gives 410, and 410 / 1000 / 0.41 sets the view's zoom to 1.
    m_sync->SetImageZoom(t / 1000.0 / m_displayScale, true);
    m_sync->EmitDefferedUpdate(true);
}

// The inverse of the slider part of OnSyncImageZoomed: value 40000 is position 0.25, which
// ImageScale turns into a zoom.
void NavigatorPanel::OnZoomSlider(int value)
{
    if (!linkedWithImage())
        return;
    const double pos = double(value - m_slider->minimum()) / (m_slider->maximum() - m_slider->minimum());
    Nuvel::ImageScale scale(1.0);
    scale.SetByPos(pos);
    m_sync->SetImageZoom(scale.zoom(), true);
}

void NavigatorPanel::OnZoomButtonOut()
{
    if (!linkedWithImage())
        return;
    m_sync->SetImageZoom(Nuvel::ImageScale(m_sync->ImageZoom()).ZoomOut().zoom(), true);
    // A click is complete in itself, so the deferred update is asked for at once, unlike during a
    // slider move.
    m_sync->EmitDefferedUpdate(true);
}

void NavigatorPanel::OnZoomButtonIn()
{
    if (!linkedWithImage())
        return;
    m_sync->SetImageZoom(Nuvel::ImageScale(m_sync->ImageZoom()).ZoomIn().zoom(), true);
    m_sync->EmitDefferedUpdate(true);
}

void NavigatorPanel::OnFitImage()
{
    const ISize n = m_viewport->View().BaseImageSize();
    if (n.width < 1 || n.height < 1)
        return;
    // Must be set before OnSyncImageZoomed below, since syncVRect tests it before it places the
    // frame.
    m_fitted = true;
    m_viewport->View().Fit2Viewport(false);
    if (m_sync)
        OnSyncImageZoomed(m_sync->ImageZoom());
}

void NavigatorPanel::OnSetBaseImage()
{
    if (!m_sync)
        return;
    OnSyncImageZoomed(m_sync->ImageZoom());
    m_viewport->Repaint(1);
}

void NavigatorPanel::retranslateUi(QWidget*)
{
    setStatusTip(tr_("NAVIGATOR_HINT"));
    // A text given with SetCaption is replaced by the standard caption on a language change.
    m_caption->setText(tr_("Navigator"));
    m_caption->setToolTip(tr_("Navigator"));
    m_zoomBox->setToolTip(tr_("Scaling"));
    m_slider->setToolTip(tr_("Scaling"));
    m_zoomOut->setToolTip(tr_("Reduce Scale"));
    m_zoomIn->setToolTip(tr_("Increase Scale"));
    // Renaming the current entry also changes the edit field, so the shown text is kept and put
    // back at the end.
    const QString saved = m_zoomBox->currentText();
    // The entry is found by its old text, so m_fitText may change only after this search.
    const int fit = m_zoomBox->findText(m_fitText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (fit >= 0) {
        m_fitText = tr_("Fit image");
        m_zoomBox->setItemText(fit, m_fitText);
        m_zoomBox->view()->setMinimumWidth(m_zoomBox->view()->fontMetrics().horizontalAdvance(m_fitText) + 6);
    }
    const QSignalBlocker block(m_zoomBox);
    m_zoomBox->setEditText(saved);
}

} // namespace DataView
} // namespace Nuvel
