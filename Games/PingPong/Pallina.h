#pragma once
// The ping-pong ball. It hangs at its server's serve position until a racket strikes it, then
// flies along Bezier arcs: a racket sends it to the far side's centre (deeper with power, wider
// with direction, bent on the way by the hitter's spin), the table sends it on a short arc past
// the bounce down to the floor. Every physics step it looks for what it overlaps (the rackets and
// the table, tagged by Collisore); a contact that lasts counts once. A racket only returns a ball
// that has bounced (or the hanging serve); the table ignores a rising ball. An arc that ends with
// nothing else struck ends the rally: after a bounce the last hitter scores, after a racket hit
// (the ball missed the table) the other player does. The serve changes every two points.
#include <memory>
#include <vector>

#include "Games/PingPong/Collisore.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

class CurvaBezier;

namespace engine {
class Collider;
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::PingPong {

class ControllerPingPong;
class Racchetta;

// The unit vector along v; a zero (or nearly zero) vector gives zero.
engine::Vector3 Normalizzato(const engine::Vector3& v);

class Pallina : public engine::Component {
 public:
  engine::Vector3 direzione;  // normalised movement of the last physics step
  engine::Vector3 velocita;   // movement of the last physics step
  float tempoAnimazioneIniziale = 0.8f;  // a flat shot's flight time
  float tempoAnimazione = 0.4f;          // the current flight's
  engine::Ref<engine::Transform> bezierPuntoIniziale, bezierManigliaPuntoIniziale, bezierManigliaPuntoFinale,
      bezierPuntoFinale;
  float raggioPallina = 0.4f;  // contact radius
  float modificatoreDirezione = 8, modificatoreSpin = 0.2f, modificatorePotenza = 2, coefficienteRimbalzo = 2,
        altezzaArco = 3;
  engine::Curve curvaAnimazione = engine::Curve::Linear(0, 0, 1, 1);
  engine::LayerMask layerMaskCollisori = engine::LayerMask(~0);
  engine::Ref<engine::Transform> puntoCentraleCampoNord, puntoCentraleCampoSud, posizioneServizioNord,
      posizioneServizioSud;
  engine::Ref<Racchetta> racchettaSud, racchettaNord;
  float coordinataPavimento = -6;  // how far below the bounce an arc off the table ends
  engine::Ref<engine::TrailRenderer> trailRenderer;
  engine::Ref<engine::SpriteRenderer> spriteBordo, spriteInterno;
  engine::Ref<ControllerPingPong> controller;
  std::vector<ClipAudio> suoniPallina;

  Giocatore giocatoreCheServe = Giocatore::ROSSO;
  engine::ResetOnCopy<Tween::Ptr> tweenPallina;  // the running flight
  engine::Ref<engine::Collider> oldColliderToccato, colliderToccato;
  engine::Vector3 oldPosizione;
  TipoCollisore ultimoCollisoreToccato = TipoCollisore::Tavolo;
  engine::ResetOnCopy<std::shared_ptr<CurvaBezier>> traiettoria;  // the current flight's curve
  engine::Ref<Racchetta> racchettaCheHaColpito;
  bool isServing = false;

  // The ball hangs at `giocatore`'s serve position, waiting to be struck.
  void Servizio(Giocatore giocatore);
  void Collisione(TipoCollisore tipoCollisione);
  // A flight ended with nothing struck.
  void PallinaCaduta();
  void Punto(Giocatore giocatore);

  void Start() override;
  void FixedUpdate() override;

  static void Reflect(engine::Reflector<Pallina>& r);

 private:
  bool Attiva() const;
  // Where a shot by `racchetta` lands: the far side's centre moved by the shot.
  engine::Vector3 FineColpo(const Racchetta& racchetta, const engine::Transform& centro, float avanti) const;
  engine::ResetOnCopy<std::vector<engine::Ref<engine::Collider>>> toccatiPrima_;  // what it overlapped last step
};

}  // namespace Quorvane::Vessaros::PingPong
