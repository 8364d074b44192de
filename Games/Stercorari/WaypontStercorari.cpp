/*
 * Registers the waypoint component with the engine as a plain Component.
 */
#include "Games/Stercorari/WaypontStercorari.h"

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Stercorari::WaypontStercorari, engine::Component)
