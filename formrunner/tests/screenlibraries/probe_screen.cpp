// A screen library for the screen tests: its screen writes every call of the manager into
// a log the tests read, keeps a text as its saved state and hands out the manager it got.
#include <string>

#include "basekit/dllscreen.h"

namespace {

std::string g_log;
_IFScreenMgr* g_manager = nullptr;

void Log(const CString& line) {
  g_log += line.GetString();
  g_log += "\n";
}

class CProbeScreen : public CScriptDllBaseWnd {
 public:
  CProbeScreen() : CScriptDllBaseWnd("CProbeScreen") {}

  int OnDLLScrnChangeCode(char* lpszCode) override {
    m_strState = lpszCode;
    Log("code " + m_strState);
    return 1;
  }
  void OnDLLScrnChangeFaceColor(COLORREF clr) override {
    CString line;
    line.Format("face %06X", static_cast<unsigned>(clr));
    Log(line);
  }
  void OnDLLScrnChangeSize(int cx, int cy, float fRateX, float fRateY) override {
    CString line;
    line.Format("size %dx%d %.4f %.4f", cx, cy, fRateX, fRateY);
    Log(line);
    CScriptDllBaseWnd::OnDLLScrnChangeSize(cx, cy, fRateX, fRateY);
  }
  int OnDLLScrnReceiveData(LONG lData) override {
    CString line;
    line.Format("data %d", static_cast<int>(lData));
    Log(line);
    return static_cast<int>(lData) + 1;
  }
  void OnDLLSerialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_strState;
      Log("saved " + m_strState);
    } else {
      ar >> m_strState;
      Log("restored " + m_strState);
    }
  }
  void OnDLLCreateEnd(int nFlag) override {
    CString line;
    line.Format("create end %d", nFlag);
    Log(line);
  }
  void OnDLLScrnChangeFont(CFont* pFont, CFont*) override { Log(pFont != nullptr ? "font" : "font none"); }

 private:
  CString m_strState;
};

}  // namespace

extern "C" PLATFORM_EXPORT _IFDLLScreen* CreateDLLScreen(CWnd* pParent, CRect rect, _IFScreenMgr* pManager,
                                                          CString strName, CSize size) {
  g_manager = pManager;
  Log("created " + strName);
  auto* screen = new CProbeScreen;
  return screen->CreateDLLScreen(pParent, rect, pManager, strName, size);
}

// What the screen was asked so far, one line each; the log empties.
extern "C" PLATFORM_EXPORT const char* ProbeScreenLog() {
  static std::string taken;
  taken.swap(g_log);
  g_log.clear();
  return taken.c_str();
}

extern "C" PLATFORM_EXPORT _IFScreenMgr* ProbeScreenManager() { return g_manager; }
