/*
 * Runs controller scripts for one robot, either directly through run or from the controller's
 * script endpoint on a worker thread, and tracks whether a run is in progress. run_mutex lets only
 * one run go at a time across both paths, while state_mutex and state_changed guard the running
 * flag, endpoint options and endpoint results so that waiters can block until a run starts or
 * enough endpoint runs finish. Endpoint scripts pass through a shared ScriptQueue: the responder
 * pushes, and the worker pops, runs with the options current at that moment, calls the observer,
 * then stores the result.
 */
#include "sim_controller/lua_controller.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "lua_run.h"
#include "sim_controller/sim_controller.h"

namespace telm::sim {

// Error and any value outside the enumerators both fall through to "error".
const char* luaOutcomeName(LuaOutcome outcome) {
  switch (outcome) {
    case LuaOutcome::Finished:
      return "finished";
    case LuaOutcome::Halted:
      return "halted";
    case LuaOutcome::Stopped:
      return "stopped";
    case LuaOutcome::TimedOut:
      return "timed out";
    case LuaOutcome::Error:
      break;
  }
  return "error";
}

namespace {

// Scripts from the endpoint waiting for their run. Shared with the endpoint's
// responder, which may still be called while the controller goes away.
struct ScriptQueue {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> scripts;
  bool closed = false;

  void push(const std::string& script) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      // After close a push is dropped without notice, so the responder the endpoint may still hold
      // can be called during teardown.
      if (closed) return;
      scripts.push_back(script);
    }
    changed.notify_all();
  }
  // The next script; false once closed.
  bool pop(std::string& script) {
    std::unique_lock<std::mutex> lock(mutex);
    // Closing wins over queued scripts: once closed, pop returns false even when scripts remain.
    changed.wait(lock, [this] { return closed || !scripts.empty(); });
    if (closed) return false;
    script = std::move(scripts.front());
    scripts.pop_front();
    return true;
  }
  void close() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      closed = true;
    }
    changed.notify_all();
  }
};

}  // namespace

struct LuaController::Impl {
  Impl(SimController& c, int r) : controller(c), robot(r) {}

  void serveEndpoint();
  // Marks the controller running and runs `script`; the caller holds run_mutex.
  LuaRunResult runMarked(const std::string& script, const LuaRunOptions& options);

  SimController& controller;
  const int robot;
  std::mutex run_mutex;  // one run at a time
  std::atomic<bool> stop_requested{false};
  std::atomic<bool> closing{false};  // the controller goes away: a run ends at once

  mutable std::mutex state_mutex;  // everything below
  mutable std::condition_variable state_changed;
  bool running = false;
  std::deque<LuaRunResult> endpoint_runs;  // the newest kEndpointRunsKept
  std::size_t endpoint_run_count = 0;
  LuaRunOptions endpoint_options;
  std::function<void(const LuaRunResult&)> endpoint_finished;

  // Shared with the responder lambda, so the queue lives on while the endpoint still holds that
  // responder.
  std::shared_ptr<ScriptQueue> queue;
  std::thread worker;
};

// running is set and waiters are notified before the script starts; each caller clears it
// afterwards. An exception from runScript becomes an Error outcome, so the caller always gets a
// result.
LuaRunResult LuaController::Impl::runMarked(const std::string& script, const LuaRunOptions& options) {
  {
    std::lock_guard<std::mutex> lock(state_mutex);
    running = true;
  }
  state_changed.notify_all();
  LuaRunResult result;
  try {
    result = lua_stand_in::runScript(controller, robot, script, options, stop_requested, closing);
  } catch (const std::exception& e) {
    result.outcome = LuaOutcome::Error;
    result.error = e.what();
  }
  return result;
}

void LuaController::Impl::serveEndpoint() {
  std::string script;
  while (queue->pop(script)) {
    LuaRunOptions options;
    std::function<void(const LuaRunResult&)> finished;
    {
      std::lock_guard<std::mutex> lock(state_mutex);
      // Options and observer are copied under the lock for each script, so a later
      // serveScriptEndpoint applies from the next script on.
      options = endpoint_options;
      finished = endpoint_finished;
    }
    LuaRunResult result;
    {
      std::lock_guard<std::mutex> run_lock(run_mutex);
      result = runMarked(script, options);
    }
    // The observer runs with no lock held, before the result is stored and running is cleared, so
    // endpointRuns does not yet include this run while it runs.
    if (finished) {
      try {
        finished(result);
      } catch (const std::exception&) {
        // the observer's failure does not end the endpoint's runs
      }
    }
    {
      std::lock_guard<std::mutex> lock(state_mutex);
      running = false;
      endpoint_runs.push_back(std::move(result));
      // Only the newest kEndpointRunsKept results are kept, while endpoint_run_count counts every
      // run, so waitForEndpointRuns still works past the cap.
      if (endpoint_runs.size() > kEndpointRunsKept) endpoint_runs.pop_front();
      ++endpoint_run_count;
    }
    state_changed.notify_all();
  }
}

LuaController::LuaController(SimController& controller, int robot)
    : impl_(std::make_unique<Impl>(controller, robot)) {}

// closing is set first so a running script ends at once; the responder is detached and the queue
// closed so no new script is taken; then the stop request and the join.
LuaController::~LuaController() {
  impl_->closing = true;
  if (impl_->queue) {
    impl_->controller.scriptEndpoint().setResponder({});
    impl_->queue->close();
  }
  requestStop();
  if (impl_->worker.joinable()) impl_->worker.join();
}

LuaRunResult LuaController::run(const std::string& script, const LuaRunOptions& options) {
  std::lock_guard<std::mutex> run_lock(impl_->run_mutex);
  LuaRunResult result = impl_->runMarked(script, options);
  {
    std::lock_guard<std::mutex> lock(impl_->state_mutex);
    impl_->running = false;
  }
  impl_->state_changed.notify_all();
  return result;
}

void LuaController::requestStop() { impl_->stop_requested = true; }

bool LuaController::running() const {
  std::lock_guard<std::mutex> lock(impl_->state_mutex);
  return impl_->running;
}

// True as soon as running is true, false when the timeout passes first.
bool LuaController::waitUntilRunning(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(impl_->state_mutex);
  return impl_->state_changed.wait_for(lock, timeout, [this] { return impl_->running; });
}

void LuaController::serveScriptEndpoint(LuaRunOptions options, std::function<void(const LuaRunResult&)> finished) {
  {
    std::lock_guard<std::mutex> lock(impl_->state_mutex);
    impl_->endpoint_options = std::move(options);
    impl_->endpoint_finished = std::move(finished);
  }
  // Later calls only replace the options and the observer; the worker and the responder are
  // created once.
  if (impl_->queue) return;
  impl_->queue = std::make_shared<ScriptQueue>();
  impl_->worker = std::thread([impl = impl_.get()] { impl->serveEndpoint(); });
  impl_->controller.scriptEndpoint().setResponder([queue = impl_->queue](const std::string& script) {
    queue->push(script);
    // Replies with a default ScriptReply at once; the script runs later, on the worker.
    return ScriptReply{};
  });
}

std::vector<LuaRunResult> LuaController::endpointRuns() const {
  std::lock_guard<std::mutex> lock(impl_->state_mutex);
  return {impl_->endpoint_runs.begin(), impl_->endpoint_runs.end()};
}

// count is the total of endpoint runs so far, not the number of results kept.
bool LuaController::waitForEndpointRuns(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(impl_->state_mutex);
  return impl_->state_changed.wait_for(lock, timeout, [&] { return impl_->endpoint_run_count >= count; });
}

}  // namespace telm::sim
