#include "tests/support/LocalHttpServer.h"
#include "tests/support/PollLoop.h"

#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace {

// A certificate for 127.0.0.1 that no authority signed.
struct SelfSignedCertificate {
    EVP_PKEY* Key = EVP_EC_gen("P-256");
    X509* Certificate = X509_new();

    SelfSignedCertificate() {
        ASN1_INTEGER_set(X509_get_serialNumber(Certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(Certificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(Certificate), 3600);
        X509_set_pubkey(Certificate, Key);
        X509_NAME* name = X509_get_subject_name(Certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(Certificate, name);
        X509_sign(Certificate, Key, EVP_sha256());
    }
    ~SelfSignedCertificate() {
        X509_free(Certificate);
        EVP_PKEY_free(Key);
    }
};

TEST(TlsTest, UntrustedCertificateIsRejected) {
    SelfSignedCertificate certificate;
    vanta::testing::LocalHttpServer server(
        std::make_unique<httplib::SSLServer>(certificate.Certificate, certificate.Key), "https");
    server.Server().Get("/hello", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hello", "text/plain");
    });
    server.Start();
    vanta::WebRequestDriver driver;
    vanta::ScopedWebRequestDriver installed(driver);
    vanta::testing::PollLoop loop{driver};

    vanta::WebRequest request(server.Url("/hello"));
    auto operation = request.Send();
    ASSERT_TRUE(loop.Until([&] { return operation->IsDone(); }));
    EXPECT_EQ(request.Result(), vanta::WebRequestResult::ConnectionError);
    EXPECT_EQ(request.ResponseCode(), 0);
    EXPECT_TRUE(request.Data().empty());
    EXPECT_NE(request.Error().value_or("").find("certificate"), std::string::npos)
        << request.Error().value_or("");
}

} // namespace
