/*
 * Builds boxes from scene markers, corner points or bounds, and answers containment, clamping and
 * random-point queries on them. For marker boxes the data runs from marker positions to corners
 * and from corners to bounds, so CalcolaVettoriVertici has to come before CalcolaCoordinate. Boxes
 * made from bounds go the other way, and only in Aggiorna, so GetCentro is meaningful for them
 * only after that call. The closing lines register the three shapes and the box kind for
 * reflection.
 */
#include "PeltoFramework/Libreria/Box.h"

#include "PeltoFramework/Libreria/PeltoFrameworkRandom.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"

using engine::Vector3;

// A flat box: both z bounds are 0, so IsPositionInside accepts only points whose z is exactly 0.
Box::Box(float xMin, float xMax, float yMin, float yMax) : Box(xMin, xMax, yMin, yMax, 0, 0) {}

Box::Box(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax)
    : tipoBox(TipoBox::Coordinate),
      xMinima(xMin), xMassima(xMax), yMinima(yMin), yMassima(yMax), zMinima(zMin), zMassima(zMax) {}

Box::Box(Vector3 uno, Vector3 due) : tipoBox(TipoBox::Vertici), verticeAngoloUno(uno), verticeAngoloDue(due) {
  CalcolaCoordinate();
}

Box::Box(engine::Transform* uno, engine::Transform* due)
    : tipoBox(TipoBox::Nodi), verticeTransformUno(uno), verticeTransformDue(due) {
  CalcolaVettoriVertici();
  CalcolaCoordinate();
}

void Box::Aggiorna() {
  switch (tipoBox) {
    case TipoBox::Nodi:
      CalcolaVettoriVertici();
      CalcolaCoordinate();
      break;
    case TipoBox::Vertici:
      CalcolaCoordinate();
      break;
    case TipoBox::Coordinate:
      // The bounds are taken as they stand, without sorting. If a minimum exceeds its maximum,
      // IsPositionInside is false for every point.
      verticeAngoloUno = {xMassima, yMassima, zMassima};
      verticeAngoloDue = {xMinima, yMinima, zMinima};
      break;
  }
}

void Box::CalcolaVettoriVertici() {
  engine::Transform* uno = verticeTransformUno.get();
  engine::Transform* due = verticeTransformDue.get();
  // The previous corners survive a missing marker, and Aggiorna then derives the same bounds from
  // them again.
  if (!uno || !due) return;
  verticeAngoloDue = due->position();
  verticeAngoloUno = uno->position();
}

void Box::CalcolaCoordinate() {
  // The corners may come in any order: (3, 0, 1) and (-2, 5, 1) give x from -2 to 3, y from 0 to 5
  // and z from 1 to 1.
  xMinima = PeltoFramework::PrendiCoordinataMinoreX(verticeAngoloUno, verticeAngoloDue);
  xMassima = PeltoFramework::PrendiCoordinataMaggioreX(verticeAngoloUno, verticeAngoloDue);
  yMinima = PeltoFramework::PrendiCoordinataMinoreY(verticeAngoloUno, verticeAngoloDue);
  yMassima = PeltoFramework::PrendiCoordinataMaggioreY(verticeAngoloUno, verticeAngoloDue);
  zMinima = PeltoFramework::PrendiCoordinataMinoreZ(verticeAngoloUno, verticeAngoloDue);
  zMassima = PeltoFramework::PrendiCoordinataMaggioreZ(verticeAngoloUno, verticeAngoloDue);
}

Vector3 Box::GetCentro() const { return PeltoFramework::PuntoMedio(verticeAngoloUno, verticeAngoloDue); }

bool Box::IsPositionInside(Vector3 p) const {
  // A NaN coordinate fails its comparisons, so such a point counts as outside.
  return p.x >= xMinima && p.x <= xMassima && p.y >= yMinima && p.y <= yMassima && p.z >= zMinima && p.z <= zMassima;
}

Vector3 Box::Clampa(Vector3 p) const {
  return {PeltoFramework::Clamp(p.x, xMinima, xMassima), PeltoFramework::Clamp(p.y, yMinima, yMassima),
          PeltoFramework::Clamp(p.z, zMinima, zMassima)};
}

Vector3 Box::Random() const { return PeltoFramework::RandomInsideBox(*this); }

void Box::Disegna(const engine::Color*) const {}

void Box::Reflect(engine::Reflector<Box>& r) {
  ENGINE_FIELDS(r, tipoBox, verticeTransformUno, verticeTransformDue, verticeAngoloUno, verticeAngoloDue,
                xMinima, xMassima, yMinima, yMassima, zMinima, zMassima);
  r.Method("Aggiorna", &Box::Aggiorna);
}

void Sfera::Reflect(engine::Reflector<Sfera>& r) {
  ENGINE_FIELDS(r, origineSfera, raggioSfera);
}

void Linea::Reflect(engine::Reflector<Linea>& r) { ENGINE_FIELDS(r, puntoA, puntoB); }

ENGINE_REGISTER_TYPE(Box)
ENGINE_REGISTER_TYPE(Sfera)
ENGINE_REGISTER_TYPE(Linea)
ENGINE_REGISTER_ENUM(Box::TipoBox)
