// What the first scene of the build starts the game with: the project scene's entry point, or a
// scene placed before it that goes on to load it (the loader scene with the terms consent).
// Start-up refuses a first scene with neither, which would show something and do nothing else.
#pragma once

namespace game {

class IFirstSceneEntry {
public:
    virtual ~IFirstSceneEntry() = default;
};

} // namespace game
