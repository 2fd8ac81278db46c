// A sound card of the tests' own: an ALSA control plugin whose elements live in a text
// file, so that a test can give the mixer any card and read back what was written to it.
//
// One element a line: name|kind|minimum|maximum|values, where kind is "int", "bool" or
// "enum:Item1,Item2,..." and the values (one per channel) are separated by spaces. Every
// read reads the file again, so a change made by another program shows at once; every
// write that changes an element rewrites the file and appends "name=values" to the file
// named like it plus ".ecritures". As a card's driver does, the card tells of every change,
// its own writes' and other programs', by an event. Configuration: `fichier "/path"`;
// `echec true` makes the card fail to open.
#include <alsa/asoundlib.h>
#include <alsa/control_external.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One parsed line of the file. The type stays integer unless the kind field says otherwise, and
// the number of values is the number of channels ALSA is told of.
struct Element_carte {
    std::string nom;
    int type = SND_CTL_ELEM_TYPE_INTEGER;
    long minimum = 0;
    long maximum = 0;
    std::vector<std::string> choix; // the items of an enumerated element
    std::vector<long> valeurs;      // one per channel
};

// All the state of one open card. An element's key is its position in `elements`, and `annonces`
// runs parallel to it, so neither may be reordered or resized once the card is open.
struct Carte_fichier {
    snd_ctl_ext_t ext{};
    std::string fichier;
    std::vector<Element_carte> elements;
    std::vector<std::vector<long>> annonces;  // each element's values as last told of
    std::deque<snd_ctl_ext_key_t> a_annoncer; // the elements written, to be told of
    int tube[2] = {-1, -1};                   // never written: nothing to wait for
};

// A separator at the very end gives no empty last part: "a|b|" gives two parts, not three.
std::vector<std::string> Decouper(const std::string& texte, char separateur) {
    std::vector<std::string> parties;
    std::istringstream flux(texte);
    for (std::string partie; std::getline(flux, partie, separateur);) {
        parties.push_back(partie);
    }
    return parties;
}

// Exactly five fields are needed. A line whose values are missing splits into four and is refused,
// and one whose values field holds no number is refused at the end. Bounds that aren't numbers
// make std::stol throw.
bool Lire_element(const std::string& ligne, Element_carte& element) {
    const std::vector<std::string> champs = Decouper(ligne, '|');
    if (champs.size() != 5) {
        return false;
    }
    element.nom = champs[0];
    if (champs[1] == "bool") {
        element.type = SND_CTL_ELEM_TYPE_BOOLEAN;
    } else if (champs[1].rfind("enum:", 0) == 0) {
        element.type = SND_CTL_ELEM_TYPE_ENUMERATED;
        element.choix = Decouper(champs[1].substr(5), ',');
    }
    element.minimum = std::stol(champs[2]);
    element.maximum = std::stol(champs[3]);
    std::istringstream valeurs(champs[4]);
    for (long valeur = 0; valeurs >> valeur;) {
        element.valeurs.push_back(valeur);
    }
    return !element.valeurs.empty();
}

// Empty lines are skipped, but a single malformed one fails the whole reading, leaving in
// `elements` only those before it.
bool Lire_fichier(const std::string& fichier, std::vector<Element_carte>& elements) {
    std::ifstream flux(fichier);
    if (!flux) {
        return false;
    }
    elements.clear();
    for (std::string ligne; std::getline(flux, ligne);) {
        Element_carte element;
        if (!ligne.empty() && !Lire_element(ligne, element)) {
            return false;
        }
        if (!ligne.empty()) {
            elements.push_back(element);
        }
    }
    return true;
}

std::string Valeurs_texte(const Element_carte& element) {
    std::string texte;
    for (const long valeur : element.valeurs) {
        if (!texte.empty()) {
            texte += ' ';
        }
        texte += std::to_string(valeur);
    }
    return texte;
}

