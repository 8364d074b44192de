#pragma once
// The race track's own settings, on the track object. Off the track only the engine sound
// changes: no rule reads riduzioneVelocitaSuSterrato, which is kept for the track's authors.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Macchinina {

class PistaMacchinine : public engine::Component {
 public:
  float riduzioneVelocitaSuSterrato = 0.5f;
  static void Reflect(engine::Reflector<PistaMacchinine>& r) { ENGINE_FIELDS(r, riduzioneVelocitaSuSterrato); }
};

}  // namespace Quorvane::Vessaros::Macchinina
