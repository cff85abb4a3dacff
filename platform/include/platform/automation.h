#pragma once
// Automation servers: connection points and class information, and automation objects built
// from a member table and an event table. Such an object answers IDispatch from its table
// (arguments coerced to the declared types), fires its events through its one connection
// point, and describes itself by class information made in memory from the same tables.
#include <memory>
#include <vector>

#include "platform/typeinfo.h"

#ifndef PLATFORM_OLE_API
#define PLATFORM_OLE_API PLATFORM_EXPORT
#endif

extern "C++" {

DEFINE_GUID(IID_IConnectionPointContainer, 0xB196B284, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
DEFINE_GUID(IID_IEnumConnectionPoints, 0xB196B285, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
DEFINE_GUID(IID_IConnectionPoint, 0xB196B286, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
DEFINE_GUID(IID_IEnumConnections, 0xB196B287, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
DEFINE_GUID(IID_IProvideClassInfo, 0xB196B283, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
DEFINE_GUID(IID_IProvideClassInfo2, 0xA6BC3AC0, 0xDBAA, 0x11CE, 0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51);
DEFINE_GUID(IID_IProvideMultipleClassInfo, 0xA7ABA9C1, 0x8983, 0x11CF, 0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0,
            0x64);

interface IConnectionPointContainer;

typedef struct tagCONNECTDATA {
  IUnknown* pUnk;
  DWORD dwCookie;
} CONNECTDATA;

interface IEnumConnections : public IUnknown {
  STDMETHOD(Next)(ULONG cConnections, CONNECTDATA* rgcd, ULONG* pcFetched) PURE;
  STDMETHOD(Skip)(ULONG cConnections) PURE;
  STDMETHOD(Reset)() PURE;
  STDMETHOD(Clone)(IEnumConnections** ppEnum) PURE;
};
PLATFORM_ASSOCIATE_IID(IEnumConnections, IID_IEnumConnections);

interface IConnectionPoint : public IUnknown {
  STDMETHOD(GetConnectionInterface)(IID* pIID) PURE;
  STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer** ppCPC) PURE;
  STDMETHOD(Advise)(IUnknown* pUnkSink, DWORD* pdwCookie) PURE;
  STDMETHOD(Unadvise)(DWORD dwCookie) PURE;
  STDMETHOD(EnumConnections)(IEnumConnections** ppEnum) PURE;
};
PLATFORM_ASSOCIATE_IID(IConnectionPoint, IID_IConnectionPoint);

interface IEnumConnectionPoints : public IUnknown {
  STDMETHOD(Next)(ULONG cConnections, IConnectionPoint** ppCP, ULONG* pcFetched) PURE;
  STDMETHOD(Skip)(ULONG cConnections) PURE;
  STDMETHOD(Reset)() PURE;
  STDMETHOD(Clone)(IEnumConnectionPoints** ppEnum) PURE;
};
PLATFORM_ASSOCIATE_IID(IEnumConnectionPoints, IID_IEnumConnectionPoints);

interface IConnectionPointContainer : public IUnknown {
  STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** ppEnum) PURE;
  STDMETHOD(FindConnectionPoint)(REFIID riid, IConnectionPoint** ppCP) PURE;
};
PLATFORM_ASSOCIATE_IID(IConnectionPointContainer, IID_IConnectionPointContainer);

#define GUIDKIND_DEFAULT_SOURCE_DISP_IID 1

interface IProvideClassInfo : public IUnknown {
  STDMETHOD(GetClassInfo)(ITypeInfo** ppTI) PURE;
};
PLATFORM_ASSOCIATE_IID(IProvideClassInfo, IID_IProvideClassInfo);

interface IProvideClassInfo2 : public IProvideClassInfo {
  STDMETHOD(GetGUID)(DWORD dwGuidKind, GUID* pGUID) PURE;
};
PLATFORM_ASSOCIATE_IID(IProvideClassInfo2, IID_IProvideClassInfo2);

#define MULTICLASSINFO_GETTYPEINFO 0x00000001
#define MULTICLASSINFO_GETNUMRESERVEDDISPIDS 0x00000002
#define MULTICLASSINFO_GETIIDPRIMARY 0x00000004
#define MULTICLASSINFO_GETIIDSOURCE 0x00000008

interface IProvideMultipleClassInfo : public IProvideClassInfo2 {
  STDMETHOD(GetMultiTypeInfoCount)(ULONG* pcti) PURE;
  STDMETHOD(GetInfoOfIndex)(ULONG iti, DWORD dwFlags, ITypeInfo** pptiCoClass, DWORD* pdwTIFlags,
                            ULONG* pcdispidReserved, IID* piidPrimary, IID* piidSource) PURE;
};
PLATFORM_ASSOCIATE_IID(IProvideMultipleClassInfo, IID_IProvideMultipleClassInfo);

}  // extern "C++"

namespace platform {

// One member of an automation class; its DISPID is its row in the table, counted from 1.
struct AutomationMember {
  enum Kind { kMethod, kProperty, kReadOnlyProperty };
  const char* name;
  Kind kind;
  VARTYPE result;               // VT_EMPTY: none
  std::vector<VARTYPE> params;  // declared types; a property's are its indexes
};

// One event; its DISPID is its row, counted from 1.
struct AutomationEvent {
  const char* name;
  VARTYPE result;  // VT_EMPTY, VT_I4 or VT_BSTR
  std::vector<VARTYPE> params;
};

struct AutomationClass {
  const char* name;
  CLSID clsid;
  IID dispatchIid;
  IID eventIid;
  std::vector<AutomationMember> members;
  std::vector<AutomationEvent> events;
};

// The type information of a class: the coclass, with the dispatch interface as its default
// and the event interface as its default source. The table must outlive it.
PLATFORM_OLE_API HRESULT CreateClassTypeInfo(const AutomationClass& cls, ITypeInfo** coclass);

// A type library made in memory from classes: for each, its coclass, dispatch interface and
// event interface, found by index or by GUID (GetTypeInfoOfGuid). The tables must outlive it.
PLATFORM_OLE_API HRESULT CreateAutomationTypeLib(const GUID& libid, WORD major, WORD minor, const char* name,
                                                 std::vector<const AutomationClass*> classes, ITypeLib** lib);

// An automation object of a class. Its IDispatch, IConnectionPointContainer, IConnectionPoint
// and IProvideMultipleClassInfo (with IProvideClassInfo2) are one COM object with one reference count, of which this C++
// object holds one. Destroying it (or Disconnect()) lets the native side go: sinks are let
// go and every later call through a reference still held fails with E_UNEXPECTED.
class PLATFORM_OLE_API AutomationObject {
 public:
  explicit AutomationObject(const AutomationClass& cls);
  virtual ~AutomationObject();
  AutomationObject(const AutomationObject&) = delete;
  AutomationObject& operator=(const AutomationObject&) = delete;

  // The object's IDispatch (with a reference when addRef).
  IDispatch* GetIDispatch(bool addRef);
  // Fires an event to every connected sink (the arguments are consumed); the last answer a
  // sink gave goes to result, coerced to the event's result type (none is 0 or "").
  HRESULT FireEvent(DISPID id, std::vector<VARIANT> args, VARIANT* result = nullptr);
  // The native side is gone: sinks are let go, members fail with E_UNEXPECTED.
  void Disconnect();
  const AutomationClass& automationClass() const { return cls_; }

  // The COM object's reference count and QueryInterface, for interface parts of a derived
  // class (a script site, say) that delegate to the object.
  ULONG ExternalAddRef();
  ULONG ExternalRelease();
  HRESULT ExternalQueryInterface(REFIID iid, void** ppv);

 protected:
  // Further interfaces of the object: a part for iid (its reference counting delegating to
  // ExternalAddRef/ExternalRelease), or NULL. Asked before the object's own interfaces other
  // than IUnknown and IDispatch; QueryInterface adds the reference.
  virtual IUnknown* GetInterfacePart(REFIID iid);
  // One call with the arguments coerced to the member's declared types (a VT_BOOL parameter
  // arrives as VT_I4: true 1, false 0, a number its integer value); for a put, the value is
  // the last argument. result is VT_EMPTY on entry and is coerced to the declared result.
  virtual HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) = 0;

 public:
  struct Impl;

 private:
  const AutomationClass& cls_;
  Impl* impl_;
};

}  // namespace platform
