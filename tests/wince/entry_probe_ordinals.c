/* The first probe's exports have ordinals, as a library's .def file gives them. */
#include "wince/src/export_ordinals.h"

OV410_EXPORT_ORDINALS(
    "1 EntryProbeName\0"
    "2 EntryProbeInstance\0"
    "7 NotAnExport\0")
