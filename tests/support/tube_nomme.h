#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace okavire::support {

// A named pipe that no program writes to: opening or reading it waits for good. So that a
// test of code that does wait fails instead of hanging, a helper thread opens the pipe's
// other end and closes it at once if the pipe is still there after a generous delay, which
// wakes the reader; Debloque tells whether that was needed.
class Tube_nomme {
  public:
    explicit Tube_nomme(std::string chemin);
    ~Tube_nomme();
    Tube_nomme(const Tube_nomme&) = delete;
    Tube_nomme& operator=(const Tube_nomme&) = delete;

    bool Debloque() const;

  private:
    void Surveiller();
    void Debloquer();

    std::string chemin_;
    mutable std::mutex verrou_;
    std::condition_variable fin_;
    bool termine_ = false;
    bool debloque_ = false;
    std::thread surveillant_;
};

} // namespace okavire::support
