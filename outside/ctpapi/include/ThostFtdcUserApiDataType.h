// Field types and enumerated values of the exchange trading API records. Text fields are
// fixed-width, NUL-terminated, in the system code page (GB18030).
#pragma once

// The width counts the closing NUL, so a field holds one byte less than it declares: the nine
// bytes of a date are eight digits and the NUL. These are array types, so text is copied in rather
// than assigned. As a function parameter such a type decays to char*, and sizeof then gives the
// size of a pointer instead of the field.
typedef char TThostFtdcDateType[9];             // yyyymmdd
typedef char TThostFtdcTimeType[9];             // HH:MM:SS
typedef char TThostFtdcBrokerIDType[11];
typedef char TThostFtdcUserIDType[16];
typedef char TThostFtdcPasswordType[41];
typedef char TThostFtdcProductInfoType[11];
typedef char TThostFtdcProtocolInfoType[11];
typedef char TThostFtdcMacAddressType[21];
typedef char TThostFtdcIPAddressType[16];
typedef char TThostFtdcLoginRemarkType[36];
typedef char TThostFtdcSystemNameType[41];
// The order reference is a counter kept as text of at most twelve characters. As strings "9" sorts
// after "10", so references are compared and incremented as numbers, or padded to one width first.
typedef char TThostFtdcOrderRefType[13];
typedef char TThostFtdcAuthCodeType[17];
typedef char TThostFtdcInvestorIDType[13];
typedef char TThostFtdcInvestorGroupIDType[13];
typedef char TThostFtdcPartyNameType[81];
typedef char TThostFtdcIdentifiedCardNoType[51];
typedef char TThostFtdcTelephoneType[41];
typedef char TThostFtdcAddressType[101];
typedef char TThostFtdcMobileType[41];
// Eighty bytes of text are forty two-byte characters. GB18030 also has one-byte and four-byte
// characters, so cutting the text at a byte position can fall inside a character.
typedef char TThostFtdcErrorMsgType[81];
typedef char TThostFtdcExchangeIDType[9];
typedef char TThostFtdcExchangeNameType[61];
typedef char TThostFtdcInstrumentIDType[31];
typedef char TThostFtdcInstrumentNameType[21];
typedef char TThostFtdcExchangeInstIDType[31];
typedef char TThostFtdcAccountIDType[13];
typedef char TThostFtdcCurrencyIDType[4];
// Up to four one-character flags side by side, one per leg of a combination. An ordinary order
// fills the first character, so opening a position is the text "0", which is THOST_FTDC_OF_Open
// followed by the NUL.
typedef char TThostFtdcCombOffsetFlagType[5];
typedef char TThostFtdcCombHedgeFlagType[5];
typedef char TThostFtdcBusinessUnitType[21];
typedef char TThostFtdcInvestUnitIDType[17];
typedef char TThostFtdcClientIDType[11];
typedef char TThostFtdcOrderLocalIDType[13];
typedef char TThostFtdcParticipantIDType[11];
typedef char TThostFtdcTraderIDType[21];
typedef char TThostFtdcOrderSysIDType[21];
typedef char TThostFtdcBranchIDType[9];
typedef char TThostFtdcTradeIDType[21];
typedef char TThostFtdcContentType[501];
typedef char TThostFtdcBankIDType[4];
typedef char TThostFtdcBankBrchIDType[5];
typedef char TThostFtdcBankAccountType[41];
typedef char TThostFtdcIndividualNameType[51];
typedef char TThostFtdcLongIndividualNameType[161];
typedef char TThostFtdcTradeCodeType[7];
typedef char TThostFtdcBankNameType[101];
typedef char TThostFtdcBankSerialType[13];
typedef char TThostFtdcDigestType[36];
typedef char TThostFtdcDeviceIDType[3];
typedef char TThostFtdcBankCodingForFutureType[33];
typedef char TThostFtdcOperNoType[17];
typedef char TThostFtdcAddInfoType[129];
typedef char TThostFtdcOperatorCodeType[17];
typedef char TThostFtdcCFMMCKeyType[21];
typedef char TThostFtdcExecOrderRefType[13];
typedef char TThostFtdcExecOrderSysIDType[21];
typedef char TThostFtdcSettlementGroupIDType[9];
typedef char TThostFtdcProductIDType[31];

