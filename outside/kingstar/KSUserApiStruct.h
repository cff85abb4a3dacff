// Records of the Kingstar trading API (namespace KingstarAPI). They have the fields of
// the CTP-layout records in the same order; ten of them end earlier (the shorter sizes
// asserted below), the others have the CTP layout and are distinct types derived from it.
#pragma once

#include <cstddef>

#include "ThostFtdcUserApiStruct.h"

namespace KingstarAPI {

#define KS_SAME_RECORD(NAME) \
  struct NAME : ::NAME {};

KS_SAME_RECORD(CThostFtdcRspInfoField)
KS_SAME_RECORD(CThostFtdcRspUserLoginField)
KS_SAME_RECORD(CThostFtdcUserLogoutField)
KS_SAME_RECORD(CThostFtdcReqAuthenticateField)
KS_SAME_RECORD(CThostFtdcRspAuthenticateField)
KS_SAME_RECORD(CThostFtdcUserPasswordUpdateField)
KS_SAME_RECORD(CThostFtdcTradingAccountPasswordUpdateField)
KS_SAME_RECORD(CThostFtdcSettlementInfoConfirmField)
KS_SAME_RECORD(CThostFtdcQrySettlementInfoConfirmField)
KS_SAME_RECORD(CThostFtdcQrySettlementInfoField)
KS_SAME_RECORD(CThostFtdcSettlementInfoField)
KS_SAME_RECORD(CThostFtdcQryInvestorField)
KS_SAME_RECORD(CThostFtdcInvestorField)
KS_SAME_RECORD(CThostFtdcQryExchangeField)
KS_SAME_RECORD(CThostFtdcExchangeField)
KS_SAME_RECORD(CThostFtdcQryInstrumentField)
KS_SAME_RECORD(CThostFtdcInstrumentField)
KS_SAME_RECORD(CThostFtdcQryDepthMarketDataField)
KS_SAME_RECORD(CThostFtdcDepthMarketDataField)
KS_SAME_RECORD(CThostFtdcSpecificInstrumentField)
KS_SAME_RECORD(CThostFtdcInstrumentStatusField)
KS_SAME_RECORD(CThostFtdcQryTradingAccountField)
KS_SAME_RECORD(CThostFtdcTradingAccountField)
KS_SAME_RECORD(CThostFtdcQryInvestorPositionField)
KS_SAME_RECORD(CThostFtdcInvestorPositionField)
KS_SAME_RECORD(CThostFtdcQryInvestorPositionDetailField)
KS_SAME_RECORD(CThostFtdcInvestorPositionDetailField)
KS_SAME_RECORD(CThostFtdcQryInstrumentMarginRateField)
KS_SAME_RECORD(CThostFtdcInstrumentMarginRateField)
KS_SAME_RECORD(CThostFtdcQryInstrumentCommissionRateField)
KS_SAME_RECORD(CThostFtdcInstrumentCommissionRateField)
KS_SAME_RECORD(CThostFtdcQryOrderField)
KS_SAME_RECORD(CThostFtdcTradeField)
KS_SAME_RECORD(CThostFtdcQryTradeField)
KS_SAME_RECORD(CThostFtdcQryCFMMCTradingAccountKeyField)
KS_SAME_RECORD(CThostFtdcCFMMCTradingAccountKeyField)
KS_SAME_RECORD(CThostFtdcQryAccountregisterField)
KS_SAME_RECORD(CThostFtdcQryContractBankField)
KS_SAME_RECORD(CThostFtdcContractBankField)
KS_SAME_RECORD(CThostFtdcQryTransferSerialField)
KS_SAME_RECORD(CThostFtdcTransferSerialField)

#undef KS_SAME_RECORD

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
};

struct CThostFtdcInputOrderField {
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
  TThostFtdcBoolType UserForceClose;
  TThostFtdcBoolType IsSwapOrder;
};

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
  TThostFtdcActionFlagType ActionFlag;
  TThostFtdcPriceType LimitPrice;
  TThostFtdcVolumeType VolumeChange;
  TThostFtdcUserIDType UserID;
  TThostFtdcInstrumentIDType InstrumentID;
};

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
  TThostFtdcOrderSubmitStatusType OrderSubmitStatus;
  TThostFtdcSequenceNoType NotifySequence;
  TThostFtdcDateType TradingDay;
  TThostFtdcSettlementIDType SettlementID;
  TThostFtdcOrderSysIDType OrderSysID;  // right-aligned, padded with spaces
  TThostFtdcOrderSourceType OrderSource;
  TThostFtdcOrderStatusType OrderStatus;
  TThostFtdcOrderTypeType OrderType;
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
};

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
  TThostFtdcOpenOrDestroyType OpenOrDestroy;
  TThostFtdcDateType RegDate;
  TThostFtdcDateType OutDate;
  TThostFtdcTIDType TID;
  TThostFtdcCustTypeType CustType;
  TThostFtdcBankAccTypeType BankAccType;
};

// The bank records end before their long customer name: the first 524, 632, 704 and 792
// bytes of the CTP layout.
#define KS_BANK_HEAD                                 \
  TThostFtdcTradeCodeType TradeCode;                 \
  TThostFtdcBankIDType BankID;                       \
  TThostFtdcBankBrchIDType BankBranchID;             \
  TThostFtdcBrokerIDType BrokerID;                   \
  char BrokerBranchID[31];                           \
  TThostFtdcDateType TradeDate;                      \
  TThostFtdcTimeType TradeTime;                      \
  TThostFtdcBankSerialType BankSerial;               \
  TThostFtdcDateType TradingDay;                     \
  TThostFtdcSerialType PlateSerial;                  \
  TThostFtdcLastFragmentType LastFragment;           \
  TThostFtdcSessionIDType SessionID;                 \
  TThostFtdcIndividualNameType CustomerName;         \
  TThostFtdcIdCardTypeType IdCardType;               \
  TThostFtdcIdentifiedCardNoType IdentifiedCardNo;   \
  TThostFtdcCustTypeType CustType;                   \
  TThostFtdcBankAccountType BankAccount;             \
  TThostFtdcPasswordType BankPassWord;               \
  TThostFtdcAccountIDType AccountID;                 \
  TThostFtdcPasswordType Password;

