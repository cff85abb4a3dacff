// The TR layer of user screens: TR tables and the entities that build requests from bound
// controls and spread replies and real-time records over them, the process-wide data
// dictionary, the TR manager of one screen and the screen's real-time thread.
//
// A TR table (.\TRTable\T%04d.tbl for a request/reply TR, A%04d.tbl for a real-time TR) and
// the dictionary (.\TRTable\DataControl.dct) are enciphered XML read with formparts'
// CXMLDocMan::ReadDecryptXML. A table that cannot be used leaves its entity inert (no
// request, no spreading) with one script-log line and one status text; the screen goes on.
//
// Symbol keys are 40 characters: the exchange code left-aligned in 9, then the symbol code
// left-aligned in 31, blank-padded (41 with the market kind in registration texts). A code
// text of 40 characters is taken as exchange and code; a shorter one as a symbol code,
// trimmed and compared with the key's code part only.
//
// Everything runs on the GUI thread except CRealDataThread's own loop, which only reads its
// flags and queue under its lock and sends WM_TIV_REALDATA_READY (basekit's window
// messages) to the target window.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "basekit/window_messages.h"
#include "formparts/datamanager.h"
#include "formrunner/baseform.h"
#include "formrunner/binding.h"
#include "formrunner/export.h"
#include "formrunner/scripthost.h"
#include "platform/afxmt.h"
#include "platform/afxwin.h"

class CBaseTRManager;
class CScreenManager;

namespace formrunner {

constexpr int kSymbolKeyLength = 40;     // exchange 9, symbol code 31
constexpr int kSymbolKeyEntry = 41;      // a key and the market kind
constexpr int kRealtimeEntryLength = 45;  // a key entry and the kind mask (little-endian)

// The gateway's real-time record kinds.
constexpr int kRealtimeQuoteTR = 50000;
constexpr int kRealtimeBookTR = 50001;
constexpr int kRealtimeFirstQuoteTR = 50002;  // first quote after a registration

// Widest fields the layouts support.
constexpr int kMaxIntegerField = 4;  // type codes 2 to 5
constexpr int kMaxDoubleField = 8;   // type code 9
constexpr int kMaxCodeField = 40;    // code and short-code fields
// Longest packet a request may build and widest field a table may declare.
constexpr int kMaxRequestLength = 1 << 24;
constexpr int kMaxFieldSize = 1 << 20;
// Most sub and up/down bindings of one control asked for (a grid's columns and cells).
constexpr int kMaxBindings = 1 << 16;

// The head of a real-time push as the host reads it.
struct AUTO_RCV_INFO {
  int nReserved;
  int nTRNumber;
  BYTE* pData;
};

#pragma pack(push, 1)
// A request handed to the host with OnSetBaseFormReqData.
struct TR_REQUEST_RECORD {
  int nTrCode;  // transmission code
  int nLength;
  int nType;
  int nServer;
  int nEncryption;
  BYTE* pData;
};
// A real-time (un)registration handed to the host with OnSetBaseFormReqUpdate.
struct TR_REALTIME_RECORD {
  int nOn;
  int nCount;
  BYTE* pEntries;  // nCount entries of kRealtimeEntryLength bytes
};
#pragma pack(pop)

// Bytes of a request packet whose text came from a password input.
struct TrByteRange {
  int nOffset;
  int nLength;
};

// The 40-character key form of a code text (see the header comment), into out[40].
FORMRUNNER_API void MakeSymbolKey(const char* lpszText, int nLength, char* pOut);
// Whether a code text names the key whose first 40 bytes are pKey.
FORMRUNNER_API bool CodeMatchesKey(const char* lpszText, int nLength, const char* pKey);
// The real-time kind bits of a transmission code: "%06d" read back as hexadecimal.
FORMRUNNER_API DWORD RealtimeKindBits(int nTransmission);

}  // namespace formrunner

// The screen's script error: one message text. Raised while a request is built (also by the
// account and password controls) and caught by the TR manager; it never leaves formrunner.
class FORMRUNNER_API CQVException {
 public:
  explicit CQVException(CString strMessage = CString()) : m_strMessage(strMessage) {}
  const CString& GetMessage() const { return m_strMessage; }

 private:
  CString m_strMessage;
};

