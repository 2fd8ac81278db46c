/*
 * Checks what each kind of keystroke speaks, inserts and shows in large, and what the editor
 * remembers from one key to the next: the run of Escapes, the Caps Lock state, the silence set by
 * Alt and the reading mode. Tests describe typing as a list of gestures that Jouer plays on a
 * session, then compare the clips heard, the text and the large character. The table tests start a
 * new session for each row, so that no state leaks between rows.
 */
#include <gtest/gtest.h>

#include "support/session.h"

namespace okavire {
namespace {

using support::Session;
using Clips = std::vector<std::string>;

constexpr std::uint16_t vk_shift = 16, vk_ctrl = 17, vk_alt = 18, vk_verrou = 20;
constexpr std::uint16_t vk_gauche = 37, vk_inser = 45, vk_suppr = 46, vk_f1 = 112;
constexpr std::uint16_t vk_f7 = 118, vk_f8 = 119, vk_carre = 222;

// One step of a user's typing: a character typed, or a key that types none.
struct Geste {
    std::string caracteres;
    // Zero means that no key is pressed: Jouer then types the characters instead.
    std::uint16_t touche = 0;
};

Geste Car(std::string c) {
    return {std::move(c), 0};
}
Geste Vk(std::uint16_t touche) {
    return {"", touche};
}

// Characters go through Taper and keys through Appuyer, in the order given. The order matters,
// since a key may change what the next one does.
void Jouer(Session& session, const std::vector<Geste>& gestes) {
    for (const auto& geste : gestes) {
        if (geste.touche != 0) {
            session.Appuyer(geste.touche);
        } else {
            session.Taper(geste.caracteres);
        }
        // The speech queue must be empty after each gesture, so that no clip is left waiting when
        // the next gesture begins.
        EXPECT_TRUE(session.editeur->Parole().File_vide());
    }
}

// A first Escape is only spoken, a second in a row erases the text, a third quits. A letter, Shift
// or even a silent character breaks the run, while Insert does not. With Escape, "x", Escape,
// Escape, the count restarts after "x": the last Escape is the second of its run, so it erases
// "abcx" but does not quit.
TEST(Clavier, SequencesDEchap) {
    const Geste echap = Car("\x1B");
    struct Cas {
        const char* nom;
        std::vector<Geste> gestes;
        Clips entendu;
        bool texte_efface;
        bool quitte;
    };
    const Cas cas[] = {
        {"trois",
         {echap, echap, echap},
         {"ECHAP.PHO", "EFFACEMENT_DU_TEXTE.PHO", "ABANDON.PHO"},
         true,
         true},
        {"une lettre remet a zero",
         {echap, Car("x"), echap, echap},
         {"ECHAP.PHO", "X.PHO", "ECHAP.PHO", "EFFACEMENT_DU_TEXTE.PHO"},
         true,
         false},
        {"Shift remet a zero",
         {echap, Vk(vk_shift), echap},
         {"ECHAP.PHO", "SHIFT.PHO", "ECHAP.PHO"},
         false,
         false},
        {"un caractere muet remet a zero",
         {echap, Car("#"), echap},
         {"ECHAP.PHO", "ECHAP.PHO"},
         false,
         false},
        {"Inser ne compte pas",
         {echap, Vk(vk_inser), echap, echap},
         {"ECHAP.PHO", "EFFACEMENT_DU_TEXTE.PHO", "ABANDON.PHO"},
         true,
         true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Session session;
        session.Demarrer();
        session.Taper("abc");
        // Drops the clips of "abc", so that only those of the gestures are compared.
        session.Oublier();
        Jouer(session, c.gestes);
        EXPECT_EQ(session.Entendu(), c.entendu);
        EXPECT_EQ(session.Texte(), c.texte_efface ? "" : "abc");
        EXPECT_EQ(session.plateforme.fenetre.fermee, c.quitte);
        // Escape leaves the large character alone, even when it erases the text: it stays at the
        // last letter typed, "c", or "x" in the row that types one. The std::string makes the
        // comparison one of contents, not of pointers.
        EXPECT_EQ(session.Gros_caractere(),
                  c.nom == std::string("une lettre remet a zero") ? "x" : "c");
    }
}

// Silent characters leave both the text and the large character as they were. The volume key comes
// with a character, 0xB2, which must be neither inserted nor spoken: one clip for two gestures.
// For Delete, Left first puts the caret between "a" and "b", so "b" goes from the text, yet stays
// as the large character.
TEST(Clavier, CeQueChaqueToucheDitInsereEtMontre) {
    struct Cas {
        const char* nom;
        std::vector<Geste> gestes;
        Clips entendu;
        std::string texte; // after the gestures, from the text "ab" with the caret at its end
        std::string legende;
    };
    const Cas cas[] = {
        {"lettre", {Car("z")}, {"Z.PHO"}, "abz", "z"},
        {"capitale", {Car("Z")}, {"Z.PHO"}, "abZ", "Z"},
        {"chiffre", {Car("7")}, {"7.PHO"}, "ab7", "7"},
        {"signe", {Car("?")}, {"INTERROGATION.PHO"}, "ab?", "?"},
        {"p ne lance pas F1", {Car("p")}, {"P.PHO"}, "abp", "p"},
        {"accolade", {Car("{")}, {"ALT_123.PHO"}, "ab{", "{"},
        {"espace", {Car(" ")}, {"ESPACE.PHO"}, "ab ", " "},
        {"Entree", {Car("\r")}, {"LIGNE.PHO"}, "ab\r\n", " "},
        {"retour arriere", {Car("\b")}, {"CORRECTION.PHO"}, "a", "~"},
        {"diese muet", {Car("#")}, {}, "ab", "b"},
        {"tilde muet", {Car("~")}, {}, "ab", "b"},
        {"tabulation muette", {Car("\t")}, {}, "ab", "b"},
        {"Ctrl+A muet", {Car("\x01")}, {}, "ab", "b"},
        {"capitale accentuee muette", {Car("\xC9")}, {}, "ab", "b"},
        {"touche du volume", {Vk(vk_carre), Car("\xB2")}, {"SON.PHO"}, "ab", "b"},
        {"F7", {Vk(vk_f7)}, {"F7.PHO"}, "ab", " "},
        {"fleche gauche", {Vk(vk_gauche)}, {"FL_GAUCH.PHO"}, "ab", "b"},
        {"Suppr", {Vk(vk_gauche), Vk(vk_suppr)}, {"FL_GAUCH.PHO", "SUPPRESSION.PHO"}, "a", "b"},
        {"Shift", {Vk(vk_shift)}, {"SHIFT.PHO"}, "ab", "b"},
        {"Ctrl", {Vk(vk_ctrl)}, {"CONTROLE.PHO"}, "ab", "b"},
        {"Inser consomme", {Vk(vk_inser)}, {}, "ab", "b"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Session session;
        session.Demarrer();
        session.Taper("ab");
        session.Oublier();
        Jouer(session, c.gestes);
        EXPECT_EQ(session.Entendu(), c.entendu);
        EXPECT_EQ(session.Texte(), c.texte);
        EXPECT_EQ(session.Gros_caractere(), c.legende);
    }
}

// Backspace is spoken even with nothing to erase.
TEST(Clavier, RetourArriereSurUnTexteVideEstDit) {
    Session session;
    session.Demarrer();
    session.Taper("\b");
    EXPECT_EQ(session.Entendu(), Clips{"CORRECTION.PHO"});
    EXPECT_EQ(session.Texte(), "");
}

TEST(Clavier, VerrouMajusculesEtShift) {
    Session session;
    session.Demarrer();
    // The lock stays on after the last Caps Lock: one more is not spoken.
    Jouer(session, {Vk(vk_verrou), Vk(vk_verrou), Vk(vk_shift), Vk(vk_verrou), Vk(vk_verrou)});
    // Five gestures give three clips: the second and the last Caps Lock find the lock already on,
    // and Shift in between ends it.
    EXPECT_EQ(session.Entendu(), (Clips{"MAJUSCULES.PHO", "SHIFT.PHO", "MAJUSCULES.PHO"}));
}

TEST(Clavier, AltCoupePuisRendLaParoleDeShift) {
    Session session;
    session.Demarrer();
    // Shift silent, yet it ends the lock: the next Caps Lock is spoken again.
    Jouer(session, {Vk(vk_verrou), Vk(vk_alt), Vk(vk_shift), Vk(vk_verrou)});
    // The second Alt gives Shift its voice back; Alt itself is spoken both times.
    Jouer(session, {Vk(vk_alt), Vk(vk_shift)});
    EXPECT_EQ(session.Entendu(),
              (Clips{"MAJUSCULES.PHO", "ALT.PHO", "MAJUSCULES.PHO", "ALT.PHO", "SHIFT.PHO"}));
}

TEST(Clavier, EnModeLectureLesDeplacementsPassentLaMainALaMinuterie) {
    Session session;
    session.Demarrer();
    session.Taper("ab");
    Jouer(session, {Vk(vk_f8)});
    session.Oublier();
    // Codes 33 to 40 are Page Up, Page Down, End, Home and the four arrows. In reading mode each
    // only asks for a reading and plays nothing itself.
    for (std::uint16_t touche = 33; touche <= 40; ++touche) {
        session.Oublier();
        session.Appuyer(touche);
        EXPECT_TRUE(session.editeur->Parole().Lecture_demandee()) << touche;
        EXPECT_TRUE(session.Entendu().empty()) << touche;
        // The timer reads under the caret, which ends the request.
        session.Laisser_finir();
    }
    session.Oublier();
    // Delete, code 46, lies outside that range and still speaks at once in reading mode.
    session.Appuyer(vk_suppr);
    EXPECT_EQ(session.Entendu(), Clips{"SUPPRESSION.PHO"});
}

// The characters "p" to "{" have the codes 112 to 123, which are also the key codes of F1 to F12.
// Typed, they must stay text: no box, no change of mode.
TEST(Clavier, LesLettresPAZNeLancentAucuneCommande) {
    Session session;
    session.Demarrer();
    session.Taper("pqrstuvwxyz{");
    EXPECT_EQ(session.Texte(), "pqrstuvwxyz{");
    EXPECT_TRUE(session.Boites().empty());
    EXPECT_EQ(session.editeur->Parole().Mode(), Mode_lecture::standard);
    // The real F1 key, with the same code as "p", does run its command and replaces the typed text
    // with the help.
    session.Appuyer(vk_f1);
    EXPECT_EQ(session.Texte(), "Aide\r\nF1");
}

} // namespace
} // namespace okavire
