#include "tests/wince/entry_probe.h"

namespace ov410::test {
namespace {

// In a file of its own, which the linker takes after the first.
struct SecondGlobal {
  SecondGlobal() { Note("constructed second"); }
  ~SecondGlobal() { Note("destroyed second"); }
};

SecondGlobal second;

}  // namespace
}  // namespace ov410::test
