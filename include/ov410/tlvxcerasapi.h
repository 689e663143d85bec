/* TLVXCERASAPI: a data connection over the CDMA modem.
 *
 * Power the modem, create the manager, and connect; disconnect and remove the manager at the end.
 * Call the library from one thread. Entry names are compared without regard to case. */
#pragma once

#include <ras.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* These need no manager, and give the board's result, which is not 0 on success. */
int tlvxPowerOnCDMA(void);
int tlvxPowerDownCDMA(void);

/* Gives 1. An earlier manager is freed; its connection stays up for tlvxRasDataConnect to adopt. */
int tlvxCreateCERasManager(void);

/* Hangs up as one try of tlvxRasDataDisconnect does, deletes the phone-book entry and frees the
 * manager. Without a manager it does nothing. Gives 1. */
int tlvxRemoveCERasManager(const WCHAR* entry);

/* Starts to dial, and `window` is posted WM_RASDIALEVENT for each state. With a null window the
 * call returns when the dial has ended.
 *
 * A phone-book entry of that name is created for the modem `device` if there is none; one that
 * exists is used as it is. The user name and password are stored with it. The result is
 *
 *       0  the dial has started
 *       6  (ERROR_INVALID_HANDLE) there is no manager
 *      87  (ERROR_INVALID_PARAMETER) a text is null or too long: the entry name may have 20
 *          characters, the device and the number 128, the user name and the password 256
 *     183  (ERROR_ALREADY_EXISTS) the entry is connected; the manager has adopted its connection
 *     610  the entry could not be created
 *
 * or the error with which the system refused the credentials or the dial. */
DWORD tlvxRasDataConnect(const WCHAR* entry, const WCHAR* device, const WCHAR* user,
                         const WCHAR* password, const WCHAR* phone_number, HWND window);

/* Hangs up the entry's connection. A manager that has dialled or adopted a connection hangs up
 * EVERY connection of the terminal, whatever its entry.
 *
 * Gives 1 when the entry is not connected any more, or never was (which takes 600 ms to find).
 * Gives 0 when three tries, of at most 2.2 s each, have not ended it; and without a manager or a
 * valid name. */
int tlvxRasDataDisconnect(const WCHAR* entry);

/* The RASCONNSTATE of the manager's connection; 0 if it has none, and -1 without a manager. */
int tlvxGetRasStatus(void);

/* 1 if the name of a modem contains `text`, in either case; otherwise, and without a manager, 0. */
int tlvxSearchModem(const WCHAR* text);

#ifdef __cplusplus
}
#endif
