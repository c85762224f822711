#include "language.h"

namespace scopra::cli {

void SelectLanguage(int language) {
    // The dictionary beside the program is not part of the libraries yet; until it is, every
    // language shows the German texts. Once it is, this becomes
    // LoadDictionaryBesideProgram(language) from protocol/dictionary.h.
    (void)language;
}

}  // namespace scopra::cli
