#pragma once
// The navigator library: the ways a trader finds and opens screens, and the menu editor.
// One source folder per family, each declared by navigator/<family>.h.
#include "navigator/common.h"
#include "navigator/screencombo.h"
#include "navigator/shortnames.h"
#include "navigator/menufiles.h"
#include "navigator/menuview.h"
#include "navigator/dragdrop.h"
#include "navigator/screentree.h"
#include "navigator/screensearch.h"
#include "navigator/screenlinks.h"
#include "navigator/menuselect.h"
#include "navigator/menueditor.h"
