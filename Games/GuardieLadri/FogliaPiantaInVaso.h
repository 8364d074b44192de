#pragma once
// A leaf of a potted plant: anything entering its trigger area while it is still makes it swing
// once and rustle (one clip of suoniFruscio, drawn at random).
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class Pendolo;

namespace Quorvane::Vessaros::GuardieLadri {

class FogliaPiantaInVaso : public engine::Component {
 public:
  engine::Ref<Pendolo> pendolo;
  std::vector<ClipAudio> suoniFruscio;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Reflect(engine::Reflector<FogliaPiantaInVaso>& r);
};

}  // namespace Quorvane::Vessaros::GuardieLadri
