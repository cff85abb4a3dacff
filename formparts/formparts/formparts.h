// formparts: the objects of user screens. A form holds its settings, its script and its
// screen objects, reads and writes them as an enciphered XML file, and draws them.
// Every exported class is in namespace formparts; each family has a header of its own here.
#pragma once
#include "formparts/accountinputs.h"
#include "formparts/attributes.h"
#include "formparts/baseobject.h"
#include "formparts/buttons.h"
#include "formparts/containers.h"
#include "formparts/convert.h"
#include "formparts/datamanager.h"
#include "formparts/dataunits.h"
#include "formparts/dragdrop.h"
#include "formparts/drawing.h"
#include "formparts/encipheredxml.h"
#include "formparts/extensionentry.h"
#include "formparts/form.h"
#include "formparts/grid.h"
#include "formparts/orderinputs.h"
#include "formparts/panels.h"
#include "formparts/sortedarray.h"
#include "formparts/textobjects.h"
