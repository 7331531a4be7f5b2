#include "tests/support/LocalHttpServer.h"
#include "tests/support/PollLoop.h"

#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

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
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, Certificate, Certificate, nullptr, nullptr, 0);
        X509_EXTENSION* alternative =
            X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
        X509_add_ext(Certificate, alternative, -1);
        X509_EXTENSION_free(alternative);
        X509_sign(Certificate, Key, EVP_sha256());
    }
    std::string Pem() const {
        BIO* out = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(out, Certificate);
        char* data = nullptr;
        const long length = BIO_get_mem_data(out, &data);
        std::string pem(data, static_cast<std::size_t>(length));
        BIO_free(out);
        return pem;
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
    vanta::ScopedInstall<vanta::WebRequestDriver> installed(driver);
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

TEST(TlsTest, RedirectKeepsHttpsAndNeverGoesDownToHttp) {
    vanta::testing::LocalHttpServer plain;
    plain.Server().Get("/hello", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("plain", "text/plain");
    });
    plain.Start();
    SelfSignedCertificate certificate;
    vanta::testing::LocalHttpServer secure(
        std::make_unique<httplib::SSLServer>(certificate.Certificate, certificate.Key), "https");
    secure.Server().Get("/hello", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("secure", "text/plain");
    });
    secure.Server().Get("/same", [&](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(secure.Url("/hello"));
    });
    secure.Server().Get("/down", [&](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(plain.Url("/hello"));
    });
    secure.Start();
    vanta::WebRequestDriver driver;
    driver.SetTrustedAuthorities(certificate.Pem());
    vanta::ScopedInstall<vanta::WebRequestDriver> installed(driver);
    vanta::testing::PollLoop loop{driver};

    vanta::WebRequest same(secure.Url("/same"));
    auto sameDone = same.Send();
    ASSERT_TRUE(loop.Until([&] { return sameDone->IsDone(); }));
    EXPECT_EQ(same.Result(), vanta::WebRequestResult::Success) << same.Error().value_or("");
    EXPECT_EQ(same.Text(), "secure");

    vanta::WebRequest down(secure.Url("/down"));
    auto downDone = down.Send();
    ASSERT_TRUE(loop.Until([&] { return downDone->IsDone(); }));
    EXPECT_EQ(down.Result(), vanta::WebRequestResult::ConnectionError);
    EXPECT_NE(down.Error().value_or("").find("http"), std::string::npos) << down.Error().value_or("");
    EXPECT_TRUE(down.Data().empty());
    EXPECT_TRUE(plain.Seen().empty());
}

} // namespace
