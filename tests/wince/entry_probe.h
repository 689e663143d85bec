// A library that writes down, in "entry_probe.log" of the terminal's root, when its global objects
// and its entry function run. It is built twice, as entry_probe_a and entry_probe_b.
#pragma once

namespace ov410::test {

// Adds a line: the library's name and the event.
void Note(const char* event);

}  // namespace ov410::test
