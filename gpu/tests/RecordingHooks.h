/*
 * Captures what drawing code sends to the viewport, as ordered lists of plain records that a test
 * can inspect afterwards. While a RecordingHooks object lives, the installed hooks lead to its two
 * recorders and its view, whatever viewport they are asked about. The hooks reach that object
 * through one static pointer, so the recorders are valid only during its lifetime. Overlay
 * primitives and tile passes go into separate lists, and nothing relates the order of one list to
 * the other. A mask builder at the end supplies input for the outline tests.
 */
#pragma once
// Test helpers shared by the drawing tests: a recording stand-in for the
// viewport's drawing primitives (every call, in order, with its arguments),
// the hooks that hand it and a view transform to the overlay objects, and
// small mask fixtures.

#include "gpu/ViewTransform.h"
#include "gpu/ViewportHooks.h"

#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"

#include <QColor>

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvel {
namespace GPU {
namespace testing {

// One record type serves all the primitives. A field that a primitive has no argument for keeps
// its default, so width 0 in a LineAnts record means "not passed", not a line of width 0.
struct DrawCall {
    std::string what; // the primitive, without its "Draw_" prefix
    std::vector<FPoint> points;
    bool connected = false;
    QColor colour;
    DataView::LineStyle style = 0;
    double width = 0; // line width or point size
    bool reset = false;
    float depth = 0;
    std::vector<Detail::RectT<int>> rects; // Draw_Clipper's region
};

class DrawRecorder : public OverlayPrimitives
{
public:
    std::vector<DrawCall> calls;

    // Gives just the sequence of primitives, so that a test can compare the order in one go
    // without looking at arguments.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const DrawCall& c : calls)
            out.push_back(c.what);
        return out;
    }

    void Draw_DotsOverlay(const FPoint* p, int n, const QColor& c, double size) override
    {
        DrawCall k = make("DotsOverlay", p, n);
        k.colour = c;
        k.width = size;
        calls.push_back(k);
    }
    void Draw_DotsContrast(const FPoint* p, int n, double size) override
    {
        DrawCall k = make("DotsContrast", p, n);
        k.width = size;
        calls.push_back(k);
    }
    void Draw_LineOverlay(const FPoint* p, int n, bool connected, const QColor& c, DataView::LineStyle style,
        double width) override
    {
        DrawCall k = make("LineOverlay", p, n);
        k.connected = connected;
        k.colour = c;
        k.style = style;
        k.width = width;
        calls.push_back(k);
    }
    void Draw_LineAnts(const FPoint* p, int n, bool connected, const QColor& c) override
    {
        // This primitive takes neither style nor width, so both stay 0 in the record.
        DrawCall k = make("LineAnts", p, n);
        k.connected = connected;
        k.colour = c;
        calls.push_back(k);
    }
    void Draw_LineContrast(
        const FPoint* p, int n, bool connected, DataView::LineStyle style, double width) override
    {
        DrawCall k = make("LineContrast", p, n);
        k.connected = connected;
        k.style = style;
        k.width = width;
        calls.push_back(k);
    }
    void Draw_RectOverlay(const FPoint* corners, const QColor& c) override
    {
        // The corners come without a count: the caller must pass an array of at least four points.
        DrawCall k = make("RectOverlay", corners, 4);
        k.colour = c;
        calls.push_back(k);
    }
    void Draw_PieOverlay(const FPoint& centre, const FPoint* arc, int n, const QColor& c) override
    {
        // The centre is stored first and the arc after it, so an arc of n points gives n + 1
        // recorded points, with points[0] the centre.
        DrawCall k = make("PieOverlay", &centre, 1);
        k.points.insert(k.points.end(), arc, arc + n);
        k.colour = c;
        calls.push_back(k);
    }
    void Draw_Clipper_Beg(bool reset, float depth) override
    {
        DrawCall k = make("Clipper_Beg", nullptr, 0);
        k.reset = reset;
        k.depth = depth;
        calls.push_back(k);
    }
    void Draw_Clipper_End() override { calls.push_back(make("Clipper_End", nullptr, 0)); }
    void Clipper_Stop() override { calls.push_back(make("Clipper_Stop", nullptr, 0)); }
    void Draw_Clipper(const Detail::tRegion<int>& region) override
    {
        DrawCall k = make("Clipper", nullptr, 0);
        // The region is kept as its own list of rectangles, so the record stays valid after the
        // caller's region has changed or gone.
        k.rects = region.rects();
        calls.push_back(k);
    }

private:
    // Copies the points, because the caller's array need only live for the call. A null pointer or
    // a count of zero leaves the list empty, which the clipper calls rely on.
    static DrawCall make(const char* what, const FPoint* p, int n)
    {
        DrawCall k;
        k.what = what;
        if (p && n > 0)
            k.points.assign(p, p + n);
        return k;
    }
};

// Records the tile passes: every begin, tile and end, with its arguments.
class TileRecorder : public TilePasses
{
public:
    // Begin, tile and end calls share this record. Quad, anchor, used and texture are filled by
    // tile calls alone; opacity, format and useValue by begin calls alone.
    struct Call {
        std::string what;
        float opacity = 0;
        int format = 0;
        bool useValue = false;
        std::vector<FPoint> quad;
        FPoint anchor;
        Detail::SizeT<int> used;
        // Only the address is kept, for comparison. The recorder neither owns the texture nor
        // reads from it.
        const cTexture2D* texture = nullptr;
    };
    std::vector<Call> calls;
    bool refuse = false; // begins answer false

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.what);
        return out;
    }

    bool Draw_MainPlane_Beg() override { return begin("MainPlane_Beg"); }
    bool Draw_Protected_Beg(float opacity) override { return begin("Protected_Beg", opacity); }
    bool Draw_Overlay_Beg(float opacity, int format) override
    {
        return begin("Overlay_Beg", opacity, format);
    }
    bool Draw_Direct_Beg() override { return begin("Direct_Beg"); }
    bool Draw_Direct3Map_Beg() override { return begin("Direct3Map_Beg"); }
    // The two zeros merely fill the places before useValue; a Mask_Beg record therefore shows
    // opacity 0 although no opacity was given.
    bool Draw_Mask_Beg(bool useValue) override { return begin("Mask_Beg", 0, 0, useValue); }
    bool Draw_Ants_Beg() override { return begin("Ants_Beg"); }
    bool Draw_Contrast_Beg() override { return begin("Contrast_Beg"); }
    void Draw_MainPlane(
        const FPoint* q, const FPoint& a, const Detail::SizeT<int>& u, const cTexture2D* t) override
    {
        tile("MainPlane", q, a, u, t);
    }
    void Draw_Protected(
        const FPoint* q, const FPoint& a, const Detail::SizeT<int>& u, const cTexture2D* t) override
    {
        tile("Protected", q, a, u, t);
    }
    void Draw_Overlay(
        const FPoint* q, const FPoint& a, const Detail::SizeT<int>& u, const cTexture2D* t) override
    {
        tile("Overlay", q, a, u, t);
    }
    void Draw_Direct(
        const FPoint* q, const FPoint& a, const Detail::SizeT<int>& u, const cTexture2D* t) override
    {
        tile("Direct", q, a, u, t);
    }
    void Draw_Direct3Map(
        const FPoint* q, const FPoint& a, const Detail::SizeT<int>& u, const cTexture2D* t) override
    {
        tile("Direct3Map", q, a, u, t);
    }
    void Draw_Mask(
        const FPoint* q, const FPoint& a, const Detail::SizeT<int>& u, const cTexture2D* t) override
    {
        tile("Mask", q, a, u, t);
    }
    void Draw_Ants(
        const FPoint* q, const FPoint& a, const Detail::SizeT<int>& u, const cTexture2D* t) override
    {
        tile("Ants", q, a, u, t);
    }
    void Draw_Contrast(
        const FPoint* q, const FPoint& a, const Detail::SizeT<int>& u, const cTexture2D* t) override
    {
        tile("Contrast", q, a, u, t);
    }
    void Draw_MainPlane_End() override { end("MainPlane_End"); }
    void Draw_Protected_End() override { end("Protected_End"); }
    void Draw_Overlay_End() override { end("Overlay_End"); }
    void Draw_Direct_End() override { end("Direct_End"); }
    void Draw_Direct3Map_End() override { end("Direct3Map_End"); }
    void Draw_Mask_End() override { end("Mask_End"); }
    void Draw_Ants_End() override { end("Ants_End"); }
    void Draw_Contrast_End() override { end("Contrast_End"); }

private:
    bool begin(const char* what, float opacity = 0, int format = 0, bool useValue = false)
    {
        Call c;
        c.what = what;
        c.opacity = opacity;
        c.format = format;
        c.useValue = useValue;
        calls.push_back(c);
        // The call is recorded before the answer is given, so a refused begin still appears in the
        // list and a test can check what follows it.
        return !refuse;
    }
    void tile(
        const char* what, const FPoint* q, const FPoint& a, const Detail::SizeT<int>& u, const cTexture2D* t)
    {
        Call c;
        c.what = what;
        // Reads exactly four points, so q must not be null.
        c.quad.assign(q, q + 4);
        c.anchor = a;
        c.used = u;
        c.texture = t;
        calls.push_back(c);
    }
    void end(const char* what)
    {
        Call c;
        c.what = what;
        calls.push_back(c);
    }
};

