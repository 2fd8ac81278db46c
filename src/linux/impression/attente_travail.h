#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace okavire::systeme {

// How the window's thread waits for a print job sent on a thread of its own. The program
// gives one that keeps the window's own events going meanwhile (its timer, its painting);
// without a window, the thread simply blocks.
class Attente_travail {
  public:
    using Instant = std::chrono::steady_clock::time_point;

    virtual ~Attente_travail() = default;
    // Returns once `termine()` holds, at `limite` at the latest, or earlier when the
    // program is ending. `termine` is asked again after each Reveiller.
    virtual void Attendre(Instant limite, const std::function<bool()>& termine) = 0;
    // Called from the job's thread once `termine()` may hold, while Attendre runs.
    virtual void Reveiller() = 0;
};

// The waiting thread blocked, for a program without a window (the tests, the benchmark).
class Attente_bloquante : public Attente_travail {
  public:
    void Attendre(Instant limite, const std::function<bool()>& termine) override;
    void Reveiller() override;

  private:
    std::mutex mutex_;
    std::condition_variable reveil_;
};

} // namespace okavire::systeme
