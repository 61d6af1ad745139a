#pragma once
// Helpers of the editor window tests: a window over cleared settings, a
// picture put into its document as a finished host load does, and an
// answerer that handles the modal dialogs a test expects, in order.
#include "app/NuvelApplication.h"
#include "app/OptionsBlock.h"
#include "app/PluginUI.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelExchange.h"
#include "effect/DataUtils.h"
#include "filedialog/FileDialogViews.h"
#include "filedialog/NuvelFileDialog.h"
#include "RPC/glue/HostServices.h"
#include "platform/FilterInterface.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace editortest {

// Lets queued events and timers run for a while.
inline void settle(int ms = 150)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

inline QSettings& appSettings()
{
    return static_cast<NuvelApplication*>(qApp)->appSettings();
}

// A fresh window over cleared settings plus the given ones.
inline std::unique_ptr<PluginUI> freshWindow(short* code, QMap<QString, QVariant> const& values = {},
                                             bool clear = true)
{
    QSettings& s = appSettings();
    if (clear)
        s.clear();
    s.setValue(QStringLiteral("LivePreview"), false);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        s.setValue(it.key(), it.value());
    return std::make_unique<PluginUI>(nullptr, nullptr, code);
}

inline Nuvel::DataStorage::PixelPlane testPicture(int w, int h)
{
    using namespace Nuvel::DataStorage;
    Channel const rgba[4] = {chRed, chGreen, chBlue, chAlpha};
    PixelPlane plane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, Nuvel::ISize(w, h),
                     PixelPlane::ProfilePtr());
    std::vector<std::uint8_t> samples(std::size_t(w) * std::size_t(h));
    for (int c = 0; c < 4; ++c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                samples[std::size_t(y * w + x)] =
                    c == 3 ? 255 : std::uint8_t(std::lround(128 + 100 * std::sin(x * 0.07 * (c + 1) + y * 0.04)));
        setData(*plane.channelWriteOnly(rgba[c]), plane.rect(), samples.data(), unsigned(w));
    }
    return plane;
}

// The base level of a pyramid as 8-bit RGBA rows (empty without a level).
inline std::vector<std::uint8_t> rgbaOf(Nuvel::DataStorage::DataPyramid const& pyramid)
{
    using namespace Nuvel::DataStorage;
    Nuvel::ISize const size = Nuvel::Effect::DataUtils::fullSize(pyramid);
    std::vector<std::uint8_t> bytes(std::size_t(std::max(0, size.width)) * std::size_t(std::max(0, size.height)) * 4);
    if (!bytes.empty())
        getData(pyramid, Nuvel::IRect(0, 0, size.width, size.height), bytes.data(), unsigned(size.width * 4),
                PixelFormat(ChannelSet::standardChannels(csRGB, true), ChannelType_u8));
    return bytes;
}

// Puts a picture into the window's document as a finished host load does.
inline void putPicture(PluginUI& w, int width, int height)
{
    Nuvel::DataStorage::PixelPlane const picture = testPicture(width, height);
    w.document().sourcePyramid() = picture;
    w.document().resultPyramid() = picture;
    w.document().effectPlane() = picture;
    w.document().workPlane() = picture;
    w.document().initStroke();
    w.previewTool().setEffectRect(w.recalcPreviewSize(Nuvel::IRect(), true), false);
    w.previewTool().setEnabled(true, false);
}

// Where a checkable group box's check box is drawn, as its style places it.
inline QRect groupCheckRect(QGroupBox* box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box);
}

// A click on a checkable group box's check box, where a user clicks.
inline void clickGroupCheck(QGroupBox* box)
{
    QRect const r = groupCheckRect(box);
    ASSERT_TRUE(r.isValid());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, r.center());
}

inline bool waitForPreview(PluginUI& w)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!w.preview()->isRunning()) {
            // isRunning() turns false before the thread posts its finished
            // signal: wait for the thread's end, then deliver that signal.
            w.preview()->wait();
            QCoreApplication::processEvents();
            return true;
        }
    }
    return false;
}

