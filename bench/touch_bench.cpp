// The touch loop: one frame in which every touchable reads every finger, casts one ray per record
// and raises onKeep for it. Boards of 100 and 500 touchable cells (pop-it, memory) with 0, 2 and
// 10 fingers held and moving. Counters: heap allocations per frame.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestHarness.h"
#include "toolkit/Tocco/Touchable.h"
#include "bench/ContaAllocazioni.h"

namespace {

using namespace engine;

// A cell's game handler, bound to its keep event as a scene binds it.
class Cella : public Component {
 public:
  Vector3 ultimo;
  void OnKeep(Tocco* tocco) {
    if (tocco) ultimo = tocco->posizioneWorld;
  }
  static void Reflect(Reflector<Cella>& r) { r.Method("OnKeep", &Cella::OnKeep); }
};

// A board of `celle` touchable 2D cells filling the screen, with one keep listener each (added
// by code, or authored).
void PreparaTavola(int celle, bool autorati = false) {
  GameObject* c = GameObject::Create("Main Camera");
  c->tag = "MainCamera";
  c->transform().SetPosition({0, 0, -10});
  c->AddComponent<Camera>().orthographicSize = 10;
  const int colonne = celle >= 500 ? 20 : 10;
  const int righe = celle / colonne;
  const float lato = 11.0f / colonne;
  for (int r = 0; r < righe; ++r)
    for (int k = 0; k < colonne; ++k) {
      GameObject* g = GameObject::Create("Cella");
      g->transform().SetPosition({-5.5f + lato * (k + 0.5f), -10.0f + 20.0f / righe * (r + 0.5f), 0});
      g->AddComponent<BoxCollider2D>().size = {lato * 0.9f, 20.0f / righe * 0.9f};
      Touchable& t = g->AddComponent<Touchable>();
      t.layerMask = LayerMask(-1);
      if (autorati) {
        g->AddComponent<Cella>();
        PersistentCall chiamata;
        chiamata.target = Ref<Object>(g);
        chiamata.method = "Cella.OnKeep";
        chiamata.dynamic = true;
        t.eventiTocco.onKeep.persistentCalls.push_back(chiamata);
      } else {
        t.eventiTocco.onKeep.AddListener([](Tocco* tocco) { benchmark::DoNotOptimize(tocco->posizioneWorld); });
      }
    }
}

void BM_CicloTocchi(benchmark::State& state) {
  const int celle = static_cast<int>(state.range(0));
  const int dita = static_cast<int>(state.range(1));
  const bool autorati = state.range(2) != 0;
  HarnessOptions opzioni;
  opzioni.echoLog = false;
  TestHarness h(opzioni);
  PreparaTavola(celle, autorati);
  h.Step();
  for (int d = 0; d < dita; ++d) h.FingerDown(d, {60.0f + 60.0f * d, 200.0f + 80.0f * d});
  h.Step(2);

  ContaAllocazioni conta;
  int frame = 0;
  for (auto _ : state) {
    const float scosta = (frame++ % 2) ? 1.0f : -1.0f;
    for (int d = 0; d < dita; ++d) h.FingerMove(d, {60.0f + 60.0f * d + scosta, 200.0f + 80.0f * d});
    conta.Prima();
    h.Step();
    conta.Dopo();
  }
  conta.Riporta(state);
}

}  // namespace

ENGINE_REGISTER_COMPONENT(Cella, engine::Component)

BENCHMARK(BM_CicloTocchi)
    ->ArgNames({"touchables", "fingers", "authored"})
    ->ArgsProduct({{100, 500}, {0, 2, 10}, {0}})
    ->Args({500, 2, 1})
    ->Unit(benchmark::kMicrosecond);
