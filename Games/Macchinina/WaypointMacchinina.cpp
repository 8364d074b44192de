/*
 * Registers the numbered track marker with the engine's component system.
 */
#include "Games/Macchinina/WaypointMacchinina.h"

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Macchinina::WaypointMacchinina, engine::Component)
