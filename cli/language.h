// The language of the texts scopra-cli prints (messages of the viewer's dialogs, result
// texts): the same dictionary as the program, selected by --language.
#pragma once

namespace scopra::cli {

// 0 German (the texts as written), 1 to 6 the dictionary's other languages.
void SelectLanguage(int language);

}  // namespace scopra::cli