// Gives back the kind field as Lire_element reads it, so a rewritten file can be read again.
std::string Sorte_texte(const Element_carte& element) {
    if (element.type == SND_CTL_ELEM_TYPE_BOOLEAN) {
        return "bool";
    }
    if (element.type != SND_CTL_ELEM_TYPE_ENUMERATED) {
        return "int";
    }
    std::string texte = "enum:";
    for (const std::string& choix : element.choix) {
        // "enum:" is 5 characters long, so the comma is left out before the first item only: Mic
        // and Line give "enum:Mic,Line".
        texte += (texte.size() > 5 ? "," : "") + choix;
    }
    return texte;
}

// The whole file is rewritten from memory, while the log of writes only grows. `ecrit` is expected
// to be already updated inside `carte.elements`, since both outputs must show the same values.
void Ecrire_fichier(const Carte_fichier& carte, const Element_carte& ecrit) {
    std::ofstream flux(carte.fichier, std::ios::trunc);
    for (const Element_carte& element : carte.elements) {
        flux << element.nom << '|' << Sorte_texte(element) << '|' << element.minimum << '|'
             << element.maximum << '|' << Valeurs_texte(element) << '\n';
    }
    std::ofstream(carte.fichier + ".ecritures", std::ios::app)
        << ecrit.nom << '=' << Valeurs_texte(ecrit) << '\n';
}

Carte_fichier& Carte(snd_ctl_ext_t* ext) {
    return *static_cast<Carte_fichier*>(ext->private_data);
}

// The element of that key, with its values as the file holds them now.
Element_carte* Element_frais(snd_ctl_ext_t* ext, snd_ctl_ext_key_t cle) {
    // The file may be caught while another program rewrites it, so a count that differs from the
    // one at opening is treated as a failed read. Only the values are taken over: names, kinds and
    // bounds stay as they were at opening, and the file must keep its order because the key is a
    // position.
    Carte_fichier& carte = Carte(ext);
    std::vector<Element_carte> lus;
    if (cle >= carte.elements.size() || !Lire_fichier(carte.fichier, lus) ||
        lus.size() != carte.elements.size()) {
        return nullptr;
    }
    carte.elements[cle].valeurs = lus[cle].valeurs;
    return &carte.elements[cle];
}

int Nombre_elements(snd_ctl_ext_t* ext) {
    return static_cast<int>(Carte(ext).elements.size());
}

// Each element is listed as a mixer control under its full name; the index ALSA counts with is the
// same position that Trouver_element returns as the key.
int Liste_elements(snd_ctl_ext_t* ext, unsigned int index, snd_ctl_elem_id_t* id) {
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
    snd_ctl_elem_id_set_name(id, Carte(ext).elements.at(index).nom.c_str());
    return 0;
}

// Only the name is compared, so two elements of the same name would both resolve to the first.
snd_ctl_ext_key_t Trouver_element(snd_ctl_ext_t* ext, const snd_ctl_elem_id_t* id) {
    const auto& elements = Carte(ext).elements;
    for (std::size_t k = 0; k < elements.size(); ++k) {
        if (elements[k].nom == snd_ctl_elem_id_get_name(id)) {
            return k;
        }
    }
    return SND_CTL_EXT_KEY_NOT_FOUND;
}

int Attributs(snd_ctl_ext_t* ext, snd_ctl_ext_key_t cle, int* type, unsigned int* acces,
              unsigned int* nombre) {
    const Element_carte& element = Carte(ext).elements.at(cle);
    *type = element.type;
    *acces = SND_CTL_EXT_ACCESS_READWRITE;
    *nombre = static_cast<unsigned int>(element.valeurs.size());
    return 0;
}

// A step of 0 tells ALSA that the element has no fixed step.
int Bornes(snd_ctl_ext_t* ext, snd_ctl_ext_key_t cle, long* minimum, long* maximum, long* pas) {
    const Element_carte& element = Carte(ext).elements.at(cle);
    *minimum = element.minimum;
    *maximum = element.maximum;
    *pas = 0;
    return 0;
}

int Nombre_choix(snd_ctl_ext_t* ext, snd_ctl_ext_key_t cle, unsigned int* choix) {
    *choix = static_cast<unsigned int>(Carte(ext).elements.at(cle).choix.size());
    return 0;
}

