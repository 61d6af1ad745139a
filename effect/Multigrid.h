#pragma once
// Full multigrid solver of Laplace's equation on a grid with fixed cells.
//
// For every free cell c (mask byte non-zero): n u(c) - sum of u over its
// in-grid 4-neighbours = 0, n being the number of those neighbours
// (reflecting borders). Fixed cells (mask byte 0) keep their values and act
// as boundary values. Gauss-Seidel sweeps, 1 pre- and 3 post-smoothing
// sweeps per V-cycle, grids halved while both sides are at least 7 cells.
// On one worker a V-cycle's sweeps after one another (and the residual
// after the first) go over the grid in one pass, a few rows apart, so that
// a grid larger than the cache is read from memory once for them.
// Cost is linear in the number of cells. The solve runs on the worker pool
// and gives the same bytes for any number of workers (the sweeps keep the
// result of the reading order); separate fields may be solved on separate
// threads.

#include "base/MatrixDynamic.h"
#include "effect/detail/PlaneBuffer.h"
#include "effect/detail/Progress.h"

#include <memory>
#include <vector>

namespace Nuvel {
namespace DataStorage {
class ProgressData;
}
namespace Effect {

// Solves in place; `progress` may be null. A cancelled solve leaves a
// partial solution.
void FullMultiGrid(MatrixDynamic<float>& field, MatrixDynamic<unsigned char> const& mask,
                   DataStorage::ProgressData* progress);

// The working fields of a solve on `mask`'s grid (its coarser masks and
// every level's scratch), made before the solve: a caller that runs the
// solve on one thread can give the fields' pages their memory on others
// first. Every range of fields() must be zeroed (on any threads) before the
// solve, which then takes no fresh memory of its own for them.
class MultigridWork
{
public:
    explicit MultigridWork(MatrixDynamic<unsigned char> const& mask);
    ~MultigridWork();
    MultigridWork(MultigridWork const&) = delete;
    MultigridWork& operator=(MultigridWork const&) = delete;

    std::vector<PageRange> fields() const;

private:
    friend void FullMultiGridCycles(MatrixDynamic<float>&, MatrixDynamic<unsigned char> const&, Progress*, int,
                                    MultigridWork*);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The same with the renderer's progress view and another number of V-cycles
// per level (FullMultiGrid runs 4). `work`, when given, was made for `mask`
// (the same object, unchanged since) and zeroed, and serves one solve.
void FullMultiGridCycles(MatrixDynamic<float>& field, MatrixDynamic<unsigned char> const& mask,
                         Progress* progress, int cycles, MultigridWork* work = nullptr);

// One of the solver's Gauss-Seidel sweeps over the free cells of `u`
// (n u(c) - sum of u over its neighbours = f(c)), with the result of the
// sweep in reading order; for tests. `f` and `mask` have u's size.
void GaussSeidelSweep(MatrixDynamic<float>& u, MatrixDynamic<float> const& f,
                      MatrixDynamic<unsigned char> const& mask);

// `sweeps` of those sweeps one after the other as the solver runs them (on
// one worker in one pass over the grid), `f` null for a zero right-hand
// side; for tests.
void GaussSeidelSweeps(MatrixDynamic<float>& u, MatrixDynamic<float> const* f,
                       MatrixDynamic<unsigned char> const& mask, int sweeps);

} // namespace Effect
} // namespace Nuvel
