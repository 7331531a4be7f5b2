/*
 * Exercises the JSON serializer through sample types whose static Fields tables say which members
 * are written and read. Writing follows the table's order; reading follows the document and fills
 * the members its keys name, leaving the rest as they were. Further on come failure wrapping,
 * numeric range checks, a type with its own mapping, dates and raw tokens. Input that cannot be
 * read surfaces as a SerializationException carrying the original error inside, while asking for a
 * JSON object from a plain number raises an ArgumentError.
 */
#include "sdk/serialization/TesselJsonSerializer.h"

#include <gtest/gtest.h>

using namespace korvane::tessel::serialization;

namespace {

enum class Level { Undefined = 0, Debug = 1, Warning = 3 };

struct Wheel {
    int Size = 0;
    bool Broken = false;
    static constexpr auto Fields = std::tuple{Field("Size", &Wheel::Size), Field("Broken", &Wheel::Broken)};
};

class CarRecord {
public:
    int LevelIndex = 0;
    bool SoundEnabled = true;
    float Speed = 0;
    std::string Name;
    std::optional<int> Best;
    Level Kind = Level::Undefined;
    std::vector<Wheel> Wheels;
    std::map<std::string, Level> Levels;
    Wheel Spare;
    int Stamp = 0;
    int LevelsCount() const { return 3; }

    // The order here is the order of the output. ReadOnly and ReadOnlyProperty entries are written
    // but skipped on reading, so a document cannot change Stamp or LevelsCount.
    static constexpr auto Fields = std::tuple{Field("LevelIndex", &CarRecord::LevelIndex),
                                              Field("SoundEnabled", &CarRecord::SoundEnabled),
                                              Field("Speed", &CarRecord::Speed),
                                              Field("Name", &CarRecord::Name),
                                              Field("Best", &CarRecord::Best),
                                              Field("Kind", &CarRecord::Kind),
                                              Field("Wheels", &CarRecord::Wheels),
                                              Field("Levels", &CarRecord::Levels),
                                              Field("Spare", &CarRecord::Spare),
                                              Field("Stamp", &CarRecord::Stamp).ReadOnly(),
                                              ReadOnlyProperty("LevelsCount", &CarRecord::LevelsCount)};
};

} // namespace

TEST(TesselJsonSerializer, WritesMembersInTableOrder) {
    CarRecord car;
    car.LevelIndex = 2;
    // Written as 0.1, the shortest text for the float; printing it widened to double would give
    // about 0.10000000149.
    car.Speed = 0.1f;
    car.Name = "Red";
    car.Kind = Level::Warning;
    car.Wheels = {{16, true}};
    car.Levels = {{"www", Level::Debug}};
    car.Stamp = 9;
    EXPECT_EQ(TesselJsonSerializer(false).SerializeString(car),
              R"({"LevelIndex":2,"SoundEnabled":true,"Speed":0.1,"Name":"Red","Best":null,"Kind":3,)"
              R"("Wheels":[{"Size":16,"Broken":true}],"Levels":{"www":1},"Spare":{"Size":0,"Broken":false},)"
              R"("Stamp":9,"LevelsCount":3})");
    EXPECT_EQ(TesselJsonSerializer(true).SerializeString(Wheel{1, false}),
              "{\n  \"Size\": 1,\n  \"Broken\": false\n}");
}

TEST(TesselJsonSerializer, ReadingFillsWhatTheDocumentNames) {
    const TesselJsonSerializer serializer;
    CarRecord car;
    car.LevelIndex = 7;
    car.Name = "kept";
    // The document mixes in an unknown key and two read-only ones; none of them is an error, they
    // are passed over.
    serializer.Populate(R"({"levelindex":1,"SoundEnabled":"1","Unknown":5,"LevelsCount":99,"Stamp":4,)"
                        R"("Best":12,"Kind":1,"Wheels":[{"size":15}],"Levels":{"a":3},"spare":{"Broken":1}})",
                        car);
    EXPECT_EQ(car.LevelIndex, 1);  // matched ignoring case
    EXPECT_TRUE(car.SoundEnabled); // "1" reads as true
    EXPECT_EQ(car.Name, "kept");   // missing member keeps its value
    EXPECT_EQ(car.Stamp, 0);       // read-only field not read
    EXPECT_EQ(car.Best, 12);
    EXPECT_EQ(car.Kind, Level::Debug);
    ASSERT_EQ(car.Wheels.size(), 1u);
    EXPECT_EQ(car.Wheels[0].Size, 15);
    EXPECT_EQ(car.Levels, (std::map<std::string, Level>{{"a", Level::Warning}}));
    EXPECT_TRUE(car.Spare.Broken);

    // An exact name wins over one differing in case, and Exact matching ignores the latter.
    EXPECT_EQ(serializer.Deserialize<CarRecord>(R"({"LevelIndex":5,"levelIndex":6})").LevelIndex, 6);
    EXPECT_EQ(serializer.Deserialize<CarRecord>(R"({"levelIndex":6,"LevelIndex":5})").LevelIndex, 5);
    TesselJsonSerializer exact(JsonSerializerSettings{false, MemberMatching::Exact});
    // With Exact the lower-case key names no member, so LevelIndex keeps its initial 0.
    EXPECT_EQ(exact.Deserialize<CarRecord>(R"({"levelindex":6})").LevelIndex, 0);

    // Lists are replaced, not appended to; null empties them.
    serializer.Populate(R"({"Wheels":[{"Size":1},{"Size":2}]})", car);
    EXPECT_EQ(car.Wheels.size(), 2u);
    serializer.Populate(R"({"Wheels":null,"Best":null})", car);
    EXPECT_TRUE(car.Wheels.empty());
    EXPECT_FALSE(car.Best.has_value());
}

