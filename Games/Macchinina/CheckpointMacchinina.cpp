/*
 * Registers the checkpoint component, whose number Macchinina reads on contact.
 */
#include "Games/Macchinina/CheckpointMacchinina.h"

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Macchinina::CheckpointMacchinina, engine::Component)
