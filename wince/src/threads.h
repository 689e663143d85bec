#pragma once

#include <functional>

namespace wince {

// Starts a thread of the layer's own that the virtual clock knows of and that never ends.
void StartServiceThread(std::function<void()> body);

// The system's loader lock, held while a library is loaded or freed. The thread that holds it may
// take it again; no other thread can end meanwhile.
class LoaderLock {
 public:
  LoaderLock();
  ~LoaderLock();
  LoaderLock(const LoaderLock&) = delete;
  LoaderLock& operator=(const LoaderLock&) = delete;
};

}  // namespace wince
