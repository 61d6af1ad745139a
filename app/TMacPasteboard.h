#pragma once
// The application's clipboard object: the interface of QClipboard with two
// modes, the clipboard (Clipboard, 0) and the find buffer (FindBuffer, 2);
// the selection (Selection, 1) is not supported: reads give nothing and
// writes are dropped.
//
// The clipboard mode is the system clipboard through QClipboard. The find
// buffer is the system's when the platform has one, else a buffer of this
// process kept here (X11 and Wayland have none). The object owns every
// QMimeData handed to setMimeData. GUI thread only; a QGuiApplication must
// exist. The application object makes one on first use (Clipboard()).

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <memory>

class QMimeData;

class TMacPasteboard : public QObject
{
    Q_OBJECT
public:
    enum Mode { Clipboard = 0, Selection = 1, FindBuffer = 2 };
    Q_ENUM(Mode)

    explicit TMacPasteboard(QObject* parent = nullptr);
    ~TMacPasteboard() override;

    void clear(Mode mode = Clipboard);
    bool supportsSelection() const { return false; }
    bool supportsFindBuffer() const { return true; }
    bool ownsClipboard() const;
    bool ownsSelection() const { return false; }
    bool ownsFindBuffer() const;

    QString text(Mode mode = Clipboard) const;
    void setText(QString const& text, Mode mode = Clipboard);
    QImage image(Mode mode = Clipboard) const;
    void setImage(QImage const& image, Mode mode = Clipboard);
    QPixmap pixmap(Mode mode = Clipboard) const;
    void setPixmap(QPixmap const& pixmap, Mode mode = Clipboard);
    // The data of the mode (null for Selection and for an empty mode); it
    // stays valid until the mode changes.
    QMimeData const* mimeData(Mode mode = Clipboard) const;
    // Takes ownership of `data`; for Selection it is deleted at once.
    void setMimeData(QMimeData* data, Mode mode = Clipboard);

signals:
    void changed(TMacPasteboard::Mode mode);
    void dataChanged();
    void findBufferChanged();
    void selectionChanged();

private:
    bool systemFindBuffer() const;
    void systemChanged(int qtMode);

    std::unique_ptr<QMimeData> findBuffer;  // when the system has no find buffer
};

// The clipboard object of the running application object; null when the
// running application is not a NuvelApplication.
TMacPasteboard* NuvelClipboard();
