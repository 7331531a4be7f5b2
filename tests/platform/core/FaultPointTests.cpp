/*
 * Tests that a fault point armed with a name and a count kills its process with SIGKILL, which is
 * why the deadly passes run in a forked child whose wait status the parent reads.
 */
#include "platform/core/FaultPoint.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vanta::FaultPoint;

TEST(FaultPointTest, TheCountthPassOfTheArmedPointKillsTheProcess) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Counts passes of exactly "save": load and savings do not count, so the kill comes at the
        // last Pass. If it did not, the child would exit with 0 and the parent's check would fail.
        FaultPoint::Arm("save:2");
        FaultPoint::Pass("load");
        FaultPoint::Pass("save");
        FaultPoint::Pass("savings");
        FaultPoint::Pass("save");
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

TEST(FaultPointTest, AnArmingThatIsNotANameAndACountIsRefused) {
    for (const char* text : {"save", "save:", "save:0", "save:-1", ":3", "save:2x"}) {
        EXPECT_THROW(FaultPoint::Arm(std::string_view(text)), vanta::ArgumentError) << text;
    }
}

} // namespace
