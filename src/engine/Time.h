#pragma once

namespace engine {

// The engine's clock. Sampled once at the start of every frame, so every component and
// routine of a frame sees the same values. All values are seconds unless named otherwise.
class Time {
  public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;
    static constexpr int kDefaultTargetFrameRate = 60;

    // Scaled frame time; inside a fixed step it is the fixed step's length.
    float deltaTime() const;
    // Frame time in real seconds (time scale not applied, not capped).
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    // Scaled frame time smoothed over recent frames (constant frames give the frame time).
    float smoothDeltaTime() const { return static_cast<float>(smoothDelta_); }
    float fixedDeltaTime() const { return fixedDelta_; }
    float timeScale() const { return timeScale_; }
    // Frames begun so far: 1 during the first frame, 0 before it.
    int frameCount() const { return frameCount_; }
    // Scaled time up to this frame (inside a fixed step: the fixed steps' time).
    float time() const;
    // Real time up to this frame.
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    double timeAsDouble() const { return time_; }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    // No frame's scaled time exceeds this, so a long stall does not jump the game ahead.
    float maximumDeltaTime() const { return maximumDelta_; }
    bool inFixedTimeStep() const { return inFixedStep_; }
    // A wish for the backend's frame pacing; the headless backend ignores it.
    int targetFrameRate() const { return targetFrameRate_; }

    void SetTimeScale(float scale);  // negative values count as 0
    void SetFixedDeltaTime(float seconds);
    void SetMaximumDeltaTime(float seconds);
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

  private:
    friend class World;

    // Starts a frame of `realSeconds` (negative or not-a-number counts as 0); returns how many
    // fixed steps it asks for.
    int BeginFrame(double realSeconds);
    void BeginFixedStep();
    void EndFixedSteps() { inFixedStep_ = false; }

    double delta_ = 0;
    double unscaledDelta_ = 0;
    double smoothDelta_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double realtime_ = 0;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    float fixedDelta_ = kDefaultFixedDeltaTime;
    float maximumDelta_ = kDefaultMaximumDeltaTime;
    float timeScale_ = 1;
    int frameCount_ = 0;
    int targetFrameRate_ = kDefaultTargetFrameRate;
    bool inFixedStep_ = false;
};

}  // namespace engine
