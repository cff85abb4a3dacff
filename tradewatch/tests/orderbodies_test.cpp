// Request bodies from order frames, the order-reference counter and the derived account kind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ThostFtdcUserApiStruct.h"
#include "symboltable/symboltable.h"
#include "tradewatch/orderbodies.h"

namespace {

using namespace orderbody;

CODE_TABLE Instrument(const char* code, const char* exchange, char decimals) {
  CODE_TABLE c;
  std::memset(&c, ' ', sizeof c);
  std::memset(c.szCode, 0, sizeof c.szCode);
  std::memcpy(c.szCode, code, std::strlen(code));
  std::memset(c.szExchangeId, 0, sizeof c.szExchangeId);
  std::memcpy(c.szExchangeId, exchange, std::strlen(exchange));
  c.cTickDecimals = decimals;
  return c;
}

// The broker field of a request head: 11 bytes, with the account right behind it.
struct BrokerField {
  char bytes[11 + 16] = {};
  explicit BrokerField(const char* broker, const char* account = "demo01") {
    std::memcpy(bytes, broker, std::strlen(broker));
    std::memcpy(bytes + 11, account, std::strlen(account));
  }
};

ORDER_COMMONFRAME Frame(int kind, CODE_TABLE* code, const char* account = "demo01") {
  ORDER_COMMONFRAME f;
  f.Init();
  f.nOrderKind = kind;
  std::memcpy(f.szAccountNo, account, std::strlen(account));
  std::memcpy(f.szPassword, "secret", 6);
  f.nQty = 3;
  f.pCodeTable = code;
  return f;
}

std::string At(const void* rec, int offset, int width) {
  return std::string(static_cast<const char*>(rec) + offset, width);
}
std::string Text(const void* rec, int offset, int width) {
  const char* p = static_cast<const char*>(rec) + offset;
  return std::string(p, strnlen(p, width));
}
int IntAt(const void* rec, int offset) {
  int v;
  std::memcpy(&v, static_cast<const char*>(rec) + offset, 4);
  return v;
}

TEST(NewOrderBody, FieldsByKindPriceConditionAndHedge) {
  CODE_TABLE shfe = Instrument("cu2701", "SHFE", '0');
  CODE_TABLE dce = Instrument("m2701", "DCE", '0');
  CODE_TABLE cents = Instrument("sc2702", "INE", '2');
  struct Case {
    const char* what;
    CODE_TABLE* code;
    int kind, price, priceType, cond, closeToday, hedge;
    char opt;
    double limit;
    char dir, offset, hedgeFlag, tc, vc;
  } cases[] = {
      {"buy open, 2 decimals", &cents, 4, 12345, 0, 0, 1, 1, '2', 123.45, '0', '0', '1', '3', '1'},
      {"market", &cents, 4, 12345, 3, 0, 1, 1, '1', 0.0, '0', '0', '1', '1', '1'},
      {"sell open", &shfe, 6, 77900, 0, 0, 1, 1, '2', 77900.0, '1', '0', '1', '3', '1'},
      {"SHFE sell close, yesterday", &shfe, 5, 77900, 0, 0, 0, 1, '2', 77900.0, '1', '1', '1', '3', '1'},
      {"SHFE sell close, today", &shfe, 5, 77900, 0, 0, 1, 1, '2', 77900.0, '1', '3', '1', '3', '1'},
      {"INE buy close, today", &cents, 7, 100, 0, 0, 1, 1, '2', 1.0, '0', '3', '1', '3', '1'},
      {"DCE sell close, today asked", &dce, 5, 2900, 0, 0, 1, 1, '2', 2900.0, '1', '1', '1', '3', '1'},
      {"DCE buy close", &dce, 7, 2900, 0, 0, 0, 1, '2', 2900.0, '0', '1', '1', '3', '1'},
      {"fill and kill", &dce, 4, 2900, 0, 1, 1, 1, '2', 2900.0, '0', '0', '1', '1', '1'},
      {"fill or kill", &dce, 4, 2900, 0, 2, 1, 1, '2', 2900.0, '0', '0', '1', '1', '3'},
      {"market fill or kill", &dce, 4, 2900, 3, 2, 1, 1, '1', 0.0, '0', '0', '1', '1', '3'},
      {"hedge", &dce, 4, 2900, 0, 0, 1, 3, '2', 2900.0, '0', '0', '3', '3', '1'},
      {"hedge mode unset", &dce, 4, 2900, 0, 0, 1, 0, '2', 2900.0, '0', '0', '1', '3', '1'},
  };
  BrokerField broker("9999");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ORDER_COMMONFRAME f = Frame(c.kind, c.code);
    f.nPrice = c.price;
    f.nPriceType = c.priceType;
    f.nOrderCond = c.cond;
    f.nCloseToday = c.closeToday;
    f.nHedgeMode = c.hedge;
    CThostFtdcInputOrderField o;
    ASSERT_EQ(BuildNewOrder(f, broker.bytes, 4321, &o), kBuilt);
    EXPECT_EQ(o.OrderPriceType, c.opt);
    EXPECT_EQ(o.LimitPrice, c.limit);
    EXPECT_EQ(o.Direction, c.dir);
    EXPECT_EQ(o.CombOffsetFlag[0], c.offset);
    EXPECT_EQ(o.CombHedgeFlag[0], c.hedgeFlag);
    EXPECT_EQ(o.TimeCondition, c.tc);
    EXPECT_EQ(o.VolumeCondition, c.vc);
  }
}

