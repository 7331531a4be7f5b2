/*
 * Takes one HTTP transfer from its settings to a result by way of a libcurl easy handle. The
 * setters work until Send, which either queues a failure at once or builds the handle and gives it
 * to the driver. During the transfer libcurl calls OnHeader, OnBody and OnProgress with this
 * object's address, and they fill in the response. FinishTransfer then turns libcurl's code into a
 * result and frees the handle, and Deliver marks the request done and raises the completion. Abort
 * records its failure and joins that path through the driver's queue, while Dispose cuts the
 * request off from both driver and operation.
 */
#include "WebRequest.h"

#include "CurlLibrary.h"
#include "Endpoints.h"
#include "WebRequestDriver.h"

#include "platform/core/Errors.h"

#include <algorithm>
#include <cctype>

namespace vanta {

namespace {

constexpr const char* AbortedMessage = "Request aborted";

// The sizes must be compared first, because std::equal reads as many characters of b as a has.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// RFC 9110 token: what a method or a header name may be made of.
bool IsToken(const std::string& text) {
    // Spaces, colons and control characters are not in the set, so a method or header name cannot
    // contain what ends it on the wire.
    static const std::string extra = "!#$%&'*+-.^_`|~";
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || extra.find(static_cast<char>(c)) != std::string::npos;
    });
}

std::string Trim(const std::string& text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    // A text of nothing but white space has no first character to keep and gives an empty string.
    if (begin == std::string::npos) {
        return {};
    }
    auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// The body could not be kept (out of memory in the write callback).
bool IsDataProcessingFailure(CURLcode code) {
    // libcurl reports this code when a callback takes fewer bytes than it was given. OnHeader
    // running out of memory ends here as well; a body over the limit is sorted out earlier by its
    // flag.
    return code == CURLE_WRITE_ERROR;
}

bool StartsSecure(const std::string& url) {
    // The size test guards begin() + 6. Only the URL's side is lowered, as the pattern is in lower
    // case already.
    return url.size() >= 6 && std::equal(url.begin(), url.begin() + 6, "https:", [](unsigned char a, char b) {
               return std::tolower(a) == b;
           });
}

std::string BodyTooLargeMessage(std::size_t limit) {
    return "The response body exceeds the limit of " + std::to_string(limit) + " bytes";
}

// libcurl passes a total of 0 while the length is unknown, which gives 0 here instead of a
// division by zero. 30 of 120 bytes give 0.25.
float Fraction(std::int64_t now, std::int64_t total) {
    return total > 0 ? std::clamp(static_cast<float>(now) / static_cast<float>(total), 0.0f, 1.0f) : 0.0f;
}

} // namespace

const char* WebRequestResultName(WebRequestResult result) {
    switch (result) {
    case WebRequestResult::InProgress:
        return "InProgress";
    case WebRequestResult::Success:
        return "Success";
    case WebRequestResult::ConnectionError:
        return "ConnectionError";
    case WebRequestResult::ProtocolError:
        return "ProtocolError";
    case WebRequestResult::DataProcessingError:
        return "DataProcessingError";
    }
    // Reached only by a value outside the enum. Without a default label in the switch, a compiler
    // can warn about an enumerator that has no case.
    return "InProgress";
}

WebRequest::WebRequest(std::string url, std::string method)
    : _url(std::move(url)), _method(std::move(method)) {
    // The check reads the member because the parameter has been moved from. Case is kept: "get"
    // passes, but ConfigureHandle does not treat it as "GET" and sends it as a custom method.
    if (!IsToken(_method)) {
        throw ArgumentError("'" + _method + "' is not a valid HTTP method", "method");
    }
}

WebRequest::~WebRequest() {
    Dispose();
}

