// collector [--port N] [--record FILE] [--config FILE]: see README.md, "the local collector".
#include "tools/collector/Collector.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

namespace {

int Usage() {
    std::cerr << "usage: collector [--port N] [--record FILE] [--config FILE]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int port = 8700;
    collector::CollectorOptions options{COLLECTOR_DEFAULT_CONFIG, "collector.jsonl"};
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            return Usage();
        }
        const std::string value = argv[++i];
        if (option == "--port") {
            char* end = nullptr;
            const long parsed = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || parsed < 0 || parsed > 65535) {
                return Usage();
            }
            port = static_cast<int>(parsed);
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
        if (bound < 0) {
            std::cerr << "collector: cannot listen on 127.0.0.1:" << port << '\n';
            return 1;
        }
        // The server's threads inherit the blocked signals, so only sigwait below sees them.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
        std::thread listener([&server] { server.Listen(); });
        // A stop before the server runs would be lost and the listener never end; the origin is
        // printed only once it runs, so a caller that has it can always stop it.
        while (!server.IsRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The origin to put into the game's settings, on a line of its own.
        std::cout << "http://127.0.0.1:" << bound << std::endl;
        std::cerr << "collector: recording to " << options.RecordFile.string() << ", serving "
                  << options.ConfigDocument.string() << '\n';
        int received = 0;
        sigwait(&stopSignals, &received);
        server.Stop();
        listener.join();
    } catch (const std::exception& error) {
        std::cerr << "collector: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
