// Online help: the pages Help/HelpNN.html beside the program (NN the help language of the
// preferences, 00 German ... 06 Czech), one anchor <a name="NNNN"> per topic number. Every
// help button calls ShowHelpTopic with its topic. The help window opens beside the window the
// user is in (on screen, not covering it where the screen leaves room) and stays usable next
// to a modal dialog.
//
// Topics: 1000 the main window, 1200..1204 the preferences dialog and its pages, 2301/2302
// the open dialog's pages, 2401..2406 the viewer's pages. A window with a topic of its own
// adds the file help/<language>/NNNN.html (starting with its anchor) for every language; the
// build joins each language's topics into its page, and a test checks that every topic the
// program opens has a page in every language.
#pragma once

#include <QString>

namespace scopra {

void ShowHelpTopic(int topic);

struct HelpPage {
    QString path;                   // empty when no help page is installed
    bool inEnglishInstead = false;  // the help language lacks the topic: English stands in
};

// The help page to show `topic` in: `helpDir`/HelpNN.html of the help language when it holds
// the topic's anchor, else the English page when that holds it (marked as standing in), else
// whichever of the two exists (shown from its top).
HelpPage HelpPageFor(const QString& helpDir, int helpLanguage, int topic);

}  // namespace scopra
