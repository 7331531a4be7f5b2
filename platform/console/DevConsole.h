#pragma once
// The developer console: named commands with typed arguments, run from a line of text such as
// "MtlSet 2". Arguments are separated by spaces; double quotes keep spaces inside one argument
// ("level \"1 2\""), and a backslash inside quotes escapes a quote or a backslash. Results and
// errors go to the console log. "help" is built in: it lists the commands, or with a name,
// shows that command's usage.
#include "platform/core/Event.h"
#include "platform/core/Installed.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace vanta {

enum class ConsoleArgumentType { Int, Float, Bool, String };

// "int", "float", "bool", "string".
const char* ConsoleArgumentTypeName(ConsoleArgumentType type);

struct ConsoleParameter {
    std::string Name;
    // The candidates offered while this argument is typed; bool arguments offer false and true
    // when none is given.
    std::function<std::vector<std::string>()> Completion = nullptr;
};

class DevConsole {
public:
    using Value = std::variant<int, float, bool, std::string>;

    DevConsole() = default;
    DevConsole(const DevConsole&) = delete;
    DevConsole& operator=(const DevConsole&) = delete;

    // Registers a command whose handler takes int, float, bool or std::string arguments, named
    // by `parameters` in order (unnamed ones are called arg1, arg2 ...). A command registered
    // again under the same name replaces the earlier one. Throws ArgumentError for a name that
    // is empty, holds spaces or quotes, or is "help", and for more parameters than arguments.
    template <typename Handler>
    void Register(const std::string& name, const std::string& description, Handler handler,
                  std::vector<ConsoleParameter> parameters = {});
    // Returns whether the command was registered.
    bool Unregister(const std::string& name);
    bool HasCommand(const std::string& name) const;
    // Registered names in alphabetical order, "help" included.
    std::vector<std::string> CommandNames() const;

    // "MtlSet <number:int>". Throws KeyNotFoundError for an unknown command.
    std::string Usage(const std::string& name) const;
    // One line per command: its usage, then its description.
    std::string HelpText() const;

    // Parses and runs one line. Unknown commands, a wrong number of arguments, arguments of the
    // wrong type and errors thrown by the handler are written to the console log as errors;
    // returns whether the command ran and finished without error. A blank line does nothing.
    bool Execute(const std::string& line);
    // Raised with every line given to Execute, before it runs, so that a recording keeps it.
    Event<const std::string&>& Executing() { return _executing; }

    // Candidates for the word being typed at the end of a partial line: command names while
    // the first word is typed, afterwards the candidates of the argument at that position,
    // keeping those that start with what is typed so far.
    std::vector<std::string> Complete(const std::string& partialLine) const;

    // The installed console, which commands are registered with and scripts run on;
    // InvalidOperationError when none is installed (release builds install none).
    static DevConsole& Current();

private:
    struct Parameter {
        std::string Name;
        ConsoleArgumentType Type;
        std::function<std::vector<std::string>()> Completion;
    };
    struct Command {
        std::string Description;
        std::vector<Parameter> Parameters;
        std::function<void(std::vector<Value>&)> Invoke;
    };

    template <typename T> struct ArgumentOf;
    template <typename F> struct Signature : Signature<decltype(&F::operator())> {};
    template <typename R, typename... A> struct Signature<R (*)(A...)> {
        using Arguments = std::tuple<std::decay_t<A>...>;
    };
    template <typename C, typename R, typename... A> struct Signature<R (C::*)(A...)> {
        using Arguments = std::tuple<std::decay_t<A>...>;
    };
    template <typename C, typename R, typename... A> struct Signature<R (C::*)(A...) const> {
        using Arguments = std::tuple<std::decay_t<A>...>;
    };

    void Add(const std::string& name, Command command, std::size_t argumentCount,
             std::vector<ConsoleParameter>& parameters);
    void Help(const std::vector<std::string>& words) const;
    static std::string UsageOf(const std::string& name, const Command& command);

    std::map<std::string, Command> _commands;
    Event<const std::string&> _executing;
};

template <> struct DevConsole::ArgumentOf<int> {
    static constexpr ConsoleArgumentType Type = ConsoleArgumentType::Int;
};
template <> struct DevConsole::ArgumentOf<float> {
    static constexpr ConsoleArgumentType Type = ConsoleArgumentType::Float;
};
template <> struct DevConsole::ArgumentOf<bool> {
    static constexpr ConsoleArgumentType Type = ConsoleArgumentType::Bool;
};
template <> struct DevConsole::ArgumentOf<std::string> {
    static constexpr ConsoleArgumentType Type = ConsoleArgumentType::String;
};

template <typename Handler>
void DevConsole::Register(const std::string& name, const std::string& description, Handler handler,
                          std::vector<ConsoleParameter> parameters) {
    using Arguments = typename Signature<std::decay_t<Handler>>::Arguments;
    constexpr std::size_t count = std::tuple_size_v<Arguments>;
    Command command;
    command.Description = description;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (command.Parameters.push_back({{}, ArgumentOf<std::tuple_element_t<I, Arguments>>::Type, nullptr}),
         ...);
        command.Invoke = [handler = std::move(handler)](std::vector<Value>& values) mutable {
            handler(std::get<std::tuple_element_t<I, Arguments>>(std::move(values[I]))...);
        };
    }
    (std::make_index_sequence<count>{});
    Add(name, std::move(command), count, parameters);
}

template <> inline constexpr bool IsInstalledService<DevConsole> = true;

} // namespace vanta
