// Records of the exchange trading API. They keep the natural alignment of their fields
// (no packing), and the sizes and offsets the gateway relies on are asserted below.
#pragma once

#include <cstddef>

#include "ThostFtdcUserApiDataType.h"

// Error of an answer: ErrorID 0 is success.
struct CThostFtdcRspInfoField {
  // ErrorID decides the outcome and ErrorMsg is text for people. The 4 + 81 bytes come to 85 and
  // are rounded up to 88, because the int gives the record an alignment of four.
  TThostFtdcErrorIDType ErrorID;
  TThostFtdcErrorMsgType ErrorMsg;
};

// Built from char arrays alone, so it has alignment one and no padding: the eleven widths add up
// to exactly 224 bytes. Zero-filling the record before setting fields leaves the untouched ones as
// empty strings.
struct CThostFtdcReqUserLoginField {
  TThostFtdcDateType TradingDay;
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcUserIDType UserID;
  TThostFtdcPasswordType Password;
  TThostFtdcProductInfoType UserProductInfo;
  TThostFtdcProductInfoType InterfaceProductInfo;
  TThostFtdcProtocolInfoType ProtocolInfo;
  TThostFtdcMacAddressType MacAddress;
  TThostFtdcPasswordType OneTimePassword;
  TThostFtdcIPAddressType ClientIPAddress;
  TThostFtdcLoginRemarkType LoginRemark;
};

// Answer to a log-in. It hands over the three values that later order traffic depends on: FrontID,
// SessionID and MaxOrderRef. The five exchange times at the end are separate clocks, which can
// differ from one another and from LoginTime.
struct CThostFtdcRspUserLoginField {
  TThostFtdcDateType TradingDay;
  TThostFtdcTimeType LoginTime;
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcUserIDType UserID;
  TThostFtdcSystemNameType SystemName;
  // FrontID and SessionID name this log-in. Together with an OrderRef they identify an order sent
  // from it, so they are kept for as long as its orders may be cancelled, and they are taken anew
  // after another log-in. The text before them ends at byte 86, so two padding bytes put FrontID
  // at 88.
  TThostFtdcFrontIDType FrontID;
  TThostFtdcSessionIDType SessionID;
  // Highest order reference the server knows for the session, as text. New orders count on from
  // it: with "15" here the next reference is 16. Parse it as a number and allow for an empty
  // string, which stands for no earlier reference.
  TThostFtdcOrderRefType MaxOrderRef;
  TThostFtdcTimeType SHFETime;
  TThostFtdcTimeType DCETime;
  TThostFtdcTimeType CZCETime;
  TThostFtdcTimeType FFEXTime;
  TThostFtdcTimeType INETime;
};

struct CThostFtdcUserLogoutField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcUserIDType UserID;
};

// Sent before the log-in where the broker requires client authentication. BrokerID, UserID and
// UserProductInfo come back in the answer record, which is the same layout without the code: 55 -
// 17 = 38 bytes.
struct CThostFtdcReqAuthenticateField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcUserIDType UserID;
  TThostFtdcProductInfoType UserProductInfo;
  TThostFtdcAuthCodeType AuthCode;
};

struct CThostFtdcRspAuthenticateField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcUserIDType UserID;
  TThostFtdcProductInfoType UserProductInfo;
};

// Changes the password of the log-in user. The trading account's own password goes through the
// next record, which names an AccountID and a currency instead of a user, so the two are not
// interchangeable even though their sizes differ by just one byte.
struct CThostFtdcUserPasswordUpdateField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcUserIDType UserID;
  TThostFtdcPasswordType OldPassword;
  TThostFtdcPasswordType NewPassword;
};

struct CThostFtdcTradingAccountPasswordUpdateField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcPasswordType OldPassword;
  TThostFtdcPasswordType NewPassword;
  TThostFtdcCurrencyIDType CurrencyID;
};

// Serves as request and as answer for confirming a settlement statement. Brokers expect this
// confirmation before the first order of a trading day. Date and time are separate text fields,
// yyyymmdd and HH:MM:SS.
struct CThostFtdcSettlementInfoConfirmField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcDateType ConfirmDate;
  TThostFtdcTimeType ConfirmTime;
};

struct CThostFtdcQrySettlementInfoConfirmField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
};

struct CThostFtdcQrySettlementInfoField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcDateType TradingDay;  // empty: the last settlement
};

// One piece of a settlement statement; the pieces of one statement in SequenceNo order
// make its text.
struct CThostFtdcSettlementInfoField {
  // The nine bytes of the date are followed by three of padding, because SettlementID needs a
  // multiple of four. Reading the record by summing field widths would therefore go wrong from the
  // second field on.
  TThostFtdcDateType TradingDay;
  TThostFtdcSettlementIDType SettlementID;
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  // Orders the pieces of one statement. It fills bytes 40 to 43, directly after the investor id,
  // and Content begins at 44.
  TThostFtdcSequenceNoType SequenceNo;
  // At most 500 bytes of text per piece. A multi-byte character may be divided between two pieces,
  // so the bytes are joined in sequence order first and converted from GB18030 afterwards, not
  // piece by piece.
  TThostFtdcContentType Content;
};

struct CThostFtdcQryInvestorField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
};

// InvestorID comes before BrokerID here, the opposite of the query record above. Both are char
// arrays, so a positional initializer or a raw copy with the two swapped would still compile;
// naming the fields avoids that.
struct CThostFtdcInvestorField {
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorGroupIDType InvestorGroupID;
  TThostFtdcPartyNameType InvestorName;
  TThostFtdcIdCardTypeType IdentifiedCardType;
  TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
  // The text and type fields before it end at byte 170, so the int moves to 172 after two padding
  // bytes. From there on the record is text again up to byte 394, and it is rounded up to 396.
  TThostFtdcBoolType IsActive;
  TThostFtdcTelephoneType Telephone;
  TThostFtdcAddressType Address;
  TThostFtdcDateType OpenDate;
  TThostFtdcMobileType Mobile;
  TThostFtdcInvestorIDType CommModelID;
  TThostFtdcInvestorIDType MarginModelID;
};

// Three reserved bytes bring the nine of the exchange id up to 12. They count towards the asserted
// size and are best left zeroed with the rest of the record.
struct CThostFtdcQryExchangeField {
  TThostFtdcExchangeIDType ExchangeID;
  char reserve1[3];
};

struct CThostFtdcExchangeField {
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcExchangeNameType ExchangeName;
  TThostFtdcExchangePropertyType ExchangeProperty;
};

struct CThostFtdcQryInstrumentField {
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcExchangeInstIDType ExchangeInstID;
  // One byte narrower than TThostFtdcProductIDType, the type of the same field in
  // CThostFtdcInstrumentField. Copying with the size of the source field would write 31 bytes into
  // 30, so the length has to come from this destination. With the wider type the record would be
  // 102 bytes instead of 101.
  char ProductID[30];  // product id, at most 29 characters
};

