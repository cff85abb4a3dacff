#pragma once
// The framework's standard dialogs: property sheets and pages, and the common dialogs
// (file, colour, font, print, find and replace).
#include "platform/afxwin.h"
#include "platform/afxprop.h"
#include "platform/afxcdlg.h"
