#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace okavire::systeme {

// A queue of fixed room between one thread that pushes and one that takes, neither waiting for
// the other: what the stream's real-time callback exchanges with the threads that feed it. It
// never allocates once made.
template <typename Element, std::size_t place> class File_sans_verrou {
  public:
    // False when full: nothing is pushed.
    bool Pousser(const Element& element) {
        const std::size_t fin = fin_.load(std::memory_order_relaxed);
        const std::size_t suivante = (fin + 1) % taille;
        if (suivante == debut_.load(std::memory_order_acquire)) {
            return false;
        }
        cases_[fin] = element;
        fin_.store(suivante, std::memory_order_release);
        return true;
    }

    // False when empty.
    bool Prendre(Element& element) {
        const std::size_t debut = debut_.load(std::memory_order_relaxed);
        if (debut == fin_.load(std::memory_order_acquire)) {
            return false;
        }
        element = cases_[debut];
        debut_.store((debut + 1) % taille, std::memory_order_release);
        return true;
    }

  private:
    static constexpr std::size_t taille = place + 1;
    std::array<Element, taille> cases_{};
    std::atomic<std::size_t> debut_{0};
    std::atomic<std::size_t> fin_{0};
};

} // namespace okavire::systeme
