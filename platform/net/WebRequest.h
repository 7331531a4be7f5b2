#pragma once
// The engine's web request: one HTTP transfer driven by the WebRequestDriver, which reports its
// completion on the main thread from inside WebRequestDriver::Poll().
#include "platform/core/AsyncOperation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct curl_slist;

namespace vanta {

class WebRequest;
class WebRequestDriver;

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

// "InProgress", "Success", "ConnectionError", "ProtocolError", "DataProcessingError".
const char* WebRequestResultName(WebRequestResult result);

class WebRequestAsyncOperation final : public AsyncOperation {
public:
    // The request this operation reports on; nullptr once the request has been released.
    WebRequest* Request() const { return _request; }

private:
    friend class WebRequest;
    explicit WebRequestAsyncOperation(WebRequest* request) : _request(request) {}
    WebRequest* _request;
};

class WebRequest {
public:
    using Header = std::pair<std::string, std::string>;

    // Outside data is bounded: a body above this fails the request instead of filling memory.
    static constexpr std::size_t DefaultMaxBodySize = 32u * 1024u * 1024u;
    static constexpr int DefaultConnectTimeoutSeconds = 30;
    // A transfer slower than this many bytes per second for this many seconds fails, so a
    // server that accepts and never answers cannot hold a request open for ever.
    static constexpr int DefaultLowSpeedBytesPerSecond = 1;
    static constexpr int DefaultLowSpeedSeconds = 60;

    WebRequest(std::string url, std::string method = "GET");
    // Aborts a transfer in flight; no completion callback runs afterwards.
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Url() const { return _url; }
    const std::string& Method() const { return _method; }

    // One value per name, names compared ignoring case: setting a name again replaces its value.
    // Raises ArgumentError for a name that is not an HTTP token or a value holding a line break.
    void SetRequestHeader(const std::string& name, const std::string& value);
    std::optional<std::string> GetRequestHeader(const std::string& name) const;
    // The raw bytes sent as the body (not for HEAD); an empty contentType sends no Content-Type.
    void SetUploadData(std::vector<std::uint8_t> data, std::string contentType);
    // Whole seconds for the whole transfer; 0 means no limit.
    void SetTimeout(int seconds);
    int Timeout() const { return _timeoutSeconds; }
    // The largest response body kept, in bytes; a longer one fails as a data processing error.
    void SetMaxBodySize(std::size_t bytes);
    std::size_t MaxBodySize() const { return _maxBodySize; }
    // Whole seconds for connecting (name lookup, TCP and TLS); 0 means no limit of its own.
    void SetConnectTimeout(int seconds);
    int ConnectTimeout() const { return _connectTimeoutSeconds; }
    // A transfer below bytesPerSecond for `seconds` seconds fails; 0 seconds turns the check off.
    void SetLowSpeedLimit(int bytesPerSecond, int seconds);
    int LowSpeedBytesPerSecond() const { return _lowSpeedBytesPerSecond; }
    int LowSpeedSeconds() const { return _lowSpeedSeconds; }

    // Starts the transfer on WebRequestDriver::Current(). A request is sent once.
    std::shared_ptr<WebRequestAsyncOperation> Send();
    // Stops the transfer; it completes on the next poll as a connection error "Request aborted".
    // Aborting before Send makes Send complete that way without touching the network.
    void Abort();
    // Frees the transfer; an in-flight one is aborted and its completion is never reported.
    void Dispose();

    bool IsDone() const { return _state == State::Done; }
    WebRequestResult Result() const { return _result; }
    // The HTTP status of the final response; 0 when none was received or the transfer failed.
    long ResponseCode() const { return _responseCode; }
    // The transport's error text, or the status line of a response with status >= 400.
    const std::optional<std::string>& Error() const { return _error; }
    const std::vector<std::uint8_t>& Data() const { return _data; }
    // Hands the downloaded bytes over without a copy; Data() is empty afterwards.
    std::vector<std::uint8_t> TakeData() { return std::exchange(_data, {}); }
    std::string Text() const { return std::string(_data.begin(), _data.end()); }
    // Headers of the final response in the order received; repeated names are kept.
    const std::vector<Header>& ResponseHeaders() const { return _responseHeaders; }
    std::uint64_t DownloadedBytes() const { return _data.size(); }
    float UploadProgress() const;
    float DownloadProgress() const;

private:
    friend class WebRequestDriver;
    enum class State { Created, Running, Finishing, Done, Disposed };

    void ThrowIfNotConfigurable() const;
    void ConfigureHandle();
    void Fail(WebRequestResult result, std::string error);
    // Called by the driver: the transfer ended with this libcurl code (a CURLcode).
    void FinishTransfer(int curlCode);
    // Called by the driver inside Poll: raises the operation's completion.
    void Deliver();
    void ReleaseHandle();

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int OnProgress(void* self, std::int64_t downloadTotal, std::int64_t downloadNow,
                          std::int64_t uploadTotal, std::int64_t uploadNow);

    std::string _url;
    std::string _method;
    std::vector<Header> _requestHeaders;
    std::vector<std::uint8_t> _uploadData;
    std::string _uploadContentType;
    int _timeoutSeconds = 0;
    std::size_t _maxBodySize = DefaultMaxBodySize;
    int _connectTimeoutSeconds = DefaultConnectTimeoutSeconds;
    int _lowSpeedBytesPerSecond = DefaultLowSpeedBytesPerSecond;
    int _lowSpeedSeconds = DefaultLowSpeedSeconds;
    bool _bodyTooLarge = false;
    bool _abortRequested = false;

    State _state = State::Created;
    WebRequestDriver* _driver = nullptr;
    void* _handle = nullptr; // CURL, which libcurl declares as void
    curl_slist* _headerList = nullptr;
    std::unique_ptr<char[]> _errorBuffer;
    std::shared_ptr<WebRequestAsyncOperation> _operation;
    // Its place among the requests its driver sent to the network; none for one that failed before.
    std::optional<std::uint64_t> _networkNumber;

    WebRequestResult _result = WebRequestResult::InProgress;
    long _responseCode = 0;
    std::optional<std::string> _error;
    std::string _statusLine;
    std::vector<std::uint8_t> _data;
    std::vector<Header> _responseHeaders;
    std::int64_t _downloadTotal = 0, _downloadNow = 0, _uploadTotal = 0, _uploadNow = 0;
};

} // namespace vanta