// A typedef makes no new type, so the compiler lets a front id, a session id and a volume stand in
// for one another. The record sizes asserted in the structure header also count on int taking four
// bytes.
typedef int TThostFtdcFrontIDType;
typedef int TThostFtdcSessionIDType;
typedef int TThostFtdcErrorIDType;
// A truth value in a four-byte int, where nonzero is true. The one-character
// TThostFtdcYesNoIndicatorType works the other way round, with '0' for yes, so the two cannot be
// converted by a plain cast.
typedef int TThostFtdcBoolType;
typedef int TThostFtdcYearType;
typedef int TThostFtdcMonthType;
typedef int TThostFtdcVolumeType;
typedef int TThostFtdcVolumeMultipleType;
typedef int TThostFtdcMillisecType;
typedef int TThostFtdcSettlementIDType;
typedef int TThostFtdcRequestIDType;
typedef int TThostFtdcInstallIDType;
typedef int TThostFtdcSequenceNoType;
typedef int TThostFtdcOrderActionRefType;
typedef int TThostFtdcTIDType;
typedef int TThostFtdcSerialType;
typedef int TThostFtdcFutureSerialType;
typedef int TThostFtdcTradingSegmentSNType;

// Prices and amounts are binary doubles and decimal steps such as 0.1 are not exact in them. Two
// prices are better compared within a fraction of the price tick than with ==.
typedef double TThostFtdcPriceType;
typedef double TThostFtdcRatioType;
typedef double TThostFtdcMoneyType;
// Open interest uses this type: a whole number of lots stored in a double, which is not bound by
// the 2147483647 limit of TThostFtdcVolumeType.
typedef double TThostFtdcLargeVolumeType;
typedef double TThostFtdcUnderlyingMultipleType;
typedef double TThostFtdcTradeAmountType;
typedef double TThostFtdcCustFeeType;
typedef double TThostFtdcFutureFeeType;

// One character holding a printable code, not a small number: '0' is the byte 0x30. A zero-filled
// record therefore holds '\0' here, which equals none of the codes defined below, so a needed code
// has to be set explicitly.
typedef char TThostFtdcIdCardTypeType;
typedef char TThostFtdcExchangePropertyType;
typedef char TThostFtdcProductClassType;
typedef char TThostFtdcInstLifePhaseType;
typedef char TThostFtdcPositionTypeType;
typedef char TThostFtdcPositionDateTypeType;
typedef char TThostFtdcMaxMarginSideAlgorithmType;
typedef char TThostFtdcOptionsTypeType;
typedef char TThostFtdcCombinationTypeType;
typedef char TThostFtdcPosiDirectionType;
typedef char TThostFtdcHedgeFlagType;
typedef char TThostFtdcPositionDateType;
typedef char TThostFtdcOrderPriceTypeType;
typedef char TThostFtdcDirectionType;
typedef char TThostFtdcTimeConditionType;
typedef char TThostFtdcVolumeConditionType;
typedef char TThostFtdcContingentConditionType;
typedef char TThostFtdcForceCloseReasonType;
typedef char TThostFtdcOrderSubmitStatusType;
typedef char TThostFtdcOrderSourceType;
typedef char TThostFtdcOrderStatusType;
typedef char TThostFtdcOrderTypeType;
typedef char TThostFtdcActionFlagType;
typedef char TThostFtdcOrderActionStatusType;
typedef char TThostFtdcTradingRoleType;
typedef char TThostFtdcOffsetFlagType;
typedef char TThostFtdcTradeTypeType;
typedef char TThostFtdcPriceSourceType;
typedef char TThostFtdcTradeSourceType;
typedef char TThostFtdcOpenOrDestroyType;
typedef char TThostFtdcCustTypeType;
typedef char TThostFtdcBankAccTypeType;
typedef char TThostFtdcLastFragmentType;
typedef char TThostFtdcYesNoIndicatorType;
typedef char TThostFtdcPwdFlagType;
typedef char TThostFtdcTransferStatusType;
typedef char TThostFtdcFeePayFlagType;
typedef char TThostFtdcAvailabilityFlagType;
typedef char TThostFtdcActionTypeType;
typedef char TThostFtdcExecResultType;
typedef char TThostFtdcExecOrderPositionFlagType;
typedef char TThostFtdcExecOrderCloseFlagType;
typedef char TThostFtdcInvestorRangeType;
typedef char TThostFtdcInstrumentStatusType;
typedef char TThostFtdcInstStatusEnterReasonType;
typedef char TThostFtdcFutureAccTypeType;

// Flow resumption (SubscribePrivateTopic, SubscribePublicTopic).
enum THOST_TE_RESUME_TYPE {
  THOST_TERT_RESTART = 0,  // everything of the trading day
  THOST_TERT_RESUME = 1,   // after the last message this flow folder received
  THOST_TERT_QUICK = 2,    // from log-in on (after a reconnection: after the last message received)
};

// Reasons of OnFrontDisconnected.
#define THOST_FTDC_DR_ReadFailed 0x1001
// The codes form two ranges: 0x1001 and 0x1002 are failures of reading or writing the connection,
// while those from 0x2001 on concern heartbeats and malformed packets.
#define THOST_FTDC_DR_WriteFailed 0x1002
#define THOST_FTDC_DR_HeartbeatTimeout 0x2001
#define THOST_FTDC_DR_HeartbeatSendFailed 0x2002
#define THOST_FTDC_DR_BadPacket 0x2003

