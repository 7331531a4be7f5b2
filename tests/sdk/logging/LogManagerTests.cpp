/*
 * Checks how the process-wide log manager registers handlers and passes messages to them.
 * Recording handlers write their calls into one journal, so a single comparison proves both which
 * calls were made and their order across handlers. Because the manager is shared between tests,
 * the fixture removes the handlers and the responsible after each one. An installed responsible
 * can rewrite a message before the handlers see it, and errors thrown by a handler travel back
 * through the manager to the caller.
 */
#include "sdk/logging/DefaultLogResponsible.h"
#include "sdk/logging/LogManager.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace korvane::tessel::logging;

namespace {

// Records every call, in order, into a journal shared by all handlers of a test.
class RecordingHandler : public ILogHandler {
public:
    // The journal is held by reference and must outlive the handler, including its Uninit call.
    RecordingHandler(std::string name, std::vector<std::string>& journal)
        : _name(std::move(name)), _journal(journal) {}
    void Init() override {
        // Throws before writing to the journal, so a failed Init leaves no entry.
        if (FailInit) {
            throw vanta::IOError("no disk");
        }
        _journal.push_back(_name + ".Init");
    }
    void Uninit() override { _journal.push_back(_name + ".Uninit"); }
    void Log(const std::string& tag, LogLevel level, const std::string& message) override {
        _journal.push_back(_name + ".Log " + tag + " " + ToString(level) + " " + message);
        // Throws after writing to the journal, so the failing call itself remains visible in the
        // expected sequence.
        if (FailLog) {
            throw vanta::InvalidOperationError("handler failed");
        }
    }
    bool FailInit = false;
    bool FailLog = false;

private:
    std::string _name;
    std::vector<std::string>& _journal;
};

// Adds no behaviour; it exists as a distinct derived type for the lookups by type.
class OtherHandler : public RecordingHandler {
    using RecordingHandler::RecordingHandler;
};

class RenamingResponsible : public ILogResponsible {
public:
    // The return type is fully qualified because inside this class the name Log refers to the
    // method.
    korvane::tessel::logging::Log Log(const std::string&, LogLevel level,
                                      const std::string& message) override {
        // Changes the tag and the message but keeps the level, so a test can tell which values
        // came from the responsible.
        return {true, "X", level, message + "!"};
    }
};

class LogManagerTests : public ::testing::Test {
protected:
    void TearDown() override {
        // Handlers must go while the journal still exists, because unregistering calls Uninit,
        // which appends to it. Fixture members are destroyed after TearDown, so this order holds.
        LogManager::Instance().UregisterAll();
        // Without this reset, a responsible set by one test would go on rewriting messages in the
        // next.
        LogManager::Instance().LogResponsible = nullptr;
    }
    std::shared_ptr<RecordingHandler> Make(const std::string& name) {
        return std::make_shared<RecordingHandler>(name, journal);
    }
    std::vector<std::string> journal;
};

} // namespace

TEST_F(LogManagerTests, RegistrationInitsOnceAndUnregisteringUninits) {
    auto& manager = LogManager::Instance();
    // Logging with no handler registered is accepted and does nothing observable.
    manager.Log("t", LogLevel::Info, "nobody listens");

    auto a = Make("a");
    manager.RegisterLogHandler(a);
    // Registering the same object again neither adds a second entry nor repeats Init, so the later
    // message is journaled once.
    manager.RegisterLogHandler(a);
    EXPECT_EQ(manager.GetHandlerCount<RecordingHandler>(), 1u);
    manager.Log("t", LogLevel::Info, "m");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Init", "a.Log t Info m"}));

    manager.UnregisterLogHandler(a);
    // Unregistering a handler that is no longer registered is harmless and does not produce a
    // second Uninit.
    manager.UnregisterLogHandler(a);
    manager.Log("t", LogLevel::Info, "gone");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Init", "a.Log t Info m", "a.Uninit"}));
    EXPECT_EQ(manager.GetHandlerCount<RecordingHandler>(), 0u);
}

