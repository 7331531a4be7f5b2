#pragma once
// The JSON mapping of a model's document; included by each model's source file, which
// instantiates it (template class MappedModel<TheModel>;).
#include "game/models/BaseModel.h"
#include "sdk/serialization/TesselJsonSerializer.h"

template <typename TModel> std::string MappedModel<TModel>::ToJson() const {
    return korvane::tessel::serialization::TesselJsonSerializer(false).SerializeString(
        static_cast<const TModel&>(*this));
}

template <typename TModel> void MappedModel<TModel>::FillFromJson(const std::string& text) {
    korvane::tessel::serialization::TesselJsonSerializer(false).Populate(text, static_cast<TModel&>(*this));
}
