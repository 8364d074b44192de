/*
 * Registers the empty marker class so that the engine knows it.
 */
#include "Games/GuardieLadri/FascioTorcia.h"

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::GuardieLadri::FascioTorcia, engine::Component)