// Static data of one contract, covering futures, options and combinations in a single layout.
// ProductClass tells which kind it is, and with it whether the option fields near the end carry
// meaning.
struct CThostFtdcInstrumentField {
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcInstrumentNameType InstrumentName;
  TThostFtdcExchangeInstIDType ExchangeInstID;
  TThostFtdcProductIDType ProductID;
  TThostFtdcProductClassType ProductClass;
  // The six fields before it take 31 + 9 + 21 + 31 + 31 + 1 = 124 bytes, already a multiple of
  // four, so no padding is inserted. Adding or widening a text field above would change that and
  // move the numbers that follow.
  TThostFtdcYearType DeliveryYear;
  TThostFtdcMonthType DeliveryMonth;
  // Limits on the lots of a single order, kept apart for market and limit orders. A larger
  // quantity has to be split: with a maximum of 500, an order for 1200 lots becomes 500, 500 and
  // 200.
  TThostFtdcVolumeType MaxMarketOrderVolume;
  TThostFtdcVolumeType MinMarketOrderVolume;
  TThostFtdcVolumeType MaxLimitOrderVolume;
  TThostFtdcVolumeType MinLimitOrderVolume;
  // Units of the underlying in one lot, the factor that turns a price into money. At a multiple of
  // 10, one lot at 4000 is worth 40000, and a move of one point changes its value by 10.
  TThostFtdcVolumeMultipleType VolumeMultiple;
  // Smallest price step. A limit price must be a multiple of it: with a tick of 0.2, the price
  // 3500.3 has to become 3500.2 or 3500.4. As the tick is a double, round the quotient to a whole
  // number and multiply back.
  TThostFtdcPriceType PriceTick;
  TThostFtdcDateType CreateDate;
  TThostFtdcDateType OpenDate;
  TThostFtdcDateType ExpireDate;
  TThostFtdcDateType StartDelivDate;
  TThostFtdcDateType EndDelivDate;
  TThostFtdcInstLifePhaseType InstLifePhase;
  TThostFtdcBoolType IsTrading;
  TThostFtdcPositionTypeType PositionType;
  TThostFtdcPositionDateTypeType PositionDateType;
  TThostFtdcRatioType LongMarginRatio;
  TThostFtdcRatioType ShortMarginRatio;
  TThostFtdcMaxMarginSideAlgorithmType MaxMarginSideAlgorithm;
  // Underlying, strike and option type describe an option. OptionsType holds
  // THOST_FTDC_CP_CallOptions or THOST_FTDC_CP_PutOptions there and has to be read together with
  // ProductClass. The id starts at byte 233, directly after a one-character field.
  TThostFtdcInstrumentIDType UnderlyingInstrID;
  TThostFtdcPriceType StrikePrice;
  TThostFtdcOptionsTypeType OptionsType;
  TThostFtdcUnderlyingMultipleType UnderlyingMultiple;
  TThostFtdcCombinationTypeType CombinationType;
};

struct CThostFtdcQryDepthMarketDataField {
  TThostFtdcInstrumentIDType InstrumentID;
};

// Prices that do not exist (an empty level, the close before the close) hold the largest
// double.
struct CThostFtdcDepthMarketDataField {
  TThostFtdcDateType TradingDay;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcExchangeInstIDType ExchangeInstID;
  // The prices start at byte 80, where the four text fields end (9 + 31 + 9 + 31), so no padding
  // is needed. Compare a price with the largest double before using it: printed with %f, that
  // marker takes 309 digits before the decimal point and overruns a short buffer.
  TThostFtdcPriceType LastPrice;
  TThostFtdcPriceType PreSettlementPrice;
  TThostFtdcPriceType PreClosePrice;
  TThostFtdcLargeVolumeType PreOpenInterest;
  TThostFtdcPriceType OpenPrice;
  TThostFtdcPriceType HighestPrice;
  TThostFtdcPriceType LowestPrice;
  // Lots traded so far in the trading day, not since the previous record. The volume of one update
  // is the difference of two records: 1250 after 1200 means 50 lots.
  TThostFtdcVolumeType Volume;
  TThostFtdcMoneyType Turnover;
  TThostFtdcLargeVolumeType OpenInterest;
  TThostFtdcPriceType ClosePrice;
  TThostFtdcPriceType SettlementPrice;
  TThostFtdcPriceType UpperLimitPrice;
  TThostFtdcPriceType LowerLimitPrice;
  double PreDelta;
  double CurrDelta;
  // Has whole seconds; UpdateMillisec adds the fraction, so both are needed to order two records
  // of the same second. The text ends at byte 217 and the milliseconds follow at 220.
  TThostFtdcTimeType UpdateTime;
  TThostFtdcMillisecType UpdateMillisec;
  // Five price levels follow, level 1 being the best bid and ask. A price and its volume take 16
  // bytes including four of padding, so a level takes 32: BidPrice1 is at 224, BidPrice2 at 256
  // and BidPrice5 at 352. An empty level has the marker price described above, so test the price
  // before showing the level.
  TThostFtdcPriceType BidPrice1;
  TThostFtdcVolumeType BidVolume1;
  TThostFtdcPriceType AskPrice1;
  TThostFtdcVolumeType AskVolume1;
  TThostFtdcPriceType BidPrice2;
  TThostFtdcVolumeType BidVolume2;
  TThostFtdcPriceType AskPrice2;
  TThostFtdcVolumeType AskVolume2;
  TThostFtdcPriceType BidPrice3;
  TThostFtdcVolumeType BidVolume3;
  TThostFtdcPriceType AskPrice3;
  TThostFtdcVolumeType AskVolume3;
  TThostFtdcPriceType BidPrice4;
  TThostFtdcVolumeType BidVolume4;
  TThostFtdcPriceType AskPrice4;
  TThostFtdcVolumeType AskVolume4;
  TThostFtdcPriceType BidPrice5;
  TThostFtdcVolumeType BidVolume5;
  TThostFtdcPriceType AskPrice5;
  TThostFtdcVolumeType AskVolume5;
  TThostFtdcPriceType AveragePrice;
  // Calendar date of the update, where TradingDay is the date the business counts for. In a night
  // session the two can differ, because the evening's trading already belongs to the next trading
  // day.
  TThostFtdcDateType ActionDay;
};

struct CThostFtdcSpecificInstrumentField {
  TThostFtdcInstrumentIDType InstrumentID;
};

// Announces that a product enters a trading phase, using the THOST_FTDC_IS_ codes. As the notice
// names a product, one record applies to its contracts together and has to be matched by product
// id rather than by contract id.
struct CThostFtdcInstrumentStatusField {
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcExchangeInstIDType ExchangeInstID;
  TThostFtdcSettlementGroupIDType SettlementGroupID;
  TThostFtdcInstrumentIDType InstrumentID;  // the product id
  TThostFtdcInstrumentStatusType InstrumentStatus;
  TThostFtdcTradingSegmentSNType TradingSegmentSN;
  TThostFtdcTimeType EnterTime;
  TThostFtdcInstStatusEnterReasonType EnterReason;
};

struct CThostFtdcQryTradingAccountField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcCurrencyIDType CurrencyID;
};

// Funds of one account in one currency. Fields beginning with Pre are values carried over from the
// previous settlement, and the others belong to the current day. An investor with several
// currencies has a record for each, so CurrencyID is part of the key.
struct CThostFtdcTradingAccountField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcMoneyType PreMortgage;
  TThostFtdcMoneyType PreCredit;
  TThostFtdcMoneyType PreDeposit;
  TThostFtdcMoneyType PreBalance;
  TThostFtdcMoneyType PreMargin;
  TThostFtdcMoneyType InterestBase;
  TThostFtdcMoneyType Interest;
  TThostFtdcMoneyType Deposit;
  TThostFtdcMoneyType Withdraw;
  TThostFtdcMoneyType FrozenMargin;
  TThostFtdcMoneyType FrozenCash;
  TThostFtdcMoneyType FrozenCommission;
  TThostFtdcMoneyType CurrMargin;
  TThostFtdcMoneyType CashIn;
  TThostFtdcMoneyType Commission;
  TThostFtdcMoneyType CloseProfit;
  TThostFtdcMoneyType PositionProfit;
  TThostFtdcMoneyType Balance;
  // What can still be used for new orders, which is not the same as Balance: margin in use and
  // amounts frozen by pending orders are part of the balance but are not available.
  TThostFtdcMoneyType Available;
  TThostFtdcMoneyType WithdrawQuota;
  TThostFtdcMoneyType Reserve;
  // The two ids before the amounts fill 24 bytes and the 21 amounts from PreMortgage to Reserve
  // take 168, so this date is at byte 192. It interrupts the run of doubles; treating the record
  // as one array of amounts would go wrong here and again at CurrencyID.
  TThostFtdcDateType TradingDay;
  TThostFtdcSettlementIDType SettlementID;
  TThostFtdcMoneyType Credit;
  TThostFtdcMoneyType Mortgage;
  TThostFtdcMoneyType ExchangeMargin;
  TThostFtdcMoneyType DeliveryMargin;
  TThostFtdcMoneyType ExchangeDeliveryMargin;
  TThostFtdcMoneyType ReserveBalance;
  TThostFtdcCurrencyIDType CurrencyID;
  TThostFtdcMoneyType PreFundMortgageIn;
  TThostFtdcMoneyType PreFundMortgageOut;
  TThostFtdcMoneyType FundMortgageIn;
  TThostFtdcMoneyType FundMortgageOut;
  TThostFtdcMoneyType FundMortgageAvailable;
  TThostFtdcMoneyType MortgageableFund;
  TThostFtdcMoneyType SpecProductMargin;
  TThostFtdcMoneyType SpecProductFrozenMargin;
  TThostFtdcMoneyType SpecProductCommission;
  TThostFtdcMoneyType SpecProductFrozenCommission;
  TThostFtdcMoneyType SpecProductPositionProfit;
  TThostFtdcMoneyType SpecProductCloseProfit;
  TThostFtdcMoneyType SpecProductPositionProfitByAlg;
  TThostFtdcMoneyType SpecProductExchangeMargin;
};

