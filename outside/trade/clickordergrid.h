#pragma once
// CClickOrderGridCtrl: the order book of one symbol, five ask levels above five bid levels
// (label, price, volume), live from the symbol's real-time order books. A click on a price
// tells the parent which side takes that level (an ask is bought, a bid is sold) and at
// which price.
#include "tablekit/quotegrid.h"
#include "trade.h"

class CCurPriceUpdateRcvThread;
struct CODE_TABLE;
struct RT_HOKA;
struct RT_TICK;

// Posted to the parent after a click on a level's price: wParam the order side (0 buy,
// 1 sell); the price is GetClickedPrice.
#define WM_CLICKORDER_PRICE (WM_USER + 0x312)

class TRADE_API CClickOrderGridCtrl : public CBasicGridCtrl {
  DECLARE_DYNCREATE(CClickOrderGridCtrl)
 public:
  static constexpr int kLevels = 5;
  enum { COL_LABEL = 0, COL_PRICE = 1, COL_VOLUME = 2 };

  CClickOrderGridCtrl();
  ~CClickOrderGridCtrl() override;

  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;

  // Shows the book of a symbol: the levels are emptied and the symbol is registered for
  // its quotes and order books (the previous one unregistered). A continuous code shows
  // the book of the contract it stands for. Null shows none.
  void SetCode(CODE_TABLE* pCode);
  CODE_TABLE* GetCode() const { return m_pCode; }
  // The contract whose book is shown (the symbol itself unless it is a continuous code).
  CODE_TABLE* GetBookCode() const { return m_pBookCode; }

  // Draws an order book of the shown contract; false for another symbol or none shown.
  bool DrawBook(const RT_HOKA& book);
  // A quote of the shown contract: its previous settlement colours the prices, and its best
  // bid and ask fill the first levels while no order book has come.
  bool DrawQuote(const RT_TICK& tick);

  // Level 0 is the best; rows run from ask 5 at the top down to bid 5.
  static LONG AskRow(int level) { return kLevels - 1 - level; }
  static LONG BidRow(int level) { return kLevels + level; }
  // The level's price and volume; 0 when the level is empty.
  double AskPrice(int level) const { return Valid(level) ? m_ask[level].price : 0; }
  double BidPrice(int level) const { return Valid(level) ? m_bid[level].price : 0; }
  int AskVolume(int level) const { return Valid(level) ? m_ask[level].volume : 0; }
  int BidVolume(int level) const { return Valid(level) ? m_bid[level].volume : 0; }

  // The price and side of the last click on a price (side 0 buy, 1 sell; -1 before).
  double GetClickedPrice() const { return m_dClickedPrice; }
  int GetClickedSide() const { return m_nClickedSide; }
  // Takes a click on a row's price as the mouse would; false when the row has no price.
  bool ClickRow(LONG row);

 protected:
  struct Level {
    double price = 0;
    int volume = 0;
  };
  static bool Valid(int level) { return level >= 0 && level < kLevels; }
  int Decimals() const;
  void DrawLevels();
  void DrawLevel(LONG row, const Level& level);
  void ClearLevels();
  void SendRegistration(CODE_TABLE* pCode, int bRegister);
  bool StartReceiver();

  afx_msg void OnDestroy();
  afx_msg LRESULT OnThreadReturn(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CODE_TABLE* m_pCode = nullptr;
  CODE_TABLE* m_pBookCode = nullptr;
  CCurPriceUpdateRcvThread* m_pRcvThread = nullptr;  // owned
  int m_bBusy = 0;
  bool m_bHaveBook = false;  // an order book has come for the shown symbol
  double m_dReference = 0;   // previous settlement; 0 when not known
  Level m_ask[kLevels];
  Level m_bid[kLevels];
  double m_dClickedPrice = 0;
  int m_nClickedSide = -1;
};
