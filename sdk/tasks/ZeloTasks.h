#pragma once
// Everything a user of the task library includes.
#include "sdk/tasks/AsyncOperationAwaiterExtensions.h"
#include "sdk/tasks/CancellationStrategy.h"
#include "sdk/tasks/IZeloTask.h"
#include "sdk/tasks/NextFrame.h"
#include "sdk/tasks/TaskRejectedException.h"
#include "sdk/tasks/UnsafeCompletionSource.h"
#include "sdk/tasks/ZeloTaskCompletionSource.h"
#include "sdk/tasks/ZeloTasksUtilities.h"
#include "sdk/tasks/progress/CompositeProgressTracker.h"
#include "sdk/tasks/progress/ProgressTracker.h"
