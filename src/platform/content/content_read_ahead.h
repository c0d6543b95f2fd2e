#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace platform {

class ContentLibrary;

/// Reads content files into a library on a thread of its own while the main thread does
/// something else (opens the window), so that the scenes asked for next find their files
/// parsed. Parsed files are plain data behind the library's lock; building templates and
/// scenes stays on the main thread. Content faults are kept with the files, as on any
/// thread, and reported where the files are used; anything else the reading throws is
/// handed to the main thread by `Wait`. The thread never outlives this object.
class ContentReadAhead {
public:
    /// What the thread does with the library; it should return soon once `stop` is set.
    using Job = std::function<void(ContentLibrary& library, const std::atomic<bool>& stop)>;

    /// Starts `job` on a new thread.
    ContentReadAhead(std::shared_ptr<ContentLibrary> library, Job job);
    /// Asks the job to stop and waits for the thread.
    ~ContentReadAhead();
    ContentReadAhead(const ContentReadAhead&) = delete;
    ContentReadAhead& operator=(const ContentReadAhead&) = delete;

    /// Waits for the job to end and rethrows on this thread what it threw (once).
    void Wait();

private:
    void Join();

    std::shared_ptr<ContentLibrary> library_;
    std::atomic<bool> stop_{false};
    std::exception_ptr error_;
    std::thread thread_;
};

}  // namespace platform
