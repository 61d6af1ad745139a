/*
 * Loads, shows and resets the one picture of an image frame. A file reaches the frame through
 * myClicked or straight through loadFile, which picks the reader; only a picture that passed its
 * checks gets to takeLoaded, which replaces image, file name and URL together. setImage and the
 * reset by mouse change the same state without reading a file. All these ways end in scaleImg,
 * which derives the painted copy from the full picture, then update and imageChanged, so listeners
 * find the new state already in place.
 */
#include "app/NuvelImage.h"

#include "app/PanelResources.h"
#include "colorstorage/QImageExchange.h"
#include "datastorage/PixelPlane.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/PictureProblem.h"
#include "gui/WarningDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

// Stands at file scope because Q_INIT_RESOURCE can't be used inside a namespace.
static void registerPanelImages()
{
    Q_INIT_RESOURCE(panels);
}

namespace Nuvel {
namespace GUI {

void initPanelResources()
{
    // A static local is initialised once, so repeated calls register the images a single time; the
    // comma expression only serves to give the call a value.
    static bool const registered = (registerPanelImages(), true);
    (void)registered;
}

namespace {

QString const kDefaultPath = QStringLiteral(":/images/nuvel-logo.png");
QString const kUrlKey = QStringLiteral("Url");

QString osfileUrl(QString const& path) { return QStringLiteral("osfile://%1").arg(path); }

// v + 0.5 (v - 0.5 when negative) in single precision, truncated toward zero.
int roundHalfAway(float v) { return int(v < 0.0f ? v - 0.5f : v + 0.5f); }

// A file through the image file framework, rendered as the formats give it
// (no forced 32-bit form). False when it cannot be read or is damaged (a
// JPEG cut short holds part of a picture and a grey fill), with the reason
// in `why` in the form every picture box shows.
bool loadThroughFormats(QString const& path, QImage& image, QString* why)
{
    Document::FileFormat::FileFormatManager manager;
    manager.SetSilentMode(true);
    DataStorage::PixelPlane plane;
    Document::shared_ptr<Document::MetaData> metadata(new Document::MetaData);
    bool loaded = false;
    // An exception of any type counts as a file that could not be read, so it ends in the same
    // refusal text and doesn't reach the caller.
    try {
        loaded = manager.LoadPlane(path, plane, metadata, nullptr, nullptr);
    } catch (...) {
        loaded = false;
    }
    if (!loaded) {
        *why = Document::FileFormat::UnreadPictureText(path, manager);
        return false;
    }
    // A load that succeeded can still be refused here: damage is looked up in the metadata that
    // the load filled, so this has to come after LoadPlane.
    const QString damage = Document::FileFormat::DamagedPictureText(path, metadata);
    if (!damage.isEmpty()) {
        *why = damage;
        return false;
    }
    QImage out;
    if (!DataStorage::DataStorage2QImage(out, plane, false) || out.isNull()) {
        *why = Document::FileFormat::NoPictureText(path);
        return false;
    }
    // The caller's image is written only now, after the last check; each failure above leaves it
    // as it was.
    image = out;
    return true;
}

} // namespace

bool splitUrl(QString const& url, QString& scheme, QString& rest)
{
    QStringList const parts = url.split(QStringLiteral("://"), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() != 2)
        return false;
    scheme = parts.at(0);
    rest = parts.at(1);
    return true;
}

namespace {
// One folder shared by all wells of the process, made on first use. The reference lets the setter
// write the same string that the getter copies.
QString& documentFolderSlot()
{
    static QString folder;
    return folder;
}
} // namespace

void NuvelImage::setDocumentFolder(QString const& folder)
{
    documentFolderSlot() = folder;
}

QString NuvelImage::documentFolder()
{
    return documentFolderSlot();
}

NuvelImage::NuvelImage(QWidget* parent)
    : QFrame(parent)
{
    // Has to come before the reader below, which opens a path inside these resources.
    initPanelResources();
    m_defaultPath = kDefaultPath;
    QImageReader reader(m_defaultPath);
    QImage image = reader.read();
    // Without the built-in picture the well starts empty: image, URL and file name stay blank, and
    // the cleared path tells owners so.
    if (image.isNull()) {
        m_defaultPath.clear();
        return;
    }
    m_fileName = m_defaultPath;
    m_url = osfileUrl(m_defaultPath);
    // Set before the copies are made, so that m_default carries its URL text too and a later reset
    // brings it back with the picture.
    image.setText(kUrlKey, m_url);
    m_default = image;
    m_image = m_default;
    scaleImg();
}

NuvelImage::~NuvelImage() = default;

bool NuvelImage::myClicked(QString path)
{
    // With a path there is one attempt and no dialog. A program resource that can't be read leaves
    // no reason, so that failure is reported by the return value alone.
    if (!path.isEmpty()) {
        QString why;
        if (loadFile(path, &why))
            return true;
        if (!why.isEmpty())
            emit refused(path, why);
        return false;
    }
    QString scheme;
    QString rest;
    QString start = splitUrl(m_url, scheme, rest) && scheme == QLatin1String("osfile") ? rest : m_fileName;
    // A built-in picture (a resource) or a file that is gone gives no
    // folder to start in: the photo's folder does, when it is known.
    bool const onDisk = !start.startsWith(QLatin1Char(':')) && QFileInfo(start).absoluteDir().exists();
    // The test above looks at the folder, not the file: a deleted picture whose folder still
    // exists keeps its own path as the starting point.
    if (!onDisk)
        start = documentFolder().isEmpty() ? QString() : documentFolder() + QLatin1Char('/');
    // The open dialog, offered again after each file that is not taken
    // (the reason shown first) until a file is taken or the user cancels.
    for (;;) {
        Document::FileFormat::FileFormatManager manager;
        QStringList const chosen = manager.GetOpenFileNames(this, start, true);
        if (chosen.isEmpty() || chosen.first().isEmpty())
            return false;
        path = chosen.first();
        QString why;
        if (loadFile(path, &why))
            return true;
        // Emitted before the message box, whose exec() blocks until the user closes it, so owners
        // hear of the refusal first.
        emit refused(path, why);
        showRefusal(why);
        // The next round of the dialog starts at the file just refused, not at the original place.
        start = path;
    }
}

// Chooses one of three readers by path and by whether a check is set. `why` must point to a
// string, empty on entry, because the acceptance branch fills in a general text only when it finds
// none there.
bool NuvelImage::loadFile(QString const& path, QString* why)
{
    QImage image;
    // The prefix must match exactly, the ending in any letter case: ":/images/A.PNG" is read here,
    // while ":/images/a.jpg" goes on to the branches below. Pictures read here skip the acceptance
    // check.
    if (path.startsWith(QLatin1String(":/"), Qt::CaseSensitive) &&
        path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        QImageReader reader(path);
        image = reader.read();
        if (image.isNull())
            return false;
    } else if (m_acceptance) {
        // The owner's own check reads the file: what it refuses is never
        // taken, and what it takes is the picture it read.
        if (!m_acceptance(path, why, &image) || image.isNull()) {
            // The check may refuse without a reason, or accept and hand back a null image; both
            // get the general text, so the message box is not blank.
            if (why->isEmpty())
                *why = Document::FileFormat::NoPictureText(path);
            return false;
        }
    } else if (!loadThroughFormats(path, image, why)) {
        return false;
    }
    takeLoaded(image, path);
    return true;
}

void NuvelImage::showRefusal(QString const& why)
{
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), why, QMessageBox::Ok,
                    window());
    // The reason holds a file name, which may contain characters such as "<b>"; plain text shows
    // them as typed instead of reading them as formatting.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void NuvelImage::takeLoaded(QImage const& image, QString const& path)
{
    m_image = image;
    m_fileName = path;
    m_url = osfileUrl(path);
    // QImage shares its data until written to, so setting the text here detaches m_image and the
    // caller's picture keeps its own texts.
    m_image.setText(kUrlKey, m_url);
    scaleImg();
    update();
    emit imageChanged();
}

// Unlike takeLoaded this leaves m_fileName alone, so a URL that isn't an "osfile" one makes the
// next dialog start from the earlier file name.
void NuvelImage::setImage(QImage const& image, QString const& url)
{
    m_image = image;
    if (!url.isEmpty()) {
        m_url = url;
        m_image.setText(kUrlKey, url);
    } else {
        m_url = m_image.text(kUrlKey);
    }
    scaleImg();
    update();
    emit imageChanged();
}

// Works from m_image each time, not from the last m_shown, so repeated resizing doesn't add up
// losses. It only computes the copy; callers ask for the repaint.
void NuvelImage::scaleImg()
{
    if (m_image.isNull()) {
        m_shown = m_image;
        return;
    }
    // With a frame 1 pixel wide the margin is 2 x 1 + 4 = 6, so a widget of 106 x 106 leaves 100 x
    // 100 for the picture.
    int const margin = frameShape() != QFrame::NoFrame ? 2 * frameWidth() + 4 : 0;
    int const availW = width() - margin;
    int const availH = height() - margin;
    // The picture's longer side is set to the room available and the other follows from the
    // aspect: in 100 x 100, a 400 x 200 picture becomes 100 x 50 and a 200 x 400 one 50 x 100. A
    // square one goes by the height.
    if (m_image.width() > availW || m_image.height() > availH) {
        float const aspect = float(m_image.width()) / float(m_image.height());
        QSize size;
        if (m_image.width() > m_image.height())
            size = QSize(availW, roundHalfAway(float(availW) / aspect));
        else
            size = QSize(roundHalfAway(float(availH) * aspect), availH);
        m_shown = m_image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        m_shown = m_image;
    }
}

void NuvelImage::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // No update() is needed, as Qt sends a paint event after a resize.
    scaleImg();
}

