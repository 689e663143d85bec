#include "tests/websvc/certificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace ov410::test {
namespace {

void Require(bool succeeded) {
  if (!succeeded) throw std::runtime_error("OpenSSL failed on the test's certificate");
}

}  // namespace

Certificate::Certificate(const std::string& name)
    : key_(EVP_EC_gen("P-256"), EVP_PKEY_free), certificate_(X509_new(), X509_free) {
  constexpr long kHour = 60 * 60;
  X509* certificate = certificate_.get();
  Require(key_ && certificate);
  X509_set_version(certificate, X509_VERSION_3);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  X509_gmtime_adj(X509_getm_notBefore(certificate), -kHour);
  X509_gmtime_adj(X509_getm_notAfter(certificate), kHour);
  X509_set_pubkey(certificate, key_.get());

  X509_NAME* subject = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
  X509_set_issuer_name(certificate, subject);

  const std::unique_ptr<X509_EXTENSION, decltype(&X509_EXTENSION_free)> alternative_name(
      X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, name.c_str()),
      X509_EXTENSION_free);
  Require(alternative_name && X509_add_ext(certificate, alternative_name.get(), -1));
  Require(X509_sign(certificate, key_.get(), EVP_sha256()) > 0);
}

void Certificate::WriteTo(const std::filesystem::path& file) const {
  const std::unique_ptr<BIO, decltype(&BIO_free)> output(BIO_new_file(file.c_str(), "w"), BIO_free);
  Require(output && PEM_write_bio_X509(output.get(), certificate_.get()));
}

void Certificate::UseIn(SSL_CTX* context) const {
  Require(SSL_CTX_use_certificate(context, certificate_.get()) == 1 &&
          SSL_CTX_use_PrivateKey(context, key_.get()) == 1);
}

}  // namespace ov410::test