struct CThostFtdcQryInvestorPositionField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;  // empty: every instrument
};

// One row of the position summary, not one row per instrument. Direction, hedge flag and position
// date are part of its identity, so a contract held long and short gives at least two rows, and a
// total has to add the rows that belong together.
struct CThostFtdcInvestorPositionField {
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcPosiDirectionType PosiDirection;
  TThostFtdcHedgeFlagType HedgeFlag;
  // THOST_FTDC_PSD_Today or THOST_FTDC_PSD_History. SHFE and INE positions come in separate rows
  // for today's and earlier lots, while other exchanges put both into one row, so code that keys
  // rows by contract and direction alone would overwrite one part with the other.
  TThostFtdcPositionDateType PositionDate;
  // Yesterday's position as it stood at the start of the day; closing does not reduce it. The
  // earlier lots still held are Position minus TodayPosition: with 5 and 2 that leaves 3, whatever
  // this field says.
  TThostFtdcVolumeType YdPosition;
  TThostFtdcVolumeType Position;
  TThostFtdcVolumeType LongFrozen;
  TThostFtdcVolumeType ShortFrozen;
  TThostFtdcMoneyType LongFrozenAmount;
  TThostFtdcMoneyType ShortFrozenAmount;
  TThostFtdcVolumeType OpenVolume;
  TThostFtdcVolumeType CloseVolume;
  TThostFtdcMoneyType OpenAmount;
  TThostFtdcMoneyType CloseAmount;
  // Money, not a price: it already includes lots and volume multiple. The average price is the
  // cost divided by both, so 120000 for 3 lots with a multiple of 10 gives 4000. Check Position
  // for zero first, since a row can remain after its lots are closed.
  TThostFtdcMoneyType PositionCost;
  TThostFtdcMoneyType PreMargin;
  TThostFtdcMoneyType UseMargin;
  TThostFtdcMoneyType FrozenMargin;
  TThostFtdcMoneyType FrozenCash;
  TThostFtdcMoneyType FrozenCommission;
  TThostFtdcMoneyType CashIn;
  TThostFtdcMoneyType Commission;
  TThostFtdcMoneyType CloseProfit;
  TThostFtdcMoneyType PositionProfit;
  TThostFtdcPriceType PreSettlementPrice;
  TThostFtdcPriceType SettlementPrice;
  TThostFtdcDateType TradingDay;
  TThostFtdcSettlementIDType SettlementID;
  TThostFtdcMoneyType OpenCost;
  TThostFtdcMoneyType ExchangeMargin;
  TThostFtdcVolumeType CombPosition;
  TThostFtdcVolumeType CombLongFrozen;
  TThostFtdcVolumeType CombShortFrozen;
  TThostFtdcMoneyType CloseProfitByDate;
  TThostFtdcMoneyType CloseProfitByTrade;
  TThostFtdcVolumeType TodayPosition;
  TThostFtdcRatioType MarginRateByMoney;
  TThostFtdcRatioType MarginRateByVolume;
  TThostFtdcVolumeType StrikeFrozen;
  TThostFtdcMoneyType StrikeFrozenAmount;
  TThostFtdcVolumeType AbandonFrozen;
};

struct CThostFtdcQryInvestorPositionDetailField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
};

// One open lot of a position.
struct CThostFtdcInvestorPositionDetailField {
  // The detail rows can be added up to check or split a summary row. Direction here uses the buy
  // and sell codes '0' and '1', unlike PosiDirection in the summary with '2' and '3', so matching
  // the two needs a translation.
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcHedgeFlagType HedgeFlag;
  TThostFtdcDirectionType Direction;
  TThostFtdcDateType OpenDate;
  TThostFtdcTradeIDType TradeID;
  // Lots still open from this trade; those already closed are counted in CloseVolume. A row with
  // zero here is a lot that has been closed completely and adds nothing to the position.
  TThostFtdcVolumeType Volume;
  TThostFtdcPriceType OpenPrice;
  TThostFtdcDateType TradingDay;
  TThostFtdcSettlementIDType SettlementID;
  TThostFtdcTradeTypeType TradeType;
  TThostFtdcInstrumentIDType CombInstrumentID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcMoneyType CloseProfitByDate;
  TThostFtdcMoneyType CloseProfitByTrade;
  TThostFtdcMoneyType PositionProfitByDate;
  TThostFtdcMoneyType PositionProfitByTrade;
  TThostFtdcMoneyType Margin;
  TThostFtdcMoneyType ExchMargin;
  TThostFtdcRatioType MarginRateByMoney;
  TThostFtdcRatioType MarginRateByVolume;
  TThostFtdcPriceType LastSettlementPrice;
  TThostFtdcPriceType SettlementPrice;
  TThostFtdcVolumeType CloseVolume;
  TThostFtdcMoneyType CloseAmount;
};

struct CThostFtdcQryInstrumentMarginRateField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcHedgeFlagType HedgeFlag;
};

struct CThostFtdcInstrumentMarginRateField {
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcInvestorRangeType InvestorRange;
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcHedgeFlagType HedgeFlag;
  // Margin has two parts that are added: a share of the contract value and an amount per lot. One
  // lot at 4000 with a multiple of 10 and a ratio of 0.1 needs 4000, and a by-volume value of 50
  // would raise that to 4050. Long and short sides have their own pair.
  TThostFtdcRatioType LongMarginRatioByMoney;
  TThostFtdcMoneyType LongMarginRatioByVolume;
  TThostFtdcRatioType ShortMarginRatioByMoney;
  TThostFtdcMoneyType ShortMarginRatioByVolume;
  TThostFtdcBoolType IsRelative;
};

struct CThostFtdcQryInstrumentCommissionRateField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
};

struct CThostFtdcInstrumentCommissionRateField {
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcInvestorRangeType InvestorRange;
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  // Commission adds a share of turnover and an amount per lot, like the margin above, although
  // both fields have the ratio type here. A turnover of 40000 at 0.0001 costs 4, and a by-volume
  // value of 2.5 makes it 6.5. Closing today's lots has its own pair, which can differ from the
  // ordinary close.
  TThostFtdcRatioType OpenRatioByMoney;
  TThostFtdcRatioType OpenRatioByVolume;
  TThostFtdcRatioType CloseRatioByMoney;
  TThostFtdcRatioType CloseRatioByVolume;
  TThostFtdcRatioType CloseTodayRatioByMoney;
  TThostFtdcRatioType CloseTodayRatioByVolume;
};

// Order as sent. A zero-filled record is not a usable order: the one-character conditions need
// printable codes, such as THOST_FTDC_CC_Immediately and THOST_FTDC_FCC_NotForceClose, because
// '\0' is not among the defined values.
struct CThostFtdcInputOrderField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
  // Chosen by the client and unique within its session, counting up from MaxOrderRef of the
  // log-in. Keep it before sending: later notices carry it back, and it is what ties them to the
  // request.
  TThostFtdcOrderRefType OrderRef;
  TThostFtdcUserIDType UserID;
  TThostFtdcOrderPriceTypeType OrderPriceType;
  TThostFtdcDirectionType Direction;
  TThostFtdcCombOffsetFlagType CombOffsetFlag;
  TThostFtdcCombHedgeFlagType CombHedgeFlag;
  // Used with THOST_FTDC_OPT_LimitPrice. The text fields before it end exactly at byte 96, a
  // multiple of eight, so the double follows without a gap; the assertion on its offset watches
  // over that.
  TThostFtdcPriceType LimitPrice;
  TThostFtdcVolumeType VolumeTotalOriginal;
  TThostFtdcTimeConditionType TimeCondition;
  TThostFtdcDateType GTDDate;
  TThostFtdcVolumeConditionType VolumeCondition;
  // Counts when VolumeCondition is THOST_FTDC_VC_MV; an ordinary order for any volume puts 1 here.
  // The flag before it is at byte 118, so one padding byte precedes this int at 120.
  TThostFtdcVolumeType MinVolume;
  TThostFtdcContingentConditionType ContingentCondition;
  TThostFtdcPriceType StopPrice;
  TThostFtdcForceCloseReasonType ForceCloseReason;
  TThostFtdcBoolType IsAutoSuspend;
  TThostFtdcBusinessUnitType BusinessUnit;
  TThostFtdcRequestIDType RequestID;
  TThostFtdcBoolType UserForceClose;
  TThostFtdcBoolType IsSwapOrder;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcInvestUnitIDType InvestUnitID;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcCurrencyIDType CurrencyID;
  TThostFtdcClientIDType ClientID;
  TThostFtdcIPAddressType IPAddress;
  TThostFtdcMacAddressType MacAddress;
};

