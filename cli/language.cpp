#include "language.h"

#include <cstdio>

#include "protocol/dictionary.h"

namespace scopra::cli {

void SelectLanguage(int language) {
    // German is the texts as written: no dictionary needed.
    if (language == kGerman)
        return;
    if (!LoadDictionaryBesideProgram(language))
        std::fputs("scopra-cli: cannot read the dictionary Scopra.mld; texts stay German\n",
                   stderr);
}

}  // namespace scopra::cli
