// The maker of a data ID made without a screen (CWrappingScreen::StaticMakeDataID): the
// window that made it passes this interface of its own as the maker, and the Screen
// object's SendDataID2I calls its first operation with the ID.
#pragma once

class _ISCRIPTDATA {
 public:
  virtual void OnSendScriptDataID(long nId) = 0;
  virtual void OnDestroyScreen() = 0;

 protected:
  ~_ISCRIPTDATA() = default;
};
