// Components for the scene tests: they journal their lifecycle and what they saw, and hold
// references of each kind.
#pragma once
#include "engine/assets/asset.h"
#include "engine/core/game_object.h"
#include "engine/reflect/reflect.h"

#include <string>
#include <vector>

namespace scene_test {

// Lifecycle lines of every probe, in order: "Awake Hero", "Start Hero", ...
std::vector<std::string>& Journal();

class Probe : public engine::Behaviour {
    MA_TYPE(Probe)
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Hit(int amount) { hits += amount; }
    void Say(const std::string& text) { said = text; }

    engine::Ref<engine::GameObject> _target;
    engine::Ref<Probe> _peer;
    float _speed = 1;
    engine::EventList _onHit;

    int hits = 0;
    std::string said;
    bool targetSetOnAwake = false;
    engine::Vec3 positionOnAwake{0};
    int updates = 0;
};

class Weapon : public engine::Behaviour {
    MA_TYPE(Weapon)
    int _level = 1;
    engine::Ref<engine::GameObject> _blade;
    engine::Ref<Weapon> _self;
    engine::Ref<engine::Asset> _config;
};

class Tuning : public engine::Asset {
    MA_TYPE(Tuning)
    float value = 0;
};

} // namespace scene_test
