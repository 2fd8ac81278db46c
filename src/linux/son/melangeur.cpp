/*
 * Mixes the playing clips into one 16-bit stream and works out from frame counts when each has
 * been heard. Jouer copies a clip and pushes an order; Remplir takes the order, mixes, and sends
 * back a notice; Relever turns the notice into the done flag once the clock has passed the clip's
 * last frame. Between order and notice the voice's bytes belong to the callback, which
 * `au_melange` records under the lock. Generation numbers tie orders and notices to one clip, so
 * that late ones have no effect.
 */
#include "linux/son/melangeur.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace okavire::systeme {
namespace {

constexpr std::int64_t nanosecondes_par_seconde = 1'000'000'000;

// Two clips both at level 200 add up to 2 × 18432 = 36864, which is held at 32767 instead of
// wrapping to a negative sample.
std::int16_t Saturer(std::int32_t somme) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(
        somme, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

} // namespace

struct Melangeur::Voix {
    // Left uninitialised: the callback reads no further than the length Jouer has copied.
    std::unique_ptr<std::uint8_t[]> octets =
        std::make_unique_for_overwrite<std::uint8_t[]>(octets_max);
    // Under the lock.
    Entete_wave* entete = nullptr;
    bool ouverte = false;
    bool en_lecture = false; // written, not done yet
    bool au_melange = false; // the callback may hold it: an order went, its notice not back yet
    bool fin_connue = false; // mixed to its end, to be heard by `trame_fin`
    std::uint32_t generation = 0; // a notice of an earlier clip is for no one
    std::uint64_t trame_fin = 0;
    // The callback's.
    std::uint32_t generation_jouee = 0;
    std::uint32_t longueur = 0;
    std::uint32_t position = 0;
    std::uint64_t trame_prevue = 0; // the frame after its last, once mixed
};

Melangeur::Melangeur() {
    voix_.reserve(voix_max);
    for (std::size_t i = 0; i < voix_d_avance; ++i) {
        voix_.push_back(std::make_unique<Voix>());
    }
}

Melangeur::~Melangeur() = default;

Melangeur::Voix* Melangeur::Prendre_voix() {
    const std::lock_guard verrou(controle_);
    // A closed slot whose notice is not back yet is passed over, since the callback may still be
    // reading its bytes.
    auto libre =
        std::ranges::find_if(voix_, [](const auto& v) { return !v->ouverte && !v->au_melange; });
    if (libre == voix_.end()) {
        if (voix_.size() == voix_max) {
            return nullptr;
        }
        voix_.push_back(std::make_unique<Voix>());
        libre = voix_.end() - 1;
    }
    (*libre)->ouverte = true;
    return libre->get();
}

void Melangeur::Rendre_voix(Voix& voix) {
    // Arreter comes first because it needs the header to mark the clip done; the slot is free only
    // after the header is forgotten.
    Arreter(voix);
    Detacher(voix);
    const std::lock_guard verrou(controle_);
    voix.ouverte = false;
}

Resultat_wave Melangeur::Jouer(Voix& voix, Entete_wave& entete) {
    const std::lock_guard verrou(controle_);
    if (voix.en_lecture || voix.au_melange) {
        return EBUSY;
    }
    voix.entete = &entete;
    entete.drapeaux.fetch_and(~Entete_wave::fait);
    // A clip longer than the slot is cut to `octets_max`.
    const std::uint32_t longueur = std::min<std::uint32_t>(entete.longueur, octets_max);
    if (longueur == 0) {
        entete.drapeaux.fetch_or(Entete_wave::fait);
        return 0;
    }
    // The copy precedes the order, as the callback may read the bytes as soon as the order is
    // queued.
    std::memcpy(voix.octets.get(), entete.donnees, longueur);
    ++voix.generation;
    ordres_.Pousser(Ordre{Ordre::jouer, &voix, voix.generation, longueur});
    voix.en_lecture = true;
    voix.au_melange = true;
    voix.fin_connue = false;
    return 0;
}

void Melangeur::Arreter(Voix& voix) {
    const std::lock_guard verrou(controle_);
    // Once the end notice is back the callback no longer holds the voice, so a clip merely waiting
    // to be heard needs no order, just its flag.
    if (voix.au_melange) {
        ordres_.Pousser(Ordre{Ordre::arreter, &voix, voix.generation, 0});
    }
    if (voix.en_lecture) {
        Marquer_fait(voix);
    }
    // A notice already on its way no longer matches. A second stop carries a number under which no
    // clip was played, and the callback ignores it.
    ++voix.generation;
}

void Melangeur::Detacher(Voix& voix) {
    const std::lock_guard verrou(controle_);
    voix.entete = nullptr;
}

std::size_t Melangeur::Clips_en_cours() const {
    const std::lock_guard verrou(controle_);
    return static_cast<std::size_t>(
        std::ranges::count_if(voix_, [](const auto& v) { return v->en_lecture; }));
}

// Under the lock.
void Melangeur::Marquer_fait(Voix& voix) {
    voix.en_lecture = false;
    voix.fin_connue = false;
    if (voix.entete != nullptr) {
        voix.entete->drapeaux.fetch_or(Entete_wave::fait);
    }
}

void Melangeur::Relever(std::int64_t instant) {
    const std::lock_guard verrou(controle_);
    // Notices are read first, so that a clip already heard to its end is marked in this same pass.
    for (Avis avis; avis_.Prendre(avis);) {
        Recevoir(avis);
    }
    const std::uint64_t entendues = Trames_entendues(instant);
    for (const auto& voix : voix_) {
        if (voix->fin_connue && voix->trame_fin <= entendues) {
            Marquer_fait(*voix);
        }
    }
}

void Melangeur::Recevoir(const Avis& avis) {
    Voix& voix = *avis.voix;
    // Cleared for an outdated notice too: the callback has let the voice go, and Jouer would
    // otherwise answer EBUSY after a stop.
    voix.au_melange = false;
    if (!avis.arrete && avis.generation == voix.generation && voix.en_lecture) {
        voix.fin_connue = true;
        voix.trame_fin = avis.trame_fin;
    }
}

// The frame heard at `instant`, from the last callback's: never one not mixed yet.
std::uint64_t Melangeur::Trames_entendues(std::int64_t instant) const {
    std::uint32_t avant = 0;
    std::int64_t trame = 0;
    std::int64_t ancre = 0;
    std::uint64_t melangees = 0;
    // Reads again while the count is odd (Publier is midway) or has changed, so that the values
    // all come from one callback.
    do {
        avant = sequence_.load(std::memory_order_acquire);
        trame = trame_ancre_.load(std::memory_order_relaxed);
        ancre = instant_ancre_.load(std::memory_order_relaxed);
        melangees = trames_melangees_.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
    } while ((avant & 1) != 0 || avant != sequence_.load(std::memory_order_relaxed));
    // 20 ms after the anchor, 20,000,000 × 11025 / 1,000,000,000 gives 220 frames. The anchor can
    // be negative at the start: with a delay of 441 frames it is -441, and the result stays 0 for
    // the first 40 ms.
    const std::int64_t ecoulees = (instant - ancre) * frequence_clips / nanosecondes_par_seconde;
    const std::int64_t entendue = trame + std::max<std::int64_t>(ecoulees, 0);
    return entendue < 0 ? 0 : std::min(static_cast<std::uint64_t>(entendue), melangees);
}

void Melangeur::Abandonner() {
    const std::lock_guard verrou(controle_);
    for (Ordre ordre; ordres_.Prendre(ordre);) {
    }
    for (Avis avis; avis_.Prendre(avis);) {
    }
    // This count is the callback's, and can be written here only because no callback runs.
    // `trames_` is kept, so frame numbers never go back.
    nombre_actives_ = 0;
    for (const auto& voix : voix_) {
        voix->au_melange = false;
        if (voix->en_lecture) {
            Marquer_fait(*voix);
        }
    }
}

void Melangeur::Remplir(std::span<std::int16_t> sortie, std::size_t retard, std::int64_t instant) {
    Prendre_ordres();
    const auto debut = static_cast<std::int64_t>(trames_);
    for (std::size_t i = 0; i < sortie.size(); ++i) {
        // 32 bits hold the worst case: 64 voices at -32768 make -2,097,152.
        std::int32_t somme = 0;
        for (std::size_t rang = 0; rang < nombre_actives_; ++rang) {
            Voix& voix = *actives_[rang];
            if (voix.position < voix.longueur) {
                somme += En_16_bits(voix.octets[voix.position++]);
            }
        }
        sortie[i] = Saturer(somme);
    }
    trames_ += sortie.size();
    // Goes backwards because Lacher fills the gap with the last entry, which has then been checked
    // already.
    for (std::size_t rang = nombre_actives_; rang-- > 0;) {
        if (actives_[rang]->position == actives_[rang]->longueur) {
            Lacher(rang, false);
        }
    }
    Publier(debut - static_cast<std::int64_t>(retard), instant);
}

bool Melangeur::Rien_a_entendre(std::int64_t instant) const {
    return nombre_actives_ == 0 && derniere_fin_ <= Trames_entendues(instant);
}

// A clip ordered starts at the first frame of this cycle; one stopped is let go.
void Melangeur::Prendre_ordres() {
    for (Ordre ordre; ordres_.Prendre(ordre);) {
        Voix& voix = *ordre.voix;
        const auto active = std::find(actives_.begin(), actives_.begin() + nombre_actives_, &voix);
        const auto rang = static_cast<std::size_t>(active - actives_.begin());
        if (ordre.type == Ordre::arreter) {
            // The clip may have reached its end before the stop arrived; its notice has then gone
            // out and there is nothing to let go.
            if (rang < nombre_actives_ && voix.generation_jouee == ordre.generation) {
                Lacher(rang, true);
            }
            continue;
        }
        voix.generation_jouee = ordre.generation;
        voix.longueur = ordre.longueur;
        voix.position = 0;
        // With `trames_` at 1000 and 300 samples, the clip fills frames 1000 to 1299 and ends at
        // 1300, even if the buffer that finishes it runs further.
        voix.trame_prevue = trames_ + ordre.longueur;
        if (rang == nombre_actives_) {
            actives_[nombre_actives_++] = &voix;
        }
    }
}

// Tells the courier, and takes the voice out of the mix.
void Melangeur::Lacher(std::size_t rang, bool arrete) {
    Voix& voix = *actives_[rang];
    // A stopped clip ends with the frames already mixed, which may still be waiting to be heard.
    derniere_fin_ = std::max(derniere_fin_, arrete ? trames_ : voix.trame_prevue);
    avis_.Pousser(Avis{&voix, voix.generation_jouee, arrete, voix.trame_prevue});
    actives_[rang] = actives_[--nombre_actives_];
}

void Melangeur::Publier(std::int64_t entendue, std::int64_t instant) {
    const std::uint32_t sequence = sequence_.load(std::memory_order_relaxed);
    // The odd count marks the values as unsettled; the fence keeps them from being seen ahead of
    // it, and the final release store makes them visible with the even count.
    sequence_.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    trames_melangees_.store(trames_, std::memory_order_relaxed);
    trame_ancre_.store(entendue, std::memory_order_relaxed);
    instant_ancre_.store(instant, std::memory_order_relaxed);
    sequence_.store(sequence + 2, std::memory_order_release);
    dernier_remplissage_.store(instant, std::memory_order_release);
    // Asked of the system once per thread.
    static thread_local const pid_t fil = gettid();
    fil_remplissage_.store(fil, std::memory_order_relaxed);
}

} // namespace okavire::systeme