// What the TR layer asks of its screen: the host, the Screen object's events and redrawing.
// The screen manager implements it.
class FORMRUNNER_API _IFTRScreen {
 public:
  // The host interface (NULL without host) and the facade pointer passed to it.
  virtual _IFBaseForm* GetTRHost() = 0;
  virtual void* GetTRHostScreen() = 0;
  // "OnNotifyDataLoad" (TR, bOk); the script's answer (nonzero skips the spreading).
  virtual int FireNotifyDataLoad(int nTRNumber, BOOL bOk) = 0;
  virtual void FireNotifyDataLoadFinished(int nTRNumber) = 0;
  // "OnNotifyReqData" (TR, group, index): the text an empty request field takes.
  virtual CString FireNotifyReqData(int nTRNumber, int nGroup, int nIndex) = 0;
  // "OnEventCheckReqData" (transmission code); nonzero refuses the request.
  virtual int FireCheckReqData(int nTrCode) = 0;
  // "OnNotifyAutoUpdate" (TR); 1 keeps the record from every control.
  virtual int FireNotifyAutoUpdate(int nTRNumber) = 0;
  // A reply that is no TR reply of this screen ("OnNotifyDataLoadEX" path).
  virtual void FireRawData(int nTrCode, BYTE* pData, int nLength) = 0;
  // Redraws the windowless objects whose values changed.
  virtual void RedrawChangedObjects() = 0;
  // Whether the status line holds a text the TR layer's own texts do not replace.
  virtual BOOL IsStatusHeld() { return FALSE; }

 protected:
  ~_IFTRScreen() = default;
};

// One field or group of a loaded TR table.
struct FORMRUNNER_API TR_ITEM {
  TR_ITEM() = default;
  ~TR_ITEM();
  TR_ITEM(const TR_ITEM&) = delete;
  TR_ITEM& operator=(const TR_ITEM&) = delete;

  bool IsGroup() const { return bGroup; }

  int nID = 0;
  int nOffset = 0;  // in the block, or in one record of a repeated group
  int nSize = 0;    // field width; record size of a repeated group; sum of an inline group
  int nCount = 0;   // last count decoded by the reads by index
  int nUnique = 0;
  WORD wType = 0;
  WORD wPerUnit = 0;
  short nUnit = 0;
  short nDecimal = 0;
  std::vector<_IFData*> bindings;
  std::vector<TR_ITEM*> children;  // owned; groups only
  bool bGroup = false;
  TR_ITEM* pCountField = nullptr;  // group: its count field, NULL inline
  int nPlace = -1;                 // field: offset of its bytes in the packet last built or spread
  BYTE nConverter = 0;             // chosen by SetConverter
};
typedef std::vector<TR_ITEM*> TR_ITEM_LIST;

// One request/reply TR of one screen. Code records made for the reply's code fields outside
// repeated groups are the entity's until the next reply (CollectAutoCodes without keep);
// those handed to rows of repeated groups (SetRowCodeRecord) live until the reply after next.
class FORMRUNNER_API CBaseTREntity {
 public:
  explicit CBaseTREntity(_IFTRScreen* pScreen);
  virtual ~CBaseTREntity();
  CBaseTREntity(const CBaseTREntity&) = delete;
  CBaseTREntity& operator=(const CBaseTREntity&) = delete;

  // ---- Virtual operations, in slot order ----
  // Reads the TR table of that number. FALSE when it cannot be used (the entity is inert;
  // the script log and the status line say so once). Never throws.
  virtual BOOL LoadTRTable(int nTRNumber);
  virtual BOOL RegisterControl(CIFControl* pControl);
  virtual BOOL MatchItem(TR_ITEM* pField, long nDataIndex, BOOL bUpDnMode);
  virtual void SetConverter(TR_ITEM* pField, BOOL bRequest);
  virtual int PrepareSpread();
  virtual void SetItemValue(CString strValue, _IFData* pBinding, int nRow, const CODE_PARAM* pSymbol);
  virtual void SetItemColor(COLORREF clr, _IFData* pBinding, int nRow);
  virtual std::vector<CODE_PARAM*>& GetCodeParams() { return m_codeParams; }
  virtual CString* GetValueAt(CString* pOut, int nIndex, TR_ITEM_LIST& items, const CODE_PARAM* pSymbol);
  virtual CString* GetValueCounted(CString* pOut, int nIndex, TR_ITEM_LIST& items, const CODE_PARAM* pSymbol);
  // Spreads items from pData (nLength bytes left); the bytes read, -1 when a field or record
  // did not fit (what came before stays spread).
  virtual int SpreadItems(const BYTE* pData, int nLength, TR_ITEM_LIST& items, CODE_PARAM** ppSymbol, int nRow,
                          _IFData* pCountBinding);
  virtual CODE_PARAM* LookupCode(const char* lpszText, int nLength, _IFData* pCountBinding, BOOL* pbMade,
                                 BOOL bFull);
  virtual BOOL ProcessIfNewKey(const BYTE* pRecord, int nLength);
  virtual void ClearKeys() {}