// The settings are frozen from Send on because libcurl reads the upload bytes in place; replacing
// them during a transfer would free memory still in use. Disposed is tested first so that it gets
// its own error type.
void WebRequest::ThrowIfNotConfigurable() const {
    if (_state == State::Disposed) {
        throw ObjectDisposedError("WebRequest");
    }
    if (_state != State::Created) {
        throw InvalidOperationError("A web request cannot be changed once it has been sent");
    }
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    ThrowIfNotConfigurable();
    if (!IsToken(name)) {
        throw ArgumentError("'" + name + "' is not a valid HTTP header name", "name");
    }
    // A line break would let the value start a header or a request of its own.
    if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
        throw ArgumentError("The value of header '" + name + "' holds a line break or a NUL", "value");
    }
    for (auto& header : _requestHeaders) {
        if (EqualsIgnoreCase(header.first, name)) {
            // The header keeps its place and the spelling of its first use: setting "accept" after
            // "Accept" changes only the value.
            header.second = value;
            return;
        }
    }
    _requestHeaders.emplace_back(name, value);
}

std::optional<std::string> WebRequest::GetRequestHeader(const std::string& name) const {
    for (const auto& header : _requestHeaders) {
        if (EqualsIgnoreCase(header.first, name)) {
            return header.second;
        }
    }
    return std::nullopt;
}

void WebRequest::SetUploadData(std::vector<std::uint8_t> data, std::string contentType) {
    ThrowIfNotConfigurable();
    // The content type becomes a header line of its own, so it obeys the rule for header values.
    // The explicit length 3 brings the NUL into the set, which would otherwise end before it.
    if (contentType.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
        throw ArgumentError("The content type holds a line break or a NUL", "contentType");
    }
    _uploadData = std::move(data);
    _uploadContentType = std::move(contentType);
}

void WebRequest::SetTimeout(int seconds) {
    ThrowIfNotConfigurable();
    if (seconds < 0) {
        throw ArgumentOutOfRangeError("seconds", "The timeout cannot be negative");
    }
    _timeoutSeconds = seconds;
}

void WebRequest::SetMaxBodySize(std::size_t bytes) {
    ThrowIfNotConfigurable();
    // A limit of 0 lets only an empty body through, since OnBody refuses the first byte.
    _maxBodySize = bytes;
}

void WebRequest::SetConnectTimeout(int seconds) {
    ThrowIfNotConfigurable();
    if (seconds < 0) {
        throw ArgumentOutOfRangeError("seconds", "The connect timeout cannot be negative");
    }
    _connectTimeoutSeconds = seconds;
}

