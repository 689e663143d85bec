/* The Windows CE calls that the kit and an application's message loop need, on Linux. */
#pragma once

#include <winbase.h>
#include <winclipboard.h>
#include <wincursor.h>
#include <windef.h>
#include <windialog.h>
#include <winerror.h>
#include <wingdi.h>
#include <winkeys.h>
#include <winlayout.h>
#include <winnls.h>
#include <winreg.h>
#include <winserial.h>
#include <wintime.h>
#include <winuser.h>
