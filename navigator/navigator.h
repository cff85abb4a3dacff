#pragma once
// The navigator library: the ways a trader finds and opens screens. Sources in screencombo/
// (the main toolbar's screen combo and its shared drop-down lists) and shortnames/ (the
// short screen names of buttons), each declared by navigator/<family>.h.
#include "navigator/common.h"
#include "navigator/screencombo.h"
#include "navigator/shortnames.h"
#include "navigator/menufiles.h"
#include "navigator/menuview.h"
#include "navigator/dragdrop.h"
#include "navigator/screentree.h"
#include "navigator/screensearch.h"