void WebRequest::SetLowSpeedLimit(int bytesPerSecond, int seconds) {
    ThrowIfNotConfigurable();
    // Both values are checked before either is stored, so a refused call leaves the earlier pair
    // whole.
    if (bytesPerSecond < 0) {
        throw ArgumentOutOfRangeError("bytesPerSecond", "The low-speed limit cannot be negative");
    }
    if (seconds < 0) {
        throw ArgumentOutOfRangeError("seconds", "The low-speed time cannot be negative");
    }
    _lowSpeedBytesPerSecond = bytesPerSecond;
    _lowSpeedSeconds = seconds;
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::Send() {
    if (_state == State::Disposed) {
        throw ObjectDisposedError("WebRequest");
    }
    if (_state != State::Created) {
        throw InvalidOperationError("A web request can be sent only once");
    }
    // std::make_shared cannot reach the private constructor; this class can, as a friend.
    _operation = std::shared_ptr<WebRequestAsyncOperation>(new WebRequestAsyncOperation(this));
    // The driver is remembered so that Abort and Dispose turn to the one that got the request,
    // even if another becomes current meanwhile.
    _driver = &WebRequestDriver::Current();
    _state = State::Running;

    // An abort made before Send wins over an unset endpoint. Both failures go through the queue
    // instead of completing here, so the caller has the operation in hand before its completion is
    // raised.
    if (_abortRequested) {
        Fail(WebRequestResult::ConnectionError, AbortedMessage);
        _driver->QueueCompletion(*this);
    } else if (auto endpoint = Endpoints::UnsetEndpointOf(_url)) {
        Fail(WebRequestResult::ConnectionError, Endpoints::NotConfiguredMessage(*endpoint));
        _driver->QueueCompletion(*this);
    } else {
        ConfigureHandle();
        _driver->Start(*this);
    }
    return _operation;
}

void WebRequest::ConfigureHandle() {
    CURL* handle = Curl().easy_init();
    if (!handle) {
        throw InvalidOperationError("libcurl could not create a transfer");
    }
    // Stored before anything else can throw, so that ReleaseHandle will free it.
    _handle = handle;
    // libcurl writes into this buffer during the transfer, so it belongs to the request. The zero
    // first byte lets FinishTransfer see whether any text was written.
    _errorBuffer = std::make_unique<char[]>(CURL_ERROR_SIZE);
    _errorBuffer[0] = '\0';

    Curl().easy_setopt(handle, CURLOPT_URL, _url.c_str());
    // Lets code that holds only the easy handle find the request again.
    Curl().easy_setopt(handle, CURLOPT_PRIVATE, this);
    Curl().easy_setopt(handle, CURLOPT_ERRORBUFFER, _errorBuffer.get());
    // Peer and host verification stay at libcurl's defaults (on).
    if (const auto& pem = _driver->TrustedAuthorities()) {
        // CURL_BLOB_COPY makes libcurl take its own copy, so this local struct may go out of
        // scope.
        curl_blob authorities{const_cast<char*>(pem->data()), pem->size(), CURL_BLOB_COPY};
        Curl().easy_setopt(handle, CURLOPT_CAINFO_BLOB, &authorities);
        // Clears the default certificate directory, so that it does not add authorities to the
        // given ones.
        Curl().easy_setopt(handle, CURLOPT_CAPATH, nullptr);
    }
    // The constructor does not look at the URL, so this is where schemes such as file or ftp are
    // refused.
    Curl().easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect keeps the scheme or goes up to https, never down to plain text.
    Curl().easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, StartsSecure(_url) ? "https" : "http,https");
    Curl().easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    // An eleventh redirect ends the transfer with an error, which FinishTransfer reports as a
    // ConnectionError.
    Curl().easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    // Removing a transfer that is still resolving must not wait for the resolver thread.
    Curl().easy_setopt(handle, CURLOPT_QUICK_EXIT, 1L);
    // easy_setopt is variadic and reads a long here; an int passed without the cast would not be
    // converted.
    Curl().easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(_timeoutSeconds));
    Curl().easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(_connectTimeoutSeconds));
    Curl().easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(_lowSpeedBytesPerSecond));
    Curl().easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(_lowSpeedSeconds));
    // Refused early when the length is announced; OnBody holds the limit for the rest.
    Curl().easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_maxBodySize));
    // Typed variables, so a callback signature that drifts from libcurl's fails to compile.
    curl_write_callback onBody = &WebRequest::OnBody;
    curl_write_callback onHeader = &WebRequest::OnHeader;
    curl_xferinfo_callback onProgress = &WebRequest::OnProgress;
    Curl().easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
    Curl().easy_setopt(handle, CURLOPT_WRITEDATA, this);
    Curl().easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
    Curl().easy_setopt(handle, CURLOPT_HEADERDATA, this);
    Curl().easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
    Curl().easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    // Progress calls are off by default in libcurl, so OnProgress would not run without this.
    Curl().easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

    // Upload data decides the shape of the request, except for HEAD, which drops it. A PUT with
    // three bytes has a body; a POST without data has none, but still posts fields of length zero.
    const bool hasBody = !_uploadData.empty() && _method != "HEAD";
    const bool postsFields = hasBody || _method == "POST";
    if (_method == "HEAD") {
        Curl().easy_setopt(handle, CURLOPT_NOBODY, 1L);
    } else if (hasBody) {
        // The bytes stay owned by this request, which outlives the transfer.
        Curl().easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_uploadData.size()));
        // The size set above lets the body hold zero bytes; without it libcurl would measure the
        // data as a C string.
        Curl().easy_setopt(handle, CURLOPT_POSTFIELDS, _uploadData.data());
        if (_method != "POST") {
            // Setting the post fields has made this a POST; the custom request changes only the
            // method name sent, so a PUT carries its body in the same way.
            Curl().easy_setopt(handle, CURLOPT_CUSTOMREQUEST, _method.c_str());
        }
    } else if (_method == "POST") {
        // Setting the fields is what selects POST here, and the zero size announces an empty body.
        Curl().easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
        Curl().easy_setopt(handle, CURLOPT_POSTFIELDS, "");
    } else if (_method == "GET") {
        Curl().easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else {
        Curl().easy_setopt(handle, CURLOPT_CUSTOMREQUEST, _method.c_str());
    }

    auto append = [this](const std::string& line) {
        _headerList = Curl().slist_append(_headerList, line.c_str());
    };
    // A content type given with the upload data beats a Content-Type request header, which the
    // loop then skips so that only one is sent. With an empty one, the request header stands.
    const bool ownContentType = hasBody && !_uploadContentType.empty();
    for (const auto& [name, value] : _requestHeaders) {
        if (ownContentType && EqualsIgnoreCase(name, "Content-Type")) {
            continue;
        }
        // "Name:" would remove a header in libcurl; "Name;" sends it with an empty value.
        append(value.empty() ? name + ";" : name + ": " + value);
    }
    if (ownContentType) {
        append("Content-Type: " + _uploadContentType);
    } else if (postsFields && !GetRequestHeader("Content-Type")) {
        // Without this libcurl labels every body as a form.
        append("Content-Type:");
    }
    if (!GetRequestHeader("Expect")) {
        // Large bodies would otherwise wait for a "100 Continue" some servers never send.
        append("Expect:");
    }
    // libcurl does not copy this list, so it must live until the handle is cleaned up.
    Curl().easy_setopt(handle, CURLOPT_HTTPHEADER, _headerList);
}

