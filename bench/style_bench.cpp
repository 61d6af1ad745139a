// Painting a full panel of controls (the skin gallery's panel: buttons,
// check and radio, combo and spin boxes, sliders, scroll bars in three
// sizes, progress bars, tabs, a main window with menu bar, tool bar, dock
// and status bar, group boxes, title bars and a strip of hover states)
// with the skinned style against Qt's Fusion style on the same widgets,
// offscreen, into the same image. Also the skin's pixmap-cache hit rate.
//
//   taskset -c 2 build/bin/bench_style --benchmark_repetitions=5
//
// Alternating/... paints the skinned and the Fusion panel in turn in every
// iteration and reports both times and their ratio (the figure to quote);
// Paint/skinned and Paint/fusion time each alone.
#include "style/NuvelStyle.h"
#include "style/StyleManager.h"
#include "style/tests/Gallery.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QWidget>

#include <cstdlib>
#include <memory>

using namespace Nuvel::Style;

namespace {

struct Panels {
    std::unique_ptr<QStyle> fusion;
    std::unique_ptr<QWidget> skinned, plain;
    QImage target;

    Panels()
    {
        StyleManager::applyStyle(new NuvelStyle);
        fusion.reset(QStyleFactory::create(QStringLiteral("Fusion")));
        skinned.reset(GalleryTest::buildPanel());
        plain.reset(GalleryTest::buildPanel());
        for (QWidget* w : {skinned.get(), plain.get()}) {
            w->setAttribute(Qt::WA_DontShowOnScreen);
            w->resize(w->sizeHint());
        }
        plain->setStyle(fusion.get());
        for (QWidget* child : plain->findChildren<QWidget*>())
            child->setStyle(fusion.get());
        plain->resize(skinned->size());
        target = QImage(skinned->size(), QImage::Format_ARGB32_Premultiplied);
        paint(skinned.get());
        paint(plain.get());
    }
    ~Panels()
    {
        // The widgets go before the style they use.
        plain.reset();
        skinned.reset();
    }
    void paint(QWidget* panel)
    {
        target.fill(Qt::transparent);
        panel->render(&target);
    }
};

std::unique_ptr<Panels> g_panels;

Panels& panels()
{
    if (!g_panels)
        g_panels.reset(new Panels);
    return *g_panels;
}

void Paint(benchmark::State& state, bool skinned)
{
    Panels& p = panels();
    QWidget* panel = skinned ? p.skinned.get() : p.plain.get();
    NuvelOldStyle::resetLookupCounts();
    for (auto _ : state)
        p.paint(panel);
    if (skinned) {
        NuvelOldStyle::LookupCounts const counts = NuvelOldStyle::lookupCounts();
        state.counters["image_lookups_per_paint"] = double(counts.lookups) / double(state.iterations());
        state.counters["cache_hit_rate"] =
            counts.lookups ? 1.0 - double(counts.loads) / double(counts.lookups) : 1.0;
    }
}
BENCHMARK_CAPTURE(Paint, skinned, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paint, fusion, false)->Unit(benchmark::kMillisecond);

void Alternating(benchmark::State& state)
{
    Panels& p = panels();
    double skinned = 0, fusion = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        p.paint(p.skinned.get());
        qint64 const a = t.nsecsElapsed();
        t.restart();
        p.paint(p.plain.get());
        qint64 const b = t.nsecsElapsed();
        skinned += double(a);
        fusion += double(b);
    }
    double const n = double(state.iterations());
    state.counters["skinned_ms"] = skinned / n / 1e6;
    state.counters["fusion_ms"] = fusion / n / 1e6;
    state.counters["skinned_over_fusion"] = fusion > 0 ? skinned / fusion : 0;
}
BENCHMARK(Alternating)->Unit(benchmark::kMillisecond);

// The first paint of a fresh skin: every image read once, then cached.
void ColdSkin(benchmark::State& state)
{
    Panels& p = panels();
    quint64 loads = 0, lookups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StyleManager::applyStyle(new NuvelStyle);
        NuvelOldStyle::resetLookupCounts();
        state.ResumeTiming();
        p.paint(p.skinned.get());
        p.paint(p.skinned.get());
        loads += NuvelOldStyle::lookupCounts().loads;
        lookups += NuvelOldStyle::lookupCounts().lookups;
    }
    state.counters["images_read_per_two_paints"] = double(loads) / double(state.iterations());
    state.counters["cache_hit_rate_two_paints"] = lookups ? 1.0 - double(loads) / double(lookups) : 1.0;
}
BENCHMARK(ColdSkin)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_panels.reset();  // before the application goes
    return 0;
}
