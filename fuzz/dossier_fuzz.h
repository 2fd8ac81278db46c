#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "fuzz/lecteur_octets.h"
#include "support/dossier_temporaire.h"

namespace okavire::fuzz {

// The editor's working directory for the fuzz targets: a fresh temporary folder, the
// working directory for the object's lifetime, holding the voice (each clip's bytes its
// own name). Before each input it is put back as it was made, then the input picks for
// the stem file, the help text, the saved texts, the floppy and a few clips whether each
// is missing, holds one of a set of contents (empty, over the clip limit, 100 kB of text,
// a zero byte, stray line-break bytes, UTF-8 with and without its mark, UTF-8 beyond the
// code page, binary), or is a folder or a named pipe.
//
// No content holds a '/': a text may become the stem of the file names, and the editor
// must not be led to write outside this folder.
class Dossier_fuzz {
  public:
    Dossier_fuzz();

    void Preparer(Lecteur_octets& lecteur);
    // Makes one of the text files fail or change while the editor runs.
    void Alterer(Lecteur_octets& lecteur);

    const std::filesystem::path& Chemin() const { return dossier_.Chemin(); }

  private:
    void Effacer_ajouts();
    void Placer(const std::string& nom, std::size_t etat);
    void Placer_clip(Lecteur_octets& lecteur);

    support::Dossier_temporaire dossier_;
    std::set<std::string> clips_;
    std::set<std::string> clips_alteres_;
};

} // namespace okavire::fuzz
