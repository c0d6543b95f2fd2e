#include "platform/content/content_read_ahead.h"

#include <utility>

#include "platform/content/content_library.h"

namespace platform {

ContentReadAhead::ContentReadAhead(std::shared_ptr<ContentLibrary> library, Job job)
    : library_(std::move(library)) {
    // The thread writes `error_` only; it is read after the join, which orders the two.
    thread_ = std::thread([this, job = std::move(job)] {
        try {
            job(*library_, stop_);
        } catch (...) {
            error_ = std::current_exception();
        }
    });
}

ContentReadAhead::~ContentReadAhead() {
    stop_.store(true);
    Join();
}

void ContentReadAhead::Join() {
    if (thread_.joinable()) thread_.join();
}

void ContentReadAhead::Wait() {
    Join();
    if (!error_) return;
    std::exception_ptr error = std::exchange(error_, nullptr);
    std::rethrow_exception(error);
}

}  // namespace platform
