/*
 * Registers the spin switch that CannonSettings writes and CannonMovementHandler reads.
 */
#include "Games/BallHit/InputValidation.h"

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::BallHit::InputValidation, engine::Component)
