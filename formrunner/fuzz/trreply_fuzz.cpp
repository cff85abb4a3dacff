// Fuzz target: a TR table and the data read with it. The input is the table's deciphered
// text, a zero byte, then the data; the target enciphers the text as the table builder does,
// so that mutations reach the XML. The table is read as a request/reply TR and as a
// real-time TR, windowless controls are bound to its first fields (one with rows), the data
// is spread as a reply, as a real-time record and as a batch, values are read by index and
// requests are built. Nothing may read outside the data or the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../tests/fuzz/scratch.h"
#include "basekit/cipher.h"
#include "formparts/baseobject.h"
#include "formrunner/formrunner.h"
#include "formrunner/testing/neutralhost.h"

namespace {

class FuzzHost : public CNeutralHost {
 public:
  int OnSetBaseFormReqData(void*, BYTE* pDescriptor, int) override {
    formrunner::TR_REQUEST_RECORD record;
    std::memcpy(&record, pDescriptor, sizeof record);
    volatile BYTE sum = 0;
    for (int i = 0; record.pData != nullptr && i < record.nLength; ++i) sum = static_cast<BYTE>(sum + record.pData[i]);
    return 1;
  }
  int OnSetBaseFormReqUpdate(void*, BYTE*, long) override { return 1; }
  int OnGetBaseFormCodeInfo(BYTE* pCodeInfo, int, long) override {
    auto* param = reinterpret_cast<CODE_PARAM*>(pCodeInfo);
    param->nPriceDecimals = static_cast<unsigned char>(param->szCode[0]) % 5;
    param->nPriceExponent = static_cast<unsigned char>(param->szCode[1]) % 4 - 1;
    return param->szCode[0] != ' ';
  }
  CString OnGetUserInfo(long) override { return "N"; }
};

class FuzzScreen : public _IFTRScreen {
 public:
  explicit FuzzScreen(FuzzHost* pHost) : host(pHost) {}
  FuzzHost* host;
  CBaseTRManager* manager = nullptr;
  _IFBaseForm* GetTRHost() override { return host; }
  void* GetTRHostScreen() override { return this; }
  int FireNotifyDataLoad(int nTR, BOOL) override {
    // The script reads by index during the event.
    CString value;
    for (int i = 0; manager != nullptr && i < 6; ++i) {
      manager->GetTRData(&value, nTR, i, nullptr);
      manager->GetTRLoopData(&value, nTR, 0, i, 0, nullptr);
    }
    return 0;
  }
  void FireNotifyDataLoadFinished(int) override {}
  CString FireNotifyReqData(int, int, int nIndex) override { return nIndex % 2 != 0 ? "12" : CString(); }
  int FireCheckReqData(int) override { return 0; }
  int FireNotifyAutoUpdate(int) override { return 0; }
  void FireRawData(int, BYTE*, int) override {}
  void RedrawChangedObjects() override {}
};

class FuzzObject : public formparts::CBaseObject {
 public:
  FuzzObject(int nTR, int nIndex) {
    Clear();
    SetTRID(nTR);
    SetREQDID(1);
    SetREQDataIndex(nIndex);
    SetRCVDID(nIndex);
    SetRCVDataIndex(nIndex);
  }
};

// A windowless control; with rows, its binding reports row values and takes some records.
class FuzzControl : public CIFControl {
 public:
  FuzzControl(int nTR, int nIndex, bool bRows) : m_object(nTR, nIndex), m_bRows(bRows) {
    m_pIFData = bRows ? new RowBinding(this) : CreateIFData();
    SetBaseObject(&m_object);
    m_object.SetTitle(nIndex % 3 == 0 ? "2" : "-1.5");
  }

 private:
  class RowBinding : public _IFData {
   public:
    using _IFData::_IFData;
    int OnRcvLoopData(int, int, int nRecord) override { return nRecord == 1; }
    int GetRowOffset() override { return 1; }
  };
  FuzzObject m_object;
  bool m_bRows;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (FAILED(::CoInitialize(nullptr))) std::abort();
  const std::string folder = fuzz::ScratchDir() + "/TRTable/";
  std::filesystem::create_directories(folder);
  CBaseTREntity::SetTableFolder(folder.c_str());
  return 0;
}

// About 800 inputs a second in the test build, 200 under the fuzzer: the time goes to the
// controls' windows, not the table: each window made registers with the session's window
// table and the platform's named objects, some 20 socket connections and 70 folder checks
// an input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t tableSize = split != nullptr ? static_cast<size_t>(split - data) : size;
  std::string table(reinterpret_cast<const char*>(data), tableSize);
  if (!table.empty()) CZMCLibrary().Encryption(table.data(), static_cast<int>(table.size()), 1);
  fuzz::WriteScratchFile("TRTable/T0001.tbl", reinterpret_cast<const uint8_t*>(table.data()), table.size());
  fuzz::WriteScratchFile("TRTable/A0002.tbl", reinterpret_cast<const uint8_t*>(table.data()), table.size());
  // The data in a buffer of exactly its size: a read past it is a fault.
  const size_t dataSize = split != nullptr ? size - tableSize - 1 : 0;
  std::unique_ptr<BYTE[]> reply(new BYTE[dataSize > 0 ? dataSize : 1]);
  if (dataSize > 0) std::memcpy(reply.get(), split + 1, dataSize);

  FuzzHost host;
  FuzzScreen screen(&host);
  CBaseTRManager manager(&screen);
  screen.manager = &manager;
  manager.AddAutoTR(2);
  std::vector<std::unique_ptr<FuzzControl>> controls;
  for (int i = 1; i <= 8; ++i) controls.emplace_back(new FuzzControl(1, i, i % 4 == 3));
  for (auto& control : controls) manager.AddControl(control.get());

  const int length = static_cast<int>(dataSize);
  manager.SendRequestByTR(1, FALSE);
  manager.ReceiveData(1, reply.get(), length, FALSE);
  if (CBaseTREntity* entity = manager.FindEntity(1))
    manager.ReceiveData(entity->GetTransmission(), reply.get(), length, FALSE);
  manager.SendRequestByTR(1, TRUE);
  formrunner::AUTO_RCV_INFO head{0, 2, reply.get()};
  manager.ReceiveAutoRecord(&head, length);
  std::vector<CRealDataThread::Record*> batch;
  for (int i = 0; i < 2; ++i) {
    auto* record = new CRealDataThread::Record;
    record->data.assign(reply.get(), reply.get() + dataSize);
    record->head = {0, 2, record->data.data()};
    batch.push_back(record);
  }
  manager.ProcessQueuedRecords(batch);
  manager.UnregisterAll();
  return 0;
}
