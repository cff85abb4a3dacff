#pragma once
// Support of the TR layer tests: a scratch folder of enciphered tables, a screen and a host
// that record what the TR layer asks of them, and windowless controls bound by form
// objects, one of them with rows as a grid has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basekit/cipher.h"
#include "formparts/baseobject.h"
#include "formrunner/tr.h"
#include "platform/atomicfile.h"
#include "screentest.h"

namespace trtest {

// Writes the text enciphered as the delivered tables are.
inline void WriteEnciphered(const std::string& path, std::string text) {
  if (!text.empty()) CZMCLibrary().Encryption(text.data(), static_cast<int>(text.size()), 1);
  ASSERT_TRUE(platform::WriteFileAtomically(path, text));
}

// A symbol the host knows: its code, exchange, price decimals and exponents.
struct Symbol {
  std::string code;
  std::string exchange;
  int decimals;
  int priceExponent;
  int volumeExponent = 0;
};

// A host that records requests, registrations and code lists, and fills code records of
// the symbols it knows.
class CTrHost : public screentest::CTestHost {
 public:
  struct Request {
    formrunner::TR_REQUEST_RECORD record;
    std::string bytes;
    std::vector<formrunner::TrByteRange> passwords;
  };
  struct Registration {
    bool on;
    std::vector<std::string> keys;  // 41 characters each
    std::vector<DWORD> masks;
    long mode;
  };
  std::vector<Request> requests;
  std::vector<Registration> registrations;
  std::vector<std::string> codeLists;
  std::vector<Symbol> symbols;
  int answer = 1;
  std::string userInfo6 = "N";
  CBaseTRManager* manager = nullptr;  // asked for password ranges while a request is handed over

  int OnSetBaseFormReqData(void*, BYTE* pDescriptor, int) override {
    Request request;
    std::memcpy(&request.record, pDescriptor, sizeof request.record);
    if (request.record.pData != nullptr)
      request.bytes.assign(reinterpret_cast<const char*>(request.record.pData),
                           static_cast<size_t>(request.record.nLength));
    if (manager != nullptr) request.passwords = manager->PasswordRangesOf(request.record.nTrCode);
    requests.push_back(request);
    return answer;
  }
  int OnSetBaseFormReqUpdate(void*, BYTE* pList, long nMode) override {
    formrunner::TR_REALTIME_RECORD record;
    std::memcpy(&record, pList, sizeof record);
    Registration registration{record.nOn != 0, {}, {}, nMode};
    for (int i = 0; i < record.nCount; ++i) {
      const BYTE* entry = record.pEntries + i * formrunner::kRealtimeEntryLength;
      registration.keys.emplace_back(reinterpret_cast<const char*>(entry), formrunner::kSymbolKeyEntry);
      DWORD mask;
      std::memcpy(&mask, entry + formrunner::kSymbolKeyEntry, 4);
      registration.masks.push_back(mask);
    }
    registrations.push_back(registration);
    return 1;
  }
  int OnGetBaseFormCodeInfo(BYTE* pCodeInfo, int, long) override {
    auto* param = reinterpret_cast<CODE_PARAM*>(pCodeInfo);
    const std::string code = CString(param->szCode, sizeof param->szCode).Trim().GetString();
    for (const Symbol& symbol : symbols) {
      if (symbol.code != code) continue;
      std::memset(param->szExchCode, ' ', sizeof param->szExchCode);
      std::memcpy(param->szExchCode, symbol.exchange.data(), symbol.exchange.size());
      param->nPriceDecimals = symbol.decimals;
      param->nPriceExponent = symbol.priceExponent;
      param->nVolumeExponent = symbol.volumeExponent;
      return 1;
    }
    return 0;
  }
  void OnSetBaseFormDataCodeList(void*, CString strEntries, long, long) override {
    codeLists.emplace_back(strEntries.GetString());
  }
  CString OnGetUserInfo(long nKind) override { return nKind == 6 ? CString(userInfo6.c_str()) : CString(); }
};

// The screen side: the Screen object's events as recorded calls with set answers.
class CTrScreen : public _IFTRScreen {
 public:
  explicit CTrScreen(CTrHost* pHost) : host(pHost) {}
  CTrHost* host;
  std::vector<std::string> events;
  int dataLoadAnswer = 0;
  int autoUpdateAnswer = 0;
  int checkAnswer = 0;
  int redraws = 0;
  std::function<CString(int, int, int)> reqData;  // "OnNotifyReqData"
  std::function<void(int, BOOL)> onDataLoad;      // runs inside "OnNotifyDataLoad"
  std::function<void()> onCheck;                  // runs inside "OnEventCheckReqData"
  std::function<void(int)> onFinished;            // runs inside "OnNotifyDataLoadFinished"

