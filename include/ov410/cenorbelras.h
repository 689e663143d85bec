/* CeNorbelRas: dials an entry that is already in the phone book, and watches the link. It neither
 * creates entries nor switches the modem's power. */
#pragma once

#include <ras.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Posted to the window. Parameters that are not mentioned are 0. */
#define RAS_MSG_CONNECTED (WM_USER + 600) /* The dial has succeeded. */
#define RAS_MSG_HUNGUP (WM_USER + 601)    /* A hang-up has succeeded. */
#define RAS_MSG_STATUS (WM_USER + 602)    /* Each second; wParam is the RASCONNSTATE. */

/* Starts to dial the first entry whose name does not begin with a backquote, or else the last one,
 * with the number and credentials stored in it. A dial or connection of an earlier call is hung up
 * first. A dial that fails posts nothing; a link that is lost is hung up.
 *
 * Gives 1 when the dial has started. Gives 0, and dials nothing, when no entry could be read, as
 * with a phone book of more than 20 entries, or while a connection that could not be hung up
 * remains. Either way all later messages go to `window`. */
int RasConnection(HWND window);

/* Hangs up the connection or cancels the dial. Until then the dial's and the link's threads keep
 * the library loaded. Gives 0. */
int RasDisConnection(void);

#ifdef __cplusplus
}
#endif
