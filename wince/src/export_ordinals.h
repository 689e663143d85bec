/* The fixed ordinals of a library's exports, by which GetProcAddressW also finds them. A library
 * that has any carries one list of them, which its build makes from its .def file:
 *
 *     OV410_EXPORT_ORDINALS("1 tlvxStartTlvxSvc\0" "2 tlvxCloseTlvxSvc\0")
 *
 * The list is an ELF note, which the loader maps with the library's code: an ordinal in decimal, a
 * space and the export's name, each entry ended by a zero byte. Valid as C and as C++. */
#pragma once

#define OV410_EXPORT_ORDINALS_OWNER "OV410"
#define OV410_EXPORT_ORDINALS_TYPE 1

#define OV410_EXPORT_ORDINALS(list)                                                        \
  __attribute__((section(".note.ov410.ordinals"), aligned(4), used)) static const struct { \
    unsigned int owner_size, list_size, type;                                              \
    char owner[8];                                                                         \
    char entries[sizeof list];                                                             \
  } ov410_export_ordinals = {sizeof OV410_EXPORT_ORDINALS_OWNER, sizeof list,              \
                             OV410_EXPORT_ORDINALS_TYPE, OV410_EXPORT_ORDINALS_OWNER, list};