TEST(TesselJsonSerializer, RoundTripsThroughBytes) {
    const TesselJsonSerializer serializer;
    CarRecord car;
    car.LevelIndex = 3;
    // The name ends in a multi-byte UTF-8 character, so the trip through bytes must not alter
    // non-ASCII text.
    car.Name = "www\xE2\x96\xBA";
    car.Wheels = {{1, true}, {2, false}};
    car.Levels = {{"x", Level::Warning}};
    const CarRecord read = serializer.Deserialize<CarRecord>(serializer.Serialize(car));
    EXPECT_EQ(serializer.SerializeString(read), serializer.SerializeString(car));
}

TEST(TesselJsonSerializer, FailuresAreSerializationErrorsWithTheirCause) {
    const TesselJsonSerializer serializer;
    struct Case {
        std::string text;
        std::string message;
    };
    // These fail at different stages, some in parsing and some in mapping, yet carry the same
    // message form: the input text and the type's name.
    for (const auto& c : {
             Case{"abc", "Failed to deserialize abc to object of type CarRecord"},
             Case{"null", "Failed to deserialize null to object of type CarRecord"},
             Case{"[1]", "Failed to deserialize [1] to object of type CarRecord"},
             Case{R"({"LevelIndex":"x"})",
                  R"(Failed to deserialize {"LevelIndex":"x"} to object of type CarRecord)"},
             Case{R"({"LevelIndex":1.5})",
                  R"(Failed to deserialize {"LevelIndex":1.5} to object of type CarRecord)"},
             Case{R"({"Wheels":{}})", R"(Failed to deserialize {"Wheels":{}} to object of type CarRecord)"},
         }) {
        try {
            serializer.Deserialize<CarRecord>(c.text);
            ADD_FAILURE() << c.text;
        } catch (const SerializationException& e) {
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_TRUE(e.InnerException() != nullptr);
        }
    }
    try {
        // The outer message names the whole input, so the exact spot has to come from the inner
        // error: index 1 is the second wheel, whose true is no int.
        serializer.Deserialize<CarRecord>(std::string(R"({"Wheels":[{"Size":1},{"Size":true}]})"));
        ADD_FAILURE();
    } catch (const SerializationException& e) {
        try {
            std::rethrow_exception(e.InnerException());
        } catch (const JsonMappingError& inner) {
            EXPECT_EQ(inner.Path(), "Wheels[1].Size");
        }
    }

    // Members read before the failure keep their new values.
    CarRecord car;
    EXPECT_THROW(serializer.Populate(R"({"LevelIndex":4,"Name":{}})", car), SerializationException);
    EXPECT_EQ(car.LevelIndex, 4);

    std::shared_ptr<Wheel> missing;
    try {
        // A null pointer is refused here instead of being written as JSON null.
        serializer.Serialize(missing);
        ADD_FAILURE();
    } catch (const SerializationException& e) {
        EXPECT_EQ(e.Message(), "Object to serialize is NULL");
    }
}

TEST(TesselJsonSerializer, ValuesConvertWithRangeChecks) {
    const TesselJsonSerializer serializer;
    // A fraction of zero is accepted for an integer, as is a number in quotes; the 1.5 in the
    // failure table was not.
    EXPECT_EQ(serializer.Deserialize<int>("3.0"), 3);
    EXPECT_EQ(serializer.Deserialize<int>("\"12\""), 12);
    EXPECT_EQ(serializer.Deserialize<std::uint64_t>("18446744073709551615"), UINT64_MAX);
    // 300 exceeds the int8_t maximum of 127 and has to throw; a plain cast would wrap it to 44.
    EXPECT_THROW(serializer.Deserialize<std::int8_t>("300"), SerializationException);
    EXPECT_THROW(serializer.Deserialize<std::uint32_t>("-1"), SerializationException);
    // An int has no value for null, unlike the map further down, which reads it as empty.
    EXPECT_THROW(serializer.Deserialize<int>("null"), SerializationException);
    EXPECT_THROW(serializer.Deserialize<std::int64_t>("1e20"), SerializationException);
    EXPECT_THROW(serializer.Deserialize<float>("1e300"), SerializationException);
    EXPECT_EQ(serializer.Deserialize<float>("\"0.5\""), 0.5f);
    EXPECT_EQ(serializer.Deserialize<std::string>("true"), "True");
    EXPECT_EQ(serializer.Deserialize<std::string>("2.5"), "2.5");
    EXPECT_TRUE((serializer.Deserialize<std::map<std::string, Level>>("null").empty()));
    // JSON has no NaN, so it is written as null.
    EXPECT_EQ(serializer.SerializeString(std::nan("")), "null");
    EXPECT_EQ(serializer.Deserialize(std::vector<std::uint8_t>{'[', '1', ']'}), JsonToken::array({1}));
    // A byte-order mark is skipped; comments are allowed.
    EXPECT_EQ(serializer.Deserialize<int>(std::vector<std::uint8_t>{0xEF, 0xBB, 0xBF, '7'}), 7);
    EXPECT_EQ(serializer.Deserialize<int>("/* seven */ 7"), 7);
}