// Before Send this only leaves a flag for Send to act on; once the transfer has finished it does
// nothing. Bytes received before an abort stay in Data().
void WebRequest::Abort() {
    if (_state == State::Created) {
        _abortRequested = true;
        return;
    }
    if (_state != State::Running) {
        return;
    }
    if (_driver) {
        // The driver has to let go first: libcurl wants an easy handle out of its multi handle
        // before it is cleaned up.
        _driver->Stop(*this);
    }
    ReleaseHandle();
    Fail(WebRequestResult::ConnectionError, AbortedMessage);
    if (_driver) {
        _driver->QueueCompletion(*this);
    }
}

// May be called repeatedly, as the destructor does after an explicit call. The driver forgets the
// request before the handle is freed, so it is not left with a pointer to either.
void WebRequest::Dispose() {
    if (_state == State::Disposed) {
        return;
    }
    if (_driver) {
        _driver->Forget(*this);
        _driver = nullptr;
    }
    ReleaseHandle();
    if (_operation) {
        // A caller may hold the operation longer than the request lives, so its back pointer is
        // cleared and its callbacks are dropped.
        _operation->_request = nullptr;
        _operation->Completed.Clear();
        _operation.reset();
    }
    _state = State::Disposed;
}

void WebRequest::Fail(WebRequestResult result, std::string error) {
    _result = result;
    // Clears the status so that a transfer which broke off after its headers does not show one.
    // The state is left to the callers and Deliver.
    _responseCode = 0;
    _error = std::move(error);
}

void WebRequest::FinishTransfer(int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    // The flag comes first: OnBody's refusal arrives as a write error and would otherwise carry
    // libcurl's general text instead of the limit.
    if (_bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        Fail(WebRequestResult::DataProcessingError, BodyTooLargeMessage(_maxBodySize));
        // The part already received is dropped so that it cannot be taken for a whole body.
        _data = {};
    } else if (code == CURLE_OK) {
        long status = 0;
        Curl().easy_getinfo(_handle, CURLINFO_RESPONSE_CODE, &status);
        _responseCode = status;
        // A 404 is a ProtocolError with its status line as the error text, while its body and
        // headers stay readable; 399 still counts as Success.
        if (status >= 400) {
            _result = WebRequestResult::ProtocolError;
            _error = _statusLine;
        } else {
            _result = WebRequestResult::Success;
        }
    } else {
        // The buffer's text tells more about this transfer than the general text for the code,
        // which serves when libcurl wrote nothing.
        Fail(IsDataProcessingFailure(code) ? WebRequestResult::DataProcessingError
                                           : WebRequestResult::ConnectionError,
             _errorBuffer[0] != '\0' ? std::string(_errorBuffer.get())
                                     : std::string(Curl().easy_strerror(code)));
    }
    // Comes last because reading the status needs the handle.
    ReleaseHandle();
}