// State of an order as reported back. Up to BusinessUnit it has the layout of the input record,
// then it departs: ExchangeID is at 180 there and at 185 here. Casting one record to the other
// works for the first part and silently misreads the rest, so copy field by field.
struct CThostFtdcOrderField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcOrderRefType OrderRef;
  TThostFtdcUserIDType UserID;
  TThostFtdcOrderPriceTypeType OrderPriceType;
  TThostFtdcDirectionType Direction;
  TThostFtdcCombOffsetFlagType CombOffsetFlag;
  TThostFtdcCombHedgeFlagType CombHedgeFlag;
  TThostFtdcPriceType LimitPrice;
  TThostFtdcVolumeType VolumeTotalOriginal;
  TThostFtdcTimeConditionType TimeCondition;
  TThostFtdcDateType GTDDate;
  TThostFtdcVolumeConditionType VolumeCondition;
  TThostFtdcVolumeType MinVolume;
  TThostFtdcContingentConditionType ContingentCondition;
  TThostFtdcPriceType StopPrice;
  TThostFtdcForceCloseReasonType ForceCloseReason;
  TThostFtdcBoolType IsAutoSuspend;
  TThostFtdcBusinessUnitType BusinessUnit;
  TThostFtdcRequestIDType RequestID;
  TThostFtdcOrderLocalIDType OrderLocalID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcParticipantIDType ParticipantID;
  TThostFtdcClientIDType ClientID;
  TThostFtdcExchangeInstIDType ExchangeInstID;
  TThostFtdcTraderIDType TraderID;
  TThostFtdcInstallIDType InstallID;
  // Outcome of the last request, to be read beside OrderStatus and not instead of it.
  // THOST_FTDC_OSS_InsertRejected means the order itself failed, whereas
  // THOST_FTDC_OSS_CancelRejected leaves the order as it was.
  TThostFtdcOrderSubmitStatusType OrderSubmitStatus;
  TThostFtdcSequenceNoType NotifySequence;
  TThostFtdcDateType TradingDay;
  TThostFtdcSettlementIDType SettlementID;
  // Number given by the exchange, empty until the exchange has accepted the order. With ExchangeID
  // it identifies the order independently of the session, and trades refer to it; before it
  // arrives, FrontID, SessionID and OrderRef are the usable key.
  TThostFtdcOrderSysIDType OrderSysID;
  TThostFtdcOrderSourceType OrderSource;
  TThostFtdcOrderStatusType OrderStatus;
  TThostFtdcOrderTypeType OrderType;
  // Lots filled so far, while VolumeTotal is the part left. An order for 10 lots with 4 filled
  // shows 4 here, 6 in VolumeTotal and 10 in VolumeTotalOriginal. The values are totals, so a
  // repeated notice replaces the old state and is not added to it.
  TThostFtdcVolumeType VolumeTraded;
  TThostFtdcVolumeType VolumeTotal;
  TThostFtdcDateType InsertDate;
  TThostFtdcTimeType InsertTime;
  TThostFtdcTimeType ActiveTime;
  TThostFtdcTimeType SuspendTime;
  TThostFtdcTimeType UpdateTime;
  TThostFtdcTimeType CancelTime;
  TThostFtdcTraderIDType ActiveTraderID;
  TThostFtdcParticipantIDType ClearingPartID;
  TThostFtdcSequenceNoType SequenceNo;
  // Session that sent the order, which need not be the current one: after a new log-in, orders of
  // earlier sessions keep their own values. Comparing OrderRef alone could therefore mix up two
  // orders that both have, say, reference 1.
  TThostFtdcFrontIDType FrontID;
  TThostFtdcSessionIDType SessionID;
  TThostFtdcProductInfoType UserProductInfo;
  TThostFtdcErrorMsgType StatusMsg;
  TThostFtdcBoolType UserForceClose;
  TThostFtdcUserIDType ActiveUserID;
  TThostFtdcSequenceNoType BrokerOrderSeq;
  TThostFtdcOrderSysIDType RelativeOrderSysID;
  TThostFtdcVolumeType ZCETotalTradedVolume;
  TThostFtdcBoolType IsSwapOrder;
  TThostFtdcBranchIDType BranchID;
  TThostFtdcInvestUnitIDType InvestUnitID;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcCurrencyIDType CurrencyID;
  TThostFtdcIPAddressType IPAddress;
  TThostFtdcMacAddressType MacAddress;
};

// Request to cancel or modify an order. It names the order in one of two ways: FrontID, SessionID
// and OrderRef, or ExchangeID and OrderSysID. The values come from the order being changed, not
// from the session sending this request.
struct CThostFtdcInputOrderActionField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcOrderActionRefType OrderActionRef;
  TThostFtdcOrderRefType OrderRef;
  TThostFtdcRequestIDType RequestID;
  TThostFtdcFrontIDType FrontID;
  TThostFtdcSessionIDType SessionID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcOrderSysIDType OrderSysID;
  // THOST_FTDC_AF_Delete cancels the order. LimitPrice and VolumeChange describe a modification
  // and stay zero for a cancel. One padding byte follows this flag at 86, so that the price starts
  // at 88.
  TThostFtdcActionFlagType ActionFlag;
  TThostFtdcPriceType LimitPrice;
  TThostFtdcVolumeType VolumeChange;
  TThostFtdcUserIDType UserID;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcInvestUnitIDType InvestUnitID;
  TThostFtdcIPAddressType IPAddress;
  TThostFtdcMacAddressType MacAddress;
};

// Report on a cancel or modify request. It matches the request record up to VolumeChange at byte
// 96 and then inserts date, trader and status fields, which moves InstrumentID from 116 to 311.
// StatusMsg gives the reason as text when the action was rejected.
struct CThostFtdcOrderActionField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcOrderActionRefType OrderActionRef;
  TThostFtdcOrderRefType OrderRef;
  TThostFtdcRequestIDType RequestID;
  TThostFtdcFrontIDType FrontID;
  TThostFtdcSessionIDType SessionID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcOrderSysIDType OrderSysID;
  TThostFtdcActionFlagType ActionFlag;
  TThostFtdcPriceType LimitPrice;
  TThostFtdcVolumeType VolumeChange;
  TThostFtdcDateType ActionDate;
  TThostFtdcTimeType ActionTime;
  TThostFtdcTraderIDType TraderID;
  TThostFtdcInstallIDType InstallID;
  TThostFtdcOrderLocalIDType OrderLocalID;
  TThostFtdcOrderLocalIDType ActionLocalID;
  TThostFtdcParticipantIDType ParticipantID;
  TThostFtdcClientIDType ClientID;
  TThostFtdcBusinessUnitType BusinessUnit;
  TThostFtdcOrderActionStatusType OrderActionStatus;
  TThostFtdcUserIDType UserID;
  TThostFtdcErrorMsgType StatusMsg;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcBranchIDType BranchID;
  TThostFtdcInvestUnitIDType InvestUnitID;
  TThostFtdcIPAddressType IPAddress;
  TThostFtdcMacAddressType MacAddress;
};

struct CThostFtdcQryOrderField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcOrderSysIDType OrderSysID;
  // HH:MM:SS text limiting the insert time. The fixed-width form with leading zeros sorts by time,
  // so "09:05:00" comes before "10:00:00"; without the zero, "9:05:00" would sort after it.
  TThostFtdcTimeType InsertTimeStart;
  TThostFtdcTimeType InsertTimeEnd;
};

