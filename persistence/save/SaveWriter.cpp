#include "persistence/save/SaveWriter.h"

#include <pthread.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "engine/StopSignals.h"
#include "persistence/save/SaveDataModel.h"

namespace {

struct Write {
  std::string folder;
  std::string name;
  std::string text;
  bool keepOld = false;
  std::string Key() const { return folder + "/" + name; }
};

// Never destroyed: the thread may outlive every static destructor.
struct State {
  std::mutex m;
  std::condition_variable work;  // a text arrived, or the thread is to stop
  std::condition_variable idle;  // nothing waiting and nothing being written
  std::deque<Write> waiting;  // at most one per file
  std::set<std::string> owedKeepOld;  // files whose keep-aside has not happened yet
  bool busy = false;
  bool failed = false;
  bool stop = false;
  std::thread* thread = nullptr;
};

State* g_state = new State();

void Run(State* s) {
  engine::StopSignals::BlockInThisThread();  // they belong to the frame thread, which saves once
  std::unique_lock<std::mutex> lk(s->m);
  for (;;) {
    s->work.wait(lk, [s] { return s->stop || !s->waiting.empty(); });
    if (s->waiting.empty()) return;
    Write w = std::move(s->waiting.front());
    s->waiting.pop_front();
    if (s->owedKeepOld.erase(w.Key()) > 0) w.keepOld = true;
    s->busy = true;
    lk.unlock();
    bool ok = SaveDataModel::WriteSaveFile(w.folder, w.name, w.text, w.keepOld);
    lk.lock();
    s->busy = false;
    if (!ok) {
      s->failed = true;
      if (w.keepOld) s->owedKeepOld.insert(w.Key());
    }
    if (s->waiting.empty()) s->idle.notify_all();
  }
}

// At a normal exit: the last save reaches the disk before the process ends.
void FinishAtExit() {
  State* s = g_state;
  SaveWriter::Wait();
  {
    std::lock_guard<std::mutex> lk(s->m);
    s->stop = true;
  }
  s->work.notify_all();
  if (s->thread && s->thread->joinable()) s->thread->join();
}

// In a child made by fork only the forking thread lives on: the child gets a writer of its own
// (the parent writes what it handed over; the old state is left as it was).
void AfterForkInChild() { g_state = new State(); }

void StartThread(State* s) {
  static const bool registered = [] {
    std::atexit(FinishAtExit);
    ::pthread_atfork(nullptr, nullptr, AfterForkInChild);
    return true;
  }();
  (void)registered;
  s->thread = new std::thread(Run, s);
}

}  // namespace

void SaveWriter::Submit(const std::string& folder, const std::string& name, std::string text, bool keepOld) {
  State* s = g_state;
  {
    std::lock_guard<std::mutex> lk(s->m);
    Write w{folder, name, std::move(text), keepOld};
    bool replaced = false;
    for (Write& old : s->waiting) {
      if (old.folder == w.folder && old.name == w.name) {
        old.text = std::move(w.text);
        old.keepOld = old.keepOld || w.keepOld;
        replaced = true;
        break;
      }
    }
    if (!replaced) s->waiting.push_back(std::move(w));
    if (!s->thread) StartThread(s);
  }
  s->work.notify_one();
}

bool SaveWriter::Wait() {
  State* s = g_state;
  std::unique_lock<std::mutex> lk(s->m);
  s->idle.wait(lk, [s] { return s->waiting.empty() && !s->busy; });
  bool ok = !s->failed;
  s->failed = false;
  return ok;
}

void SaveWriter::Reset() {
  State* s = g_state;
  std::unique_lock<std::mutex> lk(s->m);
  s->waiting.clear();
  s->idle.wait(lk, [s] { return !s->busy; });
  s->owedKeepOld.clear();
  s->failed = false;
}
