#include "tests/game/ui/UiBaseFixture.h"

#include "game/ui/BaseUI.h"
#include "game/ui/EULA.h"
#include "game/ui/EulaHelper.h"
#include "platform/core/Settings.h"
#include "platform/engine/Application.h"
#include "platform/ui/Text.h"

namespace {

class ProbeScreen : public BaseUI {
public:
    vanta::CancellationToken Token() const { return _cancellationToken->Token(); }
    bool HasScope() const { return _cancellationToken != nullptr; }
};

class BaseUITest : public UiBaseTest {
protected:
    void SetUp() override {
        Load("Screens");
        screen = &Engine->CreateObject("Screen").AddComponent<ProbeScreen>();
    }
    ProbeScreen* screen = nullptr;
};

TEST_F(BaseUITest, HideWithoutShowOnlyDeactivates) {
    screen->Hide();
    EXPECT_FALSE(screen->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(screen->HasScope());
}

TEST_F(BaseUITest, HidingTwiceCancelsTheScopeOnce) {
    screen->Show();
    int cancels = 0;
    auto registration = screen->Token().Register([&] { ++cancels; });
    screen->Hide();
    screen->Hide();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(screen->GetSceneObject().ActiveSelf());
}

TEST_F(BaseUITest, SecondShowStartsANewScopeAndLeavesTheOldOneRunning) {
    screen->Hide();
    screen->Show();
    EXPECT_TRUE(screen->GetSceneObject().ActiveSelf());
    vanta::CancellationToken first = screen->Token();
    screen->Show();
    vanta::CancellationToken second = screen->Token();
    EXPECT_FALSE(first == second);
    EXPECT_FALSE(first.IsCancellationRequested());
    screen->Hide();
    EXPECT_TRUE(second.IsCancellationRequested());
    EXPECT_FALSE(first.IsCancellationRequested());
}

TEST_F(BaseUITest, DestroyingAShownScreenEndsItsScope) {
    screen->Show();
    vanta::CancellationToken token = screen->Token();
    Engine->Destroy(screen->GetSceneObject());
    Engine->Frame();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(Logged.empty()) << Logged.front();
}

class EulaTest : public UiBaseTest {
protected:
    EulaTest() {
        vanta::Application::SetUrlOpener([this](const std::string& url) {
            Opened.push_back(url);
            return true;
        });
    }
    ~EulaTest() override { vanta::Application::SetUrlOpener(nullptr); }
    std::vector<std::string> Opened;

private:
    vanta::Settings _values{R"({"publisher_site": "https://publisher.example.com"})", "CARVELLA_TEST_"};
    vanta::ScopedInstall<const vanta::Settings> _settings{_values};
};

TEST_F(EulaTest, PromptIsShownUntilTheFlagHoldsExactlyOne) {
    struct Case {
        std::optional<int> stored;
        bool shown;
    };
    for (const Case& c : {Case{std::nullopt, true}, Case{1, false}, Case{2, true}, Case{0, true}}) {
        Store->DeleteAll();
        if (c.stored) {
            vanta::Prefs::SetInt(EulaHelper::IsEulaOpenedKey, *c.stored);
        }
        Load("Screens");
        EXPECT_EQ(Object("Canvas").Children()[0]->ActiveSelf(), c.shown)
            << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing");
    }
}

TEST_F(EulaTest, PressingTheButtonStoresTheFlagOpensThePageAndHides) {
    Load("Screens");
    Events->Press("Canvas/Eula/Accept");
    EXPECT_EQ(Opened, std::vector<std::string>{"https://publisher.example.com/en/eula/"});
    EXPECT_EQ(Store->GetInt(EulaHelper::IsEulaOpenedKey), 1);
    EXPECT_TRUE(EulaHelper::IsEulaOpened());
    EXPECT_FALSE(Object("Canvas").Children()[0]->ActiveSelf());
}

TEST(EulaUrl, WithoutAPublisherSiteNothingIsOpened) {
    auto store = vanta::KeyValueStore::OpenInMemory();
    vanta::ScopedInstall<vanta::KeyValueStore> prefs(*store);
    vanta::testing::LogCapture quiet(vanta::testing::LogCapture::Discard());
    std::vector<std::string> opened;
    vanta::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EulaHelper::OpenEula();
    vanta::Application::SetUrlOpener(nullptr);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(EulaHelper::IsEulaOpened());
}

TEST_F(UiBaseTest, ProjectNameShowsTheProductName) {
    vanta::Application::SetInfo({"Carvella Test", "1.2.3"});
    Load("Screens");
    EXPECT_EQ(Get<vanta::ui::Text>("Canvas/Title").GetText(), "Carvella Test");
}

} // namespace
