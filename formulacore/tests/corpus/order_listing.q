// mode: system
// listing: CONST_NUM EXTDATA ORDER_QTY_PRC EXTDATA ORDER_PRC ORDER
Buy("A", AtStop, Close, 2);
ExitLong("X", AtLimit, Close, "A");
Sell();
