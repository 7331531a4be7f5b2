// The collector fed by real runs of the game, its page opened in headless chromium: what the page
// shows is what the API says, every chart is drawn, and it survives a restart of the collector.
#include "HeadlessChromium.h"
#include "tests/support/CollectorProcess.h"
#include "tests/support/RunGame.h"
#include "tests/support/ScratchDirectory.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <optional>
#include <regex>

namespace {

using carvellatest::CollectorProcess;
using carvellatest::HeadlessChromium;
using ::testing::HasSubstr;
using ::testing::Not;

// The collector is started with this token. Api and the recording request send it as a Bearer
// header, the browser as the token query parameter, since a page opened by its URL sets no such
// header.
constexpr const char* Token = "page-test-token";
// Would become a real element if the page inserted it as HTML. The type parameter posted below
// carries the same text percent-encoded, for example %3C for the opening bracket.
const std::string Markup = "<b id=\"injected\">markup</b> in a title";

// One scratch directory holds the store, the settings, the script and the game's data, so
// successive Play calls are successive starts of one installation. _dir is declared before
// _collector, so it is built first and destroyed last.
class CollectorPageTest : public ::testing::Test {
protected:
    CollectorPageTest() { Start(); }

    // Serves as the restart too: the old process object goes before a new one is built on the same
    // collector.sqlite. The settings are written again because Origin is read from the new object.
    void Start() {
        _collector.reset();
        _collector.emplace(std::vector<std::string>{"--db", Path("collector.sqlite"), "--token", Token});
        const std::string origin = _collector->Origin;
        std::ofstream(Path("settings.json")) << nlohmann::json{
            {"stats_endpoint", origin},
            {"vexil_endpoint", origin},
            {"config_server_dev", origin},
            {"config_server_prod", origin}}.dump();
    }
    carvellatest::Outcome Play(const std::string& script) const {
        std::ofstream(Path("script.txt")) << script;
        return carvellatest::RunGame("--headless --data-dir '" + Path("data") + "' --settings '" +
                                         Path("settings.json") + "' --script '" + Path("script.txt") + "'",
                                     _dir.Path(), 120, carvellatest::LetCrashesThrough());
    }
    // Without an answer the failed EXPECT is followed by a null value. A body that is not JSON
    // gives a discarded value, as parse is told not to throw.
    nlohmann::json Api(const std::string& path) {
        httplib::Client client(Origin());
        const auto answer = client.Get(path, {{"Authorization", std::string("Bearer ") + Token}});
        EXPECT_TRUE(answer && answer->status == 200) << path;
        return answer ? nlohmann::json::parse(answer->body, nullptr, false) : nlohmann::json();
    }
    std::string Path(const std::string& name) const { return (_dir.Path() / name).string(); }
    const std::string& Origin() const { return _collector->Origin; }

private:
    testsupport::ScratchDirectory _dir{"carvella_collector_page"};
    std::optional<CollectorProcess> _collector;
};

// Returns the first capture group of the first match, so the pattern needs one. The "(none)" text
// makes a missing element fail the comparisons below with a readable value.
std::string Match(const std::string& text, const std::string& pattern) {
    std::smatch found;
    return std::regex_search(text, found, std::regex(pattern)) ? found[1].str() : std::string("(none)");
}

TEST_F(CollectorPageTest, ThreeStartsAndACrashShowOnThePageInABrowserAndAfterARestart) {
#ifndef CARVELLA_CHEATS
    GTEST_SKIP() << "a release build has no console command to crash with";
#endif
    const auto chromium = HeadlessChromium::Find();
    if (!chromium) {
        // A skip could go unnoticed in CI, so a missing browser is a failure there and a skip
        // elsewhere.
        if (std::getenv("CI")) {
            FAIL() << "chromium is not on PATH in CI: ./dev setup installs it";
        }
        GTEST_SKIP()
            << "chromium is not on PATH (./dev setup installs it): the page is not tried in a browser";
    }

    // A first start that opens the licence agreement without its address (an error is forwarded)
    // and ends paused; a second that crashes after a frame-rate report; a third that delivers the
    // crash report and the warning about a damaged one.
    const auto first = Play(
        "wait 1\npress UI/OpenSettings\nwait 0.1\npress UI/Settings/Panel/Eula\nwait 1\npause\nwait 30\n");
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    const auto second = Play("wait 90\nconsole crash segv\n");
    ASSERT_EQ(second.ExitCode, 128 + SIGSEGV) << second.Err;
    // Planted between the second and third runs so that the third start finds it. The stream
    // creates no folders, so data/crashes must already exist from the earlier runs.
    std::ofstream(Path("data/crashes/crash-000000000001-1.crash")) << "not a report";
    const auto third = Play("wait 60\n");
    ASSERT_EQ(third.ExitCode, 0) << third.Err;
    httplib::Client game(Origin());
    // Posting under the game's own id keeps the extra log on the same player, so the summary still
    // counts one.
    const std::string uid = Match(carvellatest::ReadFile(Path("data/device_id")), "(\\w+)");
    ASSERT_TRUE(game.Post("/addlog?v=2&project=Daxcarvella&type=%3Cb%20id%3D%22injected%22%3Emarkup%3C%2Fb%"
                          "3E%20in%20a%20title&uid=" +
                              uid,
                          "{\"build\": \"" CARVELLA_VERSION_TEXT
                          "\",\n\"platform\": \"Linux\",\n\"logtype\": \"Warning\"\n}\n\n" +
                              Markup + "\n",
                          "text/plain"));

    const nlohmann::json summary = Api("/api/summary");
    EXPECT_EQ(summary.at("players"), 1);
    EXPECT_EQ(summary.at("sessions"), 3);
    EXPECT_EQ(summary.at("crashes"), 1);
    EXPECT_GE(summary.at("logs"), 3) << "the error, the warning and the markup";
    const nlohmann::json logs = Api("/api/logs");
    EXPECT_THAT(logs.dump(), HasSubstr("Endpoint 'publisher_site' is not configured"));
    EXPECT_THAT(logs.dump(), HasSubstr("crash-000000000001-1.crash is damaged"));
    const nlohmann::json crashes = Api("/api/crashes");
    // An ASSERT, as crashes[0] is read next. Neither the damaged file nor the posted markup may
    // count as a crash.
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_EQ(crashes[0].at("what"), "SIGSEGV (invalid memory access)");
    EXPECT_EQ(crashes[0].at("level"), 0);
    EXPECT_THAT(std::string(crashes[0].at("stack")), HasSubstr("carvella: main+"));

    // From here on the answers come from the reopened store, so the page is checked against data
    // that survived the restart.
    Start();
    EXPECT_EQ(Api("/api/summary"), summary) << "the store outlives the collector";

    HeadlessChromium browser(*chromium, Path("chromium"));
    const auto page = browser.DumpDom(Origin() + "/?token=" + Token);
    ASSERT_EQ(page.ExitCode, 0) << page.Err;
    const std::string& dom = page.Out;
    ASSERT_EQ(Match(dom, "<body[^>]*data-ready=\"(\\w+)\""), "true") << dom;
    for (const char* key : {"players", "sessions", "events", "logs", "crashes"}) {
        // dump() turns the number 3 into the text 3, which is what the element has to hold up to
        // its next tag.
        EXPECT_EQ(Match(dom, std::string("id=\"summary-") + key + "\">([^<]*)<"), summary.at(key).dump())
            << key;
    }
    for (const char* chart : {"days", "lengths", "levels", "fps"}) {
        const std::string marks =
            Match(dom, std::string("<svg id=\"chart-") + chart + "\"[^>]*data-marks=\"(\\d+)\"");
        // The pattern rejects "0" and also "(none)", so a chart missing from the page fails just
        // as an empty one does.
        EXPECT_THAT(marks, ::testing::MatchesRegex("[1-9][0-9]*")) << chart << " drew nothing";
    }
    // A serialised text node escapes angle brackets but keeps its quotes, so a title set as text
    // reads like this.
    EXPECT_THAT(dom, HasSubstr("&lt;b id=\"injected\"&gt;markup&lt;/b&gt; in a title"));
    EXPECT_THAT(dom, Not(HasSubstr("<b id=\"injected\">"))) << "a title is text, not markup";
    const std::string link = "/api/crashes/" + crashes[0].at("id").dump() + "/recording";
    EXPECT_THAT(dom, HasSubstr("href=\"" + link + "\""));
    // Everything the page refers to is on its own origin.
    const std::regex reference("(?:src|href)=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(dom.begin(), dom.end(), reference); it != std::sregex_iterator();
         ++it) {
        const std::string target = (*it)[1].str();
        // A target such as //host/x starts with a slash too but names another host, hence the
        // second condition.
        EXPECT_TRUE(target.starts_with("/") && !target.starts_with("//")) << target;
    }

    httplib::Client client(Origin());
    const auto recording = client.Get(link, {{"Authorization", std::string("Bearer ") + Token}});
    ASSERT_TRUE(recording);
    // The first and the last line together show that the recording arrived whole.
    EXPECT_THAT(recording->body, ::testing::StartsWith("recording 1\n"));
    EXPECT_THAT(recording->body, ::testing::EndsWith("\nend\n"));

    // Kept with the build for a person to look at.
    const char* build = std::getenv("CARVELLA_BINARY_DIR");
    const std::filesystem::path screenshot =
        build ? std::filesystem::path(build) / "collector-page.png" : std::filesystem::path(Path("page.png"));
    const auto shot = browser.Screenshot(Origin() + "/?token=" + Token, screenshot, 1280, 1400);
    ASSERT_EQ(shot.ExitCode, 0) << shot.Err;
    EXPECT_THAT(carvellatest::ReadFile(screenshot), ::testing::StartsWith("\x89PNG"));
}

} // namespace
