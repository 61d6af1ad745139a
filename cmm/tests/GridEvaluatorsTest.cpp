// Every interpolation routine of a grid, by input and output count: a grid
// sampled from a linear function gives that function back between its
// nodes, whichever routine (trilinear or tetrahedral for three inputs, the
// slice-wise ones for four to eight) and whichever output count (1, 3 and 4
// have their own code, others the general one) evaluates it.

#include "cmm/cIpol3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace Nuvel::CMM;

namespace {

// Output o of the linear function: a weighted mean of the inputs with
// weights that differ per input and per output, so that an input or an
// output taken for another shows.
double Linear(const double* x, int inputs, int o)
{
    double sum = 0, weights = 0;
    for (int i = 0; i < inputs; ++i) {
        const double w = 1 + ((i * 7 + o * 3) % 11);
        sum += w * x[i];
        weights += w;
    }
    return sum / weights;
}

struct Shape {
    int inputs, outputs, points;
    bool tetrahedral;
};

std::string Name(const Shape& s)
{
    return std::to_string(s.inputs) + " in " + std::to_string(s.outputs) + " out " + std::to_string(s.points)
        + " points" + (s.tetrahedral ? " tetrahedral" : "");
}

} // namespace

TEST(GridEvaluators, EveryRoutineReproducesALinearFunction)
{
    std::vector<Shape> shapes;
    for (int outputs : { 1, 3, 4, 5 }) {
        shapes.push_back({ 1, outputs, 9, false });
        shapes.push_back({ 3, outputs, 5, false });
        shapes.push_back({ 3, outputs, 5, true });
        shapes.push_back({ 4, outputs, 4, false });
        for (int inputs = 5; inputs <= 8; ++inputs)
            shapes.push_back({ inputs, outputs, 3, false });
    }
    std::mt19937 rng(11);
    for (const Shape& s : shapes) {
        SCOPED_TRACE(Name(s));
        cIpol3D ip(s.points, s.inputs, s.outputs, s.tetrahedral);
        const cIpol3D::eval_t eval = ip.CalcEvaluator();
        ASSERT_NE(eval, nullptr);
        // The table, first input slowest, outputs innermost.
        size_t nodes = 1;
        for (int i = 0; i < s.inputs; ++i)
            nodes *= size_t(s.points);
        std::vector<uint16_t> table(nodes * size_t(s.outputs));
        for (size_t n = 0; n < nodes; ++n) {
            double x[8];
            size_t rest = n;
            for (int i = s.inputs - 1; i >= 0; --i) {
                x[i] = double(rest % size_t(s.points)) * 65535.0 / (s.points - 1);
                rest /= size_t(s.points);
            }
            for (int o = 0; o < s.outputs; ++o)
                table[n * size_t(s.outputs) + size_t(o)] = uint16_t(std::lround(Linear(x, s.inputs, o)));
        }
        // Nodes, the corners and points between nodes.
        for (int k = 0; k < 200; ++k) {
            uint16_t in[8];
            double x[8];
            for (int i = 0; i < s.inputs; ++i) {
                in[i] = k == 0 ? 0 : k == 1 ? 0xFFFF : uint16_t(rng());
                x[i] = in[i];
            }
            uint16_t out[16];
            for (uint16_t& v : out)
                v = 0xBEEF;
            (ip.*eval)(in, out, table.data());
            for (int o = 0; o < s.outputs; ++o)
                ASSERT_NEAR(double(out[o]), Linear(x, s.inputs, o), 2.0 + s.inputs)
                    << "output " << o << " sample " << k;
            // Nothing is written past the outputs.
            for (int o = s.outputs; o < 16; ++o)
                ASSERT_EQ(out[o], 0xBEEF) << "output " << o;
        }
    }
}
