#include "support/tube_nomme.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <utility>

namespace okavire::support {
namespace {

using namespace std::chrono_literals;

constexpr auto delai_de_secours = 5s;
constexpr auto entre_deux_essais = 10ms;

} // namespace

Tube_nomme::Tube_nomme(std::string chemin) : chemin_(std::move(chemin)) {
    if (mkfifo(chemin_.c_str(), 0600) != 0) {
        throw std::runtime_error("mkfifo " + chemin_);
    }
    surveillant_ = std::thread([this] { Surveiller(); });
}

Tube_nomme::~Tube_nomme() {
    {
        const std::lock_guard<std::mutex> garde(verrou_);
        termine_ = true;
    }
    fin_.notify_one();
    surveillant_.join();
}

bool Tube_nomme::Debloque() const {
    const std::lock_guard<std::mutex> garde(verrou_);
    return debloque_;
}

void Tube_nomme::Surveiller() {
    std::unique_lock<std::mutex> verrou(verrou_);
    if (fin_.wait_for(verrou, delai_de_secours, [this] { return termine_; })) {
        return;
    }
    // Until the test ends, every reader that is waiting on the pipe is woken.
    while (!fin_.wait_for(verrou, entre_deux_essais, [this] { return termine_; })) {
        Debloquer();
    }
}

// Only succeeds while a reader has the pipe open; that reader then finds its end.
void Tube_nomme::Debloquer() {
    const int ecrivain = open(chemin_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (ecrivain >= 0) {
        close(ecrivain);
        debloque_ = true;
    }
}

} // namespace okavire::support