  _IFBaseForm* GetTRHost() override { return host; }
  void* GetTRHostScreen() override { return this; }
  int FireNotifyDataLoad(int nTR, BOOL bOk) override {
    events.push_back("DataLoad " + std::to_string(nTR) + (bOk ? " ok" : " short"));
    if (onDataLoad) onDataLoad(nTR, bOk);
    return dataLoadAnswer;
  }
  void FireNotifyDataLoadFinished(int nTR) override {
    events.push_back("Finished " + std::to_string(nTR));
    if (onFinished) onFinished(nTR);
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : events) n += e == event ? 1 : 0;
    return n;
  }
  CString FireNotifyReqData(int nTR, int nGroup, int nIndex) override {
    events.push_back("ReqData " + std::to_string(nTR) + " " + std::to_string(nGroup) + " " + std::to_string(nIndex));
    return reqData ? reqData(nTR, nGroup, nIndex) : CString();
  }
  int FireCheckReqData(int nTrCode) override {
    events.push_back("Check " + std::to_string(nTrCode));
    if (onCheck) onCheck();
    return checkAnswer;
  }
  int FireNotifyAutoUpdate(int nTR) override {
    events.push_back("AutoUpdate " + std::to_string(nTR));
    return autoUpdateAnswer;
  }
  void FireRawData(int nTrCode, BYTE*, int nLength) override {
    events.push_back("Raw " + std::to_string(nTrCode) + " " + std::to_string(nLength));
  }
  void RedrawChangedObjects() override { ++redraws; }
};

// A form object tied to TR fields.
class CTrObject : public formparts::CBaseObject {
 public:
  CTrObject(int nTR, int nReqDID, int nReqIndex, int nRcvDID, int nRcvIndex) {
    Clear();
    SetTypeName("Static");
    SetTRID(nTR);
    SetREQDID(nReqDID);
    SetREQDataIndex(nReqIndex);
    SetRCVDID(nRcvDID);
    SetRCVDataIndex(nRcvIndex);
  }
};

// A windowless control: its value is its form object's title.
class CTrControl : public CIFControl {
 public:
  explicit CTrControl(formparts::CBaseObject* pObject) : m_object(pObject) {
    m_pIFData = CreateIFData();
    SetBaseObject(pObject);
  }
  CTrControl(int nTR, int nReqIndex, int nRcvIndex, int nRcvDID = 0)
      : CTrControl(new CTrObject(nTR, nReqIndex > 0 ? 1 : 0, nReqIndex,
                                 nRcvDID != 0 ? nRcvDID : (nRcvIndex > 0 ? 1 : 0), nRcvIndex)) {}
  std::string Text() { return m_pBaseObject->GetTitle().GetString(); }
  void Set(const char* lpszText) { m_pBaseObject->SetTitle(lpszText); }
  int updateCol = 0;
  int GetUpdateCol() override { return updateCol; }

 private:
  std::unique_ptr<formparts::CBaseObject> m_object;
};

// A binding with rows, as a grid's: values by row, records it takes, symbols of its rows.
class CRowBinding : public _IFData {
 public:
  explicit CRowBinding(CIFControl* pOwner) : _IFData(pOwner) {}
  std::map<int, std::vector<std::string>> rows;
  std::vector<int> takeRecords;  // OnRcvLoopData answers nonzero for these
  std::vector<std::string> rowCodes;
  int afterSetData = 0;
  BOOL SetRcvData(CString strValue, int nRow, const CODE_PARAM*) override {
    rows[nRow].emplace_back(strValue.GetString());
    return TRUE;
  }
  int OnRcvLoopData(int, int, int nRecord) override {
    for (int r : takeRecords)
      if (r == nRecord) return 1;
    return 0;
  }
  void SetRowCodeRecord(const CODE_PARAM* pSymbol, int) override {
    rowCodes.emplace_back(reinterpret_cast<const char*>(pSymbol), formrunner::kSymbolKeyEntry);
  }
  CString* GetAutoCodes(CString* pOut, BOOL) override {
    pOut->Empty();
    for (const std::string& code : rowCodes) *pOut += code.c_str();
    return pOut;
  }
  void AfterSetData(int, BOOL, int) override { ++afterSetData; }
};

class CRowControl : public CTrControl {
 public:
  CRowControl(int nTR, int nReqIndex, int nRcvIndex) : CTrControl(nTR, nReqIndex, nRcvIndex) {
    delete m_pIFData;
    m_pIFData = CreateIFData();
    m_pIFData->SetBaseObject(m_pBaseObject);
  }
  _IFData* CreateIFData() override { return new CRowBinding(this); }
  CRowBinding* Rows() { return static_cast<CRowBinding*>(m_pIFData); }
};

// Runs with COM, a scratch table folder, an empty dictionary and the script log recorded.
class TrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    std::string pattern = (std::filesystem::temp_directory_path() / "trlayer-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    CBaseTREntity::SetTableFolder((dir_ + "/").c_str());
    CEgMainDataMananger::Instance().Clear();
    screentest::ScreenTest::LogLines().clear();
    ASSERT_TRUE(log_.CreateEx(0, AfxRegisterWndClass(0), "log", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    SetScriptLogWindow(log_.GetSafeHwnd());
  }
  void TearDown() override {
    SetScriptLogWindow(nullptr);
    log_.DestroyWindow();
    CEgMainDataMananger::Instance().Clear();
    CBaseTREntity::SetTableFolder(".\\TRTable\\");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    ::CoUninitialize();
  }
  void Table(const std::string& name, const std::string& xml) { WriteEnciphered(dir_ + "/" + name, xml); }
  static std::vector<std::string>& Log() { return screentest::ScreenTest::LogLines(); }

  std::string dir_;
  screentest::CLogWindow log_;
  CTrHost host_;
  CTrScreen screen_{&host_};
};

// Big-endian and little-endian 32-bit integers as packet bytes.
inline std::string BigEndian(int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
}
inline std::string LittleEndian(int32_t value) {
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}
// A text padded with spaces (or cut) to its field's size.
inline std::string Field(const std::string& text, size_t size) {
  std::string field = text.substr(0, size);
  field.resize(size, ' ');
  return field;
}

}  // namespace trtest
