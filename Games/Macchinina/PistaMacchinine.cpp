/*
 * Registers the track's settings component with the engine's component system.
 */
#include "Games/Macchinina/PistaMacchinine.h"

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Macchinina::PistaMacchinine, engine::Component)