// One fill of an order. The record has no FrontID or SessionID, so a trade is matched to its order
// through ExchangeID and OrderSysID; OrderRef alone can repeat in another session. An order filled
// in several steps gives several of these records.
struct CThostFtdcTradeField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcOrderRefType OrderRef;
  TThostFtdcUserIDType UserID;
  TThostFtdcExchangeIDType ExchangeID;
  // Number of the match at the exchange. Buy and sell side of one match share it, so a key for
  // trades takes ExchangeID and Direction as well; otherwise an account on both sides would lose
  // one of its two trades.
  TThostFtdcTradeIDType TradeID;
  TThostFtdcDirectionType Direction;
  TThostFtdcOrderSysIDType OrderSysID;
  TThostFtdcParticipantIDType ParticipantID;
  TThostFtdcClientIDType ClientID;
  TThostFtdcTradingRoleType TradingRole;
  TThostFtdcExchangeInstIDType ExchangeInstID;
  // A single character, where the order has the text CombOffsetFlag with a flag per leg. It tells
  // whether the fill opens or closes, and so whether it adds to a position or reduces the opposite
  // one: a sell that closes reduces the long side.
  TThostFtdcOffsetFlagType OffsetFlag;
  TThostFtdcHedgeFlagType HedgeFlag;
  TThostFtdcPriceType Price;
  TThostFtdcVolumeType Volume;
  TThostFtdcDateType TradeDate;
  TThostFtdcTimeType TradeTime;
  TThostFtdcTradeTypeType TradeType;
  TThostFtdcPriceSourceType PriceSource;
  TThostFtdcTraderIDType TraderID;
  TThostFtdcOrderLocalIDType OrderLocalID;
  TThostFtdcParticipantIDType ClearingPartID;
  TThostFtdcBusinessUnitType BusinessUnit;
  TThostFtdcSequenceNoType SequenceNo;
  TThostFtdcDateType TradingDay;
  TThostFtdcSettlementIDType SettlementID;
  TThostFtdcSequenceNoType BrokerOrderSeq;
  TThostFtdcTradeSourceType TradeSource;
};

struct CThostFtdcQryTradeField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcTradeIDType TradeID;
  TThostFtdcTimeType TradeTimeStart;
  TThostFtdcTimeType TradeTimeEnd;
};

// Exercise (or abandonment) of options.
struct CThostFtdcInputExecOrderField {
  // ActionType separates the two uses: THOST_FTDC_ACTP_Exec exercises the option and
  // THOST_FTDC_ACTP_Abandon gives it up. The reference follows the same pattern as OrderRef and
  // sits at the same offset, 55, but belongs to its own kind of request.
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcExecOrderRefType ExecOrderRef;
  TThostFtdcUserIDType UserID;
  TThostFtdcVolumeType Volume;
  TThostFtdcRequestIDType RequestID;
  TThostFtdcBusinessUnitType BusinessUnit;
  TThostFtdcOffsetFlagType OffsetFlag;
  TThostFtdcHedgeFlagType HedgeFlag;
  TThostFtdcActionTypeType ActionType;
  TThostFtdcPosiDirectionType PosiDirection;
  // This flag and CloseFlag decide what happens to the futures position that the exercise creates.
  // For CloseFlag the "yes" value is '0', THOST_FTDC_EOCF_AutoClose, so neither flag can be
  // handled as a number or a bool.
  TThostFtdcExecOrderPositionFlagType ReservePositionFlag;
  TThostFtdcExecOrderCloseFlagType CloseFlag;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcInvestUnitIDType InvestUnitID;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcCurrencyIDType CurrencyID;
  TThostFtdcClientIDType ClientID;
  TThostFtdcIPAddressType IPAddress;
  TThostFtdcMacAddressType MacAddress;
};

// Withdraws an exercise request. It looks like the order action record up to ActionFlag at byte 86
// but has no price or volume, so UserID follows at 87 and InstrumentID is at 103 instead of 116.
// Without a double the alignment is four and the size 188 needs no tail padding.
struct CThostFtdcInputExecOrderActionField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcOrderActionRefType ExecOrderActionRef;
  TThostFtdcExecOrderRefType ExecOrderRef;
  TThostFtdcRequestIDType RequestID;
  TThostFtdcFrontIDType FrontID;
  TThostFtdcSessionIDType SessionID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcExecOrderSysIDType ExecOrderSysID;
  TThostFtdcActionFlagType ActionFlag;
  TThostFtdcUserIDType UserID;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcInvestUnitIDType InvestUnitID;
  TThostFtdcIPAddressType IPAddress;
  TThostFtdcMacAddressType MacAddress;
};

// State of an exercise request. It agrees with the input record up to CloseFlag at byte 118; after
// that a local id is inserted and the exchange id moves from 119 to 132. As with orders, FrontID,
// SessionID and the reference identify the request.
struct CThostFtdcExecOrderField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcExecOrderRefType ExecOrderRef;
  TThostFtdcUserIDType UserID;
  TThostFtdcVolumeType Volume;
  TThostFtdcRequestIDType RequestID;
  TThostFtdcBusinessUnitType BusinessUnit;
  TThostFtdcOffsetFlagType OffsetFlag;
  TThostFtdcHedgeFlagType HedgeFlag;
  TThostFtdcActionTypeType ActionType;
  TThostFtdcPosiDirectionType PosiDirection;
  TThostFtdcExecOrderPositionFlagType ReservePositionFlag;
  TThostFtdcExecOrderCloseFlagType CloseFlag;
  TThostFtdcOrderLocalIDType ExecOrderLocalID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcParticipantIDType ParticipantID;
  TThostFtdcClientIDType ClientID;
  TThostFtdcExchangeInstIDType ExchangeInstID;
  TThostFtdcTraderIDType TraderID;
  TThostFtdcInstallIDType InstallID;
  TThostFtdcOrderSubmitStatusType OrderSubmitStatus;
  TThostFtdcSequenceNoType NotifySequence;
  TThostFtdcDateType TradingDay;
  TThostFtdcSettlementIDType SettlementID;
  TThostFtdcExecOrderSysIDType ExecOrderSysID;
  TThostFtdcDateType InsertDate;
  TThostFtdcTimeType InsertTime;
  TThostFtdcTimeType CancelTime;
  // Takes the place that OrderStatus has in an order. THOST_FTDC_OER_NoExec 'n' means not yet
  // exercised and '0' means done, while the other digits name a reason for failure. Testing for
  // "not zero" would therefore treat a pending request as finished.
  TThostFtdcExecResultType ExecResult;
  TThostFtdcParticipantIDType ClearingPartID;
  TThostFtdcSequenceNoType SequenceNo;
  TThostFtdcFrontIDType FrontID;
  TThostFtdcSessionIDType SessionID;
  TThostFtdcProductInfoType UserProductInfo;
  TThostFtdcErrorMsgType StatusMsg;
  TThostFtdcUserIDType ActiveUserID;
  TThostFtdcSequenceNoType BrokerExecOrderSeq;
  TThostFtdcBranchIDType BranchID;
  TThostFtdcInvestUnitIDType InvestUnitID;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcCurrencyIDType CurrencyID;
  TThostFtdcIPAddressType IPAddress;
  TThostFtdcMacAddressType MacAddress;
};

// Report on the withdrawal of an exercise request. It has both the local id of the request and
// that of the action, ExecOrderLocalID and ActionLocalID; they have the same type and width, so
// swapping them would go unnoticed by the compiler.
struct CThostFtdcExecOrderActionField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcOrderActionRefType ExecOrderActionRef;
  TThostFtdcExecOrderRefType ExecOrderRef;
  TThostFtdcRequestIDType RequestID;
  TThostFtdcFrontIDType FrontID;
  TThostFtdcSessionIDType SessionID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcExecOrderSysIDType ExecOrderSysID;
  TThostFtdcActionFlagType ActionFlag;
  TThostFtdcDateType ActionDate;
  TThostFtdcTimeType ActionTime;
  TThostFtdcTraderIDType TraderID;
  TThostFtdcInstallIDType InstallID;
  TThostFtdcOrderLocalIDType ExecOrderLocalID;
  TThostFtdcOrderLocalIDType ActionLocalID;
  TThostFtdcParticipantIDType ParticipantID;
  TThostFtdcClientIDType ClientID;
  TThostFtdcBusinessUnitType BusinessUnit;
  TThostFtdcOrderActionStatusType OrderActionStatus;
  TThostFtdcUserIDType UserID;
  TThostFtdcActionTypeType ActionType;
  TThostFtdcErrorMsgType StatusMsg;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcBranchIDType BranchID;
  TThostFtdcInvestUnitIDType InvestUnitID;
  TThostFtdcIPAddressType IPAddress;
  TThostFtdcMacAddressType MacAddress;
};

