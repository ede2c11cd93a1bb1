#include "exercises/grafo/DeviationField.h"
#include "exercises/grafo/TraceEvaluation.h"
#include "platform/services/Log.h"
#include "tools/grafo/FieldGenerator.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

std::string asset(char const* name)
{
    return std::string(MAREVO_ASSETS_DIR) + "/grafo/" + name;
}

// A minute of drawing at 60 frames a second: 3,600 recorded positions in 20 strokes of
// 180, about 6 pixels apart (a finger moving at a steady pace), wobbling around the
// spiral and going round it several times, so that every segment is densified.
std::vector<Platform::Vec2> minuteOfDrawing()
{
    std::vector<Platform::Vec2> trace;
    float theta = 0.5f;
    for (int stroke = 0; stroke < 20; ++stroke) {
        trace.push_back(TraceEvaluation::strokeMarker());
        for (int k = 0; k < 179; ++k) {
            float r = 18.04f * theta;
            float wobble = 6 * std::sin(k * 0.21f);
            trace.push_back({ 810 + (r + wobble) * std::cos(theta), 560 + (r + wobble) * std::sin(theta) });
            theta += 6 / std::max(r, 30.f);
            if (theta > 18.8f)
                theta = 0.5f;
        }
    }
    return trace;
}

} // namespace

static void GrafoEvaluateMinuteTrace(benchmark::State& state)
{
    std::string error;
    auto x = DeviationField::load(asset("Spiral_X.txt"), error);
    auto y = DeviationField::load(asset("Spiral_Y.txt"), error);
    if (!x || !y) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto trace = minuteOfDrawing();
    DeviationField counted;
    for (auto _ : state) {
        auto result = TraceEvaluation::evaluate(trace, *x, *y, 160.f / 1620, 120.f / 1080, 160, counted);
        benchmark::DoNotOptimize(result);
    }
    state.counters["points"] = static_cast<double>(trace.size());
    state.counters["densified"] = static_cast<double>(TraceEvaluation::densify(trace).size());
}
BENCHMARK(GrafoEvaluateMinuteTrace)->Unit(benchmark::kMillisecond);

// The two components of one figure's field, read and parsed from the assets.
static void GrafoLoadFigureFields(benchmark::State& state)
{
    for (auto _ : state) {
        std::string error;
        auto x = DeviationField::load(asset("M_X.txt"), error);
        auto y = DeviationField::load(asset("M_Y.txt"), error);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
}
BENCHMARK(GrafoLoadFigureFields)->Unit(benchmark::kMillisecond);

// The eight fields of the four figures, from the figures' strokes to the asset texts.
static void GrafoGenerateEightFields(benchmark::State& state)
{
    for (auto _ : state) {
        for (int figure = 0; figure < GrafoFigures::count; ++figure) {
            auto field = FieldGenerator::generate(figure);
            auto xText = FieldGenerator::toText(field.dx, field.tamX, field.tamY);
            auto yText = FieldGenerator::toText(field.dy, field.tamX, field.tamY);
            benchmark::DoNotOptimize(xText);
            benchmark::DoNotOptimize(yText);
        }
    }
}
BENCHMARK(GrafoGenerateEightFields)->Unit(benchmark::kMillisecond);
