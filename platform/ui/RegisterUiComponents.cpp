/*
 * Ties UI component types and enumeration values to text names in the given registry. The names
 * are string literals, independent of the C++ identifiers: renaming a class leaves files that use
 * the name readable, while changing a string here breaks them. A new component or enumerator that
 * files should name needs its own entry.
 */
#include "RegisterUiComponents.h"

#include "Button.h"
#include "Canvas.h"
#include "CanvasGroup.h"
#include "CanvasScaler.h"
#include "GridLayoutGroup.h"
#include "Image.h"
#include "RectTransform.h"
#include "Text.h"
#include "Toggle.h"
#include "UiParticleSystem.h"
#include "platform/engine/ComponentRegistry.h"

namespace vanta::ui {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasScaler>("CanvasScaler");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<GridLayoutGroup>("GridLayoutGroup");
    registry.Register<UiParticleSystem>("UiParticleSystem");
    // The pairs are written out by hand, since the enumeration type does not supply its names; an
    // enumerator left out of the list gets no name in the registry.
    registry.RegisterEnum<RenderMode>({{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                       {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}});
    // Needed by Image's "type" field, as the next list is by its "fillMethod" field.
    registry.RegisterEnum<ImageType>({{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    registry.RegisterEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                                       {"Vertical", FillMethod::Vertical},
                                       {"Radial360", FillMethod::Radial360}});
    // Needed by Text's "alignment" field; each name joins a row (Upper, Middle, Lower) to a column
    // (Left, Center, Right).
    registry.RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                       {"UpperCenter", TextAnchor::UpperCenter},
                                       {"UpperRight", TextAnchor::UpperRight},
                                       {"MiddleLeft", TextAnchor::MiddleLeft},
                                       {"MiddleCenter", TextAnchor::MiddleCenter},
                                       {"MiddleRight", TextAnchor::MiddleRight},
                                       {"LowerLeft", TextAnchor::LowerLeft},
                                       {"LowerCenter", TextAnchor::LowerCenter},
                                       {"LowerRight", TextAnchor::LowerRight}});
}

} // namespace vanta::ui
