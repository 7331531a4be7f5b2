/*
 * Adds a write side to a progress source, so that callers can push values.
 */
#pragma once
#include "sdk/tasks/progress/IProgressSource.h"

namespace korvane::tessel::zelotasks::progress {

template <typename T> class IProgressTracker : public IProgressSource<T> {
public:
    virtual void ReportProgress(T value) = 0;
};

} // namespace korvane::tessel::zelotasks::progress