struct CThostFtdcQryExecOrderField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcExecOrderSysIDType ExecOrderSysID;
  TThostFtdcTimeType InsertTimeStart;
  TThostFtdcTimeType InsertTimeEnd;
};

struct CThostFtdcQryCFMMCTradingAccountKeyField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
};

// Key for the investor query system of the futures market monitoring centre. KeyID tells which key
// CurrentKey is, so both have to be used together. The three ids take 35 bytes and one padding
// byte places KeyID at 36.
struct CThostFtdcCFMMCTradingAccountKeyField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcParticipantIDType ParticipantID;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcSequenceNoType KeyID;
  TThostFtdcCFMMCKeyType CurrentKey;
};

// Bank and futures account transfers.
struct CThostFtdcQryAccountregisterField {
  // Asks which bank accounts are tied to the futures account. The answer below has different field
  // order and more fields, beginning with a date and the bank, so the query record cannot be
  // reused as the head of the answer.
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcBankIDType BankID;
  TThostFtdcBankBrchIDType BankBranchID;
  TThostFtdcCurrencyIDType CurrencyID;
};

struct CThostFtdcAccountregisterField {
  TThostFtdcDateType TradeDay;
  TThostFtdcBankIDType BankID;
  TThostFtdcBankBrchIDType BankBranchID;
  TThostFtdcBankAccountType BankAccount;
  TThostFtdcBrokerIDType BrokerID;
  char BrokerBranchID[31];
  TThostFtdcAccountIDType AccountID;
  TThostFtdcIdCardTypeType IdCardType;
  TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
  TThostFtdcIndividualNameType CustomerName;
  TThostFtdcCurrencyIDType CurrencyID;
  // THOST_FTDC_OOD_Open '1' for an existing link and THOST_FTDC_OOD_Destroy '0' for one that was
  // dissolved. Both can be returned, so a list of accounts usable for transfers has to filter on
  // this field.
  TThostFtdcOpenOrDestroyType OpenOrDestroy;
  TThostFtdcDateType RegDate;
  TThostFtdcDateType OutDate;
  TThostFtdcTIDType TID;
  TThostFtdcCustTypeType CustType;
  TThostFtdcBankAccTypeType BankAccType;
  // Longer form of CustomerName, with 160 bytes instead of 50. A name that does not fit the short
  // field is complete here, so prefer this one and fall back to the short field when it is empty.
  TThostFtdcLongIndividualNameType LongCustomerName;
};

struct CThostFtdcQryContractBankField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcBankIDType BankID;
  TThostFtdcBankBrchIDType BankBrchID;
};

struct CThostFtdcContractBankField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcBankIDType BankID;
  TThostFtdcBankBrchIDType BankBrchID;
  TThostFtdcBankNameType BankName;
};

struct CThostFtdcQryTransferSerialField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcBankIDType BankID;
  TThostFtdcCurrencyIDType CurrencyID;
};

// One past transfer. BankSerial is the bank's number for it and FutureSerial the futures side's;
// the first is text and the second an int, and they are not comparable.
struct CThostFtdcTransferSerialField {
  TThostFtdcSerialType PlateSerial;
  TThostFtdcDateType TradeDate;
  TThostFtdcDateType TradingDay;
  TThostFtdcTimeType TradeTime;
  TThostFtdcTradeCodeType TradeCode;
  TThostFtdcSessionIDType SessionID;
  TThostFtdcBankIDType BankID;
  TThostFtdcBankBrchIDType BankBranchID;
  TThostFtdcBankAccTypeType BankAccType;
  TThostFtdcBankAccountType BankAccount;
  TThostFtdcBankSerialType BankSerial;
  TThostFtdcBrokerIDType BrokerID;
  char BrokerBranchID[31];
  TThostFtdcFutureAccTypeType FutureAccType;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcFutureSerialType FutureSerial;
  TThostFtdcIdCardTypeType IdCardType;
  TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
  TThostFtdcCurrencyIDType CurrencyID;
  TThostFtdcTradeAmountType TradeAmount;
  TThostFtdcCustFeeType CustFee;
  TThostFtdcFutureFeeType BrokerFee;
  // Tells whether the entry counts. THOST_FTDC_AVAF_Valid '1' is an effective transfer, while '0'
  // is invalid and '2' reversed, so adding up TradeAmount without looking at this flag would
  // include money that did not move.
  TThostFtdcAvailabilityFlagType AvailabilityFlag;
  TThostFtdcOperatorCodeType OperatorCode;
  TThostFtdcBankAccountType BankNewAccount;
  TThostFtdcErrorIDType ErrorID;
  TThostFtdcErrorMsgType ErrorMsg;
};

// Bank balance query. The request reads the fields up to TID (the first 524 bytes);
// answers and error notices carry the whole record.
struct CThostFtdcReqQueryAccountField {
  // The first 524 bytes have the same layout as the notice record that follows, up to and
  // including TID, so request and notice can be matched field by field. The records part after
  // that.
  TThostFtdcTradeCodeType TradeCode;
  TThostFtdcBankIDType BankID;
  TThostFtdcBankBrchIDType BankBranchID;
  TThostFtdcBrokerIDType BrokerID;
  char BrokerBranchID[31];
  TThostFtdcDateType TradeDate;
  TThostFtdcTimeType TradeTime;
  TThostFtdcBankSerialType BankSerial;
  TThostFtdcDateType TradingDay;
  TThostFtdcSerialType PlateSerial;
  TThostFtdcLastFragmentType LastFragment;
  TThostFtdcSessionIDType SessionID;
  TThostFtdcIndividualNameType CustomerName;
  TThostFtdcIdCardTypeType IdCardType;
  TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
  TThostFtdcCustTypeType CustType;
  TThostFtdcBankAccountType BankAccount;
  TThostFtdcPasswordType BankPassWord;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcPasswordType Password;
  TThostFtdcFutureSerialType FutureSerial;
  TThostFtdcInstallIDType InstallID;
  TThostFtdcUserIDType UserID;
  TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
  TThostFtdcCurrencyIDType CurrencyID;
  TThostFtdcDigestType Digest;
  TThostFtdcBankAccTypeType BankAccType;
  TThostFtdcDeviceIDType DeviceID;
  TThostFtdcBankAccTypeType BankSecuAccType;
  TThostFtdcBankCodingForFutureType BrokerIDByBank;
  TThostFtdcBankAccountType BankSecuAcc;
  TThostFtdcPwdFlagType BankPwdFlag;
  TThostFtdcPwdFlagType SecuPwdFlag;
  TThostFtdcOperNoType OperNo;
  TThostFtdcRequestIDType RequestID;
  TThostFtdcTIDType TID;
  // Starts at byte 524, right where the request ends, so a name written here is not part of the
  // request. The field ends at 685 and the record is rounded up to 688.
  TThostFtdcLongIndividualNameType LongCustomerName;
};

