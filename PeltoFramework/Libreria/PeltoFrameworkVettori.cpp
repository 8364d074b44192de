/*
 * Edits, compares and measures vectors, and does small arithmetic on plain numbers, directions and
 * lists of flags. The per-axis functions check the axis, then reach the component through
 * Componente; the forms with X, Y or Z in their name mostly fix the axis and delegate. Vectors
 * arrive by value, so an edit changes the local copy and the caller must use the returned one. The
 * scalar functions near the end carry the earlier ones: vector clamping and Lerpa rest on Clamp,
 * and Snap rests on Modulo. Nothing is remembered between calls; Incrementa and Decrementa alone
 * write back into a caller's variable.
 */
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Curve.h"

// These lines stand at global scope, so the enums declared inside PeltoFramework need their
// qualified names here.
ENGINE_REGISTER_ENUM(Asse)
ENGINE_REGISTER_ENUM(Direzione)
ENGINE_REGISTER_ENUM(TipoSnap)
ENGINE_REGISTER_ENUM(PeltoFramework::TipoIncremento)
ENGINE_REGISTER_ENUM(PeltoFramework::OperatoreLogico)
namespace PeltoFramework {

namespace {
int Indice(Asse a) { return static_cast<int>(a); }
// Must be tested before Componente wherever a bad axis should leave the vector alone, because
// Componente treats every index other than 0 and 1 as z.
bool AsseValido3(Asse a) { return Indice(a) >= 0 && Indice(a) <= 2; }
// Z is refused for a Vector2: Componente would otherwise map index 2 to y and change the wrong
// component.
bool AsseValido2(Asse a) { return Indice(a) == 0 || Indice(a) == 1; }
// Returns a reference into the vector passed in, so one helper serves both reading and writing. It
// needs a modifiable vector that outlives the reference.
float& Componente(Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
float& Componente(Vector2& v, int i) { return i == 0 ? v.x : v.y; }
}  // namespace

// ---- set ----
Vector3 Modifica(Vector3 v, Asse asse, float valore) {
  // An axis outside X, Y and Z returns the vector unchanged and logs nothing. AzzeraAsse inherits
  // this behaviour.
  if (AsseValido3(asse)) Componente(v, Indice(asse)) = valore;
  return v;
}
Vector3 ModificaX(Vector3 v, float valore) { return Modifica(v, Asse::X, valore); }
Vector3 ModificaY(Vector3 v, float valore) { return Modifica(v, Asse::Y, valore); }
Vector3 ModificaZ(Vector3 v, float valore) { return Modifica(v, Asse::Z, valore); }
Vector2 Modifica(Vector2 v, Asse asse, float valore) {
  if (AsseValido2(asse)) Componente(v, Indice(asse)) = valore;
  return v;
}
Vector2 ModificaX(Vector2 v, float valore) { return Modifica(v, Asse::X, valore); }
Vector2 ModificaY(Vector2 v, float valore) { return Modifica(v, Asse::Y, valore); }

// ---- add ----
Vector3 Aggiungi(Vector3 v, Asse asse, float valore) {
  if (AsseValido3(asse)) Componente(v, Indice(asse)) += valore;
  return v;
}
Vector3 AggiungiX(Vector3 v, float valore) { return Aggiungi(v, Asse::X, valore); }
Vector3 AggiungiY(Vector3 v, float valore) { return Aggiungi(v, Asse::Y, valore); }
Vector3 AggiungiZ(Vector3 v, float valore) { return Aggiungi(v, Asse::Z, valore); }
Vector2 Aggiungi(Vector2 v, Asse asse, float valore) {
  if (AsseValido2(asse)) Componente(v, Indice(asse)) += valore;
  return v;
}
Vector2 AggiungiX(Vector2 v, float valore) { return Aggiungi(v, Asse::X, valore); }
Vector2 AggiungiY(Vector2 v, float valore) { return Aggiungi(v, Asse::Y, valore); }

// ---- negate ----
Vector3 InvertiComponente(Vector3 v, Asse asse) {
  if (AsseValido3(asse)) Componente(v, Indice(asse)) = -Componente(v, Indice(asse));
  return v;
}
Vector3 InvertiX(Vector3 v) { return InvertiComponente(v, Asse::X); }
Vector3 InvertiY(Vector3 v) { return InvertiComponente(v, Asse::Y); }
Vector3 InvertiZ(Vector3 v) { return InvertiComponente(v, Asse::Z); }
Vector2 InvertiComponente(Vector2 v, Asse asse) {
  // Unlike Modifica and Aggiungi, which ignore a bad axis in silence, this one also logs. The text
  // names Z, but any value other than X and Y gets here.
  if (!AsseValido2(asse)) {
    engine::LogWarning("Non posso invertire la Z in un Vector2!");
    return v;
  }
  Componente(v, Indice(asse)) = -Componente(v, Indice(asse));
  return v;
}
Vector2 InvertiX(Vector2 v) { return InvertiComponente(v, Asse::X); }
Vector2 InvertiY(Vector2 v) { return InvertiComponente(v, Asse::Y); }

// ---- zero ----
Vector3 AzzeraAsse(Vector3 v, Asse asse) { return Modifica(v, asse, 0.0f); }
Vector3 AzzeraAsseX(Vector3 v) { return AzzeraAsse(v, Asse::X); }
Vector3 AzzeraAsseY(Vector3 v) { return AzzeraAsse(v, Asse::Y); }
Vector3 AzzeraAsseZ(Vector3 v) { return AzzeraAsse(v, Asse::Z); }

// ---- clamp ----
Vector3 Limita(Vector3 v, Asse asse, float minimo, float massimo) {
  // The axis is checked before the component is read as well as written, so a bad axis leaves all
  // three components as they were.
  if (AsseValido3(asse)) Componente(v, Indice(asse)) = Clamp(Componente(v, Indice(asse)), minimo, massimo);
  return v;
}
Vector3 LimitaX(Vector3 v, float minimo, float massimo) { return Limita(v, Asse::X, minimo, massimo); }
Vector3 LimitaY(Vector3 v, float minimo, float massimo) { return Limita(v, Asse::Y, minimo, massimo); }
Vector3 LimitaZ(Vector3 v, float minimo, float massimo) { return Limita(v, Asse::Z, minimo, massimo); }
Vector3 ClampaX(Vector3 v, float minimo, float massimo) { return Limita(v, Asse::X, minimo, massimo); }
Vector3 ClampaY(Vector3 v, float minimo, float massimo) { return Limita(v, Asse::Y, minimo, massimo); }
Vector3 ClampaZ(Vector3 v, float minimo, float massimo) { return Limita(v, Asse::Z, minimo, massimo); }
Vector2 ClampaX(Vector2 v, float minimo, float massimo) {
  v.x = Clamp(v.x, minimo, massimo);
  return v;
}
Vector2 ClampaY(Vector2 v, float minimo, float massimo) {
  v.y = Clamp(v.y, minimo, massimo);
  return v;
}
// Each component is clamped on its own, so the direction can change: (2, 0.5, -1) within 0 and 1
// becomes (1, 0.5, 0).
Vector3 ClampaComponenti(Vector3 v, float minimo, float massimo) {
  return {Clamp(v.x, minimo, massimo), Clamp(v.y, minimo, massimo), Clamp(v.z, minimo, massimo)};
}
Vector2 ClampaComponenti(Vector2 v, float minimo, float massimo) {
  return {Clamp(v.x, minimo, massimo), Clamp(v.y, minimo, massimo)};
}

// ---- whole vectors ----
Vector3 Inverti(Vector3 v) { return {-v.x, -v.y, -v.z}; }
Vector2 Inverti(Vector2 v) { return {-v.x, -v.y}; }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vector2 Abs(Vector2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }
// Component by component, neither a dot nor a cross product: (1, 2, 3) and (4, 5, 6) give (4, 10,
// 18).
Vector3 Moltiplica(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vector2 Moltiplica(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// Going through ToVector3 with the same axis puts the kept components back in place and leaves 0
// in the dropped one: (1, 2, 3) without Y is (1, 3), then (1, 0, 3).
Vector2 ToVector2(Vector3 v, Asse asse) {
  switch (asse) {
    case Asse::X: return {v.y, v.z};
    case Asse::Y: return {v.x, v.z};
    case Asse::Z: return {v.x, v.y};
  }
  // Reached when an integer outside the enum's values was cast to Asse.
  return {0, 0};
}

Vector3 ToVector3(Vector2 v, Asse asse) {
  switch (asse) {
    case Asse::X: return {0, v.x, v.y};
    case Asse::Y: return {v.x, 0, v.y};
    case Asse::Z: return {v.x, v.y, 0};
  }
  return {0, 0, 0};
}

Vector3 PuntoMedio(Vector3 uno, Vector3 due) { return uno + (due - uno) * 0.5f; }

Vector3 Centroide(const std::vector<Vector3>& vettori) {
  // Handled before the division below, which would otherwise divide by a size of zero.
  if (vettori.empty()) {
    engine::LogError("Centroide richiede un array di Vector3!");
    return {0, 0, 0};
  }
  if (vettori.size() == 1) return vettori[0];
  if (vettori.size() == 2) return PuntoMedio(vettori[0], vettori[1]);
  Vector3 somma{0, 0, 0};
  for (const Vector3& v : vettori) somma += v;
  return somma / static_cast<float>(vettori.size());
}

std::vector<Vector3> ConvertiInVector3(const std::vector<engine::Transform*>& nodes) {
  std::vector<Vector3> out;
  out.reserve(nodes.size());
  // A null node still takes a slot, so each index in the result matches the same index in the
  // input.
  for (engine::Transform* t : nodes) out.push_back(t ? t->position() : Vector3{0, 0, 0});
  return out;
}

float Distanza2D(Vector3 a, Vector3 b, Asse asse) {
  if (!AsseValido3(asse)) return Vector3::Distance(a, b);
  // Zeroing the same axis in both points makes their difference there 0. For (1, 2, 5) and (4, 6,
  // 9) without Z, the differences are 3 and 4 and the distance is 5.
  return Vector3::Distance(AzzeraAsse(a, asse), AzzeraAsse(b, asse));
}

// ---- choosing between two positions ----
Vector3 PrendiPosizioneConCoordinataMaggiore(Vector3 p1, Vector3 p2, Asse asse) {
  if (!AsseValido3(asse)) return p2;
  // Returns the whole position, not just the coordinate compared. The strict comparison is what
  // hands ties to p2.
  return Componente(p1, Indice(asse)) > Componente(p2, Indice(asse)) ? p1 : p2;
}
Vector3 PrendiPosizioneConCoordinataMaggioreX(Vector3 p1, Vector3 p2) { return PrendiPosizioneConCoordinataMaggiore(p1, p2, Asse::X); }
Vector3 PrendiPosizioneConCoordinataMaggioreY(Vector3 p1, Vector3 p2) { return PrendiPosizioneConCoordinataMaggiore(p1, p2, Asse::Y); }
Vector3 PrendiPosizioneConCoordinataMaggioreZ(Vector3 p1, Vector3 p2) { return PrendiPosizioneConCoordinataMaggiore(p1, p2, Asse::Z); }
Vector3 PrendiPosizioneConCoordinataMinore(Vector3 p1, Vector3 p2, Asse asse) {
  if (!AsseValido3(asse)) return p2;
  return Componente(p1, Indice(asse)) < Componente(p2, Indice(asse)) ? p1 : p2;
}
Vector3 PrendiPosizioneConCoordinataMinoreX(Vector3 p1, Vector3 p2) { return PrendiPosizioneConCoordinataMinore(p1, p2, Asse::X); }
Vector3 PrendiPosizioneConCoordinataMinoreY(Vector3 p1, Vector3 p2) { return PrendiPosizioneConCoordinataMinore(p1, p2, Asse::Y); }
Vector3 PrendiPosizioneConCoordinataMinoreZ(Vector3 p1, Vector3 p2) { return PrendiPosizioneConCoordinataMinore(p1, p2, Asse::Z); }

namespace {
int IndiceLetto(Asse asse) {  // X for 0, Y for 1, Z for every other value
  int i = Indice(asse);
  return i == 0 || i == 1 ? i : 2;
}
}  // namespace

// A bad axis is treated differently here than in PrendiPosizioneConCoordinataMaggiore: this
// compares z, while that one returns p2 without comparing.
float PrendiCoordinataMaggiore(Vector3 p1, Vector3 p2, Asse asse) {
  int i = IndiceLetto(asse);
  return std::max(Componente(p1, i), Componente(p2, i));
}
float PrendiCoordinataMaggioreX(Vector3 p1, Vector3 p2) { return std::max(p1.x, p2.x); }
float PrendiCoordinataMaggioreY(Vector3 p1, Vector3 p2) { return std::max(p1.y, p2.y); }
float PrendiCoordinataMaggioreZ(Vector3 p1, Vector3 p2) { return std::max(p1.z, p2.z); }
float PrendiCoordinataMinore(Vector3 p1, Vector3 p2, Asse asse) {
  int i = IndiceLetto(asse);
  return std::min(Componente(p1, i), Componente(p2, i));
}
float PrendiCoordinataMinoreX(Vector3 p1, Vector3 p2) { return std::min(p1.x, p2.x); }
float PrendiCoordinataMinoreY(Vector3 p1, Vector3 p2) { return std::min(p1.y, p2.y); }
float PrendiCoordinataMinoreZ(Vector3 p1, Vector3 p2) { return std::min(p1.z, p2.z); }

// ---- nearest object ----
namespace {
// Shared search behind both TrovaPiuVicino overloads; oggetto turns an index into an object, or
// null for an entry to skip. A list holding only null entries returns null without the warning,
// which depends on the size alone.
template <class Fn>
engine::GameObject* PiuVicino(Vector3 posizione, size_t n, Fn oggetto) {
  if (n == 0) {
    engine::LogWarning("TROVA PIU VICINO: hai passato un array vuoto");
    return nullptr;
  }
  engine::GameObject* migliore = nullptr;
  // Starting from infinity lets the first object at a finite distance win without a special case.
  float distanzaMigliore = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < n; ++i) {
    engine::GameObject* g = oggetto(i);
    if (!g) continue;
    float d = Vector3::Distance(posizione, g->transform().position());
    // Strictly less, so a later object at the same distance does not replace the earlier one.
    if (d < distanzaMigliore) {
      distanzaMigliore = d;
      migliore = g;
    }
  }
  return migliore;
}
}  // namespace

engine::GameObject* TrovaPiuVicino(Vector3 posizione, const std::vector<engine::GameObject*>& lista) {
  return PiuVicino(posizione, lista.size(), [&](size_t i) { return lista[i]; });
}
engine::GameObject* TrovaPiuVicino(Vector3 posizione, const std::vector<engine::Component*>& lista) {
  // The null test comes before gameObject() is called on the entry, and the null is passed on for
  // PiuVicino to skip. The template in the header also ends up here after converting its pointers.
  return PiuVicino(posizione, lista.size(),
                   [&](size_t i) -> engine::GameObject* { return lista[i] ? &lista[i]->gameObject() : nullptr; });
}

// ---- approximate equality ----
bool IsUgualeApprossivamente(Vector3 v, Vector3 altro, float differenzaMassima) {
  return Vector3::Distance(v, altro) <= differenzaMassima;
}
bool IsUgualeApprossivamente(Vector3 v, Vector3 altro, float dx, float dy, float dz) {
  return IsUgualeApprossivamente(v.x, altro.x, dx) && IsUgualeApprossivamente(v.y, altro.y, dy) &&
         IsUgualeApprossivamente(v.z, altro.z, dz);
}
bool IsUgualeApprossivamente(Vector3 v, Vector3 altro) { return IsUgualeApprossivamente(v, altro, 0.1f, 0.1f, 0.1f); }

// ---- angles ----
float Angle360(Vector3 from, Vector3 to, Vector3 axis, bool /*normalizzoVettori*/, bool antiorario) {
  // The lengths of the vectors do not change the angle, so normalising changes nothing.
  float a = Vector3::Angle(from, to);
  // Vector3::Angle gives only 0 to 180, so the side comes from the cross product: pointing against
  // the axis means the turn goes the other way. From X to Y about Z the angle stays 90; about -Z
  // it becomes -90, then 270.
  if (Vector3::Dot(Vector3::Cross(from, to), axis) < 0) a = -a;
  if (a < 0) a += 360.0f;
  // With the default antiorario of false, the 90 degrees from X to Y about Z come back as 270.
  return antiorario ? a : 360.0f - a;
}
// Takes off one turn at most, so the input should already lie in 0 to 360: 270 gives -90, while
// 180 stays 180.
float Angolo360ToSigned(float angolo) { return angolo > 180.0f ? angolo - 360.0f : angolo; }
// Adds one turn at most: -90 gives 270, but -400 gives only -40.
float AngoloSignedTo360(float angolo) { return angolo < 0.0f ? angolo + 360.0f : angolo; }

Direzione Inverso(Direzione d) {
  switch (d) {
    case Direzione::Up: return Direzione::Down;
    case Direzione::Down: return Direzione::Up;
    case Direzione::Left: return Direzione::Right;
    case Direzione::Right: return Direzione::Left;
    case Direzione::Back: return Direzione::Front;
    case Direzione::Front: return Direzione::Back;
  }
  return Direzione::Up;
}

// ---- numbers ----
float Remap(float valore, float minO, float maxO, float minN, float maxN) {
  // minO and maxO must differ, since their difference is the divisor. Remapping 15 from 0..10 to
  // 100..200 gives 1.5 * 100 + 100 = 250.
  return (valore - minO) / (maxO - minO) * (maxN - minN) + minN;
}
float Remappa(float valore, float minO, float maxO, float minN, float maxN) { return Remap(valore, minO, maxO, minN, maxN); }

float Lerpa(Vector2 vettore, float parametro, const engine::Curve* curva) {
  // The curve receives the raw parameter; only its result is clamped next, so a curve that
  // overshoots 1 is cut off at vettore.y.
  float t = curva ? curva->Evaluate(parametro) : parametro;
  t = Clamp(t, 0.0f, 1.0f);
  return vettore.x + (vettore.y - vettore.x) * t;
}
float Lerpa(Vector2 vettore, float parametro, const engine::Curve& curva) { return Lerpa(vettore, parametro, &curva); }
float Lerpa(float a, float b, float parametro, const engine::Curve* curva) { return Lerpa(Vector2{a, b}, parametro, curva); }
float Lerpa(float a, float b, float parametro, const engine::Curve& curva) { return Lerpa(Vector2{a, b}, parametro, &curva); }

// The order of the tests matters when the bounds are reversed: with minimum 10 and maximum 0, the
// number 5 gives 10 and 12 gives 0. Use IsCompreso's approach of ordering the bounds first if that
// is unwanted.
float Clamp(float numero, float minimo, float massimo) {
  if (numero < minimo) return minimo;
  if (numero > massimo) return massimo;
  return numero;
}
float Limita(float numero, float minimo, float massimo) { return Clamp(numero, minimo, massimo); }
float Abs(float numero) { return std::fabs(numero); }
int Segno(float numero) { return numero > 0 ? 1 : (numero < 0 ? -1 : 0); }
// Compares the three-way results of Segno, so 0 against 5 counts as opposite and 0 against 0 does
// not.
bool HaSegnoOpposto(float a, float b) { return Segno(a) != Segno(b); }
float OneMinus(float numero) { return 1.0f - numero; }

bool IsCompreso(float numero, float a, float b, bool ancheUguale) {
  float lo = std::min(a, b), hi = std::max(a, b);
  return ancheUguale ? (numero >= lo && numero <= hi) : (numero > lo && numero < hi);
}
bool IsUgualeApprossivamente(float numero, float valore, float differenzaMassima) {
  // A negative tolerance swaps the two bounds, and IsCompreso puts them back in order, so -0.1
  // acts like 0.1.
  return IsCompreso(numero, valore - differenzaMassima, valore + differenzaMassima, true);
}
bool IsPari(int numero) { return (numero & 1) == 0; }
// Testing the lowest bit also works for negative numbers, where a remainder by 2 would be -1
// rather than 1.
bool IsDispari(int numero) { return (numero & 1) != 0; }

// With ceiling 5 and floor 0, 4 becomes 0 under Loop and stays 4 under Clamp. Only the ceiling is
// checked, so a number starting below the floor just goes up by one; any other tipo lets the value
// pass the ceiling.
int Incrementa(int& numero, int tettoMassimo, TipoIncremento tipo, int tettoMinimo) {
  int n = numero + 1;
  if (n >= tettoMassimo) {
    if (tipo == TipoIncremento::Loop) n = tettoMinimo;
    else if (tipo == TipoIncremento::Clamp) n = tettoMassimo - 1;
  }
  numero = n;
  return n;
}
// Mirror of Incrementa: with ceiling 5 and floor 0, 0 becomes 4 under Loop and stays 0 under
// Clamp. Only the floor is checked, so 10 simply becomes 9.
int Decrementa(int& numero, int tettoMassimo, TipoIncremento tipo, int tettoMinimo) {
  int n = numero - 1;
  if (n < tettoMinimo) {
    if (tipo == TipoIncremento::Loop) n = tettoMassimo - 1;
    else if (tipo == TipoIncremento::Clamp) n = tettoMinimo;
  }
  numero = n;
  return n;
}

// Both signs are dropped first, so -3.5 and 2 give 1.5. Snap relies on this and handles the sign
// of the coordinate itself.
float Modulo(float numero, float numeroDaDividere) { return std::fmod(std::fabs(numero), std::fabs(numeroDaDividere)); }

float Snap(float c, float g, TipoSnap tipo) {
  if (g == 0) {
    engine::LogError("SNAP: hai assegnato ZERO come dimensione griglia!");
    return c;
  }
  const float G = std::fabs(g);
  const float r = Modulo(c, G);
  // Already on a grid line. Without this return, Ceil would move a positive coordinate one cell up
  // and Floor a negative one one cell down.
  if (r == 0) return c;
  // r measures the distance from the grid line nearer to zero, which lies below a positive
  // coordinate but above a negative one. For c = -3.5 and G = 2, r is 1.5, so sotto is -4 and
  // sopra is -2.
  const float sotto = c >= 0 ? c - r : c + r - G;
  const float sopra = c >= 0 ? c - r + G : c + r;
  if (tipo == TipoSnap::Floor) return sotto;
  if (tipo == TipoSnap::Ceil) return sopra;
  // For -3.5 the middle of -4 and -2 is -3, so the result is -4; -3 itself gives -2.
  return c >= (sotto + sopra) / 2 ? sopra : sotto;
}
// Each axis snaps separately, so a zero grid size logs and leaves that axis alone while the other
// still snaps.
Vector2 Snap(Vector2 p, float gx, float gy, TipoSnap tipo) { return {Snap(p.x, gx, tipo), Snap(p.y, gy, tipo)}; }
Vector3 Snap(Vector3 p, float gx, float gy, float gz, TipoSnap tipo) {
  return {Snap(p.x, gx, tipo), Snap(p.y, gy, tipo), Snap(p.z, gz, tipo)};
}

// Starts from 0, so an empty list gives 0. The running total must fit in an int.
int Somma(const std::vector<int>& array) {
  int s = 0;
  for (int v : array) s += v;
  return s;
}
float Somma(const std::vector<float>& array) {
  float s = 0;
  for (float v : array) s += v;
  return s;
}
bool IsArrayTrue(const std::vector<bool>& array1) { return IsTrue(array1); }
bool IsTrue(const std::vector<bool>& array) {
  for (bool b : array)
    if (!b) return false;
  return true;
}
bool IsFalse(const std::vector<bool>& array) {
  for (bool b : array)
    if (b) return false;
  return true;
}
int ContaTrue(const std::vector<bool>& array) {
  int n = 0;
  for (bool b : array) n += b ? 1 : 0;
  return n;
}
// Derived from ContaTrue, so the two counts add up to the list's size: five flags with three true
// give 2.
int ContaFalse(const std::vector<bool>& array) { return static_cast<int>(array.size()) - ContaTrue(array); }
// Inequality of two booleans acts as an exclusive or: with devoInvertirla false the value comes
// back as it was, with true it is flipped.
bool InvertiBooleana(bool variabile, bool devoInvertirla) { return variabile != devoInvertirla; }
bool ComparazioneLogica(bool a, bool b, OperatoreLogico op) {
  if (op == OperatoreLogico::AND) return a && b;
  if (op == OperatoreLogico::OR) return a || b;
  return false;
}

}  // namespace PeltoFramework
