#pragma once
// Every execution order and frame-hook order of the project, in one table, with the reason for
// each. Nothing else sets an order by number: a component says r.ExecutionOrder(order::kTweens),
// a module says AddHook(Phase::Input, order::kInputLatch, ...).
//
// Frame (Engine::Step): FrameStart hooks, the main-thread queue, Start calls; physics steps
// (FixedUpdate, FixedStep hooks, WaitForFixedUpdate routines); Input hooks; Update; routines
// waiting for a frame; Animation hooks; LateUpdate; LateFrame hooks; Render hooks; end-of-frame
// routines; FrameEnd hooks; deferred destruction.
//
// Components: lowest first in FixedUpdate, Update and LateUpdate; ties by creation order.
// Hooks: lowest first within their phase; ties by registration order.
namespace engine::order {

// ---- components -------------------------------------------------------------------------
// Work queued from other threads runs before any game code of the frame reads its results.
inline constexpr int kMainThreadPump = -2000;
// Tweens move objects before anything that reads positions this frame (after the pump, so a
// tween started from queued work moves in the same frame).
inline constexpr int kTweens = -900;
// A computer player's virtual finger moves its records before the touchables evaluate them,
// so they see the move in the same frame.
inline constexpr int kVirtualFingers = -800;
// Touchables turn this frame's fingers into events before game components' Update reads them.
inline constexpr int kTouchables = -700;
// Every other component.
inline constexpr int kDefault = 0;

// ---- FrameStart hooks -------------------------------------------------------------------
// SDL events are polled first: everything after reads this frame's window, keys and fingers.
inline constexpr int kInputPoll = -1000;
// Headless service workers hand back their finished jobs before the main-thread queue is pumped,
// so the jobs' reports run in the same frame.
inline constexpr int kServiceWorkerDrain = -1000;
// Finished HTTP requests and due asynchronous loads complete before scripted input and game code.
inline constexpr int kServicesPoll = -100;
inline constexpr int kAsyncLoads = -100;
// Scripted input events are injected after the platform's own.
inline constexpr int kInputScript = 0;
// The stand-in ad service advances its loads and shows once finished requests, due loads and
// scripted input of the frame are in.
inline constexpr int kAdsTick = 50;

// ---- FixedStep hooks --------------------------------------------------------------------
// Physics worlds step after FixedUpdate has applied forces.
inline constexpr int kPhysicsStep = 0;
// The physics step's view of input closes after every other step hook (contact calls may read input).
inline constexpr int kInputFixedEnd = 1000000;

// ---- Input hooks --------------------------------------------------------------------------
// Input is latched before any other consumer of the phase.
inline constexpr int kInputLatch = -1000;
// UI pointer events run on the latched input, before Update.
inline constexpr int kUiInput = -500;

// ---- Animation, LateFrame, Render and FrameEnd hooks -----------------------------------------
inline constexpr int kAnimation = 0;
// UI layout and visibility after LateUpdate, so the frame's last moves are drawn.
inline constexpr int kUiLate = 1000;
inline constexpr int kRender = 0;
// Without an audio device the mixer's voices advance by the frame's real time, once the frame is done.
inline constexpr int kAudioFrameEnd = 0;
// Scene loads and unloads run last, once nothing of the frame still uses the old scene.
inline constexpr int kSceneChanges = 1000;

}  // namespace engine::order
