/*
 * Checks that Uri splits text into normalised parts and puts them back together, that UriBuilder
 * does the reverse, and that data strings are percent-escaped and restored. The parsing tests walk
 * tables of text, and what the constructor refuses with FormatError, TryParse must report as an
 * empty result. Builder output is compared as text and also sent back through Uri.
 */
#include "platform/core/Uri.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

using namespace vanta;

TEST(Uri, ParsesParts) {
    struct Case {
        std::string text, scheme, userInfo, host;
        int port;
        std::string path, query, fragment, absolute;
    };
    for (const auto& c : {
             Case{"https://stats.example.com", "https", "", "stats.example.com", 443, "/", "", "",
                  "https://stats.example.com/"},
             Case{"HTTP://Host:8080/a/b?x=1&y=2#top", "http", "", "host", 8080, "/a/b", "?x=1&y=2", "#top",
                  "http://host:8080/a/b?x=1&y=2#top"},
             Case{"http://u:p@h:80/p", "http", "u:p", "h", 80, "/p", "", "", "http://u:p@h/p"},
             Case{"http://[::1]:9000/x", "http", "", "[::1]", 9000, "/x", "", "", "http://[::1]:9000/x"},
             Case{"http://127.0.0.1?v=2", "http", "", "127.0.0.1", 80, "/", "?v=2", "",
                  "http://127.0.0.1/?v=2"},
             Case{"http://h/a b?q=\xC3\xA9", "http", "", "h", 80, "/a%20b", "?q=%C3%A9", "",
                  "http://h/a%20b?q=%C3%A9"},
             Case{"http://h/100%?a=%41", "http", "", "h", 80, "/100%25", "?a=%41", "",
                  "http://h/100%25?a=%41"},
             Case{"mailto:someone", "mailto", "", "", -1, "someone", "", "", "mailto:someone"},
         }) {
        const Uri uri(c.text);
        EXPECT_EQ(uri.Scheme(), c.scheme) << c.text;
        EXPECT_EQ(uri.UserInfo(), c.userInfo) << c.text;
        EXPECT_EQ(uri.Host(), c.host) << c.text;
        EXPECT_EQ(uri.Port(), c.port) << c.text;
        EXPECT_EQ(uri.AbsolutePath(), c.path) << c.text;
        EXPECT_EQ(uri.Query(), c.query) << c.text;
        EXPECT_EQ(uri.Fragment(), c.fragment) << c.text;
        EXPECT_EQ(uri.AbsoluteUri(), c.absolute) << c.text;
    }
}

TEST(Uri, RejectsInvalidText) {
    // Each text breaks one rule, among them a missing scheme, a scheme starting with a digit, an
    // empty host, a port above 65535 or with a letter in it, a bad bracketed address and a space
    // in scheme or host.
    for (const char* text : {"", "relative/path", "://x", "1http://h", "http://", "http://h:99999/",
                             "http://h:8x/", "http://[::1/", "http://[zz]/", "http://h o/", "ht tp://h"}) {
        EXPECT_THROW(Uri{text}, FormatError) << text;
        EXPECT_FALSE(Uri::TryParse(text).has_value()) << text;
    }
}

TEST(Uri, BuilderAssemblesAndRoundTrips) {
    UriBuilder builder;
    builder.Scheme = "https";
    builder.Host = "example.com";
    // 443 is the default for https, so the expected text omits it, and the path gains the slash it
    // was given without.
    builder.Port = 443;
    builder.Path = "addlog";
    builder.Query = "?v=2&project=p";
    EXPECT_EQ(builder.ToString(), "https://example.com/addlog?v=2&project=p");
    builder.Port = 8443;
    // A bare IPv6 address gets its brackets from the builder; without them its colons would run
    // into the port.
    builder.Host = "::1";
    EXPECT_EQ(builder.Uri().AbsoluteUri(), "https://[::1]:8443/addlog?v=2&project=p");

    const Uri original("http://h:81/p?a=1#f");
    EXPECT_EQ(UriBuilder(original).Uri(), original);
    builder.Path = "/my file";
    EXPECT_EQ(builder.ToString(), "https://[::1]:8443/my%20file?v=2&project=p");
    // Assigning the bad host is accepted; the error comes when Uri() assembles and checks the
    // parts.
    builder.Host = "bad host";
    EXPECT_THROW(builder.Uri(), FormatError);
}

TEST(Uri, DataEscapingRoundTrips) {
    struct Case {
        std::string raw, escaped;
    };
    for (const auto& c :
         {Case{"a b", "a%20b"}, Case{"AZaz09-._~", "AZaz09-._~"}, Case{"a=1&b/c?", "a%3D1%26b%2Fc%3F"},
          Case{"www\xE2\x96\xBA", "www%E2%96%BA"}, Case{"%", "%25"}, Case{"", ""}}) {
        EXPECT_EQ(EscapeDataString(c.raw), c.escaped);
        EXPECT_EQ(UnescapeDataString(c.escaped), c.raw);
    }
    // The byte FF cannot occur in UTF-8, so it is replaced by U+FFFD before escaping, and this
    // input does not round-trip.
    EXPECT_EQ(EscapeDataString("\xFF"), "%EF%BF%BD");
    EXPECT_EQ(UnescapeDataString("100%"), "100%");
    // Unescaping is lenient: a "%" without two hex digits after it stays as it is, and hex digits
    // may be in either case.
    EXPECT_EQ(UnescapeDataString("%zz%4"), "%zz%4");
    EXPECT_EQ(UnescapeDataString("%e2%96%ba"), "\xE2\x96\xBA");
}
