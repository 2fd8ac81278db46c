// How the elements of ALSA's simple mixer become the editor's mixer lines: "Master" is the
// speakers destination (its playback volume and switch, with "Bass" and "Treble" as its
// tone controls), every other element that plays is one of its sources; "Capture" is the
// recording destination, whose list gathers the elements that have a capture switch, each
// item standing for a recording source line of its own.
#include <algorithm>
#include <string>
#include <vector>

#include "linux/mixer/carte_alsa.h"
#include "linux/mixer/composants_alsa.h"

namespace okavire::systeme {
namespace {

// Picks between ALSA's playback and capture calls. One element can have both directions, and each
// is then read into controls of its own.
enum class Sens { lecture, capture };

using Elements = std::vector<snd_mixer_elem_t*>;

// Index 0 gives the bare name and a later one adds its number: "Mic" then "Mic 1". The result also
// goes into the identifier keys, so a change of form here would give the same element new
// identifiers.
std::string Nom(snd_mixer_elem_t* element) {
    const std::string nom = snd_mixer_selem_get_name(element);
    const unsigned int index = snd_mixer_selem_get_index(element);
    return index == 0 ? nom : nom + " " + std::to_string(index);
}

// Either part is enough: an element with a switch but no volume still makes a line, with a mute as
// its one control.
bool Joue(snd_mixer_elem_t* element) {
    return snd_mixer_selem_has_playback_volume(element) ||
           snd_mixer_selem_has_playback_switch(element);
}

// Accepts the "Capture" element on a volume or a switch; the items of the recording list are held
// to a stricter test, the switch itself.
bool Enregistre(snd_mixer_elem_t* element) {
    return snd_mixer_selem_has_capture_volume(element) ||
           snd_mixer_selem_has_capture_switch(element);
}

// The first match in the card's order, or null. The comparison uses the name with its index, so
// "Master" finds the element of index 0 and not "Master 1". The test in `convient` turns down an
// element that has the name but not the wanted direction.
snd_mixer_elem_t* Trouver(const Elements& elements, std::string_view nom,
                          bool (*convient)(snd_mixer_elem_t*)) {
    const auto element = std::find_if(elements.begin(), elements.end(),
                                      [&](auto* e) { return Nom(e) == nom && convient(e); });
    return element == elements.end() ? nullptr : *element;
}

// The element's channels in that direction; only the first when they move together.
std::vector<snd_mixer_selem_channel_id_t> Canaux(snd_mixer_elem_t* element, Sens sens,
                                                 bool joints) {
    std::vector<snd_mixer_selem_channel_id_t> canaux;
    // The bound is inclusive, SND_MIXER_SCHN_LAST being itself a channel. Going upwards keeps
    // ALSA's order, so position 0 in the result is the element's lowest channel.
    for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c) {
        const auto canal = static_cast<snd_mixer_selem_channel_id_t>(c);
        const bool present = sens == Sens::lecture
                                 ? snd_mixer_selem_has_playback_channel(element, canal)
                                 : snd_mixer_selem_has_capture_channel(element, canal);
        if (present) {
            canaux.push_back(canal);
            if (joints) {
                break;
            }
        }
    }
    return canaux;
}

// Counts the real channels even when the volume moves them together: a stereo element with a
// joined volume counts 2 here, while its volume control has 1. The floor of 1 keeps a line from
// having no channel.
std::uint32_t Nombre_canaux(snd_mixer_elem_t* element, Sens sens) {
    return std::max<std::uint32_t>(Canaux(element, sens, false).size(), 1);
}

// Serves for one reading of the card. Each of the two reading methods adds a destination, then its
// sources, under the current value of `destinations_`, and moves that value on only if the
// destination was added.
class Lecture_carte {
  public:
    Lecture_carte(Identifiants_mixer& ids, Carte_alsa& carte) : ids_(ids), carte_(carte) {}
    void Lire_haut_parleurs(const Elements& elements);
    void Lire_enregistrement(const Elements& elements);

  private:
    Ligne_alsa& Ajouter_ligne(const std::string& cle, std::uint32_t type, std::string nom,
                              std::uint32_t canaux, bool est_source);
    void Ajouter_volume(Ligne_alsa& ligne, snd_mixer_elem_t* element, Sens sens,
                        std::uint32_t type);
    void Ajouter_muet(Ligne_alsa& ligne, snd_mixer_elem_t* element, Sens sens);
    void Ajouter_controles_lecture(Ligne_alsa& ligne, snd_mixer_elem_t* element);
    void Ajouter_liste(Ligne_alsa& ligne, const Elements& sources);

