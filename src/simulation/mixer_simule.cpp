/*
 * Answers mixer calls from an in-memory table of lines, each holding its controls and their
 * values. A test builds the table first, a destination before its sources and a line before its
 * controls. Each query then starts in Debut_appel, which runs the test's hook and returns any
 * planned failure, before the line or control is looked up. Calls on values or item texts also
 * pass Verifier_appel, which checks the sizes that the copying loops rely on. Values lie flat,
 * channel by channel, and only a successful write is journaled.
 */
#include "simulation/mixer_simule.h"

#include <algorithm>
#include <stdexcept>

namespace okavire::simulation {
namespace {

// A control without items still holds one value per channel, so the count never falls below 1.
std::size_t Par_canal(std::uint32_t elements) {
    return std::max<std::uint32_t>(elements, 1);
}

} // namespace

void Mixer_simule::Ajouter_destination(std::uint32_t id, std::uint32_t type, std::string nom,
                                       std::uint32_t canaux) {
    // A destination's index is the number of destinations added before it, sources not counted:
    // the first gets 0, the second 1.
    const auto destinations = static_cast<std::uint32_t>(
        std::count_if(lignes_.begin(), lignes_.end(), [](const auto& l) { return !l.est_source; }));
    lignes_.push_back({.identifiant = id,
                       .type_composant = type,
                       .nom_court = std::move(nom),
                       .canaux = canaux,
                       .destination = destinations});
}

void Mixer_simule::Ajouter_source(std::uint32_t id_destination, std::uint32_t id,
                                  std::uint32_t type, std::string nom, std::uint32_t canaux) {
    const Ligne_simulee* destination = Ligne(id_destination);
    // A source can hang only from a destination; naming another source is refused just like an
    // unknown identifier.
    if (destination == nullptr || destination->est_source) {
        throw std::invalid_argument("no such destination");
    }
    // Copied out before the table grows, so nothing below depends on the pointer remaining valid.
    const std::uint32_t index = destination->destination;
    // Sources are numbered separately under each destination, from 0: the third source of one
    // destination gets 2, and the first of the next gets 0 again.
    const auto sources = static_cast<std::uint32_t>(
        std::count_if(lignes_.begin(), lignes_.end(),
                      [index](const auto& l) { return l.est_source && l.destination == index; }));
    lignes_.push_back({.identifiant = id,
                       .type_composant = type,
                       .nom_court = std::move(nom),
                       .canaux = canaux,
                       .destination = index,
                       .est_source = true,
                       .source = sources});
}

void Mixer_simule::Ajouter_controle(std::uint32_t id_ligne, Controle_simule controle) {
    Ligne_simulee* ligne = Ligne(id_ligne);
    if (ligne == nullptr) {
        throw std::invalid_argument("no such line");
    }
    // A uniform control keeps one set of values for the whole line. On a two-channel line, a plain
    // control without items needs 2 values, while a uniform one with three items needs 3.
    const std::size_t canaux = controle.uniforme ? 1 : ligne->canaux;
    const std::size_t taille = canaux * Par_canal(controle.elements.size());
    // Leaving the values out means zeros; giving the wrong number throws, since the read and write
    // loops index on this exact size.
    if (controle.valeurs.empty()) {
        controle.valeurs.assign(taille, 0);
    } else if (controle.valeurs.size() != taille) {
        throw std::invalid_argument("control values do not match its channels and items");
    }
    ligne->controles.push_back(std::move(controle));
}

// Hands out the stored values themselves, so a test can change them without a journal line or a
// hook call. Resizing them would break the size that Ajouter_controle established.
std::vector<std::uint32_t>& Mixer_simule::Valeurs(std::uint32_t id_controle) {
    const Controle_trouve trouve = Controle(id_controle);
    if (trouve.controle == nullptr) {
        throw std::out_of_range("no such control");
    }
    return trouve.controle->valeurs;
}

// Plans a result for one kind of call with one key, until it is replaced. The key is whatever that
// call passes to Debut_appel: a component type, a line or control identifier, or a source index.
// Planning 0 lets the call go through again, as 0 means success.
void Mixer_simule::Faire_echouer(Appel_mixer appel, std::uint32_t cle, Resultat_mixer code) {
    echecs_[{appel, cle}] = code;
}

Resultat_mixer Mixer_simule::Debut_appel(Appel_mixer appel, std::uint32_t cle) {
    // The hook runs before the lookup, so a failure it plans, or a line it adds, already counts
    // for the current call.
    if (a_chaque_appel) {
        a_chaque_appel();
    }
    const auto echec = echecs_.find({appel, cle});
    return echec == echecs_.end() ? 0 : echec->second;
}

// Finds the first line with the identifier, or null. Duplicates are not refused when lines are
// added, so a later one with the same identifier would stay hidden.
Ligne_simulee* Mixer_simule::Ligne(std::uint32_t id) {
    const auto ligne = std::find_if(lignes_.begin(), lignes_.end(),
                                    [id](const auto& l) { return l.identifiant == id; });
    return ligne == lignes_.end() ? nullptr : &*ligne;
}

// Searches the controls of all lines, because calls on values give a control identifier without
// its line. The channel count returned is the one stored, 1 for a uniform control, and not always
// the line's.
Mixer_simule::Controle_trouve Mixer_simule::Controle(std::uint32_t id) {
    for (auto& ligne : lignes_) {
        for (auto& controle : ligne.controles) {
            if (controle.identifiant == id) {
                return {&controle, controle.uniforme ? 1 : ligne.canaux};
            }
        }
    }
    return {};
}

Resultat_mixer Mixer_simule::Decrire(const Ligne_simulee* ligne, Info_ligne& info) const {
    // Callers pass null for a line not found; the caller's structure is then left untouched.
    if (ligne == nullptr) {
        return code_introuvable;
    }
    info.id_ligne = ligne->identifiant;
    info.destination = ligne->destination;
    info.type_composant = ligne->type_composant;
    info.nom_court = ligne->nom_court;
    info.canaux = ligne->canaux;
    info.controles = static_cast<std::uint32_t>(ligne->controles.size());
    // Only a destination has connections, counted as the sources that carry its index.
    info.connexions = ligne->est_source
                          ? 0
                          : static_cast<std::uint32_t>(std::count_if(
                                lignes_.begin(), lignes_.end(), [ligne](const auto& l) {
                                    return l.est_source && l.destination == ligne->destination;
                                }));
    return 0;
}

Resultat_mixer Mixer_simule::Ligne_par_type(std::uint32_t type_composant, Info_ligne& ligne) {
    if (const Resultat_mixer echec = Debut_appel(Appel_mixer::ligne_par_type, type_composant)) {
        return echec;
    }
    // The first line added with this type wins, whether destination or source. On the typical
    // card, asking for the microphone type gives the playback microphone, not the recording one.
    const auto trouvee =
        std::find_if(lignes_.begin(), lignes_.end(), [type_composant](const auto& l) {
            return l.type_composant == type_composant;
        });
    return Decrire(trouvee == lignes_.end() ? nullptr : &*trouvee, ligne);
}

Resultat_mixer Mixer_simule::Ligne_par_id(std::uint32_t id_ligne, Info_ligne& ligne) {
    if (const Resultat_mixer echec = Debut_appel(Appel_mixer::ligne_par_id, id_ligne)) {
        return echec;
    }
    return Decrire(Ligne(id_ligne), ligne);
}

Resultat_mixer Mixer_simule::Ligne_par_source(std::uint32_t destination, std::uint32_t source,
                                              Info_ligne& ligne) {
    // The planned failure is keyed by the source index alone, so it strikes that index under any
    // destination.
    if (const Resultat_mixer echec = Debut_appel(Appel_mixer::ligne_par_source, source)) {
        return echec;
    }
    const auto trouvee = std::find_if(lignes_.begin(), lignes_.end(), [&](const auto& l) {
        return l.est_source && l.destination == destination && l.source == source;
    });
    return Decrire(trouvee == lignes_.end() ? nullptr : &*trouvee, ligne);
}

Resultat_mixer Mixer_simule::Lire_controles(std::uint32_t id_ligne,
                                            std::span<Info_controle> controles) {
    if (const Resultat_mixer echec = Debut_appel(Appel_mixer::controles, id_ligne)) {
        return echec;
    }
    const Ligne_simulee* ligne = Ligne(id_ligne);
    if (ligne == nullptr) {
        return code_introuvable;
    }
    // The span's size says how many descriptions are wanted. Fewer than the line has gives the
    // first ones; more is refused before anything is written.
    if (controles.size() > ligne->controles.size()) {
        return code_invalide;
    }
    for (std::size_t k = 0; k < controles.size(); ++k) {
        const Controle_simule& controle = ligne->controles[k];
        controles[k] = {.identifiant = controle.identifiant,
                        .type = controle.type,
                        .uniforme = controle.uniforme,
                        .elements = static_cast<std::uint32_t>(controle.elements.size()),
                        .minimum = controle.minimum,
                        .maximum = controle.maximum};
    }
    return 0;
}

// A call sends the control's own channels, or one channel for them all, or a channel for
// each of the line's channels to a uniform control; and the control's item count.
Resultat_mixer Mixer_simule::Verifier_appel(const Controle_trouve& trouve, std::uint32_t canaux,
                                            std::uint32_t elements, std::size_t par_canal,
                                            std::size_t taille_recue) const {
    // An unknown control is reported before any size is looked at, so the two error codes stay
    // distinct.
    if (trouve.controle == nullptr) {
        return code_introuvable;
    }
    // For a control holding 2 channels, 1 or 2 are accepted and 3 is refused; a uniform control
    // accepts any count but 0.
    const bool canaux_admis = canaux == 1 || trouve.canaux == 1 || canaux == trouve.canaux;
    // Refusing zero channels on either side matters to the callers, which subtract 1 from these
    // unsigned counts. The size must match exactly: 2 channels of 3 items need 6 entries.
    if (canaux == 0 || trouve.canaux == 0 || !canaux_admis ||
        elements != trouve.controle->elements.size() || taille_recue != canaux * par_canal) {
        return code_invalide;
    }
    return 0;
}

Resultat_mixer Mixer_simule::Lire_valeurs(std::uint32_t id_controle, std::uint32_t canaux,
                                          std::uint32_t elements,
                                          std::span<std::uint32_t> valeurs) {
    if (const Resultat_mixer echec = Debut_appel(Appel_mixer::lecture, id_controle)) {
        return echec;
    }
    const Controle_trouve trouve = Controle(id_controle);
    const std::size_t n = Par_canal(elements);
    if (const Resultat_mixer invalide =
            Verifier_appel(trouve, canaux, elements, n, valeurs.size())) {
        return invalide;
    }
    for (std::size_t canal = 0; canal < canaux; ++canal) {
        // Channels past the last one stored repeat it, so reading a uniform control on 2 channels
        // gives its value twice. Asking for 1 channel of a stereo control gives the first.
        const std::size_t tenu = std::min<std::size_t>(canal, trouve.canaux - 1);
        for (std::size_t k = 0; k < n; ++k) {
            valeurs[canal * n + k] = trouve.controle->valeurs[tenu * n + k];
        }
    }
    return 0;
}

Resultat_mixer Mixer_simule::Ecrire_valeurs(std::uint32_t id_controle, std::uint32_t canaux,
                                            std::uint32_t elements,
                                            std::span<const std::uint32_t> valeurs) {
    if (const Resultat_mixer echec = Debut_appel(Appel_mixer::ecriture, id_controle)) {
        return echec;
    }
    const Controle_trouve trouve = Controle(id_controle);
    const std::size_t n = Par_canal(elements);
    if (const Resultat_mixer invalide =
            Verifier_appel(trouve, canaux, elements, n, valeurs.size())) {
        return invalide;
    }
    // Walks the stored channels, not those sent: one value sent to a two-channel control fills
    // both, and of two sent to a uniform control only the first is kept.
    for (std::size_t canal = 0; canal < trouve.canaux; ++canal) {
        const std::size_t envoye = std::min<std::size_t>(canal, canaux - 1);
        for (std::size_t k = 0; k < n; ++k) {
            trouve.controle->valeurs[canal * n + k] = valeurs[envoye * n + k];
        }
    }
    std::string ligne = "mixer set " + std::to_string(id_controle);
    // The journal shows the values as sent, not as stored: a single 100 written to a two-channel
    // control is noted once. A refused write leaves no line.
    for (const std::uint32_t valeur : valeurs) {
        ligne.append(" ").append(std::to_string(valeur));
    }
    journal_.Noter(std::move(ligne));
    return 0;
}

Resultat_mixer Mixer_simule::Lire_textes(std::uint32_t id_controle, std::uint32_t canaux,
                                         std::uint32_t elements, std::span<Texte_element> textes) {
    if (const Resultat_mixer echec = Debut_appel(Appel_mixer::textes, id_controle)) {
        return echec;
    }
    const Controle_trouve trouve = Controle(id_controle);
    // The item count is passed as it is, without the minimum of 1: a control without items has no
    // texts, so it expects an empty span.
    if (const Resultat_mixer invalide =
            Verifier_appel(trouve, canaux, elements, elements, textes.size())) {
        return invalide;
    }
    const auto& items = trouve.controle->elements;
    for (std::size_t canal = 0; canal < canaux; ++canal) {
        for (std::size_t k = 0; k < elements; ++k) {
            // The items belong to the control as a whole, so each channel asked for receives the
            // same names and line identifiers.
            textes[canal * elements + k] = {.param1 = items[k].id_ligne, .nom = items[k].nom};
        }
    }
    return 0;
}

// Builds a card with a playback and a recording destination, their sources and their controls.
// Lines come first because Ajouter_source and Ajouter_controle throw when the line they name is
// not there yet.
void Monter_carte_typique(Mixer_simule& mixer) {
    using namespace carte_typique;
    const auto volume = [](std::uint32_t id, std::uint32_t valeur) {
        // Two values, one per channel, so this fits only lines of two channels; with another count
        // Ajouter_controle would throw.
        return Controle_simule{
            .identifiant = id, .type = type_controle::volume, .valeurs = {valeur, valeur}};
    };
    const auto muet = [](std::uint32_t id, std::uint32_t valeur) {
        return Controle_simule{
            .identifiant = id, .type = type_controle::muet, .uniforme = true, .valeurs = {valeur}};
    };
    mixer.Ajouter_destination(haut_parleurs, composant::destination_haut_parleurs, "Master");
    mixer.Ajouter_source(haut_parleurs, sortie_wave, composant::source_wave, "Wave");
    mixer.Ajouter_source(haut_parleurs, entree_ligne, composant::source_ligne, "Line");
    mixer.Ajouter_source(haut_parleurs, microphone, composant::source_microphone, "Mic");
    mixer.Ajouter_destination(enregistrement, composant::destination_enregistrement, "Capture");
    // The order of these calls sets the indexes: here the microphone is source 0 and the line
    // source 1, while under the speakers they are 2 and 1.
    mixer.Ajouter_source(enregistrement, micro_enregistre, composant::source_microphone, "Mic");
    mixer.Ajouter_source(enregistrement, ligne_enregistree, composant::source_ligne, "Line");

    mixer.Ajouter_controle(haut_parleurs, volume(volume_hp, 40000));
    mixer.Ajouter_controle(haut_parleurs, muet(muet_hp, 1));
    mixer.Ajouter_controle(haut_parleurs, {.identifiant = basses,
                                           .type = type_controle::basses,
                                           .uniforme = true,
                                           .valeurs = {30000}});
    mixer.Ajouter_controle(
        haut_parleurs,
        {.identifiant = aigus, .type = type_controle::aigus, .uniforme = true, .valeurs = {20000}});
    mixer.Ajouter_controle(sortie_wave, volume(volume_wave, 50000));
    mixer.Ajouter_controle(sortie_wave, muet(muet_wave, 0));
    mixer.Ajouter_controle(entree_ligne, volume(volume_ligne, 30000));
    mixer.Ajouter_controle(entree_ligne, muet(muet_ligne, 0));
    mixer.Ajouter_controle(microphone, volume(volume_micro, 20000));
    mixer.Ajouter_controle(microphone, muet(muet_micro, 0));
    mixer.Ajouter_controle(enregistrement, {.identifiant = niveau_enregistrement,
                                            .type = type_controle::nombre_non_signe,
                                            .uniforme = true,
                                            .valeurs = {5000}});
    // One uniform channel with two items makes two values, in the items' order: 1 for "Mic" and 0
    // for "Line". Each item carries its source line's identifier, which Lire_textes returns so
    // that a caller can link a choice to its line.
    mixer.Ajouter_controle(enregistrement,
                           {.identifiant = liste_enregistrement,
                            .type = type_controle::liste_choix,
                            .uniforme = true,
                            .elements = {{micro_enregistre, "Mic"}, {ligne_enregistree, "Line"}},
                            .valeurs = {1, 0}});
    mixer.Ajouter_controle(micro_enregistre, volume(volume_micro_enregistre, 10000));
    mixer.Ajouter_controle(ligne_enregistree, volume(volume_ligne_enregistree, 12000));
}

} // namespace okavire::simulation
