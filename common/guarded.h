// The edge of a library, which no exception may cross. An export that can allocate is written as
//
//   int OV410_Example(int value) { return Guarded(0, [&] { return driver.Example(value); }); }
#pragma once

namespace ov410 {

// Gives the result of `body`, or `failure` if it throws.
template <typename Result, typename Body>
Result Guarded(Result failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

template <typename Body>
void Guarded(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    // An export without a result has no way to say that it failed.
  }
}

// For an export that gives 1 once its work is done, whatever came of it: 0 only if `work` throws.
template <typename Work>
int GuardedDone(Work&& work) noexcept {
  return Guarded(0, [&] {
    work();
    return 1;
  });
}

}  // namespace ov410
