/*
 * Runs engine routines in three arrangements and keeps a failure in one from ending the others.
 * The queue component has a single endless routine that takes queued routines from a deque one at
 * a time, while the parallel group keeps a deque of "has it ended" tests that a waiting routine
 * drains. The wrappers at the end await a routine inside a try block, log what it throws and can
 * report the outcome to a callback. Both the queue and the wrappers send failures to
 * Log::Exception.
 */
#include "PeltoFramework/Base/CoroutineUtil.h"

#include "PeltoFramework/Base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Shared::Views {

// ---- CoroutineQueueComponent ----

void CoroutineQueueComponent::QueueCoroutine(engine::Routine coroutine) {
  // A null queue means that nothing was queued since construction or the last Reset. The routine
  // is stored before processing starts, so the loop finds it on its first pass.
  if (!coroutinesQueue) {
    coroutinesQueue = std::make_unique<std::deque<engine::Routine>>();
    coroutinesQueue->push_back(std::move(coroutine));
    AvviaElaborazione();
    return;
  }
  coroutinesQueue->push_back(std::move(coroutine));
}

bool CoroutineQueueComponent::IsCoroutineQueueEmpty() const { return !coroutinesQueue || coroutinesQueue->empty(); }

// The queue goes back to null, not just to empty: QueueCoroutine starts a processing routine only
// when it finds null, and StopAllCoroutines has just ended the old one.
void CoroutineQueueComponent::Reset() {
  StopAllCoroutines();
  elaborazione_ = {};
  coroutinesQueue.reset();
}

// Covers a first routine queued while the object was inactive, and a loop lost to deactivation.
// The handle test prevents a second loop, which would run queued routines side by side.
void CoroutineQueueComponent::OnEnable() {
  if (coroutinesQueue && !elaborazione_) AvviaElaborazione();
}

// Clearing the handle lets OnEnable start a new loop. Waiting routines stay in the queue, but the
// one that was running has already been removed from it and is not run again.
void CoroutineQueueComponent::OnDisable() {
  // Deactivating the object stops its routines; disabling only the component does not.
  if (!gameObject().activeInHierarchy()) elaborazione_ = {};
}

void CoroutineQueueComponent::AvviaElaborazione() {
  if (!gameObject().activeInHierarchy()) return;  // starts when the object is enabled again
  elaborazione_ = StartCoroutine(Elabora(engine::Ref<CoroutineQueueComponent>(this)));
}

engine::Routine CoroutineQueueComponent::Elabora(engine::Ref<CoroutineQueueComponent> self) {
  for (;;) {
    // The component is looked up anew on each pass, because it may be destroyed while the loop is
    // suspended.
    CoroutineQueueComponent* c = self.get();
    if (!c) co_return;
    // An empty queue does not end the loop; it looks again next frame, so later calls to
    // QueueCoroutine only need to append.
    if (!c->coroutinesQueue || c->coroutinesQueue->empty()) {
      co_await engine::NextFrame{};
      continue;
    }
    // Taken out before it runs, so the queue holds only waiting routines and the running one may
    // safely append more.
    engine::Routine next = std::move(c->coroutinesQueue->front());
    c->coroutinesQueue->pop_front();
    try {
      co_await std::move(next);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
}

void CoroutineQueueComponent::Reflect(engine::Reflector<CoroutineQueueComponent>& r) {
  r.Method("Reset", &CoroutineQueueComponent::Reset);
}

// ---- ParallelCoroutine ----

namespace {
// Marks the flag when the routine ends, fails or is stopped (its frame is then freed).
struct SegnaFine {
  std::shared_ptr<bool> fatto;
  ~SegnaFine() { *fatto = true; }
};

engine::Routine Segui(engine::Routine r, std::shared_ptr<bool> fatto) {
  SegnaFine segna{fatto};
  co_await std::move(r);
  *fatto = true;
}

// Waits for one test after another, yet the total is that of the slowest routine: with ends after
// 1, 3 and 2 seconds it waits 1, then 2 more, and skips the third. The deque is shared with the
// group, so an Add during the wait extends the loop.
engine::Routine AttendiTutti(std::shared_ptr<std::deque<std::function<bool()>>> coda) {
  while (!coda->empty()) {
    std::function<bool()> fatto = coda->front();
    coda->pop_front();
    if (fatto()) continue;
    // A named awaitable: the compiler mishandles a temporary one inside a condition.
    engine::WaitUntil attesa{fatto};
    co_await attesa;
  }
}
}  // namespace

ParallelCoroutine::ParallelCoroutine() : coroutines(std::make_shared<std::deque<std::function<bool()>>>()) {}

void ParallelCoroutine::Add(engine::RoutineHandle coroutine) {
  coroutines->push_back([coroutine] {
    // Without an engine no routine can be running, so the test counts as ended instead of blocking
    // the wait.
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return !e || !e->IsRoutineRunning(coroutine);
  });
}

engine::RoutineHandle ParallelCoroutine::Add(engine::Component& owner, engine::Routine coroutine) {
  auto fatto = std::make_shared<bool>(false);
  coroutines->push_back([fatto] { return *fatto; });
  engine::RoutineHandle h = owner.StartCoroutine(Segui(std::move(coroutine), fatto));
  if (!h) *fatto = true;  // could not start: nothing to wait for
  return h;
}

engine::Routine ParallelCoroutine::WaitForAll() { return AttendiTutti(coroutines); }

ENGINE_REGISTER_COMPONENT(Quorvane::Shared::Views::CoroutineQueueComponent, engine::Component)

}  // namespace Quorvane::Shared::Views

namespace Quorvane::Shared::Utils {

namespace {
engine::Routine Guardato(engine::Routine enumerator, std::function<void(std::exception_ptr)> done, bool riporta) {
  std::exception_ptr errore;
  try {
    co_await std::move(enumerator);
  } catch (...) {
    errore = std::current_exception();
  }
  if (errore) Log::Exception(errore);
  // Called outside the try block, so an exception thrown by `done` is not mistaken for a failure
  // of the routine.
  if (riporta && done) done(errore);
}


void RegistraFallimento(std::exception_ptr e) { Log::Exception(e); }

// The wrapped routine guards every routine it awaits; the wrapper itself guards none, so the
// wrapped routine's own failure reaches it, also inside another guarded routine.
engine::Routine Avvolgi(engine::Routine enumerator, std::function<void(std::exception_ptr)> done, bool riporta) {
  enumerator.GuardNested(&RegistraFallimento);
  engine::Routine wrapper = Guardato(std::move(enumerator), std::move(done), riporta);
  wrapper.GuardNested(nullptr);
  return wrapper;
}
}  // namespace

engine::Routine CoroutineUtil::Try(engine::Routine enumerator) { return Avvolgi(std::move(enumerator), nullptr, false); }

engine::Routine CoroutineUtil::RunThrowingIterator(engine::Routine enumerator,
                                                   std::function<void(std::exception_ptr)> done) {
  return Avvolgi(std::move(enumerator), std::move(done), true);
}

engine::RoutineHandle CoroutineUtil::StartThrowingCoroutine(engine::Component& component, engine::Routine enumerator,
                                                            std::function<void(std::exception_ptr)> done) {
  return component.StartCoroutine(RunThrowingIterator(std::move(enumerator), std::move(done)));
}

}  // namespace Quorvane::Shared::Utils
