#pragma once
// Dresses the car in the player's active skin, and follows a change made in the shop while the
// car stands on the start screen.
#include "game/context/IInjected.h"
#include "platform/core/Event.h"
#include "platform/core/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class SkinsModel;

class CarSkin : public vanta::Component, public IInjected {
public:
    // The objects a skin adds to the car; a skin without a look leaves the plain car.
    struct SkinLook {
        std::string SkinId;
        vanta::Handle<vanta::SceneObject> Look;

        static constexpr auto Fields =
            std::tuple{vanta::Field("SkinId", &SkinLook::SkinId), vanta::Field("Look", &SkinLook::Look)};
    };

    void Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                const IExtraDataPtr& extraData) override;
    void OnDestroy() override;

    void Wear(const std::string& skinId);

private:
    std::vector<SkinLook> _looks;
    std::shared_ptr<SkinsModel> _skinsModel;
    std::optional<vanta::SubscriptionId> _subscription;

public:
    static constexpr auto Fields = std::tuple{vanta::Field("_looks", &CarSkin::_looks)};
};
