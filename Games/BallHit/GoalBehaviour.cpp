/*
 * Registers the component BeachBallHandler looks for on triggers it enters.
 */
#include "Games/BallHit/GoalBehaviour.h"

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::BallHit::GoalBehaviour, engine::Component)
