/*
 * Random numbers and points, all drawn from the engine's shared generator, so the number and order
 * of draws affect later results. The single-point functions are the base; the versions with
 * obstacles or spacing draw from them again and again, rejecting what clashes. These retries are
 * bounded by tentativiMassimi, so callers must expect a fallback point or a shorter list. The two
 * weight helpers work in sequence: normalise first, then look up the index.
 */
#include "PeltoFramework/Libreria/PeltoFrameworkRandom.h"

#include <cmath>

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/math/Curve.h"

using engine::Vector3;

namespace PeltoFramework {

float Random(engine::Vector2 intervallo) { return engine::Random::Range(intervallo.x, intervallo.y); }
float Random(float minimo, float massimo) { return engine::Random::Range(minimo, massimo); }
int RandomIntero(engine::Vector2Int intervallo) { return engine::Random::Range(intervallo.x, intervallo.y); }

float RandomCurva(float minimo, float massimo, const engine::Curve& curva) {
  float u = engine::Random::value();
  // The curve shapes the distribution: where it is flat, many values of u land on nearly the same
  // result, which then comes up more often.
  return Remappa(curva.Evaluate(u), 0, 1, minimo, massimo);
}

int RandomEscludiNumero(int minimo, int massimo, int escluso, int tentativiMassimi) {
  for (int i = 0; i < tentativiMassimi; ++i) {
    int n = engine::Random::Range(minimo, massimo);
    if (n != escluso) return n;
  }
  // Reached, for example, with minimo 3, massimo 4 and escluso 3: every draw is 3, so 3 is
  // returned.
  return minimo;
}

namespace detail {
bool NormalizzaPercentuali(std::vector<float>& percentuali) {
  // The work is done on a copy, so a failure leaves the caller's weights as they were.
  std::vector<float> pesi = percentuali;
  // Only the first weight decides: {50, 30, 20} becomes {0.5, 0.3, 0.2}. {1, 99} is not scaled
  // here, but its sum of 100 makes the division below give {0.01, 0.99}.
  if (!pesi.empty() && pesi[0] > 1)
    for (float& p : pesi) p *= 0.01f;
  float s = 0;
  for (float p : pesi) s += p;
  // Written as !(s > 0) so that NaN fails too. An empty list has sum 0 and also ends here.
  if (!(s > 0) || !std::isfinite(s)) {
    engine::LogError("VALORE CASUALE: la somma delle percentuali deve essere maggiore di zero!");
    return false;
  }
  if (!IsUgualeApprossivamente(s, 1.0f, 0.01f))
    for (float& p : pesi) p /= s;
  percentuali = std::move(pesi);
  return true;
}

int IndicePerValore(const std::vector<float>& percentuali, float u) {
  float a = 0;
  for (size_t i = 0; i < percentuali.size(); ++i) {
    float b = a + percentuali[i];
    if (a <= u && u < b) return static_cast<int>(i);
    a = b;
  }
  return -1;
}
}  // namespace detail

// ---- boxes ----
Vector3 RandomInsideBox(const Box& box) {
  float x = engine::Random::Range(box.xMinima, box.xMassima);
  float y = engine::Random::Range(box.yMinima, box.yMassima);
  float z = engine::Random::Range(box.zMinima, box.zMassima);
  return {x, y, z};
}
Vector3 RandomInsideBox(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax) {
  return RandomInsideBox(Box(xMin, xMax, yMin, yMax, zMin, zMax));
}
Vector3 RandomInsideBox(float xMin, float xMax, float yMin, float yMax) {
  return RandomInsideBox(Box(xMin, xMax, yMin, yMax));
}
Vector3 RandomInsideBox(Vector3 uno, Vector3 due) { return RandomInsideBox(Box(uno, due)); }

Vector3 RandomInsideBox(const std::vector<Vector3>& ostacoli, float raggio, const Box& box, int tentativiMassimi) {
  for (int t = 0; t < tentativiMassimi; ++t) {
    Vector3 p = RandomInsideBox(box);
    bool libero = true;
    for (const Vector3& o : ostacoli)
      if (Vector3::Distance(o, p) <= raggio) {
        libero = false;
        break;
      }
    if (libero) return p;
  }
  engine::LogWarning("RANDOM INSIDE BOX: non trovo punti che non intersechino gli ostacoli");
  return {0, 0, 0};
}
Vector3 RandomInsideBox(Vector3 ostacolo, float raggio, const Box& box, int tentativiMassimi) {
  return RandomInsideBox(std::vector<Vector3>{ostacolo}, raggio, box, tentativiMassimi);
}
std::vector<Vector3> RandomInsideBox(int n, float distanzaMinima, const Box& box, int tentativiMassimi) {
  return GeneraPosizioniCasuali(n, distanzaMinima, TipoPosizioneRandom::InsideBox, nullptr, &box, tentativiMassimi);
}

// ---- spheres ----
Vector3 RandomInsideSphere(const Sfera& sfera) {
  return sfera.origineSfera + engine::Random::insideUnitSphere() * sfera.raggioSfera;
}
Vector3 RandomInsideSphere(Vector3 origine, float raggio) { return RandomInsideSphere(Sfera(origine, raggio)); }
std::vector<Vector3> RandomInsideSphere(int n, float distanzaMinima, const Sfera& sfera, int tentativiMassimi) {
  return GeneraPosizioniCasuali(n, distanzaMinima, TipoPosizioneRandom::InsideSphere, &sfera, nullptr,
                                tentativiMassimi);
}
Vector3 RandomOnSphere(const Sfera& sfera) {
  return sfera.origineSfera + engine::Random::onUnitSphere() * sfera.raggioSfera;
}
Vector3 RandomOnSphere(Vector3 origine, float raggio) { return RandomOnSphere(Sfera(origine, raggio)); }
std::vector<Vector3> RandomOnSphere(int n, float distanzaMinima, const Sfera& sfera, int tentativiMassimi) {
  return GeneraPosizioniCasuali(n, distanzaMinima, TipoPosizioneRandom::OnSphere, &sfera, nullptr, tentativiMassimi);
}

std::vector<Vector3> GeneraPosizioniCasuali(int n, float distanzaMinima, TipoPosizioneRandom tipo, const Sfera* sfera,
                                            const Box* box, int tentativiMassimi) {
  // Only the shape that the kind needs is checked, and an unknown kind counts as having none. The
  // lambda below can therefore dereference its pointer without testing it.
  const bool formaPresente = tipo == TipoPosizioneRandom::InsideBox ? box != nullptr
                             : (tipo == TipoPosizioneRandom::InsideSphere || tipo == TipoPosizioneRandom::OnSphere)
                                 ? sfera != nullptr
                                 : false;
  if (!formaPresente) {
    engine::LogWarning("RANDOM: Non hai specificato la forma geometrica corretta!");
    return {};
  }
  auto estrai = [&]() -> Vector3 {
    if (tipo == TipoPosizioneRandom::InsideBox) return RandomInsideBox(*box);
    if (tipo == TipoPosizioneRandom::InsideSphere) return RandomInsideSphere(*sfera);
    return RandomOnSphere(*sfera);
  };
  std::vector<Vector3> posizioni;
  if (n <= 0) return posizioni;
  // All places exist from the start: those before k are accepted, place k is being tried, and the
  // rest are still unfilled.
  posizioni.resize(static_cast<size_t>(n));
  for (size_t k = 0; k < posizioni.size(); ++k) {
    posizioni[k] = estrai();
    int fallimenti = 0;
    // There is no step in the loop header because a redrawn point must be compared again from the
    // first position, including those the old point had already passed.
    for (size_t i = 0; i < k;) {
      if (Vector3::Distance(posizioni[k], posizioni[i]) < distanzaMinima) {
        posizioni[k] = estrai();
        // The count starts afresh for each position. With tentativiMassimi 2 the third clash ends
        // the search, and the point just redrawn is dropped without being compared.
        if (++fallimenti > tentativiMassimi) {
          // Cuts off the failed place and the unfilled ones after it, leaving only accepted
          // positions.
          posizioni.resize(k);
          return posizioni;
        }
        i = 0;
        continue;
      }
      ++i;
    }
  }
  return posizioni;
}

}  // namespace PeltoFramework
