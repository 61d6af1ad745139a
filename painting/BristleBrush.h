#pragma once
// The bristle engine shared by the oil brush and the relief brush.
//
// A stroke is drawn by a row of bristles across the brush (one per pixel of
// brush size, placed evenly from -1 to +1). Each bristle carries paint
// (straight RGBA in 0..1), may pick up wet paint it passes over, and presses
// its own height into a float relief field. The pointer path becomes a chain
// of cubic curves between midpoints of successive accepted points, with a
// rounded start, a ragged end and a pivot at turns of 99 degrees or more
// (the Flat Brush option drops the rounded start and the ragged end).
//
// Per segment the paint plane (8-bit RGBA) and the heights are loaded into a
// premultiplied float buffer covering the segment plus h + 3 pixels, the
// bristles step along it 0.6 (oil) or 0.8 (relief) pixels of the outermost
// path at a time, each touching at most 5 x 5 pixels, and the buffer is
// written back. Apply lights the paint by the heights (ReliefShading.h), tile
// by tile of what the batch painted, and
// composes it into the working image over the changed tiles.
//
// The two brushes differ as follows:
//   oil:    a brush colour loaded at every press (Cleaning, or without Color
//           Mixing), a paint reserve that runs out along the stroke and is
//           refilled on wet paint, Color Mixing (the picture is wet paint).
//   relief: bristles start empty at every press, pick colours up at rate
//           0.8 - 0.1|p| and lay them down at the Smearing strength; the
//           picture is always wet paint.
//
// Random shapes come from the brush's own generator, reseeded with 0 at
// every rebuild of the bristle arrays, so strokes repeat exactly.
//
// Threads: the slots and the panel run in the GUI thread and write plain
// settings; the worker draws with the copy taken in TransactionBegin.
#include "painting/BrushTool.h"

#include "base/Rect.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelFormat.h"

#include <QColor>

#include <random>
#include <vector>

namespace Nuvel {

class BristleBrush : public BrushTool {
    Q_OBJECT
public:
    enum eMarkMode { MarkStart = 1, MarkBody = 2, MarkEnd = 4 };
    using PointT2 = Detail::PointT<float>;

    // What a segment hands to every bristle deposit.
    struct s_drawContext {
        eMarkMode mode = MarkBody;
        int planeWidth = 0, planeHeight = 0;
        int stride = 0;
        float* color = nullptr;
        float* height = nullptr;
        uint8_t* alpha = nullptr;
        int alphaOffset = 0, redOffset = 0, greenOffset = 0, blueOffset = 0;
        float stepFraction = 0;
        float pathLength = 0;
        float segmentLength = 0;
    };

    ~BristleBrush() override;

    void OnConnectImageWindow(DataView::ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    void TransactionBegin() override;
    void DrawOne(const NodeInfo& node) override;
    void DrawPair(const NodeInfo& previous, const NodeInfo& current) override;
    void Apply() override;

    // Read by tests.
    int bristleCount() const { return bristleCount_; }
    const std::vector<float>& bristlePositions() const { return bristlePos_; }
    const std::vector<float>& bristleColors() const { return bristleColor_; }
    const std::vector<float>& bristleReserves() const { return bristleReserve_; }
    const std::vector<float>& bristleHeights() const { return bristleHeight_; }
    bool arraysReady() const { return arraysReady_; }
    const DataStorage::PixelPlane& paintPlane() const { return paintPlane_; }
    const DataStorage::DataChannel& reliefChannel() const { return reliefChannel_; }
    int relief() const { return relief_; }
    // Steps of the bristle row drawn since construction (all bristles move
    // once per step): the brush's dabs.
    uint64_t stepCount() const { return steps_; }
    bool flatEnd() const { return flatEnd_; }

    // Steps one bristle's reserve and coverage the way a deposit does,
    // without a buffer: the coverage k after travelling d pixels on dry
    // ground (exposed for the reserve tests).
    static float reserveCoverage(float reserve, float fadeReserve, float pathLength, float segmentLength);

protected:
    enum Kind { Oil, Relief };
    BristleBrush(Kind kind, QObject* parent);

    // The settings one stroke uses.
    struct Settings {
        int relief = 20;
        int reserve = 10;
        bool damping = true;
        bool washing = true;
        bool flatEnd = false;
        float strength = 0.5f;
        float color[4] = {1, 1, 1, 1};
    };

    void ToolInitArrays();
    void ToolDownArrays();
    void markPress(const NodeInfo& node);
    bool markMove(const NodeInfo& previous, const NodeInfo& current, IRect& rect);
    bool markRelease(const NodeInfo& node, IRect& rect);
    bool markDraw(eMarkMode mode, PointT2 p0, PointT2 d0, PointT2 p1, PointT2 d1, IRect& rect);
    void markPoint(float x, float y, int bristle, s_drawContext* ctx);
    bool buffLoadData(const PointT2& a, const PointT2& b, float margin);
    void buffSaveData();
    void UpdateRasterPlane(const IRect& rect, DataStorage::PixelPlane& dst);
    void addPainted(const IRect& rect);
    void allocatePlanes(const ISize& size);

    const Kind kind_;
    // Settings written by the GUI thread.
    int relief_ = 20;
    int reserve_ = 10;
    bool damping_ = true;
    bool washing_ = true;
    bool flatEnd_ = false;
    float strength_ = 0.5f;
    QColor brushColor_ = QColor(255, 255, 255);
    bool arraysReady_ = false;
    // The stroke's copy.
    Settings s_;

    DataStorage::PixelFormat rgbaFormat_;
    DataStorage::PixelFormat floatFormat_;
    DataStorage::PixelPlane composedPlane_;
    DataStorage::PixelPlane paintPlane_;
    DataStorage::DataChannel reliefChannel_;

    int bristleCount_ = 0;
    std::vector<float> bristlePos_;
    std::vector<float> bristleTravel_;
    std::vector<float> bristleColor_;
    float fullReserve_ = 525.0f;
    int fadeReserve_ = 225;
    std::vector<float> bristleReserve_;
    int walkChance_ = 4;
    float walkSpan_ = 80.0f;
    float heightMin_ = 0, heightMax_ = 0;
    std::vector<float> bristleHeight_;
    std::vector<float> bristleWalk_;
    PointT2 previousPoint_{0, 0};
    PointT2 currentPoint_{-1, -1};
    bool started_ = false;
    bool firstDrawn_ = false;
    float stepCarry_ = 0;
    std::vector<float> segStartX_, segStartY_, segEndX_, segEndY_, segLength_;
    std::vector<float> posX_, posY_;
    std::vector<float> pickColor_;
    std::vector<float> pickHeight_;
    std::vector<float> startFactor_;
    IRect bufRect_;
    std::vector<float> bufColor_;
    std::vector<float> bufHeight_;
    std::vector<uint8_t> bufAlpha_;
    std::minstd_rand rng_;
    uint64_t steps_ = 0;
};

} // namespace Nuvel