  // ---- Other operations ----
  // The request packet (new[]; the caller frees it with delete[]), or NULL when there is
  // nothing to send. A refused or unbuildable request raises CQVException.
  BYTE* BuildRequest(int* pnLength, BOOL bNext);
  // Spreads a reply; positive when spread. Nothing is read past nLength: a record or field
  // the reply does not hold ends the spreading, what came before stays (one log line).
  int ProcessReply(const BYTE* pData, int nLength);
  void ResetItems(TR_ITEM_LIST& items);
  void InitOutput(CString strText, BOOL bRelease);
  CString CollectAutoCodes(BOOL bKeep);
  void EnableBindings(BOOL bEnable, TR_ITEM_LIST& items);
  CString* GetLoopValue(CString* pOut, int nGroup, int nRecord, int nIndex, TR_ITEM_LIST& items,
                        const CODE_PARAM* pSymbol);
  // The first code record the code text names (the key rule of the header comment).
  CODE_PARAM* FindCodeParam(int nLength, const char* lpszCode);
  BOOL SetRequestCode(const char* lpszCode);

  int GetTRNumber() const { return m_nTRNumber; }
  int GetTransmission() const { return m_nTransmission; }
  int GetRequestLength() const { return m_nRequestLength; }
  int GetReplyLength() const { return m_nReplyLength; }
  int GetType() const { return m_nType; }
  int GetServer() const { return m_nServer; }
  int GetEncryption() const { return m_nEncryption; }
  int GetByteOrder() const { return m_nByteOrder; }
  int GetCodeOffset() const { return m_nCodeOffset; }
  // The reply being spread or the packet being checked while it is current; NULL otherwise.
  const BYTE* GetCurrentData() const { return m_pCurrentData; }
  int GetCurrentLength() const { return m_nCurrentLength; }
  BOOL IsUsable() const { return m_bUsable; }
  // Why the table cannot be used; empty when it can.
  const CString& GetTableError() const { return m_strTableError; }
  BOOL IsWaiting() const { return m_bWaiting; }
  void SetWaiting(BOOL bWaiting) { m_bWaiting = bWaiting; }
  TR_ITEM_LIST& GetRequestItems() { return m_requestItems; }
  TR_ITEM_LIST& GetReplyItems() { return m_replyItems; }
  void SetTRManager(CBaseTRManager* pManager) { m_pTRManager = pManager; }
  CBaseTRManager* GetTRManager() const { return m_pTRManager; }
  _IFTRScreen* GetScreen() const { return m_pScreen; }
  // The byte ranges of the last built packet that came from password inputs.
  const std::vector<formrunner::TrByteRange>& GetPasswordRanges() const { return m_passwordRanges; }
  // The table file of a TR number for this kind of entity, in the table folder.
  virtual CString TablePath(int nTRNumber) const;
  // The folder of TR tables and the dictionary, .\TRTable\ unless set (tests, tools).
  static void SetTableFolder(const CString& strFolder);
  static CString GetTableFolder();
  virtual BOOL IsRealtime() const { return FALSE; }

 protected:
  struct TableReader;
  friend struct TableReader;