// Bank balance notice.
struct CThostFtdcNotifyQueryAccountField {
  TThostFtdcTradeCodeType TradeCode;
  TThostFtdcBankIDType BankID;
  TThostFtdcBankBrchIDType BankBranchID;
  TThostFtdcBrokerIDType BrokerID;
  char BrokerBranchID[31];
  TThostFtdcDateType TradeDate;
  TThostFtdcTimeType TradeTime;
  TThostFtdcBankSerialType BankSerial;
  TThostFtdcDateType TradingDay;
  TThostFtdcSerialType PlateSerial;
  TThostFtdcLastFragmentType LastFragment;
  TThostFtdcSessionIDType SessionID;
  TThostFtdcIndividualNameType CustomerName;
  TThostFtdcIdCardTypeType IdCardType;
  TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
  TThostFtdcCustTypeType CustType;
  TThostFtdcBankAccountType BankAccount;
  TThostFtdcPasswordType BankPassWord;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcPasswordType Password;
  TThostFtdcFutureSerialType FutureSerial;
  TThostFtdcInstallIDType InstallID;
  TThostFtdcUserIDType UserID;
  TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
  TThostFtdcCurrencyIDType CurrencyID;
  TThostFtdcDigestType Digest;
  TThostFtdcBankAccTypeType BankAccType;
  TThostFtdcDeviceIDType DeviceID;
  TThostFtdcBankAccTypeType BankSecuAccType;
  TThostFtdcBankCodingForFutureType BrokerIDByBank;
  TThostFtdcBankAccountType BankSecuAcc;
  TThostFtdcPwdFlagType BankPwdFlag;
  TThostFtdcPwdFlagType SecuPwdFlag;
  TThostFtdcOperNoType OperNo;
  TThostFtdcRequestIDType RequestID;
  TThostFtdcTIDType TID;
  // The two amounts are what distinguishes the notice: the balance that can be used and the one
  // that can be withdrawn. They need an alignment of eight, so four padding bytes follow TID and
  // this field is at 528. Check ErrorID before showing them, since a failed query has no balance.
  TThostFtdcTradeAmountType BankUseAmount;
  TThostFtdcTradeAmountType BankFetchAmount;
  TThostFtdcErrorIDType ErrorID;
  TThostFtdcErrorMsgType ErrorMsg;
  TThostFtdcLongIndividualNameType LongCustomerName;
};

// Transfer request. The request reads the fields up to TransferStatus (the first 704
// bytes); answers and error notices carry the whole record.
struct CThostFtdcReqTransferField {
  // Laid out like the balance query up to Password, and differently after it. One layout serves
  // both directions of transfer, so the direction comes from the request that is called and from
  // TradeCode, not from the sign of TradeAmount.
  TThostFtdcTradeCodeType TradeCode;
  TThostFtdcBankIDType BankID;
  TThostFtdcBankBrchIDType BankBranchID;
  TThostFtdcBrokerIDType BrokerID;
  char BrokerBranchID[31];
  TThostFtdcDateType TradeDate;
  TThostFtdcTimeType TradeTime;
  TThostFtdcBankSerialType BankSerial;
  TThostFtdcDateType TradingDay;
  TThostFtdcSerialType PlateSerial;
  TThostFtdcLastFragmentType LastFragment;
  TThostFtdcSessionIDType SessionID;
  TThostFtdcIndividualNameType CustomerName;
  TThostFtdcIdCardTypeType IdCardType;
  TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
  TThostFtdcCustTypeType CustType;
  TThostFtdcBankAccountType BankAccount;
  TThostFtdcPasswordType BankPassWord;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcPasswordType Password;
  // InstallID comes before FutureSerial here, while the balance query has them the other way
  // round. Both are ints at bytes 352 and 356, so a block copied from one record to the other
  // would exchange the two values, and no size assertion would notice it.
  TThostFtdcInstallIDType InstallID;
  TThostFtdcFutureSerialType FutureSerial;
  TThostFtdcUserIDType UserID;
  TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
  TThostFtdcCurrencyIDType CurrencyID;
  // Amount to move, in the currency named just before it. Currency ends at byte 381, so three
  // padding bytes put this double at 384. The fee fields below are separate amounts and are not
  // contained in it.
  TThostFtdcTradeAmountType TradeAmount;
  TThostFtdcTradeAmountType FutureFetchAmount;
  TThostFtdcFeePayFlagType FeePayFlag;
  TThostFtdcCustFeeType CustFee;
  TThostFtdcFutureFeeType BrokerFee;
  TThostFtdcAddInfoType Message;
  TThostFtdcDigestType Digest;
  TThostFtdcBankAccTypeType BankAccType;
  TThostFtdcDeviceIDType DeviceID;
  TThostFtdcBankAccTypeType BankSecuAccType;
  TThostFtdcBankCodingForFutureType BrokerIDByBank;
  TThostFtdcBankAccountType BankSecuAcc;
  TThostFtdcPwdFlagType BankPwdFlag;
  TThostFtdcPwdFlagType SecuPwdFlag;
  TThostFtdcOperNoType OperNo;
  TThostFtdcRequestIDType RequestID;
  TThostFtdcTIDType TID;
  // Last field belonging to the request, a single character at byte 696. The long name begins
  // immediately at 697, since a char array needs no alignment.
  TThostFtdcTransferStatusType TransferStatus;
  TThostFtdcLongIndividualNameType LongCustomerName;
};

// Transfer notice.
struct CThostFtdcRspTransferField {
  // Result of a transfer. It equals the request up to TransferStatus, then inserts the error
  // fields, which moves LongCustomerName from 697 to 785. A notice read through the request type
  // would show the error fields as part of the customer name.
  TThostFtdcTradeCodeType TradeCode;
  TThostFtdcBankIDType BankID;
  TThostFtdcBankBrchIDType BankBranchID;
  TThostFtdcBrokerIDType BrokerID;
  char BrokerBranchID[31];
  TThostFtdcDateType TradeDate;
  TThostFtdcTimeType TradeTime;
  TThostFtdcBankSerialType BankSerial;
  TThostFtdcDateType TradingDay;
  TThostFtdcSerialType PlateSerial;
  TThostFtdcLastFragmentType LastFragment;
  TThostFtdcSessionIDType SessionID;
  TThostFtdcIndividualNameType CustomerName;
  TThostFtdcIdCardTypeType IdCardType;
  TThostFtdcIdentifiedCardNoType IdentifiedCardNo;
  TThostFtdcCustTypeType CustType;
  TThostFtdcBankAccountType BankAccount;
  TThostFtdcPasswordType BankPassWord;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcPasswordType Password;
  TThostFtdcInstallIDType InstallID;
  TThostFtdcFutureSerialType FutureSerial;
  TThostFtdcUserIDType UserID;
  TThostFtdcYesNoIndicatorType VerifyCertNoFlag;
  TThostFtdcCurrencyIDType CurrencyID;
  TThostFtdcTradeAmountType TradeAmount;
  TThostFtdcTradeAmountType FutureFetchAmount;
  TThostFtdcFeePayFlagType FeePayFlag;
  TThostFtdcCustFeeType CustFee;
  TThostFtdcFutureFeeType BrokerFee;
  TThostFtdcAddInfoType Message;
  TThostFtdcDigestType Digest;
  TThostFtdcBankAccTypeType BankAccType;
  TThostFtdcDeviceIDType DeviceID;
  TThostFtdcBankAccTypeType BankSecuAccType;
  TThostFtdcBankCodingForFutureType BrokerIDByBank;
  TThostFtdcBankAccountType BankSecuAcc;
  TThostFtdcPwdFlagType BankPwdFlag;
  TThostFtdcPwdFlagType SecuPwdFlag;
  TThostFtdcOperNoType OperNo;
  TThostFtdcRequestIDType RequestID;
  TThostFtdcTIDType TID;
  TThostFtdcTransferStatusType TransferStatus;
  // Zero for a completed transfer. It lies at byte 700, after three padding bytes, and ErrorMsg
  // follows at 704. This is the bank's or broker's result for the transfer itself, apart from the
  // CThostFtdcRspInfoField of an answer.
  TThostFtdcErrorIDType ErrorID;
  TThostFtdcErrorMsgType ErrorMsg;
  TThostFtdcLongIndividualNameType LongCustomerName;
};

// Request bytes read of the two bank records whose answers are longer than their requests.
inline constexpr std::size_t kThostReqQueryAccountRequestSize = 524;
// The record up to TransferStatus is 697 bytes, and the alignment of its doubles rounds that up to
// 704. The difference matters: the last seven request bytes coincide with the first seven of
// LongCustomerName, whereas the balance query ends exactly where its long name begins.
inline constexpr std::size_t kThostReqTransferRequestSize = 704;

