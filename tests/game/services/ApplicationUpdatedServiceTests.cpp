#include "ServicesFixture.h"

#include "game/services/ApplicationUpdatedService.h"

namespace {

class ApplicationUpdatedServiceTest : public ServicesTest {};

TEST_F(ApplicationUpdatedServiceTest, ReportsEachNewVersionOnceAcrossStarts) {
    struct Start {
        const char* Version;
        bool Updated;
    };
    // A fresh install, a restart, an update, a restart, and a version differing only in case.
    const Start starts[] = {{"1.0", true},  {"1.0", false}, {"1.1", true},  {"1.1", false},
                            {"1.1a", true}, {"1.1A", true}, {"1.1A", false}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.Version);
        vanta::Application::SetInfo({"Carvella", start.Version});
        ApplicationUpdatedService service;
        EXPECT_EQ(service.VersionUpdated(), start.Updated);
        EXPECT_EQ(Store->GetString("lastBuildVersionKey"), start.Version);
        // Written and flushed on an update; on a restart nothing is written at all.
        EXPECT_FALSE(Store->HasPendingChanges());
    }
}

TEST_F(ApplicationUpdatedServiceTest, RestartWritesNothing) {
    Store->SetString("lastBuildVersionKey", "1.0");
    ApplicationUpdatedService service;
    EXPECT_FALSE(service.VersionUpdated());
    EXPECT_TRUE(Store->HasPendingChanges()) << "the restart must not have flushed the store";
}

} // namespace
