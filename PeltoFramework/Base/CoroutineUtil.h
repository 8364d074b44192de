#pragma once
// Routine helpers of the shared app layer.
//
// CoroutineQueueComponent runs queued routines strictly one after another, in the order queued.
// ParallelCoroutine groups routines that run side by side and waits for all of them.
// CoroutineUtil wraps a routine so that its failure is logged and ends it instead of its caller.
//
// The routines the wrapped one awaits, and the ones they await in turn, are guarded the same way:
// a failure inside one of them is logged and ends only that routine, and the routine awaiting it
// goes on as if it had finished normally.
#include <deque>
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Quorvane::Shared::Views {

class CoroutineQueueComponent : public engine::Component {
 public:
  CoroutineQueueComponent() = default;

  // Appends a routine; the first one creates the queue and starts the processing routine.
  void QueueCoroutine(engine::Routine coroutine);
  // True when no routine waits to start (the one running does not count).
  bool IsCoroutineQueueEmpty() const;
  // Stops every routine of this component (the running queued one too) and drops the queue.
  void Reset();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::Reflector<CoroutineQueueComponent>& r);

 private:
  void AvviaElaborazione();
  static engine::Routine Elabora(engine::Ref<CoroutineQueueComponent> self);

  engine::ResetOnCopy<std::unique_ptr<std::deque<engine::Routine>>> coroutinesQueue;  // null until the first routine
  engine::ResetOnCopy<engine::RoutineHandle> elaborazione_;
};

class ParallelCoroutine {
 public:
  ParallelCoroutine();

  // Adds a routine that is already running (the handle StartCoroutine returned); a routine that
  // has already ended, or none, adds nothing to wait for.
  void Add(engine::RoutineHandle coroutine);
  // Starts `coroutine` on `owner` side by side with the others and adds it to the group.
  engine::RoutineHandle Add(engine::Component& owner, engine::Routine coroutine);
  // Ends once every routine added (also while it waits) has ended or was stopped.
  engine::Routine WaitForAll();

 private:
  // Whether each routine added has ended, oldest first.
  std::shared_ptr<std::deque<std::function<bool()>>> coroutines;
};

}  // namespace Quorvane::Shared::Views

namespace Quorvane::Shared::Utils {

class CoroutineUtil {
 public:
  // Runs `enumerator`; an exception is passed to Log::Exception and ends the wrapper normally.
  // A failure in a routine it awaits (at any depth) is logged and ends only that routine.
  static engine::Routine Try(engine::Routine enumerator);
  // As Try, and reports the end through `done`: null after a normal end, the exception of
  // `enumerator` itself otherwise (a nested routine's failure is logged and not reported).
  static engine::Routine RunThrowingIterator(engine::Routine enumerator, std::function<void(std::exception_ptr)> done);
  static engine::RoutineHandle StartThrowingCoroutine(engine::Component& component, engine::Routine enumerator,
                                                      std::function<void(std::exception_ptr)> done);
};

}  // namespace Quorvane::Shared::Utils
