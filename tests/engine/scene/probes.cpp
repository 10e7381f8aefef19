/*
 * Turns the engine's lifecycle callbacks into lines of one shared journal, so that tests can
 * compare the exact order in which objects wake, start, update and die. The registrations tie each
 * type to its engine base, and the Reflect functions list the members that scene and template
 * files can name.
 */
#include "probes.h"

namespace scene_test {

// The static lives as long as the process, so lines pile up across tests until someone clears
// them.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Probe::Awake() {
    // Recorded now because a test looks only later, when it could no longer tell whether the
    // reference was already set at this moment.
    targetSetOnAwake = static_cast<bool>(_target);
    positionOnAwake = transform().Position();
    Journal().push_back("Awake " + gameObject().Name());
}
void Probe::OnEnable() { Journal().push_back("OnEnable " + gameObject().Name()); }
void Probe::Start() { Journal().push_back("Start " + gameObject().Name()); }
void Probe::Update() {
    // Only the first update is journaled, while the counter goes up on each one.
    if (updates++ == 0) Journal().push_back("Update " + gameObject().Name());
}
void Probe::OnDestroy() { Journal().push_back("OnDestroy " + gameObject().Name()); }

MA_REGISTER(Probe, engine::Behaviour)
void Probe::Reflect(engine::reflect::TypeBuilder<Probe>& t) {
    t.Field("_target", &Probe::_target)
        .Field("_peer", &Probe::_peer)
        .Field("_speed", &Probe::_speed)
        .Field("_onHit", &Probe::_onHit)
        .Method("Hit", &Probe::Hit)
        .Method("Say", &Probe::Say);
}

MA_REGISTER(Weapon, engine::Behaviour)
void Weapon::Reflect(engine::reflect::TypeBuilder<Weapon>& t) {
    t.Field("_level", &Weapon::_level, engine::reflect::Within(1, 5))
        .Field("_blade", &Weapon::_blade)
        .Field("_self", &Weapon::_self)
        .Field("_config", &Weapon::_config);
}

MA_REGISTER(Tuning, engine::Asset)
void Tuning::Reflect(engine::reflect::TypeBuilder<Tuning>& t) { t.Field("value", &Tuning::value); }

} // namespace scene_test
