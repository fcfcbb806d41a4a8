/*
 * Creates a P-256 key and a certificate signed with that same key, writes both as PEM files and
 * hands out their paths. All the work happens in the constructor, so the paths are ready once the
 * object exists. The destructor removes the directory, so the object must outlive whatever still
 * opens the files by path.
 */
#pragma once
// A throw-away self-signed certificate for the loopback TLS server, made with OpenSSL in a temp folder.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine::test {

class TestCertificate {
 public:
  // subjectAltNames as OpenSSL writes them, e.g. "IP:127.0.0.1,DNS:localhost".
  explicit TestCertificate(const std::string& subjectAltNames) {
    // mkdtemp overwrites the trailing X characters in place, so it needs a writable buffer, which
    // then holds the real directory name.
    std::string pattern = (std::filesystem::temp_directory_path() / "idiom-net-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    certPath_ = (dir_ / "cert.pem").string();
    keyPath_ = (dir_ / "key.pem").string();

    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) throw std::runtime_error("OpenSSL could not make a key");
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // A start one hour back tolerates a peer whose clock runs slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Idiom Ladder test server"), -1, -1, 0);
    // The name still belongs to the certificate, so it is not freed here.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    AddExtension(cert, &ctx, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, &ctx, NID_subject_alt_name, subjectAltNames.c_str());
    // The signature covers the fields and extensions, so signing has to come after they are all
    // set.
    if (X509_sign(cert, key, EVP_sha256()) == 0) throw std::runtime_error("X509_sign failed");

    FILE* f = std::fopen(certPath_.c_str(), "w");
    PEM_write_X509(f, cert);
    std::fclose(f);
    f = std::fopen(keyPath_.c_str(), "w");
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  ~TestCertificate() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // A copy would remove the same directory a second time, under the other object's feet.
  TestCertificate(const TestCertificate&) = delete;
  TestCertificate& operator=(const TestCertificate&) = delete;

  const std::string& CertPath() const { return certPath_; }
  const std::string& KeyPath() const { return keyPath_; }

 private:
  static void AddExtension(X509* cert, X509V3_CTX* ctx, int nid, const char* value) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
    if (!ext) throw std::runtime_error(std::string("bad certificate extension ") + value);
    // OpenSSL adds its own copy at the end (-1), so ext is still ours to free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }

  std::filesystem::path dir_;
  std::string certPath_;
  std::string keyPath_;
};

}  // namespace engine::test
