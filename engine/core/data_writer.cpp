#include "engine/core/data_writer.h"

#include <pthread.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/data_file.h"

namespace engine {

namespace {

struct Job {
    bool remove = false;
    std::vector<uint8_t> bytes;
    std::string thenRemove;  // deleted after a successful write
};

thread_local bool onWriterThread = false;

struct Writer {
    std::mutex mutex;
    std::condition_variable work;  // something queued, or the hold lifted
    std::condition_variable idle;  // nothing queued and nothing being written
    std::map<std::string, Job> pending;
    std::deque<std::string> order;  // pending's paths, oldest first
    std::map<std::string, bool> lastFailed;
    std::string writing;  // the path being written while busy
    bool busy = false;
    bool held = false;
    bool started = false;

    void Run() {
        onWriterThread = true;
        std::unique_lock lock(mutex);
        for (;;) {
            work.wait(lock, [&] { return !held && !order.empty(); });
            const std::string path = std::move(order.front());
            order.pop_front();
            auto node = pending.extract(path);
            busy = true;
            writing = path;
            lock.unlock();
            const Job& job = node.mapped();
            const bool ok =
                job.remove ? RemoveDataFile(path).ok : WriteDataFile(path, job.bytes).ok;
            if (ok && !job.remove && !job.thenRemove.empty()) RemoveDataFile(job.thenRemove);
            lock.lock();
            busy = false;
            writing.clear();
            lastFailed[path] = !ok;
            idle.notify_all();
        }
    }

    void Queue(const std::string& path, Job job) {
        auto [it, fresh] = pending.insert_or_assign(path, std::move(job));
        (void)it;
        if (fresh) order.push_back(path);
        if (!started) {
            started = true;
            // The thread lives as long as the process; the exit waits for it (FlushDataFiles).
            std::thread([this] { Run(); }).detach();
        }
        work.notify_one();
    }
};

Writer*& Slot();

void LockForFork() {
    Slot()->mutex.lock();
}
void UnlockAfterFork() {
    Slot()->mutex.unlock();
}
// A forked child has no writer thread and must not write what its parent queued: it starts with
// a writer of its own (the parent's state, locked at the fork, is left behind).
void FreshInChild() {
    Slot() = new Writer;
}

Writer*& Slot() {
    static Writer* writer = [] {
        ::pthread_atfork(LockForFork, UnlockAfterFork, FreshInChild);
        std::atexit(FlushDataFiles);
        return new Writer;
    }();
    return writer;
}

}  // namespace

bool SaveDataFile(const std::string& path, std::vector<uint8_t> bytes) {
    return SaveDataFile(path, std::move(bytes), {});
}

bool SaveDataFile(const std::string& path, std::vector<uint8_t> bytes,
                  const std::string& thenRemove) {
    Writer& w = *Slot();
    std::lock_guard lock(w.mutex);
    w.Queue(path, Job{false, std::move(bytes), thenRemove});
    auto failed = w.lastFailed.find(path);
    return failed == w.lastFailed.end() || !failed->second;
}

void RemoveDataFileLater(const std::string& path) {
    Writer& w = *Slot();
    std::lock_guard lock(w.mutex);
    w.Queue(path, Job{true, {}, {}});
}

void FlushDataFiles() {
    Writer& w = *Slot();
    std::unique_lock lock(w.mutex);
    if (w.held) return;  // a test that holds the writer cannot wait on it
    w.idle.wait(lock, [&] { return w.order.empty() && !w.busy; });
}

void WaitForDataFileWrites(const std::string& path) {
    if (onWriterThread) return;
    Writer& w = *Slot();
    std::string file = path;
    for (const char* suffix : {".bak", ".bad"}) {
        const std::string s = suffix;
        if (file.size() > s.size() && file.compare(file.size() - s.size(), s.size(), s) == 0) {
            file.resize(file.size() - s.size());
            break;
        }
    }
    auto waiting = [&](const std::string& p) {
        return (w.busy && w.writing == p) || w.pending.count(p) > 0;
    };
    std::unique_lock lock(w.mutex);
    if (w.held) return;
    w.idle.wait(lock, [&] { return !waiting(path) && !waiting(file); });
}

bool FlushDataFile(const std::string& path) {
    FlushDataFiles();
    Writer& w = *Slot();
    std::lock_guard lock(w.mutex);
    auto failed = w.lastFailed.find(path);
    return failed == w.lastFailed.end() || !failed->second;
}

void HoldDataWriterForTests(bool hold) {
    Writer& w = *Slot();
    std::lock_guard lock(w.mutex);
    w.held = hold;
    w.work.notify_one();
}

}  // namespace engine