// A name longer than the buffer is cut to taille - 1 characters and still ends with a zero.
int Nom_choix(snd_ctl_ext_t* ext, snd_ctl_ext_key_t cle, unsigned int index, char* nom,
              size_t taille) {
    const auto& choix = Carte(ext).elements.at(cle).choix;
    if (index >= choix.size() || taille == 0) {
        return -EINVAL;
    }
    std::snprintf(nom, taille, "%s", choix[index].c_str());
    return 0;
}

// Instantiated with long for integer and boolean elements and with unsigned int for enumerated
// ones, the buffer types ALSA's two read callbacks use. The caller's buffer must hold one value
// per channel, the count Attributs gave.
template <typename T> int Lire(snd_ctl_ext_t* ext, snd_ctl_ext_key_t cle, T* valeurs) {
    const Element_carte* element = Element_frais(ext, cle);
    if (element == nullptr) {
        return -EIO;
    }
    for (std::size_t k = 0; k < element->valeurs.size(); ++k) {
        valeurs[k] = static_cast<T>(element->valeurs[k]);
    }
    return 0;
}

// Returns 1 when the element changed, 0 when the values were already there and a negative error
// otherwise, as ALSA expects of a write. Writing 50 50 over 50 50 therefore leaves the file, the
// log and the event queue untouched.
template <typename T> int Ecrire(snd_ctl_ext_t* ext, snd_ctl_ext_key_t cle, T* valeurs) {
    Element_carte* element = Element_frais(ext, cle);
    if (element == nullptr) {
        return -EIO;
    }
    // Taken after the fresh read, so the comparison is with what the file holds now, including
    // another program's change, and not with an older copy.
    const std::vector<long> avant = element->valeurs;
    for (std::size_t k = 0; k < element->valeurs.size(); ++k) {
        element->valeurs[k] = static_cast<long>(valeurs[k]);
    }
    if (element->valeurs == avant) {
        return 0;
    }
    Ecrire_fichier(Carte(ext), *element);
    Carte(ext).a_annoncer.push_back(cle);
    return 1;
}

// Subscribing changes nothing here: Lire_evenement looks for changes whenever it is called.
void Abonner(snd_ctl_ext_t*, int) {}

// Recording the values as told of is what keeps the search in Lire_evenement from reporting the
// same change again. The result 1 means that one event was delivered.
int Annoncer(snd_ctl_ext_t* ext, snd_ctl_ext_key_t cle, snd_ctl_elem_id_t* id,
             unsigned int* masque) {
    Carte_fichier& carte = Carte(ext);
    carte.annonces[cle] = carte.elements[cle].valeurs;
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
    snd_ctl_elem_id_set_name(id, carte.elements[cle].nom.c_str());
    *masque = SND_CTL_EVENT_MASK_VALUE;
    return 1;
}

// The elements written first, then those another program changed since last told of.
int Lire_evenement(snd_ctl_ext_t* ext, snd_ctl_elem_id_t* id, unsigned int* masque) {
    Carte_fichier& carte = Carte(ext);
    if (!carte.a_annoncer.empty()) {
        const snd_ctl_ext_key_t cle = carte.a_annoncer.front();
        carte.a_annoncer.pop_front();
        return Annoncer(ext, cle, id, masque);
    }
    // One change is told per call. If another program changed elements 0 and 3, the first call
    // reports 0 and records it, the next reports 3, and the one after that gives -EAGAIN, which
    // means nothing is pending. An element that can't be read just now is passed over.
    for (snd_ctl_ext_key_t cle = 0; cle < carte.elements.size(); ++cle) {
        const Element_carte* element = Element_frais(ext, cle);
        if (element != nullptr && element->valeurs != carte.annonces[cle]) {
            return Annoncer(ext, cle, id, masque);
        }
    }
    return -EAGAIN;
}

// Frees the card that contains `ext` itself, so `ext` must not be touched afterwards.
void Fermer(snd_ctl_ext_t* ext) {
    Carte_fichier* carte = &Carte(ext);
    close(carte->tube[0]);
    close(carte->tube[1]);
    delete carte;
}

