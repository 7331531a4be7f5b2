/*
 * Reports a failed scene or template load both as one readable message and as separate parts that
 * a catcher can inspect.
 */
#pragma once
// A scene or template file that cannot be read; names the file, the object path and the field.
#include "platform/core/Errors.h"

#include <string>

namespace vanta {

class SceneLoadError : public FormatError {
public:
    // The base class is built first, so Compose reads the strings before the members move them
    // away.
    SceneLoadError(std::string file, std::string objectPath, std::string field, const std::string& detail)
        : FormatError(Compose(file, objectPath, field, detail)), _file(std::move(file)),
          _objectPath(std::move(objectPath)), _field(std::move(field)) {}
    const std::string& File() const { return _file; }
    const std::string& ObjectPath() const { return _objectPath; }
    const std::string& Field() const { return _field; }

private:
    static std::string Compose(const std::string& file, const std::string& objectPath,
                               const std::string& field, const std::string& detail) {
        // Empty parts are left out. File "a.json", object "Car", no field and detail "bad" give
        // "a.json: object 'Car': bad".
        std::string text = file;
        if (!objectPath.empty()) {
            text += ": object '" + objectPath + "'";
        }
        if (!field.empty()) {
            text += ": field '" + field + "'";
        }
        return text + ": " + detail;
    }
    std::string _file, _objectPath, _field;
};

} // namespace vanta
