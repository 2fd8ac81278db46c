/*
 * Watches the PipeWire registry to tell whether another program's audio stream is running in the
 * graph. Suivre listens to the registry; each audio stream it announces is bound as a Noeud, whose
 * info events update its state, and each change or removal leads to a recount. The callback given
 * at construction is called only when the overall answer flips. The node list has no lock here:
 * Flux_pipewire calls Suivre and the destructor under the loop's lock, and the events come on the
 * loop's thread.
 */
#include "linux/son/flux_tiers_pipewire.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace okavire::systeme {
namespace {

// Playback and capture streams alike: either keeps its driver, and so the graph, running.
bool Est_flux_audio(const char* classe) {
    return classe != nullptr && (std::strcmp(classe, "Stream/Output/Audio") == 0 ||
                                 std::strcmp(classe, "Stream/Input/Audio") == 0);
}

// "true", or on later servers the ports it is passive on.
bool Passif(const char* valeur) {
    // An absent property means not passive; any value but "false", such as "true" or "in", means
    // passive.
    return valeur != nullptr && std::string_view(valeur) != "false";
}

} // namespace

// Held through a unique_ptr so that its address stays put when the vector grows: the proxy's
// listener keeps pointers to it and to its hook.
struct Flux_tiers_pipewire::Noeud {
    Flux_tiers_pipewire* suivi = nullptr;
    std::uint32_t id = 0;
    pw_proxy* proxy = nullptr;
    spa_hook ecoute{};
    bool propre = false; // one of the editor's own streams
    bool en_cours = false;
    bool passif = false;
};

Flux_tiers_pipewire::Flux_tiers_pipewire(std::string nom_propre, std::function<void()> changement)
    : nom_propre_(std::move(nom_propre)), changement_(std::move(changement)) {}

Flux_tiers_pipewire::~Flux_tiers_pipewire() {
    for (const auto& noeud : noeuds_) {
        pw_proxy_destroy(noeud->proxy);
    }
    if (registre_ != nullptr) {
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registre_));
    }
}

int Flux_tiers_pipewire::Suivre(pw_core* coeur) {
    static const pw_registry_events evenements = [] {
        pw_registry_events e{};
        e.version = PW_VERSION_REGISTRY_EVENTS;
        e.global = Objet;
        e.global_remove = Objet_retire;
        return e;
    }();
    registre_ = pw_core_get_registry(coeur, PW_VERSION_REGISTRY, 0);
    if (registre_ == nullptr) {
        return ENOMEM;
    }
    pw_registry_add_listener(registre_, &ecoute_registre_, &evenements, this);
    return 0;
}

void Flux_tiers_pipewire::Recompter() {
    const bool en_cours = std::ranges::any_of(
        noeuds_, [](const auto& n) { return n->en_cours && !n->passif && !n->propre; });
    // The new value is stored before the callback runs. A second stream starting beside a running
    // one goes from true to true, and calls nothing.
    if (en_cours_.exchange(en_cours) != en_cours) {
        changement_();
    }
}

// Each stream's node is bound, so that the server tells its state as it changes.
void Flux_tiers_pipewire::Ajouter(std::uint32_t id, const spa_dict* proprietes) {
    static const pw_node_events evenements = [] {
        pw_node_events e{};
        e.version = PW_VERSION_NODE_EVENTS;
        e.info = Info;
        return e;
    }();
    if (!Est_flux_audio(spa_dict_lookup(proprietes, PW_KEY_MEDIA_CLASS))) {
        return;
    }
    const char* nom = spa_dict_lookup(proprietes, PW_KEY_NODE_NAME);
    auto* proxy = static_cast<pw_proxy*>(
        pw_registry_bind(registre_, id, PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, 0));
    if (proxy == nullptr) {
        return;
    }
    auto noeud = std::make_unique<Noeud>();
    noeud->suivi = this;
    noeud->id = id;
    noeud->proxy = proxy;
    // Until its first info event the node counts as not running, so adding it needs no recount.
    noeud->propre = nom != nullptr && nom_propre_ == nom;
    pw_proxy_add_object_listener(proxy, &noeud->ecoute, &evenements, noeud.get());
    noeuds_.push_back(std::move(noeud));
}

void Flux_tiers_pipewire::Retirer(std::uint32_t id) {
    // The registry announces the removal of every kind of object, so an id that was never followed
    // is normal here.
    const auto noeud = std::ranges::find_if(noeuds_, [id](const auto& n) { return n->id == id; });
    if (noeud == noeuds_.end()) {
        return;
    }
    // The proxy goes first, while the hook it is linked to still exists.
    pw_proxy_destroy((*noeud)->proxy);
    noeuds_.erase(noeud);
    Recompter();
}

void Flux_tiers_pipewire::Objet(void* donnees, std::uint32_t id, std::uint32_t, const char* type,
                                std::uint32_t, const spa_dict* proprietes) {
    if (std::strcmp(type, PW_TYPE_INTERFACE_Node) == 0 && proprietes != nullptr) {
        static_cast<Flux_tiers_pipewire*>(donnees)->Ajouter(id, proprietes);
    }
}

void Flux_tiers_pipewire::Objet_retire(void* donnees, std::uint32_t id) {
    static_cast<Flux_tiers_pipewire*>(donnees)->Retirer(id);
}

void Flux_tiers_pipewire::Info(void* donnees, const pw_node_info* info) {
    auto* noeud = static_cast<Noeud*>(donnees);
    // An event's mask tells which fields changed; the others keep their last known value.
    if ((info->change_mask & PW_NODE_CHANGE_MASK_STATE) != 0) {
        noeud->en_cours = info->state == PW_NODE_STATE_RUNNING;
    }
    if ((info->change_mask & PW_NODE_CHANGE_MASK_PROPS) != 0 && info->props != nullptr) {
        noeud->passif = Passif(spa_dict_lookup(info->props, PW_KEY_NODE_PASSIVE));
    }
    noeud->suivi->Recompter();
}

} // namespace okavire::systeme