snd_ctl_ext_callback_t Appels() {
    snd_ctl_ext_callback_t appels{};
    appels.close = Fermer;
    appels.elem_count = Nombre_elements;
    appels.elem_list = Liste_elements;
    appels.find_elem = Trouver_element;
    appels.get_attribute = Attributs;
    appels.get_integer_info = Bornes;
    appels.get_enumerated_info = Nombre_choix;
    appels.get_enumerated_name = Nom_choix;
    appels.read_integer = Lire<long>;
    appels.read_enumerated = Lire<unsigned int>;
    appels.write_integer = Ecrire<long>;
    appels.write_enumerated = Ecrire<unsigned int>;
    appels.subscribe_events = Abonner;
    appels.read_event = Lire_evenement;
    return appels;
}

// Every open card keeps a pointer to this table, so it has to outlive them all.
const snd_ctl_ext_callback_t appels = Appels();

// Reads `fichier` and `echec` from the plugin's configuration.
int Lire_configuration(snd_config_t* conf, std::string& fichier, bool& echec) {
    // Other keys, such as the `type` that selected the plugin, are ignored. A missing or
    // non-string `fichier` leaves the path empty and fails.
    snd_config_iterator_t i;
    snd_config_iterator_t suivant;
    snd_config_for_each(i, suivant, conf) {
        snd_config_t* noeud = snd_config_iterator_entry(i);
        const char* id = nullptr;
        if (snd_config_get_id(noeud, &id) < 0) {
            continue;
        }
        const std::string cle = id;
        const char* texte = nullptr;
        if (cle == "fichier" && snd_config_get_string(noeud, &texte) == 0) {
            fichier = texte;
        } else if (cle == "echec") {
            // A value that isn't a boolean gives a negative result, which counts as false.
            echec = snd_config_get_bool(noeud) > 0;
        }
    }
    return fichier.empty() ? -EINVAL : 0;
}

int Ouvrir(snd_ctl_t** handle, const char* nom, snd_config_t* conf, int mode) {
    std::string fichier;
    bool echec = false;
    if (Lire_configuration(conf, fichier, echec) < 0 || echec) {
        return -ENODEV;
    }
    auto* carte = new Carte_fichier;
    carte->fichier = fichier;
    // The pipe is created only once the file has been read, so on either failure there is no
    // descriptor to close and deleting the card is enough.
    if (!Lire_fichier(fichier, carte->elements) || pipe(carte->tube) < 0) {
        delete carte;
        return -ENODEV;
    }
    // The values at opening count as already told of; without this the first search for events
    // would compare against missing entries.
    for (const Element_carte& element : carte->elements) {
        carte->annonces.push_back(element.valeurs);
    }
    snd_ctl_ext_t& ext = carte->ext;
    ext.version = SND_CTL_EXT_VERSION;
    std::strcpy(ext.id, "okavire");
    std::strcpy(ext.driver, "okavire");
    std::strcpy(ext.name, "Carte de test");
    std::strcpy(ext.longname, "Carte de test dans un fichier");
    std::strcpy(ext.mixername, "Carte de test");
    // ALSA needs a descriptor to poll. The reading end of a pipe that nobody writes to is valid
    // but never becomes ready.
    ext.poll_fd = carte->tube[0];
    ext.callback = &appels;
    // Set before the creation because every callback finds its card through this pointer. ALSA
    // goes on using `ext` while the handle is open, which is why it lives inside the allocated
    // card and not on the stack.
    ext.private_data = carte;
    const int resultat = snd_ctl_ext_create(&ext, nom, mode);
    if (resultat < 0) {
        Fermer(&ext);
        return resultat;
    }
    *handle = ext.handle;
    return 0;
}

} // namespace

extern "C" {
// ALSA looks this entry point up by name for a control of type okavire_carte, hence the C linkage.
// The macro supplies the parameters handlep, root, name, conf and mode.
SND_CTL_PLUGIN_DEFINE_FUNC(okavire_carte) {
    (void)root;
    return Ouvrir(handlep, name, conf, mode);
}
SND_CTL_PLUGIN_SYMBOL(okavire_carte)
}
