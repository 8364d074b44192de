#pragma once
// Authored shapes: the axis-aligned Box (playing fields, spawn areas, camera limits), the sphere
// Sfera and the segment Linea.
//
// A Box holds both its two corners and its six bounds; Aggiorna recomputes the derived half from the
// defining half according to tipoBox. Nothing refreshes a box by itself: a box given by two scene
// markers follows them only when its owner calls Aggiorna again. All queries read the bounds,
// except the centre, which is the midpoint of the two corners.
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class Box {
 public:
  enum class TipoBox : int {
    Nodi = 0,        // two scene markers
    Vertici = 1,     // two corner points
    Coordinate = 2,  // six bounds
  };

  TipoBox tipoBox = TipoBox::Nodi;
  engine::Ref<engine::Transform> verticeTransformUno;
  engine::Ref<engine::Transform> verticeTransformDue;
  engine::Vector3 verticeAngoloUno;
  engine::Vector3 verticeAngoloDue;
  float xMinima = 0, xMassima = 0;
  float yMinima = 0, yMassima = 0;
  float zMinima = 0, zMassima = 0;

  Box() = default;
  // Coordinate boxes; the corners stay at the origin until the next Aggiorna.
  Box(float xMinima, float xMassima, float yMinima, float yMassima);
  Box(float xMinima, float xMassima, float yMinima, float yMassima, float zMinima, float zMassima);
  // A Vertici box, its bounds computed at once.
  Box(engine::Vector3 verticeAngoloUno, engine::Vector3 verticeAngoloDue);
  // A Nodi box: corners from the markers' world positions, bounds computed at once.
  Box(engine::Transform* verticeTransformUno, engine::Transform* verticeTransformDue);

  // Nodi: corners from the markers, then bounds. Vertici: bounds from the corners. Coordinate:
  // verticeAngoloUno = the maxima, verticeAngoloDue = the minima.
  void Aggiorna();
  // Corners from the markers' world positions; nothing changes while either marker is missing.
  void CalcolaVettoriVertici();
  // Each bound from the two corners (smaller for the minimum, larger for the maximum).
  void CalcolaCoordinate();

  bool TipoTransform() const { return tipoBox == TipoBox::Nodi; }
  bool TipoVertici() const { return tipoBox == TipoBox::Vertici; }
  bool TipoCoordinate() const { return tipoBox == TipoBox::Coordinate; }

  float width() const { return xMassima - xMinima; }
  float height() const { return yMassima - yMinima; }
  float depth() const { return zMassima - zMinima; }
  engine::Vector3 GetDimensioni() const { return {width(), height(), depth()}; }
  engine::Vector3 centro() const { return GetCentro(); }
  engine::Vector3 GetCentro() const;

  // Bounds included.
  bool IsPositionInside(engine::Vector3 position) const;
  bool IsPositionOutside(engine::Vector3 position) const { return !IsPositionInside(position); }
  // Each coordinate clamped between its own bounds.
  engine::Vector3 Clampa(engine::Vector3 posizione) const;
  // A point drawn uniformly inside the bounds (x, then y, then z).
  engine::Vector3 Random() const;
  // Editor drawing: nothing in the application.
  void Disegna(const engine::Color* colore = nullptr) const;

  static void Reflect(engine::Reflector<Box>& r);
};

class Sfera {
 public:
  engine::Vector3 origineSfera;
  float raggioSfera = 0;

  Sfera() = default;
  Sfera(engine::Vector3 origineSfera, float raggioSfera) : origineSfera(origineSfera), raggioSfera(raggioSfera) {}

  static void Reflect(engine::Reflector<Sfera>& r);
};

struct Linea {
  engine::Vector3 puntoA;
  engine::Vector3 puntoB;

  Linea() = default;
  Linea(engine::Vector3 puntoA, engine::Vector3 puntoB) : puntoA(puntoA), puntoB(puntoB) {}
  float lunghezza() const { return engine::Vector3::Distance(puntoA, puntoB); }

  static void Reflect(engine::Reflector<Linea>& r);
};

// Field markers for the authoring tool: a coloured background, and upper and lower limits given
// as numbers or as the name of another field. They hold nothing the application reads.
struct Colorato {
  Colorato() = default;
  Colorato(float /*valoreGrigio*/, float /*valoreRosso*/ = -1, float /*valoreVerde*/ = -1, float /*valoreBlu*/ = -1,
           float /*valoreAlfa*/ = 1, float /*margineDestro*/ = 0, float /*margineSinistro*/ = 0,
           float /*margineSopra*/ = 0, float /*margineSotto*/ = 0) {}
};
struct Massimo {
  explicit Massimo(float /*valoreMassimo*/) {}
  explicit Massimo(int /*valoreMassimo*/) {}
  explicit Massimo(const char* /*nomeCampo*/) {}
};
struct Minimo {
  explicit Minimo(float /*valoreMinimo*/) {}
  explicit Minimo(int /*valoreMinimo*/) {}
  explicit Minimo(const char* /*nomeCampo*/) {}
};
