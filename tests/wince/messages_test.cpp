/*
 * Checks how posted and sent messages, thread endings and timers behave between windows of one or
 * several threads. The test thread usually owns one window while a background thread sends to it,
 * or the other way round, and Sleep decides who acts first. Elapsed times are compared for
 * equality, so the tests need a clock that computing does not advance.
 */
#include <atomic>

#include "common/unique_handle.h"
#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"

namespace ov410::test {
namespace {

using MessagesTest = TerminalTest;
using testing::ElementsAre;

TEST_F(MessagesTest, AFilterLeavesOtherMessagesInTheirOrder) {
  TestWindow window, other;
  PostMessageW(window.handle(), WM_USER + 1, 1, 0);
  PostMessageW(other.handle(), WM_USER + 2, 2, 0);
  PostMessageW(window.handle(), WM_USER + 2, 3, 0);
  PostMessageW(window.handle(), WM_USER + 3, 4, 0);

  MSG message;
  // Both ends of the range are WM_USER + 2, and the handle rules out the earlier message to the
  // other window, so wParam is 3, not 2.
  ASSERT_TRUE(PeekMessageW(&message, window.handle(), WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(message.wParam, 3u);
  // This peek must not remove anything, or the list below would lack its first message.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_THAT(window.TakeMessages(),
              ElementsAre(Message{WM_USER + 1, 1, 0}, Message{WM_USER + 3, 4, 0}));

  PostQuitMessage(7);
  EXPECT_FALSE(GetMessageW(&message, nullptr, 0, 0));
  EXPECT_EQ(message.wParam, 7u);
}

TEST_F(MessagesTest, ASenderWaitsForTheOwnerAndAnswersMeanwhile) {
  TestWindow window;
  // Runs on the window's own thread while the sender is still blocked. Sending back to the
  // sender's window works only because a blocked sender still answers messages sent to it;
  // otherwise both threads would wait for each other.
  window.OnMessage([](const Message& message) {
    EXPECT_TRUE(InSendMessage());
    SendMessageW(reinterpret_cast<HWND>(message.lparam), WM_USER + 1, 0, 0);
  });
  const Stopwatch stopwatch;
  const InBackground sender([&] {
    TestWindow own;
    SendMessageW(window.handle(), WM_USER, 0, reinterpret_cast<LPARAM>(own.handle()));
    // The send starts at 0 and returns once the owner, asleep for 300 ms, takes its messages. The
    // nested send adds no time.
    EXPECT_EQ(stopwatch.Elapsed(), 300u);
    EXPECT_THAT(own.TakeMessages(), ElementsAre(Message{WM_USER + 1, 0, 0}));
  });
  Sleep(300);
  EXPECT_EQ(window.TakeMessages().size(), 1u);
}

TEST_F(MessagesTest, AWindowGoesWithItsThreadAndReleasesItsSenders) {
  const InBackground owner([] {
    CreateWindowExW(0, u"STATIC", u"Daemon", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    Sleep(100);
  });
  Sleep(10);
  const HWND window = FindWindowW(nullptr, u"Daemon");
  // Class names match without regard to case: "static" finds the "STATIC" window.
  ASSERT_EQ(FindWindowW(u"static", nullptr), window);
  // Only the thread that created a window can destroy it.
  EXPECT_FALSE(DestroyWindow(window));
  EXPECT_TRUE(IsWindow(window));

  // The owner never fetches a message, so this send blocks until that thread ends, and then
  // returns 0.
  EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(PostMessageW(window, WM_USER, 0, 0));
}

// How the owner of a window answers WM_USER: it replies and returns, ends inside the window
// procedure, or replies there and then ends. Its frames own nothing, for they are abandoned.
enum class Owner { kAnswers, kEnds, kRepliesAndEnds };
// Set before each owner thread starts and left alone until it has ended, so it needs no lock.
Owner owner_behaviour = Owner::kAnswers;

LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_USER + 1) PostQuitMessage(0);
  if (message != WM_USER) return DefWindowProcW(window, message, wparam, lparam);
  // ReplyMessage frees the sender at once with 7 or 5. The value returned later no longer reaches
  // it.
  if (owner_behaviour != Owner::kEnds) ReplyMessage(owner_behaviour == Owner::kAnswers ? 7 : 5);
  if (owner_behaviour != Owner::kAnswers) {
    // This call does not return, so the thread ends inside the procedure and its message loop
    // never resumes.
    FreeLibraryAndExitThread(LoadLibraryW(u"entry_probe_a.dll"), 0);
  }
  return 0;
}

DWORD WINAPI RunOwner(LPVOID window) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = OwnerProcedure;
  window_class.lpszClassName = u"Owner";
  RegisterClassW(&window_class);
  static_cast<std::atomic<HWND>*>(window)->store(
      CreateWindowExW(0, u"Owner", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

// And once the owner is gone, the window is too.
TEST_F(MessagesTest, ASenderGetsZeroIfTheOwnerEndsBeforeItReplies) {
  for (const auto& [owner, result] :
       {std::pair(Owner::kAnswers, 7), {Owner::kEnds, 0}, {Owner::kRepliesAndEnds, 5}}) {
    owner_behaviour = owner;
    std::atomic<HWND> window = nullptr;
    const UniqueHandle thread(CreateThread(nullptr, 0, RunOwner, &window, 0, nullptr));
    Sleep(10);
    const Stopwatch stopwatch;
    EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), result);
    EXPECT_EQ(stopwatch.Elapsed(), 0u);
    // Ends the owner that answered and still runs its loop. In the other two rounds the window is
    // already gone, so the result goes unchecked.
    PostMessageW(window, WM_USER + 1, 0, 0);
    EXPECT_EQ(WaitForSingleObject(thread.get(), INFINITE), WAIT_OBJECT_0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 0);
  }
}

TEST_F(MessagesTest, ATimerKeepsItsBeatAndDoesNotPileUp) {
  const TestWindow window;
  const Stopwatch stopwatch;
  SetTimer(window.handle(), 5, 100, nullptr);
  const auto next_tick = [&] {
    MSG message;
    GetMessageW(&message, nullptr, 0, 0);
    EXPECT_EQ(std::pair(message.message, message.wParam), std::pair(WM_TIMER, WPARAM{5}));
    return stopwatch.Elapsed();
  };
  EXPECT_EQ(next_tick(), 100u);
  Sleep(350);
  // The ticks due at 200, 300 and 400 merge into one, fetched at 450. The next comes at 500, not
  // 550, because the beat counts from the start.
  EXPECT_EQ(next_tick(), 450u);
  EXPECT_EQ(next_tick(), 500u);

  const InBackground other([&] {
    Sleep(10);
    SetTimer(window.handle(), 5, 20, nullptr);
  });
  // Setting timer 5 again at 510 replaces its period, so it fires at 510 + 20 instead of 600.
  EXPECT_EQ(next_tick(), 530u);
}

TEST_F(MessagesTest, ATimerWithoutAWindowCallsItsProcedureUntilItIsKilled) {
  static int calls = 0;
  // Without a window the system picks the id, which KillTimer needs later. The lambda captures
  // nothing so that it converts to a plain function pointer, hence the static counter.
  const UINT_PTR id = SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
  PumpFor(1000);
  EXPECT_EQ(calls, 2);

  MSG fetched_before_the_kill;
  GetMessageW(&fetched_before_the_kill, nullptr, 0, 0);
  EXPECT_TRUE(KillTimer(nullptr, id));
  // The third tick was fetched before the kill, yet dispatching it afterwards must not call the
  // procedure: the count stays 2.
  DispatchMessageW(&fetched_before_the_kill);
  PumpFor(1000);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace ov410::test
