/*
 * Registers the PowerUpYard component, whose whole definition is in its header.
 */
#include "Games/KingYard/PowerUpYard.h"

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::KingYard::PowerUpYard, engine::Component)
