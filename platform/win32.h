// The one operating-system include of the product. On Windows it is the real SDK; on
// Linux it is our own declarations of the same API, served by the simulated desktop.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
// windows.h first: the others build on its types.
#include <windows.h>

#include <dbt.h>
#include <oleacc.h>
#include <setupapi.h>
#include <shellapi.h>
#else
#include "platform/host/wintypes.h"
#if __has_include("platform/host/kernel32.h")
#include "platform/host/kernel32.h"
#endif
#if __has_include("platform/host/user32.h")
#include "platform/host/user32.h"
#endif
#if __has_include("platform/host/menus.h")
#include "platform/host/menus.h"
#endif
#if __has_include("platform/host/gdi32.h")
#include "platform/host/gdi32.h"
#endif
#if __has_include("platform/host/shell32.h")
#include "platform/host/shell32.h"
#endif
#if __has_include("platform/host/setupapi.h")
#include "platform/host/setupapi.h"
#endif
#if __has_include("platform/host/devio.h")
#include "platform/host/devio.h"
#endif
#if __has_include("platform/host/oleacc.h")
#include "platform/host/oleacc.h"
#endif
#if __has_include("platform/host/sysparams.h")
#include "platform/host/sysparams.h"
#endif
#endif

// What the product asks about DPI, the same on both platforms.
#include "platform/dpi.h"