// Sizes and offsets the gateway and the screens read.
static_assert(sizeof(CThostFtdcRspInfoField) == 88);
// A changed field width or packing stops the build here instead of shifting data at run time. Size
// alone does not catch everything: swapping two fields of equal type keeps it unchanged, which is
// why offsets are asserted too. The short form without a message needs C++17, as does inline
// constexpr above.
static_assert(sizeof(CThostFtdcReqUserLoginField) == 224);
static_assert(sizeof(CThostFtdcRspUserLoginField) == 156);
static_assert(sizeof(CThostFtdcUserLogoutField) == 27);
static_assert(sizeof(CThostFtdcReqAuthenticateField) == 55);
static_assert(sizeof(CThostFtdcRspAuthenticateField) == 38);
static_assert(sizeof(CThostFtdcUserPasswordUpdateField) == 109);
static_assert(sizeof(CThostFtdcTradingAccountPasswordUpdateField) == 110);
static_assert(sizeof(CThostFtdcSettlementInfoConfirmField) == 42);
static_assert(sizeof(CThostFtdcSettlementInfoField) == 548);
static_assert(sizeof(CThostFtdcQryInvestorField) == 24);
static_assert(sizeof(CThostFtdcInvestorField) == 396);
static_assert(sizeof(CThostFtdcQryExchangeField) == 12);
static_assert(sizeof(CThostFtdcExchangeField) == 71);
static_assert(sizeof(CThostFtdcQryInstrumentField) == 101);
static_assert(sizeof(CThostFtdcInstrumentField) == 296);
static_assert(sizeof(CThostFtdcQryDepthMarketDataField) == 31);
static_assert(sizeof(CThostFtdcDepthMarketDataField) == 408);
static_assert(sizeof(CThostFtdcSpecificInstrumentField) == 31);
static_assert(sizeof(CThostFtdcQryTradingAccountField) == 28);
static_assert(sizeof(CThostFtdcTradingAccountField) == 376);
static_assert(sizeof(CThostFtdcQryInvestorPositionField) == 55);
static_assert(sizeof(CThostFtdcInvestorPositionField) == 328);
static_assert(sizeof(CThostFtdcInputOrderField) == 272);
static_assert(sizeof(CThostFtdcOrderField) == 656);
static_assert(sizeof(CThostFtdcInputOrderActionField) == 208);
static_assert(sizeof(CThostFtdcOrderActionField) == 408);
static_assert(sizeof(CThostFtdcQryOrderField) == 103);
static_assert(sizeof(CThostFtdcTradeField) == 320);
static_assert(sizeof(CThostFtdcQryTradeField) == 103);
static_assert(sizeof(CThostFtdcInputExecOrderField) == 212);
static_assert(sizeof(CThostFtdcInputExecOrderActionField) == 188);
static_assert(sizeof(CThostFtdcExecOrderField) == 508);
static_assert(sizeof(CThostFtdcQryExecOrderField) == 103);
static_assert(sizeof(CThostFtdcQryCFMMCTradingAccountKeyField) == 24);
static_assert(sizeof(CThostFtdcCFMMCTradingAccountKeyField) == 64);
static_assert(sizeof(CThostFtdcQryAccountregisterField) == 37);
static_assert(sizeof(CThostFtdcAccountregisterField) == 408);
static_assert(sizeof(CThostFtdcQryContractBankField) == 20);
static_assert(sizeof(CThostFtdcContractBankField) == 121);
static_assert(sizeof(CThostFtdcQryTransferSerialField) == 32);
static_assert(sizeof(CThostFtdcTransferSerialField) == 416);
static_assert(sizeof(CThostFtdcReqQueryAccountField) == 688);
// Ties the request size to the layout: a field added before the long name moves the name and
// breaks this line, as a reminder that the constant has to follow.
static_assert(offsetof(CThostFtdcReqQueryAccountField, LongCustomerName) == kThostReqQueryAccountRequestSize);
static_assert(sizeof(CThostFtdcNotifyQueryAccountField) == 792);
static_assert(sizeof(CThostFtdcReqTransferField) == 864);
// 697 and not kThostReqTransferRequestSize, because that constant includes seven bytes of
// rounding. Writing the constant here, as for the balance query, would fail to compile.
static_assert(offsetof(CThostFtdcReqTransferField, LongCustomerName) == 697);
static_assert(sizeof(CThostFtdcRspTransferField) == 952);

// The offsets below pin down fields that depend on the widths before them. OrderRef at 55 is 11 +
// 13 + 31, the broker, investor and instrument ids, so widening the instrument id alone would
// already break several of these lines.
static_assert(offsetof(CThostFtdcInputOrderField, OrderRef) == 55);
static_assert(offsetof(CThostFtdcInputOrderField, LimitPrice) == 96);
static_assert(offsetof(CThostFtdcOrderField, OrderRef) == 55);
static_assert(offsetof(CThostFtdcOrderField, UserID) == 68);
static_assert(offsetof(CThostFtdcOrderField, Direction) == 85);
static_assert(offsetof(CThostFtdcOrderField, CombOffsetFlag) == 86);
static_assert(offsetof(CThostFtdcOrderField, ExchangeID) == 185);
static_assert(offsetof(CThostFtdcOrderField, OrderSysID) == 296);
// The three one-character codes for source, status and type lie side by side at 317, 318 and 319,
// so an offset wrong by one would still read a plausible character.
static_assert(offsetof(CThostFtdcOrderField, OrderStatus) == 318);
static_assert(offsetof(CThostFtdcOrderField, VolumeTotal) == 324);
static_assert(offsetof(CThostFtdcOrderField, FrontID) == 420);
static_assert(offsetof(CThostFtdcOrderField, SessionID) == 424);
static_assert(offsetof(CThostFtdcOrderField, IsSwapOrder) == 572);
// The action records put an int before the reference: 11 + 13 = 24, the action reference takes 24
// to 27, and OrderRef starts at 28. The exercise action below repeats this head, so its reference,
// FrontID and SessionID have the same offsets 28, 48 and 52.
static_assert(offsetof(CThostFtdcInputOrderActionField, OrderRef) == 28);
static_assert(offsetof(CThostFtdcInputOrderActionField, FrontID) == 48);
static_assert(offsetof(CThostFtdcInputOrderActionField, SessionID) == 52);
static_assert(offsetof(CThostFtdcInputOrderActionField, ExchangeID) == 56);
static_assert(offsetof(CThostFtdcInputOrderActionField, ActionFlag) == 86);
static_assert(offsetof(CThostFtdcInputOrderActionField, VolumeChange) == 96);
static_assert(offsetof(CThostFtdcInputOrderActionField, InstrumentID) == 116);
static_assert(offsetof(CThostFtdcOrderActionField, OrderRef) == 28);
static_assert(offsetof(CThostFtdcOrderActionField, FrontID) == 48);
static_assert(offsetof(CThostFtdcOrderActionField, SessionID) == 52);
static_assert(offsetof(CThostFtdcOrderActionField, InstrumentID) == 311);
static_assert(offsetof(CThostFtdcInputExecOrderField, ExecOrderRef) == 55);
static_assert(offsetof(CThostFtdcInputExecOrderField, Volume) == 84);
static_assert(offsetof(CThostFtdcInputExecOrderField, OffsetFlag) == 113);
static_assert(offsetof(CThostFtdcInputExecOrderField, CloseFlag) == 118);
static_assert(offsetof(CThostFtdcInputExecOrderField, ExchangeID) == 119);
static_assert(offsetof(CThostFtdcInputExecOrderActionField, ExecOrderRef) == 28);
static_assert(offsetof(CThostFtdcInputExecOrderActionField, FrontID) == 48);
static_assert(offsetof(CThostFtdcInputExecOrderActionField, SessionID) == 52);
static_assert(offsetof(CThostFtdcInputExecOrderActionField, ActionFlag) == 86);
static_assert(offsetof(CThostFtdcInputExecOrderActionField, InstrumentID) == 103);
static_assert(offsetof(CThostFtdcExecOrderField, ExecOrderRef) == 55);
static_assert(offsetof(CThostFtdcExecOrderField, FrontID) == 308);
static_assert(offsetof(CThostFtdcExecOrderField, SessionID) == 312);
static_assert(offsetof(CThostFtdcReqQueryAccountField, SessionID) == 108);
// OperNo ends at byte 687, so one padding byte precedes RequestID. This checks the long middle
// part of the transfer record, where the amounts, fees and message lie.
static_assert(offsetof(CThostFtdcReqTransferField, RequestID) == 688);
static_assert(offsetof(CThostFtdcDepthMarketDataField, UpdateTime) == 208);
static_assert(offsetof(CThostFtdcDepthMarketDataField, ActionDay) == 392);
