#pragma once
// Registers every component type the game's scenes may name: the platform's and the game's.
// The binary and the in-process game tests share it, so both read scenes the same way.
namespace vanta {
class ComponentRegistry;
}

void RegisterEveryComponent(vanta::ComponentRegistry& registry);
