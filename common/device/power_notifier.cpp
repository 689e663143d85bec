#include "common/device/power_notifier.h"

#include <msgqueue.h>
#include <pm.h>

#include <memory>
#include <optional>

namespace ov410 {
namespace {

// The parameters of the message.
constexpr WCHAR kPowerOnText[] = TEXT("Power On");
constexpr LPARAM kPowerOnCode = 3;

HANDLE CreateBroadcastQueue() {
  MSGQUEUEOPTIONS options = {.dwSize = sizeof(MSGQUEUEOPTIONS),
                             .dwFlags = MSGQUEUE_NOPRECOMMIT,
                             .dwMaxMessages = 0,
                             .cbMaxMessage = sizeof(POWER_BROADCAST),
                             .bReadAccess = TRUE};
  return CreateMsgQueue(nullptr, &options);
}

}  // namespace

// A queue to which the power manager writes its resume broadcasts.
class PowerNotifier::Subscription {
 public:
  Subscription() = default;
  ~Subscription() {
    if (request_) StopPowerNotifications(request_);
    if (queue_) CloseMsgQueue(queue_);
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  explicit operator bool() const { return request_ != nullptr; }

  // Nothing if the wait or the read fails, or the thread is asked to stop.
  std::optional<POWER_BROADCAST> Await(const StopSignal& stop) const {
    if (stop.WaitFor(queue_) != WAIT_OBJECT_0) return std::nullopt;
    POWER_BROADCAST broadcast{};
    DWORD size = 0;
    DWORD flags = 0;
    if (!ReadMsgQueue(queue_, &broadcast, sizeof broadcast, &size, 0, &flags)) return std::nullopt;
    return broadcast;
  }

 private:
  const HANDLE queue_ = CreateBroadcastQueue();
  const HANDLE request_ = queue_ ? RequestPowerNotifications(queue_, PBT_RESUME) : nullptr;
};

HANDLE PowerNotifier::Start() {
  if (const HANDLE running = thread_.handle()) return running;

  // The thread owns the queue, which so can neither close under it nor outlive it. It is made here
  // in order that no resume after this call is missed.
  const auto resumes = std::make_shared<const Subscription>();
  if (*resumes) {
    thread_.Start([this, resumes](const StopSignal& stop) { PowerNotifyThread(*resumes, stop); });
  }
  return thread_.handle();
}

void PowerNotifier::Close() {
  window_ = nullptr;
  thread_.Stop();
}

void PowerNotifier::PowerNotifyThread(const Subscription& resumes, const StopSignal& stop) const {
  while (!stop.Requested()) {
    const auto broadcast = resumes.Await(stop);
    const HWND window = window_;
    if (!broadcast) {
      stop.Sleep(kPauseAfterFailure);
    } else if (window && (broadcast->Message & PBT_RESUME)) {
      PostMessageW(window, message_, reinterpret_cast<WPARAM>(kPowerOnText), kPowerOnCode);
    }
  }
}

}  // namespace ov410
