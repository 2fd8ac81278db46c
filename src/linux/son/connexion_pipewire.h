#pragma once

#include <pipewire/pipewire.h>
#include <spa/param/audio/raw.h>
#include <spa/pod/builder.h>

#include <atomic>
#include <chrono>

namespace okavire::systeme {

// The format a mono stream of these samples at this rate offers, built in `constructeur`.
const spa_pod* Format_mono(spa_pod_builder& constructeur, spa_audio_format format,
                           std::uint32_t taux);

// A connection of its own to the PipeWire server, served by a loop thread of its own: its
// objects' events come on that thread, under the loop's lock, which the other threads take to
// call on them. Made, checked and ended on one thread.
class Connexion_pipewire {
  public:
    // How long the server may take to answer a question before it is deemed not to answer.
    static constexpr std::chrono::seconds borne_reponse{2};

    Connexion_pipewire();
    // Disconnects, then ends the loop's thread.
    ~Connexion_pipewire();
    Connexion_pipewire(const Connexion_pipewire&) = delete;
    Connexion_pipewire& operator=(const Connexion_pipewire&) = delete;

    // 0 once connected, or the error number, positive.
    int Connecter();
    // Under the lock, after a successful connection: 0 when the server has an audio sink,
    // ENODEV when it has none, ETIMEDOUT when it does not answer within `borne_reponse`.
    int Chercher_sortie();

    pw_core* Coeur() const { return coeur_; }
    pw_thread_loop* Boucle() const { return boucle_; }
    // The server has gone away (or refused the connection for good).
    bool Perdue() const { return perdue_; }

    // The caller waits, under the lock, until `fait` holds, the connection is lost, or
    // `borne` has passed; gives `fait()`.
    template <typename Condition> bool Attendre(Condition fait, std::chrono::nanoseconds borne) {
        timespec limite{};
        pw_thread_loop_get_time(boucle_, &limite, borne.count());
        while (!fait() && !perdue_) {
            if (pw_thread_loop_timed_wait_full(boucle_, &limite) != 0) {
                break;
            }
        }
        return fait();
    }

  private:
    static void Erreur(void* donnees, std::uint32_t id, int sequence, int resultat,
                       const char* message);
    static void Fait(void* donnees, std::uint32_t id, int sequence);
    static void Objet(void* donnees, std::uint32_t id, std::uint32_t permissions, const char* type,
                      std::uint32_t version, const spa_dict* proprietes);

    pw_thread_loop* boucle_ = nullptr;
    pw_context* contexte_ = nullptr;
    pw_core* coeur_ = nullptr;
    spa_hook ecoute_coeur_{};
    std::atomic<bool> perdue_{false};
    int sequence_attendue_ = -1;
    bool synchronisee_ = false;
    bool sortie_trouvee_ = false;
};

} // namespace okavire::systeme
