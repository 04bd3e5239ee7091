#pragma once

// Constants of the model library management widgets.
namespace hxModelUi {

// Worker thread: pause between two polls of QMyThread::waitSignal (milliseconds).
constexpr unsigned long kWaitSignalPollMs = 1;

} // namespace hxModelUi