#define THOST_FTDC_EXP_Normal '0'
#define THOST_FTDC_EXP_GenOrderByTrade '1'

#define THOST_FTDC_ICT_IDCard '1'
#define THOST_FTDC_ICT_OtherCard 'x'

#define THOST_FTDC_PC_Futures '1'
#define THOST_FTDC_PC_Options '2'
#define THOST_FTDC_PC_Combination '3'

#define THOST_FTDC_IP_NotStart '0'
#define THOST_FTDC_IP_Started '1'
#define THOST_FTDC_IP_Pause '2'
#define THOST_FTDC_IP_Expired '3'

#define THOST_FTDC_PT_Net '1'
#define THOST_FTDC_PT_Gross '2'

#define THOST_FTDC_PDT_UseHistory '1'
#define THOST_FTDC_PDT_NoUseHistory '2'

#define THOST_FTDC_MMSA_NO '0'
#define THOST_FTDC_MMSA_YES '1'

#define THOST_FTDC_CP_CallOptions '1'
#define THOST_FTDC_CP_PutOptions '2'

#define THOST_FTDC_COMBT_Future '0'

// Position direction is coded differently from order direction. The character '1' means net here,
// sell in THOST_FTDC_D_Sell and close in THOST_FTDC_OF_Close. A buy that opens is '0' as an order,
// and the long position it creates is '2', so a value has to be translated when it moves between
// the two fields.
#define THOST_FTDC_PD_Net '1'
#define THOST_FTDC_PD_Long '2'
#define THOST_FTDC_PD_Short '3'

#define THOST_FTDC_HF_Speculation '1'
#define THOST_FTDC_HF_Arbitrage '2'
#define THOST_FTDC_HF_Hedge '3'

#define THOST_FTDC_PSD_Today '1'
#define THOST_FTDC_PSD_History '2'

#define THOST_FTDC_OPT_AnyPrice '1'
#define THOST_FTDC_OPT_LimitPrice '2'
#define THOST_FTDC_OPT_BestPrice '3'
#define THOST_FTDC_OPT_LastPrice '4'

#define THOST_FTDC_D_Buy '0'
#define THOST_FTDC_D_Sell '1'

// The Shanghai exchanges SHFE and INE tell today's lots from earlier ones when closing, which is
// what CloseToday and CloseYesterday express.
#define THOST_FTDC_OF_Open '0'
#define THOST_FTDC_OF_Close '1'
#define THOST_FTDC_OF_ForceClose '2'
#define THOST_FTDC_OF_CloseToday '3'
#define THOST_FTDC_OF_CloseYesterday '4'

// The time condition works together with the volume condition below. IOC with any volume (VC_AV)
// fills what it can and cancels the rest; IOC with complete volume (VC_CV) fills entirely or not
// at all. GFD keeps the order for the day, and GTD needs a date in GTDDate.
#define THOST_FTDC_TC_IOC '1'
#define THOST_FTDC_TC_GFS '2'
#define THOST_FTDC_TC_GFD '3'
#define THOST_FTDC_TC_GTD '4'
#define THOST_FTDC_TC_GTC '5'
#define THOST_FTDC_TC_GFA '6'

#define THOST_FTDC_VC_AV '1'
#define THOST_FTDC_VC_MV '2'
#define THOST_FTDC_VC_CV '3'

#define THOST_FTDC_CC_Immediately '1'

#define THOST_FTDC_FCC_NotForceClose '0'

// How far the last insert, cancel or modify request got, which is separate from the order status
// further down: a rejected cancel sets '5' here while the order itself can still be queueing.
#define THOST_FTDC_OSS_InsertSubmitted '0'
#define THOST_FTDC_OSS_CancelSubmitted '1'
#define THOST_FTDC_OSS_ModifySubmitted '2'
#define THOST_FTDC_OSS_Accepted '3'
#define THOST_FTDC_OSS_InsertRejected '4'
#define THOST_FTDC_OSS_CancelRejected '5'
#define THOST_FTDC_OSS_ModifyRejected '6'

#define THOST_FTDC_OSRC_Participant '0'
#define THOST_FTDC_OSRC_Administrator '1'

