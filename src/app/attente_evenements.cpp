#include "app/attente_evenements.h"

#include <QTimer>
#include <chrono>

namespace okavire::app {
namespace {

// What the wait's loop returns when woken or at the limit; Qt's own quitting returns
// otherwise.
constexpr int code_reveil = 1;

} // namespace

// A wake-up left from a job that ended just as the wait before gave up may end a loop
// early: the job's end is asked again after each.
void Attente_evenements::Attendre(Instant limite, const std::function<bool()>& termine) {
    while (!termine()) {
        const auto reste =
            std::chrono::ceil<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
        if (reste.count() <= 0) {
            return;
        }
        QEventLoop boucle;
        QTimer::singleShot(reste, Qt::PreciseTimer, &boucle,
                           [&boucle] { boucle.exit(code_reveil); });
        boucle_ = &boucle;
        const int code = boucle.exec(QEventLoop::ExcludeUserInputEvents);
        boucle_ = nullptr;
        if (code != code_reveil) {
            return;
        }
    }
}

void Attente_evenements::Reveiller() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (boucle_ != nullptr) {
                boucle_->exit(code_reveil);
            }
        },
        Qt::QueuedConnection);
}

} // namespace okavire::app
