#pragma once

namespace wince {

// The one object of type T, made at first use and never destroyed: libraries call the layer from
// their own destructors, and from their threads, while the process exits.
template <typename T>
T& Forever() {
  static T* const object = new T();
  return *object;
}

}  // namespace wince
