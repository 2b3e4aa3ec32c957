#pragma once
// Callback shapes the pointer widgets offer to the scripts: parameterless, no result. Each widget event
// holds any number of them, called in subscription order.
#include <functional>

using MyDragCallback = std::function<void()>;
using MyEndDragCallback = std::function<void()>;
using MyDownCallback = std::function<void()>;
using MyUpCallback = std::function<void()>;
