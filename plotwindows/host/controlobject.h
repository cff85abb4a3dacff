#pragma once
// The object of a control library loaded in-process: asked of its class factory, else of
// DllGetClassObject directly, as the chart and condition wizard controls answer.
#include "platform/objbase.h"
#include "platform/winmodule.h"

// The interface iid of class clsid from module, or null. A module without DllGetClassObject,
// or whose factory makes no object, is freed and answers null; one that answers neither way
// is freed and raises a COM error.
void* CreateControlObject(HMODULE module, REFCLSID clsid, REFIID iid);
