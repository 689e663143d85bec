#pragma once

#include <openssl/ssl.h>

#include <filesystem>
#include <memory>
#include <string>

namespace ov410::test {

// A self-signed certificate with a fresh key, which never leaves the process.
class Certificate {
 public:
  // The name has the form "IP:127.0.0.1" or "DNS:example.com".
  explicit Certificate(const std::string& name);

  // Writes the public part, for a client to trust.
  void WriteTo(const std::filesystem::path& file) const;

  // Makes a server present it.
  void UseIn(SSL_CTX* context) const;

 private:
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
  std::unique_ptr<X509, decltype(&X509_free)> certificate_;
};

}  // namespace ov410::test
