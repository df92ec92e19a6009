// mahjong-device-demo: opens the window and exercises the device layer (2.5D tile blocks, text
// in six languages, a blurred panel, a generated tone). A scaffold until the game's own program
// and showcase scene take over.
//
//   --screenshot FILE --after SECONDS   write a PNG of the frame shown after SECONDS, then exit
//   --bench-frames N                     print frame-time percentiles over N frames, then exit
//   --fullscreen                         start full screen (F11 toggles)
//   --still                              nothing moves: the loop idles until an event arrives
//   --tiles N                            number of tile blocks on the board (default 30)
//   --blur N                             strength of the panel's blur (default 3, 0: none)
//   --no-vsync, --fps N                  pacing (default: vsync, 60 fps cap; --fps 0 = no cap)
//   --size WxH                           window size instead of 80% of the desktop
//   --no-audio                           do not open a sound device

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DemoScene.h"
#include "engine/FrameLoop.h"
#include "engine/sdl/SdlImageFiles.h"
#include "engine/sdl/SdlPlatform.h"

namespace {

// Turns the command line into an Options, opens the platform and lets a FrameLoop drive a
// DemoScene through three callbacks: events, update and render. The loop is stepped from main one
// frame at a time, so after each frame main can read the clock, record timings and decide whether
// a screenshot or a finished benchmark ends the run. The scene and the loop borrow the platform
// and must be gone before it is. Exit status is 2 for a bad command line, 1 when the platform
// cannot be created or the PNG cannot be saved, and 0 otherwise.
struct Options {
    std::optional<std::string> screenshot;
    // Counted from just before the first frame, not from process start, so opening the window does
    // not use it up.
    double after = 1.0;
    // Zero means no benchmark; the loop then runs until it is asked to quit or a screenshot is
    // taken.
    int benchFrames = 0;
    bool fullscreen = false;
    bool still = false;
    int tiles = 30;
    int blur = 3;
    bool vsync = true;
    int fps = 60;
    // Zero means --size was not given. Parse rejects zero and negative sizes, so the two cases
    // cannot be confused.
    int width = 0, height = 0;
    bool audio = true;
};

// Returns the exit status for a bad command line, so main can pass it straight on; failures after
// parsing use 1 instead.
int Usage(const char* error) {
    std::fprintf(stderr,
                 "mahjong-device-demo: %s\n"
                 "usage: mahjong-device-demo [--screenshot FILE --after SECONDS] "
                 "[--bench-frames N] [--fullscreen] [--still] [--tiles N] [--blur N] [--no-vsync] "
                 "[--fps N] [--size WxH] [--no-audio]\n",
                 error);
    return 2;
}

// Returns nullopt on the first bad argument, and every such path has filled error by then. An
// option given twice keeps its last value.
std::optional<Options> Parse(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Takes the next argument and advances i, so the outer loop does not read it again as an
        // option. The view a was bound before that step and still names the option in error
        // messages.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        // Accepts a finite number of zero or more. Fractions pass too, and the integer options cut
        // them off: --blur 2.9 becomes 2.
        auto number = [&](double& out) {
            const char* v = value();
            if (v == nullptr) return false;
            char* end = nullptr;
            out = std::strtod(v, &end);
            // end == v means no digits at all, and a character left at end means trailing text
            // such as "30x". strtod also reads "inf" and "nan", which isfinite turns away.
            if (end == v || *end != '\0' || !std::isfinite(out) || out < 0) {
                error = std::string(a) + ": not a number: " + v;
                return false;
            }
            return true;
        };
        double n = 0;
        if (a == "--screenshot") {
            const char* v = value();
            if (v == nullptr) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--after") {
            if (!number(o.after)) return std::nullopt;
        } else if (a == "--bench-frames") {
            if (!number(n)) return std::nullopt;
            o.benchFrames = static_cast<int>(n);
        } else if (a == "--tiles") {
            if (!number(n)) return std::nullopt;
            // The board gets at least one tile: both 0 and 0.5 become 0 in the cast and are raised
            // to 1 here.
            o.tiles = std::max(1, static_cast<int>(n));
        } else if (a == "--blur") {
            if (!number(n)) return std::nullopt;
            o.blur = static_cast<int>(n);
        } else if (a == "--fps") {
            if (!number(n)) return std::nullopt;
            o.fps = static_cast<int>(n);
        } else if (a == "--size") {
            const char* v = value();
            if (v == nullptr) return std::nullopt;
            // Both numbers must be read, so "800" alone yields 1 and is refused, while "800x600"
            // yields 2.
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 ||
                o.height <= 0) {
                error = std::string("--size: expected WxH, got ") + v;
                return std::nullopt;
            }
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--still") {
            o.still = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--no-audio") {
            o.audio = false;
        } else {
            error = "unknown option " + std::string(a);
            return std::nullopt;
        }
    }
    return o;
}

// A short bell-like chord (A major), mono float at 48 kHz.
std::vector<float> MakeTone() {
    // Must equal the rate main hands to CreateClip, or the chord plays at another pitch and
    // length.
    constexpr int kRate = 48000;
    constexpr double kSeconds = 0.8;
    // 48000 * 0.8 gives 38400 samples.
    std::vector<float> samples(static_cast<std::size_t>(kRate * kSeconds));
    const double freqs[] = {440.0, 554.37, 659.25};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The first 10 ms (480 samples) ramp up from silence, so the tone does not start with a
        // click. The exponential then fades it to about 2% by the end (e^-4 at 0.8 s), which keeps
        // the cut-off quiet.
        const double envelope = std::min(1.0, t / 0.01) * std::exp(-t * 5.0);
        double v = 0;
        for (double f : freqs)
            v += std::sin(2.0 * engine::kPi * f * t);
        // Three sines add up to 3 at most, so the factor 0.2 bounds the result at 0.6, inside the
        // -1 to 1 range of float audio.
        samples[i] = static_cast<float>(0.2 * envelope * v);
    }
    return samples;
}

