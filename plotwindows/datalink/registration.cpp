// Real-time registration of the chart's symbols: "$$" user series with the user-data
// server, every other symbol with the main frame, which pushes to the host's receiver part.
#include <cstring>
#include <vector>

#include "basekit/window_messages.h"
#include "gateway/rtregister.h"
#include "plotwindows/charthost.h"
#include "stratengine/main.h"
#include "symboltable/symboltable.h"

namespace {

constexpr int kUserSeriesRegistration = 15;
constexpr int kRegistrationLead = 3;

bool IsUserSeries(const char* code40) { return code40[0] == '$' && code40[1] == '$'; }

size_t TrimmedLength(const char* p, size_t n) {
  size_t len = strnlen(p, n);
  while (len > 0 && p[len - 1] == ' ') --len;
  return len;
}

}  // namespace

int CTivChartBase::TivRegisterRealTime(void* pRequest) {
  const auto* request = static_cast<const REALCODE_REGISTRATION*>(pRequest);
  if (request == nullptr || request->count < 1 || request->entries == nullptr) return 0;
  std::vector<int32_t> series{kUserSeriesRegistration, request->mode, 0};
  std::vector<char> seriesCodes;
  std::vector<AUTOUPDATE_SETINFO> items;
  for (int i = 0; i < request->count; ++i) {
    const REALCODE_ENTRY& entry = request->entries[i];
    if (IsUserSeries(entry.code)) {
      seriesCodes.insert(seriesCodes.end(), entry.code, entry.code + 16);
      ++series[2];
      continue;
    }
    AUTOUPDATE_SETINFO item;
    std::memset(item.szCode, 0, sizeof item.szCode);
    std::memcpy(item.szCode, entry.code, TrimmedLength(entry.code, 31));
    std::memset(item.szExchange, ' ', sizeof item.szExchange);
    std::memcpy(item.szExchange, entry.code + 31, TrimmedLength(entry.code + 31, 9));
    const CString code(item.szCode, static_cast<int>(strnlen(item.szCode, sizeof item.szCode)));
    const CString market(entry.code + 31, static_cast<int>(TrimmedLength(entry.code + 31, 9)));
    const CODE_TABLE* record = CCodeTableMan::GetCodeRecord(code, market);
    item.cCodeKind = record != nullptr ? record->cInstKind : ' ';
    item.nFieldMask = entry.one;
    items.push_back(item);
  }
  int answer = 0;
  if (series[2] > 0) {
    if (HWND server = ::FindWindow("seriesfeed", nullptr)) {
      std::vector<char> block(12 + seriesCodes.size());
      std::memcpy(block.data(), series.data(), 12);
      std::memcpy(block.data() + 12, seriesCodes.data(), seriesCodes.size());
      COPYDATASTRUCT cds{kUserSeriesRegistration, static_cast<DWORD>(block.size()), block.data()};
      answer = static_cast<int>(
          ::SendMessage(server, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&cds)));
    }
  }
  if (items.empty()) return answer;
  if (m_pMainFrame == nullptr || !::IsWindow(m_pMainFrame->GetSafeHwnd())) return 0;
  AUTOUPDATE_REQUEST record{};
  record.nLead1 = kRegistrationLead;
  record.nLead2 = 0;
  record.cLead = 'N';
  record.nMode = request->mode;
  record.nCount = static_cast<int>(items.size());
  record.pSetInfo = items.data();
  m_bRegistered = TRUE;
  return static_cast<int>(m_pMainFrame->SendMessage(WM_TIV_REGISTER_REALTIME,
                                                    reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(this)),
                                                    reinterpret_cast<LPARAM>(&record)));
}
