#include "language.h"

#include "protocol/dictionary.h"

namespace scopra::cli {

void SelectLanguage(int language) {
    // The program's dictionary (Scopra.mld beside scopra-cli). German needs none; without the
    // file every language shows the German texts.
    if (language != kGerman) {
        LoadDictionaryBesideProgram(language);
    }
}

}  // namespace scopra::cli