namespace {
struct Rgb {
    int Value = 0;
};
} // namespace

// Specialized at global scope through its qualified name, and placed before the first use with
// Rgb, since a specialization that follows an implicit instantiation is ill-formed.
template <> struct korvane::tessel::serialization::JsonMapping<Rgb> {
    static JsonToken Write(const Rgb& rgb) { return "#" + std::to_string(rgb.Value); }
    static void Read(const JsonToken& token, Rgb& rgb) {
        // Skips the leading # and parses the rest, so #5 gives 5.
        rgb.Value = std::stoi(token.get<std::string>().substr(1));
    }
};

TEST(TesselJsonSerializer, TypesCanBringTheirOwnMapping) {
    const TesselJsonSerializer serializer(false);
    EXPECT_EQ(serializer.SerializeString(std::vector<Rgb>{{1}, {22}}), R"(["#1","#22"])");
    EXPECT_EQ(serializer.Deserialize<std::vector<Rgb>>(R"(["#5"])")[0].Value, 5);
}

namespace {
struct Stamp {
    vanta::DateTime At;
    static constexpr auto Fields = std::tuple{Field("At", &Stamp::At)};
};
} // namespace

TEST(TesselJsonSerializer, DateTimesUseTheRoundTripForm) {
    const TesselJsonSerializer serializer(false);
    // 1230000 ticks of 100 ns are 0.123 s, which is the .123 in the text; trailing zeros are not
    // written.
    const vanta::DateTime at =
        vanta::DateTime(2021, 3, 4, 18, 5, 9, 0, vanta::DateTimeKind::Utc).AddTicks(1230000);
    const std::string text = serializer.SerializeString(Stamp{at});
    EXPECT_EQ(text, R"({"At":"2021-03-04T18:05:09.123Z"})");
    EXPECT_EQ(serializer.Deserialize<Stamp>(text).At, at);
    // An explicit offset gives a local time, so the check converts to UTC and does not depend on
    // the machine's time zone.
    const vanta::DateTime local = serializer.Deserialize<Stamp>(R"({"At":"2021-03-04T18:05:09+00:00"})").At;
    EXPECT_EQ(local.Kind(), vanta::DateTimeKind::Local);
    EXPECT_EQ(local.ToUniversalTime(), vanta::DateTime(2021, 3, 4, 18, 5, 9));
    EXPECT_THROW(serializer.Deserialize<Stamp>(R"({"At":"yesterday"})"), SerializationException);
}

TEST(TesselJsonSerializer, TokensAndObjects) {
    const TesselJsonSerializer serializer(false);
    const JsonToken token = JsonToken::parse(R"({"b":1,"a":[true]})");
    // Members keep the document's order, b before a, instead of being sorted.
    EXPECT_EQ(serializer.SerializeString(token), R"({"b":1,"a":[true]})");
    EXPECT_EQ(TesselJsonSerializer::SerializeJObject(Wheel{2, true}),
              JsonToken::parse(R"({"Size":2,"Broken":true})"));
    EXPECT_THROW(TesselJsonSerializer::SerializeJObject(5), vanta::ArgumentError);
    Wheel wheel;
    serializer.Populate(JsonToken::parse(R"({"Size":8})"), wheel);
    EXPECT_EQ(wheel.Size, 8);
    // The library's default json type is accepted too, and 1.0 reads as true for a bool.
    EXPECT_EQ(serializer.Deserialize<Wheel>(nlohmann::json::parse(R"({"Broken":1.0})")).Broken, true);
}

TEST(SerializationException, MessageIsTheFilledFormat) {
    EXPECT_EQ(SerializationException("Failed to serialize {0}", "Wheel").Message(),
              "Failed to serialize Wheel");
    // Without arguments the text is taken as it stands, so the braces are not treated as a
    // placeholder.
    EXPECT_EQ(SerializationException("plain {text}").Message(), "plain {text}");
    // A leading exception pointer becomes the inner error; the format and its arguments follow it.
    const SerializationException wrapped(std::make_exception_ptr(std::runtime_error("cause")), "{0}+{1}", 1,
                                         2);
    EXPECT_EQ(wrapped.Message(), "1+2");
    EXPECT_EQ(vanta::ErrorMessage(wrapped.InnerException()), "cause");
}
