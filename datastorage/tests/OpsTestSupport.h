#pragma once
// Helpers of the per-pixel operation tests: typed 64x64 tile buffers, the
// sample scales, and comparison with double-precision references.

#include "datastorage/ops/BaseDataProcessing.h"

#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace OpsTest {

constexpr int kCodes[3] = {-1, -2, -3};

inline int bytesOf(int code) { return code == -1 ? 1 : code == -2 ? 2 : 4; }
inline double fullOf(int code) { return code == -1 ? 255.0 : code == -2 ? 65535.0 : 1.0; }
inline const char* nameOf(int code) { return code == -1 ? "u8" : code == -2 ? "u16" : "f32"; }
inline int wider(int a, int b) { return (a == -3 || b == -3) ? -3 : (a == -2 || b == -2) ? -2 : -1; }

// One 64x64 tile of samples of one type. Values are read and written on the
// type's raw scale (0..255, 0..65535, float as is).
class Tile {
public:
    explicit Tile(int code, double fill = 0.0) : code_(code), mem_(4096 * bytesOf(code))
    {
        for (int i = 0; i < 4096; ++i)
            set(i, fill);
    }
    int code() const { return code_; }
    void* data() { return mem_.data(); }
    const void* data() const { return mem_.data(); }
    const void* at(int i) const { return mem_.data() + i * bytesOf(code_); }

    double get(int i) const
    {
        switch (code_) {
        case -1: return mem_[i];
        case -2: { uint16_t v; std::memcpy(&v, &mem_[2 * i], 2); return v; }
        default: { float v; std::memcpy(&v, &mem_[4 * i], 4); return v; }
        }
    }
    void set(int i, double raw)
    {
        switch (code_) {
        case -1: mem_[i] = uint8_t(raw); break;
        case -2: { uint16_t v = uint16_t(raw); std::memcpy(&mem_[2 * i], &v, 2); break; }
        default: { float v = float(raw); std::memcpy(&mem_[4 * i], &v, 4); break; }
        }
    }
    // The nominal value 0..1 of sample i.
    double nominal(int i) const { return get(i) / fullOf(code_); }

    // Random samples over the whole range, with the ends and zero often.
    void randomize(std::mt19937& rng)
    {
        std::uniform_int_distribution<int> pick(0, 15);
        for (int i = 0; i < 4096; ++i) {
            const int p = pick(rng);
            double v;
            if (p == 0)
                v = 0.0;
            else if (p == 1)
                v = fullOf(code_);
            else if (code_ == -3)
                v = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
            else
                v = std::uniform_int_distribution<int>(0, int(fullOf(code_)))(rng);
            set(i, v);
        }
    }

private:
    int code_;
    std::vector<uint8_t> mem_;
};

using Size = Nuvel::DataStorage::BaseDataProcessing::Size;

// An expected result on R's raw scale. exact: the integer must match
// exactly; otherwise integer results may differ by one step (modulo the type's
// range, since float results wrap) and float results by tol.
struct Expect {
    double value;
    bool exact;
    double tol = 2e-6;
};

inline ::testing::AssertionResult matches(double got, const Expect& e, int rCode)
{
    if (rCode == -3) {
        const double scale = std::max(1.0, std::fabs(e.value));
        if (std::isnan(e.value) ? std::isnan(got) : std::fabs(got - e.value) <= e.tol * scale)
            return ::testing::AssertionSuccess();
    } else {
        const double m = fullOf(rCode) + 1.0;
        if (e.exact) {
            if (got == e.value)
                return ::testing::AssertionSuccess();
        } else {
            double d = std::fmod(std::fabs(got - std::fmod(std::round(e.value), m) + m), m);
            d = std::min(d, m - d);
            if (d <= 1.0)
                return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << "got " << got << ", expected " << e.value
                                         << (e.exact ? " exactly" : " approximately");
}

// The integer value v of type `from` as the engine converts it to `to`
// (raw scales).
inline double convInt(double v, int from, int to)
{
    if (from == to)
        return v;
    if (from == -1 && to == -2)
        return v * 257;
    if (from == -2 && to == -1)
        return std::floor((v + 127) / 257);
    return v / fullOf(from); // to float
}

// A nominal value computed in float as the expected raw value of R (never
// exact: the float arithmetic rounds differently from the reference).
inline Expect fromNominal(double f, int r)
{
    return Expect{f * fullOf(r), false};
}

// A value computed exactly in an integer working type w, converted to R.
inline Expect fromInteger(double v, int w, int r)
{
    if (r == -3)
        return Expect{v / fullOf(w), false};
    return Expect{convInt(v, w, r), true};
}

inline std::string codesName(std::initializer_list<int> codes)
{
    std::string s;
    for (int c : codes) {
        if (!s.empty())
            s += "_";
        s += nameOf(c);
    }
    return s;
}

// Captures qCritical/qFatal text while alive.
class MessageCapture {
public:
    MessageCapture() { previous_ = qInstallMessageHandler(&MessageCapture::handler); messages().clear(); }
    ~MessageCapture() { qInstallMessageHandler(previous_); }
    static std::vector<std::string>& messages()
    {
        static std::vector<std::string> m;
        return m;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg)
    {
        messages().push_back(msg.toStdString());
    }
    QtMessageHandler previous_;
};

} // namespace OpsTest
