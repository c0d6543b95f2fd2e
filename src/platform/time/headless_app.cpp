/*
 * Advances the world in fixed frames, by count, by duration or until a condition holds.
 */
#include "platform/time/headless_app.h"

#include <cmath>

namespace platform {

void HeadlessApp::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_.Frame(kFrameTime);
}

void HeadlessApp::RunFor(double seconds) {
    // A part frame is rounded up: 0.02 s is about 1.2 frames and runs 2. The 1e-6 keeps a quotient
    // just above a whole number from adding a frame.
    Step(static_cast<int>(std::ceil(seconds / kFrameTime - 1e-6)));
}

bool HeadlessApp::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        world_.Frame(kFrameTime);
    }
    // The last frame may have met the condition, so it is tested once more.
    return done();
}

}  // namespace platform
