// The 3-2-1 countdown and the in-game UI services of the shell.
#include <gtest/gtest.h>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/core/Time.h"
#include "shell/Controller/FasciaPunteggi.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;

namespace {

using CooldownTest = ShellTest;

// Exercises the shell's countdown and in-game UI through the controller's own calls, then reads
// the objects and texts they change. A countdown takes 2 s of game time, ends by running its
// callback once, and refuses another start while it runs. Times are therefore checked just before
// and just after each expected moment.
TEST_F(CooldownTest, CallbackComesFourStepsAfterTheCallAndASecondCallIsIgnored) {
  Cooldown& cd = *c->cooldown;
  EXPECT_FLOAT_EQ(cd.GetDurataComplessiva(), 2.0f);
  int prima = 0, seconda = 0;
  c->AttivaCoolDown(180, [&] { ++prima; });
  EXPECT_TRUE(cd.isPlaying);
  EXPECT_NEAR(cd.transform().localEulerAngles().z, 180, 1e-3);
  EXPECT_TRUE(cd.overlay->activeSelf());
  h.RunFor(1.0);
  c->AttivaCoolDown(0, [&] { ++seconda; });
  EXPECT_TRUE(cd.tre->activeSelf() || cd.due->activeSelf());
  h.RunFor(0.95);  // 1.95 s
  EXPECT_EQ(prima, 0);
  h.RunFor(0.1);  // 2.05 s
  EXPECT_EQ(prima, 1);
  EXPECT_FALSE(cd.isPlaying);
  // Long enough for a queued second countdown to finish, so a zero for seconda shows the refused
  // call was dropped, not postponed.
  h.RunFor(3);
  EXPECT_EQ(prima, 1);
  EXPECT_EQ(seconda, 0);
  // Game time: a time scale of one half doubles the wait.
  engine::Time::SetTimeScale(0.5f);
  c->AttivaCoolDown(0, [&] { ++seconda; });
  // At half speed 3.9 s count as 1.95 s of game time, still short of 2; the next 0.2 s bring it to
  // 2.05.
  h.RunFor(3.9);
  EXPECT_EQ(seconda, 0);
  h.RunFor(0.2);
  EXPECT_EQ(seconda, 1);
}

TEST_F(CooldownTest, StopEndsTheCountdownWithoutItsCallback) {
  int chiamate = 0;
  c->AttivaCoolDown(0, [&] { ++chiamate; });
  h.RunFor(0.7);
  c->StopCooldown();
  EXPECT_FALSE(c->cooldown->isPlaying);
  h.RunFor(3);
  EXPECT_EQ(chiamate, 0);
  // Stopping must free the countdown for a new start. Both callbacks share the counter, so a final
  // 1 means the stopped one never ran.
  c->AttivaCoolDown(0, [&] { ++chiamate; });
  h.RunFor(2.1);
  EXPECT_EQ(chiamate, 1);
}

TEST_F(CooldownTest, ScoreTextsPulseFromTheirRestingScale) {
  c->Punto(Giocatore::BLU, 3);
  EXPECT_EQ(c->scrittaPuntiBLU->text, "3");
  engine::GameObject* blu = &c->scrittaPuntiBLU->gameObject();
  EXPECT_TRUE(PeltoTween::IsTweening(blu));
  h.RunFor(0.125);
  EXPECT_GT(blu->transform().localScale().x, 0.7f);
  // The pulse is over by about 0.325 s and the text is back at its resting scale of 0.5.
  h.RunFor(0.2);
  EXPECT_NEAR(blu->transform().localScale().x, 0.5f, 0.02f);
  c->Punto(Giocatore::ROSSO, 3, false);
  EXPECT_EQ(c->scrittaPuntiROSSO->text, "3");
  EXPECT_FALSE(PeltoTween::IsTweening(&c->scrittaPuntiROSSO->gameObject()));
}

TEST_F(CooldownTest, MenuKindsTurnMarkersAndAnchors) {
  c->AttivaMenu(Controller::TipoMenuUI::SoloUscita);
  EXPECT_TRUE(c->UI->activeSelf());
  EXPECT_FALSE(c->UI_gruppoPunteggio->activeSelf());
  EXPECT_TRUE(c->UI_gruppoUscita->activeSelf());
  c->AttivaMenu();
  EXPECT_TRUE(c->UI_gruppoPunteggio->activeSelf());

  c->Turno(Giocatore::ROSSO);
  // Giving BLU the turn does not hide ROSSO's marker; both stay on until ChiudiTurni.
  c->Turno(Giocatore::BLU);
  EXPECT_TRUE(c->turnoGiocatoreRosso->activeSelf());
  EXPECT_TRUE(c->turnoGiocatoreBlu->activeSelf());
  EXPECT_TRUE(c->turnoGiocatoreBluBlocco->activeSelf());
  c->ChiudiTurni();
  EXPECT_FALSE(c->turnoGiocatoreRosso->activeSelf());
  EXPECT_FALSE(c->turnoGiocatoreBlu->activeSelf());
  EXPECT_TRUE(c->turnoGiocatoreBluBlocco->activeSelf()) << "the blockers are left alone";

  engine::Transform& gruppo = c->UI_gruppoUscita->transform();
  // Saved before the move because the group must keep its local offset under the new anchor.
  const engine::Vector3 locale = gruppo.localPosition();
  c->MettiUIEsciInAlto();
  EXPECT_EQ(gruppo.parent(), c->posizioneEsciInAlto.get());
  EXPECT_EQ(gruppo.localPosition(), locale);
  c->ShowUIPunteggio(true);
  EXPECT_TRUE(c->UI_gruppoPunteggioSingle->activeSelf());
  EXPECT_FALSE(c->UI_gruppoPunteggioTwo->activeSelf());
  EXPECT_EQ(c->PrendiColoreGiocatore(Giocatore::BLU), c->coloreBlu);
}

TEST_F(CooldownTest, WinTallyShowsTheWinnersCount) {
  c->blueWinsCount = 4;
  // Shows the stored count without adding to it: a preset 4 reads 4, not 5.
  c->AssegnaPuntoVittoria(Giocatore::BLU);
  auto* f = c->fasciaPunteggi.get();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->scrittaPuntiBlu->text, "4");
  EXPECT_TRUE(PeltoTween::IsTweening(f->immagineGiocatoreBlu.get()));
}

}  // namespace
