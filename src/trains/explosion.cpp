/*
 * Looks for the particle system once, then destroys the object as soon as there is none or it has
 * finished.
 */
#include "trains/explosion.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/particle_system.h"

namespace game {

void Explosion::Update() {
    if (!looked_) {
        looked_ = true;
        ps = gameObject()->GetComponentInChildren<engine::ParticleSystem>();
    }
    if (!ps || !ps->isAlive()) scene()->Destroy(gameObject());
}

}  // namespace game
