// A user library for the engine's tests. Execute answers "got:" and its texts; "raise:<text>"
// raises OnEvent with the text at once, "twice:<text>" twice, "thread:<text>" from a thread of
// its own, which it ends before answering. ExecuteArray raises OnEvent with all its texts.
#include <thread>

#include "autoengine/userlibrary.h"
#include "platform/export.h"

namespace {

class TestLibrary : public IUserLibrary {
 public:
  explicit TestLibrary(_IQVImportLibrary* callback) : callback_(callback) {}
  CString Execute(CString strArgument) override {
    if (strArgument.Left(6) == "raise:") callback_->RaiseEvent(strArgument.Mid(6));
    if (strArgument.Left(6) == "twice:") {
      callback_->RaiseEvent(strArgument.Mid(6) + "1");
      callback_->RaiseEvent(strArgument.Mid(6) + "2");
    }
    if (strArgument.Left(7) == "thread:") {
      const CString text = strArgument.Mid(7);
      std::thread([this, text] { callback_->RaiseEvent(text); }).join();
    }
    return "got:" + strArgument;
  }
  CString ExecuteArray(CString* pArguments, int nCount) override {
    CString all = "got";
    for (int i = 0; i < nCount; ++i) all += ":" + pArguments[i];
    callback_->RaiseEventArray(pArguments, nCount);
    return all;
  }

 private:
  _IQVImportLibrary* callback_;
};

}  // namespace

extern "C" PLATFORM_EXPORT IUserLibrary* CreateQVLibrary(_IQVImportLibrary* pCallback) {
  static TestLibrary* library = nullptr;
  delete library;
  library = new TestLibrary(pCallback);
  return library;
}
