// Online help: the pages Help/HelpNN.html beside the program (NN the help language of the
// preferences, 00 German, 01 English; languages without their own page use English), one
// anchor <a name="NNNN"> per topic number. Every help button calls ShowHelpTopic with its
// topic; the help window stays usable next to a modal dialog.
//
// Topics: 1000 the main window, 1200..1204 the preferences dialog and its pages. A window
// with a topic of its own adds the file help/<language>/NNNN.html (starting with its anchor)
// for every language; the build joins each language's topics into its page.
#pragma once

#include <QString>

namespace scopra {

void ShowHelpTopic(int topic);

// The help page for a help language: `helpDir`/HelpNN.html, or the English page when that
// file does not exist. Empty when neither exists.
QString HelpPageFor(const QString& helpDir, int helpLanguage);

}  // namespace scopra
