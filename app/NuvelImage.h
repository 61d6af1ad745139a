#pragma once
// The image well: a small frame that shows one image scaled down to fit
// (never enlarged, centred) and lets the user replace it. A double-click
// opens the image file framework's open dialog (or, with `external` set,
// only reports the double-click so that the owner decides); a right-click,
// or Control with the left button, puts back the built-in image
// ":/images/nuvel-logo.png" after a Yes/No question.
//
// Every image the well takes carries its URL as the image text "Url": an
// image loaded from a file has "osfile://" followed by the path; an image
// handed over with setImage keeps the URL given with it. Owners read
// image(), url() and fileName() and learn of every change through
// imageChanged(). GUI thread only.

#include <QFrame>
#include <QImage>
#include <QString>

#include <functional>

namespace Nuvel {
namespace GUI {

class NuvelImage : public QFrame
{
    Q_OBJECT
public:
    explicit NuvelImage(QWidget* parent = nullptr);
    ~NuvelImage() override;

    // Loads a new current image and returns true when one was loaded.
    // Empty `path`: the open dialog, starting at the file of an "osfile"
    // URL, else at fileName(); a chosen file that is not taken (it cannot
    // be read, is damaged or the acceptance test refuses it) is announced
    // with refused() and its reason shown in a message box (the file's name
    // and a plain reason, the one form of every picture box), and the
    // dialog is offered again; false when the user cancels. A path of the
    // form ":/...png" is read from the program's resources; any other path
    // through the acceptance test when one is set, else through the file
    // formats (a damaged file is refused). On failure nothing changes and
    // only refused() is emitted (no message: the caller decides).
    bool myClicked(QString path);
    // Loads `path` as myClicked(path) does (resource, acceptance test or
    // file formats) but emits no refused(): false with the reason, in the
    // form a picture box shows, in `why` (empty for a resource).
    bool loadFile(QString const& path, QString* why);
    // The check each file the well loads must pass (not the program's
    // resources): true with the picture it read in `image`, else false with
    // the reason in `why`, in the form a picture box shows
    // (document/fileformat/PictureProblem.h).
    using Acceptance = std::function<bool(QString const& path, QString* why, QImage* image)>;
    void setAcceptance(Acceptance acceptance) { m_acceptance = std::move(acceptance); }
    // The folder of the photo being painted (empty: unknown). The open
    // dialog of an image well that shows a built-in picture, or a file that
    // is gone, starts there; else in the folder of the file it shows.
    static void setDocumentFolder(QString const& folder);
    static QString documentFolder();
    // Makes `image` the current image. A non-empty `url` becomes url() and
    // the image's "Url" text; an empty one takes the image's own "Url"
    // text (empty without one). fileName() is left alone. Emits
    // imageChanged().
    void setImage(QImage const& image, QString const& url);

    QString const& url() const { return m_url; }
    QString const& fileName() const { return m_fileName; }
    QImage const& image() const { return m_image; }
    // What is painted: image() fitted to the widget.
    QImage const& shownImage() const { return m_shown; }
    // The built-in image's resource path; empty when it could not be read.
    QString const& defaultPath() const { return m_defaultPath; }

    // Where the open dialog starts when the URL is not an "osfile" one.
    void setFileName(QString const& fileName) { m_fileName = fileName; }
    bool external() const { return m_external; }
    void setExternal(bool external) { m_external = external; }

    // Refits the shown image to the current image and the widget size.
    void scaleImg();

signals:
    // A double-click while `external` is set.
    void mouseDblClickEvent();
    // The current image changed (load, setImage or reset).
    void imageChanged();
    // The file `path` was not taken, for `why` (it cannot be read, is
    // damaged, or the acceptance test refused it); the current image stays.
    void refused(QString const& path, QString const& why);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The current image after a successful load of `path`.
    void takeLoaded(QImage const& image, QString const& path);
    // The reason a chosen file is not taken, in a message box.
    void showRefusal(QString const& why);

    QImage m_shown;
    QImage m_image;
    QImage m_default;
    QString m_url;
    QString m_fileName;
    QString m_defaultPath;
    bool m_external = false;
    Acceptance m_acceptance;
};

// `url` split at "://" (empty parts kept): true with the two parts when
// there are exactly two.
bool splitUrl(QString const& url, QString& scheme, QString& rest);

} // namespace GUI
} // namespace Nuvel