  // Decodes a field at pAt (nSize bytes readable) into text.
  CString DecodeField(const TR_ITEM* pField, const BYTE* pAt, const CODE_PARAM* pSymbol) const;
  // Whether the field's bytes lie inside the current data.
  bool InCurrentData(int nOffset, int nSize) const;
  // The bytes a list occupies from pData (nLength left), -1 when it does not fit.
  int MeasureItems(const BYTE* pData, int nLength, const TR_ITEM_LIST& items) const;
  int CountAt(const TR_ITEM* pCountField, const BYTE* pRoot, int nRootLength) const;
  // For the count field items[nCountIndex] at pData (nLength bytes left): the records of its
  // group, in the same list, that the bytes hold, at most nPromised (nPromised when the group
  // lies elsewhere).
  int HeldRecords(const BYTE* pData, int nLength, TR_ITEM_LIST& items, size_t nCountIndex, int nPromised);
  int WriteItems(BYTE* pDest, int nBase, int nLimit, TR_ITEM_LIST& items, int nGroup, int nRecord, BOOL bNext);
  void AbandonRequest(BYTE* pPacket);
  void ClearTable();
  void FreeCodeParams(std::vector<CODE_PARAM*>& params);
  void ReportTableError(const CString& strPath);
  BOOL BindList(TR_ITEM_LIST& items, _IFData* pBinding, long nDataIndex, bool bReply);

  int m_nCodeOffset = -1;
  int m_nTRNumber = 0;
  int m_nRequestLength = 0;
  int m_nReplyLength = 0;
  int m_nTransmission = 0;
  TR_ITEM_LIST m_requestItems;
  TR_ITEM_LIST m_replyItems;
  std::vector<TR_ITEM*> m_pendingCounts;
  _IFTRScreen* m_pScreen;
  const BYTE* m_pCurrentData = nullptr;
  int m_nCurrentLength = 0;
  BOOL m_bWaiting = FALSE;
  std::vector<CODE_PARAM*> m_codeParams;   // owned
  std::vector<CODE_PARAM*> m_rowParams;    // owned: handed to rows of the last reply
  std::vector<CODE_PARAM*> m_oldRowParams; // owned: of the reply before
  TR_ITEM* m_pRequestCodeField = nullptr;
  TR_ITEM* m_pReplyCodeField = nullptr;
  std::vector<_IFData*> m_codeReceivers;
  std::vector<_IFData*> m_repeatReceivers;
  int m_nType = 0;
  int m_nServer = 0;
  int m_nEncryption = 0;
  int m_nByteOrder = 1;
  CBaseTRManager* m_pTRManager = nullptr;
  CString m_strResetText;
  BOOL m_bUsable = FALSE;
  CString m_strTableError;
  std::vector<formrunner::TrByteRange> m_passwordRanges;
  const BYTE* m_pWriteRoot = nullptr;  // the packet being written
  bool m_bTruncated = false;           // the last spreading stopped at a record that did not fit
};

// One real-time TR of one screen: its records go to the controls that accept their symbol.
class FORMRUNNER_API CBaseAutoTREntity : public CBaseTREntity {
 public:
  explicit CBaseAutoTREntity(_IFTRScreen* pScreen);
  ~CBaseAutoTREntity() override;

  BOOL RegisterControl(CIFControl* pControl) override;
  BOOL MatchItem(TR_ITEM* pField, long nDataIndex, BOOL bUpDnMode) override;
  void SetConverter(TR_ITEM* pField, BOOL bRequest) override;
  int PrepareSpread() override;
  void SetItemValue(CString strValue, _IFData* pBinding, int nRow, const CODE_PARAM* pSymbol) override;
  void SetItemColor(COLORREF clr, _IFData* pBinding, int nRow) override;
  CString* GetValueCounted(CString* pOut, int nIndex, TR_ITEM_LIST& items, const CODE_PARAM* pSymbol) override;
  int SpreadItems(const BYTE* pData, int nLength, TR_ITEM_LIST& items, CODE_PARAM** ppSymbol, int nRow,
                  _IFData* pCountBinding) override;
  CODE_PARAM* LookupCode(const char* lpszText, int nLength, _IFData* pCountBinding, BOOL* pbMade,
                         BOOL bFull) override;
  BOOL ProcessIfNewKey(const BYTE* pRecord, int nLength) override;
  void ClearKeys() override { m_seenKeys.clear(); }
  CString TablePath(int nTRNumber) const override;
  BOOL IsRealtime() const override { return TRUE; }

  const std::vector<CIFControl*>& GetRegisteredControls() const { return m_registered; }

 private:
  // The reply item that keys a control's rows: the one with the update column's ID, else,
  // for a symbol key, the record's code field; -1 when none.
  int KeyItemIndex(int nUpdateCol) const;

  std::vector<CIFControl*> m_registered;
  std::vector<CIFControl*> m_accepting;
  CODE_PARAM* m_pCurrentParam = nullptr;
  std::set<std::string> m_seenKeys;
  int m_nSpreadDepth = 0;
};

