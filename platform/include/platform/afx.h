#pragma once
// The framework's base: strings, objects and run-time classes, exceptions, collections,
// files and archives, time, synchronisation classes.
#include "platform/win32.h"
#include "platform/afxstr.h"
#include "platform/afxobj.h"
#include "platform/afxcoll.h"
#include "platform/afxfile.h"
#include "platform/afxarch.h"
#include "platform/afxtime.h"
#include "platform/afxmt.h"
