// USER as the rest of the layer sees it: the window records and table
// (user/window.h), the task queues (user/queue.h). The names stay reachable
// from win16::core for code written before USER had a namespace of its own.
#pragma once

#include "user/queue.h"
#include "user/window.h"

namespace win16::core {
using user::DestroyTaskWindows;
using user::DropMessagesOf;
using user::DropTimersOf;
using user::FindWindowRecord;
using user::IsSelfOrDescendant;
using user::ResetWindows;
using user::TopLevelWindows;
using user::Window;
using user::WindowClass;
using user::WindowTask;
}  // namespace win16::core