// Shows `w` at 1100 x 800 over a picture as the host's load would give it,
// in the Before view with the preview tool on, once its preview is
// rendered; false when the window is not exposed or the preview never ends.
inline bool showWithPicture(PluginUI& w, int width, int height)
{
    w.loadOnFirstShow = false;
    w.resize(1100, 800);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    putPicture(w, width, height);
    w.setBefore(true);
    w.setToolMode(1, true);
    return waitForPreview(w);
}

// A filter record of a host document with a title and a size, enough for
// the window's document name and title. It is the current record while it
// lives.
class FakeDocument
{
public:
    FakeDocument(QByteArray const& title, int width, int height)
    {
        text() = title;
        m_props.getPropertyProc = &getProperty;
        m_handles.getSizeProc = [](Handle h) { return std::int32_t(reinterpret_cast<QByteArray*>(h)->size()); };
        m_handles.lockProc = [](Handle h, Boolean) { return Ptr(reinterpret_cast<QByteArray*>(h)->data()); };
        m_handles.unlockProc = [](Handle) {};
        m_handles.disposeProc = [](Handle) {};
        m_record.propertyProcs = &m_props;
        m_record.handleProcs = &m_handles;
        m_record.wholeSize.h = std::int16_t(width);
        m_record.wholeSize.v = std::int16_t(height);
        m_previous = Nuvel::Host::filterRecord;
        Nuvel::Host::filterRecord = &m_record;
    }
    ~FakeDocument() { Nuvel::Host::filterRecord = m_previous; }
    FakeDocument(FakeDocument const&) = delete;
    FakeDocument& operator=(FakeDocument const&) = delete;
    FilterRecord* record() { return &m_record; }

private:
    static QByteArray& text()
    {
        static QByteArray t;
        return t;
    }
    // As a host answers: the document's title under the signature '8BIM'
    // and the key 'titl', nothing for any other signature or key (a double
    // that answered everything would pass a caller asking the wrong thing).
    static OSErr getProperty(PIType signature, PIType key, std::int32_t, std::intptr_t*, Handle* complex)
    {
        if (signature != PIType(0x3842494Du) /* '8BIM' */ || key != PIType(0x7469746Cu) /* 'titl' */) {
            *complex = nullptr;
            return -1;
        }
        *complex = reinterpret_cast<Handle>(&text());
        return 0;
    }
    FilterRecord m_record{};
    PropertyProcs m_props{};
    HandleProcs m_handles{};
    FilterRecord* m_previous = nullptr;
};

// Answers modal dialogs as they come: each step gets the active modal
// widget (or an active message box) and returns true once it has handled
// it. Steps run in order; `seen` records the class name and text of each
// dialog handled.
class DialogAnswerer
{
public:
    using Step = std::function<bool(QWidget*)>;

    explicit DialogAnswerer(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(30);
    }
    bool done() const { return m_next >= m_steps.size(); }
    QStringList seen;

