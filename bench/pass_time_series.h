/*
 * Gathers render pass times frame by frame, one growing list for each pass, and turns each list
 * into a benchmark counter in milliseconds. Add takes one frame's times; Report belongs after the
 * last frame, since it covers only what was added before it.
 */
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "frame_figures.h"
#include "platform/render/render_view.h"

namespace bench {

/// Each render pass's time over the frames a benchmark draws, reported as their medians.
class PassTimeSeries {
public:
    void Add(const platform::RenderStats::PassTimes& ms) {
        prepare_.push_back(ms.prepare);
        shadows_.push_back(ms.shadows);
        opaque_.push_back(ms.opaque);
        sky_.push_back(ms.sky);
        rest_.push_back(ms.rest);
        particles_.push_back(ms.particles);
        ui_.push_back(ms.ui);
    }

    void Report(benchmark::State& state) const {
        // Percentile sorts its own copy, leaving the samples untouched. Four frames give index 2,
        // the upper middle value; no frames give 0.
        state.counters["prepare_ms"] = Percentile(prepare_, 0.5);
        state.counters["shadows_ms"] = Percentile(shadows_, 0.5);
        state.counters["opaque_ms"] = Percentile(opaque_, 0.5);
        state.counters["sky_ms"] = Percentile(sky_, 0.5);
        state.counters["rest_ms"] = Percentile(rest_, 0.5);
        state.counters["particles_ms"] = Percentile(particles_, 0.5);
        state.counters["ui_ms"] = Percentile(ui_, 0.5);
    }

private:
    std::vector<double> prepare_, shadows_, opaque_, sky_, rest_, particles_, ui_;
};

}  // namespace bench
