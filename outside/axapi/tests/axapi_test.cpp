// The control of the ActiveX-hosted API kind is absent, and the probe really asks COM.
#include <gtest/gtest.h>

#include "axapi.h"

namespace {

TEST(AxApi, TheControlIsNotPresent) {
  EXPECT_EQ(axapi::ProbeControl(), REGDB_E_CLASSNOTREG);
  EXPECT_FALSE(axapi::IsControlAvailable());
  // The class id is the one the adapter names.
  const CLSID id = axapi::ControlClassId();
  EXPECT_EQ(id.Data1, 0x78105F7Bu);
  EXPECT_EQ(id.Data2, 0x532B);
  EXPECT_EQ(id.Data3, 0x4F66);
  EXPECT_EQ(id.Data4[7], 0x30);
}

HRESULT CreateNothing(IUnknown*, REFIID, void** ppv) {
  *ppv = nullptr;
  return E_NOINTERFACE;
}

TEST(AxApi, AControlThatAppearsIsFound) {
  // Were a library to provide the class, the probe would see it.
  platform::RegisterComClass(axapi::ControlClassId(), &CreateNothing);
  EXPECT_TRUE(axapi::IsControlAvailable());
  platform::UnregisterComClass(axapi::ControlClassId());
  EXPECT_FALSE(axapi::IsControlAvailable());
}

}  // namespace
