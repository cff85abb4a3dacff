#pragma once
// COleControl: the framework's automation object with events and class information, made
// from its class's member and event tables (platform/automation.h, DISPID = row). It is
// never an in-place control: it has no window and no container hosts it; scripts name it.
#include <vector>

#include "platform/afxdisp.h"
#include "platform/afxwin.h"
#include "platform/automation.h"

extern "C++" {

class PLATFORM_OLE_API COleControl : public CCmdTarget, public platform::AutomationObject {
  DECLARE_DYNAMIC(COleControl)
 public:
  explicit COleControl(const platform::AutomationClass& cls);
  ~COleControl() override;

  LPDISPATCH GetIDispatch(BOOL bAddRef) { return AutomationObject::GetIDispatch(bAddRef != FALSE); }
  LPUNKNOWN GetControllingUnknown() { return AutomationObject::GetIDispatch(false); }
  REFCLSID GetClassID() const { return automationClass().clsid; }
  REFIID GetEventIID() const { return automationClass().eventIid; }

  // Fires an event with the arguments pbParams describes (VTS_ codes, afxdisp.h).
  void FireEvent(DISPID dispid, const BYTE* pbParams, ...);
  // The same with the handlers' answer, in the event's declared result type (0 or "" when
  // no handler answered).
  void FireEventWithResult(DISPID dispid, VARIANT* result, const BYTE* pbParams, ...);
  using AutomationObject::FireEvent;

 private:
  void FireEventV(DISPID dispid, VARIANT* result, const BYTE* pbParams, va_list args);
};

}  // extern "C++"
