/*
 * Flattens a held exception into one log text, rethrowing it because an exception_ptr can be
 * inspected only by catching what it holds.
 */
#include "sdk/vexil/VexilManagerExtensions.h"

#include "platform/core/Errors.h"
#include "sdk/utils/ErrorDetails.h"

namespace korvane::tessel::vexil {

std::string VexilManagerExtensions::GetLogFromException(const std::exception_ptr& error) {
    if (!error) {
        throw vanta::NullReferenceError();
    }
    std::string typeName = "Exception";
    std::string message;
    std::optional<std::string> stackTrace;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        typeName = utils::ErrorDetails::TypeName(e);
        message = e.what();
        stackTrace = utils::ErrorDetails::StackTrace(e);
    } catch (...) {
        // A thrown value outside std::exception, such as an int, gives "Exception: unknown error "
        // and then "StackTrace is null" on the next line.
        message = "unknown error";
    }
    std::string log = typeName + ": " + message + " ";
    log += stackTrace ? "\n" + *stackTrace : std::string("\nStackTrace is null");
    return log;
}

} // namespace korvane::tessel::vexil
