// Scene and template text read through simdjson must give exactly what nlohmann's parser gives:
// the same tree with the same kind of every number, or the same error with the same message.
#include "platform/engine/JsonText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using nlohmann::json;

namespace {

bool SameTree(const json& a, const json& b) {
    if (a.type() != b.type()) {
        return false;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) {
            return false;
        }
        for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
            if (left.key() != right.key() || !SameTree(*left, *right)) {
                return false;
            }
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!SameTree(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    return a.dump() == b.dump();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string expectedError;
    json expected;
    try {
        expected = json::parse(text);
    } catch (const json::exception& error) {
        expectedError = error.what();
    }
    try {
        const json actual = vanta::ParseJsonText(text);
        if (!expectedError.empty() || !SameTree(actual, expected)) {
            std::abort();
        }
    } catch (const json::exception& error) {
        if (expectedError != error.what()) {
            std::abort();
        }
    }
    return 0;
}
