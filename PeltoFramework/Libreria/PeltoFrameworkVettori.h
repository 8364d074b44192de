#pragma once
// PeltoFramework: per-axis vector edits, whole-vector operations, angles, grids and plain numbers.
//
// Every operation is a pure function of its arguments. A problem is written as one line straight to
// the engine log and the stated fallback is returned; nothing here throws on ordinary input.
//
// Clamping rule used throughout: a value below the minimum gives the minimum, otherwise a value
// above the maximum gives the maximum (the minimum is tested first).
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Curve;
class GameObject;
class Transform;
class Component;
}  // namespace engine

// The axes of a vector. Operations given another value say what they do with it.
enum class Asse : int { X = 0, Y = 1, Z = 2 };

enum class Direzione : int { Up = 0, Down = 1, Left = 2, Right = 3, Back = 4, Front = 5 };

// Snap: nearest grid line; Floor: the grid line below; Ceil: the grid line above.
enum class TipoSnap : int { Snap = 0, Floor = 1, Ceil = 2 };

namespace PeltoFramework {

enum class TipoIncremento : int { Loop = 0, Clamp = 1 };
enum class OperatoreLogico : int { AND = 0, OR = 1 };

using engine::Vector2;
using engine::Vector3;

// ---- set one component ----
Vector3 Modifica(Vector3 v, Asse asseDaModificare, float valore);
Vector3 ModificaX(Vector3 v, float valore);
Vector3 ModificaY(Vector3 v, float valore);
Vector3 ModificaZ(Vector3 v, float valore);
Vector2 Modifica(Vector2 v, Asse asseDaModificare, float valore);
Vector2 ModificaX(Vector2 v, float valore);
Vector2 ModificaY(Vector2 v, float valore);

// ---- add to one component ----
Vector3 Aggiungi(Vector3 v, Asse asseDaModificare, float valore);
Vector3 AggiungiX(Vector3 v, float valore);
Vector3 AggiungiY(Vector3 v, float valore);
Vector3 AggiungiZ(Vector3 v, float valore);
Vector2 Aggiungi(Vector2 v, Asse asseDaModificare, float valore);
Vector2 AggiungiX(Vector2 v, float valore);
Vector2 AggiungiY(Vector2 v, float valore);

// ---- negate one component ----
Vector3 InvertiComponente(Vector3 vettore, Asse asse);
Vector3 InvertiX(Vector3 vettore);
Vector3 InvertiY(Vector3 vettore);
Vector3 InvertiZ(Vector3 vettore);
// Any axis but X and Y warns "Non posso invertire la Z in un Vector2!" and returns the vector.
Vector2 InvertiComponente(Vector2 vettore, Asse asse);
Vector2 InvertiX(Vector2 vettore);
Vector2 InvertiY(Vector2 vettore);

// ---- zero one component ----
Vector3 AzzeraAsse(Vector3 v, Asse asseDaEscludere = Asse::Z);
Vector3 AzzeraAsseX(Vector3 v);
Vector3 AzzeraAsseY(Vector3 v);
Vector3 AzzeraAsseZ(Vector3 v);

// ---- clamp one component ----
Vector3 Limita(Vector3 v, Asse asseDaLimitare, float valoreMinimo, float valoreMassimo);
Vector3 LimitaX(Vector3 v, float valoreMinimo, float valoreMassimo);
Vector3 LimitaY(Vector3 v, float valoreMinimo, float valoreMassimo);
Vector3 LimitaZ(Vector3 v, float valoreMinimo, float valoreMassimo);
Vector3 ClampaX(Vector3 vettore, float minimo = 0, float massimo = 1);
Vector3 ClampaY(Vector3 vettore, float minimo = 0, float massimo = 1);
Vector3 ClampaZ(Vector3 vettore, float minimo = 0, float massimo = 1);
Vector2 ClampaX(Vector2 vettore, float minimo = 0, float massimo = 1);
Vector2 ClampaY(Vector2 vettore, float minimo = 0, float massimo = 1);
Vector3 ClampaComponenti(Vector3 vettore, float minimo = 0, float massimo = 1);
Vector2 ClampaComponenti(Vector2 vettore, float minimo = 0, float massimo = 1);

// ---- whole vectors ----
Vector3 Inverti(Vector3 vettore);
Vector2 Inverti(Vector2 vettore);
Vector3 Abs(Vector3 vettore);
Vector2 Abs(Vector2 vettore);
Vector3 Moltiplica(Vector3 vettore1, Vector3 vettoreMoltiplicando);
Vector2 Moltiplica(Vector2 vettore1, Vector2 vettoreMoltiplicando);
// X gives (y, z), Y gives (x, z), Z gives (x, y); any other value (0, 0).
Vector2 ToVector2(Vector3 v, Asse asseDaEliminare = Asse::Z);
// X gives (0, x, y), Y gives (x, 0, y), Z gives (x, y, 0); any other value (0, 0, 0).
Vector3 ToVector3(Vector2 v, Asse asseDaAggiungere = Asse::Z);
Vector3 PuntoMedio(Vector3 vettoreUno, Vector3 vettoreDue);
// The mean point; an empty list writes "Centroide richiede un array di Vector3!" and gives zero.
Vector3 Centroide(const std::vector<Vector3>& vettori);
// The world position of each node, in order (a missing node gives zero).
std::vector<Vector3> ConvertiInVector3(const std::vector<engine::Transform*>& nodes);
// The distance with one axis ignored; an axis outside 0..2 gives the full distance.
float Distanza2D(Vector3 a, Vector3 b, Asse asseDaEscludere = Asse::Z);

// ---- choosing between two positions (ties give the second) ----
Vector3 PrendiPosizioneConCoordinataMaggiore(Vector3 posizioneUno, Vector3 posizioneDue, Asse asse);
Vector3 PrendiPosizioneConCoordinataMaggioreX(Vector3 posizioneUno, Vector3 posizioneDue);
Vector3 PrendiPosizioneConCoordinataMaggioreY(Vector3 posizioneUno, Vector3 posizioneDue);
Vector3 PrendiPosizioneConCoordinataMaggioreZ(Vector3 posizioneUno, Vector3 posizioneDue);
Vector3 PrendiPosizioneConCoordinataMinore(Vector3 posizioneUno, Vector3 posizioneDue, Asse asse);
Vector3 PrendiPosizioneConCoordinataMinoreX(Vector3 posizioneUno, Vector3 posizioneDue);
Vector3 PrendiPosizioneConCoordinataMinoreY(Vector3 posizioneUno, Vector3 posizioneDue);
Vector3 PrendiPosizioneConCoordinataMinoreZ(Vector3 posizioneUno, Vector3 posizioneDue);
// The axis form reads X for 0, Y for 1 and Z for every other value.
float PrendiCoordinataMaggiore(Vector3 posizioneUno, Vector3 posizioneDue, Asse asse);
float PrendiCoordinataMaggioreX(Vector3 posizioneUno, Vector3 posizioneDue);
float PrendiCoordinataMaggioreY(Vector3 posizioneUno, Vector3 posizioneDue);
float PrendiCoordinataMaggioreZ(Vector3 posizioneUno, Vector3 posizioneDue);
float PrendiCoordinataMinore(Vector3 posizioneUno, Vector3 posizioneDue, Asse asse);
float PrendiCoordinataMinoreX(Vector3 posizioneUno, Vector3 posizioneDue);
float PrendiCoordinataMinoreY(Vector3 posizioneUno, Vector3 posizioneDue);
float PrendiCoordinataMinoreZ(Vector3 posizioneUno, Vector3 posizioneDue);

// ---- nearest object ----
// The object nearest to `posizione` (3D distance to each object's world position; the first of
// equally near ones). An empty list warns "TROVA PIU VICINO: hai passato un array vuoto" and gives
// none. Missing entries are passed over.
engine::GameObject* TrovaPiuVicino(Vector3 posizione, const std::vector<engine::GameObject*>& lista);
engine::GameObject* TrovaPiuVicino(Vector3 posizione, const std::vector<engine::Component*>& lista);
// Nodes and any component type stand for the object they belong to.
template <class C>
engine::GameObject* TrovaPiuVicino(Vector3 posizione, const std::vector<C*>& lista) {
  std::vector<engine::Component*> componenti(lista.begin(), lista.end());
  return TrovaPiuVicino(posizione, componenti);
}

// ---- approximate equality of vectors ----
// The distance between the points is at most differenzaMassima.
bool IsUgualeApprossivamente(Vector3 vettore, Vector3 vettoreDaConfrontare, float differenzaMassima);
// Per axis within the tolerance (inclusive; the sign of a tolerance does not matter).
bool IsUgualeApprossivamente(Vector3 vettore, Vector3 vettoreDaConfrontare, float differenzaMassimaX,
                             float differenzaMassimaY, float differenzaMassimaZ = 0.1f);
bool IsUgualeApprossivamente(Vector3 vettore, Vector3 vettoreDaConfrontare);  // 0.1 on each axis

// ---- angles, in degrees ----
// The angle from `from` to `to` about `axis`, in [0, 360]: counter-clockwise when antiorario,
// else its complement to 360 (equal directions then give 360).
float Angle360(Vector3 from, Vector3 to, Vector3 axis, bool normalizzoVettori = true, bool antiorario = false);
float Angolo360ToSigned(float angolo);
float AngoloSignedTo360(float angolo);
// Up/Down, Left/Right and Back/Front swap; any other value gives Up.
Direzione Inverso(Direzione direzione);

// ---- numbers ----
// Unclamped: values outside the original range extrapolate, reversed ranges invert.
float Remap(float valore, float minimoOriginale, float massimoOriginale, float minimoNuovo, float massimoNuovo);
float Remappa(float valore, float minimoOriginale, float massimoOriginale, float minimoNuovo, float massimoNuovo);
// vettore.x + (vettore.y - vettore.x) * t, with t = the curve at `parametro` (or `parametro`)
// clamped to [0, 1].
float Lerpa(Vector2 vettore, float parametro, const engine::Curve* curva = nullptr);
float Lerpa(Vector2 vettore, float parametro, const engine::Curve& curva);
// The same from a to b.
float Lerpa(float a, float b, float parametro, const engine::Curve* curva = nullptr);
float Lerpa(float a, float b, float parametro, const engine::Curve& curva);
float Clamp(float numero, float valoreMinimo, float valoreMassimo);
float Limita(float numero, float valoreMinimo, float valoreMassimo);
float Abs(float numero);
int Segno(float numero);  // -1, 0 or 1
bool HaSegnoOpposto(float primoNumero, float secondoNumero);  // 0 is a sign of its own
float OneMinus(float numero);
// The bounds are put in order first; bounds included when ancheUguale.
bool IsCompreso(float numero, float valoreMinimo, float valoreMassimo, bool ancheUguale = true);
bool IsUgualeApprossivamente(float numero, float valoreDaConfrontare, float differenzaMassima = 0.1f);
bool IsPari(int numero);
bool IsDispari(int numero);
// numero + 1; at or past the (exclusive) ceiling Loop wraps to the floor and Clamp stays at
// ceiling - 1. Stores and returns the new value.
int Incrementa(int& numero, int tettoMassimo, TipoIncremento tipoIncremento = TipoIncremento::Loop, int tettoMinimo = 0);
// numero - 1; below the floor Loop wraps to ceiling - 1 and Clamp stays at the floor.
int Decrementa(int& numero, int tettoMassimo, TipoIncremento tipoIncremento = TipoIncremento::Loop, int tettoMinimo = 0);
// The remainder of |numero| / |numeroDaDividere|: never negative.
float Modulo(float numero, float numeroDaDividere);
// Onto a grid; a grid of 0 writes "SNAP: hai assegnato ZERO come dimensione griglia!" and returns
// the coordinate. Halfway goes up.
float Snap(float coordinata, float dimensioneGriglia, TipoSnap tipoSnap = TipoSnap::Snap);
Vector2 Snap(Vector2 punto, float dimensioneGrigliaX, float dimensioneGrigliaY, TipoSnap tipoSnap = TipoSnap::Snap);
Vector3 Snap(Vector3 punto, float dimensioneGrigliaX, float dimensioneGrigliaY, float dimensioneGrigliaZ,
             TipoSnap tipoSnap = TipoSnap::Snap);
int Somma(const std::vector<int>& array);
float Somma(const std::vector<float>& array);
// Every flag true (an empty list gives true).
bool IsArrayTrue(const std::vector<bool>& array1);
bool IsTrue(const std::vector<bool>& array);
// Every flag false (an empty list gives true).
bool IsFalse(const std::vector<bool>& array);
int ContaTrue(const std::vector<bool>& array);
int ContaFalse(const std::vector<bool>& array);
bool InvertiBooleana(bool variabile, bool devoInvertirla = true);
// AND: both true; OR: either true; any other value: false.
bool ComparazioneLogica(bool valoreUno, bool valoreDue, OperatoreLogico operatoreLogico);

}  // namespace PeltoFramework
