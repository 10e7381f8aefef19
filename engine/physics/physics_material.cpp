/*
 * Registers PhysicsMaterial as an asset type and binds two named fields to its members.
 */
#include "engine/physics/physics_material.h"

namespace engine {

MA_REGISTER(PhysicsMaterial, Asset)

void PhysicsMaterial::Reflect(reflect::TypeBuilder<PhysicsMaterial>& t) {
    t.Field("friction", &PhysicsMaterial::_friction)
        .Field("bounciness", &PhysicsMaterial::_bounciness);
}

} // namespace engine