// Installs hooks that hand out the recorder and the view for the test's
// lifetime; restores the previous hooks afterwards. One at a time.
class RecordingHooks
{
public:
    RecordingHooks()
    {
        saved_ = viewportHooks();
        // Set before the hooks are installed, as they dereference this pointer without a check.
        current() = this;
        // Starting from the saved set leaves the hooks that are not replaced below as they were.
        ViewportHooks h = saved_;
        // The lambdas capture nothing and look the object up at each call. They ignore the
        // viewport argument, which is why tests can pass nullptr for it.
        h.primitives = [](FastViewport*) -> OverlayPrimitives* { return &current()->recorder; };
        h.viewTransform = [](const FastViewport*) -> const ViewTransform* { return &current()->view; };
        h.tilePasses = [](FastViewport*) -> TilePasses* { return &current()->tiles; };
        setViewportHooks(h);
    }
    ~RecordingHooks()
    {
        // Hooks first, pointer second: the other way round, the recording hooks would be installed
        // for a moment with a null object behind them. A nested second object would also clear the
        // pointer the outer one still needs.
        setViewportHooks(saved_);
        current() = nullptr;
    }
    // A copy would restore the hooks a second time, while current() can point to one object only.
    RecordingHooks(const RecordingHooks&) = delete;
    RecordingHooks& operator=(const RecordingHooks&) = delete;

