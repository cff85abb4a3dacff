// Error ids and texts of the simulated exchange's answers (texts in GB18030).
#pragma once

namespace ctpsim {

// A literal type, so the constants below are built at compile time and depend on no start-up order
// between source files; the braces fill id first, then text.
struct ErrorText {
  int id;
  // Points at a string literal, so it stays valid for the whole run and is never freed. Its length
  // counts bytes, and a Chinese character takes more than one.
  const char* text;
};

// inline gives one object for the whole program, however many source files include the header.
inline constexpr ErrorText kErrInvalidLogin{3, "不合法的登录"};
inline constexpr ErrorText kErrUserNotActive{4, "用户不活跃"};
inline constexpr ErrorText kErrNotLoggedIn{6, "还没有登录"};
inline constexpr ErrorText kErrNoPrivilege{9, "没有权限"};
inline constexpr ErrorText kErrBrokerNotFound{12, "经纪公司不存在"};
inline constexpr ErrorText kErrInvestorNotFound{13, "找不到投资者"};
inline constexpr ErrorText kErrOldPasswordMismatch{14, "原口令不匹配"};
inline constexpr ErrorText kErrBadField{15, "报单字段有误"};
inline constexpr ErrorText kErrInstrumentNotFound{16, "找不到合约"};
inline constexpr ErrorText kErrInstrumentNotTrading{17, "合约不能交易"};
inline constexpr ErrorText kErrDuplicateOrderRef{22, "报单重复"};
inline constexpr ErrorText kErrBadActionField{23, "报单操作字段有误"};
inline constexpr ErrorText kErrOrderNotFound{25, "撤单找不到相应报单"};
inline constexpr ErrorText kErrUnsuitableStatus{26, "报单已全成交或已撤销，不能再撤"};
inline constexpr ErrorText kErrUnsupported{27, "不支持的功能"};
// Three ids tell apart what is too small when closing: this one the whole position, 50 today's
// part, 51 yesterday's.
inline constexpr ErrorText kErrOverClose{30, "平仓量超过持仓量"};
inline constexpr ErrorText kErrInsufficientMoney{31, "资金不足"};
inline constexpr ErrorText kErrNotConfirmed{42, "结算结果未确认"};
inline constexpr ErrorText kErrOverCloseToday{50, "平今仓位不足"};
inline constexpr ErrorText kErrOverCloseYesterday{51, "平昨仓位不足"};
inline constexpr ErrorText kErrAuthFailed{63, "客户端认证失败"};
inline constexpr ErrorText kErrNotAuthenticated{64, "客户端未认证"};
inline constexpr ErrorText kErrWeakPassword{131, "密码强度不够，请修改密码"};
inline constexpr ErrorText kErrPasswordExpired{141, "密码已过期，请修改密码"};
inline constexpr ErrorText kErrBankNotRegistered{201, "银行账户未签约"};
inline constexpr ErrorText kErrBankPassword{202, "银行密码错误"};
inline constexpr ErrorText kErrFundPassword{203, "资金密码错误"};
inline constexpr ErrorText kErrBankInsufficient{204, "银行余额不足"};
inline constexpr ErrorText kErrWithdrawQuota{205, "可取资金不足"};
inline constexpr ErrorText kErrBadAmount{206, "转账金额无效"};
inline constexpr ErrorText kErrNewPassword{207, "新口令不合要求"};

}  // namespace ctpsim
