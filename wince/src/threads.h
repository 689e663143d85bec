#pragma once

#include <windows.h>

#include <functional>

namespace wince {

class SystemLock;

// Starts a thread of the layer's own that the virtual clock knows of and that never ends.
void StartServiceThread(std::function<void()> body);

// A thread starts in the code of a library: the first time for each load of that library, the
// process's exit is registered to begin before any handler that the library has registered so far.
void NoteThreadStartIn(const void* code);

// Lets go of the mutexes that an ending thread owns; their next owners find them abandoned.
void AbandonMutexesOf(DWORD thread_id, const SystemLock& lock);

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