    // A view of size w x h over a base image of iw x ih at zoom, pivot at
    // the image centre.
    void setView(int w, int h, int iw, int ih, double zoom)
    {
        view.SetViewSize(ISize(w, h));
        view.SetBaseImage(ISize(iw, ih), true);
        // Dividing by 2.0 keeps the half pixel of odd sizes: a width of 41 puts the pivot at 20.5.
        view.SetImagePivotZoom(DPoint(iw / 2.0, ih / 2.0), zoom, false);
    }

    DrawRecorder recorder;
    TileRecorder tiles;
    ViewTransform view;

private:
    // A function-local static needs no definition outside the header. It is returned by reference
    // so that the constructor and destructor can assign to it.
    static RecordingHooks*& current()
    {
        static RecordingHooks* hooks = nullptr;
        return hooks;
    }
    ViewportHooks saved_;
};

// An 8-bit mask of w x h with the given rectangles set to value.
inline DataStorage::DataChannel maskChannel(
    int w, int h, const std::vector<Detail::RectT<int>>& set, uint8_t value = 255)
{
    DataStorage::DataChannel ch(ISize(w, h), DataStorage::ChannelType_u8);
    std::vector<uint8_t> buf(size_t(w) * size_t(h), 0);
    // Rectangles are half open and are not clipped, so they must lie inside w x h. (2, 1, 6, 4)
    // sets columns 2 to 5 and rows 1 to 3, twelve pixels.
    for (const Detail::RectT<int>& r : set)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                buf[size_t(y) * size_t(w) + size_t(x)] = value;
    DataStorage::setData(ch, ch.rect(), buf.data(), unsigned(w));
    return ch;
}

} // namespace testing
} // namespace GPU
} // namespace Nuvel
