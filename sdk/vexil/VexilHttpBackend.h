#pragma once
// Posts one log body per request: cleaned of control characters, limited to the configured size,
// with project, type, user id and version in the query.
#include "sdk/http/HttpRequest.h"
#include "sdk/http/HttpResponse.h"
#include "sdk/http/IRequestResponseManager.h"
#include "sdk/vexil/IVexilBackend.h"
#include "sdk/vexil/VexilConfig.h"

#include <memory>
#include <string>
#include <string_view>

namespace korvane::tessel::vexil {

using HttpManager = network::IRequestResponseManager<network::HttpRequestPtr, network::HttpResponsePtr>;
using HttpManagerPtr = std::shared_ptr<HttpManager>;

class VexilHttpBackend : public IVexilBackend {
public:
    // ArgumentNullError naming "config" or "httpManager" when one is missing.
    VexilHttpBackend(VexilConfigPtr config, HttpManagerPtr httpManager);

    std::vector<char32_t> GetFrobiddenSymbols() const override { return GetDefaultFrobiddenSymbols(); }
    zelotasks::IZeloTaskPtr<> Send(const std::string& project, const std::string& logBody,
                                   const std::optional<std::string>& logType,
                                   const std::optional<std::string>& uid,
                                   const std::optional<std::string>& version) override;
    zelotasks::IZeloTaskPtr<> Send(const std::string& projectName, const std::vector<std::uint8_t>& logBody,
                                   const std::optional<std::string>& logType,
                                   const std::optional<std::string>& uid,
                                   const std::optional<std::string>& version) override;

    // U+0000 to U+001F except line feed and carriage return, and U+007F.
    static std::vector<char32_t> GetDefaultFrobiddenSymbols();

private:
    zelotasks::IZeloTaskPtr<> SendInternal(std::string project, std::vector<std::uint8_t> bytes,
                                           std::optional<std::string> logType, std::optional<std::string> uid,
                                           std::optional<std::string> version);
    std::string BuildRequestUri(const std::string& project, const std::optional<std::string>& logType,
                                const std::optional<std::string>& uid,
                                const std::optional<std::string>& version) const;

    VexilConfigPtr _config;
    HttpManagerPtr _httpManager;
    std::string _url;
};

} // namespace korvane::tessel::vexil
