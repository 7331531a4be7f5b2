#pragma once
// The one-time licence-agreement flag and the page it leads to.
#include <string>

class EulaHelper {
public:
    static constexpr const char* IsEulaOpenedKey = "IsEulaOpened";
    // The setting holding the publisher's web site origin.
    static constexpr const char* PublisherSiteKey = "publisher_site";

    // True only when the store holds 1 under the flag's key.
    static bool IsEulaOpened();
    // Marks the agreement as opened, flushes the store, then opens the page in the browser.
    static void OpenEula();
    // The publisher's agreement page; empty when the publisher's site is not configured.
    static std::string EulaUrl();
};
