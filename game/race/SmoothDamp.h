#pragma once
// A critically damped step from current towards target, without a speed limit: velocity
// carries over between calls, and the result never overshoots the target.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = smoothTime > 0.0001f ? smoothTime : 0.0001f;
    const float omega = 2.0f / smoothTime;
    const float k = omega * deltaTime;
    const float e = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    const bool approachingFromBelow = target - current > 0.0f;
    if (approachingFromBelow ? result > target : result <= target) {
        result = target;
        velocity = 0;
    }
    return result;
}
