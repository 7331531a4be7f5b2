/*
 * Checks how C++ types are described and printed in C# style. TypeOf builds a descriptor with
 * name, namespace and flags, and ShortTypeName turns a type into readable text, going into
 * template arguments. The small types below give the tests an enum, a class and a template in a
 * known namespace.
 */
#include "sdk/utils/TypeExtentions.h"

#include <gtest/gtest.h>

namespace sample::inner {
enum class LogLevel { Debug };
struct Model {};
template <typename A, typename B> struct Pair {};
} // namespace sample::inner

using korvane::tessel::utils::TypeDescriptor;
using korvane::tessel::utils::TypeExtentions;
using korvane::tessel::utils::TypeOf;
using namespace sample::inner;

TEST(TypeExtentions, ShortTypeNames) {
    struct Case {
        std::string actual, expected;
    };
    // Arguments are named by the same rules at every depth, so an optional int inside a vector
    // prints as "List<Nullable<int>>". A top-level const is dropped. References and arrays keep
    // the element's type name, Int32, instead of the keyword int.
    for (const auto& c : {
             Case{TypeExtentions::ShortTypeName<void>(), "void"},
             Case{TypeExtentions::ShortTypeName(TypeDescriptor::Object()), "object"},
             Case{TypeExtentions::ShortTypeName<int>(), "int"},
             Case{TypeExtentions::ShortTypeName<std::uint64_t>(), "ulong"},
             Case{TypeExtentions::ShortTypeName<float>(), "float"},
             Case{TypeExtentions::ShortTypeName<std::string>(), "string"},
             Case{TypeExtentions::ShortTypeName<const bool>(), "bool"},
             Case{TypeExtentions::ShortTypeName<Model>(), "Model"},
             Case{TypeExtentions::ShortTypeName<std::map<std::string, LogLevel>>(),
                  "Dictionary<string, LogLevel>"},
             Case{TypeExtentions::ShortTypeName<std::vector<std::optional<int>>>(), "List<Nullable<int>>"},
             Case{TypeExtentions::ShortTypeName<Pair<Model, std::vector<double>>>(),
                  "Pair<Model, List<double>>"},
             Case{TypeExtentions::ShortTypeName<int&>(), "ref Int32"},
             Case{TypeExtentions::ShortTypeName<int[]>(), "Int32[]"},
         }) {
        EXPECT_EQ(c.actual, c.expected);
    }
    EXPECT_EQ(TypeExtentions::ValueTypeNameToKeyword("Int16"), "short");
    // A name without a keyword comes back unchanged, although the object descriptor itself prints
    // as "object".
    EXPECT_EQ(TypeExtentions::ValueTypeNameToKeyword("Object"), "Object");
}

TEST(TypeExtentions, DescriptorsCarryNamespaceAndFlags) {
    const TypeDescriptor model = TypeOf<Model>();
    EXPECT_EQ(model.Namespace, "sample::inner");
    // Model is a struct in C++ but is described as a reference type, unlike the enum below.
    EXPECT_FALSE(model.IsValueType);
    EXPECT_TRUE(TypeOf<LogLevel>().IsValueType);
    const TypeDescriptor pair = TypeOf<Pair<int, Model>>();
    // The raw name carries a backtick and the number of template arguments, as in .NET metadata;
    // ShortTypeName shows the arguments instead.
    EXPECT_EQ(pair.Name, "Pair`2");
    EXPECT_EQ(pair.Namespace, "sample::inner");
    EXPECT_TRUE(TypeOf<std::optional<int>>().IsNullable);
    EXPECT_TRUE(TypeOf<int[]>().IsArray);
    EXPECT_TRUE(TypeOf<int&>().IsByRef);
}