void WebRequest::Deliver() {
    // Set before the progress is read, so that a successful transfer reports 1 even when its
    // length was never announced.
    _state = State::Done;
    _operation->SetProgress(DownloadProgress());
    // The operation may be the last thing keeping itself alive through a callback's capture.
    auto operation = _operation;
    // A callback may destroy this request, so no member is touched after this call.
    operation->Complete();
}

void WebRequest::ReleaseHandle() {
    // A request that never got a handle does not call Curl() here, so destroying it does not load
    // the library.
    if (_handle) {
        Curl().easy_cleanup(static_cast<CURL*>(_handle));
        _handle = nullptr;
    }
    if (_headerList) {
        // Freed after the handle that refers to it. Both pointers are cleared, which makes a
        // second call harmless.
        Curl().slist_free_all(_headerList);
        _headerList = nullptr;
    }
}

float WebRequest::UploadProgress() const {
    // A body of unknown length has no total and would stay at 0, so success counts as complete; a
    // request that uploaded nothing also ends at 1.
    if (_state == State::Done && _result == WebRequestResult::Success) {
        return 1.0f;
    }
    return Fraction(_uploadNow, _uploadTotal);
}

float WebRequest::DownloadProgress() const {
    if (_state == State::Done && _result == WebRequestResult::Success) {
        return 1.0f;
    }
    return Fraction(_downloadNow, _downloadTotal);
}

std::size_t WebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    std::size_t length = size * count;
    // Compares with the room left, so no sum can overflow and the difference cannot drop below
    // zero. With a limit of 100 and 90 bytes kept, a chunk of 10 fits exactly and one of 20 is
    // refused.
    if (length > request->_maxBodySize - std::min(request->_maxBodySize, request->_data.size())) {
        request->_bodyTooLarge = true;
        return 0; // libcurl ends the transfer with a write error
    }
    // An exception must not pass through libcurl's C code, so running out of memory becomes a
    // short count.
    try {
        if (request->_data.empty()) {
            // One allocation for a body of announced size, instead of a copy at every doubling.
            curl_off_t announced = -1;
            Curl().easy_getinfo(request->_handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
            // The announced length is trusted for the reservation only within the limit.
            if (announced > 0 && static_cast<std::uint64_t>(announced) <= request->_maxBodySize) {
                request->_data.reserve(static_cast<std::size_t>(announced));
            }
        }
        request->_data.insert(request->_data.end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return 0; // libcurl ends the transfer with a write error
    }
    return length;
}

std::size_t WebRequest::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    std::size_t length = size * count;
    try {
        // libcurl hands over one header line at a time, without a terminating NUL, so the length
        // has to be given.
        std::string line(data, length);
        if (line.rfind("HTTP/", 0) == 0) {
            // Each response (an interim 1xx, a redirect, the final one) starts afresh.
            request->_statusLine = Trim(line);
            request->_responseHeaders.clear();
        } else if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            if (!request->_responseHeaders.empty() && !Trim(line).empty()) {
                // A line that starts with white space continues the header before it: "a" followed
                // by a line "\tb" becomes "a b".
                request->_responseHeaders.back().second += " " + Trim(line);
            }
        } else if (auto colon = line.find(':'); colon != std::string::npos) {
            // Splitting at the first colon keeps later ones in the value, as in a Location header.
            // The blank line that ends the headers has no colon and is passed over.
            request->_responseHeaders.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return length;
}

int WebRequest::OnProgress(void* self, std::int64_t downloadTotal, std::int64_t downloadNow,
                           std::int64_t uploadTotal, std::int64_t uploadNow) {
    auto* request = static_cast<WebRequest*>(self);
    request->_downloadTotal = downloadTotal;
    request->_downloadNow = downloadNow;
    request->_uploadTotal = uploadTotal;
    request->_uploadNow = uploadNow;
    // Send creates the operation before the driver starts the transfer, so it exists here.
    request->_operation->SetProgress(request->DownloadProgress());
    // Any other value would make libcurl abort the transfer.
    return 0;
}

} // namespace vanta
