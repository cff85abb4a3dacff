// The process-wide formula list the chart windows read by kind: records from the settings
// file of bought formulas and from the server's replies of TR 7001. Append only; freed at exit.
#include "core/realtime/formula_list.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "core/mainframe/mainframe.h"
#include "gateway/commdef.h"

namespace {

constexpr int kMaxFileEntries = 100000;  // a count beyond this is taken as this

// The byte count of at most nMax bytes of text that ends on a character boundary.
int CharBoundedLength(const char* p, int nLength, int nMax) {
  if (nLength <= nMax) return nLength;
  int n = 0;
  while (n < nMax) {
    const char* pNext = ::CharNextA(p + n);
    const int nStep = static_cast<int>(pNext - (p + n));
    if (nStep <= 0 || n + nStep > nMax) break;
    n += nStep;
  }
  return n;
}

void CopyField(char* pField, int nWidth, const CString& text) {
  const int n = CharBoundedLength(text, text.GetLength(), nWidth);
  std::memcpy(pField, static_cast<LPCSTR>(text), n);
}

}  // namespace

CFormulaArray::~CFormulaArray() { FreeAll(); }

void CFormulaArray::FreeAll() {
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) delete static_cast<FORMULA_LIST_RECORD*>(GetAt(i));
  RemoveAll();
}

int CFormulaArray::LoadFile(LPCSTR lpszPath) {
  CProfile profile(lpszPath, "Formula_Info");
  const int nCount = std::min(profile.GetProfileIntA("count", 0), kMaxFileEntries);
  int nAdded = 0;
  for (int i = 0; i < nCount; ++i) {
    CString key;
    key.Format("formula_%d", i);
    const CString value = profile.GetProfileStringA(key, "");
    if (value.IsEmpty()) continue;
    auto* pRecord = new (std::nothrow) FORMULA_LIST_RECORD;
    if (pRecord == nullptr) break;
    std::memset(pRecord, ' ', sizeof *pRecord);
    CopyField(pRecord->szName, sizeof pRecord->szName, ConvertStringTable(value, 0));
    CopyField(pRecord->szKey1, sizeof pRecord->szKey1, ConvertStringTable(value, 1));
    CopyField(pRecord->szKey2, sizeof pRecord->szKey2, ConvertStringTable(value, 2));
    std::memcpy(pRecord->szZeros, "00000000", sizeof pRecord->szZeros);
    pRecord->cFlag = '1';
    pRecord->cKind = '5';
    Add(pRecord);
    ++nAdded;
  }
  return nAdded;
}

int CFormulaArray::AddReply(const BYTE* pReply, int nBodyLength) {
  if (pReply == nullptr) return 0;
  const auto* pHead = reinterpret_cast<const DATA_RCVHEADER*>(pReply);
  if (pHead->nTrCode != kTrFormulaList || pHead->nResult != 0) return 0;
  if (nBodyLength < static_cast<int>(sizeof(int))) return 0;
  const BYTE* pBody = pReply + sizeof(DATA_RCVHEADER);
  int nCount = 0;
  std::memcpy(&nCount, pBody, sizeof nCount);
  if (nCount <= 0) return 0;
  // As far as the reply's length reaches.
  const int nFit = (nBodyLength - static_cast<int>(sizeof(int))) / static_cast<int>(sizeof(FORMULA_LIST_RECORD));
  nCount = std::min(nCount, nFit);
  int nAdded = 0;
  for (int i = 0; i < nCount; ++i) {
    auto* pRecord = new (std::nothrow) FORMULA_LIST_RECORD;
    if (pRecord == nullptr) break;
    std::memcpy(pRecord, pBody + sizeof(int) + static_cast<size_t>(i) * sizeof *pRecord, sizeof *pRecord);
    try {
      Add(pRecord);
    } catch (CException* e) {
      e->Delete();
      delete pRecord;
      break;
    } catch (const std::bad_alloc&) {
      delete pRecord;
      break;
    }
    ++nAdded;
  }
  return nAdded;
}

int CFormulaArray::GetByKind(char cKind, CPtrArray* pArray) const {
  if (pArray == nullptr) return 0;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    auto* pRecord = static_cast<FORMULA_LIST_RECORD*>(GetAt(i));
    if (cKind == 'A' || pRecord->cKind == cKind) pArray->Add(pRecord);
  }
  return 1;
}

CFormulaArray& GetFormulaArray() {
  static CFormulaArray s_formulas;
  return s_formulas;
}

void CMainFrame::LoadFormulaListFile() { GetFormulaArray().LoadFile(kFormulaListFile); }

void CMainFrame::AddFormulaListReply(const BYTE* pReply, int nBodyLength) {
  GetFormulaArray().AddReply(pReply, nBodyLength);
}

int CMainFrame::GetCodeListByKind(char cKind, CPtrArray* pArray) { return GetFormulaArray().GetByKind(cKind, pArray); }
