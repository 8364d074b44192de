#pragma once
// Visual details authored in the scenes:
// - SpriteStretcher: a sliced sprite stretched between two anchors (a bar, a cord, a bridge).
// - SpriteGroup: a group of sprites faded or tinted together.
// - RandomSpriteCasuale: an object showing a random, or cycling, sprite from a list.
// - OmbraLineRenderer: a line that copies another line, shifted or with fixed coordinates.
// - RompiMesh: swaps an intact object for its prepared broken version, the pieces flying on.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class LineRenderer;
class Rigidbody;
class Sprite;
class SpriteRenderer;
struct Collision;
}  // namespace engine

class SpriteStretcher : public engine::Component {
 public:
  bool onStart = true;
  bool onUpdate = false;
  float modificatoreScala = 1;
  float offset = 0;
  engine::Ref<engine::Transform> vincoloA;
  engine::Ref<engine::Transform> vincoloB;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  // Width = distance between the anchors x modificatoreScala - offset; the height stays.
  void Allunga();
  // Takes the object's own sprite renderer (warns when there is none).
  void Reset();

  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<SpriteStretcher>& r);
};

class SpriteGroup : public engine::Component {
 public:
  float alfa = 1;
  engine::Color colore = engine::Color::white();
  std::vector<engine::Ref<engine::SpriteRenderer>> listaSpriteRenderer;
  std::vector<engine::Color> coloriIniziali;

  // The sprite renderers of the object and its active children.
  void PrendiChildren();
  void ImpostaValoriIniziali();
  void ReimpostaValoriIniziali();
  void SetAlfa(float alfa);
  void SetColore(engine::Color colore);
  // PrendiChildren and ImpostaValoriIniziali.
  void Reset();

  static void Reflect(engine::Reflector<SpriteGroup>& r);
};

class RandomSpriteCasuale : public engine::Component {
 public:
  bool onStart = false;
  bool onEnable = false;
  bool specificaInizio = false;
  int indiceIniziale = 0;
  bool ciclo = false;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // the object's own when none
  std::vector<std::shared_ptr<engine::Sprite>> listaSprite;

  // Shows the next sprite: the first by indiceIniziale or at random, then cycling or at random.
  void CambiaSprite();
  int indiceCorrente() const { return indice_; }
  int numeroCambi() const { return cambi_; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  static void Reflect(engine::Reflector<RandomSpriteCasuale>& r);

 private:
  int cambi_ = 0;
  int indice_ = 0;
};

class OmbraLineRenderer : public engine::Component {
 public:
  enum class ModalitaOmbra { Offset = 0, Override = 1 };
  struct ComponenteOverride {
    bool attivo = false;
    float valore = 0;
    static void Reflect(engine::Reflector<ComponenteOverride>& r);
  };

  engine::Ref<engine::LineRenderer> target;
  ModalitaOmbra modalita = ModalitaOmbra::Offset;
  engine::Vector3 offset;
  ComponenteOverride overrideX, overrideY, overrideZ;
  bool usaBordo = false;
  float spessoreBordo = 1;

  void Start() override;
  void LateUpdate() override;
  static void Reflect(engine::Reflector<OmbraLineRenderer>& r);

 private:
  engine::LineRenderer* mio_ = nullptr;
};

class RompiMesh : public engine::Component {
 public:
  engine::Ref<engine::GameObject> oggettoIntegro;
  engine::Ref<engine::Transform> oggettoRotto;  // its direct children are the pieces
  std::vector<engine::Ref<engine::Transform>> listaPezzi;        // collected by PrendiReferences
  std::vector<engine::Ref<engine::Rigidbody>> listaRigidbody;    // one per piece

  // Shows the broken version at the intact object's pose, moving as it moved (esplodi has no effect).
  void Rompi(bool esplodi = false);
  void Rompi(engine::Collision& contatto);  // does nothing
  // Collects the pieces and their rigid bodies (none at all when one piece lacks a body).
  void PrendiReferences();
  // Removes the rigid body and the collider of every piece.
  void PulisciPezzi();
  // Child 0 is the intact object and child 1 the broken node, when there are two children.
  void Reset();

  static void Reflect(engine::Reflector<RompiMesh>& r);
};
