/* The Windows CE calls that the kit and an application's message loop need, on Linux. */
#pragma once

#include <winbase.h>
#include <wincursor.h>
#include <windef.h>
#include <windialog.h>
#include <winerror.h>
#include <winnls.h>
#include <winreg.h>
#include <winserial.h>
#include <winuser.h>