// An order can still trade while it is '1' or '3'. AllTraded and Canceled are final, and Unknown
// 'a' stands for an order not yet confirmed by the exchange, so it must not be treated as
// finished.
#define THOST_FTDC_OST_AllTraded '0'
#define THOST_FTDC_OST_PartTradedQueueing '1'
#define THOST_FTDC_OST_PartTradedNotQueueing '2'
#define THOST_FTDC_OST_NoTradeQueueing '3'
#define THOST_FTDC_OST_NoTradeNotQueueing '4'
#define THOST_FTDC_OST_Canceled '5'
#define THOST_FTDC_OST_Unknown 'a'
#define THOST_FTDC_OST_NotTouched 'b'
#define THOST_FTDC_OST_Touched 'c'

#define THOST_FTDC_ORDT_Normal '0'

#define THOST_FTDC_AF_Delete '0'
#define THOST_FTDC_AF_Modify '3'

#define THOST_FTDC_OAS_Submitted 'a'
#define THOST_FTDC_OAS_Accepted 'b'
#define THOST_FTDC_OAS_Rejected 'c'

#define THOST_FTDC_ER_Broker '1'
#define THOST_FTDC_ER_Host '2'
#define THOST_FTDC_ER_Maker '3'

#define THOST_FTDC_TRDT_Common '0'

#define THOST_FTDC_PSRC_LastPrice '0'
#define THOST_FTDC_PSRC_Buy '1'
#define THOST_FTDC_PSRC_Sell '2'

#define THOST_FTDC_TSRC_NORMAL '0'
#define THOST_FTDC_TSRC_QUERY '1'

#define THOST_FTDC_OOD_Open '1'
#define THOST_FTDC_OOD_Destroy '0'

#define THOST_FTDC_CUSTT_Person '0'
#define THOST_FTDC_CUSTT_Institution '1'

#define THOST_FTDC_BAT_BankBook '1'
#define THOST_FTDC_BAT_SavingCard '2'
#define THOST_FTDC_BAT_CreditCard '3'

#define THOST_FTDC_FAT_BankBook '1'

// Yes is '0' and no is '1' here, the reverse of the C convention, and both characters are nonzero.
// A test such as if (flag) is true for either of them, so the field is compared with the constant.
#define THOST_FTDC_LF_Yes '0'
#define THOST_FTDC_LF_No '1'

#define THOST_FTDC_YNI_Yes '0'
#define THOST_FTDC_YNI_No '1'

#define THOST_FTDC_BPWDF_NoCheck '0'
#define THOST_FTDC_BPWDF_BlankCheck '1'
#define THOST_FTDC_BPWDF_EncryptCheck '2'

#define THOST_FTDC_TRFS_Normal '0'
#define THOST_FTDC_TRFS_Repealed '1'

#define THOST_FTDC_FPF_BEN '0'
#define THOST_FTDC_FPF_OUR '1'
#define THOST_FTDC_FPF_SHA '2'

#define THOST_FTDC_AVAF_Invalid '0'
#define THOST_FTDC_AVAF_Valid '1'
#define THOST_FTDC_AVAF_Repeal '2'

#define THOST_FTDC_ACTP_Exec '1'
#define THOST_FTDC_ACTP_Abandon '2'

// A mixed set of letters and digits with a gap, since no code '5' is defined. A table indexed by
// value minus '0' would not fit it; a switch with a default does.
#define THOST_FTDC_OER_NoExec 'n'
#define THOST_FTDC_OER_Canceled 'c'
#define THOST_FTDC_OER_OK '0'
#define THOST_FTDC_OER_NoPosition '1'
#define THOST_FTDC_OER_NoDeposit '2'
#define THOST_FTDC_OER_NoParticipant '3'
#define THOST_FTDC_OER_NoClient '4'
#define THOST_FTDC_OER_NoInstrument '6'
#define THOST_FTDC_OER_NoRight '7'
#define THOST_FTDC_OER_InvalidVolume '8'
#define THOST_FTDC_OER_NoEnoughHistoryTrade '9'
#define THOST_FTDC_OER_Unknown 'a'

#define THOST_FTDC_EOPF_Reserve '0'
#define THOST_FTDC_EOPF_UnReserve '1'

#define THOST_FTDC_EOCF_AutoClose '0'
#define THOST_FTDC_EOCF_NotToClose '1'

#define THOST_FTDC_IR_All '1'
#define THOST_FTDC_IR_Group '2'
#define THOST_FTDC_IR_Single '3'

#define THOST_FTDC_IS_BeforeTrading '0'
#define THOST_FTDC_IS_NoTrading '1'
#define THOST_FTDC_IS_Continous '2'
#define THOST_FTDC_IS_AuctionOrdering '3'
#define THOST_FTDC_IS_AuctionBalance '4'
#define THOST_FTDC_IS_AuctionMatch '5'
#define THOST_FTDC_IS_Closed '6'

#define THOST_FTDC_IER_Automatic '1'
#define THOST_FTDC_IER_Manual '2'
#define THOST_FTDC_IER_Fuse '3'
