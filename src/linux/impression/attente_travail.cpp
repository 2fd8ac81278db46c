#include "linux/impression/attente_travail.h"

namespace okavire::systeme {

void Attente_bloquante::Attendre(Instant limite, const std::function<bool()>& termine) {
    std::unique_lock verrou(mutex_);
    reveil_.wait_until(verrou, limite, termine);
}

// Taken under the waiter's lock: a job ending between its check and its sleep is not
// missed.
void Attente_bloquante::Reveiller() {
    const std::lock_guard verrou(mutex_);
    reveil_.notify_all();
}

} // namespace okavire::systeme
