// Another process for the tests of files shared between programs: it takes its part (opens,
// locks, starts a save), says it is ready, and holds all that until the test tells it to go on.
#pragma once

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tessix::testing {

class WaitingChild {
public:
    // The body runs in the child; it calls the function it is given once its part is taken, which
    // returns when the test says go, or after half a minute all the same, so that a test that
    // never says it, or waits for the child instead, fails instead of hanging. The body's result
    // is the child's exit status.
    explicit WaitingChild(const std::function<int(const std::function<void()>&)>& body) {
        int ready[2] = {-1, -1};
        int go[2] = {-1, -1};
        if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            ::_exit(body([&] {
                char byte = 1;
                (void)!::write(ready[1], &byte, 1);
                pollfd told{go[0], POLLIN, 0};
                ::poll(&told, 1, 30000);
            }));
        }
        // Only the child's ends stay open on its side: a child that ends before it is ready
        // gives the test an end of file, not a wait.
        ::close(ready[1]);
        ::close(go[0]);
        ready_ = ready[0];
        go_ = go[1];
    }
    WaitingChild(const WaitingChild&) = delete;
    WaitingChild& operator=(const WaitingChild&) = delete;
    ~WaitingChild() {
        finish();
        if (ready_ >= 0) ::close(ready_);
    }

    // Whether the child took its part; false when it ended before.
    bool ready() {
        char byte = 0;
        return child_ > 0 && ::read(ready_, &byte, 1) == 1;
    }

    // Tells the child to go on.
    void go() {
        if (go_ < 0) return;
        char byte = 1;
        (void)!::write(go_, &byte, 1);
        ::close(go_);
        go_ = -1;
    }

    // Tells the child to go on if it was not told yet, and gives its exit status, or 128 + the
    // signal that ended it.
    int finish() {
        go();
        if (child_ > 0) {
            int raw = 0;
            ::waitpid(child_, &raw, 0);
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            child_ = -1;
        }
        return status_;
    }

private:
    pid_t child_ = -1;
    int ready_ = -1;
    int go_ = -1;
    int status_ = -1;
};

}  // namespace tessix::testing
