#pragma once
// The framework's common dialogs (file, colour, font, print, find and replace).
#include "platform/afxwin.h"