TEST_F(LogManagerTests, LogsToEveryHandlerInOrderAndUnregistersAllFrontToBack) {
    auto& manager = LogManager::Instance();
    manager.RegisterLogHandler(Make("a"));
    manager.RegisterLogHandler(Make("b"));
    manager.Log("tag", LogLevel::Exception, "boom");
    manager.UregisterAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Init", "b.Init", "a.Log tag Exception boom",
                                                 "b.Log tag Exception boom", "a.Uninit", "b.Uninit"}));
    // Counting by the interface type matches handlers of whatever concrete class, so zero here
    // means the manager is empty.
    EXPECT_EQ(manager.GetHandlerCount<ILogHandler>(), 0u);
}

TEST_F(LogManagerTests, ResponsibleRewritesWhatHandlersReceive) {
    auto& manager = LogManager::Instance();
    manager.RegisterLogHandler(Make("a"));
    manager.LogResponsible = std::make_shared<RenamingResponsible>();
    manager.Log("caller", LogLevel::Debug, "m");
    // The default responsible passes everything through, its false flag notwithstanding.
    manager.LogResponsible = std::make_shared<DefaultLogResponsible>();
    manager.Log("caller", LogLevel::Warning, "n");
    // The first message arrives with tag X and an added exclamation mark; after the replacement,
    // the second arrives unchanged.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Init", "a.Log X Debug m!", "a.Log caller Warning n"}));
}

TEST_F(LogManagerTests, HandlerErrorsReachTheCaller) {
    auto& manager = LogManager::Instance();
    auto failing = Make("bad");
    failing->FailInit = true;
    EXPECT_THROW(manager.RegisterLogHandler(failing), vanta::IOError);
    // Init runs as part of registration, and a handler whose Init throws is not kept.
    EXPECT_EQ(manager.GetHandlerCount<RecordingHandler>(), 0u);

    auto first = Make("a");
    first->FailLog = true;
    manager.RegisterLogHandler(first);
    manager.RegisterLogHandler(Make("b"));
    EXPECT_THROW(manager.Log("t", LogLevel::Error, "m"), vanta::InvalidOperationError);
    // The exception stops delivery at the first handler: "a" journaled the message before
    // throwing, and "b" received nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Init", "b.Init", "a.Log t Error m"}));
}

TEST_F(LogManagerTests, GetHandlerFindsTheFirstOfAType) {
    auto& manager = LogManager::Instance();
    // With no match the lookup returns a null pointer instead of throwing.
    EXPECT_EQ(manager.GetHandler<OtherHandler>(), nullptr);
    auto plain = Make("a");
    auto other = std::make_shared<OtherHandler>("o", journal);
    manager.RegisterLogHandler(plain);
    manager.RegisterLogHandler(other);
    EXPECT_EQ(manager.GetHandler<RecordingHandler>(), plain);
    EXPECT_EQ(manager.GetHandler<OtherHandler>(), other);
    // Lookup by type also accepts derived classes, so the OtherHandler counts as a
    // RecordingHandler too. That is also why registration order decides which one GetHandler
    // returns for the base type.
    EXPECT_EQ(manager.GetHandlerCount<RecordingHandler>(), 2u);
    EXPECT_EQ(manager.GetHandlerCount<OtherHandler>(), 1u);
}

TEST_F(LogManagerTests, HandlerMayUnregisterItselfWhileLogging) {
    auto& manager = LogManager::Instance();
    // Unregisters itself from inside Log, which changes the manager's handlers while a message is
    // being delivered.
    class SelfRemoving : public ILogHandler {
    public:
        void Init() override {}
        void Uninit() override {}
        void Log(const std::string&, LogLevel, const std::string&) override {
            LogManager::Instance().UnregisterLogHandler(Self.lock());
        }
        // A weak pointer, because a shared pointer to itself would form a cycle and the handler
        // would not be freed.
        std::weak_ptr<ILogHandler> Self;
    };
    auto self = std::make_shared<SelfRemoving>();
    self->Self = self;
    manager.RegisterLogHandler(self);
    manager.RegisterLogHandler(Make("b"));
    manager.Log("t", LogLevel::Info, "m");
    // Handler "b" comes after the one that removed itself and must still get the message exactly
    // once, so the removal may not disturb the delivery in progress.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.Init", "b.Log t Info m"}));
    EXPECT_EQ(manager.GetHandlerCount<SelfRemoving>(), 0u);
}
