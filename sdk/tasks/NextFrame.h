#pragma once
// `co_await NextFrame()` inside an async method resumes it on the next frame, through the main
// thread's work queue.
namespace korvane::tessel::zelotasks {

struct NextFrame {};

} // namespace korvane::tessel::zelotasks