struct CThostFtdcReqQueryAccountField {
  KS_BANK_HEAD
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
};

struct CThostFtdcNotifyQueryAccountField {
  KS_BANK_HEAD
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
  TThostFtdcTradeAmountType BankUseAmount;
  TThostFtdcTradeAmountType BankFetchAmount;
  TThostFtdcErrorIDType ErrorID;
  TThostFtdcErrorMsgType ErrorMsg;
};

#define KS_TRANSFER_BODY                               \
  KS_BANK_HEAD                                         \
  TThostFtdcInstallIDType InstallID;                   \
  TThostFtdcFutureSerialType FutureSerial;             \
  TThostFtdcUserIDType UserID;                         \
  TThostFtdcYesNoIndicatorType VerifyCertNoFlag;       \
  TThostFtdcCurrencyIDType CurrencyID;                 \
  TThostFtdcTradeAmountType TradeAmount;               \
  TThostFtdcTradeAmountType FutureFetchAmount;         \
  TThostFtdcFeePayFlagType FeePayFlag;                 \
  TThostFtdcCustFeeType CustFee;                       \
  TThostFtdcFutureFeeType BrokerFee;                   \
  TThostFtdcAddInfoType Message;                       \
  TThostFtdcDigestType Digest;                         \
  TThostFtdcBankAccTypeType BankAccType;               \
  TThostFtdcDeviceIDType DeviceID;                     \
  TThostFtdcBankAccTypeType BankSecuAccType;           \
  TThostFtdcBankCodingForFutureType BrokerIDByBank;    \
  TThostFtdcBankAccountType BankSecuAcc;               \
  TThostFtdcPwdFlagType BankPwdFlag;                   \
  TThostFtdcPwdFlagType SecuPwdFlag;                   \
  TThostFtdcOperNoType OperNo;                         \
  TThostFtdcRequestIDType RequestID;                   \
  TThostFtdcTIDType TID;                               \
  TThostFtdcTransferStatusType TransferStatus;

struct CThostFtdcReqTransferField {
  KS_TRANSFER_BODY
};

struct CThostFtdcRspTransferField {
  KS_TRANSFER_BODY
  TThostFtdcErrorIDType ErrorID;
  TThostFtdcErrorMsgType ErrorMsg;
};

#undef KS_TRANSFER_BODY
#undef KS_BANK_HEAD

static_assert(sizeof(CThostFtdcReqUserLoginField) == 188);
static_assert(sizeof(CThostFtdcInputOrderField) == 184);
static_assert(sizeof(CThostFtdcInputOrderActionField) == 152);
static_assert(sizeof(CThostFtdcOrderField) == 576);
static_assert(sizeof(CThostFtdcOrderActionField) == 344);
static_assert(sizeof(CThostFtdcAccountregisterField) == 248);
static_assert(sizeof(CThostFtdcReqQueryAccountField) == 524);
static_assert(sizeof(CThostFtdcNotifyQueryAccountField) == 632);
static_assert(sizeof(CThostFtdcReqTransferField) == 704);
static_assert(sizeof(CThostFtdcRspTransferField) == 792);
// The fields they share sit where the CTP layout has them.
static_assert(offsetof(CThostFtdcOrderField, OrderSysID) == offsetof(::CThostFtdcOrderField, OrderSysID));
static_assert(offsetof(CThostFtdcOrderField, UserID) == 68);
static_assert(offsetof(CThostFtdcOrderField, IsSwapOrder) == offsetof(::CThostFtdcOrderField, IsSwapOrder));
static_assert(offsetof(CThostFtdcInputOrderField, IsSwapOrder) == offsetof(::CThostFtdcInputOrderField, IsSwapOrder));
static_assert(offsetof(CThostFtdcInputOrderActionField, InstrumentID) ==
              offsetof(::CThostFtdcInputOrderActionField, InstrumentID));
static_assert(offsetof(CThostFtdcOrderActionField, InstrumentID) ==
              offsetof(::CThostFtdcOrderActionField, InstrumentID));
static_assert(offsetof(CThostFtdcReqUserLoginField, ClientIPAddress) ==
              offsetof(::CThostFtdcReqUserLoginField, ClientIPAddress));
static_assert(offsetof(CThostFtdcAccountregisterField, BankAccType) ==
              offsetof(::CThostFtdcAccountregisterField, BankAccType));
static_assert(offsetof(CThostFtdcReqQueryAccountField, TID) == offsetof(::CThostFtdcReqQueryAccountField, TID));
static_assert(offsetof(CThostFtdcNotifyQueryAccountField, ErrorMsg) ==
              offsetof(::CThostFtdcNotifyQueryAccountField, ErrorMsg));
static_assert(offsetof(CThostFtdcReqTransferField, TransferStatus) ==
              offsetof(::CThostFtdcReqTransferField, TransferStatus));
static_assert(offsetof(CThostFtdcRspTransferField, ErrorMsg) == offsetof(::CThostFtdcRspTransferField, ErrorMsg));
static_assert(sizeof(CThostFtdcTradeField) == 320 && sizeof(CThostFtdcDepthMarketDataField) == 408);

}  // namespace KingstarAPI