    // Steps for the common dialogs.
    static Step fileDialog(QString const& path, QString* title = nullptr)
    {
        return [path, title](QWidget* w) {
            // The program's own dialog (every file dialog of the window).
            if (auto* own = qobject_cast<Nuvel::Document::FileFormat::NuvelFileDialog*>(w)) {
                if (title)
                    *title = own->windowTitle();
                if (path.isEmpty()) {
                    own->reject();
                    return true;
                }
                own->form()->fileNameEdit->setText(path);
                QTimer::singleShot(0, own, &QDialog::accept);
                return true;
            }
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d)
                return false;
            if (title)
                *title = d->windowTitle();
            if (path.isEmpty()) {
                d->reject();
                return true;
            }
            // Typed as a user would: the full path in the name field (the
            // folder view fills in a worker and may lag behind).
            d->selectFile(path);
            if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(path);
            // Queued: accepting may ask a question of its own.
            QTimer::singleShot(0, d, &QDialog::accept);
            return true;
        };
    }
    // Answers the window's question for a preset's name: `name` typed
    // over what it offers (kept in `offered`) and OK; a null name cancels.
    static Step presetName(QString const& name, QString* offered = nullptr)
    {
        return [name, offered](QWidget* w) {
            if (w->objectName() != QLatin1String("PresetNameDialog"))
                return false;
            auto* edit = w->findChild<QLineEdit*>(QStringLiteral("presetName"));
            auto* box = w->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (!edit || !box)
                return false;
            if (offered)
                *offered = edit->text();
            if (name.isNull()) {
                QTimer::singleShot(0, box->button(QDialogButtonBox::Cancel), &QPushButton::click);
                return true;
            }
            edit->setText(name);
            QTimer::singleShot(0, box->button(QDialogButtonBox::Ok), &QPushButton::click);
            return true;
        };
    }
    // `step`, with a picture of the dialog it handles saved as `name` in the
    // folder CORVANTA_WINDOW_SHOTS names (none without it).
    static Step shot(Step step, QString const& name)
    {
        return [step, name](QWidget* w) {
            QImage const picture = w->grab().toImage();
            if (!step(w))
                return false;
            QByteArray const folder = qgetenv("CORVANTA_WINDOW_SHOTS");
            if (!folder.isEmpty())
                picture.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name);
            return true;
        };
    }
    // Clicks the button of a question box (WarningDlg) or message box.
    static Step button(QDialogButtonBox::StandardButton which)
    {
        return [which](QWidget* w) {
            auto* box = w->findChild<QDialogButtonBox*>();
            if (auto* mb = qobject_cast<QMessageBox*>(w)) {
                mb->done(which == QDialogButtonBox::Ok ? QMessageBox::Ok : int(which));
                return true;
            }
            if (!box || !box->button(which))
                return false;
            box->button(which)->click();
            return true;
        };
    }

private:
    void poll()
    {
        if (done())
            return;
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        // A dialog nobody expected, or one a step cannot handle, must not
        // hang the test: it is closed after a while and the test fails.
        if (!m_clock.isValid() || m_clockFor != w) {
            m_clock.start();
            m_clockFor = w;
        } else if (m_clock.elapsed() > 20000) {
            seen << QStringLiteral("gave up on ") + QString::fromLatin1(w->metaObject()->className());
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
            m_clock.invalidate();
            return;
        }
        if (w == m_last && m_lastHandled)
            return; // still closing
        QString text;
        if (auto* mb = qobject_cast<QMessageBox*>(w))
            text = mb->text();
        else if (auto* label = w->findChild<QLabel*>(QStringLiteral("msgLabel")))
            text = label->text();
        QString const what = QString::fromLatin1(w->metaObject()->className()) +
                             (text.isEmpty() ? QString() : QStringLiteral(": ") + text);
        m_last = w;
        m_lastHandled = false;
        if (m_steps[m_next](w)) {
            seen << what;
            ++m_next;
            m_lastHandled = true;
        }
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    QPointer<QWidget> m_clockFor;
    QElapsedTimer m_clock;
    bool m_lastHandled = false;
};

// The options of entry `index` of the window's preset list.
inline Nuvel::sPluginOption presetOptions(PluginUI const& w, int index)
{
    Nuvel::sPluginOption o;
    w.FilterParamsFromPreset(w.presetList()[index], o.oilstr, o.surface, o.artsign, false);
    return o;
}

// Save as the user does it: the Save button, then the name in the question
// that follows. Returns the name the question offered.
inline QString savePresetAs(PluginUI& w, QString const& name)
{
    QString offered;
    DialogAnswerer answerer({DialogAnswerer::presetName(name, &offered)});
    w.ui.savePreset->click();
    return answerer.done() ? offered : QStringLiteral("(no question)");
}

inline bool sameOptions(Nuvel::sPluginOption const& a, Nuvel::sPluginOption const& b)
{
    return a.oilstr == b.oilstr && a.surface == b.surface && a.artsign == b.artsign;
}

} // namespace editortest
