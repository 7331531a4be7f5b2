/*
 * Declares the key screen and the scene references that each slot needs. The Fields tuples pair
 * names with members, for KeyUI and for the screen's own list of slots. The services come through
 * Inject instead and so are not listed there.
 */
#pragma once
// The three key slots: a key gained flies into its slot and bursts, a key spent goes dark.
#include "game/context/IInjected.h"
#include "game/ui/BaseUI.h"
#include "platform/core/Event.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class SoundService;
class ChestsModel;

class ThreeKeysTopUI : public BaseUI, public IInjected {
public:
    struct KeyUI {
        // The lit key; it is also the image that flies in.
        vanta::Handle<vanta::ui::Image> _enebledKey;
        // Where the flight starts; it may be empty.
        vanta::Handle<vanta::ui::RectTransform> _giveKeyStartPoint;
        // The burst is made from this template under _enablingParticlesPosition; if either is
        // empty, the key still flies in and both sounds still play.
        vanta::TemplateRef _enablingParticlesPrefab;
        vanta::Handle<vanta::ui::RectTransform> _enablingParticlesPosition;

        static constexpr auto Fields =
            std::tuple{vanta::Field("_enebledKey", &KeyUI::_enebledKey),
                       vanta::Field("_giveKeyStartPoint", &KeyUI::_giveKeyStartPoint),
                       vanta::Field("_enablingParticlesPrefab", &KeyUI::_enablingParticlesPrefab),
                       vanta::Field("_enablingParticlesPosition", &KeyUI::_enablingParticlesPosition)};
    };

    void Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                const IExtraDataPtr& extraData) override;

    void Show() override;
    void Hide() override;

private:
    std::shared_ptr<SoundService> _sounds;
    void OnKeysChanged(int actualCount, int diff);
    void SetLit(std::size_t slot, bool lit);
    void GiveKey(std::size_t slot);

    // The index is the slot number: a count of 2 lights slots 0 and 1.
    std::vector<KeyUI> _keys;
    std::shared_ptr<ChestsModel> _chestsModel;
    // Holds a value only while the screen is subscribed, from Show to Hide. The handler captures
    // this, so Hide must remove it by this id.
    std::optional<vanta::SubscriptionId> _subscription;

public:
    static constexpr auto Fields = std::tuple{vanta::Field("_keys", &ThreeKeysTopUI::_keys)};
};
