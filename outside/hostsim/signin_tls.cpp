#include "signin_tls.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "platform/atomicfile.h"

namespace hostsim {

namespace {

std::string Reason() {
  unsigned long e = ERR_get_error();
  ERR_clear_error();
  if (!e) return "unknown error";
  const char* r = ERR_reason_error_string(e);
  return r ? r : "error " + std::to_string(e);
}

// Writes the PEM text the writer produces over path, atomically, with the given bits.
template <class Writer>
bool WritePem(const std::string& path, unsigned mode, Writer&& write) {
  BIO* mem = BIO_new(BIO_s_mem());
  if (!mem) return false;
  bool ok = write(mem);
  char* data = nullptr;
  long size = BIO_get_mem_data(mem, &data);
  ok = ok && size >= 0 && platform::WriteFileAtomically(path, std::string_view(data, size_t(size)), mode);
  if (size > 0) OPENSSL_cleanse(data, size_t(size));  // a private key stays in no freed memory
  BIO_free(mem);
  return ok;
}

bool MakeIdentity(const std::string& certPath, const std::string& keyPath, std::string* why) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  bool ok = key && cert;
  if (ok) {
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), long(getpid()) ^ long(time(nullptr)));
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24 * 365);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      ok = ok && ext && X509_add_ext(cert, ext, -1) == 1;
      X509_EXTENSION_free(ext);
    }
    ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
  }
  ok = ok && WritePem(keyPath, 0600, [&](BIO* out) {
         return PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
       });
  ok = ok && WritePem(certPath, 0644, [&](BIO* out) { return PEM_write_bio_X509(out, cert) == 1; });
  if (!ok) *why = "cannot make the TLS certificate in " + certPath + ": " + Reason();
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

}  // namespace

SSL_CTX* PrepareTlsServer(const std::string& dir, std::string* why) {
  std::string certPath = dir + "/" + kTlsCertFile, keyPath = dir + "/" + kTlsKeyFile;
  if ((access(certPath.c_str(), R_OK) != 0 || access(keyPath.c_str(), R_OK) != 0) &&
      !MakeIdentity(certPath, keyPath, why))
    return nullptr;
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx) {
    *why = "cannot make the TLS context: " + Reason();
    return nullptr;
  }
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  if (SSL_CTX_use_certificate_file(ctx, certPath.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, keyPath.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(ctx) != 1) {
    *why = "cannot load the TLS certificate " + certPath + ": " + Reason();
    SSL_CTX_free(ctx);
    return nullptr;
  }
  return ctx;
}

}  // namespace hostsim