TEST(NewOrderBody, EveryOtherByteIsZero) {
  CODE_TABLE code = Instrument("cu2701", "SHFE", '0');
  ORDER_COMMONFRAME f = Frame(ORDERKIND_BUY_OPEN, &code);
  f.nPrice = 77900;
  BrokerField broker("9999");
  CThostFtdcInputOrderField o;
  std::memset(&o, 0x5A, sizeof o);
  ASSERT_EQ(BuildNewOrder(f, broker.bytes, 123456789, &o), kBuilt);

  CThostFtdcInputOrderField want;
  std::memset(&want, 0, sizeof want);
  std::strcpy(want.BrokerID, "9999");
  std::strcpy(want.InvestorID, "demo01");
  std::strcpy(want.InstrumentID, "cu2701");
  std::strcpy(want.OrderRef, "123456789");
  want.OrderPriceType = '2';
  want.Direction = '0';
  want.CombOffsetFlag[0] = '0';
  want.CombHedgeFlag[0] = '1';
  want.LimitPrice = 77900.0;
  want.VolumeTotalOriginal = 3;
  want.TimeCondition = '3';
  want.VolumeCondition = '1';
  want.MinVolume = 1;
  want.ContingentCondition = '1';
  want.ForceCloseReason = '0';
  ASSERT_EQ(sizeof o, size_t(orders::kBodyNewOrder));
  for (size_t i = 0; i < sizeof o; ++i)
    EXPECT_EQ(reinterpret_cast<BYTE*>(&o)[i], reinterpret_cast<BYTE*>(&want)[i]) << "byte " << i;
}

TEST(CancelBody, OffsetsOfTheActionRequest) {
  CODE_TABLE code = Instrument("cu2701", "SHFE", '0');
  ORDER_COMMONFRAME f = Frame(ORDERKIND_CANCEL, &code);
  std::memcpy(f.szTargetOrderRef, "       4321", 11);
  f.nTargetFrontNo = 7;
  f.nTargetSessionNo = -1234;
  BrokerField broker("9999");
  CThostFtdcInputOrderActionField a;
  ASSERT_EQ(BuildOrderAction(f, broker.bytes, &a), kBuilt);
  ASSERT_EQ(sizeof a, size_t(orders::kBodyOrderAction));
  EXPECT_EQ(Text(&a, 0, 11), "9999");
  EXPECT_EQ(Text(&a, 11, 13), "demo01");
  EXPECT_EQ(Text(&a, 28, 13), "       4321");
  EXPECT_EQ(IntAt(&a, 48), 7);
  EXPECT_EQ(IntAt(&a, 52), -1234);
  EXPECT_EQ(At(&a, 56, 9), std::string("SHFE\0\0\0\0\0", 9));
  EXPECT_EQ(At(&a, 86, 1), "0");
  EXPECT_EQ(IntAt(&a, 96), 3);
  EXPECT_EQ(Text(&a, 116, 31), "cu2701");

  // A modify cancels its target the same way; a 13-character reference stays in its field.
  f.nOrderKind = ORDERKIND_MODIFY;
  std::memcpy(f.szTargetOrderRef, "1234567890123", 13);
  std::memcpy(f.szTargetExecRef, "EXEC", 4);
  ASSERT_EQ(BuildOrderAction(f, broker.bytes, &a), kBuilt);
  EXPECT_EQ(At(&a, 28, 13), "1234567890123");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&a), sizeof a).find("EXEC"), std::string::npos);
}