// The process-wide data dictionary of field definitions (.\TRTable\DataControl.dct).
class FORMRUNNER_API CEgMainDataMananger : public formparts::CBaseSeriesfeed {
 public:
  struct Entry {
    int nID;
    WORD wType;
    int nSize;
    WORD wPerUnit;
  };

  static CEgMainDataMananger& Instance();
  ~CEgMainDataMananger() override;

  // Reads the dictionary unless entries are present. A file without "Data_Control", with a
  // child that is no element or an entry without its four attributes leaves it empty with
  // one log line; an unreadable file leaves it empty silently. A later call tries again.
  // lpszPath NULL: DataControl.dct in the table folder.
  virtual void LoadDataControlTable(const char* lpszPath = nullptr);
  virtual void Clear();

  // The entry of an ID found by bisection over the file order, or NULL.
  const Entry* Find(int nID) const;
  int GetCount() const { return static_cast<int>(m_entries.size()); }

 private:
  CEgMainDataMananger() = default;
  std::vector<Entry> m_entries;
};

// A screen's real-time worker: pushes are queued under its lock and the target window gets
// WM_TIV_REALDATA_READY (sent) after each wait while records wait and the running flag is set.
class FORMRUNNER_API CRealDataThread : public CWinThread {
 public:
  struct Record {
    formrunner::AUTO_RCV_INFO head;  // head.pData points into data
    std::vector<BYTE> data;
  };

  // hTarget: the window told; nWaitMs: the wait between looks at the queue.
  CRealDataThread(HWND hTarget, int nWaitMs);
  ~CRealDataThread() override;

  // Starts the loop. The object deletes itself when the loop ends (after Stop).
  BOOL Start();
  // Copies the head and nLength bytes of its data; FALSE when stopping or out of memory.
  BOOL QueueRecord(const formrunner::AUTO_RCV_INFO* pHead, int nLength);
  // Moves every queued record, oldest first, to the end of out (nothing while stopping).
  void TakeRecords(std::vector<Record*>& out);
  void ClearQueue();
  void SetRunning(BOOL bRunning);
  // Stops for good: no record is queued or handed out any more, the queue is freed and the
  // loop ends at once (without waiting for it; it may still be inside a send). The object
  // must not be used afterwards. hEnded, when given, is set once the loop has ended.
  void Stop(HANDLE hEnded = nullptr);
  size_t QueuedCount();

 private:
  static UINT ThreadProc(LPVOID pParam);
  UINT Loop();

  CCriticalSection m_lock;
  std::vector<Record*> m_queue;
  BOOL m_bRunning = FALSE;
  BOOL m_bStopping = FALSE;
  HWND m_hTarget;
  DWORD m_dwWaitMs;
  HANDLE m_hWake;   // set by Stop
  HANDLE m_hEnded = nullptr;
};

// The TR manager of one screen: it owns the screen's entities, sends their requests, routes
// replies and real-time records and keeps the host's registration in step with the symbols
// the replies show.
class FORMRUNNER_API CBaseTRManager {
 public:
  explicit CBaseTRManager(_IFTRScreen* pScreen);
  virtual ~CBaseTRManager();
  CBaseTRManager(const CBaseTRManager&) = delete;
  CBaseTRManager& operator=(const CBaseTRManager&) = delete;

  void AddAutoTR(int nTRNumber);
  CBaseTREntity* AddControl(CIFControl* pControl);
  int SendRequest(CBaseTREntity* pEntity, BOOL bNext, BOOL bQuiet);
  int SendRequestByTR(int nTRNumber, BOOL bNext);
  // A reply; the queue of the real-time thread is paused and cleared while it is spread.
  BOOL ReceiveData(int nTrCode, const BYTE* pData, int nLength, BOOL bContinuation);
  // A push applied at once (the record is nLength bytes at pHead->pData).
  BOOL ReceiveAutoRecord(const formrunner::AUTO_RCV_INFO* pHead, int nLength);
  // A push: queued to the real-time thread when it runs, else applied at once.
  BOOL ReceivePush(const formrunner::AUTO_RCV_INFO* pHead, int nLength);
  void ProcessQueuedRecords(std::vector<CRealDataThread::Record*>& records);
  BOOL SetCode(const char* lpszCode);
  CString* GetTRData(CString* pOut, int nTRNumber, int nIndex, const CODE_PARAM* pSymbol);
  CString* GetTRAutoData(CString* pOut, int nTRNumber, int nIndex, const CODE_PARAM* pSymbol);
  CString* GetTRLoopData(CString* pOut, int nTRNumber, int nGroup, int nRecord, int nIndex,
                         const CODE_PARAM* pSymbol);
  void UpdateRegistration(CString strNewKeys, CString strOldKeys, int nCodeListTR, int nTRNumber);
  void RegisterRealtime(CString strKeys, BOOL bOn);
  void UnregisterAll();

