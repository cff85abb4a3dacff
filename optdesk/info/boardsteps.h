#pragma once
// What the option information screens share: the row gradients of the call and put sides,
// price sign colours, pieces of string tables, record texts, the windows' archive fields and
// background, the main window, the quote registration, and the greeks receiver thread with the
// series' registration.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "tablekit/ugdefine.h"

class COleSafeArray;
class CCurPriceUpdateRcvThread;
class CGreeksUpdateRcvThread;
struct AUTOUPDATE_SETINFO;
struct CODE_TABLE;
struct GREEKS_DATA;
struct RT_HOKA;
struct RT_TICK;

namespace optinfo {

// Row colours of the call side, white to red, and of the put side, blue to white.
extern const COLORREF kCallRows[25];
extern const COLORREF kPutRows[25];

// The boards' and the ladder's palette: the side and strike headings, the strike column, the
// selected row, a row lit by the quote alert, the at-the-money mark.
constexpr COLORREF kCallHead = RGB(238, 111, 102);
constexpr COLORREF kPutHead = RGB(58, 118, 194);
constexpr COLORREF kStrikeHead = RGB(89, 89, 89);
constexpr COLORREF kStrikeBack = RGB(230, 230, 230);
constexpr COLORREF kSelected = RGB(221, 248, 177);
constexpr COLORREF kAlert = RGB(255, 255, 189);
constexpr COLORREF kAtmText = RGB(223, 2, 2);
constexpr COLORREF kAtmBack = RGB(255, 233, 208);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// The line under the option board's controls and beside its strike column.
constexpr COLORREF kGreyLine = RGB(103, 106, 115);
// Cell alignments and the strike cells' border.
constexpr short kRight = UG_ALIGNRIGHT | UG_ALIGNVCENTER;
constexpr short kCentre = UG_ALIGNCENTER | UG_ALIGNVCENTER;
constexpr short kLeft = UG_ALIGNLEFT | UG_ALIGNVCENTER;
constexpr short kStrikeBorder = UG_BDR_LTHIN | UG_BDR_RTHIN | UG_BDR_BTHIN;

// The text of a record field up to its terminator, blanks cut at both ends.
CString Trimmed(const char* p, size_t n);
// The text of a record field up to its terminator, blanks added to the field's width.
CString Padded(const char* p, size_t n);
// The field's number.
double Number(const char* p, size_t n);
// The symbol's code, trimmed; empty for none.
CString CodeText(const CODE_TABLE* p);
// The value of a decimal digit, fallback for any other character.
int DigitOr(char c, int fallback);
// The price colour of a change sign: up for '1' and '2', down for '4' and '5', else steady.
COLORREF SignColour(char sign);
// Piece index of the '|' table of string id.
CString Piece(UINT id, int index);
// A 32-bit number written to or read from a window's archive.
void WriteInt(CArchive& ar, int32_t v);
int32_t ReadInt(CArchive& ar);
// A string stored with its length; one longer than its field is read whole and cut to the field.
CString ReadString(CArchive& ar, int field);
// The application's main window while it has one.
CWnd* MainWindow();
// The screen that holds pFrom told of a click on the symbol (its link record, every flag set);
// nothing without a symbol or a screen.
void SendScreenLink(CWnd* pFrom, CODE_TABLE* pCode);

// A receiver of the greeks service's pushes for the window, in its screen's number, started
// with delivery suspended; null when its thread cannot start.
CGreeksUpdateRcvThread* StartGreeksReceiver(CWnd* pOwner);
// The receiver stopped (its registrations removed, its queue dropped) and its end awaited for
// at most 10 seconds while what is sent to this thread is served; the pointer cleared.
void StopGreeksReceiver(CGreeksUpdateRcvThread*& pReceiver);
// Waits for a thread's end handle (then closed) in the same way.
void WaitServing(HANDLE hEnded);
// The codes registered (bOn) or removed for the kinds of nFieldMask, the series being the last
// code's: through the receiver when there is one, else straight to the main window.
void SendGreeksRegistration(CGreeksUpdateRcvThread* pReceiver, const CPtrArray& codes, int nFieldMask, int bOn);
// The options of list in the series month (the last four characters of their month, which has
// four at least), last first; with nSideFilter 2 the calls alone, with 3 the puts alone. out is
// emptied first.
void SeriesOptions(const CPtrArray& list, const CString& month, int nSideFilter, CPtrArray& out);
// The quote entry of a symbol's real-time registration: its code, blanks elsewhere.
void FillTickEntry(AUTOUPDATE_SETINFO& entry, const CODE_TABLE* p);
// The nCount entries registered (bOn) or removed at pMain (nothing without one): through the
// receiver when there is one, else straight to the main window.
void SendQuoteRegistration(CWnd* pMain, CCurPriceUpdateRcvThread* pReceiver, AUTOUPDATE_SETINFO* pEntries,
                           int nCount, int bOn);
// The receiver's delivery on or off; off also drops what it holds.
void SetGreeksDelivery(CGreeksUpdateRcvThread* pReceiver, int bOn);

// What a window does with one batch of the greeks receiver's pushes: begin, each record by its
// kind in the order received, end. A step left empty passes its kind over.
struct GreeksBatchSteps {
  std::function<void()> begin;
  std::function<void(RT_TICK*)> tick;
  std::function<void(RT_HOKA*)> hoka;
  std::function<void(GREEKS_DATA*)> greeks;
  std::function<void()> end;
};
// One push notice served: the sender answered at once, the receiver's buffer taken and, when the
// window is ready and not busy, walked through steps with busy set meanwhile; the buffer is freed
// either way. 1 when the batch was walked, else 0.
LRESULT ServeGreeksBatch(CGreeksUpdateRcvThread* pReceiver, bool bReady, int& bBusy, const GreeksBatchSteps& steps);
// A grid's spreadsheet array: text(col, row) of the columns startCol to endCol and the rows
// startRow to endRow, the ends left out.
void FillExcelTexts(int startCol, int endCol, LONG startRow, LONG endRow, COleSafeArray& array,
                    const std::function<CString(int, LONG)>& text);

}  // namespace optinfo
