#pragma once
// The task interfaces: a single-assignment result, completed once, that runs the callbacks
// registered on it synchronously and in registration order. A function returning IZeloTaskPtr<>
// or IZeloTaskPtr<T> may be a coroutine that co_awaits tasks, engine operations and NextFrame.
// Inside a co_await operand, write no lambda that captures by value and no braced aggregate
// (`T{...}`) whose members have destructors: g++ 12 destroys those members twice. Make them
// locals first.
#include "sdk/tasks/detail/AsyncStateMachineTask.h"
#include "sdk/tasks/detail/IZeloTaskDecl.h"
#include "sdk/tasks/detail/ZeloTaskMembers.h"