TEST(ExerciseBodies, ExerciseAndItsCancel) {
  CODE_TABLE code = Instrument("cu2702C77000", "SHFE", '0');
  BrokerField broker("9999");
  ORDER_COMMONFRAME f = Frame(ORDERKIND_EXERCISE, &code);
  f.nHedgeMode = 1;
  CThostFtdcInputExecOrderField e;
  ASSERT_EQ(BuildExercise(f, broker.bytes, 77, &e), kBuilt);
  ASSERT_EQ(sizeof e, size_t(orders::kBodyExercise));
  EXPECT_EQ(Text(&e, 0, 11), "9999");
  EXPECT_EQ(Text(&e, 11, 13), "demo01");
  EXPECT_EQ(Text(&e, 24, 31), "cu2702C77000");
  EXPECT_EQ(Text(&e, 55, 13), "77");
  EXPECT_EQ(IntAt(&e, 84), 3);
  EXPECT_EQ(At(&e, 113, 6), "111201") << "offset, hedge, action, long, reserve, close";
  EXPECT_EQ(Text(&e, 119, 9), "SHFE");

  // Hedge mode other than speculation, a short side and the frame's action and close flag.
  f.nHedgeMode = 3;
  f.cExecPosSide = '1';
  f.cExecAction = '2';
  f.cExecCloseFlag = '0';
  ASSERT_EQ(BuildExercise(f, broker.bytes, 78, &e), kBuilt);
  EXPECT_EQ(At(&e, 113, 6), "132300");

  ORDER_COMMONFRAME c = Frame(ORDERKIND_EXERCISE_CANCEL, &code);
  std::memcpy(c.szTargetExecRef, "77", 2);
  c.nTargetFrontNo = 1;
  c.nTargetSessionNo = 99;
  CThostFtdcInputExecOrderActionField a;
  ASSERT_EQ(BuildExerciseCancel(c, broker.bytes, &a), kBuilt);
  ASSERT_EQ(sizeof a, size_t(orders::kBodyExerciseCancel));
  EXPECT_EQ(Text(&a, 0, 11), "9999");
  EXPECT_EQ(Text(&a, 11, 13), "demo01");
  EXPECT_EQ(Text(&a, 28, 13), "77");
  EXPECT_EQ(IntAt(&a, 48), 1);
  EXPECT_EQ(IntAt(&a, 52), 99);
  EXPECT_EQ(Text(&a, 56, 9), "SHFE");
  EXPECT_EQ(At(&a, 86, 1), "0");
  EXPECT_EQ(Text(&a, 103, 31), "cu2702C77000");
}

TEST(OrderBodies, UnterminatedFieldsAreReadToTheirWidth) {
  // An 11-character broker followed by the account, a 12-character account followed by a
  // 40-character password, a 31-character code: each body field takes its own bytes only.
  CODE_TABLE code = Instrument("", "SHFE", '0');
  std::memset(code.szCode, 'X', sizeof code.szCode);
  BrokerField broker("12345678901", "ACCOUNTBYTES");
  ORDER_COMMONFRAME f = Frame(ORDERKIND_BUY_OPEN, &code, "123456789012");
  std::memset(f.szPassword, 'P', sizeof f.szPassword);
  f.nPrice = 1;
  CThostFtdcInputOrderField o;
  ASSERT_EQ(BuildNewOrder(f, broker.bytes, 1, &o), kBuilt);
  EXPECT_EQ(At(&o, 0, 11), "12345678901");
  EXPECT_EQ(At(&o, 11, 13), std::string("123456789012\0", 13));
  EXPECT_EQ(At(&o, 24, 31), std::string(31, 'X'));
  const std::string bytes(reinterpret_cast<const char*>(&o), sizeof o);
  EXPECT_EQ(bytes.find("PPPP"), std::string::npos) << "no password bytes in the body";
  EXPECT_EQ(bytes.find("ACCOUNT"), std::string::npos);
}

