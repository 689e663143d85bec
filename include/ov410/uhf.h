/* What the three UHF libraries, OV_UHF, OV410UHF and OVKSUHF, have in common.
 *
 * Tag data crosses their edge as hexadecimal text: upper case on the way out, either case on the
 * way in. Sizes of text buffers count wide characters and include the terminator. */
#pragma once

/* Posted to the window that was given to the library's HWND function. The application answers each
 * with the library's GET_RESULT. Their parameters are each library's own. */
#define UHF_MSG_LONGDATA 2634u /* A tag's EPC, or data read from a tag. */
#define UHF_MSG_RESULT 2635u   /* A result text, such as "OK" or "Not Detect". */

/* A buffer of this size holds any result of the radio, and any read of up to 256 words. The serial
 * module can send more: see OV_UHF_TEXT_CAPACITY and OV410UHF_TEXT_CAPACITY. */
#define UHF_RESULT_CAPACITY 1025

/* The memory banks of a tag. */
#define UHF_BANK_RESERVED '0' /* The kill password in words 0-1, the access password in 2-3. */
#define UHF_BANK_EPC '1'      /* The CRC in word 0, the PC word in 1, the EPC from 2. */
#define UHF_BANK_TID '2'
#define UHF_BANK_USER '3'

/* What Permalock acts on. */
#define UHF_FIELD_KILL_PASSWORD 1
#define UHF_FIELD_ACCESS_PASSWORD 2
#define UHF_FIELD_EPC 3
#define UHF_FIELD_TID 4
#define UHF_FIELD_USER 5
