#pragma once
// ITivATLConditionbuilder: the condition wizard control's dual interface, as a host sees it.
// A host loads builderctl by file name, asks its DllGetClassObject for the class object of
// CLSID_TivATLConditionbuilder and drives one wizard through the four methods below
// (DISPIDs 1 to 4, interface slots 7 to 10). The pointers of Create and the colour block of
// ChangeColor are pointer-sized: the interface serves hosts in the same process only. The
// header needs no library: the identities are constants.
#include "platform/oleauto.h"

// {559D1EE1-D544-4FD4-917E-4269FE283B69}
inline constexpr GUID LIBID_BUILDERCTLLib = {
    0x559D1EE1, 0xD544, 0x4FD4, {0x91, 0x7E, 0x42, 0x69, 0xFE, 0x28, 0x3B, 0x69}};
// {08641176-F3BC-4B4B-9D7A-FB8716597AC4}
inline constexpr GUID CLSID_TivATLConditionbuilder = {
    0x08641176, 0xF3BC, 0x4B4B, {0x9D, 0x7A, 0xFB, 0x87, 0x16, 0x59, 0x7A, 0xC4}};
// {64A10A0E-59C8-44E4-BB39-607DE3D8CFAB}
inline constexpr GUID IID_ITivATLConditionbuilder = {
    0x64A10A0E, 0x59C8, 0x44E4, {0xBB, 0x39, 0x60, 0x7D, 0xE3, 0xD8, 0xCF, 0xAB}};

// The methods in declaration order: X(DISPID, name, help string, parameter list).
#define BUILDERCTL_METHODS(X)                                                                       \
  X(1, Create, "method HRESULT",                                                                    \
    (LONG_PTR lpIConditionbuilder, LONG_PTR lpRect, LONG_PTR lpParent, LONG_PTR lpMainFrame))       \
  X(2, MoveWindow, "method MoveWindow", (int x, int y, int cx, int cy))                             \
  X(3, CheckOperation, "method CheckOperation", ())                                                 \
  X(4, ChangeColor, "method ChangeColor", (LONGLONG pColorInfo))

#define BUILDERCTL_DECLARE_PURE_METHOD(dispid, name, help, params) STDMETHOD(name) params PURE;

// Create answers S_OK when the wizard's window exists and S_FALSE when not; CheckOperation
// answers the wizard's 1 (may close) or 0 (may not) as its HRESULT.
interface ITivATLConditionbuilder : public IDispatch {
  BUILDERCTL_METHODS(BUILDERCTL_DECLARE_PURE_METHOD)
};
PLATFORM_ASSOCIATE_IID(ITivATLConditionbuilder, IID_ITivATLConditionbuilder);

#undef BUILDERCTL_DECLARE_PURE_METHOD

inline constexpr int kTivATLConditionbuilderMethodCount = 4;
inline constexpr char kTivATLConditionbuilderProgID[] = "builderctl.TivATLConditionbuilder.1";
inline constexpr char kTivATLConditionbuilderVersionIndependentProgID[] = "builderctl.TivATLConditionbuilder";
