/*
 * Runs a paw's attack as two overlapping coroutines: EntraCoroutine moves bloccoX along the lane
 * and starts AbbassaZampaCoroutine, which moves and scales zampa. They are matched by fixed waits
 * rather than by waiting for each other, so changing a duration in one can break the timing of the
 * other. isOccupata guards the whole visit and isAbbassandoZampa the slam.
 */
#include "Games/Topolini/ZampaGatto.h"

#include <cmath>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::Topolini {

namespace {

void Accendi(const engine::Ref<engine::Collider2D>& c, bool on) {
  if (engine::Collider2D* p = c.get()) p->SetEnabled(on);
}

}  // namespace

void ZampaGatto::Awake() {
  // A lower paw gets a higher order: y 2.7 gives 98 and y -3.4 gives 103, as truncation goes
  // towards zero.
  if (engine::SortingGroup* g = sortingGroup.get())
    g->sortingOrder = 100 - static_cast<int>(std::trunc(transform().position().y));
  if (bloccoX && posizioneFuori) {
    // Only x is taken from the outside marker, so the paw keeps its own lane height and depth.
    engine::Vector3 p = bloccoX->position();
    p.x = posizioneFuori->position().x;
    bloccoX->SetPosition(p);
  }
  Accendi(colliderDanno, false);
  Accendi(colliderZampaFisico, false);
}

void ZampaGatto::Entra(float posizione) {
  if (isOccupata) return;
  StartCoroutine(EntraCoroutine(posizione));
}

void ZampaGatto::EntraEditor() { Entra(engine::Random::Range(0.0f, 1.0f)); }

void ZampaGatto::Colora() {
  // Without colours the renderers keep their authored ones, and the index below never meets an
  // empty list.
  if (coloriCasuali.empty()) return;
  const engine::Color c = coloriCasuali[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(coloriCasuali.size())))];
  for (engine::SpriteRenderer* s : {zampaRenderer.get(), innerZampaRenderer.get()})
    if (s) s->color = c;
}

engine::Routine ZampaGatto::EntraCoroutine(float posizione) {
  isOccupata = true;
  Colora();
  Accendi(colliderDanno, false);
  Accendi(colliderZampaFisico, false);
  const engine::Vector3 lato = posizioneLato->position(), centro = posizioneCentrale->position();
  // Values outside 0 to 1 are held at the ends; 0.25 stops a quarter of the way from the side to
  // the centre.
  const float t = engine::Math::Clamp01(posizione);
  PeltoTween::Muovi(&bloccoX->gameObject(), lato + (centro - lato) * t, velocitaEntrata)->SetCurvaAnimazione(curvaEntrata);
  // The wait does not follow velocitaEntrata: at the default 0.6 s the paw hovers for 0.4 s before
  // the slam.
  co_await engine::WaitForSeconds{1};
  AbbassaZampa();
  // By default this is 1.4 s, while the slam needs 1 s plus a 0.3 s rise, which leaves 0.1 s
  // before the paw withdraws.
  co_await engine::WaitForSeconds{velocitaZampaSu + 1.1f};
  PeltoTween::Muovi(&bloccoX->gameObject(), posizioneFuori->position(), velocitaUscita)->SetCurvaAnimazione(curvaUscita);
  co_await engine::WaitForSeconds{velocitaUscita};
  isOccupata = false;
}

void ZampaGatto::AbbassaZampa() {
  if (isAbbassandoZampa) return;
  StartCoroutine(AbbassaZampaCoroutine());
}

engine::Routine ZampaGatto::AbbassaZampaCoroutine() {
  isAbbassandoZampa = true;
  engine::GameObject* z = &zampa->gameObject();
  PeltoTween::Scala(z, scalaBasso, velocitaZampaGiu)->SetCurvaAnimazione(curvaZampaGiuScala);
  PeltoTween::Muovi(z, posizioneZampaGiu->position(), velocitaZampaGiu)->SetCurvaAnimazione(curvaZampaGiu);
  co_await engine::WaitForSeconds{velocitaZampaGiu};
  // Both colliders wait for the drop to finish, so a mouse can still pass under a falling paw.
  Accendi(colliderZampaFisico, true);
  Accendi(colliderDanno, true);
  AudioManagerExtensionMethod::Play(suoniSlap, 1, 0.04f, 0.3f, 0, false, true);
  co_await engine::WaitForSeconds{0.1f};
  Accendi(colliderDanno, false);
  // With the default 0.25 s drop this waits 0.65 s, completing one second since the slam began. A
  // drop of 0.9 s or more would leave nothing to wait for.
  co_await engine::WaitForSeconds{1 - velocitaZampaGiu - 0.1f};
  Accendi(colliderZampaFisico, false);
  PeltoTween::Scala(z, scalaAlto, velocitaZampaSu)->SetCurvaAnimazione(curvaZampaSu);
  PeltoTween::Muovi(z, posizioneZampaSu->position(), velocitaZampaSu)->SetCurvaAnimazione(curvaZampaSu);
  // Cleared as the rise starts, not when it ends; isOccupata still keeps Entra out during the
  // rise.
  isAbbassandoZampa = false;
}

void ZampaGatto::Reflect(engine::Reflector<ZampaGatto>& r) {
  ENGINE_FIELDS(r, scalaAlto, scalaBasso, velocitaZampaGiu, curvaZampaGiu, curvaZampaGiuScala, velocitaZampaSu, curvaZampaSu,
                velocitaEntrata, curvaEntrata, velocitaUscita, curvaUscita, coloriCasuali, suoniSlap, colliderZampaFisico,
                colliderDanno, sortingGroup, strisce, innerZampaRenderer, zampaRenderer, zampa, ombra, posizioneZampaGiu,
                posizioneZampaSu, posizioneFuori, posizioneLato, posizioneCentrale, bloccoX);
  r.Method("EntraEditor", &ZampaGatto::EntraEditor);
}

}  // namespace Quorvane::Vessaros::Topolini

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Topolini::ZampaGatto, engine::Component)
