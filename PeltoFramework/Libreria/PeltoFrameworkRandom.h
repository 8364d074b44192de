#pragma once
// PeltoFramework: random draws, elements of collections, shuffles, weighted choices and random
// points in boxes and spheres with spacing rules.
//
// Every draw comes from the engine's one process-wide generator (engine::Random). Float ranges
// include both ends; integer ranges exclude the upper end. Arrays and lists are both std::vector
// here.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "PeltoFramework/Libreria/Box.h"
#include "engine/base/Log.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"

namespace engine {
class Curve;
}

enum class TipoPosizioneRandom : int { InsideBox = 0, InsideSphere = 1, OnSphere = 2 };

namespace PeltoFramework {

// Uniform in [intervallo.x, intervallo.y].
float Random(engine::Vector2 intervallo);
float Random(float minimo, float massimo);
// Uniform integer in [intervallo.x, intervallo.y) (x = y gives x).
int RandomIntero(engine::Vector2Int intervallo);
// A uniform draw in [0, 1] passed through the curve, then mapped from [0, 1] to [minimo, massimo].
float RandomCurva(float minimo, float massimo, const engine::Curve& curvaDistribuzione);
// Up to tentativiMassimi draws in [minimo, massimo); the first that differs from the excluded number.
// When every draw equals it (or tentativiMassimi <= 0): minimo, even when minimo is excluded.
int RandomEscludiNumero(int minimo, int massimo, int numeroDaEscludere, int tentativiMassimi = 100);

// An element at a uniform index; an empty list gives the type's default value without a draw, a
// single element is returned without a draw.
template <class T>
T RandomElemento(const std::vector<T>& lista) {
  if (lista.empty()) return T{};
  if (lista.size() == 1) return lista[0];
  return lista[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(lista.size())))];
}
template <class T>
T ElementoCasuale(const std::vector<T>& lista) {
  return RandomElemento(lista);
}

// Shuffles in place, every order equally likely: for i from 0 to n - 2, swap i with a uniform
// j in [i, n). Fewer than two items: unchanged, no draw.
template <class T>
void Mischia(std::vector<T>& lista) {
  const int n = static_cast<int>(lista.size());
  for (int i = 0; i + 1 < n; ++i) {
    int j = engine::Random::Range(i, n);
    using std::swap;
    swap(lista[static_cast<size_t>(i)], lista[static_cast<size_t>(j)]);
  }
}

namespace detail {
// Normalises the weights in place (percentages when the first weight is above 1; divided by their
// sum when it is not 1 within 0.01). Returns the index chosen for u, or -1 for none; false when the
// weights cannot be used (their sum is not positive), leaving them untouched.
bool NormalizzaPercentuali(std::vector<float>& percentuali);
int IndicePerValore(const std::vector<float>& percentuali, float u);
}  // namespace detail

// A weighted choice. The weights are rewritten in place: percentages (first weight above 1) are
// scaled by 0.01, then weights whose sum is not 1 (within 0.01) are divided by their sum.
// Lists of different lengths write "VALORE CASUALE: imposta tanti valori quante percentuali!" and
// give the first value; an empty list of values gives the default value.
template <class T>
T ValoreCasuale(const std::vector<T>& valoriPossibili, std::vector<float>& percentuali) {
  if (valoriPossibili.size() != percentuali.size()) {
    engine::LogError("VALORE CASUALE: imposta tanti valori quante percentuali!");
    return valoriPossibili.empty() ? T{} : valoriPossibili[0];
  }
  if (valoriPossibili.empty()) {
    engine::LogError("VALORE CASUALE: nessun valore tra cui scegliere!");
    return T{};
  }
  if (!detail::NormalizzaPercentuali(percentuali)) return valoriPossibili[0];
  int i = detail::IndicePerValore(percentuali, engine::Random::value());
  return valoriPossibili[static_cast<size_t>(i < 0 ? 0 : i)];
}

// ---- points in boxes ----
engine::Vector3 RandomInsideBox(const Box& box);
engine::Vector3 RandomInsideBox(float xMinima, float xMassima, float yMinima, float yMassima, float zMinima,
                                float zMassima);
engine::Vector3 RandomInsideBox(float xMinima, float xMassima, float yMinima, float yMassima);  // z = 0
engine::Vector3 RandomInsideBox(engine::Vector3 verticeUno, engine::Vector3 verticeDue);
// A point of the box farther than the radius from every listed position (exactly the radius is a
// collision). When no try succeeds (or tentativiMassimi <= 0): the warning
// "RANDOM INSIDE BOX: non trovo punti che non intersechino gli ostacoli" and (0, 0, 0).
engine::Vector3 RandomInsideBox(const std::vector<engine::Vector3>& posizioniDaNonIntersecare,
                                float raggioPosizioniDaNonIntersecare, const Box& box, int tentativiMassimi = 100);
engine::Vector3 RandomInsideBox(engine::Vector3 posizioneDaNonIntersecare, float raggioPosizioniDaNonIntersecare,
                                const Box& box, int tentativiMassimi = 100);
std::vector<engine::Vector3> RandomInsideBox(int numeroPosizioniDaGenerare, float distanzaMinimaTraPosizioni,
                                             const Box& box, int tentativiMassimi = 100);

// ---- points in and on spheres ----
engine::Vector3 RandomInsideSphere(const Sfera& sfera);
engine::Vector3 RandomInsideSphere(engine::Vector3 origineSfera, float raggioSfera);
std::vector<engine::Vector3> RandomInsideSphere(int numeroPosizioniDaGenerare, float distanzaMinimaTraPosizioni,
                                                const Sfera& sfera, int tentativiMassimi = 100);
engine::Vector3 RandomOnSphere(const Sfera& sfera);
engine::Vector3 RandomOnSphere(engine::Vector3 origineSfera, float raggioSfera);
std::vector<engine::Vector3> RandomOnSphere(int numeroPosizioniDaGenerare, float distanzaMinimaTraPosizioni,
                                            const Sfera& sfera, int tentativiMassimi = 100);

// Up to n random positions of the kind's shape, each at least distanzaMinimaTraPosizioni from the
// earlier ones (exactly that distance is accepted). A position that clashes is drawn again and
// the comparison restarts; after more than tentativiMassimi redraws of one position the positions
// found so far are returned. Without the kind's shape: the warning
// "RANDOM: Non hai specificato la forma geometrica corretta!" and no positions.
std::vector<engine::Vector3> GeneraPosizioniCasuali(int numeroPosizioniDaGenerare, float distanzaMinimaTraPosizioni,
                                                    TipoPosizioneRandom tipoPosizioneRandom,
                                                    const Sfera* sfera = nullptr, const Box* box = nullptr,
                                                    int tentativiMassimi = 100);

}  // namespace PeltoFramework