void NuvelImage::mousePressEvent(QMouseEvent* event)
{
    bool const resetPress = (event->buttons() & Qt::RightButton) ||
                            ((event->buttons() & Qt::LeftButton) && (event->modifiers() & Qt::ControlModifier));
    if (!resetPress) {
        QFrame::mousePressEvent(event);
        return;
    }
    // The comparison is by picture content, not by URL or file name: a file with the same pixels
    // and format as the built-in picture counts as already reset, and no question is asked.
    if (m_image.isNull() || m_image == m_default)
        return;
    int const answer = WarningDlg::MsgBox(this,
        QCoreApplication::translate("Quorbel", "Texture will be clean, you certain?"),
        QCoreApplication::translate("Nuvel::GUI::NuvelImage", "Warning"));
    // Closing the question without an answer counts as a refusal too, since only Yes goes on.
    if (answer != QDialogButtonBox::Yes)
        return;
    m_image = m_default;
    m_fileName = m_defaultPath;
    m_url = osfileUrl(m_defaultPath);
    scaleImg();
    update();
    emit imageChanged();
}

void NuvelImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    (void)event;
    // The result of myClicked is not needed here: a picture taken is announced by imageChanged, a
    // refused file by refused.
    if (m_external)
        emit mouseDblClickEvent();
    else
        myClicked(QString());
}

void NuvelImage::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_shown.isNull())
        return;
    // m_shown was fitted beforehand, so painting only centres it: 100 pixels in a widget 106 wide
    // start at x = 3. A disabled well is drawn at 0.4 opacity.
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);
    painter.drawImage(QPoint((width() - m_shown.width()) / 2, (height() - m_shown.height()) / 2), m_shown);
}

} // namespace GUI
} // namespace Nuvel
