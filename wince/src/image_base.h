// The symbol that marks the start of a library's or the program's image. Only its address counts:
// it is the instance handle of that library, or of the program.
#pragma once

#include <windows.h>

struct _IMAGE_DOS_HEADER {
  WORD e_magic;
};
