#pragma once
// One cat's paw with its lane across the floor.
//
// `bloccoX` carries the paw (`zampa`, its arm and its shadow) along the lane. Entra(posizione)
// brings it in from `posizioneFuori` to the point at `posizione` (0..1) of the way from
// `posizioneLato` to `posizioneCentrale`, slams it down a second after the entry began, and takes
// it out again: the paw drops to `posizioneZampaGiu` (shrinking to `scalaBasso`, as it leaves
// the camera) over `velocitaZampaGiu` s; then its solid shape and its damage trigger come on, the
// trigger for 0.1 s, the solid shape until a second after the slam began; it rises back to
// `posizioneZampaSu` and `scalaAlto` over `velocitaZampaSu` s, and 1.1 s later leaves over
// `velocitaUscita` s. A busy paw ignores Entra. Each entry takes one of `coloriCasuali`.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

namespace engine {
class Collider2D;
class SortingGroup;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Topolini {

class ZampaGatto : public engine::Component {
 public:
  float scalaAlto = 1.3f, scalaBasso = 1;
  float velocitaZampaGiu = 0.25f;  // seconds
  engine::Curve curvaZampaGiu, curvaZampaGiuScala;
  float velocitaZampaSu = 0.3f;
  engine::Curve curvaZampaSu;
  float velocitaEntrata = 0.6f;
  engine::Curve curvaEntrata;
  float velocitaUscita = 0.5f;
  engine::Curve curvaUscita;
  std::vector<engine::Color> coloriCasuali;
  std::vector<ClipAudio> suoniSlap;
  engine::Ref<engine::Collider2D> colliderZampaFisico;  // the paw's solid shape
  engine::Ref<engine::Collider2D> colliderDanno;        // on the object marked by ZampaDanno
  engine::Ref<engine::SortingGroup> sortingGroup;
  engine::Ref<engine::SpriteRenderer> strisce, innerZampaRenderer, zampaRenderer;
  engine::Ref<engine::Transform> zampa, ombra;
  engine::Ref<engine::Transform> posizioneZampaGiu, posizioneZampaSu, posizioneFuori, posizioneLato, posizioneCentrale;
  engine::Ref<engine::Transform> bloccoX;

  // ---- run-time ----
  engine::ResetOnCopy<bool> isAbbassandoZampa = false, isOccupata = false;

  void Awake() override;

  void Entra(float posizione);
  engine::Routine EntraCoroutine(float posizione);
  void AbbassaZampa();
  engine::Routine AbbassaZampaCoroutine();
  void Colora();
  void EntraEditor();  // an entry at a random lane position

  static void Reflect(engine::Reflector<ZampaGatto>& r);
};

}  // namespace Quorvane::Vessaros::Topolini
