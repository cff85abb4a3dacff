// mode: system
// Entries and exits in every condition form.
Input: Qty(1);
If CrossUp(MA(Close, 5), MA(Close, 20)) Then Buy();
If CrossDown(MA(Close, 5), MA(Close, 20)) Then Sell(DEF);
Buy("Long", OnClose);
Buy("Long2", AtMarket, Close);
Sell("Short", AtStop, Low - 1, Qty);
Sell("Short2", AtLimit, High + 1, DEF);
ExitLong();
ExitLong("XL");
ExitLong("XL2", DEF);
ExitLong("XL3", AtStop, Low);
ExitLong("XL4", AtLimit, High, "Long");
ExitShort("XS", DEF, 0, "Short", Qty);
ExitShort("XS2", OnClose, 0, DEF, Qty, 1);
ExitShort("XS3", AtMarket, 0, "Short2", Qty, DEF);
