/*
 * Checks the engine services that reach beyond the scene: the stored device identifier, the filter
 * in front of the URL opener, seeded random numbers, and images and sprites read from PNG bytes.
 * The first two tests run on the engine fixture and change static Application settings, which they
 * reset as their last steps; the address test also reads the fixture's captured log. The others
 * need no engine, so the sprite test sets up a log capture of its own.
 */
#include "EngineFixture.h"

#include "platform/engine/Application.h"
#include "platform/engine/Image.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace vanta::testing {
namespace {

using ::testing::HasSubstr;

// Only names a directory and clears away leftovers; it is not created here, so the code under test
// has to do that. The process id in the name keeps parallel test runs apart.
class TempDir {
public:
    explicit TempDir(const std::string& name)
        : Path(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(Path);
    }
    ~TempDir() { std::filesystem::remove_all(Path); }
    std::filesystem::path Path;
};

TEST_F(EngineTest, DeviceIdentifierIsKeptForTheInstallation) {
    TempDir first("vanta_device_a"), second("vanta_device_b");
    Application::SetPersistentDataPath(first.Path);
    std::string id = Application::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // Read back from the file, as a later run would.
    std::filesystem::path file = first.Path / "device_id";
    // A second directory must yield its own identifier, which shows that the value belongs to the
    // data path and not to the process.
    Application::SetPersistentDataPath(second.Path);
    std::string other = Application::DeviceUniqueIdentifier();
    EXPECT_NE(other, id);
    Application::SetPersistentDataPath(first.Path);
    EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);
    std::ifstream in(file);
    std::string stored;
    std::getline(in, stored);
    EXPECT_EQ(stored, id);

    // A damaged file gets a fresh identifier rather than being trusted.
    std::ofstream(second.Path / "device_id", std::ios::trunc) << "half";
    Application::SetPersistentDataPath(second.Path);
    std::string fresh = Application::DeviceUniqueIdentifier();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, "half");
    // Clears the path while both directories still exist; their destructors delete them after this
    // line.
    Application::SetPersistentDataPath({});
}

TEST_F(EngineTest, OnlyWebAddressesAreOpened) {
    std::vector<std::string> opened;
    // The opener stands in for the platform's and holds a reference to the local list, so it has
    // to be taken out before the test returns.
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The accepted pair shows that the scheme is matched without regard to case and that a port
    // and query may follow. The refused ones cover other schemes, a missing host, a space,
    // something that reads as a command-line option, and shell syntax with a newline.
    const std::pair<const char*, bool> cases[] = {
        {"https://publisher.example.com/eula", true},
        {"HTTP://127.0.0.1:8080/page?x=1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://host/a b", false},
        {"--help", false},
        {"https://host/$(reboot)\n", false},
    };
    for (const auto& [url, accepted] : cases) {
        SCOPED_TRACE(url);
        // Emptied for each address, so the count of one below belongs to this address alone.
        Logged.clear();
        EXPECT_EQ(Application::OpenURL(url), accepted);
        if (!accepted) {
            ASSERT_EQ(Logged.size(), 1u);
            EXPECT_THAT(Logged[0], HasSubstr("Error: Refused to open"));
        }
    }
    Application::SetUrlOpener(nullptr);
    // Accepted addresses arrive unchanged and in order, the upper-case scheme included; refused
    // ones never reach the opener.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://publisher.example.com/eula",
                                                "HTTP://127.0.0.1:8080/page?x=1"}));
}

TEST(RandomTest, SeededRunsRepeatAndStayInRange) {
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 200; ++i) {
            // The integer range leaves out its upper bound, so 3 to 7 gives 3, 4, 5 or 6, while
            // the float range may return its upper bound.
            int n = Random::Range(3, 7);
            float f = Random::Range(-1.5f, 2.0f);
            float v = Random::Value();
            EXPECT_GE(n, 3);
            EXPECT_LT(n, 7);
            EXPECT_GE(f, -1.5f);
            EXPECT_LE(f, 2.0f);
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
            values.insert(values.end(), {static_cast<float>(n), f, v});
        }
        return values;
    };
    Random::InitState(42);
    auto first = draw();
    Random::InitState(42);
    // Exact float comparison is right here: the same seed and the same order of calls must repeat
    // all 600 values bit for bit.
    EXPECT_EQ(draw(), first);
    // Equal bounds leave nothing to draw from, and the bound itself comes back.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(ImageTest, PngRoundTripKeepsEveryChannel) {
    Image image(3, 2);
    image.SetPixel(0, 0, Color(1, 0, 0, 1));
    image.SetPixel(2, 1, Color(0, 0, 1, 0.5f));
    Image back = Image::DecodePng(image.EncodePng());
    ASSERT_EQ(back.Width(), 3);
    ASSERT_EQ(back.Height(), 2);
    EXPECT_EQ(back.Pixels(), image.Pixels());
    EXPECT_THROW(Image::DecodePng({1, 2, 3}), IOError);
    // Columns of a 3 pixel wide image run from 0 to 2, so 3 is the first one outside.
    EXPECT_THROW(image.GetPixel(3, 0), IndexOutOfRangeError);
}

// A sprite read from a PNG knows its size from the header and decodes its pixels on first use;
// a body that does not decode leaves it without pixels, logged once.
TEST(SpriteTest, DecodesOnFirstUseAndLogsABrokenBodyOnce) {
    Image image(3, 2);
    image.SetPixel(1, 1, Color(0, 1, 0, 1));
    const std::vector<std::uint8_t> png = image.EncodePng();
    const Sprite whole("whole", png, Image::ReadPngSize(png));
    EXPECT_EQ(whole.Width(), 3);
    EXPECT_EQ(whole.Height(), 2);
    ASSERT_NE(whole.Texture(), nullptr);
    EXPECT_EQ(whole.Texture()->Pixels(), image.Pixels());
    // The same pointer twice means the pixels were decoded once and kept.
    EXPECT_EQ(whole.Texture(), whole.Texture());

    // Cut inside the pixel data: the header still reads.
    const std::vector<std::uint8_t> truncated(png.begin(), png.end() - 20);
    std::vector<std::string> logged;
    vanta::testing::LogCapture capture(vanta::testing::LogCapture::Into(logged));
    // The size sits in the first chunk of a PNG, so cutting the tail does not affect it.
    const Sprite broken("broken", truncated, Image::ReadPngSize(truncated));
    EXPECT_EQ(broken.Width(), 3);
    EXPECT_EQ(broken.Texture(), nullptr);
    // Asked again on purpose: the failure is remembered, so the log below still holds one entry.
    EXPECT_EQ(broken.Texture(), nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0], ::testing::HasSubstr("Cannot load the sprite 'broken'"));
    // Eight bytes are just the PNG signature, with no header chunk to take a size from.
    EXPECT_THROW(Image::ReadPngSize({png.begin(), png.begin() + 8}), IOError);
}

} // namespace
} // namespace vanta::testing
