; The texts of the exchange connection's own result codes, by code; the exchange's codes keep the texts it answers with.
[Error]
10000=交易服务器登录失败
10001=没有数据
10004=客户端认证失败
11000=行权撤销超时, 尚未得到确认
