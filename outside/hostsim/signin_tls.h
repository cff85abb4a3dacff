// The TLS identity of the sign-in and update server: a self-signed certificate for
// localhost and 127.0.0.1, made at start when the folder has none, and the server context.
#pragma once

#include <string>

typedef struct ssl_ctx_st SSL_CTX;

namespace hostsim {

constexpr char kTlsCertFile[] = "hostsim-cert.pem";
constexpr char kTlsKeyFile[] = "hostsim-key.pem";

// Loads dir/hostsim-cert.pem and dir/hostsim-key.pem, making both (atomically, the key
// readable by the owner only) when either is missing. Null with a reason on failure.
SSL_CTX* PrepareTlsServer(const std::string& dir, std::string* why);

}  // namespace hostsim
