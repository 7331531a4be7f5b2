#pragma once
// The task interfaces: a single-assignment result, completed once, that runs the callbacks
// registered on it synchronously and in registration order. A function returning IZeloTaskPtr<>
// or IZeloTaskPtr<T> may be a coroutine that co_awaits tasks, engine operations and NextFrame.
#include "sdk/tasks/detail/AsyncStateMachineTask.h"
#include "sdk/tasks/detail/IZeloTaskDecl.h"
#include "sdk/tasks/detail/ZeloTaskMembers.h"