// Nearest-rank percentile, with p as a fraction above 0 and up to 1. The vector is taken by value
// because sorting it must not disturb the caller's samples.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Rank counts from 1 and the index from 0. With 10 values, p = 0.5 gives ceil(5) - 1 = 4, the
    // fifth smallest, and p = 0.99 gives ceil(9.9) - 1 = 9, the largest.
    const auto index = static_cast<std::size_t>(std::ceil(p * values.size())) - 1;
    return values[std::min(index, values.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> options = Parse(argc, argv, error);
    if (!options) return Usage(error.c_str());

    engine::SdlPlatformOptions platformOptions;
    platformOptions.title = "Mahjong device demo";
    platformOptions.fullscreen = options->fullscreen;
    platformOptions.width = options->width;
    platformOptions.height = options->height;
    platformOptions.vsync = options->vsync;
    platformOptions.audio = options->audio;
    auto platform = engine::SdlPlatform::Create(platformOptions, error);
    if (!platform) {
        std::fprintf(stderr, "mahjong-device-demo: %s\n", error.c_str());
        return 1;
    }

    engine::AudioDevice& audio = platform->Audio();
    const std::vector<float> tone = MakeTone();
    const engine::AudioClipHandle toneClip = audio.CreateClip(tone, 48000, 1);
    audio.PlayOneShot(toneClip, 0.8f);

    {
        // The enclosing block destroys the loop and then the scene before the clip is released and
        // the platform goes; the scene keeps a reference to the platform.
        demo::DemoScene scene(*platform, options->tiles, options->blur);
        // The event callback captures loop by reference inside loop's own initializer, so it must
        // not run until the constructor has finished.
        engine::FrameLoop loop(*platform,
                               {[&](const engine::PlatformEvent& e) {
                                    if (const auto* k = std::get_if<engine::KeyEvent>(&e)) {
                                        if (k->down && (k->key == engine::Key::Escape ||
                                                        k->key == engine::Key::Back)) {
                                            loop.RequestQuit();
                                        }
                                        // Repeats are ignored, so holding Space plays the chord
                                        // once.
                                        if (k->down && !k->repeat && k->key == engine::Key::Space) {
                                            audio.PlayOneShot(toneClip, 0.8f);
                                        }
                                    }
                                    if (const auto* p = std::get_if<engine::PointerEvent>(&e)) {
                                        if (p->action == engine::PointerAction::Down)
                                            audio.PlayOneShot(toneClip, 0.8f);
                                    }
                                },
                                [&](double dt) { scene.Update(dt, !options->still); },
                                [&](engine::RenderList& list) { scene.Render(list); }});
        loop.SetTargetFrameRate(options->fps);
        loop.SetWaitForEvents(options->still);

        const double start = platform->Now();
        // An interval runs from the end of one frame to the end of the next and so includes any
        // waiting for vsync or the frame cap; work is the loop's own figure for the frame.
        std::vector<double> intervals, work;
        double previous = start;
        int frame = 0;
        // The first frames carry start-up costs that would distort the percentiles. They are not
        // recorded, so --bench-frames 100 ends after frame 105.
        constexpr int kWarmUp = 5;
        while (loop.RunFrame()) {
            ++frame;
            const double now = platform->Now();
            // Printed only after a frame has run, because the quad and triangle counts come from
            // what Render pushed.
            if (frame == 1) {
                const engine::PixelSize d = platform->Renderer().DrawableSize();
                std::printf(
                    "renderer %s (%s video), drawable %dx%d, %d tile quads, %zu triangles\n",
                    platform->RendererName().c_str(), platform->VideoDriver().c_str(), d.width,
                    d.height, scene.TileQuads(), loop.LastList().TriangleCount());
                // Piped output is usually block-buffered; without the flush this line could stay
                // hidden while the window is open.
                std::fflush(stdout);
            }
            if (frame > kWarmUp) {
                intervals.push_back((now - previous) * 1000.0);
                work.push_back(loop.LastWorkSeconds() * 1000.0);
            }
            // Updated in the warm-up frames as well, so the first recorded interval covers one
            // frame and not the whole start.
            previous = now;

            // Fires on the first frame that ends at or after the requested time. It is tested
            // before the benchmark, so when both are due on one frame the screenshot wins and no
            // percentiles are printed.
            if (options->screenshot && now - start >= options->after) {
                const engine::Image shot = platform->Renderer().ReadPixels();
                if (!engine::SavePng(shot, *options->screenshot, error)) {
                    std::fprintf(stderr, "mahjong-device-demo: %s\n", error.c_str());
                    return 1;
                }
                std::printf("screenshot %s (%dx%d)\n", options->screenshot->c_str(), shot.width,
                            shot.height);
                break;
            }
            if (options->benchFrames > 0 &&
                static_cast<int>(intervals.size()) >= options->benchFrames) {
                std::printf("frames %zu\n", intervals.size());
                std::printf("frame interval ms: p50 %.2f  p90 %.2f  p99 %.2f\n",
                            Percentile(intervals, 0.5), Percentile(intervals, 0.9),
                            Percentile(intervals, 0.99));
                std::printf("frame work ms (update, draw, present): p50 %.2f  p90 %.2f  p99 %.2f\n",
                            Percentile(work, 0.5), Percentile(work, 0.9), Percentile(work, 0.99));
                break;
            }
        }
    }
    // Released while the platform, whose audio device made the clip, is still alive.
    audio.DestroyClip(toneClip);
    return 0;
}