TEST(OrderBodies, RefusalsLeaveNoBody) {
  CODE_TABLE code = Instrument("cu2701", "SHFE", '0');
  CODE_TABLE badDigits = Instrument("cu2701", "SHFE", ' ');
  BrokerField broker("9999");
  const char* full = "123456789012345";  // 15 characters, no terminator in the frame
  struct Case {
    const char* what;
    int kind;
    const char* account;
    CODE_TABLE* code;
    int priceType;
    BodyResult want;
  } cases[] = {
      {"15-character account, new order", 4, full, &code, 0, kAccountTooLong},
      {"13-character account", 4, "1234567890123", &code, 0, kAccountTooLong},
      {"empty account", 4, "", &code, 0, kAccountTooLong},
      {"15-character account, cancel", 9, full, &code, 0, kAccountTooLong},
      {"15-character account, exercise", 11, full, &code, 0, kAccountTooLong},
      {"15-character account, exercise cancel", 12, full, &code, 0, kAccountTooLong},
      {"price type 6", 4, "demo01", &code, 6, kBadPriceType},
      {"price type 1", 5, "demo01", &code, 1, kBadPriceType},
      {"no instrument", 4, "demo01", nullptr, 0, kNoInstrument},
      {"no instrument, cancel", 9, "demo01", nullptr, 0, kNoInstrument},
      {"decimals not a digit", 4, "demo01", &badDigits, 0, kBadDecimals},
      {"modify kind to the new-order builder", 8, "demo01", &code, 0, kBadOrderKind},
      {"kind 3 of another market", 3, "demo01", &code, 0, kBadOrderKind},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ORDER_COMMONFRAME f = Frame(c.kind, c.code, c.account);
    f.nPriceType = c.priceType;
    union {
      CThostFtdcInputOrderField order;
      CThostFtdcInputOrderActionField action;
      CThostFtdcInputExecOrderField exec;
      CThostFtdcInputExecOrderActionField execAction;
      BYTE raw[512];
    } out;
    std::memset(&out, 0x5A, sizeof out);
    BodyResult r;
    switch (c.kind) {
      case 8:
      case 3:
      case 4:
      case 5: r = BuildNewOrder(f, broker.bytes, 1, &out.order); break;
      case 9: r = BuildOrderAction(f, broker.bytes, &out.action); break;
      case 11: r = BuildExercise(f, broker.bytes, 1, &out.exec); break;
      default: r = BuildExerciseCancel(f, broker.bytes, &out.execAction); break;
    }
    EXPECT_EQ(r, c.want);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.raw), sizeof out.raw), std::string(sizeof out.raw, 'Z'));
  }
  // Each builder takes its own kinds only.
  ORDER_COMMONFRAME f = Frame(ORDERKIND_BUY_OPEN, &code);
  CThostFtdcInputOrderActionField a;
  CThostFtdcInputExecOrderField e;
  CThostFtdcInputExecOrderActionField ea;
  EXPECT_EQ(BuildOrderAction(f, broker.bytes, &a), kBadOrderKind);
  EXPECT_EQ(BuildExercise(f, broker.bytes, 1, &e), kBadOrderKind);
  EXPECT_EQ(BuildExerciseCancel(f, broker.bytes, &ea), kBadOrderKind);
}

TEST(OrderRefCounter, PositiveStrictlyIncreasingAndFitsTheField) {
  const int a = NextOrderRef();
  const int b = NextOrderRef();
  EXPECT_GT(a, 0);
  EXPECT_LT(a, 1000000000 + 1000) << "started below 1,000,000,000";
  EXPECT_EQ(b, a + 1);
}

TEST(AccountKind, FromCharactersFourAndFive) {
  const struct {
    const char* account;
    char kind;
  } cases[] = {
      {"001010000000001", '1'}, {"001310000000001", '2'}, {"001110000000001", '3'},
      {"001910000000001", '9'}, {"001450000000001", '5'}, {"001970000000001", '8'},
      {"001020000000001", '0'}, {"010000000000001", '0'}, {"00101000000001", '0'},
      {"", '0'},
  };
  for (const auto& c : cases) EXPECT_EQ(DerivedAccountKind(c.account), c.kind) << c.account;
  EXPECT_EQ(DerivedAccountKind(nullptr), '0');
  // Read to 15 characters: an unterminated frame field followed by more bytes.
  const char field[20] = {'0', '0', '1', '9', '7', '0', '0', '0', '0', '0', '0', '0', '0', '0', '1', 'x', 'y'};
  EXPECT_EQ(DerivedAccountKind(field), '8');
}

}  // namespace
