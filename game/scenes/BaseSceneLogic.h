#pragma once
#include "platform/engine/Component.h"

// The one component that drives a scene.
class BaseSceneLogic : public vanta::Component {};