    // Both belong to the caller. The identifiers outlast this reading, which is how a line read
    // again gets its former number.
    Identifiants_mixer& ids_;
    Carte_alsa& carte_;
    // The index of the destination being read: 0 for the speakers and 1 for recording, or 0 for
    // recording when there is no "Master".
    std::uint32_t destinations_ = 0;
};

// The key, not the displayed name, decides the identifier: "source lecture Mic" and "source
// capture Mic" are two lines that both show "Mic". The destination index is taken from
// `destinations_` at the moment of the call.
Ligne_alsa& Lecture_carte::Ajouter_ligne(const std::string& cle, std::uint32_t type,
                                         std::string nom, std::uint32_t canaux, bool est_source) {
    return carte_.Ajouter_ligne({.id_ligne = ids_.Identifiant(cle),
                                 .destination = destinations_,
                                 .type_composant = type,
                                 .nom_court = std::move(nom),
                                 .canaux = canaux},
                                est_source);
}

// Serves plain volumes, "Bass" and "Treble" alike: `type` alone tells them apart. The range is
// kept in the card's raw units, with no scaling.
void Lecture_carte::Ajouter_volume(Ligne_alsa& ligne, snd_mixer_elem_t* element, Sens sens,
                                   std::uint32_t type) {
    const bool lecture = sens == Sens::lecture;
    long minimum = 0;
    long maximum = 0;
    if (lecture) {
        snd_mixer_selem_get_playback_volume_range(element, &minimum, &maximum);
    } else {
        snd_mixer_selem_get_capture_volume_range(element, &minimum, &maximum);
    }
    // A joined volume is kept as a single channel, which makes the control uniform below.
    const bool joints = lecture ? snd_mixer_selem_has_playback_volume_joined(element)
                                : snd_mixer_selem_has_capture_volume_joined(element);
    Controle_alsa controle{.sorte = lecture ? Sorte_controle::volume_lecture
                                            : Sorte_controle::volume_capture,
                           .element = element,
                           .canaux = Canaux(element, sens, joints)};
    // The conditional picks the prefix before the name is added, as in "volume lecture Master".
    // Without the direction in the key, an element with both volumes would get one identifier for
    // two controls.
    controle.info = {.identifiant = ids_.Identifiant((lecture ? "volume lecture "
                                                              : "volume "
                                                                "capture ") +
                                                     Nom(element)),
                     .type = type,
                     .uniforme = controle.canaux.size() == 1,
                     .minimum = static_cast<std::uint32_t>(minimum),
                     .maximum = static_cast<std::uint32_t>(maximum)};
    carte_.Ajouter_controle(ligne, std::move(controle));
}

// The value is a mute, the reverse of ALSA's switch: switch on reads as 0, switch off as 1, hence
// the maximum of 1.
void Lecture_carte::Ajouter_muet(Ligne_alsa& ligne, snd_mixer_elem_t* element, Sens sens) {
    const bool lecture = sens == Sens::lecture;
    const bool joints = lecture ? snd_mixer_selem_has_playback_switch_joined(element)
                                : snd_mixer_selem_has_capture_switch_joined(element);
    Controle_alsa controle{.sorte = lecture ? Sorte_controle::muet_lecture
                                            : Sorte_controle::muet_capture,
                           .element = element,
                           .canaux = Canaux(element, sens, joints)};
    // The "muet" prefix keeps this identifier apart from that of the same element's volume.
    controle.info = {.identifiant = ids_.Identifiant((lecture ? "muet lecture " : "muet capture ") +
                                                     Nom(element)),
                     .type = type_controle::muet,
                     .uniforme = controle.canaux.size() == 1,
                     .maximum = 1};
    carte_.Ajouter_controle(ligne, std::move(controle));
}

void Lecture_carte::Ajouter_controles_lecture(Ligne_alsa& ligne, snd_mixer_elem_t* element) {
    if (snd_mixer_selem_has_playback_volume(element)) {
        Ajouter_volume(ligne, element, Sens::lecture, type_controle::volume);
    }
    if (snd_mixer_selem_has_playback_switch(element)) {
        Ajouter_muet(ligne, element, Sens::lecture);
    }
}

// With no "Master" that plays, nothing is added and the index stays free for the recording
// destination.
void Lecture_carte::Lire_haut_parleurs(const Elements& elements) {
    snd_mixer_elem_t* principal = Trouver(elements, nom_principal, Joue);
    if (principal == nullptr) {
        return;
    }
    // This reference is used again after each source is added, to count it, so adding lines to the
    // card must not move the ones already there.
    Ligne_alsa& destination =
        Ajouter_ligne("haut-parleurs", composant::destination_haut_parleurs, Nom(principal),
                      Nombre_canaux(principal, Sens::lecture), false);
    Ajouter_controles_lecture(destination, principal);
    snd_mixer_elem_t* basses = Trouver(elements, nom_basses, Joue);
    snd_mixer_elem_t* aigus = Trouver(elements, nom_aigus, Joue);
    if (basses != nullptr && snd_mixer_selem_has_playback_volume(basses)) {
        Ajouter_volume(destination, basses, Sens::lecture, type_controle::basses);
    }
    if (aigus != nullptr && snd_mixer_selem_has_playback_volume(aigus)) {
        Ajouter_volume(destination, aigus, Sens::lecture, type_controle::aigus);
    }
    for (snd_mixer_elem_t* element : elements) {
        // Elements already used by the destination are not sources as well. When "Bass" or
        // "Treble" is absent its pointer is null, equals no element and excludes nothing.
        if (element == principal || element == basses || element == aigus || !Joue(element)) {
            continue;
        }
        const std::string nom = Nom(element);
        Ligne_alsa& source = Ajouter_ligne("source lecture " + nom, Type_source(nom), nom,
                                           Nombre_canaux(element, Sens::lecture), true);
        Ajouter_controles_lecture(source, element);
        // With "Master", "Bass", "PCM" and a "Mic" that plays, the count ends at 2.
        ++destination.info.connexions;
    }
    // Moved on only now, because the sources above had to carry the same index as their
    // destination.
    ++destinations_;
}

// The list's elements, line identifiers and names are parallel: entry k of each speaks of the same
// source, and the reading and writing of values count on it.
void Lecture_carte::Ajouter_liste(Ligne_alsa& ligne, const Elements& sources) {
    Controle_alsa liste{.sorte = Sorte_controle::liste_capture, .elements = sources};
    for (snd_mixer_elem_t* source : sources) {
        // The same key as the source line added later by Lire_enregistrement. Whichever asks first
        // creates the identifier, so the item already points to a line that does not exist yet;
        // the two spellings must stay equal.
        liste.lignes_elements.push_back(ids_.Identifiant("source capture " + Nom(source)));
        liste.noms_elements.push_back(Nom(source));
        // One source with an exclusive switch makes the whole list a choice of one item.
        liste.exclusive = liste.exclusive || snd_mixer_selem_has_capture_switch_exclusive(source);
    }
    liste.info = {.identifiant = ids_.Identifiant("liste capture"),
                  .type =
                      liste.exclusive ? type_controle::liste_choix : type_controle::liste_mixage,
                  .uniforme = true,
                  .elements = static_cast<std::uint32_t>(sources.size()),
                  .maximum = 1};
    carte_.Ajouter_controle(ligne, std::move(liste));
}

void Lecture_carte::Lire_enregistrement(const Elements& elements) {
    snd_mixer_elem_t* capture = Trouver(elements, nom_capture, Enregistre);
    Elements sources;
    // "Capture" is the destination itself and not an item of its list. When it was not found,
    // `capture` is null and excludes nothing.
    std::copy_if(elements.begin(), elements.end(), std::back_inserter(sources),
                 [&](auto* e) { return e != capture && snd_mixer_selem_has_capture_switch(e); });
    // Either is enough for a recording destination: "Capture" alone gives one without a list,
    // sources alone give one with a list but no volume or mute.
    if (capture == nullptr && sources.empty()) {
        return;
    }
    // Without a "Capture" element there is nothing to count, so the line has one channel. Its name
    // is likewise the constant, not read from the element.
    const std::uint32_t canaux = capture ? Nombre_canaux(capture, Sens::capture) : 1;
    Ligne_alsa& destination = Ajouter_ligne("enregistrement", composant::destination_enregistrement,
                                            std::string(nom_capture), canaux, false);
    if (capture != nullptr && snd_mixer_selem_has_capture_volume(capture)) {
        Ajouter_volume(destination, capture, Sens::capture, type_controle::volume);
    }
    if (capture != nullptr && snd_mixer_selem_has_capture_switch(capture)) {
        Ajouter_muet(destination, capture, Sens::capture);
    }
    if (!sources.empty()) {
        Ajouter_liste(destination, sources);
    }
    for (snd_mixer_elem_t* element : sources) {
        const std::string nom = Nom(element);
        Ligne_alsa& source = Ajouter_ligne("source capture " + nom, Type_source(nom), nom,
                                           Nombre_canaux(element, Sens::capture), true);
        // The source's switch gets no mute here: it is already its item in the list.
        if (snd_mixer_selem_has_capture_volume(element)) {
            Ajouter_volume(source, element, Sens::capture, type_controle::volume);
        }
        ++destination.info.connexions;
    }
    ++destinations_;
}

} // namespace

// Fills `carte` from the mixer's elements, speakers first so that they take index 0 when they
// exist. The controls keep the element pointers, which belong to `mixer`: it must stay open for as
// long as they are used.
void Lire_carte(snd_mixer_t* mixer, Identifiants_mixer& ids, Carte_alsa& carte) {
    Elements elements;
    for (snd_mixer_elem_t* element = snd_mixer_first_elem(mixer); element != nullptr;
         element = snd_mixer_elem_next(element)) {
        // An inactive element is left out before any search, so an inactive "Master" counts as
        // absent.
        if (snd_mixer_selem_is_active(element)) {
            elements.push_back(element);
        }
    }
    Lecture_carte lecture(ids, carte);
    lecture.Lire_haut_parleurs(elements);
    lecture.Lire_enregistrement(elements);
}

} // namespace okavire::systeme
