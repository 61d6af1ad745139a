#pragma once
// Helpers shared by the OpenGL tests: a critical-message recorder and a
// GPU widget that records what its context asks of it.

#include "gpu/GLContext.h"
#include "gpu/GPUWidget.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <mutex>
#include <vector>

namespace GLTest {

// Collects the critical messages logged (on any thread) while it lives.
class CriticalMessages {
public:
    CriticalMessages();
    ~CriticalMessages();
    QStringList lines() const;
    bool contains(const QString& line) const { return lines().contains(line); }

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& text);
    QtMessageHandler previous_;
    mutable std::mutex mutex_;
    QStringList lines_;
};

// A GPU widget that accepts the driver when the viewport's capability test
// passes (or, forged, refuses with a given report), records the calls of
// its context and paints through a replaceable function.
class RecordingGPUWidget : public Nuvel::GPU::GPUWidget {
public:
    explicit RecordingGPUWidget(QWidget* parent = nullptr) : GPUWidget(parent) {}

    bool DoTestDrawCaps() override;
    void OnInitializeGPU(bool again) override;
    void OnCleanupGPU(bool keep) override;
    void OnResizeGPU(int width, int height) override;
    void OnPaintGPU() override;

    // Refuse the capabilities with this report (set as the record's error
    // text) instead of testing them.
    QString forgedReport;
    std::vector<bool> inits;
    std::vector<bool> cleanups;
    std::vector<QSize> resizes;
    int paints = 0;
    // What the context looked like at the last paint.
    int depthBits = -1;
    int stencilBits = -1;
    int shadeModel = 0;
    bool depthTest = true;
    bool blend = true;
    // Paints the frame; clears to opaque red when empty.
    std::function<void(RecordingGPUWidget&)> paint;
};

} // namespace GLTest
