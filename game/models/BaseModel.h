#pragma once
// A player model stored as one JSON document under its own key in the key-value store. The
// model in memory is the truth; every change saves the whole document and flushes the store.
#include "platform/core/Field.h"

#include <string>

class BaseModel {
public:
    virtual ~BaseModel() = default;

    virtual std::string GetPrefsKey() const = 0;
    // Sets every stored field to its default.
    virtual void InitByDefaultValues() = 0;

    // Fills the model from its stored document. Nothing stored: defaults, saved at once. An
    // unreadable value (not JSON, the wrong shape, an integer): copied under the first free
    // damaged key, one error line naming it, and defaults in memory, with the stored value left
    // alone until the next save.
    void Load();
    void Save();

protected:
    virtual std::string ToJson() const = 0;
    // Throws when the text cannot be read into the model.
    virtual void FillFromJson(const std::string& text) = 0;
};

// The document of a model class is its Fields table: fields in declaration order, then its
// read-only properties. The mapping is defined in MappedModel.h and instantiated once, in the
// model's own source file, so that users of a model do not compile the JSON library.
template <typename TModel> class MappedModel : public BaseModel {
protected:
    std::string ToJson() const final;
    void FillFromJson(const std::string& text) final;
};
