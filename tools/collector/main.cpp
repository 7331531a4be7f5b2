// collector [--port N] [--listen ADDR] [--token TOKEN] [--db FILE] [--max-db-mb N] [--record FILE]
// [--config FILE]: see README.md, "Playtesting with the collector".
#include "tools/collector/Collector.h"

#include <pthread.h>
#include <signal.h>

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

// Returns the exit status for a wrong command line, 2, so that main can return the call directly;
// failures while running give 1.
int Usage(const std::string& problem = "") {
    if (!problem.empty()) {
        std::cerr << "collector: " << problem << '\n';
    }
    std::cerr << "usage: collector [--port N] [--listen ADDR] [--token TOKEN] [--db FILE] [--max-db-mb N] "
                 "[--record FILE] [--config FILE]\n";
    return 2;
}

std::optional<long> Number(const std::string& text, long low, long high) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "80x" leaves end on the x and is
    // refused. The empty text needs its own test, because there end already points at the
    // terminator. A number too large for long is clamped to the limit of the type, which the range
    // check then rejects for the ranges used here.
    if (text.empty() || *end != '\0' || parsed < low || parsed > high) {
        return std::nullopt;
    }
    return parsed;
}

// Letters, digits and "-._~": it goes into a cookie and a query as it is.
bool IsTokenText(const std::string& token) {
    for (const char c : token) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_' && c != '~') {
            return false;
        }
    }
    return !token.empty();
}

} // namespace

int main(int argc, char** argv) {
    int port = 8700;
    collector::CollectorOptions options;
    options.ConfigDocument = COLLECTOR_DEFAULT_CONFIG;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Every option takes a value, so the loop moves on by two arguments. A last argument
        // without one ends in the usage text, whatever it is. When an option is repeated, the
        // later value replaces the earlier.
        if (i + 1 >= argc) {
            return Usage();
        }
        const std::string value = argv[++i];
        if (option == "--port") {
            // With port 0 the system picks a free port; the number printed below is the one Bind
            // returned.
            const auto parsed = Number(value, 0, 65535);
            if (!parsed) {
                return Usage("--port takes a number from 0 to 65535");
            }
            port = static_cast<int>(*parsed);
        } else if (option == "--listen") {
            options.ListenAddress = value;
        } else if (option == "--token") {
            if (!IsTokenText(value)) {
                return Usage("--token takes letters, digits and - . _ ~");
            }
            options.Token = value;
        } else if (option == "--db") {
            options.Database = value;
        } else if (option == "--max-db-mb") {
            const auto parsed = Number(value, 1, 1 << 20);
            if (!parsed) {
                return Usage("--max-db-mb takes a number of megabytes from 1 to 1048576");
            }
            // Widened before multiplying, since the largest value, 1048576 MB, is 2 to the power
            // of 40 bytes and would not fit a 32-bit long.
            options.MaxDatabaseBytes = static_cast<std::uint64_t>(*parsed) * 1024 * 1024;
        } else if (option == "--record") {
            options.RecordFile = value;
        } else if (option == "--config") {
            options.ConfigDocument = value;
        } else {
            return Usage();
        }
    }
    try {
        collector::Collector server(options);
        const int bound = server.Bind(port);
        // The server's threads inherit the blocked signals, so only sigwait below sees them.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        // Has to come before Start, as a thread takes over the signal mask only at the moment it
        // is created.
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
        server.Start();
        // The origin to put into the game's settings, on a line of its own, once it is served.
        const std::string host = options.ListenAddress.find(':') == std::string::npos
                                     ? options.ListenAddress
                                     : "[" + options.ListenAddress + "]";
        // The only line on standard output, so a script can read the origin from there; endl
        // flushes it at once even into a pipe. The rest goes to standard error.
        std::cout << "http://" << host << ':' << bound << std::endl;
        std::cerr << "collector: storing into " << options.Database.string() << " (at most "
                  << options.MaxDatabaseBytes / (1024 * 1024) << " MB), serving "
                  << options.ConfigDocument.string();
        if (options.RecordFile) {
            std::cerr << ", recording to " << options.RecordFile->string();
        }
        // Prints the word TOKEN and not the token, which keeps the secret out of the terminal and
        // its logs.
        std::cerr << "; the page is at http://" << host << ':' << bound << '/'
                  << (options.Token ? "?token=TOKEN" : "") << std::endl;
        int received = 0;
        // Holds the main thread until SIGINT or SIGTERM arrives. Stop then runs as ordinary code,
        // free of the limits on what a signal handler may call.
        sigwait(&stopSignals, &received);
        server.Stop();
    } catch (const std::invalid_argument& error) {
        return Usage(error.what());
    } catch (const std::exception& error) {
        std::cerr << "collector: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
