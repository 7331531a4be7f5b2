/*
 * Supplies components whose static Fields tuples tie the names used in scene files to members, and
 * registers them so that the loader can create and fill them.
 */
#pragma once
// Component types with one field of every kind the loader reads.
#include "platform/engine/ComponentRegistry.h"

#include <string>
#include <tuple>
#include <vector>

namespace vanta::testing {

enum class PartType { Body = 0, Wheels = 1, Spoiler = 2 };

class Spinner : public Component {
public:
    float _rate = 1;
    static constexpr auto Fields = std::tuple{Field("_rate", &Spinner::_rate)};
};

// Not a component but a record inside a list. Its own Fields tuple lets the loader go down into
// it, giving places such as Part._tunes[0].Colors[1].
struct TuneVariant {
    std::vector<Handle<SceneObject>> Colors;
    static constexpr auto Fields = std::tuple{Field("Colors", &TuneVariant::Colors)};
};

class Part : public Component {
public:
    int _points = 0;
    float _speed = 0;
    bool _broken = false;
    std::string _label;
    Vector3 _offset;
    Color _tint, _shade;
    PartType _type = PartType::Body;
    std::vector<int> _counts;
    std::vector<TuneVariant> _tunes;
    // Handles are written in the scene file as object paths. The handle's type decides whether the
    // object itself or a component on it is stored.
    Handle<SceneObject> _dirt;
    Handle<Transform> _pivot;
    Handle<Spinner> _spinner;
    Handle<Part> _wheelPart;
    TemplateRef _spawn;

    static constexpr auto Fields =
        std::tuple{Field("_points", &Part::_points),   Field("_speed", &Part::_speed),
                   Field("_broken", &Part::_broken),   Field("_label", &Part::_label),
                   Field("_offset", &Part::_offset),   Field("_tint", &Part::_tint),
                   Field("_shade", &Part::_shade),     Field("_type", &Part::_type),
                   Field("_counts", &Part::_counts),   Field("_tunes", &Part::_tunes),
                   Field("_dirt", &Part::_dirt),       Field("_pivot", &Part::_pivot),
                   Field("_spinner", &Part::_spinner), Field("_wheelPart", &Part::_wheelPart),
                   Field("_spawn", &Part::_spawn)};
};

// Must run before a scene using these types is loaded, since an unregistered type name is a load
// error. Enum fields are read by the names given here.
inline void RegisterLoaderParts(ComponentRegistry& registry) {
    registry.Register<Part>("Part");
    registry.Register<Spinner>("Spinner");
    registry.RegisterEnum<PartType>(
        {{"Body", PartType::Body}, {"Wheels", PartType::Wheels}, {"Spoiler", PartType::Spoiler}});
}

} // namespace vanta::testing