  // The real-time thread: started when the form asks for one (target: the window that
  // answers WM_TIV_REALDATA_READY by calling OnRealDataReady), stopped when the window goes.
  BOOL StartRealtimeThread(HWND hTarget, int nWaitMs);
  // Also ends a batch being delivered further up the stack: its remaining records are freed
  // unspread.
  void StopRealtimeThread(HANDLE hEnded = nullptr);
  CRealDataThread* GetRealtimeThread() const { return m_pThread; }
  // The answer to WM_TIV_REALDATA_READY: replies at once, then takes and spreads the batch
  // unless a batch is already being delivered.
  LRESULT OnRealDataReady();

  // The first entity of that TR number (request/reply or real-time), or NULL.
  CBaseTREntity* FindEntity(int nTRNumber) const;
  CBaseAutoTREntity* FindAutoEntity(int nTRNumber) const;
  // The password ranges of the last request built for that transmission code.
  std::vector<formrunner::TrByteRange> PasswordRangesOf(int nTrCode) const;

  const std::vector<CBaseTREntity*>& GetEntities() const { return m_entities; }
  const std::vector<CBaseAutoTREntity*>& GetAutoEntities() const { return m_autoEntities; }
  DWORD GetKindMask() const { return m_dwKindMask; }
  _IFTRScreen* GetScreen() const { return m_pScreen; }

 private:
  void ShowStatus(const CString& strText);

  std::vector<CBaseTREntity*> m_entities;
  std::vector<CBaseAutoTREntity*> m_autoEntities;
  _IFTRScreen* m_pScreen;
  DWORD m_dwKindMask = 0;
  CRealDataThread* m_pThread = nullptr;
  BOOL m_bDelivering = FALSE;
  BOOL m_bClosed = FALSE;  // the thread was stopped: the screen goes
};

// The TR layer's side of a screen manager: the host and facade of the manager, the Screen
// object's events and the redrawing of its windowless objects. A manager keeps one and
// gives it to its CBaseTRManager, then:
// - once its controls are made, StartScreen, and after "OnCreate" SendRequest (entity,
//   FALSE, TRUE) for each entity it answered; with the form's thread flag,
//   StartRealtimeThread (its window, the form's thread wait);
// - each reply to ReceiveData; each push (head read with OnGetBaseFormAUTORCVINFO, the
//   body's length) to ReceivePush; WM_TIV_REALDATA_READY to OnRealDataReady;
// - when its window goes, UnregisterAll, then StopRealtimeThread.
class FORMRUNNER_API CScreenTRLink : public _IFTRScreen {
 public:
  explicit CScreenTRLink(CScreenManager* pManager) : m_pManager(pManager) {}

  _IFBaseForm* GetTRHost() override;
  void* GetTRHostScreen() override;
  int FireNotifyDataLoad(int nTRNumber, BOOL bOk) override;
  void FireNotifyDataLoadFinished(int nTRNumber) override;
  CString FireNotifyReqData(int nTRNumber, int nGroup, int nIndex) override;
  int FireCheckReqData(int nTrCode) override;
  int FireNotifyAutoUpdate(int nTRNumber) override;
  void FireRawData(int nTrCode, BYTE* pData, int nLength) override;
  void RedrawChangedObjects() override;
  BOOL IsStatusHeld() override;

  // Screen start: the dictionary, an entity for every real-time TR of the form's list and
  // every control bound; answers the entities of the controls marked for an automatic
  // request, without duplicates, in control order (sent quietly after "OnCreate").
  static std::vector<CBaseTREntity*> StartScreen(CBaseTRManager& trManager, CScreenManager& manager);

 private:
  CScreenManager* m_pManager;
};
