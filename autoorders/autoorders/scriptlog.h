#pragma once
// The script log window (CScriptLogWnd): the blank screen this library offers to user
// screens through its exported CreateDLLScreen. A user screen hands it a log record of
// automatic-order settings under key 10; CLogReport turns the record into one row of
// '|'-terminated columns and sections of detail lines, and the window gives that text to
// the screen's script as the values "LogData" and "lRow" of a data object. GUI thread only.
#include <string>

#include "autoorders/timer.h"
#include "basekit/dllscreen.h"
#include "platform/afxwin.h"

// The decoder of one log record. Texts come from the terminal's string tables.
class AUTOORDERS_API CLogReport {
 public:
  static constexpr int kHeaderLength = 286;
  static constexpr int kSymbolRecordLength = 55;
  static constexpr int kAccountRecordLength = 32;
  // The received block: a 4-byte row label and 8 length digits, then the record.
  static constexpr int kLabelLength = 4;
  static constexpr int kLengthDigits = 8;
  static constexpr int kBlockHeadLength = kLabelLength + kLengthDigits;

  // The record of nLength bytes as text, after the prefix and "|"; empty for a negative
  // length. The record must hold its header and the other-symbol and account records its
  // header counts (CheckRecord); one that does not gives an empty text.
  CString Decode(const char* lpszPrefix, const BYTE* pRecord, int nLength);
  // Why the record cannot be decoded, or empty when it can.
  static CString CheckRecord(const BYTE* pRecord, int nLength);
  // The record of a received block, which ends at its first NUL byte (the screen data of
  // the user-screen runtime is terminated so): its start and length, or why it is refused.
  static CString LocateRecord(const BYTE* pBlock, const BYTE** ppRecord, int* pLength);

  const std::string& GetText() const { return m_text; }

 private:
  void Append(const char* lpszFormat, ...);
  void FormatRecord(const BYTE* pRecord, int nLength);
  void FormatPriceSection(const BYTE* pBlocks, bool bExit);

  std::string m_text;   // the last decoding
  int m_bEntry = 0;     // entry prices set by the user
  int m_bExit = 0;      // exit prices set by the user
};

class AUTOORDERS_API CScriptLogWnd : public CWnd, public _IFDLLScreen {
  DECLARE_DYNCREATE(CScriptLogWnd)
 public:
  explicit CScriptLogWnd(CString strClassName = CString());
  ~CScriptLogWnd() override;

  // Registers the class, creates the window (child, visible, id 3000) and keeps the screen
  // manager; the screen's interface, or null (the object is gone then).
  _IFDLLScreen* CreateDLLScreen(CWnd* pParent, CRect rect, _IFScreenMgr* pManager, CString strName, CSize size);
  // Registers the window class unless it exists; whether it exists.
  int WndClassRegister();

  void SetIFScreenMgr(_IFScreenMgr* pManager) { m_pIFScreenMgr = pManager; }
  _IFScreenMgr* GetIFScreenMgr() const { return m_pIFScreenMgr; }
  CRect GetDefRect() const { return m_rcDef; }
  const CLogReport& GetLogReport() const { return m_LogReport; }

  int OnDLLScrnChangeCode(char* lpszCode) override;
  void OnDLLScrnChangeFaceColor(COLORREF clrFace) override;
  void OnDLLScrnChangeSize(int cx, int cy, float fRateX, float fRateY) override;
  // Key 10: the held block decoded and handed to the script; every key answers 1.
  int OnDLLScrnReceiveData(LONG lData) override;
  void OnDLLSerialize(CArchive& ar) override;
  void OnDLLCreateEnd(int nFlag) override;
  void OnDLLScrnChangeFont(CFont* pFont, CFont* pBoldFont) override;

 protected:
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

 private:
  CLogReport m_LogReport;
  CString m_strClassName;
  CRect m_rcDef;
  _IFScreenMgr* m_pIFScreenMgr = nullptr;  // not owned
};

// The library's screen entry, looked up by name by the user-screen runtime.
extern "C" AUTOORDERS_API _IFDLLScreen* CreateDLLScreen(CWnd* pParent, CRect rect, _IFScreenMgr* pManager,
                                                        CString strName, CSize size);
